/*
 * Shows time, battery, Wi-Fi and calibration as labels whose images come from style sheets. Each
 * status update goes through onSystemStatusUpdated() to one method per label. The Wi-Fi, battery
 * and calibration methods compare the new value with the last one shown and call updateWidget()
 * only on a change; that sets a property, and the matching style rule picks the image.
 */
#include "StatusBar.h"

#include "DataManager.h"
#include "GUIAPI.h"
#include "UserParams.h"

#include "ui_StatusBar.h"

#include <QStyle>

#include <utility>

namespace {
// The data manager's latest snapshot where it keeps one; a fresh snapshot
// otherwise (until the first poll it holds nothing more).
template <typename Manager>
auto snapshotOf(Manager* manager, int) -> decltype(SystemStatus(manager->getSystemStatus()))
{
    return manager->getSystemStatus();
}

// The call passes 0, an int, so the first template is preferred while its return type compiles.
// Where the manager has no fitting getSystemStatus(), that template drops out and 0 converts to
// long.
template <typename Manager>
SystemStatus snapshotOf(Manager*, long)
{
    return SystemStatus();
}

QString rules(const char* selector, const QVector<std::pair<QString, const char*>>& images)
{
    QString sheet;
    // Each pair gives one rule: the value replaces %1 in the selector and the path goes into the
    // url.
    for (const auto& rule : images)
        sheet += QString::fromLatin1(selector).arg(rule.first) % QLatin1String(" {image: url(")
                 % QLatin1String(rule.second) % QLatin1String(");}\n");
    return sheet;
}
} // namespace

StatusBar::StatusBar(QWidget* parent)
    : XPushButton(parent)
    , ui(new Ui::StatusBar)
{
    ui->setupUi(this);
    setAttribute(Qt::WA_NoSystemBackground);
    setWindowFlags(Qt::WindowStaysOnTopHint);
    setFocusPolicy(Qt::NoFocus);

    ui->labelWifi->setStyleSheet(rules("[wifiEnabled=\"%1\"]",
                                       {{QStringLiteral("0"), ":/Assets/wifi_not_connected.png"},
                                        {QStringLiteral("1"), ":/Assets/wifi_1bar.png"},
                                        {QStringLiteral("2"), ":/Assets/wifi_2bar.png"},
                                        {QStringLiteral("3"), ":/Assets/wifi_3bar.png"}}));
    ui->labelCalibration->setStyleSheet(rules("[calValid=\"%1\"]   ",
                                              {{QStringLiteral("false"), ":/Assets/calibrate_needed_icon.png"},
                                               {QStringLiteral("true"), ":/Assets/calibrate_status_icon.png"}}));
    ui->labelBattery->setStyleSheet(rules("[battery=\"%1\"]    ",
                                          {{QStringLiteral("10"), ":/Assets/battery_10.png"},
                                           {QStringLiteral("25"), ":/Assets/battery_25.png"},
                                           {QStringLiteral("50"), ":/Assets/battery_50.png"},
                                           {QStringLiteral("75"), ":/Assets/battery_75.png"},
                                           {QStringLiteral("100"), ":/Assets/battery_100.png"},
                                           {QStringLiteral("0"), ":/Assets/battery_charging.png"},
                                           {QStringLiteral("1"), ":/Assets/battery_charging.png"},
                                           {QStringLiteral("2"), ":/Assets/battery_100.png"},
                                           {QStringLiteral("3"), ":/Assets/battery_not_present.png"},
                                           {QStringLiteral("4"), ":/Assets/battery_not_present.png"},
                                           {QStringLiteral("5"), ":/Assets/battery_not_present.png"}}));

    onUpdateCalValid(false);
    // Called directly so that the labels are filled before the first StatusUpdated signal arrives.
    onSystemStatusUpdated(snapshotOf(DataManager::instance(), 0));
    connect(API_SignalMaster::instance(), &API_SignalMaster::StatusUpdated, this, &StatusBar::onSystemStatusUpdated);
}

StatusBar::~StatusBar()
{
    delete ui;
}

void StatusBar::onSystemStatusUpdated(SystemStatus newStatus)
{
    onUpdateSystemTime(newStatus.getSystemTime());
    onUpdateBattery(newStatus.getBatteryState(), newStatus.getBatteryChargePercent());
    onUpdateWifi(newStatus.getWifiState(), newStatus.getWifiLevel());
    // A value of 0 or less is shown as calibration needed.
    onUpdateCalValid(newStatus.getCalState().nextExternalWhiteCal > 0);
}

void StatusBar::onUpdateSystemTime(QDateTime time)
{
    ui->labelTime->setText(convertDateTimeToStatusBarString(time));
}

void StatusBar::onUpdateWifi(WIFI_STATUS_T state, int level)
{
    // Levels up to 33 give 1, 34 to 66 give 2, and 67 upwards 3. The label is restyled only when
    // the bucket changes, so small swings cost nothing.
    if (state == WIFI_STATUS_CONNECTED) {
        // A level above 100 is still a connection at full strength.
        const int bucket = level < 34 ? 1 : level <= 66 ? 2 : 3;
        if (bucket != m_currentWifiLevel) {
            updateWidget(ui->labelWifi, QStringLiteral("wifiEnabled"), bucket);
            m_currentWifiLevel = bucket;
        }
        m_currentWifiState = state;
        return;
    }
    if (state != m_currentWifiState) {
        // No rule exists for -1, so the label has no image while the radio is off; 0 shows the not
        // connected image.
        updateWidget(ui->labelWifi, QStringLiteral("wifiEnabled"), state == WIFI_STATUS_OFF ? -1 : 0);
        m_currentWifiState = state;
    }
    // Forgets the bucket, so a reconnection at the same strength still replaces the image set
    // above.
    m_currentWifiLevel = -1;
}

void StatusBar::onUpdateBattery(BATTERY_STATUS_T state, int percent)
{
    if (state == BATTERY_DISCHARGING) {
        // Percentages round up to the next image: 11 shows 25 and 76 shows 100. Above 100 the
        // value stays 5, which has a rule of its own.
        int bucket = 5;
        if (percent <= 10)
            bucket = 10;
        else if (percent <= 25)
            bucket = 25;
        else if (percent <= 50)
            bucket = 50;
        else if (percent <= 75)
            bucket = 75;
        else if (percent <= 100)
            bucket = 100;
        if (bucket != m_currentBatteryLevel) {
            updateWidget(ui->labelBattery, QStringLiteral("battery"), bucket);
            m_currentBatteryLevel = bucket;
        }
        m_currentBatteryState = state;
        return;
    }
    if (state != m_currentBatteryState) {
        // States share the property with the percentages; their rules use the small numbers, those
        // for the charge start at 10.
        updateWidget(ui->labelBattery, QStringLiteral("battery"), int(state));
        m_currentBatteryState = state;
    }
    // Makes the next discharging update draw its bucket even if it equals the one before.
    m_currentBatteryLevel = -1;
}

void StatusBar::onUpdateCalValid(bool calValid)
{
    if (calValid == m_currentCalValid)
        return;
    updateWidget(ui->labelCalibration, QStringLiteral("calValid"), calValid);
    m_currentCalValid = calValid;
}

void StatusBar::updateWidget(QWidget* widget, const QString& property, const QVariant& value)
{
    widget->setProperty(property.toLocal8Bit().constData(), value);
    // Qt does not apply property selectors again when a property changes, so the style is taken
    // off and put back to pick the new image.
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    widget->update();
}

void StatusBar::setStatusBarToTop()
{
    for (QWidget* label : {static_cast<QWidget*>(ui->labelBackground), static_cast<QWidget*>(ui->labelCalibration),
                           static_cast<QWidget*>(ui->labelWifi), static_cast<QWidget*>(ui->labelBattery),
                           static_cast<QWidget*>(ui->labelTime)}) {
        // Only the top edge moves; each label keeps its size and its horizontal place.
        QRect g = label->geometry();
        g.moveTop(0);
        label->setGeometry(g);
    }
}
