#ifndef JOBLISTSELECTIONITEM_H
#define JOBLISTSELECTIONITEM_H

#include "FlickButton.h"
#include "Instrument.h"
#include "Job.h"

#include <QRect>

namespace Ui {
class JobListSelectionItem;
}

// One job as a row of the job list: display name, tags, completion time,
// upload indicator and one action (start an open job, delete a completed
// one). The row only reports taps; the job list decides what follows.
class JobListSelectionItem : public FlickButton
{
    Q_OBJECT
public:
    static const QRect kOpenNameRect;
    static const QRect kCompletedNameRect;
    static const QRect kOpenTagsRect;
    static const QRect kCompletedTagsRect;

    JobListSelectionItem(int jobIndex, QWidget* parent = nullptr);
    ~JobListSelectionItem() override;

    int getJobIndex() const { return m_jobIndex; }
    void setJob(const Job& job);
    const Job& job() const { return m_job; }

public slots:
    void onUpdateFields();
    // The Wi-Fi state handed on by the list, at the row's making and at
    // every change: the list alone hears the data manager's thread.
    void onWifiStateChanged(WIFI_STATUS_T status);
    // An upload report handed on by the list, for the upload indicator.
    void onSyncJobPercent(const QString& jobIdentifier, bool complete, int percentComplete);
    void sendClick() override;
    virtual void sendAction();

signals:
    void deleteJob();
    void startJob();
    void jobClicked();

protected:
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private slots:
    void onTranslate();
    void on_BtnAction_clicked();

private:
    // Makes the row's job the active one by its database index, so a reload
    // that moved the job to another index cannot make the tap act on a
    // neighbour.
    void activateJob();
    void setActionImage(const QString& styleSheet);

    Ui::JobListSelectionItem* ui;
    int m_jobIndex;
    bool m_actionClicked = false;
    Job m_job;
};

// The display names of a job's three tags joined by single spaces; an empty
// tag still takes its place.
QString jobTagsText(const Job& job);

#endif
