#ifndef SAMPLEDETAILSPAGECONTAINERDNUMBER_H
#define SAMPLEDETAILSPAGECONTAINERDNUMBER_H

#include "Instrument.h"
#include "SampleDetailsPageContainer.h"

#include <QVector>

class ColorPatch;

// A tab container of colour-value pages, one per reflectance angle of the
// active sample, each tab carrying a patch of that angle's colour.
class SampleDetailsPageContainerDNumber : public SampleDetailsPageContainer
{
    Q_OBJECT
public:
    explicit SampleDetailsPageContainerDNumber(QWidget* parent = nullptr);
    ~SampleDetailsPageContainerDNumber() override;

    using SampleDetailsPageContainer::appendPage;
    void updatePage() override;
    void drawButtons() override;
    void removeAllButtons() override;
    virtual void appendPage(REFL_ANGLE_T angle);
    virtual void removeAllColorPatches();

    // For tests.
    const QVector<ColorPatch*>& colorPatches() const { return m_colorPatches; }
    const QVector<REFL_ANGLE_T>& buttonAngles() const { return m_buttonAngles; }

signals:
    void angleChanged(REFL_ANGLE_T angle);

private:
    QVector<REFL_ANGLE_T> m_buttonAngles;
    QVector<ColorPatch*> m_colorPatches;
};

#endif
