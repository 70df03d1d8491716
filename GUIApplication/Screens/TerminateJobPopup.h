#ifndef TERMINATEJOBPOPUP_H
#define TERMINATEJOBPOPUP_H

#include "PopupPanel.h"

namespace Ui {
class TerminateJobPopup;
}

// The three-way choice behind "Terminate" of an SMC job: store the average,
// restart the job, or go on. Its buttons only signal, without a click sound:
// the owner closes it.
class TerminateJobPopup : public PopupPanel
{
    Q_OBJECT
public:
    explicit TerminateJobPopup(QWidget* parent);
    ~TerminateJobPopup() override;

signals:
    void restartJob();
    void averageJob();

private slots:
    void on_BtnStoreAverage_clicked();
    void on_BtnRestartJob_clicked();
    void on_BtnCancel_clicked();

private:
    Ui::TerminateJobPopup* ui;
};

#endif
