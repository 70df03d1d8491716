#include "SampleColorStrip.h"

#include "ColorPatch.h"
#include "DataManager.h"

SampleColorStrip::SampleColorStrip(QWidget* parent)
    : QWidget(parent)
{
}

SampleColorStrip::SampleColorStrip(int sampleIndex, QWidget* parent)
    : QWidget(parent)
{
    m_spacing = 0;
    setSampleIndex(sampleIndex);
}

SampleColorStrip::~SampleColorStrip()
{
    qDeleteAll(m_colorPatches);
}

void SampleColorStrip::setSampleIndex(int sampleIndex)
{
    m_sampleIndex = sampleIndex;
    onUpdate();
}

void SampleColorStrip::setSpacing(unsigned int spacing)
{
    m_spacing = spacing;
    onUpdate();
}

void SampleColorStrip::onUpdate()
{
    // -1 would turn into a huge unsigned index; it means "no sample".
    if (m_sampleIndex < 0)
        return;
    const Sample sample = DataManager::instance()->getASampleObject(unsigned(m_sampleIndex));
    if (!sample.isSampleValid())
        return;
    const unsigned int n = sample.getNumAngleCurves();

    qDeleteAll(m_colorPatches);
    m_colorPatches.clear();
    if (n == 0)
        return;

    // Signed: a strip narrower than its gaps gets empty patches instead of
    // a width wrapped round to billions of pixels.
    const qint64 gaps = qint64(n) * qint64(m_spacing);
    const int patchWidth = int(qMax<qint64>(0, (qint64(width()) - gaps) / qint64(n)));
    const int spacing = int(qMin<unsigned int>(m_spacing, 0x7fff));
    for (unsigned int i = 0; i < n; ++i) {
        auto* patch = new ColorPatch(this);
        patch->setColor(sample.getColor(Instrument_Get_Angle_Low_To_High(i, n)));
        patch->setGeometry(int(i) * patchWidth + int(i) * spacing, 0, patchWidth, height());
        patch->show();
        m_colorPatches.append(patch);
    }
}
