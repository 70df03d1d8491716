#include "ScreenMaster.h"

#include "ConfigMainScreen.h"
#include "ConnectByName.h"
#include "CrossThread.h"
#include "DaddyPanel.h"
#include "DataManager.h"
#include "DeleteAllSamplesPopup.h"
#include "DevicePath.h"
#include "GUIAPI.h"
#include "ImageViewScreen.h"
#include "JobFreeTextEditScreen.h"
#include "JobListScreen.h"
#include "JobMeasureScreen.h"
#include "JobNameEditScreen.h"
#include "JobTagEditScreen.h"
#include "JobTagFreeEditScreen.h"
#include "LocaleHelper.h"
#include "LockScreen.h"
#include "Logging.h"
#include "MonotonicClock.h"
#include "NotificationPopup.h"
#include "PowerDownPopup.h"
#include "CalibrationWizard.h"
#include "CalibrationWizardScreen.h"
#include "SelfTestScreen.h"
#include "RankedMutex.h"
#include "RestoreFactorySettingsPopup.h"
#include "SadPuppyScreen.h"
#include "SampleViewScreen.h"
#include "TargetingScreen.h"
#include "UnansweredKeeper.h"
#include "StringTables.h"
#include "SyncObject.h"
#include "SystemOutSelfTestPowerCommands.h"
#include "UserParams.h"

#include "ui_ScreenMaster.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QRegularExpression>
#include <QStackedLayout>
#include <QTranslator>


namespace {
// Guards the stack and the translator. Recursive: slots call slots, and a
// replacement processes events (queued navigation runs inside it).
RankedMutex lock(LOCK_RANK_SCREEN_MANAGER, "ScreenMaster");

DaddyPanel* asScreen(QWidget* widget)
{
    return qobject_cast<DaddyPanel*>(widget);
}

// User-interface thread only, like the screens it builds.
ScreenMaster::ScreenBuilder& screenBuilder()
{
    static ScreenMaster::ScreenBuilder builder;
    return builder;
}
} // namespace

void ScreenMaster::setScreenBuilder(ScreenBuilder builder)
{
    screenBuilder() = std::move(builder);
}

void registerWidgetQueuedMetaTypes()
{
    qRegisterMetaType<PopupPanel*>("PopupPanel*");
}

ScreenMaster::ScreenMaster(QWidget* parent)
    : QMainWindow(parent, Qt::WindowFlags())
    , ui(new Ui::ScreenMaster)
    , m_pTranslator(new QTranslator(this))
    , m_unanswered(new UnansweredKeeper(this, this))
{
    QCoreApplication::installTranslator(m_pTranslator);
    setWindowFlags(windowFlags() | Qt::CustomizeWindowHint | Qt::WindowStaysOnTopHint);
    ui->setupUi(this);
    qRegisterMetaType<SCREEN_ID_T>("SCREEN_ID");

    LaunchFirstScreen();

    // The data manager offers the language signal once it mirrors the service.
    ByName::connect(DataManager::instance(), "languageChanged(QString)", this, "onLoadLanguage(QString)");
    API_SignalMaster* hub = API_SignalMaster::instance();
    connect(hub, &API_SignalMaster::LockStarted, this, &ScreenMaster::onGotoLockScreen);
    connect(hub, &API_SignalMaster::LockFinished, this, &ScreenMaster::onCloseLockScreen);
    connect(hub, &API_SignalMaster::SyncScreen, this, &ScreenMaster::onGotoSyncScreen);
    connect(hub, &API_SignalMaster::GoHome, this, &ScreenMaster::onServiceGoHome);
    connect(hub, &API_SignalMaster::GoToLabMode, this, &ScreenMaster::onGotoLabMode);
    connect(hub, &API_SignalMaster::GoToWhiteCalibration, this, &ScreenMaster::onGotoWhiteCalibration);
    connect(hub, &API_SignalMaster::GoToRefCheck, this, &ScreenMaster::onGotoRefCheck);
    connect(hub, &API_SignalMaster::SadPuppy, this, &ScreenMaster::onGotoSadPuppy);
    connect(hub, &API_SignalMaster::DisplayCalibrationPopup, this, &ScreenMaster::onDisplayCalibrationPopup);
    connect(hub, &API_SignalMaster::TcpReconnected, this, &ScreenMaster::onLinkBack);
    // Queued: the question that took the answer is done with it first.
    connect(hub, &API_SignalMaster::PowerAccepted, this, &ScreenMaster::onPowerAccepted, Qt::QueuedConnection);
    connect(SyncObject::instance(), &SyncObject::syncJobFailed, this, &ScreenMaster::onSyncJobFailed);
    connect(m_unanswered, &UnansweredKeeper::gone, this,
            [this](PopupPanel* popup, UnansweredKeeper::Kind kind, bool answered) {
                onUnansweredGone(popup, int(kind), answered);
            });
    m_powerOutageTimer.setParent(this);
    m_powerOutageTimer.setSingleShot(true);
    connect(&m_powerOutageTimer, &QTimer::timeout, this, &ScreenMaster::onPowerOutageOver);

    // The language stored on the device, before the first synchronisation.
    onLoadLanguage(UserParams::instance()->getLanguageCode());
}

ScreenMaster::~ScreenMaster()
{
    // What the keeper tells while the window's children go reaches nothing here.
    QObject::disconnect(m_unanswered, nullptr, this, nullptr);
    delete ui;
    delete m_ScreenStack;
    QCoreApplication::removeTranslator(m_pTranslator);
}

QList<QWidget*> ScreenMaster::screens() const
{
    QList<QWidget*> list;
    if (!m_ScreenStack)
        return list;
    for (int i = 0; i < m_ScreenStack->count(); ++i)
        list.append(m_ScreenStack->widget(i));
    return list;
}

QWidget* ScreenMaster::currentScreen() const
{
    return m_ScreenStack ? m_ScreenStack->currentWidget() : nullptr;
}

DaddyPanel* ScreenMaster::topPanel() const
{
    if (!m_ScreenStack)
        return nullptr;
    for (int i = m_ScreenStack->count() - 1; i >= 0; --i) {
        DaddyPanel* screen = asScreen(m_ScreenStack->widget(i));
        if (screen && !screen->isCloseRequested())
            return screen;
    }
    return nullptr;
}

QWidget* ScreenMaster::homeScreen() const
{
    return m_ScreenStack && m_ScreenStack->count() > 0 ? m_ScreenStack->widget(0) : nullptr;
}

QVector<EditRefusal> ScreenMaster::writeUnsentEdits()
{
    RankedLocker guard(lock);
    QVector<EditRefusal> refusals;
    if (!m_ScreenStack)
        return refusals;
    for (int i = m_ScreenStack->count() - 1; i >= 0; --i) {
        if (DaddyPanel* screen = asScreen(m_ScreenStack->widget(i)))
            refusals += screen->writeUnsentEdits();
    }
    return refusals;
}

QString ScreenMaster::currentClassName() const
{
    QWidget* current = currentScreen();
    return current ? QString::fromLatin1(current->metaObject()->className()) : QString();
}

void ScreenMaster::LaunchFirstScreen()
{
    RankedLocker guard(lock);
    // Never installed on a widget: an ordered list with a current element.
    m_ScreenStack = new QStackedLayout();
    m_ScreenStack->setStackingMode(QStackedLayout::StackAll);
    auto* jobList = new JobListScreen(this);
    m_ScreenStack->addWidget(jobList);
    jobList->SetActiveStatus(true);
    m_ScreenStack->setCurrentWidget(jobList);
}

QWidget* ScreenMaster::buildScreen(SCREEN_ID_T screenID)
{
    if (screenBuilder()) {
        if (QWidget* screen = screenBuilder()(screenID, this))
            return screen;
    }
    switch (screenID) {
    case JOB_LIST_SCREEN_ID:
        return new JobListScreen(this);
    case JOB_NAME_SCREEN_ID:
        return new JobNameEditScreen(this);
    case JOB_TAGS_1_SCREEN_ID:
        return new JobTagEditScreen(TAG_STATE_1, this);
    case JOB_TAGS_2_SCREEN_ID:
        return new JobTagEditScreen(TAG_STATE_2, this);
    case JOB_TAGS_3_SCREEN_ID:
        return new JobTagEditScreen(TAG_STATE_3, this);
    case JOB_TAGS_1_FREE_EDIT_SCREEN_ID:
        return new JobTagFreeEditScreen(TAG_STATE_1, this);
    case JOB_TAGS_2_FREE_EDIT_SCREEN_ID:
        return new JobTagFreeEditScreen(TAG_STATE_2, this);
    case JOB_TAGS_3_FREE_EDIT_SCREEN_ID:
        return new JobTagFreeEditScreen(TAG_STATE_3, this);
    case JOB_FREE_TEXT_SCREEN_ID:
        return new JobFreeTextEditScreen(this);
    case JOB_MEASURE_SCREEN_ID:
        return new JobMeasureScreen(this);
    case SAMPLE_VIEW_SCREEN_ID:
        return new SampleViewScreen(this);
    case IMAGE_VIEW_SCREEN_ID:
        return new ImageViewScreen(this);
    case TARGETING_SCREEN_ID:
        return new TargetingScreen(this);
    case SYNC_SCREEN_ID:
        return new SyncScreen(this);
    case LOCK_SCREEN_ID:
        return new LockScreen(this);
    case CONFIG_MAIN_SCREEN_ID:
        return new ConfigMainScreen(this);
    case CAL_WIZARD_SCREEN_ID:
        return new CalibrationWizard(this);
    case CAL_WIZARD_STEPS_INSTRUCTIONS_ID:
        return new CalibrationWizardScreen(this, CALIBRATION_WHITE_STATE);
    case CAL_WIZARD_STEPS_REF_CHECK_INSTRUCTIONS_ID:
        return new CalibrationWizardScreen(this, CALIBRATION_REFERENCE_CHECK_STATE);
    case CAL_WIZARD_STEPS_SELF_TEST_WHITE_INSTRUCTIONS_ID:
        return new CalibrationWizardScreen(this, CALIBRATION_SELF_TEST_WHITE_STATE);
    case CAL_WIZARD_STEPS_SELF_TEST_REFERENCE_INSTRUCTIONS_ID:
        return new CalibrationWizardScreen(this, CALIBRATION_SELF_TEST_REFERENCE_CHECK_STATE);
    case CAL_WIZARD_STEPS_SELF_TEST_OTHER_INSTRUCTIONS_ID:
        return new CalibrationWizardScreen(this, CALIBRATION_SELF_TEST_OTHER_STATE);
    case SELF_TEST_SCREEN_WHITE_ID:
        return new SelfTestScreen(SELF_TEST_WHITE_TILE, this);
    case SELF_TEST_SCREEN_EFFECT_ID:
        return new SelfTestScreen(SELF_TEST_EFFECT_TILE, this);
    case SELF_TEST_SCREEN_LIFTED_ID:
        return new SelfTestScreen(SELF_TEST_DEVICE_LIFTED, this);
    case RESTORE_FACTORY_SETTINGS_POPUP_SCREEN_ID:
        return new RestoreFactorySettingsPopup(this);
    case DELETE_ALL_SAMPLES_POPUP_SCREEN_ID:
        return new DeleteAllSamplesPopup(this);
    case SAD_PUPPY_POPUP_SCREEN_ID:
        return new SadPuppyScreen(this);
    default:
        return nullptr;
    }
}

void ScreenMaster::activateTop()
{
    if (!m_ScreenStack || m_ScreenStack->count() == 0)
        return;
    QWidget* top = m_ScreenStack->widget(m_ScreenStack->count() - 1);
    m_ScreenStack->setCurrentWidget(top);
    for (int i = 0; i < m_ScreenStack->count(); ++i) {
        if (DaddyPanel* screen = asScreen(m_ScreenStack->widget(i)))
            screen->SetActiveStatus(false);
    }
    if (DaddyPanel* screen = asScreen(top))
        screen->SetActiveStatus(true);
    keeperFollowsTop();
}

void ScreenMaster::keeperFollowsTop()
{
    QVector<DaddyPanel*> screensTopFirst;
    for (int i = m_ScreenStack ? m_ScreenStack->count() - 1 : -1; i >= 0; --i) {
        if (DaddyPanel* screen = asScreen(m_ScreenStack->widget(i)))
            screensTopFirst.append(screen);
    }
    m_unanswered->follow(screensTopFirst);
}

QWidget* ScreenMaster::onAddScreenToStack(SCREEN_ID_T screenID)
{
    RankedLocker guard(lock);
    QWidget* screen = buildScreen(screenID);
    if (!screen)
        return nullptr;
    // A screen that finds nothing to show closes itself while it is built;
    // its request found it outside the stack, so it must not enter it now.
    DaddyPanel* panel = asScreen(screen);
    if (panel && panel->isCloseRequested()) {
        qCDebug(lcUi).noquote() << QStringLiteral("Screen %1 closed while it was built")
                                       .arg(QString::fromLatin1(screen->metaObject()->className()));
        screen->hide();
        screen->deleteLater();
        return nullptr;
    }
    m_ScreenStack->addWidget(screen);
    activateTop();
    return screen;
}

void ScreenMaster::onRemoveAndAddScreenToStack(QWidget* deleteScreen, SCREEN_ID_T screenID)
{
    RankedLocker guard(lock);
    NavigationScope scope(*this);
    QPointer<QWidget> oldScreen(deleteScreen);
    QPointer<DaddyPanel> newScreen(asScreen(onAddScreenToStack(screenID)));
    if (newScreen) {
        // Bounded: every screen starts with the pop transition, done at once.
        QElapsedTimer waited;
        waited.start();
        while (newScreen && !newScreen->GetTransitionInComplete()) {
            if (waited.elapsed() >= kTransitionInWaitMs) {
                qCWarning(lcUi) << "Transition did not finish in time";
                break;
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
    }
    onCloseScreen(oldScreen.data());
}

void ScreenMaster::onCloseCurrentScreen()
{
    RankedLocker guard(lock);
    NavigationScope scope(*this);
    if (m_ScreenStack && m_ScreenStack->count() > 1)
        onCloseScreen(m_ScreenStack->currentWidget());
}

void ScreenMaster::onCloseScreen(QWidget* widget)
{
    RankedLocker guard(lock);
    NavigationScope scope(*this);
    if (!m_ScreenStack)
        return;
    const int index = widget ? m_ScreenStack->indexOf(widget) : -1;
    // The job list stays at the bottom: the last screen is never removed.
    if (index >= 0 && m_ScreenStack->count() > 1)
        takeOffStack(widget);
    activateTop();
}

void ScreenMaster::takeOffStack(QWidget* widget)
{
    // Cut off before anything else runs: the activation that follows may
    // reload the jobs at once, and the hub's update must not reach a screen
    // that is gone, nor may it ask the stack for anything more.
    if (DaddyPanel* screen = asScreen(widget)) {
        screen->leaveStack();
        // Unanswered, they go on to the screen the operator comes to.
        m_unanswered->takeFrom(screen);
    }
    QObject::disconnect(widget, nullptr, this, nullptr);
    m_ScreenStack->removeWidget(widget);
    widget->deleteLater();
}

void ScreenMaster::onGotoHomeScreen()
{
    RankedLocker guard(lock);
    NavigationScope scope(*this);
    if (!m_ScreenStack || m_ScreenStack->count() < 2)
        return;
    // The screens above the job list as they stand now, all off before the
    // job list becomes active again: its activation may process events, and
    // a screen pushed meanwhile (an error, the lock, online mode) stays.
    QList<QPointer<QWidget>> leaving;
    for (int i = m_ScreenStack->count() - 1; i >= 1; --i)
        leaving.append(m_ScreenStack->widget(i));
    for (const QPointer<QWidget>& screen : qAsConst(leaving)) {
        if (screen && m_ScreenStack->indexOf(screen) > 0)
            takeOffStack(screen);
    }
    activateTop();
}

void ScreenMaster::onGotoLabMode()
{
    RankedLocker guard(lock);
    NavigationScope scope(*this);
    // Online mode comes back with the service (its way home asks again);
    // until then what says it is away stays on top, also when it was said
    // while the way home below ran.
    if (m_linkDown || outageHeld())
        return;
    onGotoHomeScreen();
    if (m_linkDown || outageHeld())
        return;
    onAddScreenToStack(TARGETING_SCREEN_ID);
}

void ScreenMaster::onGotoWhiteCalibration()
{
    RankedLocker guard(lock);
    NavigationScope scope(*this);
    if (currentScreen() && currentScreen()->objectName() == QLatin1String("CalibrationWizardScreen"))
        return;
    onGotoHomeScreen();
    onAddScreenToStack(CAL_WIZARD_STEPS_INSTRUCTIONS_ID);
}

void ScreenMaster::onGotoRefCheck()
{
    RankedLocker guard(lock);
    NavigationScope scope(*this);
    if (currentScreen() && currentScreen()->objectName() == QLatin1String("CalibrationWizardScreen"))
        return;
    onGotoHomeScreen();
    onAddScreenToStack(CAL_WIZARD_STEPS_REF_CHECK_INSTRUCTIONS_ID);
}

void ScreenMaster::onGotoSadPuppy()
{
    RankedLocker guard(lock);
    NavigationScope scope(*this);
    m_linkDown = true;
    // Asked for: the instrument is going down, which is no error until it
    // stays away longer than a reboot takes.
    const AcceptedPower power = lastAcceptedPower();
    if (power.action != NUM_POWERS) {
        const qint64 left = m_powerOutageLimitMs - (monotonicMs() - power.acceptedAtMs);
        if (left > 0) {
            m_powerLinkLost = true;
            showPowerOutage(power.action, int(left));
            return;
        }
        clearAcceptedPower();
    }
    showErrorScreen();
}

void ScreenMaster::showErrorScreen()
{
    m_powerOutageTimer.stop();
    m_powerLinkLost = false;
    onGotoHomeScreen();
    m_outageScreen = onAddScreenToStack(SAD_PUPPY_POPUP_SCREEN_ID);
}

void ScreenMaster::showPowerOutage(POWER_T action, int leftMs)
{
    onGotoHomeScreen();
    auto* screen = qobject_cast<LockScreen*>(onAddScreenToStack(LOCK_SCREEN_ID));
    if (screen) {
        screen->setObjectName(QStringLiteral("PowerOutageScreen"));
        screen->setTitle(action == POWER_REBOOT ? tr("Instrument Is Restarting") : tr("Instrument Is Shutting Down"));
    }
    m_outageScreen = screen;
    m_powerOutageTimer.start(leftMs);
}

bool ScreenMaster::outageHeld() const
{
    if (!m_linkDown && !m_powerOutageTimer.isActive())
        return false;
    return m_outageScreen && m_ScreenStack && m_ScreenStack->indexOf(m_outageScreen) > 0;
}

void ScreenMaster::endPowerOutage()
{
    m_powerOutageTimer.stop();
    m_powerLinkLost = false;
    clearAcceptedPower();
}

void ScreenMaster::onPowerAccepted()
{
    RankedLocker guard(lock);
    NavigationScope scope(*this);
    // The loss of the link may have come first and said it already.
    if (m_linkDown || outageHeld())
        return;
    const AcceptedPower power = lastAcceptedPower();
    if (power.action == NUM_POWERS)
        return;
    const qint64 left = m_powerOutageLimitMs - (monotonicMs() - power.acceptedAtMs);
    if (left <= 0)
        return;
    // Said at once, not only when the link drops: it may never drop.
    m_powerLinkLost = false;
    showPowerOutage(power.action, int(left));
}

void ScreenMaster::onPowerOutageOver()
{
    RankedLocker guard(lock);
    NavigationScope scope(*this);
    const POWER_T action = lastAcceptedPower().action;
    const bool lost = m_powerLinkLost;
    endPowerOutage();
    // Away longer than a reboot takes, or back but still not synchronised:
    // that is an error after all.
    if (m_linkDown || (lost && !DataManager::instance()->getDataInitialized())) {
        showErrorScreen();
        return;
    }
    if (lost) {
        // Synchronised just now; its way home is on its way.
        onGotoHomeScreen();
        return;
    }
    // The service said yes, but the instrument never went down.
    if (m_outageScreen && m_ScreenStack->indexOf(m_outageScreen) > 0)
        onCloseScreen(m_outageScreen);
    sayPowerNotDone(action);
}

void ScreenMaster::sayPowerNotDone(POWER_T action)
{
    const bool reboot = action == POWER_REBOOT;
    // Named for what it says, so the log and a reader tell it from an error.
    addNotice(reboot ? tr("Reboot Failed") : tr("Shutdown Failed"),
              reboot ? tr("The instrument could not be rebooted.") : tr("The instrument could not be shut down."),
              QStringLiteral("PowerFailedPopup"));
}

PopupPanel* ScreenMaster::addNotice(const QString& header, const QString& message, const QString& objectName)
{
    // Without the stack's lock: a screen says what went wrong from the
    // hub's issue, which the data manager may raise in this thread while it
    // holds its own lock (a refused copy of a job), and the stack's lock
    // ranks before it. The stack and the keeper live in this thread, which
    // alone changes them.
    keeperFollowsTop();
    return m_unanswered->add(UnansweredKeeper::Notice, header, message, objectName);
}

PopupPanel* ScreenMaster::addTextMessage(const QString& header, const QString& message)
{
    RankedLocker guard(lock);
    keeperFollowsTop();
    return m_unanswered->add(UnansweredKeeper::TextMessage, header, message);
}

void ScreenMaster::choosePower(POWER_T action, PowerDownPopup* question)
{
    RankedLocker guard(lock);
    // The operator's latest word: what was held before goes no more.
    dropPowerChoice(question);
    const quint64 word = ++m_powerWords;
    m_power.action = action;
    m_power.question = question;
    // Written after the command, an edit would meet a service already going
    // down, and what it refused would go with the outage.
    const QVector<EditRefusal> refusals = writeUnsentEdits();
    if (word != m_powerWords)
        return;
    if (refusals.isEmpty()) {
        sendHeldPower();
        return;
    }
    // Said first, on whatever screen the operator is on until it is read;
    // the choice stands and goes once each has been.
    for (const EditRefusal& refusal : refusals) {
        PopupPanel* notice = addNotice(refusal.header, refusal.message, QStringLiteral("ErrorPopup"));
        if (word != m_powerWords)
            return;
        if (!notice) {
            // Never said: nothing goes, and the question is the operator's again.
            qCInfo(lcUi).noquote() << QStringLiteral("Power command %1 not sent: its notice could not be shown")
                                          .arg(int(action));
            dropPowerChoice();
            return;
        }
        m_power.unread.append(notice);
    }
}

void ScreenMaster::cancelPowerChoice()
{
    RankedLocker guard(lock);
    if (holdsPowerChoice())
        qCInfo(lcUi).noquote() << QStringLiteral("Power command %1 called off").arg(int(m_power.action));
    dropPowerChoice();
}

void ScreenMaster::dropPowerChoice(const PowerDownPopup* except)
{
    ++m_powerWords;
    if (!holdsPowerChoice())
        return;
    const QPointer<PowerDownPopup> question = m_power.question;
    m_power = PowerChoice();
    if (question && question != except)
        question->endChoice(false);
}

void ScreenMaster::sendHeldPower()
{
    // Held no more before it goes: it goes once, whatever comes meanwhile.
    const POWER_T action = m_power.action;
    const QPointer<PowerDownPopup> question = m_power.question;
    m_power = PowerChoice();
    ++m_powerWords;
    const STATUS_T status = CmdOut_PowerOffReset(action);
    const bool refused = powerCommandRefused(status);
    if (refused) {
        qCWarning(lcUi).noquote() << QStringLiteral("Power command %1 refused (0x%2)").arg(int(action)).arg(status, 0, 16);
        sayPowerNotDone(action);
    }
    // Answered either way, the question goes (the outage or the notice says
    // what happens); with the service out of reach it stays while the
    // instrument goes down by itself, or until Cancel.
    if (question)
        question->endChoice(status == STATUS_OK || refused);
}

void ScreenMaster::onLinkBack()
{
    RankedLocker guard(lock);
    m_linkDown = false;
    // After a loss nobody asked for, the synchronisation that follows goes
    // home, taking the error screen with it. After an accepted power
    // command the outage lasts until that synchronisation has succeeded,
    // or a reboot's time has passed.
    if (!m_powerOutageTimer.isActive())
        clearAcceptedPower();
}

void ScreenMaster::onServiceGoHome()
{
    RankedLocker guard(lock);
    // Back after going down, and synchronised: the outage is over.
    if (!m_linkDown && m_powerLinkLost && m_powerOutageTimer.isActive()
        && DataManager::instance()->getDataInitialized())
        endPowerOutage();
    if (!outageHeld()) {
        onGotoHomeScreen();
        return;
    }
    // The job list beneath is empty while the service is gone and would not
    // say why: only what lies above the outage's screen goes.
    while (m_ScreenStack->count() >= 2 && m_ScreenStack->widget(m_ScreenStack->count() - 1) != m_outageScreen)
        onCloseScreen(m_ScreenStack->widget(m_ScreenStack->count() - 1));
}

void ScreenMaster::onSyncJobFailed(const QString& jobIdentifier, bool refused)
{
    RankedLocker guard(lock);
    qCDebug(lcUi).noquote() << QStringLiteral("Upload of %1 failed").arg(jobIdentifier);
    // A burst (Send All over refused jobs, Send tapped again and again) is
    // one notice, counting jobs, not requests; a notice taken or closed by
    // its screen ends the burst.
    keeperFollowsTop();
    if (!m_unanswered->find(UnansweredKeeper::UploadNotice)) {
        m_refusedUploads.clear();
        m_unconfirmedUploads.clear();
    }
    (refused ? m_unconfirmedUploads : m_refusedUploads).removeAll(jobIdentifier);
    QStringList& failed = refused ? m_refusedUploads : m_unconfirmedUploads;
    if (!failed.contains(jobIdentifier))
        failed.append(jobIdentifier);
    showUploadNotice();
}

QString ScreenMaster::uploadNoticeText() const
{
    const int refused = m_refusedUploads.size();
    const int unconfirmed = m_unconfirmedUploads.size();
    QStringList lines;
    if (refused == 1 && unconfirmed == 0)
        lines << tr("The job could not be sent to the server.");
    else if (refused == 1)
        lines << tr("One job could not be sent to the server.");
    else if (refused > 1)
        lines << tr("%1 jobs could not be sent to the server.").arg(refused);
    if (unconfirmed == 1 && refused == 0)
        lines << tr("The server did not confirm the job in time. Please send it again.");
    else if (unconfirmed == 1)
        lines << tr("The server did not confirm one job in time. Please send it again.");
    else if (unconfirmed > 1)
        lines << tr("The server did not confirm %1 jobs in time. Please send them again.").arg(unconfirmed);
    return lines.join(QLatin1Char(' '));
}

void ScreenMaster::showUploadNotice()
{
    if (m_refusedUploads.isEmpty() && m_unconfirmedUploads.isEmpty())
        return;
    if (auto* notice = qobject_cast<NotificationPopup*>(m_unanswered->find(UnansweredKeeper::UploadNotice))) {
        notice->setMessageText(uploadNoticeText());
        return;
    }
    // Named apart from the screens' own error popups. The upload may have
    // been asked for two minutes and several screens ago.
    m_unanswered->add(UnansweredKeeper::UploadNotice, tr("Error"), uploadNoticeText(),
                      QStringLiteral("UploadFailedPopup"));
}

void ScreenMaster::onShowNotice(const QString& header, const QString& message)
{
    RankedLocker guard(lock);
    // Named apart from the screens' own error popups, as the upload notice is.
    addNotice(header, message, QStringLiteral("NoticePopup"));
}

void ScreenMaster::onUnansweredGone(PopupPanel* popup, int kind, bool answered)
{
    RankedLocker guard(lock);
    // Taken: the next failed upload starts a new burst.
    if (kind == UnansweredKeeper::UploadNotice) {
        if (answered) {
            m_refusedUploads.clear();
            m_unconfirmedUploads.clear();
        }
        return;
    }
    if (kind != UnansweredKeeper::Notice)
        return;
    if (m_power.unread.removeAll(popup) > 0) {
        if (!answered) {
            // Not read: nothing goes. The question, if still up, is the
            // operator's again.
            qCInfo(lcUi).noquote() << QStringLiteral("Power command %1 not sent: its notice went unread")
                                          .arg(int(m_power.action));
            dropPowerChoice();
        } else if (m_power.unread.isEmpty()) {
            sendHeldPower();
        }
    }
    emit noticeGone(popup, answered);
}

ScreenMaster::NavigationScope::NavigationScope(ScreenMaster& master)
    : m_master(master)
{
    ++m_master.m_navigationDepth;
}

ScreenMaster::NavigationScope::~NavigationScope()
{
    if (--m_master.m_navigationDepth == 0)
        m_master.offerOnlineModeJob();
}

void ScreenMaster::offerOnlineModeJob()
{
    // Home with online mode on: the service may still hold its job (the
    // lock ended, the link came back, a measurement ran out of time, a
    // calibration or the job details went by). The data manager asks it and
    // brings the online screen back as when the service first imposed it.
    if (!m_ScreenStack || m_ScreenStack->count() != 1 || !UserParams::instance()->getLabModeEnabled())
        return;
    DataManager* data = DataManager::instance();
    postToThreadOf(data, [data] { data->showOnlineModeJobAgain(); });
}

void ScreenMaster::onDisplayCalibrationPopup()
{
    // A wizard already on the stack (its entry, its steps, or a self-test
    // run above them) is that calibration: no second one over it.
    for (QWidget* screen : screens()) {
        if (screen->objectName() == QLatin1String("CalibrationWizardScreen")
            || screen->objectName() == QLatin1String("CalibrationWizard"))
            return;
    }
    onAddScreenToStack(CAL_WIZARD_SCREEN_ID);
}

void ScreenMaster::onGotoLockScreen()
{
    RankedLocker guard(lock);
    if (!m_ScreenStack || m_ScreenStack->count() == 0)
        return;
    if (currentClassName() != QLatin1String("LockScreen"))
        onAddScreenToStack(LOCK_SCREEN_ID);
}

void ScreenMaster::onCloseLockScreen()
{
    RankedLocker guard(lock);
    NavigationScope scope(*this);
    if (!m_ScreenStack || m_ScreenStack->count() == 0)
        return;
    if (currentClassName() == QLatin1String("LockScreen")) {
        onCloseCurrentScreen();
        return;
    }
    for (int i = 0; i < m_ScreenStack->count(); ++i) {
        QWidget* screen = m_ScreenStack->widget(i);
        if (QLatin1String(screen->metaObject()->className()) == QLatin1String("LockScreen")) {
            onCloseScreen(screen);
            return;
        }
    }
}

void ScreenMaster::onGotoSyncScreen()
{
    RankedLocker guard(lock);
    if (!m_ScreenStack || m_ScreenStack->count() == 0)
        return;
    if (currentClassName() != QLatin1String("SyncScreen"))
        onAddScreenToStack(SYNC_SCREEN_ID);
}

bool ScreenMaster::onLoadLanguage(QString languageCode)
{
    RankedLocker guard(lock);
    QApplication::setFont(LocaleHelper::instance()->determineFontFromCountryCode(languageCode));
    // The code names a file: nothing but a language code may reach the path.
    static const QRegularExpression plainCode(QStringLiteral("^[A-Za-z]{1,8}([_-][A-Za-z0-9]{1,8})*$"));
    bool loaded = false;
    if (plainCode.match(languageCode).hasMatch())
        loaded = onLoadLanguageFile(devicePath(QStringLiteral("/opt/GUI/Languages/VelGuiApp_%1.qm").arg(languageCode)));
    else
        m_pTranslator->load(QString()); // drops the previous translation, as a failed load does
    StringTables::instance()->reTranslateStringTables();
    return loaded;
}

bool ScreenMaster::onLoadLanguageFile(QString languageFile)
{
    RankedLocker guard(lock);
    return m_pTranslator->load(languageFile);
}
