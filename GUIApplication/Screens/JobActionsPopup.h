#ifndef JOBACTIONSPOPUP_H
#define JOBACTIONSPOPUP_H

#include "Job.h"
#include "PopupPanel.h"

namespace Ui {
class JobActionsPopup;
}

// What can be done with the active job: view or edit (completed) or execute
// (open), copy, send to the server, delete (completed only), cancel. Built for
// the job active at construction; it only emits, the job list acts.
class JobActionsPopup : public PopupPanel
{
    Q_OBJECT
public:
    static constexpr int kButtonDebounceMs = 5000;

    explicit JobActionsPopup(QWidget* parent = nullptr);
    ~JobActionsPopup() override;

    // The job shown, as it was when the popup was built.
    const Job& job() const { return m_job; }

signals:
    void jobViewEditStart();
    void deleteJob();
    void copyJob();
    void syncJob();

private:
    Ui::JobActionsPopup* ui;
    Job m_job;
};

#endif
