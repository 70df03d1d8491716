#ifndef UNDOPOPUP_H
#define UNDOPOPUP_H

#include "VelmarinFullScreenPanel.h"

namespace Ui {
class UndoPopup;
}

// An undo/back panel. It leaves the hot corner's onGoHome() pure, so it is
// abstract: nothing creates one.
class UndoPopup : public VelmarinFullScreenPanel
{
    Q_OBJECT
public:
    explicit UndoPopup(QWidget* parent = nullptr);
    UndoPopup(const QString& text, QWidget* parent = nullptr);
    ~UndoPopup() override;

    void setPopupText(const QString& text);

signals:
    void undo();
    void back();

private slots:
    void on_BtnUndo_clicked();
    void on_BtnBack_clicked();

private:
    Ui::UndoPopup* ui;
};

#endif
