/*
 * Shows one job as a row and turns taps into signals. The owner calls setJob and then
 * onUpdateFields, which picks texts, positions and action icon by whether the job is complete. A
 * tap on the row ends in sendClick and one on the button in sendAction; both make the job active
 * before emitting, and m_actionClicked keeps one touch from counting as both.
 */
#include "JobListSelectionItem.h"

#include "DataManager.h"
#include "UserParams.h"
#include "ui_JobListSelectionItem.h"

#include <QEvent>
#include <QMouseEvent>

// All four rectangles are 245 by 41, so switching state moves the labels without resizing them.
// The completed ones sit 10 pixels higher and 2 further left.
const QRect JobListSelectionItem::kOpenNameRect(20, -1, 245, 41);
const QRect JobListSelectionItem::kCompletedNameRect(18, -11, 245, 41);
const QRect JobListSelectionItem::kOpenTagsRect(20, 40, 245, 41);
const QRect JobListSelectionItem::kCompletedTagsRect(18, 30, 245, 41);

namespace {
// JobMeasureListingHeader.cpp defines the same value; change both together.
constexpr int kJobStateUploaded = 2008;
constexpr int kMaxNameLength = 20;
} // namespace

QString jobTagsText(const Job& job)
{
    // Tags "A", "" and "B" give "A  B" with two spaces, since both separators are added
    // regardless.
    return job.getTagData(TAG_STATE_1).displayName + QLatin1Char(' ') + job.getTagData(TAG_STATE_2).displayName
        + QLatin1Char(' ') + job.getTagData(TAG_STATE_3).displayName;
}

JobListSelectionItem::JobListSelectionItem(int jobIndex, QWidget* parent)
    : FlickButton(parent)
    , ui(new Ui::JobListSelectionItem)
    , m_jobIndex(jobIndex)
{
    ui->setupUi(this);
    ui->labelName->setMaxTextLength(kMaxNameLength);
    ui->labelName->setAutoSize(true);
    ui->labelCompleted->setAutoSize(true);
    // Hidden until onWifiStateChanged reports a connection while syncing is allowed.
    ui->webSyncWidget->hide();
    setBackground(QStringLiteral(":/Assets/cell_85px.png"));
    setPressedBackground(QStringLiteral(":/Assets/cell_85px_hit.png"));
    // The job is still the default one here, so this sets the layout; the job's texts come with a
    // later call after setJob.
    onUpdateFields();
}

JobListSelectionItem::~JobListSelectionItem()
{
    delete ui;
}

// Stores the job and names it to the upload indicator, but leaves the labels alone until the next
// onUpdateFields.
void JobListSelectionItem::setJob(const Job& job)
{
    m_job = job;
    ui->webSyncWidget->setJobName(job.getName());
}

void JobListSelectionItem::onTranslate()
{
    // Without a valid job the labels keep the texts they have.
    if (!m_job.isJobValid())
        return;
    ui->labelName->setText(m_job.getDisplayName());
    ui->labelTags->setText(jobTagsText(m_job));
    ui->labelCompleted->setText(m_job.getDateCompletedString());
}

void JobListSelectionItem::onUpdateFields()
{
    const bool complete = m_job.isJobComplete();
    onTranslate();
    ui->labelCompleted->setVisible(complete);
    if (complete) {
        ui->labelName->setGeometry(kCompletedNameRect);
        ui->labelTags->setGeometry(kCompletedTagsRect);
        setActionImage(QStringLiteral("background-image: url(:/Assets/delete_icon.png);"));
        if (UserParams::instance()->getAllowSync())
            ui->webSyncWidget->setCompleted(m_job.getJobState() == kJobStateUploaded);
    } else {
        ui->labelName->setGeometry(kOpenNameRect);
        ui->labelTags->setGeometry(kOpenTagsRect);
        setActionImage(QStringLiteral("background-image: url(:/Assets/next_button.png);"));
    }
}

void JobListSelectionItem::setActionImage(const QString& styleSheet)
{
    // Every rebuild refreshes every row; a style sheet set again costs a
    // re-polish even when it did not change.
    if (ui->BtnAction->styleSheet() != styleSheet)
        ui->BtnAction->setStyleSheet(styleSheet);
}

void JobListSelectionItem::onWifiStateChanged(WIFI_STATUS_T status)
{
    ui->webSyncWidget->setVisible(status == WIFI_STATUS_CONNECTED && UserParams::instance()->getAllowSync());
}

void JobListSelectionItem::onSyncJobPercent(const QString& jobIdentifier, bool complete, int percentComplete)
{
    ui->webSyncWidget->onWebSync(jobIdentifier, complete, percentComplete);
}

// The row's list index is used only while it holds no valid job, and is cast to unsigned, so it
// must not be negative then.
void JobListSelectionItem::activateJob()
{
    DataManager* data = DataManager::instance();
    // By database index, not by name: two jobs may both read as unnamed.
    if (m_job.isJobValid())
        data->setActiveJobOfDBIndex(m_job.getDBIndex());
    else
        data->setActiveJob(unsigned(m_jobIndex));
}

void JobListSelectionItem::mousePressEvent(QMouseEvent* event)
{
    // A new touch starts a new tap: a flag left by an action whose release
    // never reached the row must not swallow it.
    m_actionClicked = false;
    FlickButton::mousePressEvent(event);
}

void JobListSelectionItem::sendClick()
{
    // The button's action has already handled this touch, so the row's own click is dropped once
    // and the flag cleared.
    if (m_actionClicked) {
        m_actionClicked = false;
        return;
    }
    // Comes before the signals, so a receiver that asks for the active job gets this row's.
    activateJob();
    if (m_job.isJobComplete())
        emit jobClicked();
    else
        FlickButton::sendClick();
    m_actionClicked = false;
}

void JobListSelectionItem::on_BtnAction_clicked()
{
    sendAction();
}

void JobListSelectionItem::sendAction()
{
    activateJob();
    // Set before emitting: the receiver may open a popup and process events.
    m_actionClicked = true;
    if (m_job.isJobComplete())
        emit deleteJob();
    else
        emit startJob();
}

void JobListSelectionItem::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        // Must follow retranslateUi, which puts the form's own texts back into the labels.
        onTranslate();
    }
    FlickButton::changeEvent(event);
}
