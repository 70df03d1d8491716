#ifndef CALIBRATIONSTEP1PAGECONTENTS_H
#define CALIBRATIONSTEP1PAGECONTENTS_H

#include <QWidget>

namespace Ui {
class CalibrationStep1PageContents;
}

// The first step: which tile to use, with the tile's serial number, over
// the tile's illustration.
class CalibrationStep1PageContents : public QWidget
{
    Q_OBJECT
public:
    explicit CalibrationStep1PageContents(QWidget* parent);
    ~CalibrationStep1PageContents() override;

    void setDescriptionText(const QString& text);
    void setBackgroundToReference();
    void setBackgroundToWhite();
    void setBackgroundToLifted();

private:
    Ui::CalibrationStep1PageContents* ui;
};

#endif
