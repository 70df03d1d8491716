/*
 * Feeds battery, wifi, calibration and time states to a StatusBar and reads the outcome from its
 * labels, which are found by object name. The bar marks the state in a dynamic property of the
 * label, so the table-driven cases log those property changes, while other cases compare rendered
 * pixels. Updates go in by direct slot calls or through the API_SignalMaster singleton, which
 * reaches the bar without the test connecting anything.
 */
#include "GUIAPI.h"
#include "StatusBar.h"
#include "TestSupport.h"
#include "UserParams.h"

#include <QLabel>

#include <memory>

namespace {
// Records every value given to one dynamic property of a label: each is a redraw.
class PropertyLog : public QObject
{
public:
    PropertyLog(QWidget* target, const char* property)
        : m_property(property)
    {
        // Only changes made after this point are logged, so values set while the bar was being
        // built stay out of the list.
        target->installEventFilter(this);
    }
    // In order of arrival. Qt sends no change event when a property is set to the value it already
    // holds, so equal neighbours do not appear.
    QVariantList values;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The event carries just the name. It is sent after the new value is stored, so reading
        // the property here gives that new value.
        if (event->type() == QEvent::DynamicPropertyChange
            && static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName() == m_property)
            values.append(watched->property(m_property.constData()));
        // False passes the event on, so the label still reacts to it as it would without the log.
        return false;
    }

private:
    QByteArray m_property;
};

QLabel* label(StatusBar& bar, const char* name)
{
    // Null when no child label has this object name. Callers use the result unchecked, so the
    // names must match those set in the bar.
    return bar.findChild<QLabel*>(QString::fromLatin1(name));
}

QImage render(QWidget* w)
{
    // Grabbing renders a widget that was never shown, so these cases need no visible window.
    return w->grab().toImage();
}

struct Step {
    int state;
    int value;
};
} // namespace

// QFETCH and addColumn carry the steps in a QVariant, which needs this declaration. It has to
// stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(QVector<Step>)

class tst_StatusBar : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { TestSupport::failOnUnexpectedWarnings(); }

    // Each row feeds its steps to a fresh bar. The expected list holds one entry per change, so it
    // is shorter than the steps wherever neighbours fall into the same bucket.
    void sequences_data()
    {
        QTest::addColumn<bool>("wifi");
        QTest::addColumn<QVector<Step>>("steps");
        QTest::addColumn<QVariantList>("redraws");
        auto wifi = [](const char* name, QVector<Step> steps, QVariantList redraws) {
            QTest::newRow(name) << true << steps << redraws;
        };
        auto battery = [](const char* name, QVector<Step> steps, QVariantList redraws) {
            QTest::newRow(name) << false << steps << redraws;
        };
        const int C = WIFI_STATUS_CONNECTED, N = WIFI_STATUS_ON_NO_CONNECTION, D = BATTERY_DISCHARGING;
        wifi("wifi 50, lost, 50 again: two bars, not connected, two bars", {{C, 50}, {N, 50}, {C, 50}}, {2, 0, 2});
        wifi("wifi 70 then 80 is one redraw, 33 one bar", {{C, 70}, {C, 80}, {C, 33}}, {3, 1});
        // Six levels give three entries: 0 and 33 are one bar, 34 and 66 two, 67 and 100 three.
        wifi("wifi bucket edges", {{C, 0}, {C, 33}, {C, 34}, {C, 66}, {C, 67}, {C, 100}}, {1, 2, 3});
        wifi("wifi level above 100 shows full bars", {{C, 101}, {C, 255}}, {3});
        wifi("wifi off shows no image", {{C, 50}, {WIFI_STATUS_OFF, 0}}, {2, -1});
        // The level does not count in this state: 80 and 10 both give 0, hence a single entry.
        wifi("wifi static address is not connected", {{WIFI_STATUS_ON_STATIC, 80}, {WIFI_STATUS_ON_STATIC, 10}}, {0});
        battery("battery 11 is the 25 image, 10 the 10 image", {{D, 11}, {D, 10}}, {25, 10});
        // Each image covers the levels up to its own number: 26 and 50 give 50, 51 gives 75, 76
        // and 100 give 100.
        battery("battery buckets", {{D, 26}, {D, 50}, {D, 51}, {D, 76}, {D, 100}}, {50, 75, 100});
        // The same value, 5, is expected for BATTERY_ERROR in the last row.
        battery("battery above 100 is not present", {{D, 101}}, {5});
        battery("charging from USB after discharging, then discharging again",
                {{D, 40}, {BATTERY_STATUS_CHARGING_USB, 40}, {D, 40}}, {50, 1, 50});
        battery("charging twice is one redraw", {{BATTERY_STATUS_CHARGING_AC, 20}, {BATTERY_STATUS_CHARGING_AC, 90}},
                {0});
        battery("full, empty, error", {{BATTERY_STATUS_FULL, 100}, {BATTERY_STATUS_EMPTY, 0}, {BATTERY_ERROR, 0}},
                {2, 3, 5});
    }

    void sequences()
    {
        QFETCH(bool, wifi);
        QFETCH(QVector<Step>, steps);
        QFETCH(QVariantList, redraws);
        StatusBar bar;
        PropertyLog log(label(bar, wifi ? "labelWifi" : "labelBattery"), wifi ? "wifiEnabled" : "battery");
        for (const Step& step : steps) {
            if (wifi)
                bar.onUpdateWifi(WIFI_STATUS_T(step.state), step.value);
            else
                bar.onUpdateBattery(BATTERY_STATUS_T(step.state), step.value);
        }
        QCOMPARE(log.values, redraws);
    }

    void batteryStatesRenderDifferently()
    {
        StatusBar bar;
        QLabel* battery = label(bar, "labelBattery");
        // The level stays at 10 throughout, so a difference between the images comes from the
        // state alone. Going back to discharging must restore the first image exactly.
        bar.onUpdateBattery(BATTERY_DISCHARGING, 10);
        const QImage low = render(battery);
        bar.onUpdateBattery(BATTERY_STATUS_CHARGING_AC, 10);
        const QImage charging = render(battery);
        bar.onUpdateBattery(BATTERY_DISCHARGING, 10);
        QVERIFY(low != charging);
        QCOMPARE(render(battery), low);
        // The image drawn is the asset of the state, scaled into the 28 x 28 label.
        QCOMPARE(low.size(), QSize(28, 28));
    }

    void wifiOffDrawsNothing()
    {
        StatusBar bar;
        QLabel* wifi = label(bar, "labelWifi");
        bar.onUpdateWifi(WIFI_STATUS_OFF, 0);
        // An image is drawn first, so that the second switch to off has something to remove.
        bar.onUpdateWifi(WIFI_STATUS_CONNECTED, 90);
        const QImage full = render(wifi);
        bar.onUpdateWifi(WIFI_STATUS_OFF, 0);
        const QImage off = render(wifi);
        QVERIFY(full != off);
        // One colour throughout: no image is drawn.
        for (int y = 0; y < off.height(); ++y)
            for (int x = 0; x < off.width(); ++x)
                QCOMPARE(off.pixel(x, y), off.pixel(0, 0));
    }

    void calibrationValidity()
    {
        StatusBar bar;
        QLabel* cal = label(bar, "labelCalibration");
        // From the start: the calibration-needed icon.
        QCOMPARE(cal->property("calValid"), QVariant(false));
        const QImage needed = render(cal);
        SystemStatus status;
        CALIBRATION_STATE_T calState;
        calState.nextExternalWhiteCal = 3600;
        status.setCalState(calState);
        // Sent through the singleton, which shows that the bar has connected itself; the second
        // update below calls the slot directly.
        API_SignalMaster::instance()->emitStatusUpdated(status);
        QCOMPARE(cal->property("calValid"), QVariant(true));
        QVERIFY(render(cal) != needed);
        // Zero time left until the next white calibration makes it invalid again, where 3600 was
        // valid.
        calState.nextExternalWhiteCal = 0;
        status.setCalState(calState);
        bar.onSystemStatusUpdated(status);
        QCOMPARE(cal->property("calValid"), QVariant(false));
        QCOMPARE(render(cal), needed);
    }

    void snapshotFeedsEveryField()
    {
        StatusBar bar;
        SystemStatus status;
        status.setSystemTime(QDateTime(QDate(2026, 3, 4), QTime(13, 7, 9)));
        status.setBatteryState(BATTERY_DISCHARGING);
        status.setBatteryChargePercent(60);
        status.setWifiState(WIFI_STATUS_CONNECTED);
        status.setWifiLevel(20);
        // One signal has to reach battery, wifi and time together: 60 percent falls into the 75
        // image, level 20 into one bar.
        API_SignalMaster::instance()->emitStatusUpdated(status);
        QCOMPARE(label(bar, "labelBattery")->property("battery"), QVariant(75));
        QCOMPARE(label(bar, "labelWifi")->property("wifiEnabled"), QVariant(1));
        QCOMPARE(label(bar, "labelTime")->text(), convertDateTimeToStatusBarString(status.getSystemTime()));
        // The minute is 7, so this asks for its leading zero.
        QVERIFY(label(bar, "labelTime")->text().contains(QStringLiteral("07")));
    }
};

VELMARIN_TEST_MAIN(tst_StatusBar)
#include "tst_statusbar.moc"
