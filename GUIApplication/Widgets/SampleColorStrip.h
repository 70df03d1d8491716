#ifndef SAMPLECOLORSTRIP_H
#define SAMPLECOLORSTRIP_H

#include <QVector>
#include <QWidget>

class ColorPatch;

// A row of colour patches, one per reflectance angle of a sample of the
// active job, from the lowest to the highest aspecular angle.
class SampleColorStrip : public QWidget
{
    Q_OBJECT
public:
    explicit SampleColorStrip(QWidget* parent = nullptr);
    SampleColorStrip(int sampleIndex, QWidget* parent);
    ~SampleColorStrip() override;

    // 255 is the job's averaged sample; -1 shows nothing.
    void setSampleIndex(int sampleIndex);
    int sampleIndex() const { return m_sampleIndex; }
    void setSpacing(unsigned int spacing);
    unsigned int spacing() const { return m_spacing; }
    const QVector<ColorPatch*>& patches() const { return m_colorPatches; }

public slots:
    void onUpdate();

private:
    int m_sampleIndex = -1;
    unsigned int m_spacing = 0;
    QVector<ColorPatch*> m_colorPatches;
};

#endif
