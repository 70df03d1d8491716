#include "TargetingScreen.h"

#include "CalibrationOutCommands.h"
#include "DataManager.h"
#include "DeletePopup.h"
#include "GUIAPI.h"
#include "KLabel.h"
#include "Logging.h"
#include "MeasureAPI.h"
#include "MeasuringPopup.h"
#include "MonotonicClock.h"
#include "NotificationPopup.h"
#include "OverridePopup.h"
#include "ParametersOutCommands.h"
#include "SystemAPI.h"
#include "SystemOutCommands.h"
#include "TargetingOutCommands.h"
#include "TerminateJobPopup.h"
#include "UserParams.h"
#include "XPushButton.h"

#include "ui_TargetingScreen.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QTransform>

#include <QStyle>

#include <cmath>
#include <initializer_list>
#include <limits>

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

bool allPressed(const PRESSURE_SWITCH_T& p)
{
    return p.Switch1 != 0 && p.Switch2 != 0 && p.Switch3 != 0;
}

bool anyPressed(const PRESSURE_SWITCH_T& p)
{
    return p.Switch1 != 0 || p.Switch2 != 0 || p.Switch3 != 0;
}

// The mode that decides the display: the instrument's default stands in for
// the default-averaging mode.
bool usesSmcLine(const Job& job, bool online)
{
    const JOB_AVERAGING_MODE_T mode = job.getJobAveragingMode();
    return mode == JOB_AVG_MODE_SMC
        || (mode == JOB_AVG_MODE_GUI && UserParams::instance()->getJobDefaultAvgInfo().mode == JOB_AVG_MODE_SMC)
        || (mode == JOB_AVG_MODE_NONE && online);
}
} // namespace

TargetingScreen::TargetingScreen(QWidget* parent)
    : DaddyPanel(parent)
    , ui(new Ui::TargetingScreen)
    , m_run({[] { return isJobOpen(activeJob()); }, [this] { return m_TargetingTimer.isActive(); },
             [this] { return isCloseRequested(); }, [this] { haltLoop(); }})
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

    for (StepTimer* timer : {&m_debounceTimer, &m_TargetingTimer, &m_autoMeasTimer, &m_initTimer})
        timer->setParent(this);
    m_debounceTimer.setSingleShot(true);
    m_autoMeasTimer.setSingleShot(true);
    m_centerPoint = ui->labelAlignmentCurrent->geometry().center();
    m_pixmapTargetingGreen = QPixmap(QStringLiteral(":/Assets/targeting_reticle_green.png"));
    m_pixmapTargetingRed = QPixmap(QStringLiteral(":/Assets/targeting_reticle_red.png"));
    setBars(true);

    API_SignalMaster* hub = API_SignalMaster::instance();
    DataManager* data = DataManager::instance();
    connect(hub, &API_SignalMaster::TriggerTargetingStart, this, &TargetingScreen::onTriggerTargetingStart);
    connect(hub, &API_SignalMaster::TriggerTargetingStop, this, &TargetingScreen::onTriggerTargetingStop);
    connect(&m_TargetingTimer, &StepTimer::timeout, this, &TargetingScreen::onTargetingTimer);
    connect(hub, &API_SignalMaster::TriggerMeasurement, this, &TargetingScreen::onTriggerTargetingPause);

    // The loop is not started here: a start may wait for the service and
    // close the screen, which must already be on the stack then.
    createScreen();
    onUpdateOrientation(data->getInstrumentPosition());
    onUpdateTitleText();
    onUpdateOrientationEnabled(UserParams::instance()->getOrientationEnabled());

    connect(data, &DataManager::updateTargetingImage, this, &TargetingScreen::onImageUpdate);
    connect(data, &DataManager::updatePressureSensorStatus, this, &TargetingScreen::onPressureSensorUpdate);
    connect(data, &DataManager::updateInstrumentPosition, this, &TargetingScreen::onUpdateOrientation);
    connect(data, &DataManager::updateOrientatonEnabled, this, &TargetingScreen::onUpdateOrientationEnabled);
    connect(data, &DataManager::autoMeasureChanged, this, &TargetingScreen::onAutoGotoStateOff);
    connect(hub, &API_SignalMaster::MeasurementComplete, this, &TargetingScreen::onMeasurementComplete);
    connect(hub, &API_SignalMaster::JobInfoUpdated, this, &TargetingScreen::onUpdateTargettingScreen);
    connect(hub, &API_SignalMaster::TargetingImageUpdated, this, &TargetingScreen::onTargetingImageUpdate);
    connect(hub, &API_SignalMaster::TriggerTargetingStop, this, &TargetingScreen::onTargetingStopped);
    connect(hub, &API_SignalMaster::MeasurementStarted, this, &TargetingScreen::onMeasurementStarted);
    connect(hub, &API_SignalMaster::TemperatureWarning, this, &TargetingScreen::onShowTempWarningPopup);
    connect(hub, &API_SignalMaster::GoHome, this, &TargetingScreen::onLeaving);
    connect(this, &DaddyPanel::setActiveStatusSignal, this, &TargetingScreen::onSetActiveStatus);
    connect(&m_debounceTimer, &StepTimer::timeout, this, &TargetingScreen::onDebounceTimeut);
    connect(ui->BtnMeasure, &QPushButton::clicked, this, &TargetingScreen::onReadSwitchPressed);
    connect(&m_initTimer, &StepTimer::timeout, this, &TargetingScreen::onInit);

    onAutoGotoStateOff();
    ui->BtnMeasure->raise();
    ui->BtnSMCDone->raise();
    m_screenBeenShowing = monotonicMs();
    RestartDebounce(kPopupDebounceMs);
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
    if (params->getDisplayrOverridePressureSensoMenuItem() && params->getOverridePressureSensors()) {
        params->setOverridePressureSensors(false);
        PARAMETER_CONTENT_TYPES value;
        value.parameterInt = 0;
        if (CmdOut_SetParameter(PARAMETER_OVERRIDE_PRESSURE_SENSORS, value) != STATUS_OK) {
            // Refused: the mirror keeps what the service holds, so the
            // measurement options and the next targeting show it, and the
            // screen the operator comes to says so.
            PARAMETER_CONTENT_TYPES held;
            const bool read = SysAPI_GetParameter(PARAMETER_OVERRIDE_PRESSURE_SENSORS, held);
            if (!read || held.parameterInt == 1) {
                params->setOverridePressureSensors(true);
                // Kept by the screen manager for the screen the operator comes to.
                if (screenManager()) {
                    sayToOperator(tr("Override Not Ended"),
                                  read ? tr("The instrument keeps the pressure sensors overridden.")
                                       : tr("The instrument did not confirm that the pressure sensors are no longer overridden."),
                                  QStringLiteral("NoticePopup"));
                }
            }
        }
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
    m_run.setLeaving();
    m_TargetingTimer.stop();
    stopServiceTargeting();
    // Nothing of a measurement outlives the screen's stay.
    closeMeasuringPopup();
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

void TargetingScreen::leaveStack()
{
    leaveTargeting();
    DaddyPanel::leaveStack();
}

// -------------------------------------------------------------- activation

void TargetingScreen::onSetActiveStatus(bool active)
{
    if (active && !m_firstActiveSeen) {
        m_firstActiveSeen = true;
        QTimer::singleShot(0, this, &TargetingScreen::onFirstActive);
        return;
    }
    // From the event loop, after the stack has finished pushing or removing
    // screens: it deactivates every screen before it activates the top one,
    // so a screen that stays on top sees both at once.
    QTimer::singleShot(0, this, &TargetingScreen::onOnTopChanged);
}

void TargetingScreen::onOnTopChanged()
{
    if (m_run.held().leaving || isCloseRequested())
        return;
    const bool onTop = GetActiveStatus();
    // On top again: a countdown that ran out behind another screen measured
    // nothing, and the automatic measurement starts over from a lift.
    if (onTop && !m_run.held().onTop && m_firstActiveSeen)
        onAutoGotoStateOff();
    m_run.setOnTop(onTop);
}

void TargetingScreen::onCoverAdded()
{
    m_run.setCovered(true);
}

void TargetingScreen::onCoverGone()
{
    // However it went (closed here, by the screen manager, or deleted by
    // its parent), the screen's own account of it is settled first.
    m_run.setOverrideShown(m_overridePopup && popups().contains(m_overridePopup.data()));
    RestartDebounce(kPopupDebounceMs);
    // Whatever the instrument did behind it does not count: the automatic
    // measurement starts over from a lift.
    onAutoGotoStateOff();
    m_run.setCovered(isCovered());
    m_run.decide();
}

void TargetingScreen::haltLoop()
{
    m_TargetingTimer.stop();
    // A measurement's own course is the service's; no stop is sent into it.
    if (!m_run.held().triggerPending && !m_run.held().measurementInFlight)
        stopServiceTargeting();
}

void TargetingScreen::onFirstActive()
{
    if (m_run.held().leaving || isCloseRequested())
        return;
    QPointer<TargetingScreen> self(this);
    m_run.setOnTop(GetActiveStatus());
    m_run.askFirstStart();
    if (!self || m_run.held().leaving || isScreenClosing())
        return;
    onUpdateSampleInfo();
    if (self && !m_run.held().leaving)
        m_initTimer.start(kInitDelayMs);
}

void TargetingScreen::onInit()
{
    m_completedCreating = true;
    onUpdateSampleInfo();
}

// ------------------------------------------------------------------- loop

void TargetingScreen::onTriggerTargetingStart()
{
    trace(Q_FUNC_INFO, " beginning");
    // A start's wait processes events, in which another start may come.
    if (m_run.held().starting || m_run.held().leaving || isScreenClosing())
        return;
    QPointer<TargetingScreen> self(this);
    // Under way until the loop runs or the start gave up: the rule asks for
    // no second one meanwhile.
    m_run.setStarting(true);
    m_pressureSwitch = PRESSURE_SWITCH_T();
    m_serviceTargeting = true;
    const STATUS_T result = CmdOut_StartTargetingMode();
    if (result == STATUS_T(kStartNotYet)) {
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
            if (m_run.held().leaving || isScreenClosing()) {
                m_run.setStarting(false);
                return;
            }
        }
        if (!idle) {
            if (UserParams::instance()->getLabModeEnabled()) {
                // Online mode has no other screen: closed, the way home
                // would bring this one back, again and again. The operator
                // is told, and the next start waits for the OK.
                qCDebug(lcUi) << "Targeting: the service did not become idle; measuring is not possible now";
                m_run.setStartRefused(true);
                m_run.setStarting(false);
                if (self)
                    showStartRefused();
                return;
            }
            qCDebug(lcUi) << "Targeting: the service did not become idle; closing";
            CloseScreen();
            if (self)
                m_run.setStarting(false);
            return;
        }
        CmdOut_StartTargetingMode();
    }
    DelayBlocking(kStartPauseMs);
    m_targetingStarted = true;
    m_TargetingTimer.start(kTickMs);
    m_run.setStartRefused(false);
    m_run.setStarting(false);
    // Targeting is allowed: the notice that said otherwise goes.
    if (m_startRefusedNotice)
        onClosePopup(m_startRefusedNotice);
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
    m_failureUnshown = false;
    m_run.setTriggerPending(true);
    m_run.setMeasurementInFlight(true);
}

void TargetingScreen::triggerMeasurement()
{
    // What a stored sample would move; read before the trigger, which holds
    // the measurement-sequence lock (after the data manager's).
    m_measureCounterAtTrigger = DataManager::instance()->getSystemStatus().getMeasureID();
    m_samplesAtTrigger = int(activeJob().getNumSamples());
    MeasAPI_TriggerMeasurement();
}

void TargetingScreen::onTargetingStopped()
{
    if (!GetActiveStatus() || m_run.held().leaving || isScreenClosing())
        return;
    if (monotonicMs() - m_screenBeenShowing <= kRestartWindowMs && !m_targetingStarted)
        m_run.requestStart();
    else
        onShowIdlePopup();
}

void TargetingScreen::onTargetingTimer()
{
    // A start that was waiting while the screen got covered.
    if (!GetActiveStatus()) {
        haltLoop();
        return;
    }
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
        m_run.stop();
        return;
    }
    if (s_checkCalStatus == 0)
        CmdOut_GetCalibrationState(m_calState);
    m_statusInfo.setCalState(m_calState);
    API_SignalMaster::instance()->emitStatusUpdated(m_statusInfo);
    if (self && m_statusInfo.getSystemState() == STATE_INIT)
        m_run.stop();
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

void TargetingScreen::setBars(bool onSample)
{
    const QPixmap bar(onSample ? QStringLiteral(":/Assets/targeting_header_on.png")
                               : QStringLiteral(":/Assets/targeting_header_off.png"));
    ui->labelHeaderBackground->setPixmap(bar);
    ui->labelFooterBackground->setPixmap(bar);
    // The bars are light enough for their near-black texts, too light for
    // the light SMC and online-mode line: it lies on a darker band of the
    // bar's own hue (5.2:1 on and off the sample). The band leaves the
    // footer text's lines above it on the bar.
    ui->labelSMC->setStyleSheet(QStringLiteral("color: rgb(241, 242, 242); margin-top: 8px; background-color: %1;")
                                    .arg(QLatin1String(onSample ? "#2d7230" : "#586870")));
}

void TargetingScreen::onPressureSensorUpdate(PRESSURE_SWITCH_T pressureSwitchStatus)
{
    setSensor(ui->labelSensorBottomLeft, pressureSwitchStatus.Switch1);
    setSensor(ui->labelSensorTopLeft, pressureSwitchStatus.Switch2);
    setSensor(ui->labelSensorRight, pressureSwitchStatus.Switch3);
    if (!allPressed(pressureSwitchStatus)) {
        stopAllSounds();
        setBars(false);
    } else {
        if (pressureSwitchStatus != m_pressureSwitch)
            playSoundDevicePositioned();
        setBars(true);
    }
    m_pressureSwitch = pressureSwitchStatus;
    autoMeasureStep(pressureSwitchStatus);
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

// ------------------------------------------------------------- triggers

void TargetingScreen::keyPressEvent(QKeyEvent* event)
{
    if (!GetActiveStatus())
        return;
    if (event->key() == Qt::Key_Return) {
        // The measurement button: never the power-down hold on this screen.
        onReadSwitchPressed();
        return;
    }
    DaddyPanel::keyPressEvent(event);
}

void TargetingScreen::RestartDebounce(int ms)
{
    m_bDebounced = false;
    m_debounceTimer.start(ms);
}

void TargetingScreen::onDebounceTimeut()
{
    m_bDebounced = true;
}

void TargetingScreen::onReadSwitchPressed()
{
    trace(Q_FUNC_INFO, " beginning");
    if (m_run.held().leaving || isCloseRequested())
        return;
    // A press under a cover is not meant for the sample. Refused there, an
    // automatic request would leave its countdown spent and nothing to arm
    // the next one: the automatic measurement starts over from a lift.
    if (isCovered()) {
        onAutoGotoStateOff();
        return;
    }
    // Online mode, the service not letting the screen target: the press is
    // answered with why and the way out.
    if (m_run.held().startRefused || (m_run.held().starting && UserParams::instance()->getLabModeEnabled())) {
        showStartRefused();
        return;
    }
    // The reading the decision looks at is only current while the loop runs.
    if (!m_TargetingTimer.isActive())
        return;
    if (!m_bDebounced)
        return;
    QPointer<TargetingScreen> self(this);
    const bool busy = DataManager::instance()->isMeasurementInProgress();
    if (!self || busy)
        return;
    RestartDebounce(kTriggerDebounceMs);
    if (m_run.held().overrideShown)
        return;
    if (allPressed(m_pressureSwitch)) {
        stopAllSounds();
        m_autoMeasTimer.stop();
        triggerMeasurement();
    } else if (anyPressed(m_pressureSwitch)) {
        m_run.requestStart();
        if (!self || m_run.held().leaving)
            return;
        if (UserParams::instance()->getOverridePressureSensors())
            onShowOverridePopup();
        else
            onShowCantOverridePopup();
    }
    trace(Q_FUNC_INFO, " end");
}

// ---------------------------------------------------- automatic measurement

int TargetingScreen::autoMeasureCountdownMs(float seconds)
{
    if (!(seconds > 0.0f))
        return 0;
    const float ms = seconds * 1000.0f;
    return ms >= float(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max() : int(ms);
}

void TargetingScreen::cancelAutoMeasureDelay()
{
    m_transitionWaiting = false;
    ui->labelAutoMeasure->hide();
    m_autoMeasTimer.stop();
    disconnect(&m_autoMeasTimer, &StepTimer::timeout, nullptr, nullptr);
}

void TargetingScreen::armAutoMeasureDelay(int ms, void (TargetingScreen::*slot)())
{
    m_autoMeasTimer.stop();
    disconnect(&m_autoMeasTimer, &StepTimer::timeout, nullptr, nullptr);
    connect(&m_autoMeasTimer, &StepTimer::timeout, this, slot);
    m_autoMeasTimer.setSingleShot(true);
    m_autoMeasTimer.start(ms);
}

void TargetingScreen::setAutoMeasureState(TARGETING_AUTO_MEASURE_STATES_T state)
{
    // A reset never leaves a delay armed for the state it replaced.
    cancelAutoMeasureDelay();
    m_autoMeasState = state;
}

void TargetingScreen::onAutoGotoStateOff()
{
    if (UserParams::instance()->getAutoMeasure())
        onAutoGotoStateNotReady();
    else
        setAutoMeasureState(TARGETING_AUTO_MEASURE_OFF);
}

void TargetingScreen::onAutoGotoStateNotReady()
{
    setAutoMeasureState(TARGETING_AUTO_MEASURE_NOT_READY);
}

void TargetingScreen::onAutoGotoStatePressedAndWaiting()
{
    setAutoMeasureState(TARGETING_AUTO_MEASURE_PRESSED_AND_WAITING);
}

void TargetingScreen::onAutoGotoStatePressedAndMeasuring()
{
    // Run out behind a popup or another screen: nothing is measured, and
    // the next lift and contact count down afresh.
    if (isCovered() || !GetActiveStatus()) {
        onAutoGotoStateOff();
        return;
    }
    QPointer<TargetingScreen> self(this);
    const bool busy = DataManager::instance()->isMeasurementInProgress();
    if (!self)
        return;
    if (busy) {
        onAutoGotoStateNotReady();
        return;
    }
    setAutoMeasureState(TARGETING_AUTO_MEASURE_PRESSED_AND_MEASURING);
    onReadSwitchPressed();
    // A press that measured nothing (the loop not running, the sample not
    // under all three sensors any more) leaves nothing waiting for an end
    // that will not come.
    if (self && m_autoMeasState == TARGETING_AUTO_MEASURE_PRESSED_AND_MEASURING && !isMeasurementInFlight())
        onAutoGotoStateOff();
}

void TargetingScreen::autoMeasureStep(const PRESSURE_SWITCH_T& reading)
{
    const bool contact = allPressed(reading);
    switch (m_autoMeasState) {
    case TARGETING_AUTO_MEASURE_OFF:
        ui->labelAutoMeasure->hide();
        break;
    case TARGETING_AUTO_MEASURE_NOT_READY:
        if (!m_transitionWaiting && !contact) {
            m_transitionWaiting = true;
            ui->labelAutoMeasure->hide();
            armAutoMeasureDelay(kAutoMeasureLiftMs, &TargetingScreen::onAutoGotoStatePressedAndWaiting);
        } else if (m_transitionWaiting && contact) {
            cancelAutoMeasureDelay();
        }
        break;
    case TARGETING_AUTO_MEASURE_PRESSED_AND_WAITING:
        if (!m_transitionWaiting && contact) {
            playSoundDevicePositioned();
            m_transitionWaiting = true;
            ui->labelAutoMeasure->show();
            armAutoMeasureDelay(autoMeasureCountdownMs(UserParams::instance()->getAutoMeasureTimeout()),
                                &TargetingScreen::onAutoGotoStatePressedAndMeasuring);
        } else if (m_transitionWaiting && !contact) {
            cancelAutoMeasureDelay();
        }
        break;
    default:
        break;
    }
}

// ------------------------------------------------------- override path

void TargetingScreen::onShowOverridePopup()
{
    ui->labelAutoMeasure->hide();
    if (m_autoMeasState == TARGETING_AUTO_MEASURE_PRESSED_AND_MEASURING)
        return;
    auto* popup = new OverridePopup(parentWidget());
    m_overridePopup = popup;
    m_run.setOverrideShown(true);
    connect(popup, &PopupPanel::closePopup, this, &TargetingScreen::onCloseOverridePopup);
    connect(popup, &OverridePopup::confirmClicked, this, &TargetingScreen::onDoTheOverrideThing);
    onAddPopup(popup);
}

void TargetingScreen::onShowCantOverridePopup()
{
    ui->labelAutoMeasure->hide();
    if (m_autoMeasState == TARGETING_AUTO_MEASURE_PRESSED_AND_MEASURING)
        return;
    // Its handler closes it.
    m_overridePopup = addNotification(
        tr("Information"),
        tr("Not all pressure sensors are active. Please ensure all pressure sensors are active before measuring"),
        &TargetingScreen::onCloseCantOverridePopup, false);
    m_run.setOverrideShown(true);
}

void TargetingScreen::onCloseOverridePopup(PopupPanel* popup)
{
    QPointer<TargetingScreen> self(this);
    onClosePopup(popup);
    if (!self)
        return;
    SystemStatus state;
    if (CmdOut_GetState(state) == STATUS_OK && self && state.getSystemState() == STATE_INIT)
        onCloseIdlePopup();
}

void TargetingScreen::onCloseCantOverridePopup()
{
    QPointer<TargetingScreen> self(this);
    onClosePopup(qobject_cast<PopupPanel*>(sender()));
    if (!self)
        return;
    SystemStatus state;
    if (CmdOut_GetState(state) == STATUS_OK && self && state.getSystemState() == STATE_INIT)
        onCloseIdlePopup();
}

void TargetingScreen::onDoTheOverrideThing(PopupPanel* popup)
{
    QPointer<TargetingScreen> self(this);
    onCloseOverridePopup(popup);
    if (!self || m_run.held().leaving)
        return;
    stopAllSounds();
    PRESSURE_SWITCH_T pressure;
    if (CmdOut_GetTargetingInfo(pressure, m_orientation, m_calibStatus, m_imageData) == STATUS_OK
        && anyPressed(pressure))
        triggerMeasurement();
}

// ---------------------------------------------------- measurement progress

void TargetingScreen::onUpdateSystemState(SYSTEM_STATE_T state)
{
    QPointer<TargetingScreen> self(this);
    onCloseCalScreen();
    if (!self)
        return;
    m_run.setServiceLocked(state == STATE_LOCK);
    switch (state) {
    case STATE_MEASURING:
        m_run.setTriggerPending(false);
        if (GetActiveStatus() && !m_run.held().leaving && !m_measuringPopup) {
            onShowMeasuringPopup();
            playSoundMeasurementStarted();
        }
        break;
    case STATE_CALCULATING:
        // Not for a measurement the service already counts errors for.
        if (GetActiveStatus() && DataManager::instance()->getSystemStatus().getNumOfErrors() == 0)
            playSoundMeasurementSuccessful();
        break;
    case STATE_TARGETING:
        break;
    case STATE_LOCK:
        // The lock ends the measurement's polling without its end.
        endMeasurement();
        if (self)
            DaddyPanel::onUpdateSystemState(state);
        break;
    default:
        DaddyPanel::onUpdateSystemState(state);
        break;
    }
}

void TargetingScreen::onShowMeasuringPopup()
{
    ui->labelAutoMeasure->hide();
    auto* popup = new MeasuringPopup(UserParams::instance()->getMeasuringCircleID(), parentWidget());
    m_measuringPopup = popup;
    connect(popup, &PopupPanel::closePopup, this, &TargetingScreen::onClosePopup);
    onAddPopup(popup);
}

void TargetingScreen::onMeasurementStarted()
{
    m_run.setTriggerPending(false);
}

PopupPanel* TargetingScreen::onMeasurementIssue(int issue)
{
    qCDebug(lcUi).noquote() << QStringLiteral("onMeasurementIssue: %1").arg(issue);
    QPointer<TargetingScreen> self(this);
    const bool refusedTrigger = m_run.held().triggerPending && issue != kIssueWithoutError;
    const bool wasActive = GetActiveStatus();
    PopupPanel* popup = issue == kTimeoutIssue ? onShowTimeoutPopup() : DaddyPanel::onMeasurementIssue(issue);
    if (!self)
        return nullptr;
    if (issue == kIssueWithoutError && !activeJob().isJobValid()) {
        m_run.setTriggerPending(false);
        m_run.stop();
        if (self)
            CloseScreen();
        return nullptr;
    }
    onAutoGotoStateOff();
    const bool online = UserParams::instance()->getLabModeEnabled();
    if (refusedTrigger && issue != kTimeoutIssue && wasActive && GetActiveStatus() && online) {
        // Online mode ends only by Exit: a refusal says why and how to leave.
        const QString leave = tr("To leave online mode, press Back, then Exit.");
        if (auto* notice = qobject_cast<NotificationPopup*>(popup)) {
            notice->setMessageText(notice->messageText() + QStringLiteral("\n\n") + leave);
        } else if (!popup) {
            playSoundErrorUser();
            sayToOperator(tr("Error"), tr("The instrument refused the measurement.") + QStringLiteral("\n\n") + leave,
                          QStringLiteral("NotificationPopup"));
        }
    }
    // An error with nothing shown for it: told at the measurement's end,
    // unless a sample was stored after all. One that covered the screen (the
    // calibration screen) was shown.
    if (m_run.held().measurementInFlight && !refusedTrigger && issue != kIssueWithoutError && !popup && wasActive
        && GetActiveStatus())
        m_failureUnshown = true;
    // Decided with the issue's popup, if any, already over the screen.
    m_run.setTriggerPending(false);
    // A refused trigger is the measurement's end.
    if (refusedTrigger && self)
        endMeasurement();
    return popup;
}

void TargetingScreen::onMeasurementComplete()
{
    const bool failureUnshown = m_failureUnshown;
    m_failureUnshown = false;
    QPointer<TargetingScreen> self(this);
    // The measurement is over whatever its popup saw (it may have opened
    // after the states that would have closed it), on a covered screen too.
    closeMeasuringPopup();
    if (!self)
        return;
    // Covered meanwhile: the loop runs again once the screen is on top.
    if (!GetActiveStatus() || m_run.held().leaving || isCloseRequested()) {
        endMeasurement();
        return;
    }
    DelayBlocking(kJobEndPauseMs);
    if (failureUnshown) {
        const SystemStatus status = DataManager::instance()->getSystemStatus();
        const bool stored = status.getMeasureID() != m_measureCounterAtTrigger
                            || int(activeJob().getNumSamples()) > m_samplesAtTrigger;
        if (!stored)
            showMeasurementFailed();
    }
    if (self)
        endMeasurement();
}

void TargetingScreen::closeMeasuringPopup()
{
    if (m_measuringPopup)
        onClosePopup(m_measuringPopup);
}

void TargetingScreen::endMeasurement()
{
    QPointer<TargetingScreen> self(this);
    closeMeasuringPopup();
    if (!self)
        return;
    m_run.setTriggerPending(false);
    if (self)
        m_run.setMeasurementInFlight(false);
}

bool TargetingScreen::isJobOpen(const Job& job)
{
    if (!job.isJobValid())
        return false;
    if (!job.isJobComplete())
        return true;
    if (!UserParams::instance()->getLabModeEnabled())
        return false;
    const JOB_AVERAGING_MODE_T mode = job.getJobAveragingMode();
    return mode != JOB_AVG_MODE_SIMPLE_3 && mode != JOB_AVG_MODE_SIMPLE_5 && mode != JOB_AVG_MODE_SMC;
}

void TargetingScreen::showStartRefused()
{
    if (m_startRefusedNotice || m_run.held().leaving || isCloseRequested())
        return;
    playSoundErrorUser();
    m_startRefusedNotice = addNotification(tr("Measuring Not Possible"),
                                           tr("The instrument does not allow measuring now.")
                                               + QStringLiteral("\n\n")
                                               + tr("To leave online mode, press Back, then Exit."),
                                           &TargetingScreen::onCloseStartRefused, true);
}

void TargetingScreen::onCloseStartRefused()
{
    // The OK is the operator's go-ahead for one more start, which the
    // notice's closing asks for.
    if (!m_run.held().starting)
        m_run.setStartRefused(false);
}

void TargetingScreen::showMeasurementFailed()
{
    playSoundMeasurementFailed();
    const QString text = MeasAPI_UnreportedErrorText();
    const QString message = text.isEmpty() ? tr("No sample was stored.")
                                           : tr("No sample was stored. The instrument reported: %1").arg(text);
    // Read wherever the operator goes (the lock, the way home); lying over
    // this screen it holds the loop, and its OK asks the rule again.
    sayToOperator(tr("Measurement Failed"), message, QStringLiteral("NotificationPopup"));
}

void TargetingScreen::onClosePopup(PopupPanel* popup)
{
    if (!popup)
        popup = qobject_cast<PopupPanel*>(sender());
    if (!popup)
        return;
    if (popup == m_idlePopup)
        m_idlePopup = nullptr;
    if (popup == m_measuringPopup)
        m_measuringPopup = nullptr;
    // Off the list first; the base then tells onCoverGone(), which settles
    // what the popup meant here and asks the rule with it gone, whoever
    // added it and whatever it was.
    DaddyPanel::onClosePopup(popup);
}

// ---------------------------------------------------------- job progress

void TargetingScreen::createScreen()
{
    trace(Q_FUNC_INFO, " beginning");
    const Job job = activeJob();
    if (!job.isJobValid())
        return;
    const bool online = UserParams::instance()->getLabModeEnabled();
    QFont font = this->font();
    font.setPointSize(15);
    qDeleteAll(m_sampleNumbers);
    m_sampleNumbers.clear();

    if (usesSmcLine(job, online)) {
        ui->labelSMC->show();
        ui->labelSampleBox->hide();
        if (online)
            ui->labelSMC->setText(tr("Online Mode"));
        return;
    }
    ui->labelSMC->hide();
    JOB_AVERAGING_MODE_T mode = job.getJobAveragingMode();
    if (mode == JOB_AVG_MODE_GUI)
        mode = UserParams::instance()->getJobDefaultAvgInfo().mode;
    int n = int(job.getJobSize());
    if (n == 0) {
        if (mode == JOB_AVG_MODE_SIMPLE_3)
            n = 3;
        else if (mode == JOB_AVG_MODE_SIMPLE_5)
            n = 5;
        else
            n = int(UserParams::instance()->getJobDefaultSize());
    }
    const QSize box = ui->labelSampleBox->size();
    for (int i = 0; i < n; ++i) {
        auto* label = new KLabel(QString::number(i + 1), this);
        label->setObjectName(QStringLiteral("labelSample%1").arg(i + 1));
        label->setAlignment(Qt::AlignCenter);
        label->setFont(font);
        label->setGeometry((i + 1) * 320 / (n + 1) - box.width() / 2, kSampleLabelY, box.width(), box.height());
        label->raise();
        label->show();
        m_sampleNumbers.append(label);
    }
    trace(Q_FUNC_INFO, " end");
}

bool TargetingScreen::isSmcEndState(int jobState)
{
    return jobState == kSmcEnded || jobState == kSmcForceFinished || jobState == kSmcEndedAtMaximum
        || jobState == kSmcForceFinishedAll;
}

void TargetingScreen::goToJobDetails()
{
    leaveTargeting();
    CloseAndGotoScreen(JOB_MEASURE_SCREEN_ID);
}

void TargetingScreen::completeJob()
{
    m_run.setJobEnding(true);
    playSoundJobComplete();
    QPointer<TargetingScreen> self(this);
    m_run.stop();
    if (!self)
        return;
    DelayBlocking(kJobEndPauseMs);
    if (UserParams::instance()->getLabModeEnabled())
        onShowLabModeJobCompletePopup();
    else
        goToJobDetails();
}

void TargetingScreen::onUpdateSampleInfo()
{
    trace(Q_FUNC_INFO, " beginning");
    if (m_run.held().leaving || isCloseRequested() || m_run.held().jobEnding)
        return;
    QPointer<TargetingScreen> self(this);
    const Job job = activeJob();
    const bool online = UserParams::instance()->getLabModeEnabled();
    if (!job.isJobValid() && !online) {
        m_run.stop();
        API_SignalMaster::instance()->emitGoHome();
        return;
    }
    onUpdateTitleText();

    UserParams* params = UserParams::instance();
    const int count = int(job.getNumSamples());
    if (count > 0 && !m_tempWarningShown && m_completedCreating && params->getSampleTempCheckEnabled()) {
        const float temperature = job.getSample(count - 1).getTemperature();
        if (temperature > params->getSampleTempCheckHighLimit() || temperature < params->getSampleTempCheckLowLimit()) {
            API_SignalMaster::instance()->emitTemperatureWarning();
            return;
        }
    }

    const JOB_AVERAGING_MODE_T mode = job.getJobAveragingMode();
    switch (mode) {
    case JOB_AVG_MODE_SIMPLE_3:
    case JOB_AVG_MODE_SIMPLE_5:
        if (job.isJobComplete()) {
            completeJob();
            return;
        }
        break;
    case JOB_AVG_MODE_SMC:
        if (isSmcEndState(job.getJobState())) {
            if (!m_smcEndShown) {
                m_run.stop();
                if (!self)
                    return;
                if (online)
                    onShowLabModeSMCJobCompletePopup();
                else
                    onShowSMCPopup();
                if (!self)
                    return;
            }
        } else {
            m_smcEndShown = false;
            if (job.isJobComplete()) {
                completeJob();
                return;
            }
        }
        ui->BtnSMCDone->setVisible(count > 2);
        break;
    default:
        if (!online && job.isJobComplete()) {
            completeJob();
            return;
        }
        break;
    }
    showDisplay(job);
    trace(Q_FUNC_INFO, " end");
}

void TargetingScreen::showDisplay(const Job& job)
{
    const JOB_AVERAGING_MODE_T mode = job.getJobAveragingMode();
    const bool online = UserParams::instance()->getLabModeEnabled();
    const JOB_AVERAGING_INFO_T defaults = UserParams::instance()->getJobDefaultAvgInfo();
    const int count = int(job.getNumSamples());
    if (mode == JOB_AVG_MODE_SMC || (mode == JOB_AVG_MODE_GUI && defaults.mode == JOB_AVG_MODE_SMC)) {
        int size = int(job.getJobSize());
        int maximum = job.getMaxSamples();
        if (size == 0 && maximum == 0) {
            size = defaults.smcGoodMeasurements;
            maximum = defaults.smcMaxMeasurements;
        }
        ui->labelSMC->setText(tr("Averaged %1 of SMC %2:%3").arg(count).arg(size).arg(maximum));
        ui->labelSampleBox->hide();
    } else if (mode == JOB_AVG_MODE_SIMPLE_3 || mode == JOB_AVG_MODE_SIMPLE_5 || !online) {
        ui->labelSampleBox->show();
        for (KLabel* label : qAsConst(m_sampleNumbers))
            label->setStyleSheet(QStringLiteral("color: rgb(0, 0, 1);"));
        if (count >= 0 && count < m_sampleNumbers.size())
            ui->labelSampleBox->setGeometry(m_sampleNumbers.at(count)->geometry());
        for (KLabel* label : qAsConst(m_sampleNumbers)) {
            label->style()->unpolish(label);
            label->style()->polish(label);
            label->update();
            label->raise();
        }
    } else {
        ui->labelSampleBox->hide();
    }
}

void TargetingScreen::onUpdateTargettingScreen()
{
    trace(Q_FUNC_INFO, " beginning");
    if (m_run.held().leaving || isCloseRequested())
        return;
    if (GetActiveStatus())
        createScreen();
    QPointer<TargetingScreen> self(this);
    onUpdateSampleInfo();
    // The job may be open again (its samples deleted), or no longer.
    if (self)
        m_run.decide();
    trace(Q_FUNC_INFO, " end");
}

// ------------------------------------------------------------------ popups

NotificationPopup* TargetingScreen::addNotification(const QString& header, const QString& message,
                                                    void (TargetingScreen::*act)(), bool closeAfterAct)
{
    ui->labelAutoMeasure->hide();
    auto* popup = new NotificationPopup(parentWidget());
    popup->setHeaderText(header);
    popup->setMessageText(message);
    popup->setButtonText(tr("OK"));
    // The acting slot first: it runs before the close.
    if (act)
        connect(popup, &NotificationPopup::btnClicked, this, act);
    if (closeAfterAct)
        connect(popup, &NotificationPopup::btnClicked, this, qOverload<>(&DaddyPanel::onClosePopup));
    connect(popup, &PopupPanel::closePopup, this, &TargetingScreen::onClosePopup);
    onAddPopup(popup);
    return popup;
}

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
        // The job the question is about is taken now: the data-manager
        // thread may make another job active before the operator answers.
        const Job job = activeJob();
        popup->setHeaderText(tr("Stop Measuring?"));
        popup->setMessageText(job.getCreatedOnInstrument()
                                  ? tr("All measured samples and this job will be permanently deleted.")
                                  : tr("All measured samples from this job will be permanently deleted."));
        connect(popup, &DeletePopup::confirmClicked, this, [this, job] { onDelete(job); });
    }
    connect(popup, &DeletePopup::confirmClicked, this, &TargetingScreen::onClosePopup);
    connect(popup, &DeletePopup::cancelClicked, this, &TargetingScreen::onClosePopup);
    connect(popup, &PopupPanel::closePopup, this, &TargetingScreen::onClosePopup);
    onAddPopup(popup);
}

void TargetingScreen::onDelete(const Job& job)
{
    trace(Q_FUNC_INFO, " beginning");
    // Copied before the wait below, which may close the question.
    const bool known = job.isJobValid();
    const bool jobGoes = job.getCreatedOnInstrument();
    const int jobDBIndex = job.getDBIndex();
    disconnect(API_SignalMaster::instance(), &API_SignalMaster::TriggerTargetingStop, this,
               &TargetingScreen::onTargetingStopped);
    QPointer<TargetingScreen> self(this);
    m_run.stop();
    if (!self)
        return;
    setEnabled(false);
    // Only a job made on this instrument goes; a downloaded one keeps its
    // place on the server's list and loses its samples. By its identity:
    // the data-manager thread runs the delete later.
    if (known && jobGoes)
        API_SignalMaster::instance()->emitJobDeleteCurrent(jobDBIndex);
    else if (known)
        API_SignalMaster::instance()->emitJobDeleteAllSamples(jobDBIndex);
    CloseScreen();
    trace(Q_FUNC_INFO, " end");
}

void TargetingScreen::onExitLabMode()
{
    QPointer<TargetingScreen> self(this);
    const bool looping = m_TargetingTimer.isActive();
    m_run.stop();
    if (!self)
        return;
    if (!DataManager::instance()->turnOffLabMode(false)) {
        // The service keeps its online job, so the screen stays with it.
        ui->labelAutoMeasure->hide();
        sayToOperator(tr("Information"), tr("Online mode could not be ended. Press Exit to try again."),
                      QStringLiteral("NotificationPopup"));
        if (looping)
            m_run.requestStart();
        return;
    }
    if (self)
        CloseScreen();
}

void TargetingScreen::onContinueMeasuring()
{
    QPointer<TargetingScreen> self(this);
    const bool complete = activeJob().isJobComplete();
    onUpdateSampleInfo();
    if (self && !complete)
        m_run.decide();
}

void TargetingScreen::onShowTempWarningPopup()
{
    if (m_tempWarningShown || m_run.held().leaving || isCloseRequested())
        return;
    // Set before the pause: a second warning during it must not open another.
    m_tempWarningShown = true;
    ui->labelAutoMeasure->hide();
    DelayBlocking(kTempWarningPauseMs);
    stopAllSounds();
    const bool online = UserParams::instance()->getLabModeEnabled();
    auto* popup = new DeletePopup(parentWidget());
    popup->setObjectName(QStringLiteral("TempWarning"));
    popup->setHeaderText(tr("Warning"));
    popup->setCancelButtonText(tr("Continue"));
    if (online) {
        popup->setMessageText(tr("Temperature out of range.  Continue online mode until complete, or Exit online "
                                 "mode and return to the job list?"));
        popup->setConfirmButtonText(tr("Exit"));
        connect(popup, &DeletePopup::confirmClicked, this, &TargetingScreen::onExitLabMode);
    } else {
        const Job job = activeJob();
        popup->setMessageText(job.getCreatedOnInstrument()
                                  ? tr("Temperature out of range.  Continue job until complete, or delete job and "
                                       "all samples and return to the job list?")
                                  : tr("Temperature out of range.  Continue job until complete, or delete all "
                                       "samples and return to the job list?"));
        popup->setConfirmButtonText(tr("Delete"));
        connect(popup, &DeletePopup::confirmClicked, this, [this, job] { onDelete(job); });
    }
    connect(popup, &DeletePopup::cancelClicked, this, &TargetingScreen::onContinueMeasuring);
    connect(popup, &DeletePopup::cancelClicked, this, &TargetingScreen::onClosePopup);
    connect(popup, &PopupPanel::closePopup, this, &TargetingScreen::onClosePopup);
    onAddPopup(popup);
    m_run.stop();
}

void TargetingScreen::on_BtnSMCDone_clicked()
{
    onShowTerminatePopup();
    m_run.stop();
}

void TargetingScreen::onShowTerminatePopup()
{
    // The job the operator ends, by a restart or by its average, is taken now.
    const Job job = activeJob();
    auto* popup = new TerminateJobPopup(parentWidget());
    connect(popup, &TerminateJobPopup::averageJob, this, [this, job] { onAverageJobComplete(job); });
    connect(popup, &TerminateJobPopup::averageJob, this, qOverload<>(&DaddyPanel::onClosePopup));
    connect(popup, &TerminateJobPopup::restartJob, this, [this, job] { onRestartJob(job); });
    connect(popup, &TerminateJobPopup::restartJob, this, qOverload<>(&DaddyPanel::onClosePopup));
    connect(popup, &PopupPanel::closePopup, this, &TargetingScreen::onTerminateJobCanceled);
    connect(popup, &PopupPanel::closePopup, this, &TargetingScreen::onClosePopup);
    onAddPopup(popup);
}

void TargetingScreen::onTerminateJobCanceled()
{
    m_run.requestStart();
}

void TargetingScreen::onRestartJob(const Job& job)
{
    if (job.isJobValid())
        API_SignalMaster::instance()->emitJobDeleteAllSamples(job.getDBIndex());
    m_run.requestStart();
}

void TargetingScreen::onAverageJobComplete(const Job& job)
{
    QPointer<TargetingScreen> self(this);
    if (!SysAPI_ForceFinishSMC(job.getName())) {
        if (!self)
            return;
        // Said, and the loop goes on: the operator can measure on or try again.
        ui->labelAutoMeasure->hide();
        sayToOperator(tr("Information"), tr("The average could not be stored"), QStringLiteral("NotificationPopup"));
        m_run.requestStart();
        return;
    }
    if (self)
        decideSmcEnd();
}

void TargetingScreen::decideSmcEnd()
{
    QPointer<TargetingScreen> self(this);
    bool reread = false;
    for (int attempt = 0; attempt < kJobRereadAttempts && !reread; ++attempt) {
        reread = DataManager::instance()->refreshJobInfos();
        if (!self)
            return;
    }
    if (m_run.held().leaving || isCloseRequested() || m_run.held().jobEnding)
        return;
    if (!reread) {
        // Not decided from a stale job: asked again until a read succeeds.
        playSoundErrorUser();
        addNotification(tr("Error"),
                        tr("The job could not be read from the instrument. Press OK to read it again."),
                        &TargetingScreen::decideSmcEnd, true);
        return;
    }
    const Job job = activeJob();
    if (!(isSmcEndState(job.getJobState()) || job.isJobComplete()))
        m_run.decide();
    // Online mode ends its series as it does when the service ends one: the
    // job details are not its way out.
    else if (UserParams::instance()->getLabModeEnabled())
        onShowLabModeSMCJobCompletePopup();
    else
        onShowSMCPopup();
}

void TargetingScreen::onShowSMCPopup()
{
    // Once per end of the series, however many refreshes report it.
    if (m_smcEndShown)
        return;
    m_smcEndShown = true;
    const int state = activeJob().getJobState();
    // Its closing lets the loop run again should the series not have ended.
    if (state == kSmcForceFinished || state == kSmcForceFinishedAll)
        addNotification(tr("Warning"), tr("SMC force finished, all readings averaged for result."),
                        &TargetingScreen::onCloseSMCPopup, true);
    else
        addNotification(tr("Information"), tr("Maximum number of SMC measurements used for this job"),
                        &TargetingScreen::onCloseSMCPopup, true);
}

void TargetingScreen::onCloseSMCPopup()
{
    trace(Q_FUNC_INFO, " beginning");
    if (!activeJob().isJobComplete()) {
        // The mirror may be stale: the end is decided from a fresh read.
        QPointer<TargetingScreen> guard(this);
        const bool reread = DataManager::instance()->refreshJobInfos();
        if (!guard)
            return;
        if (!reread || !activeJob().isJobComplete()) {
            // Not seen ended: the series goes on (the popup's closing starts
            // the loop), and its next end shows again.
            m_smcEndShown = false;
            RestartDebounce(kPopupDebounceMs);
            return;
        }
    }
    m_run.setJobEnding(true);
    playSoundJobComplete();
    DelayBlocking(kJobEndPauseMs);
    QPointer<TargetingScreen> self(this);
    m_run.stop();
    if (self)
        goToJobDetails();
    trace(Q_FUNC_INFO, " end");
}

void TargetingScreen::onShowLabModeJobCompletePopup()
{
    addNotification(tr("Complete"), tr("The job has completed.  Press OK to exit online mode"),
                    &TargetingScreen::onCloseLabModeJobCompletePopup, true);
}

void TargetingScreen::onShowLabModeSMCJobCompletePopup()
{
    if (m_smcEndShown)
        return;
    m_smcEndShown = true;
    const Job job = activeJob();
    const int state = job.getJobState();
    if (state == kSmcForceFinished || state == kSmcForceFinishedAll)
        addNotification(tr("Warning"),
                        tr("SMC force finished, all readings averaged for result.  Press OK to exit online mode"),
                        &TargetingScreen::onCloseLabModeJobCompletePopup, true);
    else
        addNotification(tr("Warning"),
                        tr("SMC failed after maximum measurements %1, the final results are averaged.  Press OK to "
                           "exit online mode")
                            .arg(job.getMaxSamples()),
                        &TargetingScreen::onCloseLabModeJobCompletePopup, true);
}

void TargetingScreen::onCloseLabModeJobCompletePopup()
{
    trace(Q_FUNC_INFO, " beginning");
    if (!activeJob().isJobComplete()) {
        // The service opened the job again: its end is off, and the screen
        // measures on once the popup has gone.
        m_run.setJobEnding(false);
        RestartDebounce(kPopupDebounceMs);
        return;
    }
    QPointer<TargetingScreen> self(this);
    onExitLabMode();
    // Refused, online mode goes on and so does this screen.
    if (!self || UserParams::instance()->getLabModeEnabled())
        return;
    DataManager::instance()->setActiveJob(DataManager::kNoIndex);
    if (self && !isScreenClosing())
        CloseScreen();
    trace(Q_FUNC_INFO, " end");
}

void TargetingScreen::onShowIdlePopup()
{
    onAutoGotoStateOff();
    const Job job = activeJob();
    if (!isJobOpen(job) || !popups().isEmpty() || m_run.held().jobEnding)
        return;
    m_idlePopup = addNotification(tr("Continue Measuring?"), tr("To continue with measurements, press OK"),
                                  &TargetingScreen::onCloseIdlePopup, true);
}

void TargetingScreen::onCloseIdlePopup()
{
    trace(Q_FUNC_INFO, " beginning");
    RestartDebounce(kPopupDebounceMs);
    m_run.requestStart();
    trace(Q_FUNC_INFO, " end");
}

PopupPanel* TargetingScreen::onShowTimeoutPopup()
{
    qCDebug(lcUi) << "onShowTimeoutPopup";
    playSoundErrorUser();
    onAutoGotoStateOff();
    return addNotification(tr("Job Time Elapsed"), tr("The job wasn't completed within the allocated time"),
                           &TargetingScreen::onCloseTimeoutPopup, true);
}

void TargetingScreen::onCloseTimeoutPopup()
{
    RestartDebounce(kPopupDebounceMs);
    QPointer<TargetingScreen> self(this);
    m_run.stop();
    if (self)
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
