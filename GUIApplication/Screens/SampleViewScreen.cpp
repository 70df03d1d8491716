#include "SampleViewScreen.h"
#include "ui_SampleViewScreen.h"

#include "DataManager.h"
#include "DeleteSamplePopup.h"
#include "GUIAPI.h"
#include "Job.h"
#include "Logging.h"
#include "SampleViewPageContainer.h"
#include "UserParams.h"

#include <QEvent>

SampleViewScreen::SampleViewScreen(QWidget* parent)
    : DaddyPanel(TRANSITION_DIRECTION_IN_LEFT, parent)
    , ui(new Ui::SampleViewScreen)
{
    DataManager* data = DataManager::instance();
    const unsigned int sampleIndex = data->getActiveSample();
    ui->setupUi(this);
    setObjectName(QStringLiteral("SampleViewScreen"));
    // Closed once its sample is gone: the notice that its job went must be
    // read first.
    setRefreshWaitsForJobGoneNotice(true);
    // The pages come with the screen and cover the spinner behind them:
    // turning there it would cost a timer for as long as the view is open.
    ui->spinner->hide();

    const Sample sample = data->getActiveSampleObject();
    const Job job = data->getActiveJobObject();
    if (sample.isSampleValid() && job.isJobValid()) {
        m_jobDBIndex = job.getDBIndex();
        m_sampleDBIndex = sample.getSampleInfo().dbIndex;
        m_averaged = sampleIndex == unsigned(Job::kAveragedSampleIndex);
    }
    if (sample.isSampleValid()) {
        setTitle(sample.getTimeStampString(UserParams::instance()->getTimeFormat()));
        ui->labelNumber->setText(sampleIndex == unsigned(Job::kAveragedSampleIndex) ? QStringLiteral("1")
                                                                                     : QString::number(sampleIndex + 1));
    } else {
        // The form's sample texts must not pass for a sample's.
        setTitle(QString());
        ui->labelNumber->setText(QString());
    }

    connect(ui->PageContainer, &SampleViewPageContainer::gotoImageViewScreen, this,
            &SampleViewScreen::onGotoImageViewScreen);
    connect(this, &DaddyPanel::pageInView, ui->PageContainer, &SampleViewPageContainer::onPageInView);
}

SampleViewScreen::~SampleViewScreen()
{
    delete ui;
}

SampleViewPageContainer* SampleViewScreen::pageContainer() const
{
    return ui->PageContainer;
}

void SampleViewScreen::setTitle(const QString& title)
{
    ui->labelTimestamp->setText(title);
}

void SampleViewScreen::on_BtnBack_clicked()
{
    playSoundButtonClick();
    CloseScreen();
}

void SampleViewScreen::on_BtnTrash_clicked()
{
    playSoundButtonClick();
    createPopup();
}

bool SampleViewScreen::showsItsSample(Job* job, unsigned int* sampleIndex, Sample* sample) const
{
    if (!m_jobDBIndex)
        return false;
    // Three reads, each under the lock: whatever changes between them, what
    // passes is this view's own job and sample by database index.
    DataManager* data = DataManager::instance();
    const Job active = data->getActiveJobObject();
    const unsigned int index = data->getActiveSample();
    const Sample selected = data->getActiveSampleObject();
    if (!active.isJobValid() || active.getDBIndex() != *m_jobDBIndex || !selected.isSampleValid()
        || selected.getSampleInfo().dbIndex != m_sampleDBIndex
        || (index == unsigned(Job::kAveragedSampleIndex)) != m_averaged)
        return false;
    if (job)
        *job = active;
    if (sampleIndex)
        *sampleIndex = index;
    if (sample)
        *sample = selected;
    return true;
}

void SampleViewScreen::createPopup()
{
    // Its job gone since the view opened: said, and the view closes after
    // the OK.
    if (m_jobDBIndex && !listedJobOrSay(m_jobDBIndex))
        return;
    // The sample the question is about is this view's, taken now: a re-read
    // before the operator answers may move another sample to its place. A
    // selection that no longer names it (the sample gone, another job made
    // active) closes the view instead.
    Job job;
    unsigned int sampleIndex = DataManager::kNoIndex;
    Sample sample;
    if (!showsItsSample(&job, &sampleIndex, &sample)) {
        qCInfo(lcUi) << "Sample view: its sample is no longer the one selected";
        CloseScreen();
        return;
    }
    auto* popup = new DeleteSamplePopup(parentWidget());
    connect(popup, &DeleteSamplePopup::confirmClicked, this,
            [this, job, sampleIndex, sample] { onDelete(job, sampleIndex, sample); });
    connect(popup, &DeleteSamplePopup::confirmClicked, this, qOverload<PopupPanel*>(&DaddyPanel::onClosePopup));
    connect(popup, &DeleteSamplePopup::cancelClicked, this, qOverload<PopupPanel*>(&DaddyPanel::onClosePopup));
    connect(popup, &PopupPanel::closePopup, this, qOverload<PopupPanel*>(&DaddyPanel::onClosePopup));
    onAddPopup(popup);
}

void SampleViewScreen::onDelete(const Job& job, unsigned int sampleIndex, const Sample& sample)
{
    // Its job gone since the question: nothing to delete.
    if (job.isJobValid() && !listedJobOrSay(job.getDBIndex()))
        return;
    setEnabled(false);
    // By the identities of the job and the sample: the delete runs later, in
    // the data-manager thread, after whatever reload comes first.
    if (job.isJobValid() && sample.isSampleValid())
        API_SignalMaster::instance()->emitSampleCurrentDelete(job.getDBIndex(), sampleIndex,
                                                              sample.getSampleInfo().dbIndex);
    else
        qCWarning(lcUi) << "Sample view: the sample to delete is no longer listed";
    CloseScreen();
}

void SampleViewScreen::onGotoImageViewScreen()
{
    m_coveredByImageView = true;
    GotoScreen(IMAGE_VIEW_SCREEN_ID);
}

void SampleViewScreen::SetActiveStatus(bool active)
{
    DaddyPanel::SetActiveStatus(active);
    // The screens share one always-visible stack, so no show event marks the
    // return from the image viewer.
    if (active && m_coveredByImageView && !isCloseRequested()) {
        m_coveredByImageView = false;
        emit pageInView();
    }
}

void SampleViewScreen::onUpdateScreen()
{
    if (isCloseRequested() || isRefreshHeld())
        return;
    // Kept while the selection names its sample, by database index, wherever
    // a re-read has moved it; its neighbour in its old place is not it.
    if (!showsItsSample(nullptr, nullptr, nullptr))
        CloseScreen();
}

void SampleViewScreen::changeEvent(QEvent* event)
{
    DaddyPanel::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        const QString title = ui->labelTimestamp->text();
        const QString number = ui->labelNumber->text();
        ui->retranslateUi(this);
        ui->labelTimestamp->setText(title);
        ui->labelNumber->setText(number);
    }
}
