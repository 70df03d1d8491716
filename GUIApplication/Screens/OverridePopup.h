#ifndef OVERRIDEPOPUP_H
#define OVERRIDEPOPUP_H

#include "PopupPanel.h"

namespace Ui {
class OverridePopup;
}

// Asks whether to measure although not all pressure sensors touch the
// sample (the job details screen reuses it with texts of its own). Its
// buttons only signal: the owner closes it.
class OverridePopup : public PopupPanel
{
    Q_OBJECT
public:
    explicit OverridePopup(QWidget* parent);
    ~OverridePopup() override;

    void setTitleText(const QString& text);
    void setBodyText(const QString& text);
    void setConfirmButtonText(const QString& text);
    void setCancelButtonText(const QString& text);

signals:
    void confirmClicked(PopupPanel* popup);

private slots:
    void on_BtnCancel_clicked();
    void on_BtnMeasure_clicked();

private:
    Ui::OverridePopup* ui;
};

#endif
