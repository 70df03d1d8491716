/*
 * Shows one job's upload state in a single label that switches between an image and a percentage.
 * The owner sets the job name first and then passes every report to onWebSync(), which drops those
 * of other jobs.
 */
#include "WebSyncWidget.h"

#include "KLabel.h"

#include <QPixmap>
#include <QStackedLayout>

WebSyncWidget::WebSyncWidget(QWidget* parent)
    : QWidget(parent)
    , m_pScreenStack(new QStackedLayout)
    , m_pCompletedLabel(nullptr)
{
    m_pScreenStack->setStackingMode(QStackedLayout::StackAll);
    m_pCompletedLabel = new KLabel(this, Qt::WindowFlags());
    m_pCompletedLabel->setScaledContents(true);
    // Needs the label made above, since showImage() writes straight to it.
    showImage(QStringLiteral(":/Assets/sync_job_pending.png"));
    m_pScreenStack->addWidget(m_pCompletedLabel);
    m_pCompletedLabel->show();
    m_pCompletedLabel->setAutoSize(true);
    QFont font = m_pCompletedLabel->font();
    font.setPointSize(24);
    font.setStyleStrategy(QFont::PreferAntialias);
    m_pCompletedLabel->setFont(font);
    m_pCompletedLabel->setAlignment(Qt::AlignCenter);
    m_pCompletedLabel->setStyleSheet(QStringLiteral("color: rgb(39, 170, 225);"));
    // The stack was made without a parent; from here the widget owns it.
    setLayout(m_pScreenStack);
}

void WebSyncWidget::setJobName(const QString& jobName)
{
    m_JobName = jobName;
}

void WebSyncWidget::showImage(const QString& image)
{
    m_pCompletedLabel->setText(QString());
    m_pCompletedLabel->setPixmap(QPixmap(image));
}

void WebSyncWidget::setCompleted(bool done)
{
    showImage(done ? QStringLiteral(":/Assets/sync_job_completed.png") : QStringLiteral(":/Assets/sync_job_pending.png"));
}

void WebSyncWidget::onWebSync(const QString& jobName, bool completed, int percentComplete)
{
    // Until setJobName() is called the name is empty, so reports of named jobs are dropped.
    if (jobName != m_JobName)
        return;
    if (!completed) {
        // A report of 0 shows the pending image, 45 the text "45%", and 100 or more the completed
        // image.
        if (percentComplete < 1)
            setCompleted(false);
        else if (percentComplete < 100)
            m_pCompletedLabel->setText(QString::number(percentComplete) + QLatin1Char('%'));
        else
            setCompleted(true);
    }
    update();
}

void WebSyncWidget::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
}
