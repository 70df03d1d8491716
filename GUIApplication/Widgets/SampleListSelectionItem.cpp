/*
 * Shows one sample of the active job as a list row and makes it the active sample on a tap. The
 * constructor finds the sample by its position and notes its database index and the job's;
 * updateFields fills the texts by position, while sendClick selects by the noted indexes.
 * setClickable decides whether a tap does anything at all.
 */
#include "SampleListSelectionItem.h"

#include "DataManager.h"
#include "ui_SampleListSelectionItem.h"

SampleListSelectionItem::SampleListSelectionItem(int sampleIndex, QWidget* parent, bool clickable)
    : FlickButton(parent)
    , ui(new Ui::SampleListSelectionItem)
{
    ui->setupUi(this);
    setBackground(QStringLiteral(":/Assets/cell_85px.png"));
    setPressedBackground(QStringLiteral(":/Assets/cell_85px_hit.png"));
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(false);
    m_sampleIndex = sampleIndex;
    // Who the row shows, by database index: a tap selects them wherever a
    // re-read has put them, never whatever sample now stands in this place.
    const Job job = DataManager::instance()->getActiveJobObject();
    const Sample sample = job.getSample(sampleIndex);
    // Both must be valid, or m_jobDBIndex stays empty and sendClick selects no sample.
    if (job.isJobValid() && sample.isSampleValid()) {
        m_jobDBIndex = job.getDBIndex();
        m_sampleDBIndex = sample.getSampleInfo().dbIndex;
    }
    setClickable(clickable);
    ui->sampleColorStrip->setSampleIndex(sampleIndex);
    updateFields();
}

SampleListSelectionItem::~SampleListSelectionItem()
{
    delete ui;
}

SampleColorStrip* SampleListSelectionItem::colorStrip() const
{
    return ui->sampleColorStrip;
}

void SampleListSelectionItem::setClickable(bool clickable)
{
    m_clickable = clickable;
    setPressedBackground(clickable ? QStringLiteral(":/Assets/cell_62px_hit.png")
                                   : QStringLiteral(":/Assets/cell_62px.png"));
}

void SampleListSelectionItem::updateFields()
{
    if (m_sampleIndex < 0)
        return;
    const Sample sample = DataManager::instance()->getASampleObject(unsigned(m_sampleIndex));
    if (!sample.isSampleValid())
        return;
    ui->labelDateTime->setText(sample.getTimeStampString());
    // Positions count from 0 and the label from 1, so position 4 shows 5; the averaged sample's
    // 255 shows 1, not 256.
    const int number = m_sampleIndex == Job::kAveragedSampleIndex ? 1 : m_sampleIndex + 1;
    ui->labelNumber->setText(QStringLiteral("%1").arg(number));
}

void SampleListSelectionItem::sendClick()
{
    // Leaves before FlickButton::sendClick too, so a row that is not clickable neither selects nor
    // reports.
    if (!m_clickable)
        return;
    DataManager* data = DataManager::instance();
    // A row built without a sample selects none.
    if (m_jobDBIndex)
        data->setActiveSampleOfDBIndex(*m_jobDBIndex, unsigned(m_sampleIndex), m_sampleDBIndex);
    else
        data->setActiveSample(DataManager::kNoIndex);
    FlickButton::sendClick();
}
