#ifndef SAMPLEDETAILSPAGE_H
#define SAMPLEDETAILSPAGE_H

#include "VelmarinPanel.h"

class QLabel;

namespace Ui {
class SampleDetailsPage;
}

// The L*, a*, b*, C* and h° values of one reflectance angle on a white card,
// written in the operator's number format when they are set.
class SampleDetailsPage : public VelmarinPanel
{
    Q_OBJECT
public:
    explicit SampleDetailsPage(QWidget* parent = nullptr);
    ~SampleDetailsPage() override;

    void set_L_Star(double value);
    void set_a_Star(double value);
    void set_b_Star(double value);
    void set_C_Star(double value);
    void set_h_Star(double value);

    void setValueText(QLabel* label, double value);
    // Fixed notation with the user's precision and decimal point, read now.
    static QString formatValue(double value);

private:
    Ui::SampleDetailsPage* ui;
};

#endif
