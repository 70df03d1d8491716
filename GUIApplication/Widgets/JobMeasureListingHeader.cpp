/*
 * Shows a left-hand text and the upload indicator of the job that is active when Init runs. Later
 * upload reports and Wi-Fi states arrive through the two slots, which the owner has to call.
 */
#include "JobMeasureListingHeader.h"

#include "DataManager.h"
#include "UserParams.h"
#include "ui_JobMeasureListingHeader.h"

namespace {
// The service's job state of a job that has reached the web server.
constexpr int kJobStateUploaded = 2008;
} // namespace

JobMeasureListingHeader::JobMeasureListingHeader(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::JobMeasureListingHeader)
{
    ui->setupUi(this);
    Init();
}

// Delegates first, so the form exists before setLeftText reaches into it.
JobMeasureListingHeader::JobMeasureListingHeader(const QString& leftText, QWidget* parent)
    : JobMeasureListingHeader(parent)
{
    setLeftText(leftText);
}

JobMeasureListingHeader::~JobMeasureListingHeader()
{
    delete ui;
}

// Reads the active job at the moment of the call, so that job must be set beforehand. Calling it
// again also hides the indicator until the next onWifiStateChanged.
void JobMeasureListingHeader::Init()
{
    DataManager* data = DataManager::instance();
    const Job job = data->getActiveJobObject();
    ui->webSyncWidget->setJobName(job.getName());
    if (job.getJobState() == kJobStateUploaded)
        ui->webSyncWidget->setCompleted(true);
    // Shown once its owner tells a Wi-Fi state that allows it.
    ui->webSyncWidget->hide();
}

void JobMeasureListingHeader::setLeftText(const QString& text)
{
    ui->labelLeftText->setText(text);
}

QString JobMeasureListingHeader::leftText() const
{
    return ui->labelLeftText->text();
}

WebSyncWidget* JobMeasureListingHeader::webSyncWidget() const
{
    return ui->webSyncWidget;
}

void JobMeasureListingHeader::onSyncJobPercent(const QString& jobIdentifier, bool complete, int percentComplete)
{
    ui->webSyncWidget->onWebSync(jobIdentifier, complete, percentComplete);
}

void JobMeasureListingHeader::onWifiStateChanged(WIFI_STATUS_T status)
{
    // Both conditions are needed: a connection alone does not show the indicator when the user
    // parameters forbid syncing.
    ui->webSyncWidget->setVisible(status == WIFI_STATUS_CONNECTED && UserParams::instance()->getAllowSync());
}
