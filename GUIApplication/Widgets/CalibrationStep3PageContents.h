#ifndef CALIBRATIONSTEP3PAGECONTENTS_H
#define CALIBRATIONSTEP3PAGECONTENTS_H

#include <QWidget>

namespace Ui {
class CalibrationStep3PageContents;
}

// The last step: tap the illustrated button, or press the instrument's
// measurement button.
class CalibrationStep3PageContents : public QWidget
{
    Q_OBJECT
public:
    explicit CalibrationStep3PageContents(QWidget* parent);
    ~CalibrationStep3PageContents() override;

    void setTopAreaText(const QString& text);
    void setBottomAreaText(const QString& text);

signals:
    void calibrationClicked();

private:
    Ui::CalibrationStep3PageContents* ui;
};

#endif
