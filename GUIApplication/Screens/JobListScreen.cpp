#include "JobListScreen.h"

#include "Commands.h"
#include "DataManager.h"
#include "DeletePopup.h"
#include "DevicePath.h"
#include "FlickList.h"
#include "GUIAPI.h"
#include "JobActionsPopup.h"
#include "JobListQuickSelectionItem.h"
#include "JobListSelectionItem.h"
#include "Logging.h"
#include "StatusBar.h"
#include "SyncObject.h"
#include "StartupMark.h"
#include "SystemOutCommands.h"
#include "SystemStatus.h"
#include "TargetingOutCommands.h"
#include "UserParams.h"
#include "WebSyncButton.h"
#include "ui_JobListScreen.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QFontMetrics>
#include <QListWidgetItem>
#include <QPointer>
#include <QStyle>

namespace {

// The display controller is woken by this text written to its node.
const char kDisplayNode[] = "/dev/ili9486";

int s_initDelayMs = JobListScreen::kInitDelayMs;

SYSTEM_STATE_T askServiceState()
{
    SystemStatus status;
    CmdOut_GetState(status);
    // After a failure the record keeps its default, which is not idle.
    return status.getSystemState();
}

} // namespace

JobListScreen::JobListScreen(QWidget* parent)
    : DaddyPanel(TRANSITION_EFFECT_FADE, parent)
    , ui(new Ui::JobListScreen)
{
    wakeDisplayController();
    ui->setupUi(this);

    DataManager* data = DataManager::instance();
    SyncObject* sync = SyncObject::instance();
    m_initTimer.setParent(this);
    connect(&m_initTimer, &QTimer::timeout, this, &JobListScreen::onInit);
    connect(data, &DataManager::DataBaseWiped, this, &JobListScreen::onUpdateScreen);
    connect(this, &JobListScreen::updateJobInfos, data, &DataManager::onUpdateJobInfos);
    connect(this, &JobListScreen::CreateNewJob, data, &DataManager::onCreateNewJob);
    connect(this, &JobListScreen::syncJob, sync, &SyncObject::onSyncJob);
    connect(this, &JobListScreen::syncAllJobs, sync, &SyncObject::onSyncAllJobs);
    // Heard here once for all rows: a connection of each row's own to these
    // threads would be made and dropped with every row.
    connect(sync, &SyncObject::syncJobPercent, this, &JobListScreen::onSyncJobPercent);
    connect(data, &DataManager::syncJobPercent, this, &JobListScreen::onSyncJobPercent);
    connect(data, &DataManager::jobCreated, this, &JobListScreen::onJobCreated);
    connect(data, &DataManager::DataManagerInitComplete, this, &JobListScreen::onInit);
    connect(data, &DataManager::jobInfosReloaded, this, &JobListScreen::onJobInfosReloaded);

    onUpdateTitleBar();
    onUpdateTabTitles();

    m_jobQuickItem = new JobListQuickSelectionItem(this);
    ui->JobListComplete->appendWidget(m_jobQuickItem);
    ui->JobListComplete->item(0)->setHidden(true);
    connect(m_jobQuickItem, &QPushButton::clicked, this, &JobListScreen::onDeleteCompletedJobs);
    m_pWebSyncButton = new WebSyncButton(this);
    connect(m_pWebSyncButton, &QPushButton::clicked, this, &JobListScreen::onJobSyncAll);
    ui->JobListComplete->appendWidget(m_pWebSyncButton);
    m_WebSyncButtonIndex = ui->JobListComplete->count() - 1;
    ui->JobListComplete->item(m_WebSyncButtonIndex)->setHidden(true);

    onWifiStateChanged(data->getSystemStatus().getWifiState());
    connect(data, &DataManager::updateWifiState, this, &JobListScreen::onWifiStateChanged);

    m_initTimer.setSingleShot(true);
    m_initTimer.start(s_initDelayMs);

    stateChanged(true);
    stateChanged(false);
}

JobListScreen::~JobListScreen()
{
    delete ui;
}

void JobListScreen::wakeDisplayController()
{
    // Written straight to the node, never through a shell; a node that is
    // not there is never created.
    QFile node(devicePath(QString::fromLatin1(kDisplayNode)));
    if (!node.open(QIODevice::WriteOnly | QIODevice::ExistingOnly | QIODevice::Unbuffered)) {
        qCInfo(lcUi) << "Display controller not woken:" << node.fileName() << node.errorString();
        return;
    }
    if (node.write("INIT\n") != 5)
        qCInfo(lcUi) << "Display controller not woken:" << node.fileName() << node.errorString();
}

void JobListScreen::setInitDelay(int ms)
{
    s_initDelayMs = qMax(0, ms);
}

void JobListScreen::setStateWait(int pollMs, int limitMs)
{
    m_statePollMs = qMax(1, pollMs);
    m_stateWaitLimitMs = qMax(0, limitMs);
}

StatusBar* JobListScreen::statusBar() const
{
    return ui->StatusBarBtn;
}

FlickList* JobListScreen::openList() const
{
    return ui->JobList;
}

FlickList* JobListScreen::completedList() const
{
    return ui->JobListComplete;
}

JobListSelectionItem* JobListScreen::openRow(int jobIndex) const
{
    return m_openRows.value(jobIndex, nullptr);
}

JobListSelectionItem* JobListScreen::completedRow(int jobIndex) const
{
    return m_completedRows.value(jobIndex, nullptr);
}

bool JobListScreen::isRowShown(FlickList* list, QWidget* row)
{
    for (int i = 0; i < list->count(); ++i) {
        if (list->itemWidget(list->item(i)) == row)
            return !list->item(i)->isHidden();
    }
    return false;
}

// ------------------------------------------------------------ start-up

void JobListScreen::showEvent(QShowEvent* event)
{
    DaddyPanel::showEvent(event);
    // Once per screen: a second client would leave the first one's socket
    // and watchdog running.
    if (!m_linkStarted) {
        m_linkStarted = true;
        Commands::instance()->Init();
    }
}

void JobListScreen::onInit()
{
    m_ready = true;
    onUpdateScreen();
    DataManager* data = DataManager::instance();
    if (data->getDataInitialized() && !data->doesTagExist())
        onShowTagInvalidPopup();
    ui->BtnAddJob->setEnabled(true);
    onAllowSettingsBtn();
}

void JobListScreen::onAllowSettingsBtn()
{
    ui->BtnSettings->setEnabled(true);
}

void JobListScreen::SetActiveStatus(bool active)
{
    // The stack makes every screen inactive before it activates the top one
    // again; only another screen on top means the operator has left (outside
    // a stack, being made inactive does).
    if (!active && !(screenManager() && isOnTop()))
        m_idleWaitWanted = false;
    DaddyPanel::SetActiveStatus(active);
    if (active)
        setEnabled(true);
    if (!m_ready)
        return;
    DataManager* data = DataManager::instance();
    data->setFullJobUpdateFlag(active);
    if (!active)
        return;
    // Home after a synchronisation that has just read every job (a lost
    // connection comes back): show that list, do not read it a second time.
    if (data->takeSynchronisedJobList()) {
        onUpdateScreen();
        return;
    }
    if (data->getAllJobs().size() > kManyJobs) {
        onShowSyncScreen();
        m_asyncReloadPending = true;
        emit updateJobInfos();
    } else {
        data->updateJobInfos();
    }
}

void JobListScreen::onJobInfosReloaded(bool ok)
{
    Q_UNUSED(ok)
    // A successful reload has rebuilt the lists already; a failed one must
    // not leave the overlay covering the screen.
    if (m_asyncReloadPending) {
        m_asyncReloadPending = false;
        onCloseSyncScreen();
    }
}

// ------------------------------------------------------------ rebuild

JobListSelectionItem* JobListScreen::makeRow(int jobIndex, FlickList* list, void (JobListScreen::*tapSlot)(const Job&))
{
    // Born in the list's viewport: moved there later, every row would have
    // its style sheets resolved twice.
    auto* row = new JobListSelectionItem(jobIndex, list->viewport());
    // Later changes come through onWifiStateChanged.
    row->onWifiStateChanged(DataManager::instance()->getSystemStatus().getWifiState());
    // Each tap acts on the job the row shows, not on whichever job is active
    // by then.
    const auto withRowJob = [this, row](void (JobListScreen::*slot)(const Job&)) {
        return [this, row, slot] { (this->*slot)(row->job()); };
    };
    connect(row, &JobListSelectionItem::deleteJob, this, withRowJob(&JobListScreen::onDeleteJob));
    connect(row, &JobListSelectionItem::jobClicked, this, withRowJob(&JobListScreen::onJobClicked));
    connect(row, &JobListSelectionItem::startJob, this, withRowJob(&JobListScreen::onStartJob));
    connect(row, &QPushButton::clicked, this, withRowJob(tapSlot));
    list->appendWidget(row);
    list->item(list->count() - 1)->setHidden(true);
    return row;
}

void JobListScreen::onUpdateScreen()
{
    // m_rebuilding as well as m_ready: an initialisation arriving during the
    // event processing below sets m_ready again and must not start a second
    // rebuild inside this one.
    if (m_rebuilding) {
        // The jobs changed again while this rebuild processes events: one
        // more rebuild follows it, so the last change is never lost.
        m_rebuildPending = true;
        return;
    }
    if (!GetActiveStatus() || !m_ready)
        return;
    // Shown while active: the synchronisation's list needs no more sparing
    // at a later return to this screen.
    DataManager::instance()->takeSynchronisedJobList();
    m_ready = false;
    m_rebuilding = true;
    QPointer<JobListScreen> self(this);

    const QVector<Job> jobs = DataManager::instance()->getAllJobs();
    const int n = jobs.size();
    const bool manyNewRows = n > ui->JobList->count() + kManyJobs;
    if (manyNewRows)
        onShowSyncScreen();
    else
        onCloseSyncScreen();

    const int step = qMax(1, n / 8);
    for (int i = 0; i < n; ++i) {
        if (i < m_openRows.size())
            continue;
        // A tap on an open job's row selects it; one on a completed job's row
        // asks what to do with it.
        m_openRows.append(makeRow(i, ui->JobList, &JobListScreen::onSelectedJob));
        m_completedRows.append(makeRow(i, ui->JobListComplete, &JobListScreen::onJobClicked));

        if (manyNewRows && i % step == 0) {
            // Keeps the overlay alive; re-entry returns at once (m_ready).
            QCoreApplication::processEvents();
            if (!self)
                return;
        }
    }

    m_numCompletedJobs = 0;
    m_numOpenJobs = 0;
    // Row r of the open list is job r; row r + 2 of the completed list is
    // job r (after the delete-all and send-all rows).
    for (int i = 0; i < m_openRows.size(); ++i) {
        QListWidgetItem* openItem = ui->JobList->item(i);
        QListWidgetItem* doneItem = ui->JobListComplete->item(i + 2);
        if (i >= n) {
            openItem->setHidden(true);
            doneItem->setHidden(true);
            continue;
        }
        const Job& job = jobs.at(i);
        JobListSelectionItem* row;
        if (job.isJobComplete()) {
            ++m_numCompletedJobs;
            doneItem->setHidden(false);
            openItem->setHidden(true);
            row = m_completedRows.at(i);
        } else {
            ++m_numOpenJobs;
            doneItem->setHidden(true);
            openItem->setHidden(false);
            row = m_openRows.at(i);
        }
        row->setJob(job);
        row->onUpdateFields();
    }

    ui->JobListComplete->item(0)->setHidden(m_numCompletedJobs < 2);
    // The rows were told the state when made and at every change since.
    showSendAllRow(DataManager::instance()->getSystemStatus().getWifiState());
    onUpdateTitleBar();
    onUpdateTabTitles();

    if (m_currentlyViewingJob < ui->JobListComplete->count())
        ui->JobListComplete->scrollToItem(ui->JobListComplete->item(m_currentlyViewingJob),
                                          QAbstractItemView::EnsureVisible);
    m_currentlyViewingJob = 0;

    if (manyNewRows)
        onCloseSyncScreen();
    if (!m_startupPlayed) {
        m_startupPlayed = true;
        playSoundDeviceReady();
    }
    // Only with the variable set (the start-up benchmark): the first frame
    // that shows what the service holds.
    if (!m_startupMarked && DataManager::instance()->getDataInitialized()) {
        m_startupMarked = true;
        StartupMark::armFromEnvironment(startupMarkTarget());
    }
    m_rebuilding = false;
    m_ready = true;
    if (m_rebuildPending) {
        m_rebuildPending = false;
        QMetaObject::invokeMethod(this, &JobListScreen::onUpdateScreen, Qt::QueuedConnection);
    }
}

QWidget* JobListScreen::startupMarkTarget() const
{
    // The first row of the tab in view; with none, that tab's count.
    FlickList* list = m_showCompleted ? ui->JobListComplete : ui->JobList;
    const QVector<JobListSelectionItem*>& rows = m_showCompleted ? m_completedRows : m_openRows;
    const int firstJobRow = m_showCompleted ? 2 : 0;
    for (int i = 0; i < rows.size(); ++i) {
        if (!list->item(i + firstJobRow)->isHidden())
            return rows.at(i);
    }
    return m_showCompleted ? ui->BtnRightTab : ui->BtnLeftTab;
}

// ------------------------------------------------------------ tabs and title

void JobListScreen::setButtonState(XPushButton* button, bool selected)
{
    button->setProperty("selected", selected);
    button->style()->unpolish(button);
    button->style()->polish(button);
    button->update();
}

void JobListScreen::stateChanged(bool showCompleted)
{
    if (showCompleted == m_showCompleted)
        return;
    setButtonState(ui->BtnLeftTab, !showCompleted);
    setButtonState(ui->BtnRightTab, showCompleted);
    ui->JobList->setVisible(!showCompleted);
    ui->JobListComplete->setVisible(showCompleted);
    m_showCompleted = showCompleted;
}

void JobListScreen::on_BtnLeftTab_clicked()
{
    playSoundButtonClick();
    stateChanged(false);
}

void JobListScreen::on_BtnRightTab_clicked()
{
    playSoundButtonClick();
    stateChanged(true);
}

void JobListScreen::onUpdateTabTitles()
{
    ui->BtnLeftTab->setText(tr("Open (%1)").arg(m_numOpenJobs));
    ui->BtnRightTab->setText(tr("Complete (%1)").arg(m_numCompletedJobs));
}

void JobListScreen::onUpdateTitleBar()
{
    const int width = QFontMetrics(ui->TxtTitle->font()).horizontalAdvance(ui->TxtTitle->text());
    const QRect icon = ui->IcnTitle->geometry();
    ui->IcnTitle->setGeometry(170 - width / 2 - icon.width(), icon.y(), icon.width(), icon.height());
    ui->retranslateUi(this);
}

void JobListScreen::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        onUpdateTitleBar();
        onUpdateTabTitles();
    }
    DaddyPanel::changeEvent(event);
}

// ------------------------------------------------------------ Wi-Fi

void JobListScreen::onWifiStateChanged(WIFI_STATUS_T status)
{
    showSendAllRow(status);
    for (JobListSelectionItem* row : qAsConst(m_openRows))
        row->onWifiStateChanged(status);
    for (JobListSelectionItem* row : qAsConst(m_completedRows))
        row->onWifiStateChanged(status);
}

void JobListScreen::showSendAllRow(WIFI_STATUS_T status)
{
    const bool show = status == WIFI_STATUS_CONNECTED && UserParams::instance()->getAllowSync()
        && ui->JobListComplete->count() > m_WebSyncButtonIndex + 1;
    ui->JobListComplete->item(m_WebSyncButtonIndex)->setHidden(!show);
}

void JobListScreen::onSyncJobPercent(const QString& jobIdentifier, bool complete, int percentComplete)
{
    for (JobListSelectionItem* row : qAsConst(m_openRows))
        row->onSyncJobPercent(jobIdentifier, complete, percentComplete);
    for (JobListSelectionItem* row : qAsConst(m_completedRows))
        row->onSyncJobPercent(jobIdentifier, complete, percentComplete);
}

void JobListScreen::onJobSyncAll()
{
    emit syncAllJobs();
}

// ------------------------------------------------------------ rows

void JobListScreen::onSelectedJob(const Job& job)
{
    playSoundButtonClick();
    if (UserParams::instance()->getEnableViewMeasurements())
        onShowJobActionsPopup(job);
    else
        enterTargetingMode(job);
}

void JobListScreen::onStartJob(const Job& job)
{
    playSoundButtonClick();
    enterTargetingMode(job);
}

void JobListScreen::onJobClicked(const Job& job)
{
    playSoundButtonClick();
    if (UserParams::instance()->getEnableViewMeasurements())
        onShowJobActionsPopup(job);
    else if (const std::optional<Job> listed = listedJob(job))
        onShowDeleteJobsPopup(*listed);
}

void JobListScreen::onDeleteJob(const Job& job)
{
    playSoundButtonClick();
    if (const std::optional<Job> listed = listedJob(job))
        onShowDeleteJobsPopup(*listed);
}

void JobListScreen::onDeleteCompletedJobs()
{
    playSoundButtonClick();
    onShowDeleteCompletedJobsPopup();
}

// ------------------------------------------------------------ targeting

void JobListScreen::enterTargetingMode(const Job& job)
{
    // The targeting screen measures the active job.
    if (!selectShownJob(job))
        return;
    DataManager* data = DataManager::instance();
    // The room of that job, found by its database index as its room is read:
    // a re-read since the selection may have put another job in its place.
    const std::optional<bool> room = data->isThereEnoughRoomToMeasureJobOfDBIndex(job.getDBIndex());
    if (!room) {
        onMeasurementIssue(int(STATUS_JOB_DOES_NOT_EXIST));
        return;
    }
    if (!*room) {
        onShowMeasuresFullPopup();
        return;
    }
    if (data->getCalState().nextExternalWhiteCal > 0) {
        data->turnOffLabMode(true);
        GotoScreen(TARGETING_SCREEN_ID);
    } else {
        DaddyPanel::onGotoScreen(CAL_WIZARD_SCREEN_ID);
    }
}

void JobListScreen::GotoScreen(SCREEN_ID_T id)
{
    if (id != TARGETING_SCREEN_ID) {
        DaddyPanel::GotoScreen(id);
        return;
    }
    // The wait already running opens the targeting screen once.
    if (m_waitingForIdle)
        return;
    SYSTEM_STATE_T state = askServiceState();
    if (state == STATE_TARGETING) {
        // A targeting mode left behind would make every open-job tap wait.
        CmdOut_StopTargetingMode();
        state = askServiceState();
    }
    if (state == STATE_INIT) {
        DaddyPanel::GotoScreen(id);
        return;
    }

    // The waits below process events, and a state change closes the overlay
    // that covers the list: no row starts a second wait meanwhile, and
    // leaving the list ends this one.
    QPointer<JobListScreen> self(this);
    m_waitingForIdle = true;
    m_idleWaitWanted = true;
    setRowsEnabled(false);
    onShowCalScreen();
    QElapsedTimer elapsed;
    elapsed.start();
    while (state != STATE_INIT && elapsed.elapsed() < m_stateWaitLimitMs) {
        Delay(unsigned(m_statePollMs));
        if (!self)
            return;
        if (!m_idleWaitWanted || !GetActiveStatus())
            break;
        state = askServiceState();
        if (state == STATE_TARGETING) {
            CmdOut_StopTargetingMode();
            state = askServiceState();
        }
    }
    m_waitingForIdle = false;
    setRowsEnabled(true);
    onCloseCalScreen();
    if (state == STATE_INIT && m_idleWaitWanted && GetActiveStatus())
        DaddyPanel::GotoScreen(id);
}

void JobListScreen::setRowsEnabled(bool enabled)
{
    ui->JobList->setEnabled(enabled);
    ui->JobListComplete->setEnabled(enabled);
}

// ------------------------------------------------------------ new job, settings

void JobListScreen::on_BtnAddJob_clicked()
{
    playSoundButtonClick();
    DataManager* data = DataManager::instance();
    if (!data->getDataInitialized())
        return;
    if (UserParams::instance()->getLabModeEnabled())
        data->turnOffLabMode(true);
    if (!data->isThereEnoughRoomToAddJob()) {
        onShowJobsFullPopup();
        return;
    }
    if (data->getCalState().nextExternalWhiteCal <= 0) {
        DaddyPanel::onGotoScreen(CAL_WIZARD_SCREEN_ID);
        return;
    }
    if (data->getAllJobs().size() > kManyJobs)
        onShowSyncScreen();
    setEnabled(false);
    emit CreateNewJob();
}

void JobListScreen::onJobCreated(int jobDBIndex)
{
    DataManager* data = DataManager::instance();
    // By its database index: a re-read since the creation may have sorted
    // another job into the place it had then. A job gone meanwhile selects
    // none.
    data->setActiveJobOfDBIndex(jobDBIndex);
    // Closed on both outcomes: a failed creation must not leave it up.
    onCloseSyncScreen();
    if (data->getActiveJob() != DataManager::kNoIndex) {
        DaddyPanel::onGotoScreen(TARGETING_SCREEN_ID);
    } else {
        setEnabled(true);
    }
}

void JobListScreen::on_BtnSettings_clicked()
{
    playSoundButtonClick();
    setEnabled(false);
    GotoScreen(CONFIG_MAIN_SCREEN_ID);
}

// ------------------------------------------------------------ actions popup

void JobListScreen::onShowJobActionsPopup(const Job& job)
{
    // The popup is built for the active job: the row's, selected again, as a
    // job gone since the row was shown is said at the tap.
    if (!selectShownJob(job))
        return;
    auto* popup = new JobActionsPopup(parentWidget());
    // Every action is of the job the popup shows, the row tapped: the
    // data-manager thread may make another job active, or a re-read move
    // this one, before the tap on it.
    const Job shown = popup->job();
    connect(popup, &JobActionsPopup::jobViewEditStart, this, [this, shown] { onJobViewEditStart(shown); });
    connect(popup, &JobActionsPopup::jobViewEditStart, this, qOverload<>(&DaddyPanel::onClosePopup));
    connect(popup, &JobActionsPopup::deleteJob, this, [this, shown] { onShowDeleteJobsPopup(shown); });
    connect(popup, &JobActionsPopup::deleteJob, this, qOverload<>(&DaddyPanel::onClosePopup));
    connect(popup, &JobActionsPopup::copyJob, this, [this, shown] { onCopyJob(shown); });
    connect(popup, &JobActionsPopup::copyJob, this, qOverload<>(&DaddyPanel::onClosePopup));
    connect(popup, &JobActionsPopup::syncJob, this, [this, shown] { onSyncJob(shown); });
    connect(popup, &JobActionsPopup::syncJob, this, qOverload<>(&DaddyPanel::onClosePopup));
    connect(popup, &PopupPanel::closePopup, this, &JobListScreen::onClosePopup);
    onAddPopup(popup);
}

std::optional<Job> JobListScreen::listedJob(const Job& job)
{
    return listedJobOrSay(job.isJobValid() ? std::optional<int>(job.getDBIndex()) : std::nullopt);
}

bool JobListScreen::selectShownJob(const Job& job)
{
    const int jobDBIndex = job.isJobValid() ? job.getDBIndex() : DataManager::kNoJobDBIndex;
    if (DataManager::instance()->setActiveJobOfDBIndex(jobDBIndex))
        return true;
    onMeasurementIssue(int(STATUS_JOB_DOES_NOT_EXIST));
    return false;
}

void JobListScreen::onJobViewEditStart(const Job& job)
{
    DataManager* data = DataManager::instance();
    data->turnOffLabMode(true);
    if (!selectShownJob(job))
        return;
    if (data->getActiveJobObject().isJobComplete()) {
        onGotoJobSummaryScreen();
    } else {
        // After the popup has gone: the wait for the idle state processes
        // events, and must not run inside the signal of a popup being closed.
        // The job is selected again then: another may have been made active
        // meanwhile.
        QMetaObject::invokeMethod(
            this, [this, job] { enterTargetingMode(job); }, Qt::QueuedConnection);
    }
}

void JobListScreen::onGotoJobSummaryScreen()
{
    GotoScreen(JOB_MEASURE_SCREEN_ID);
}

void JobListScreen::onCopyJob(const Job& job)
{
    if (!listedJob(job))
        return;
    DataManager* data = DataManager::instance();
    // A copy is a new job: the same room check as Add Job.
    if (!data->isThereEnoughRoomToAddJob()) {
        onShowJobsFullPopup();
        return;
    }
    // By its database index, found when the copy is made: the room check
    // asked the service, and a re-read meanwhile may have moved the list.
    data->copyJobOfDBIndex(job.getDBIndex());
}

void JobListScreen::onSyncJob(const Job& job)
{
    // Its name as listed now: the identifier by which the service knows it.
    const std::optional<Job> listed = listedJob(job);
    if (!listed)
        return;
    emit syncJob(listed->getName());
}

// ------------------------------------------------------------ delete popups

void JobListScreen::showDeletePopup(const QString& header, const QString& message,
                                    const std::function<void()>& confirmed)
{
    auto* popup = new DeletePopup(parentWidget());
    popup->setHeaderText(header);
    popup->setMessageText(message);
    connect(popup, &DeletePopup::confirmClicked, this, confirmed);
    connect(popup, &DeletePopup::confirmClicked, this, &JobListScreen::onClosePopup);
    connect(popup, &DeletePopup::cancelClicked, this, &JobListScreen::onClosePopup);
    connect(popup, &PopupPanel::closePopup, this, &JobListScreen::onClosePopup);
    onAddPopup(popup);
}

void JobListScreen::onShowDeleteJobsPopup(const Job& job)
{
    // The question carries its job: the data-manager thread may make
    // another job active before the operator answers.
    showDeletePopup(tr("Delete Job?"), tr("The entire job and all samples will be permanently deleted."),
                    [this, job] { onDeleteJobConfirmed(job); });
}

void JobListScreen::onShowDeleteCompletedJobsPopup()
{
    QVector<int> complete;
    for (const Job& job : DataManager::instance()->getAllJobs()) {
        if (job.isJobComplete())
            complete << job.getDBIndex();
    }
    showDeletePopup(tr("Delete All Completed Jobs?"), tr("All completed jobs will be permanently deleted."),
                    [this, complete] { onDeleteJobsCompletedConfirmed(complete); });
}

void JobListScreen::onDeleteJobConfirmed(const Job& job)
{
    // A job no longer listed is not deleted.
    if (!listedJob(job))
        return;
    // Where the job stands now, for the row to show after the reload.
    const QVector<Job> jobs = DataManager::instance()->getAllJobs();
    int place = -1;
    for (int i = 0; i < jobs.size() && place < 0; ++i) {
        if (jobs.at(i).getDBIndex() == job.getDBIndex())
            place = i;
    }
    m_currentlyViewingJob = 0;
    // The first three job rows are not looked at: a delete there returns the
    // list to its top.
    for (int r = 5; r < ui->JobListComplete->count(); ++r) {
        auto* row = qobject_cast<JobListSelectionItem*>(ui->JobListComplete->getWidget(r));
        if (row && row->getJobIndex() == place) {
            m_currentlyViewingJob = r - 1;
            break;
        }
    }
    // By its identity: the data-manager thread runs the delete later.
    API_SignalMaster::instance()->emitJobDeleteCurrent(job.getDBIndex());
}

void JobListScreen::onDeleteJobsCompletedConfirmed(const QVector<int>& jobDBIndexes)
{
    API_SignalMaster::instance()->emitJobDeleteAllCompleted(jobDBIndexes);
}

// ------------------------------------------------------------ full popups

PopupPanel* JobListScreen::showFullPopup(const QString& message)
{
    return sayToOperator(tr("Instrument Is Full"), message, QStringLiteral("NotificationPopup"));
}

void JobListScreen::onShowJobsFullPopup()
{
    showFullPopup(tr("A new job cannot be created until one or more existing jobs are removed from the instrument."));
}

void JobListScreen::onShowMeasuresFullPopup()
{
    showFullPopup(tr("There is not enough memory to complete the requested Job. Please remove existing jobs to "
                     "free up memory."));
}

void JobListScreen::onClosePopup(PopupPanel* popup)
{
    DaddyPanel::onClosePopup(popup);
}

// ------------------------------------------------------------ system state

void JobListScreen::onUpdateSystemState(SYSTEM_STATE_T systemState)
{
    DaddyPanel::onUpdateSystemState(systemState);
    if (GetActiveStatus() && (systemState == STATE_POWER_UP || systemState == STATE_CALIBRATING)
        && !m_calScreenShown) {
        onShowCalScreen();
        m_calScreenShown = true;
    }
}
