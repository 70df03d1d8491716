// The targeting screen against service-sim, built by the screen manager for
// the data manager's active job: its start and its 200 ms loop, the live
// picture, the sensor indicators and the reticle as drawn, the start that the
// service answers "not yet", and every way out leaving the service idle.

#include "ApplicationCore.h"
#include "AudioPlayer.h"
#include "BackEndStart.h"
#include "Commands.h"
#include "DataManager.h"
#include "DeletePopup.h"
#include "FakeClock.h"
#include "GUIAPI.h"
#include "Instrument.h"
#include "MeasureAPI.h"
#include "NotificationPopup.h"
#include "PictureFit.h"
#include "QueuedSpy.h"
#include "RankedMutex.h"
#include "ScreenMaster.h"
#include "ServiceSimRunner.h"
#include "SoundRecorder.h"
#include "SystemAPI.h"
#include "TargetingOutCommands.h"
#include "TargetingScreen.h"
#include "TcpClient.h"
#include "TestSupport.h"
#include "UserParams.h"
#include "XPushButton.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <memory>

namespace {
// The command codes the tests look for at the simulator. received() writes them in hexadecimal,
// and the fault lines do the same, so that one start, stop or picture request can be counted or
// disturbed by itself.
constexpr int kStart = 0x41000200;
constexpr int kStop = 0x41000210;
constexpr int kInfo = 0x41000220;
constexpr int kState = 0x10000000;

// Expected colours, compared through near(). The green of a pressed pad and that of a bar which is
// on differ by 11, 18 and 11 in red, green and blue, more than near() allows, so one cannot pass
// for the other.
const QColor kSensorOn(0x43, 0xa0, 0x47);
const QColor kBarOn(0x38, 0x8e, 0x3c);
const QColor kBarOff(0x6e, 0x82, 0x8c);
const QColor kReticleGreen(0x00, 0xc8, 0x53);
const QColor kReticleRed(0xff, 0x17, 0x44);

// Allows a difference of up to 3 in each channel, so 0x43 matches 0x40 to 0x46 in red. Alpha is
// not compared.
bool near(const QColor& a, const QColor& b)
{
    return qAbs(a.red() - b.red()) <= 3 && qAbs(a.green() - b.green()) <= 3 && qAbs(a.blue() - b.blue()) <= 3;
}

QString describe(const QColor& c)
{
    return c.name();
}

// Relative luminance and contrast ratio as the web's accessibility rules
// define them (sRGB, linearised).
double luminance(const QColor& c)
{
    // Turns a channel of 0 to 255 into linear light. The lower branch is a straight line for very
    // dark values: 10 / 255 = 0.039 takes it, 11 / 255 = 0.043 takes the power curve. The three
    // weights below add up to 1, so black gives 0 and white gives 1.
    auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

// The order of the two colours does not matter, as the lighter one goes on top of the fraction.
// Equal colours give 1, and white against black gives 1.05 / 0.05 = 21, the largest ratio
// possible.
double contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}
} // namespace

// One simulator, one back end and one screen manager serve all the tests here. init() therefore
// puts the simulator, the online-mode job and the active job back to known values, and cleanup()
// takes the stack down to its one lasting screen. The simulator's request counts run on from test
// to test, so each test notes a count first and compares later ones with it.
class tst_TargetingScreen : public QObject
{
    Q_OBJECT

private:
    // Declared first and so destroyed last: the recorder and the screen manager are gone before
    // the simulator they ran against.
    ServiceSimRunner m_sim;
    std::unique_ptr<SoundRecorder> m_recorder;
    std::unique_ptr<ScreenMaster> m_master;

    // Asks the simulator how many requests with this code it has had. An answer "OK 12" gives 12,
    // as mid(3) drops the "OK " in front. Any other answer gives -1, which no real count can
    // equal.
    int received(int code) const
    {
        const QString answer = m_sim.sendControl(QStringLiteral("received 0x%1").arg(code, 0, 16));
        return answer.startsWith(QLatin1String("OK ")) ? answer.mid(3).toInt() : -1;
    }

    // The data manager's copy of the service state, not the simulator's own. It follows with a
    // delay, so the tests wait for a value with QTRY_COMPARE instead of reading it once.
    static SYSTEM_STATE_T mirroredState() { return DataManager::instance()->getSystemStatus().getSystemState(); }

    // Null when the manager adds no screen or one of another type. The caller does not own the
    // result: the screen can be deleted while the test still runs, so tests keep it in a QPointer
    // and see it turn null.
    TargetingScreen* open()
    {
        auto* screen = qobject_cast<TargetingScreen*>(m_master->onAddScreenToStack(TARGETING_SCREEN_ID));
        return screen;
    }

    // Searches all descendants by object name and gives null when there is none. The helpers that
    // use the result at once need a name that exists.
    static QLabel* label(QWidget* screen, const char* name)
    {
        return screen->findChild<QLabel*>(QString::fromLatin1(name));
    }

    // The pixmap set on the label, not the rendered screen, so whatever is drawn above the label
    // has no influence on comparisons. The image is null until a first picture has arrived, which
    // is what the tests wait on.
    static QImage picture(QWidget* screen)
    {
        return label(screen, "labelTargetImage")->pixmap(Qt::ReturnByValue).toImage();
    }

    // grab() renders the screen with its children although it was never shown. The point is in the
    // screen's own coordinates.
    static QColor pixel(QWidget* screen, const QPoint& at) { return screen->grab().toImage().pixelColor(at); }

    // geometry() is relative to the parent widget, so the result fits a grab of the screen only
    // for a direct child of it.
    static QPoint centreOf(QWidget* screen, const char* name)
    {
        return screen->findChild<QWidget*>(QString::fromLatin1(name))->geometry().center();
    }

    // Gives the first popup of type T in the order of popups(), or null when there is none.
    // Callers that expect one to appear later repeat the call inside QTRY_VERIFY.
    template <typename T> T* popupOf(TargetingScreen* screen)
    {
        for (PopupPanel* p : screen->popups()) {
            if (T* t = qobject_cast<T*>(p))
                return t;
        }
        return nullptr;
    }

private slots:
    void initTestCase()
    {
        // Comes before everything else so that warnings from the set-up count as well. The one
        // allowance follows before a screen exists that could try to grab the keyboard.
        TestSupport::failOnUnexpectedWarnings();
        // The active screen grabs the keyboard, which the offscreen platform cannot.
        TestSupport::allowWarning(QRegularExpression(QStringLiteral("does not support grabbing the keyboard")));
        // The meta types have to be registered before the first queued connection or spy below: Qt
        // cannot carry an argument of an unregistered type through the event queue.
        TestSupport::makeTemporaryDeviceRoot();
        registerQueuedMetaTypes();
        registerWidgetQueuedMetaTypes();
        m_recorder = std::make_unique<SoundRecorder>();
        // Fender is the job init() makes active. Sedan, with mode=SMC, is there for the SMC row of
        // barTextsRead(). The two short phase times keep the measurement triggered in the last
        // test to about half a second.
        QVERIFY(m_sim.start(QStringLiteral("calibration external 100000 2024-02-28T17:45:12 0 24.5\n"
                                           "set measurement.measuring_ms 300\n"
                                           "set measurement.calculating_ms 200\n"
                                           "job-add f1 Fender\n"
                                           "job-add f2 Sedan mode=SMC size=3\n")));
        // The port is known only once the simulator has started, and the back end must have
        // address and port before it begins to connect. This fixes the order: simulator, address,
        // back end, Init().
        setIpAddress(QStringLiteral("127.0.0.1"));
        setIpPort(m_sim.port());
        startBackEnd();
        // The spy is set up before Init(), otherwise the signal could be emitted before anything
        // listens and the wait below would run out.
        QueuedSpy synced(DataManager::instance(), &DataManager::DataManagerInitComplete);
        Commands::instance()->setWatchdogInterval(50);
        Commands::instance()->Init();
        QVERIFY(synced.wait(TestSupport::bound(10000)));
        // Never shown: the link is this test's, not the job list's.
        m_master = std::make_unique<ScreenMaster>();
    }

    void cleanupTestCase()
    {
        // The screen manager goes before the recorder is asked for silence, so it is no longer
        // there to ask for another sound.
        m_master.reset();
        QVERIFY(m_recorder->silence());
    }

    // Undoes what an earlier test may have left behind: pending faults, a busy phase, switch
    // positions, a turned orientation, an odd picture size, the online-mode job. It runs before
    // each data row too, so a row can rely on these values without setting them.
    void init()
    {
        m_sim.control(QStringLiteral("clear-faults"));
        m_sim.control(QStringLiteral("state state INIT"));
        m_sim.control(QStringLiteral("sensors-clear"));
        m_sim.control(QStringLiteral("switches 1 1 1"));
        m_sim.control(QStringLiteral("orientation 0 0 0 0 0"));
        m_sim.control(QStringLiteral("targeting-picture normal"));
        UserParams::instance()->setLabModeJob(QString());
        DataManager* dm = DataManager::instance();
        // The row that loses the connection may leave the link down, so this waits until it is
        // back. The job list arrives by itself after that, hence the second wait before Fender's
        // index is used.
        QTRY_VERIFY(Commands::instance()->client()->isConnected());
        QTRY_VERIFY(dm->findJobByName(QStringLiteral("Fender")) != DataManager::kNoIndex);
        dm->setActiveJob(dm->findJobByName(QStringLiteral("Fender")));
        QVERIFY(dm->getActiveJobObject().isJobValid());
        // The single screen left is the one at the bottom of the stack. A targeting screen still
        // closing would make it two.
        QTRY_COMPARE(m_master->screens().size(), 1);
    }

    void cleanup()
    {
        m_master->onGotoHomeScreen();
        QTRY_COMPARE(m_master->screens().size(), 1);
        // Even with zero milliseconds qWait() handles pending events and deferred deletions once,
        // so a screen given to deleteLater() is gone before the simulator's state changes.
        QTest::qWait(0);
        m_sim.control(QStringLiteral("state state INIT"));
        UserParams::instance()->setLabModeJob(QString());
    }

    // Follows one start from the screen to the simulator and back. The expected request bytes can
    // be read by hand: e2 01 is 0x01e2 = 482 and 5c 01 is 0x015c = 348.
    void enteringStartsTargetingAndReadsEvery200Ms()
    {
        const int starts = received(kStart);
        const int infos = received(kInfo);
        QPointer<TargetingScreen> screen(open());
        QVERIFY(screen);
        QCOMPARE(m_master->currentScreen(), screen.data());
        QTRY_VERIFY(screen->isLoopRunning());
        // Exactly one more, not at least one: entering the screen must not send the start twice.
        QCOMPARE(received(kStart), starts + 1);
        // The start's float 0.0 and signed 0.
        QCOMPARE(m_sim.sendControl(QStringLiteral("last 0x%1").arg(kStart, 0, 16)), QStringLiteral("OK 0000000000000000"));
        // Ticks come, each one reading the picture and then the state, which
        // the screen publishes: the data manager's mirror follows it.
        QTRY_VERIFY_WITH_TIMEOUT(received(kInfo) >= infos + 5, 5000);
        QTRY_COMPARE(mirroredState(), STATE_TARGETING);
        // Each asks for the picture at 482 x 348 (little-endian on the wire).
        QCOMPARE(m_sim.sendControl(QStringLiteral("last 0x%1").arg(kInfo, 0, 16)), QStringLiteral("OK e2015c01"));
        QCOMPARE(screen->findChild<QLabel*>(QStringLiteral("TxtTitle"))->text(), QStringLiteral("Fender"));

        // The moving picture, at its own size, unscaled.
        QTRY_VERIFY(!picture(screen).isNull());
        const QImage first = picture(screen);
        QCOMPARE(first.size(), QSize(kTargetingImageWidth, kTargetingImageHeight));
        // QImage compares pixel by pixel, so this passes only when a later tick has brought a
        // picture with other content, not the first one again.
        QTRY_VERIFY(picture(screen) != first);
    }

    void sensorIndicatorsAndBars_data()
    {
        QTest::addColumn<int>("s1");
        QTest::addColumn<int>("s2");
        QTest::addColumn<int>("s3");
        QTest::newRow("none pressed") << 0 << 0 << 0;
        QTest::newRow("only sensor 1") << 1 << 0 << 0;
        QTest::newRow("sensors 2 and 3") << 0 << 1 << 1;
        QTest::newRow("all three") << 1 << 1 << 1;
    }

    // Opens the screen with all switches off and only then sets the row's switches, so the test
    // sees the change itself and not just its result. The simulator's three values reach the
    // screen through the loop's ticks.
    void sensorIndicatorsAndBars()
    {
        QFETCH(int, s1);
        QFETCH(int, s2);
        QFETCH(int, s3);
        m_sim.control(QStringLiteral("switches 0 0 0"));
        QPointer<TargetingScreen> screen(open());
        QTRY_VERIFY(screen->isLoopRunning());
        // Attached before the switches change, since the positioned sound comes once, at the
        // change, and would be missed afterwards.
        QSignalSpy sounds(screen.data(), &VelmarinPanel::playASound);
        m_sim.control(QStringLiteral("switches %1 %2 %3").arg(s1).arg(s2).arg(s3));
        // Two ticks after the change, the second one surely read it.
        const int infos = received(kInfo);
        QTRY_VERIFY(received(kInfo) >= infos + 2);
        // Only the first value needs a retry loop for the ticks to catch up; the other two are
        // then compared directly.
        QTRY_COMPARE(screen->lastPressureSwitch().Switch1, unsigned(s1));
        QCOMPARE(screen->lastPressureSwitch().Switch2, unsigned(s2));
        QCOMPARE(screen->lastPressureSwitch().Switch3, unsigned(s3));

        // Switch 1 is the bottom-left pad, 2 the top-left, 3 the right one.
        const struct {
            const char* name;
            int pressed;
        } pads[] = {{"labelSensorBottomLeft", s1}, {"labelSensorTopLeft", s2}, {"labelSensorRight", s3}};
        // A pad that is off lets the service's picture through: judged by
        // the mean of its middle.
        const QImage shown = screen->grab().toImage();
        for (const auto& pad : pads) {
            // A square of 21 by 21 pixels, reaching 10 pixels to each side of the pad's centre.
            // The mean over it evens out single pixels of the moving picture behind a pad that is
            // off.
            QRect middle(0, 0, 21, 21);
            middle.moveCenter(centreOf(screen, pad.name));
            const QColor c = PictureFit::meanColour(shown, middle);
            // Comparing the two booleans checks both directions: a pressed pad must show the
            // green, and a pad that is off must not.
            QVERIFY2(near(c, kSensorOn) == (pad.pressed != 0), qPrintable(QLatin1String(pad.name) + QLatin1Char(' ') + describe(c)));
        }
        // The bars change only with all three switches. For the row 0 1 1 two pads are green while
        // header and footer keep the off colour.
        const bool all = s1 && s2 && s3;
        const QColor header = pixel(screen, QPoint(300, 3));
        const QColor footer = pixel(screen, QPoint(300, 476));
        QVERIFY2(near(header, all ? kBarOn : kBarOff), qPrintable(describe(header)));
        QVERIFY2(near(footer, all ? kBarOn : kBarOff), qPrintable(describe(footer)));

        // Positioned: one sound for the change, however many ticks read it;
        // otherwise every tick stops the sounds.
        const int more = received(kInfo);
        QTRY_VERIFY(received(kInfo) >= more + 2);
        int positioned = 0;
        int stopped = 0;
        // qAsConst() keeps the range loop from detaching the spy's list and copying it. The first
        // argument of each recorded call is the sound asked for.
        for (const QList<QVariant>& call : qAsConst(sounds)) {
            positioned += call.at(0).value<SOUNDS>() == eSoundDevicePositioned ? 1 : 0;
            stopped += call.at(0).value<SOUNDS>() == eSoundNone ? 1 : 0;
        }
        QCOMPARE(positioned, all ? 1 : 0);
        QCOMPARE(stopped > 0, !all);
    }

    // The texts over the header and footer bars, measured on the rendered
    // screen: the bar's own pixels behind each text against the colour the
    // text is drawn in, off the sample (where every measurement starts) and
    // on it.
    void barTextsRead_data()
    {
        QTest::addColumn<bool>("onSample");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("least");
        for (bool on : {false, true}) {
            const QString where = QLatin1String(on ? "on the sample" : "off the sample");
            QTest::newRow(qPrintable(where + QStringLiteral(", title"))) << on << QStringLiteral("labelHeaderText") << 4.5;
            QTest::newRow(qPrintable(where + QStringLiteral(", job name"))) << on << QStringLiteral("TxtTitle") << 4.5;
            QTest::newRow(qPrintable(where + QStringLiteral(", prompt"))) << on << QStringLiteral("labelFooterText") << 4.5;
            QTest::newRow(qPrintable(where + QStringLiteral(", online-mode line"))) << on << QStringLiteral("labelSMC") << 4.5;
            // "labelSMC+smc" is no object name. It marks a second use of the label labelSMC, this
            // time with the SMC job active; the test turns it back into the real name before
            // looking for the label.
            QTest::newRow(qPrintable(where + QStringLiteral(", SMC line"))) << on << QStringLiteral("labelSMC+smc") << 4.5;
        }
    }

    // Grabs the screen twice, with and without the texts, finds where the text's lines lie on
    // their bar, and takes the lowest contrast between the text colour and any background pixel
    // there. One poor pixel is enough to fail.
    void barTextsRead()
    {
        QFETCH(bool, onSample);
        QFETCH(QString, text);
        QFETCH(double, least);
        // The job or the online mode is chosen before open(), so the screen is built with the line
        // this row measures. init() puts Fender back for the next row.
        if (text == QLatin1String("labelSMC")) {
            UserParams::instance()->setLabModeJob(QStringLiteral("Fender"));
        } else if (text == QLatin1String("labelSMC+smc")) {
            text = QStringLiteral("labelSMC");
            DataManager* dm = DataManager::instance();
            dm->setActiveJob(dm->findJobByName(QStringLiteral("Sedan")));
            QVERIFY(dm->getActiveJobObject().isJobValid());
        }
        m_sim.control(onSample ? QStringLiteral("switches 1 1 1") : QStringLiteral("switches 0 0 0"));
        QPointer<TargetingScreen> screen(open());
        QTRY_VERIFY(screen->isLoopRunning());
        const int infos = received(kInfo);
        QTRY_VERIFY(received(kInfo) >= infos + 2);
        QTRY_COMPARE(screen->lastPressureSwitch().Switch1, onSample ? 1u : 0u);
        auto* label = screen->findChild<QLabel*>(text);
        QVERIFY(label);
        // An empty text would have no lines to measure. Posted events are then handled once more
        // before the label's geometry is read.
        QTRY_VERIFY(!label->text().isEmpty());
        QCoreApplication::processEvents();

        // A label that begins above y = 66 is measured against the header bar, any other against
        // the footer bar. The local variable hides the helper of the same name, which is why the
        // helper is called through this.
        auto* bar = label->geometry().top() < 66 ? this->label(screen, "labelHeaderBackground")
                                                 : this->label(screen, "labelFooterBackground");
        const QImage screenShown = screen->grab().toImage();
        // What lies behind the text is the screen drawn without the bars'
        // texts: the bar, and whatever a text's own label draws under it.
        QHash<QLabel*, QString> texts;
        // The texts are remembered per label so that they can be put back exactly. The test
        // returns to no event loop between the two grabs, so no queued tick changes the screen in
        // between and the two images differ by the texts alone.
        for (const char* name : {"labelHeaderText", "TxtTitle", "labelFooterText", "labelSMC"}) {
            QLabel* each = this->label(screen, name);
            texts.insert(each, each->text());
            each->setText(QString());
        }
        const QImage behindShown = screen->grab().toImage();
        // Put back straight away, because the measuring below needs label->text() again.
        for (auto it = texts.cbegin(); it != texts.cend(); ++it)
            it.key()->setText(it.value());
        // The colour role a QLabel draws plain text in by default. The search for inked pixels
        // below confirms that this colour really appears on the screen.
        const QColor ink = label->palette().color(QPalette::WindowText);
        // Where the text's lines lie, on the bar.
        const int flags = int(label->alignment()) | (label->wordWrap() ? int(Qt::TextWordWrap) : 0);
        // The rectangle is worked out inside the label, moved by the label's position into the
        // screen's coordinates, and cut to the bar. A text rectangle at (0, 4) in a label at (10,
        // 5) comes to lie at (10, 9). Parts that hang over the bar's edge are not measured.
        const QRect lines = label->fontMetrics()
                                .boundingRect(label->contentsRect(), flags, label->text())
                                .translated(label->pos())
                                .intersected(bar->geometry());
        QVERIFY2(!lines.isEmpty(), qPrintable(text + QStringLiteral(" does not lie on its bar")));

        // The text is drawn there in that colour ...
        bool inked = false;
        // Both loops end at the first match. The tolerance of 8 accepts the solid part of a
        // stroke; its smoothed edges are blended with the bar and need not match. QRect's bottom()
        // and right() are the last pixels inside, hence <=.
        for (int y = lines.top(); y <= lines.bottom() && !inked; ++y) {
            for (int x = lines.left(); x <= lines.right() && !inked; ++x) {
                const QColor c = screenShown.pixelColor(x, y);
                inked = qAbs(c.red() - ink.red()) <= 8 && qAbs(c.green() - ink.green()) <= 8 && qAbs(c.blue() - ink.blue()) <= 8;
            }
        }
        QVERIFY2(inked, qPrintable(text + QStringLiteral(" shows no pixel of its colour ") + ink.name()));
        // ... and every pixel of the bar behind it leaves the contrast asked for.
        double worst = 1e9;
        // The starting value of worst lies far above 21, the highest ratio contrast() can give, so
        // the first pixel sets both variables. The check for an empty rectangle above ensures
        // there is a first pixel.
        QColor worstPixel;
        for (int y = lines.top(); y <= lines.bottom(); ++y) {
            for (int x = lines.left(); x <= lines.right(); ++x) {
                const QColor behind = behindShown.pixelColor(x, y);
                const double ratio = contrast(ink, behind);
                if (ratio < worst) {
                    worst = ratio;
                    worstPixel = behind;
                }
            }
        }
        qInfo("%s %s on %s: %.2f:1", qPrintable(text), qPrintable(ink.name()), qPrintable(worstPixel.name()), worst);
        // The comparison uses the unrounded ratio while the message shows two decimals: 4.496
        // fails against 4.5 although it prints as 4.50.
        QVERIFY2(worst >= least, qPrintable(QStringLiteral("%1 (%2) reads at %3:1 on %4, less than %5:1")
                                                .arg(text, ink.name())
                                                .arg(worst, 0, 'f', 2)
                                                .arg(worstPixel.name())
                                                .arg(least)));
    }

    // Off and on must be told apart at a glance, not only by a meter.
    void barsOffAndOnDifferInHue()
    {
        const QColor off = QImage(QStringLiteral(":/Assets/targeting_header_off.png")).pixelColor(160, 33);
        const QColor on = QImage(QStringLiteral(":/Assets/targeting_header_on.png")).pixelColor(160, 33);
        QVERIFY2(off.alpha() == 255 && on.alpha() == 255, "the bars are opaque");
        // Hues lie on a circle, so the shorter way round counts. Hues of 350 and 10 are 340 apart
        // by subtraction but really 360 - 340 = 20, too close for the 60 asked for. The saturation
        // must differ as well; either one alone does not pass.
        const int apart = qAbs(off.hsvHue() - on.hsvHue());
        QVERIFY2(qMin(apart, 360 - apart) >= 60 && qAbs(off.hsvSaturation() - on.hsvSaturation()) >= 64,
                 qPrintable(off.name() + QStringLiteral(" and ") + on.name() + QStringLiteral(" look alike")));
    }

    // "Terminate" is smaller than its picture: the rounded ends stay as
    // drawn, pressed or not.
    void terminateButtonKeepsItsEnds_data()
    {
        QTest::addColumn<bool>("pressed");
        QTest::newRow("released") << false;
        QTest::newRow("pressed") << true;
    }

    void terminateButtonKeepsItsEnds()
    {
        QFETCH(bool, pressed);
        QPointer<TargetingScreen> screen(open());
        QVERIFY(screen);
        auto* terminate = screen->findChild<QPushButton*>(QStringLiteral("BtnSMCDone"));
        QVERIFY(terminate);
        const QImage picture(pressed ? QStringLiteral(":/Assets/confirm_button_hit.png") : QStringLiteral(":/Assets/confirm_button.png"));
        // A precondition of the test: with equal sizes the picture would not be fitted to the
        // button, and matching corners would prove nothing.
        QVERIFY(picture.size() != terminate->size());
        // setDown() changes only how the button looks and emits no click, so the screen does not
        // act on it. It is released again before the result is checked, so a failure does not
        // leave it pressed.
        terminate->setDown(pressed);
        const QString differs = PictureFit::cornersDiffer(PictureFit::drawnAlone(terminate), picture, 10);
        terminate->setDown(false);
        QVERIFY2(differs.isEmpty(), qPrintable(differs));
    }

    // The limit is 20 degrees, inclusive, measured the shorter way round. 5 against 350 is 345
    // apart, so 360 - 345 = 15 and green; 350 against 90 is 260, so 100 and red. Readings outside
    // 0 to 359 count by whole turns: 380 is 20, still green.
    void reticleColourIsTheCircularDifference_data()
    {
        QTest::addColumn<int>("degrees");
        QTest::addColumn<int>("jobAngle");
        QTest::addColumn<bool>("green");
        QTest::newRow("20 from 0") << 20 << 0 << true;
        QTest::newRow("21 from 0") << 21 << 0 << false;
        QTest::newRow("339 from 0") << 339 << 0 << false;
        QTest::newRow("340 from 0") << 340 << 0 << true;
        QTest::newRow("350 from 0") << 350 << 0 << true;
        QTest::newRow("70 from 90") << 70 << 90 << true;
        QTest::newRow("69 from 90") << 69 << 90 << false;
        QTest::newRow("350 from 90 is far off") << 350 << 90 << false;
        QTest::newRow("5 from 350 across 360") << 5 << 350 << true;
        QTest::newRow("negative reading -15 from 0") << -15 << 0 << true;
        QTest::newRow("a full turn more, 380 from 0") << 380 << 0 << true;
    }

    void reticleColourIsTheCircularDifference()
    {
        QFETCH(int, degrees);
        QFETCH(int, jobAngle);
        QFETCH(bool, green);
        QCOMPARE(TargetingScreen::isOnTarget(degrees, jobAngle), green);
    }

    void reticleDrawnForTheServicesOrientation_data()
    {
        QTest::addColumn<int>("degrees");
        QTest::addColumn<bool>("green");
        QTest::newRow("20") << 20 << true;
        QTest::newRow("21") << 21 << false;
        QTest::newRow("339") << 339 << false;
        QTest::newRow("340") << 340 << true;
    }

    void reticleDrawnForTheServicesOrientation()
    {
        QFETCH(int, degrees);
        QFETCH(bool, green);
        // With a job angle of 0 the row's degrees are the deviation itself, so 339 means 21 and
        // red. Another job angle would make the expected colours wrong.
        QCOMPARE(DataManager::instance()->getActiveJobObject().getOrientationAngle(), 0);
        QPointer<TargetingScreen> screen(open());
        QTRY_VERIFY(screen->isLoopRunning());
        auto* reticle = label(screen, "labelAlignmentCurrent");
        // Taken while init()'s orientation of 0 still holds, so that the change of size below
        // shows that the new reading has been drawn.
        const QSize upright = reticle->size();
        m_sim.control(QStringLiteral("orientation 0 0 0 %1 0").arg(degrees));
        // Turned about the centre: the bounding box of a turned image is larger.
        QTRY_VERIFY(reticle->size() != upright);
        const QPoint centre = screen->centerPoint();
        QCOMPARE(reticle->pos(), QPoint(centre.x() - reticle->width() / 2, centre.y() - reticle->height() / 2));
        const QColor c = pixel(screen, screen->centerPoint());
        QVERIFY2(near(c, green ? kReticleGreen : kReticleRed), qPrintable(describe(c)));
    }

    void pictureOfAnotherSizeIsRefused_data()
    {
        QTest::addColumn<QString>("picture");
        QTest::newRow("smaller picture") << QStringLiteral("targeting-picture 320 240");
        QTest::newRow("one line short") << QStringLiteral("targeting-picture 482 347");
        QTest::newRow("four bytes a pixel") << QStringLiteral("targeting-picture 240 174 4");
    }

    void pictureOfAnotherSizeIsRefused()
    {
        QFETCH(QString, picture);
        QPointer<TargetingScreen> screen(open());
        QTRY_VERIFY(!this->picture(screen).isNull());
        m_sim.control(picture);
        // Two more requests let a picture of the right size that was already under way come
        // through first. What the label shows after that is the picture to be kept, and three
        // further ticks must not change it although the loop runs on.
        int infos = received(kInfo);
        QTRY_VERIFY(received(kInfo) >= infos + 2);
        const QImage kept = this->picture(screen);
        infos = received(kInfo);
        QTRY_VERIFY(received(kInfo) >= infos + 3);
        QCOMPARE(this->picture(screen), kept);
        QVERIFY(screen->isLoopRunning());

        // Arrays handed in directly: empty, one byte short, one too many.
        screen->onTargetingImageUpdate(QByteArray());
        // One byte either side of the exact length, so a check for "at least" or "at most" would
        // let one of them through. An array accepted by mistake would replace the kept picture
        // with a flat one.
        screen->onTargetingImageUpdate(QByteArray(kTargetingImageBytes - 1, char(0x20)));
        screen->onTargetingImageUpdate(QByteArray(kTargetingImageBytes + 1, char(0x20)));
        QCOMPARE(this->picture(screen), kept);
    }

    void startAnsweredNotYetWaitsForIdleAndStartsAgain()
    {
        const int starts = received(kStart);
        const int infos = received(kInfo);
        // Busy for a while; the start meanwhile answered 14.
        m_sim.control(QStringLiteral("phase STATE_BUSY 1500"));
        // next=1 limits the refusal to a single start. The second one meets no fault, which is why
        // the test expects exactly two starts: the refused one and the repeat.
        m_sim.control(QStringLiteral("fault status value=14 code=0x%1 next=1").arg(kStart, 0, 16));
        QPointer<TargetingScreen> screen(open());
        QTRY_COMPARE_WITH_TIMEOUT(received(kStart), starts + 2, 10000);
        // The pointer is tested first, as the screen could have closed itself while the starts
        // were being counted.
        QTRY_VERIFY(screen && screen->isLoopRunning());
        QTRY_VERIFY(received(kInfo) > infos);
        QCOMPARE(m_master->currentScreen(), screen.data());
        QTRY_COMPARE(mirroredState(), STATE_TARGETING);
    }

    void startNeverAllowedClosesTheScreen()
    {
        const int infos = received(kInfo);
        const int states = received(kState);
        const int starts = received(kStart);
        TestSupport::FakeClock clock;
        m_sim.control(QStringLiteral("phase STATE_BUSY 600000"));
        m_sim.control(QStringLiteral("fault status value=14 code=0x%1 all").arg(kStart, 0, 16));
        // The wait runs inside the event loop; its time runs out half a
        // second (stretched in a slow build) after it began. Not stepped
        // before the refused start: the wait would take its start from the
        // stepped clock and never run out.
        QElapsedTimer sinceRefused;
        // Started before open(), so it fires in whichever event loop the waiting takes place, even
        // if open() itself has not returned by then.
        QTimer step;
        connect(&step, &QTimer::timeout, this, [&] {
            // An unstarted QElapsedTimer is invalid, which serves as the flag that no refused
            // start has been seen. The slot first watches for that start, then lets real time
            // pass, then steps the clock once and stops itself.
            if (!sinceRefused.isValid()) {
                if (received(kStart) > starts)
                    sinceRefused.start();
            } else if (sinceRefused.elapsed() >= TestSupport::bound(500)) {
                step.stop();
                clock.advance(TargetingScreen::kStartRetryLimitMs + 1);
            }
        });
        step.start(20);
        // Measures real elapsed time for the rate below; the jump of the stepped clock must not
        // count towards it.
        QElapsedTimer sinceOpened;
        sinceOpened.start();
        QPointer<TargetingScreen> screen(open());
        QVERIFY(screen);
        QTRY_VERIFY_WITH_TIMEOUT(!screen, 10000);
        const qint64 openMs = sinceOpened.elapsed();
        QCOMPARE(m_master->screens().size(), 1);
        // The screen underneath must be usable again, and no picture may have been asked for,
        // since the loop never got its start.
        QVERIFY(m_master->currentScreen()->isEnabled());
        QCOMPARE(received(kInfo), infos);
        // The state was read with pauses between: a handful of reads in half
        // a second (the idle polling's among them), not a spin. The ceiling
        // is a rate over the time the screen was open (fewer than 40 reads a
        // half second), which a slow build, reading less often, keeps too.
        const int reads = received(kState) - states;
        // Multiplied out to stay in integers. For a screen open 600 ms the right side is 40 * 600
        // = 24000, so 47 reads pass and 48 do not. The lower bound shows that the state was read
        // repeatedly during the wait.
        QVERIFY2(reads >= 3 && reads * 500 < 40 * openMs,
                 qPrintable(QStringLiteral("%1 reads in %2 ms").arg(reads).arg(openMs)));
    }

    // The service leaves targeting by itself. The loop must stop with exactly one stop request,
    // and the popup's button must bring exactly one new start, on the same screen and without the
    // popup staying behind.
    void serviceIdleStopsTheLoopAndAsksToContinue()
    {
        QPointer<TargetingScreen> screen(open());
        QTRY_VERIFY(screen->isLoopRunning());
        const int stops = received(kStop);
        const int starts = received(kStart);
        m_sim.control(QStringLiteral("state state INIT"));
        QTRY_VERIFY(!screen->isLoopRunning());
        QTRY_VERIFY(popupOf<NotificationPopup>(screen));
        QCOMPARE(received(kStop), stops + 1);
        NotificationPopup* idle = popupOf<NotificationPopup>(screen);
        QCOMPARE(idle->headerText(), QStringLiteral("Continue Measuring?"));
        QTest::mouseClick(idle->findChild<QPushButton*>(QStringLiteral("Btn")), Qt::LeftButton);
        QTRY_VERIFY(screen->isLoopRunning());
        QCOMPARE(received(kStart), starts + 1);
        QTRY_VERIFY(screen->popups().isEmpty());
    }

    void everyWayOutLeavesTheServiceIdle_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("back, then stop measuring") << QStringLiteral("back");
        QTest::newRow("back in online mode, then exit") << QStringLiteral("exit");
        QTest::newRow("go-home corner of the screen") << QStringLiteral("corner");
        QTest::newRow("go-home corner of a popup") << QStringLiteral("popup corner");
        QTest::newRow("job time-out issue") << QStringLiteral("timeout");
        QTest::newRow("connection lost") << QStringLiteral("lost");
    }

    // Each row leaves by another path, but all meet in the same checks at the end: the screen is
    // deleted, the simulator has had a stop, the mirrored state is back at INIT and no further
    // picture is requested.
    void everyWayOutLeavesTheServiceIdle()
    {
        QFETCH(QString, way);
        if (way == QLatin1String("exit"))
            UserParams::instance()->setLabModeJob(QStringLiteral("Fender"));
        QPointer<TargetingScreen> screen(open());
        QTRY_VERIFY(screen->isLoopRunning());
        // Waits until the mirror has really reached TARGETING. Otherwise the INIT checked at the
        // end could be the old value from before the start.
        QTRY_COMPARE(mirroredState(), STATE_TARGETING);
        const int stops = received(kStop);

        if (way == QLatin1String("back") || way == QLatin1String("exit") || way == QLatin1String("popup corner")) {
            // Three rows share the Back button and its question and part only at the popup: one
            // clicks the popup's own corner, the other two confirm.
            QTest::mouseClick(screen->findChild<QPushButton*>(QStringLiteral("BtnBack")), Qt::LeftButton);
            auto* popup = popupOf<DeletePopup>(screen);
            QVERIFY(popup);
            // The loop runs on behind the question.
            QVERIFY(screen->isLoopRunning());
            if (way == QLatin1String("popup corner"))
                QTest::mouseClick(popup->hotCorner(), Qt::LeftButton);
            else
                QTest::mouseClick(popup->findChild<QPushButton*>(QStringLiteral("BtnConfirm")), Qt::LeftButton);
        } else if (way == QLatin1String("corner")) {
            QTest::mouseClick(screen->hotCorner(), Qt::LeftButton);
        } else if (way == QLatin1String("timeout")) {
            API_SignalMaster::instance()->emitMeasurementIssue(TargetingScreen::kTimeoutIssue);
            QTRY_VERIFY(popupOf<NotificationPopup>(screen));
            auto* popup = popupOf<NotificationPopup>(screen);
            QCOMPARE(popup->headerText(), QStringLiteral("Job Time Elapsed"));
            QTest::mouseClick(popup->findChild<QPushButton*>(QStringLiteral("Btn")), Qt::LeftButton);
        } else if (way == QLatin1String("lost")) {
            // Nothing is clicked here: the loop's own next picture request meets the fault and
            // loses the connection.
            m_sim.control(QStringLiteral("fault close-before code=0x%1 next=1").arg(kInfo, 0, 16));
        }

        QTRY_VERIFY_WITH_TIMEOUT(!screen, 10000);
        QTRY_COMPARE(m_master->screens().size(), 1);
        // At least one stop, not exactly one, as the ways out may differ in how many they send.
        // After a lost connection the stop can arrive only over a new link, hence the long wait.
        QTRY_VERIFY_WITH_TIMEOUT(received(kStop) > stops, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(mirroredState(), STATE_INIT, 5000);
        if (way == QLatin1String("exit"))
            QCOMPARE(m_sim.sendControl(QStringLiteral("parameter 1050")), QStringLiteral("OK"));
        // Nothing ticks on after the screen: no more targeting requests.
        const int infos = received(kInfo);
        // qWait() keeps the event loop running for three tick lengths, so a timer that outlived
        // the screen would fire and show up in the count.
        QTest::qWait(3 * TargetingScreen::kTickMs);
        QCOMPARE(received(kInfo), infos);
    }

    void triggerAndLoopPathsTakeNoRankedLock()
    {
        if (!LockRankCheck::enabled())
            QSKIP("the lock order is checked only in checked builds");
        QPointer<TargetingScreen> screen(open());
        QTRY_VERIFY(screen->isLoopRunning());
        // The loop's own stop and start, from this thread: each runs the
        // screen's slot at once, around data-manager calls and commands.
        const int stops = received(kStop);
        // Checked with plain QVERIFY and QCOMPARE right after the call: the loop has changed and
        // the stop has reached the simulator by the time the call returns. A queued connection
        // would fail here.
        TargetingAPI_StopPolling();
        QVERIFY(!screen->isLoopRunning());
        QCOMPARE(received(kStop), stops + 1);
        TargetingAPI_StartPolling();
        QVERIFY(screen->isLoopRunning());
        const int infos = received(kInfo);
        QTRY_VERIFY(received(kInfo) > infos);
        // The trigger: the pause runs under the measurement-sequence lock.
        QCOMPARE(LockRankCheck::heldByThisThread(), 0);
        // The loop must already be paused when the trigger returns, and this thread must hold no
        // ranked lock afterwards, just as before the call.
        MeasAPI_TriggerMeasurement();
        QVERIFY(!screen->isLoopRunning());
        QCOMPARE(LockRankCheck::heldByThisThread(), 0);
        // Lets the triggered measurement finish, so that cleanup() does not close the screen and
        // reset the simulator in the middle of it.
        QTRY_VERIFY_WITH_TIMEOUT(!MeasAPI_GetMeasurementInProcess(), 10000);
    }
};

VELMARIN_TEST_MAIN(tst_TargetingScreen)
#include "tst_targetingscreen.moc"
