#ifndef SAMPLETEXTUREPAGE_H
#define SAMPLETEXTUREPAGE_H

#include "Instrument.h"
#include "VelmarinPanel.h"

class QLabel;

namespace Ui {
class SampleTexturePage;
}

// The texture of one camera image angle of the active sample: the four
// texture values, or up to two named texture parameters (C, then SG), as
// the settings choose. Fills itself again on every texture-load completion.
class SampleTexturePage : public VelmarinPanel
{
    Q_OBJECT
public:
    SampleTexturePage(IMAGE_ANGLE_T angle, QWidget* parent = nullptr);
    ~SampleTexturePage() override;

    IMAGE_ANGLE_T angle() const { return m_angle; }

    void setDC(double value);
    void setSI(double value);
    void setSD(double value);
    void setSG(double value);
    void setSA(double value);
    void setValueText(QLabel* label, double value);

public slots:
    void onUpdateTextures();

private:
    Ui::SampleTexturePage* ui;
    IMAGE_ANGLE_T m_angle;
};

#endif
