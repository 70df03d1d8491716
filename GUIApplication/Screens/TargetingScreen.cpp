#include "TargetingScreen.h"

#include "CalibrationOutCommands.h"
#include "DataManager.h"
#include "DeletePopup.h"
#include "GUIAPI.h"
#include "KLabel.h"
#include "Logging.h"
#include "MonotonicClock.h"
#include "NotificationPopup.h"
#include "ParametersOutCommands.h"
#include "SystemAPI.h"
#include "SystemOutCommands.h"
#include "TargetingOutCommands.h"
#include "UserParams.h"
#include "XPushButton.h"

#include "ui_TargetingScreen.h"

#include <QEvent>
#include <QPointer>
#include <QTransform>

#include <cmath>

namespace {
// Shared by every targeting screen of the run: the calibration state is
// read from the service once every kCalStateTicks ticks, counted across visits.
int s_checkCalStatus = 0;

void trace(const char* function, const char* where)
{
    qCDebug(lcUi).noquote() << QLatin1String(function) << QLatin1String(where);
}

Job activeJob()
{
    return DataManager::instance()->getActiveJobObject();
}
} // namespace

TargetingScreen::TargetingScreen(QWidget* parent)
    : DaddyPanel(parent)
    , ui(new Ui::TargetingScreen)
{
    SetTransitionOutEffect(TRANSITION_EFFECT_POP);
    // The form names the screen only when it has no name yet.
    if (UserParams::instance()->getLabModeEnabled())
        setObjectName(QStringLiteral("TargetingScreenLabMode"));

    ui->setupUi(this);
    m_completedCreating = false;
    ui->TxtTitle->setMaxTextLength(20);
    ui->TxtTitle->setAutoSize(true);
    ui->BtnMeasure->setDebounceTime(500);
    ui->labelAutoMeasure->hide();
    ui->BtnSMCDone->hide();

    m_debounceTimer.setSingleShot(true);
    m_centerPoint = ui->labelAlignmentCurrent->geometry().center();
    m_pixmapTargetingGreen = QPixmap(QStringLiteral(":/Assets/targeting_reticle_green.png"));
    m_pixmapTargetingRed = QPixmap(QStringLiteral(":/Assets/targeting_reticle_red.png"));

    API_SignalMaster* hub = API_SignalMaster::instance();
    DataManager* data = DataManager::instance();
    connect(hub, &API_SignalMaster::TriggerTargetingStart, this, &TargetingScreen::onTriggerTargetingStart);
    connect(hub, &API_SignalMaster::TriggerTargetingStop, this, &TargetingScreen::onTriggerTargetingStop);
    connect(&m_TargetingTimer, &QTimer::timeout, this, &TargetingScreen::onTargetingTimer);
    connect(hub, &API_SignalMaster::TriggerMeasurement, this, &TargetingScreen::onTriggerTargetingPause);

    // The loop is not started here: a start may wait for the service and
    // close the screen, which must already be on the stack then.
    onUpdateOrientation(data->getInstrumentPosition());
    onUpdateTitleText();
    onUpdateOrientationEnabled(UserParams::instance()->getOrientationEnabled());

    connect(data, &DataManager::updateTargetingImage, this, &TargetingScreen::onImageUpdate);
    connect(data, &DataManager::updatePressureSensorStatus, this, &TargetingScreen::onPressureSensorUpdate);
    connect(data, &DataManager::updateInstrumentPosition, this, &TargetingScreen::onUpdateOrientation);
    connect(data, &DataManager::updateOrientatonEnabled, this, &TargetingScreen::onUpdateOrientationEnabled);
    connect(hub, &API_SignalMaster::JobInfoUpdated, this, &TargetingScreen::onUpdateTargettingScreen);
    connect(hub, &API_SignalMaster::TargetingImageUpdated, this, &TargetingScreen::onTargetingImageUpdate);
    connect(hub, &API_SignalMaster::TriggerTargetingStop, this, &TargetingScreen::onTargetingStopped);
    connect(hub, &API_SignalMaster::MeasurementStarted, this, &TargetingScreen::onMeasurementStarted);
    connect(hub, &API_SignalMaster::GoHome, this, &TargetingScreen::onLeaving);
    connect(this, &DaddyPanel::setActiveStatusSignal, this, &TargetingScreen::onSetActiveStatus);
    connect(&m_initTimer, &QTimer::timeout, this, [this] {
        m_completedCreating = true;
        onUpdateSampleInfo();
    });

    ui->BtnMeasure->raise();
    ui->BtnSMCDone->raise();
    m_screenBeenShowing = monotonicMs();
    m_initTimer.setSingleShot(true);
}

TargetingScreen::~TargetingScreen()
{
    m_TargetingTimer.stop();
    disconnect(API_SignalMaster::instance(), &API_SignalMaster::TriggerTargetingStop, this,
               &TargetingScreen::onTargetingStopped);
    // The last guard: a way out that did not close the screen (the stack
    // dropping it on its way home) must not leave the service targeting.
    stopServiceTargeting();
    qDeleteAll(m_sampleNumbers);
    m_sampleNumbers.clear();
    delete ui;
    UserParams* params = UserParams::instance();
    if (params->getDisplayrOverridePressureSensoMenuItem()) {
        params->setOverridePressureSensors(false);
        PARAMETER_CONTENT_TYPES value;
        value.parameterInt = params->getOverridePressureSensors() ? 1 : 0;
        CmdOut_SetParameter(PARAMETER_OVERRIDE_PRESSURE_SENSORS, value);
    }
}

bool TargetingScreen::isOnTarget(int degrees, int jobAngle)
{
    int difference = (degrees - jobAngle) % 360;
    if (difference < 0)
        difference += 360;
    return qMin(difference, 360 - difference) <= kOnTargetDegrees;
}

// ------------------------------------------------------------------ leaving

void TargetingScreen::stopServiceTargeting()
{
    if (!m_serviceTargeting)
        return;
    if (CmdOut_StopTargetingMode() == STATUS_OK)
        m_serviceTargeting = false;
}

void TargetingScreen::leaveTargeting()
{
    m_leaving = true;
    m_TargetingTimer.stop();
    stopServiceTargeting();
}

void TargetingScreen::onLeaving()
{
    leaveTargeting();
}

void TargetingScreen::CloseScreen()
{
    // Before the base cuts the screen off the hub.
    leaveTargeting();
    DaddyPanel::CloseScreen();
}

void TargetingScreen::onGoHome()
{
    leaveTargeting();
    DaddyPanel::onGoHome();
}

// -------------------------------------------------------------- activation

void TargetingScreen::onSetActiveStatus(bool active)
{
    if (!active || m_firstActiveSeen)
        return;
    m_firstActiveSeen = true;
    // From the event loop, after the stack has finished pushing the screen.
    QTimer::singleShot(0, this, &TargetingScreen::onFirstActive);
}

void TargetingScreen::onFirstActive()
{
    if (m_leaving || isScreenClosing())
        return;
    QPointer<TargetingScreen> self(this);
    TargetingAPI_StartPolling();
    if (!self || m_leaving || isScreenClosing())
        return;
    onUpdateSampleInfo();
    if (self && !m_leaving)
        m_initTimer.start(300);
}

// ------------------------------------------------------------------- loop

void TargetingScreen::onTriggerTargetingStart()
{
    trace(Q_FUNC_INFO, " beginning");
    // A start's wait processes events, in which another start may come.
    if (m_starting || m_leaving || isScreenClosing())
        return;
    m_pressureSwitch = PRESSURE_SWITCH_T();
    m_serviceTargeting = true;
    const STATUS_T result = CmdOut_StartTargetingMode();
    if (result == STATUS_T(kStartNotYet)) {
        m_starting = true;
        QPointer<TargetingScreen> self(this);
        SystemStatus state;
        const qint64 begun = monotonicMs();
        bool idle = false;
        // Bounded twice: by the time, and by the number of reads should the
        // clock stand still.
        for (int reads = 0; reads <= kStartRetryLimitMs / kStartRetryPauseMs; ++reads) {
            CmdOut_GetState(state);
            if (state.getSystemState() == STATE_INIT) {
                idle = true;
                break;
            }
            if (monotonicMs() - begun >= kStartRetryLimitMs)
                break;
            Delay(kStartRetryPauseMs);
            if (!self)
                return;
            if (m_leaving || isScreenClosing()) {
                m_starting = false;
                return;
            }
        }
        m_starting = false;
        if (!idle) {
            qCDebug(lcUi) << "Targeting: the service did not become idle; closing";
            CloseScreen();
            return;
        }
        CmdOut_StartTargetingMode();
    }
    DelayBlocking(kStartPauseMs);
    m_targetingStarted = true;
    m_TargetingTimer.start(kTickMs);
    trace(Q_FUNC_INFO, " end");
}

void TargetingScreen::onTriggerTargetingStop()
{
    m_TargetingTimer.stop();
    if (CmdOut_StopTargetingMode() == STATUS_OK)
        m_serviceTargeting = false;
}

void TargetingScreen::onTriggerTargetingPause()
{
    m_TargetingTimer.stop();
}

void TargetingScreen::onTargetingStopped()
{
    if (!GetActiveStatus() || m_leaving || isScreenClosing())
        return;
    if (monotonicMs() - m_screenBeenShowing <= kRestartWindowMs && !m_targetingStarted)
        TargetingAPI_StartPolling();
    else
        onShowIdlePopup();
}

void TargetingScreen::onTargetingTimer()
{
    QPointer<TargetingScreen> self(this);
    m_calState = DataManager::instance()->getSystemStatus().getCalState();
    m_orientation = ACCELEROMETER_ORIENTATION_T();
    m_calibStatus = CALIBRATION_STATUS_T(0);
    s_checkCalStatus = (s_checkCalStatus + 1) % kCalStateTicks;

    PRESSURE_SWITCH_T pressure;
    if (CmdOut_GetTargetingInfo(pressure, m_orientation, m_calibStatus, m_imageData) == STATUS_OK) {
        onPressureSensorUpdate(pressure);
        onTargetingImageUpdate(m_imageData);
        onUpdateOrientation(m_orientation.OrientationPosition);
    }
    if (!self)
        return;

    if (CmdOut_GetState(m_statusInfo) != STATUS_OK) {
        TargetingAPI_StopPolling();
        return;
    }
    if (s_checkCalStatus == 0)
        CmdOut_GetCalibrationState(m_calState);
    m_statusInfo.setCalState(m_calState);
    API_SignalMaster::instance()->emitStatusUpdated(m_statusInfo);
    if (self && m_statusInfo.getSystemState() == STATE_INIT)
        TargetingAPI_StopPolling();
}

// ------------------------------------------------------------- live view

void TargetingScreen::showPicture(const QImage& image)
{
    try {
        const QPixmap pixmap = QPixmap::fromImage(image);
        if (pixmap.isNull())
            return;
        m_pixmapTargetingImage = pixmap;
        ui->labelTargetImage->setPixmap(m_pixmapTargetingImage);
    } catch (STATUS_T) {
        // The label keeps its previous picture.
    }
}

void TargetingScreen::onTargetingImageUpdate(QByteArray imageData)
{
    if (imageData.isNull() || imageData.size() != kTargetingImageBytes)
        return;
    // Read in place: the pixmap conversion makes the only copy.
    const QImage image(reinterpret_cast<const uchar*>(imageData.constData()), kTargetingImageWidth,
                       kTargetingImageHeight, kTargetingImageWidth * 3, QImage::Format_RGB888);
    if (image.isNull())
        return;
    showPicture(image);
}

void TargetingScreen::onImageUpdate(QImage image)
{
    const QImage copy = image.copy();
    if (copy.isNull())
        return;
    showPicture(copy);
}

void TargetingScreen::setSensor(QLabel* label, unsigned int value)
{
    label->setPixmap(QPixmap(value != 0 ? QStringLiteral(":/Assets/sensor_on.png")
                                        : QStringLiteral(":/Assets/sensor_off.png")));
}

void TargetingScreen::setBars(const QString& image)
{
    const QPixmap bar(image);
    ui->labelHeaderBackground->setPixmap(bar);
    ui->labelFooterBackground->setPixmap(bar);
}

void TargetingScreen::onPressureSensorUpdate(PRESSURE_SWITCH_T pressureSwitchStatus)
{
    setSensor(ui->labelSensorBottomLeft, pressureSwitchStatus.Switch1);
    setSensor(ui->labelSensorTopLeft, pressureSwitchStatus.Switch2);
    setSensor(ui->labelSensorRight, pressureSwitchStatus.Switch3);
    const bool allPressed =
        pressureSwitchStatus.Switch1 != 0 && pressureSwitchStatus.Switch2 != 0 && pressureSwitchStatus.Switch3 != 0;
    if (!allPressed) {
        stopAllSounds();
        setBars(QStringLiteral(":/Assets/targeting_header_off.png"));
    } else {
        if (pressureSwitchStatus != m_pressureSwitch)
            playSoundDevicePositioned();
        setBars(QStringLiteral(":/Assets/targeting_header_on.png"));
    }
    m_pressureSwitch = pressureSwitchStatus;
}

void TargetingScreen::onUpdateOrientation(int degrees)
{
    const Job job = activeJob();
    if (!job.isJobValid())
        return;
    const QPixmap& reticle =
        isOnTarget(degrees, job.getOrientationAngle()) ? m_pixmapTargetingGreen : m_pixmapTargetingRed;
    QTransform turn;
    turn.rotateRadians(qreal(float(degrees * M_PI / 180.0)));
    const QPixmap turned = reticle.transformed(turn, Qt::SmoothTransformation);
    const int w = turned.width();
    const int h = turned.height();
    ui->labelAlignmentCurrent->setGeometry(m_centerPoint.x() - w / 2, m_centerPoint.y() - h / 2, w, h);
    ui->labelAlignmentCurrent->setPixmap(turned);
}

void TargetingScreen::onUpdateOrientationEnabled(bool enabled)
{
    ui->labelAlignmentCurrent->setVisible(enabled);
}

void TargetingScreen::onUpdateTitleText()
{
    const Job job = activeJob();
    if (job.isJobValid())
        ui->TxtTitle->setText(QStringLiteral("%1").arg(job.getDisplayName()));
}

// ---------------------------------------------------------- job progress

void TargetingScreen::onUpdateSampleInfo()
{
    trace(Q_FUNC_INFO, " beginning");
    const Job job = activeJob();
    if (!job.isJobValid() && !UserParams::instance()->getLabModeEnabled()) {
        TargetingAPI_StopPolling();
        API_SignalMaster::instance()->emitGoHome();
        return;
    }
    onUpdateTitleText();
    trace(Q_FUNC_INFO, " end");
}

void TargetingScreen::onUpdateTargettingScreen()
{
    trace(Q_FUNC_INFO, " beginning");
    onUpdateSampleInfo();
    trace(Q_FUNC_INFO, " end");
}

void TargetingScreen::onMeasurementStarted()
{
}

// ------------------------------------------------------------------ popups

void TargetingScreen::on_BtnBack_clicked()
{
    playSoundButtonClick();
    onShowDeletePopup();
}

void TargetingScreen::onShowDeletePopup()
{
    ui->labelAutoMeasure->hide();
    auto* popup = new DeletePopup(parentWidget());
    if (UserParams::instance()->getLabModeEnabled()) {
        popup->setHeaderText(tr("Exit Online Mode?"));
        popup->setMessageText(tr("Exiting online mode will stop targeting and return to the job list."));
        popup->setConfirmButtonText(tr("Exit"));
        connect(popup, &DeletePopup::confirmClicked, this, &TargetingScreen::onExitLabMode);
    } else {
        popup->setHeaderText(tr("Stop Measuring?"));
        popup->setMessageText(activeJob().getCreatedOnInstrument()
                                  ? tr("All measured samples and this job will be permanently deleted.")
                                  : tr("All measured samples from this job will be permanently deleted."));
        connect(popup, &DeletePopup::confirmClicked, this, &TargetingScreen::onDelete);
    }
    connect(popup, &DeletePopup::confirmClicked, this, qOverload<PopupPanel*>(&DaddyPanel::onClosePopup));
    connect(popup, &DeletePopup::cancelClicked, this, qOverload<PopupPanel*>(&DaddyPanel::onClosePopup));
    connect(popup, &PopupPanel::closePopup, this, qOverload<PopupPanel*>(&DaddyPanel::onClosePopup));
    onAddPopup(popup);
}

void TargetingScreen::onDelete()
{
    trace(Q_FUNC_INFO, " beginning");
    disconnect(API_SignalMaster::instance(), &API_SignalMaster::TriggerTargetingStop, this,
               &TargetingScreen::onTargetingStopped);
    TargetingAPI_StopPolling();
    setEnabled(false);
    const Job job = activeJob();
    // By database index: the job the operator saw, whatever is active later.
    if (job.getCreatedOnInstrument())
        API_SignalMaster::instance()->emitJobDeleteCurrent(job.getDBIndex());
    else
        API_SignalMaster::instance()->emitJobDeleteAllSamples();
    CloseScreen();
    trace(Q_FUNC_INFO, " end");
}

void TargetingScreen::onExitLabMode()
{
    TargetingAPI_StopPolling();
    DataManager::instance()->turnOffLabMode(false);
    CloseScreen();
}

void TargetingScreen::onShowIdlePopup()
{
    const Job job = activeJob();
    if (!job.isJobValid() || job.isJobComplete() || !popups().isEmpty())
        return;
    ui->labelAutoMeasure->hide();
    auto* popup = new NotificationPopup(parentWidget());
    popup->setHeaderText(tr("Continue Measuring?"));
    popup->setMessageText(tr("To continue with measurements, press OK"));
    popup->setButtonText(tr("OK"));
    m_idlePopup = popup;
    connect(popup, &NotificationPopup::btnClicked, this, &TargetingScreen::onCloseIdlePopup);
    connect(popup, &NotificationPopup::btnClicked, this, qOverload<>(&DaddyPanel::onClosePopup));
    connect(popup, &PopupPanel::closePopup, this, qOverload<PopupPanel*>(&DaddyPanel::onClosePopup));
    onAddPopup(popup);
}

void TargetingScreen::onCloseIdlePopup()
{
    trace(Q_FUNC_INFO, " beginning");
    m_idlePopup = nullptr;
    TargetingAPI_StartPolling();
    trace(Q_FUNC_INFO, " end");
}

PopupPanel* TargetingScreen::onMeasurementIssue(int issue)
{
    qCDebug(lcUi).noquote() << QStringLiteral("onMeasurementIssue: %1").arg(issue);
    if (issue == kTimeoutIssue)
        return onShowTimeoutPopup();
    return DaddyPanel::onMeasurementIssue(issue);
}

PopupPanel* TargetingScreen::onShowTimeoutPopup()
{
    qCDebug(lcUi) << "onShowTimeoutPopup";
    ui->labelAutoMeasure->hide();
    playSoundErrorUser();
    auto* popup = new NotificationPopup(parentWidget());
    popup->setHeaderText(tr("Job Time Elapsed"));
    popup->setMessageText(tr("The job wasn't completed within the allocated time"));
    popup->setButtonText(tr("OK"));
    connect(popup, &NotificationPopup::btnClicked, this, &TargetingScreen::onCloseTimeoutPopup);
    connect(popup, &NotificationPopup::btnClicked, this, qOverload<>(&DaddyPanel::onClosePopup));
    connect(popup, &PopupPanel::closePopup, this, qOverload<PopupPanel*>(&DaddyPanel::onClosePopup));
    onAddPopup(popup);
    return popup;
}

void TargetingScreen::onCloseTimeoutPopup()
{
    TargetingAPI_StopPolling();
    CloseScreen();
}

// ------------------------------------------------------------------ setters

void TargetingScreen::setAutoMeasureIconVisible(bool visible)
{
    ui->labelAutoMeasure->setVisible(visible);
}

void TargetingScreen::setFooterText(const QString& text)
{
    ui->labelFooterText->setText(text);
}

void TargetingScreen::setSMCText(const QString& text)
{
    ui->labelSMC->setText(text);
}

void TargetingScreen::changeEvent(QEvent* event)
{
    DaddyPanel::changeEvent(event);
    if (event->type() != QEvent::LanguageChange)
        return;
    ui->labelFooterText->setText(tr("Press button to measure."));
    ui->labelHeaderText->setText(tr("Targeting"));
    ui->BtnSMCDone->setText(tr("Terminate"));
    ui->TxtTitle->setText(QString());
}
