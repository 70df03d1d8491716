#ifndef CALIBRATIONSTEP2PAGECONTENTS_H
#define CALIBRATIONSTEP2PAGECONTENTS_H

#include <QWidget>

namespace Ui {
class CalibrationStep2PageContents;
}

// The second step: how to place the instrument on the tile.
class CalibrationStep2PageContents : public QWidget
{
    Q_OBJECT
public:
    explicit CalibrationStep2PageContents(QWidget* parent);
    ~CalibrationStep2PageContents() override;

    void setDescriptionText(const QString& text);

private:
    Ui::CalibrationStep2PageContents* ui;
};

#endif
