#ifndef JOBLISTSCREEN_H
#define JOBLISTSCREEN_H

#include "DaddyPanel.h"
#include "Instrument.h"
#include "Job.h"

#include <QTimer>
#include <QVector>

#include <functional>
#include <optional>

class FlickList;
class JobListQuickSelectionItem;
class JobListSelectionItem;
class StatusBar;
class WebSyncButton;
class XPushButton;

namespace Ui {
class JobListScreen;
}

// The first screen and the home of every navigation: the open and the
// completed jobs under two tabs, the new-job and settings buttons. Showing
// it starts the link to the service; it stays at the bottom of the stack for
// the whole run.
class JobListScreen : public DaddyPanel
{
    Q_OBJECT
public:
    static constexpr int kInitDelayMs = 3000;
    // Above this many jobs reloads run in the data-manager thread behind the
    // sync overlay.
    static constexpr int kManyJobs = 50;
    static constexpr int kStatePollMs = 300;
    static constexpr int kStateWaitLimitMs = 15000;
    // The service's job state of a job that has reached the web server.
    static constexpr int kJobStateUploaded = 2008;

    explicit JobListScreen(QWidget* parent);
    ~JobListScreen() override;

    // Seam for tests: the delay of the first initialisation of screens built
    // from now on.
    static void setInitDelay(int ms);

    // Seams for tests: the poll interval and the limit of the wait for the
    // idle state before targeting.
    void setStateWait(int pollMs, int limitMs);

    // For tests and screenshots.
    StatusBar* statusBar() const;
    FlickList* openList() const;
    FlickList* completedList() const;
    int openJobCount() const { return m_numOpenJobs; }
    int completedJobCount() const { return m_numCompletedJobs; }
    bool showsCompleted() const { return m_showCompleted; }
    bool isReady() const { return m_ready; }
    JobListSelectionItem* openRow(int jobIndex) const;
    JobListSelectionItem* completedRow(int jobIndex) const;
    JobListQuickSelectionItem* quickDeleteRow() const { return m_jobQuickItem; }
    WebSyncButton* sendAllRow() const { return m_pWebSyncButton; }
    // True while the list row of the widget is shown.
    static bool isRowShown(FlickList* list, QWidget* row);

    // The screen's own navigation: the targeting screen only once the
    // service is idle.
    virtual void GotoScreen(SCREEN_ID_T id);

signals:
    void updateJobInfos();
    void CreateNewJob();
    void syncJob(QString jobIdentifier);
    void syncAllJobs();

public slots:
    void onUpdateScreen() override;
    // The new job by its database index.
    void onJobCreated(int jobDBIndex);
    // A change of the Wi-Fi state, handed to every row as well.
    void onWifiStateChanged(WIFI_STATUS_T status);
    // An upload report of the sync thread or the data manager, handed to
    // every row; each shows its own job's.
    void onSyncJobPercent(const QString& jobIdentifier, bool complete, int percentComplete);
    void SetActiveStatus(bool active) override;

protected slots:
    void onUpdateSystemState(SYSTEM_STATE_T systemState) override;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private slots:
    void onClosePopup(PopupPanel* popup) override;
    // The question whether to delete this job.
    void onShowDeleteJobsPopup(const Job& job);
    // The actions of the listed job of job's database index.
    void onShowJobActionsPopup(const Job& job);
    void onShowJobsFullPopup();
    void onShowMeasuresFullPopup();
    void onShowDeleteCompletedJobsPopup();
    // The jobs complete when the question opened, by their database indexes.
    void onDeleteJobsCompletedConfirmed(const QVector<int>& jobDBIndexes);
    // The job the question was asked for, as it was then.
    void onDeleteJobConfirmed(const Job& job);
    void onUpdateTabTitles();
    void onUpdateTitleBar();
    // The taps on a row, with the job the row shows; the job is found again
    // by its database index, wherever a re-read has put it since.
    void onDeleteJob(const Job& job);
    void onJobClicked(const Job& job);
    void onStartJob(const Job& job);
    void onSelectedJob(const Job& job);
    void onDeleteCompletedJobs();
    void on_BtnAddJob_clicked();
    void on_BtnSettings_clicked();
    void on_BtnRightTab_clicked();
    void on_BtnLeftTab_clicked();
    void onGotoJobSummaryScreen();
    // The actions of the job the actions popup showed, as it was then.
    void onJobViewEditStart(const Job& job);
    void onCopyJob(const Job& job);
    void onSyncJob(const Job& job);
    void onInit();
    void onAllowSettingsBtn();
    void onJobSyncAll();
    void onJobInfosReloaded(bool ok);

private:
    void setButtonState(XPushButton* button, bool selected);
    void stateChanged(bool showCompleted);
    // The targeting screen for the listed job of job's database index.
    void enterTargetingMode(const Job& job);
    void setRowsEnabled(bool enabled);
    // The send-all row follows the Wi-Fi state and the number of rows.
    void showSendAllRow(WIFI_STATUS_T status);
    JobListSelectionItem* makeRow(int jobIndex, FlickList* list, void (JobListScreen::*tapSlot)(const Job&));
    void wakeDisplayController();
    PopupPanel* showFullPopup(const QString& message);
    QWidget* startupMarkTarget() const;
    void showDeletePopup(const QString& header, const QString& message, const std::function<void()>& confirmed);
    // The listed job of job's database index, wherever a re-read has put it;
    // once it is gone, none, and the operator is told.
    std::optional<Job> listedJob(const Job& job);
    // Makes the listed job of job's database index the active one; when it
    // is gone, none is active and the operator is told.
    bool selectShownJob(const Job& job);

    Ui::JobListScreen* ui;
    bool m_showCompleted = true;
    bool m_ready = false;
    bool m_rebuilding = false;
    bool m_rebuildPending = false;
    bool m_startupPlayed = false;
    bool m_startupMarked = false;
    bool m_linkStarted = false;
    // A reload handed to the data-manager thread behind the sync overlay.
    bool m_asyncReloadPending = false;
    int m_numCompletedJobs = 0;
    int m_numOpenJobs = 0;
    int m_currentlyViewingJob = 0;
    // One row pair per job index, grown with the job count.
    QVector<JobListSelectionItem*> m_openRows;
    QVector<JobListSelectionItem*> m_completedRows;
    JobListQuickSelectionItem* m_jobQuickItem = nullptr;
    WebSyncButton* m_pWebSyncButton = nullptr;
    int m_WebSyncButtonIndex = 1;
    QTimer m_initTimer;
    bool m_calScreenShown = false;
    // The wait for the idle state before targeting runs, and nothing has
    // made it pointless since it began (another screen was put on top).
    bool m_waitingForIdle = false;
    bool m_idleWaitWanted = false;
    int m_statePollMs = kStatePollMs;
    int m_stateWaitLimitMs = kStateWaitLimitMs;
};

#endif
