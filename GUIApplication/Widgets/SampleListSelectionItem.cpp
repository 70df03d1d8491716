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
    const int number = m_sampleIndex == Job::kAveragedSampleIndex ? 1 : m_sampleIndex + 1;
    ui->labelNumber->setText(QStringLiteral("%1").arg(number));
}

void SampleListSelectionItem::sendClick()
{
    if (!m_clickable)
        return;
    DataManager::instance()->setActiveSample(unsigned(m_sampleIndex));
    FlickButton::sendClick();
}
