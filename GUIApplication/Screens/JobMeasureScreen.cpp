#include "JobMeasureScreen.h"

#include "DataManager.h"
#include "DeletePopup.h"
#include "FlickList.h"
#include "GUIAPI.h"
#include "JobKeypadScreen.h"
#include "JobMeasureListingHeader.h"
#include "JobSummaryEditSelectionItem.h"
#include "ListingHeader.h"
#include "Logging.h"
#include "OverridePopup.h"
#include "SampleListSelectionItem.h"
#include "SyncObject.h"
#include "SystemAPI.h"
#include "SystemStatus.h"
#include "UserParams.h"
#include "WebSyncButton.h"
#include "ui_JobMeasureScreen.h"

#include <QEvent>
#include <QKeyEvent>
#include <QListWidgetItem>

namespace {
constexpr int kSpinnerTop = 240;
constexpr int kFirstTagMaxLength = 20;
} // namespace

JobMeasureScreen::JobMeasureScreen(QWidget* parent)
    : DaddyPanel(TRANSITION_DIRECTION_IN_LEFT, parent)
    , ui(new Ui::JobMeasureScreen)
{
    ui->setupUi(this);
    // Closed once its job is gone: the notice saying so must be read first.
    setRefreshWaitsForJobGoneNotice(true);

    DataManager* data = DataManager::instance();
    connect(this, &DaddyPanel::ReadSwitchPressedSignal, this, &JobMeasureScreen::onReadSwitchPressed);
    connect(this, &JobMeasureScreen::quickLoadCurrentJobSamples, data, &DataManager::onQuickLoadCurrentJobSamples);
    connect(data, &DataManager::loadQuickCurrentJobSamplesComplete, this,
            &JobMeasureScreen::onQuickLoadCurrentJobSamplesComplete);
    connect(this, &JobMeasureScreen::syncJob, SyncObject::instance(), &SyncObject::onSyncJob);
    // Heard here once: the header is made again with every refresh.
    connect(SyncObject::instance(), &SyncObject::syncJobPercent, this, &JobMeasureScreen::onSyncJobPercent);
    connect(data, &DataManager::syncJobPercent, this, &JobMeasureScreen::onSyncJobPercent);
    // Direct: the sample view raises it in this thread, before it closes and
    // makes this screen active again.
    connect(API_SignalMaster::instance(), &API_SignalMaster::SampleCurrentDelete, this,
            &JobMeasureScreen::onSampleDeleteRequested, Qt::DirectConnection);

    m_spinnyCircle.setParent(this);
    m_spinnyCircle.move(width() / 2 - m_spinnyCircle.width() / 2, kSpinnerTop);
    m_spinnyCircle.hide();
    onUpdateScreen();
}

JobMeasureScreen::~JobMeasureScreen()
{
    delete ui;
}

FlickList* JobMeasureScreen::sampleList() const
{
    return ui->SampleList;
}

// ------------------------------------------------------------ refresh

void JobMeasureScreen::onUpdateScreen()
{
    // Asked to leave already: nothing more to show. While the notice that
    // its job is gone is shown, the refresh waits for the OK.
    if (isCloseRequested() || isRefreshHeld())
        return;
    const Job job = DataManager::instance()->getActiveJobObject();
    if (!job.isJobValid()) {
        CloseScreen();
        return;
    }
    if (m_deletePending) {
        // The job is still listed: the delete did not happen.
        m_deletePending = false;
        setEnabled(true);
    }

    m_spinnyCircle.show();
    m_spinnyCircle.raise();
    clearList();
    // From now on the screen shows this job, its buttons act on it.
    m_shownJobDBIndex = job.getDBIndex();

    const QString icon = job.isJobComplete() ? QStringLiteral(":/Assets/check_button.png")
                                             : QStringLiteral(":/Assets/next_button.png");
    QIcon buttonIcon;
    buttonIcon.addPixmap(QPixmap(icon), QIcon::Normal);
    buttonIcon.addPixmap(QPixmap(icon), QIcon::Disabled);
    ui->BtnNext->setIcon(buttonIcon);
    ui->labelSaveText->setText(job.isJobComplete() ? tr("Save") : tr("Measure"));

    emit quickLoadCurrentJobSamples();
}

void JobMeasureScreen::onQuickLoadCurrentJobSamplesComplete()
{
    onRefreshSampleList();
}

void JobMeasureScreen::clearList()
{
    // The rows go with the list; the upload row's index must not outlive it.
    ui->SampleList->clear();
    m_pHeader = nullptr;
    m_pWebSyncButton = nullptr;
    m_WebSyncButtonIndex = -1;
}

JobSummaryEditSelectionItem* JobMeasureScreen::addEditRow(const QString& description, const QString& value,
                                                          bool editable)
{
    auto* row = new JobSummaryEditSelectionItem(description, value, ui->SampleList->viewport(), editable);
    ui->SampleList->appendWidget(row);
    return row;
}

void JobMeasureScreen::onSyncJobPercent(const QString& jobIdentifier, bool complete, int percentComplete)
{
    if (m_pHeader)
        m_pHeader->onSyncJobPercent(jobIdentifier, complete, percentComplete);
}

void JobMeasureScreen::onRefreshSampleList()
{
    if (isCloseRequested())
        return;
    DataManager* data = DataManager::instance();
    UserParams* params = UserParams::instance();
    const Job job = data->getActiveJobObject();
    // Closing is the next refresh's business.
    if (!job.isJobValid())
        return;
    const unsigned int n = job.getNumSamples();
    m_spinnyCircle.hide();
    clearList();
    // The rows below are this job's: an edit they open is of this job.
    m_shownJobDBIndex = job.getDBIndex();

    m_pHeader = new JobMeasureListingHeader(tr("Job Details"), ui->SampleList->viewport());
    // Later changes come through onWifiStateChanged.
    m_pHeader->onWifiStateChanged(data->getSystemStatus().getWifiState());
    ui->SampleList->appendWidget(m_pHeader);

    const bool local = job.isTagEditable();
    JobSummaryEditSelectionItem* name =
        addEditRow(tr("Name:"), job.getDisplayName(), local || params->getDownloadedJobNameEditable());
    connect(name, &QPushButton::clicked, this, &JobMeasureScreen::onEditJobName);

    const bool attributesEditable = local || params->getDownloadedJobAttributesEditable();
    const bool notes = params->getDisplayEditFreeText();
    if (data->doesTagExist()) {
        void (JobMeasureScreen::*editSlots[])() = {&JobMeasureScreen::onEditTag1, &JobMeasureScreen::onEditTag2,
                                                &JobMeasureScreen::onEditTag3};
        for (int level = TAG_STATE_1; level <= TAG_STATE_3; ++level) {
            const TAG_STATES_T state = TAG_STATES_T(level);
            JobSummaryEditSelectionItem* tag = addEditRow(tr("%1:").arg(data->getTagStateName(state)),
                                                          job.getTagData(state).displayName, attributesEditable);
            if (state == TAG_STATE_1) {
                tag->setMaxTextLength(kFirstTagMaxLength);
                tag->setAutoSize(true);
            }
            if (state == TAG_STATE_3 && !notes)
                tag->setLastInList(true);
            connect(tag, &QPushButton::clicked, this, editSlots[level]);
        }
    }
    if (notes) {
        JobSummaryEditSelectionItem* row = addEditRow(tr("Notes:"), job.getNotes(), attributesEditable);
        row->setLastInList(true);
        connect(row, &QPushButton::clicked, this, &JobMeasureScreen::onEditFreeText);
    }

    m_pWebSyncButton = new WebSyncButton(ui->SampleList->viewport());
    m_pWebSyncButton->SetText(tr("Send Job To Server"));
    connect(m_pWebSyncButton, &QPushButton::clicked, this, &JobMeasureScreen::onWebSync);
    ui->SampleList->appendWidget(m_pWebSyncButton);
    m_WebSyncButtonIndex = ui->SampleList->count() - 1;
    onWifiStateChanged(data->getSystemStatus().getWifiState());
    if (!m_wifiConnected) {
        m_wifiConnected = true;
        connect(data, &DataManager::updateWifiState, this, &JobMeasureScreen::onWifiStateChanged);
    }

    switch (job.getJobAveragingMode()) {
    case JOB_AVG_MODE_SIMPLE_3:
    case JOB_AVG_MODE_SIMPLE_5:
    case JOB_AVG_MODE_SMC:
        ui->SampleList->appendWidget(new ListingHeader(job.getJobAveragingMode() == JOB_AVG_MODE_SMC
                                                           ? tr("SMC Results")
                                                           : tr("Average Results"),
                                                       ui->SampleList->viewport()));
        if (job.getAveragedSampleComplete())
            onAddSampleToList(uint(Job::kAveragedSampleIndex));
        break;
    default:
        ui->SampleList->appendWidget(new ListingHeader(tr("Measurements"),
                                                       tr("%1 of %2 completed").arg(n).arg(job.getJobSize()),
                                                       ui->SampleList->viewport()));
        for (unsigned int i = n; i > 0; --i)
            onAddSampleToList(i - 1);
        break;
    }
    ui->SampleList->scrollToTop();
}

void JobMeasureScreen::onAddSampleToList(uint sampleIndex)
{
    const UserParams* params = UserParams::instance();
    // Only when the sample view has a page to show.
    const bool clickable = params->getDisplayLABCH() || params->getDisplayRainbow() || params->getDisplayTexture();
    auto* row = new SampleListSelectionItem(int(sampleIndex), ui->SampleList->viewport(), clickable);
    ui->SampleList->appendWidget(row);
    connect(row, &QPushButton::clicked, this, &JobMeasureScreen::onSelectedSample);
}

void JobMeasureScreen::onWifiStateChanged(WIFI_STATUS_T status)
{
    if (m_pHeader)
        m_pHeader->onWifiStateChanged(status);
    if (m_WebSyncButtonIndex < 0 || m_WebSyncButtonIndex >= ui->SampleList->count())
        return;
    QListWidgetItem* item = ui->SampleList->item(m_WebSyncButtonIndex);
    if (!item || ui->SampleList->itemWidget(item) != m_pWebSyncButton)
        return;
    item->setHidden(!(status == WIFI_STATUS_CONNECTED && UserParams::instance()->getAllowSync()));
}

// ------------------------------------------------------------ samples, editors

void JobMeasureScreen::onSelectedSample()
{
    playSoundButtonClick();
    // The row selected its own sample by database index; gone since it was
    // built, there is none to open.
    if (!DataManager::instance()->getActiveSampleObject().isSampleValid()) {
        onMeasurementIssue(int(STATUS_SAMPLE_DOES_NOT_EXIST));
        return;
    }
    setEnabled(false);
    GotoScreen(SAMPLE_VIEW_SCREEN_ID);
}

void JobMeasureScreen::onEditJobName()
{
    playSoundButtonClick();
    openEditScreen(JOB_NAME_SCREEN_ID);
}

void JobMeasureScreen::onEditTag1()
{
    playSoundButtonClick();
    openEditScreen(UserParams::instance()->getUseFilterFile() ? JOB_TAGS_1_SCREEN_ID : JOB_TAGS_1_FREE_EDIT_SCREEN_ID);
}

void JobMeasureScreen::onEditTag2()
{
    playSoundButtonClick();
    openEditScreen(UserParams::instance()->getUseFilterFile() ? JOB_TAGS_2_SCREEN_ID : JOB_TAGS_2_FREE_EDIT_SCREEN_ID);
}

void JobMeasureScreen::onEditTag3()
{
    playSoundButtonClick();
    openEditScreen(UserParams::instance()->getUseFilterFile() ? JOB_TAGS_3_SCREEN_ID : JOB_TAGS_3_FREE_EDIT_SCREEN_ID);
}

void JobMeasureScreen::onEditFreeText()
{
    playSoundButtonClick();
    openEditScreen(JOB_FREE_TEXT_SCREEN_ID);
}

std::optional<Job> JobMeasureScreen::shownJob() const
{
    if (!m_shownJobDBIndex)
        return std::nullopt;
    return DataManager::instance()->getJobOfDBIndex(*m_shownJobDBIndex);
}

bool JobMeasureScreen::isJobEditConfirmed() const
{
    return m_editConfirmedDBIndex && m_editConfirmedDBIndex == m_shownJobDBIndex;
}

void JobMeasureScreen::openEditScreen(SCREEN_ID_T id)
{
    m_screenToOpen = id;
    const UserParams* params = UserParams::instance();
    const bool permitted = id == JOB_NAME_SCREEN_ID ? params->getDownloadedJobNameEditable()
                                                    : params->getDownloadedJobAttributesEditable();
    // The job whose row was tapped, not whichever is active by now: its
    // origin decides about the warning, and the editor is opened on it.
    const std::optional<Job> job = shownJob();
    if (!job)
        return;
    m_jobToEdit = job->getDBIndex();
    if (job->isTagEditable() || (permitted && isJobEditConfirmed()))
        onGotoEditScreen();
    else if (permitted)
        onShowEditablePopup();
}

void JobMeasureScreen::onShowEditablePopup()
{
    auto* popup = new OverridePopup(parentWidget());
    popup->setTitleText(tr("Warning"));
    popup->setBodyText(tr("This job was not created on the instrument. Are you sure you want to edit the job?"));
    popup->setConfirmButtonText(tr("Edit"));
    popup->setCancelButtonText(tr("Cancel"));
    connect(popup, &OverridePopup::confirmClicked, this, &JobMeasureScreen::onGotoEditScreen);
    connect(popup, &OverridePopup::confirmClicked, this, qOverload<PopupPanel*>(&DaddyPanel::onClosePopup));
    connect(popup, &PopupPanel::closePopup, this, qOverload<PopupPanel*>(&DaddyPanel::onClosePopup));
    onAddPopup(popup);
}

void JobMeasureScreen::onGotoEditScreen()
{
    // The warning may have been answered after the job went.
    bool listed = false;
    for (const Job& job : DataManager::instance()->getAllJobs())
        listed = listed || job.getDBIndex() == m_jobToEdit;
    if (!listed) {
        onMeasurementIssue(int(STATUS_JOB_DOES_NOT_EXIST));
        return;
    }
    setEnabled(false);
    {
        // The editor is built inside this call.
        const JobKeypadScreen::OpenedOn openedOn(m_jobToEdit);
        GotoScreen(m_screenToOpen);
    }
    m_editConfirmedDBIndex = m_jobToEdit;
}

std::optional<Job> JobMeasureScreen::shownJobOrSay()
{
    return listedJobOrSay(m_shownJobDBIndex);
}

void JobMeasureScreen::onWebSync()
{
    // The job shown, not whichever is active by now; by its name as listed
    // now, by which the service knows it.
    if (const std::optional<Job> job = shownJobOrSay())
        emit syncJob(job->getName());
}

// ------------------------------------------------------------ save, measure, delete

void JobMeasureScreen::on_BtnNext_clicked()
{
    playSoundButtonClick();
    // The job shown, not whichever is active by now.
    const std::optional<Job> job = shownJobOrSay();
    if (!job)
        return;
    if (!job->isJobComplete()) {
        measureShownJob(*job);
        return;
    }
    if (!SysAPI_SetJobSaved(job->getName())) {
        // Closing would tell the operator the job was saved.
        qCWarning(lcUi) << "Job details: the job could not be saved";
        showSaveFailedPopup();
        return;
    }
    CloseScreen();
}

void JobMeasureScreen::showSaveFailedPopup()
{
    sayToOperator(tr("Job Not Saved"), tr("The job could not be saved. Please try again."),
                  QStringLiteral("NotificationPopup"));
}

void JobMeasureScreen::on_BtnBack_clicked()
{
    createPopup();
}

void JobMeasureScreen::createPopup()
{
    playSoundButtonClick();
    // The job the question is about is the one shown, taken now: the
    // data-manager thread may make another job active before the tap on
    // Delete or before the operator answers.
    const std::optional<Job> shown = shownJobOrSay();
    if (!shown)
        return;
    const Job job = *shown;
    auto* popup = new DeletePopup(parentWidget());
    popup->setHeaderText(tr("Delete Job?"));
    popup->setMessageText(tr("The entire job and all samples will be permanently deleted."));
    connect(popup, &DeletePopup::confirmClicked, this, [this, job] { onDelete(job); });
    connect(popup, &DeletePopup::confirmClicked, this, qOverload<PopupPanel*>(&DaddyPanel::onClosePopup));
    connect(popup, &DeletePopup::cancelClicked, this, qOverload<PopupPanel*>(&DaddyPanel::onClosePopup));
    connect(popup, &PopupPanel::closePopup, this, qOverload<PopupPanel*>(&DaddyPanel::onClosePopup));
    onAddPopup(popup);
}

void JobMeasureScreen::onDelete(const Job& job)
{
    // A job no longer listed is not deleted.
    if (!listedJobOrSay(job.isJobValid() ? std::optional<int>(job.getDBIndex()) : std::nullopt))
        return;
    setEnabled(false);
    m_deletePending = true;
    // By its identity: the delete runs later, in the data-manager thread.
    API_SignalMaster::instance()->emitJobDeleteCurrent(job.getDBIndex());
}

void JobMeasureScreen::onSampleDeleteRequested()
{
    // The list still shows the deleted sample until the job is reloaded;
    // a tap on it would open whichever sample then takes its place.
    setEnabled(false);
    m_deletePending = true;
}

PopupPanel* JobMeasureScreen::onMeasurementIssue(int issue)
{
    PopupPanel* popup = DaddyPanel::onMeasurementIssue(issue);
    // A refused delete reports its issue and changes no job, so no reload
    // would ever come to enable the screen again.
    if (m_deletePending)
        onUpdateScreen();
    return popup;
}

// ------------------------------------------------------------ keys, activation, language

void JobMeasureScreen::measureShownJob(const Job& job)
{
    // The measure key and Measure under a cover (whoever added it) were not
    // meant for the job.
    if (isCovered())
        return;
    // The targeting screen measures the active job: make it the one shown.
    if (!DataManager::instance()->setActiveJobOfDBIndex(job.getDBIndex())) {
        onMeasurementIssue(int(STATUS_JOB_DOES_NOT_EXIST));
        return;
    }
    CloseAndGotoScreen(TARGETING_SCREEN_ID);
}

void JobMeasureScreen::onReadSwitchPressed()
{
    DataManager* data = DataManager::instance();
    const std::optional<Job> job = shownJob();
    if (job && data->getSystemStatus().getSystemState() == STATE_INIT && !job->isJobComplete())
        measureShownJob(*job);
}

void JobMeasureScreen::keyPressEvent(QKeyEvent* event)
{
    if (!GetActiveStatus()) {
        event->ignore();
        return;
    }
    if (event->key() == Qt::Key_Return) {
        const std::optional<Job> job = shownJob();
        if (job && !job->isJobComplete()) {
            onReadSwitchPressed();
            return;
        }
    }
    DaddyPanel::keyPressEvent(event);
}

void JobMeasureScreen::SetActiveStatus(bool active)
{
    DaddyPanel::SetActiveStatus(active);
    if (active && !m_deletePending)
        setEnabled(true);
}

void JobMeasureScreen::changeEvent(QEvent* event)
{
    DaddyPanel::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        const std::optional<Job> job = shownJob();
        if (job && !job->isJobComplete())
            ui->labelSaveText->setText(tr("Measure"));
    }
}
