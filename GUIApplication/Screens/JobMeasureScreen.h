#ifndef JOBMEASURESCREEN_H
#define JOBMEASURESCREEN_H

#include "DaddyPanel.h"
#include "Instrument.h"
#include "Job.h"
#include "SpinnyCircle.h"

#include <optional>

class FlickList;
class JobMeasureListingHeader;
class JobSummaryEditSelectionItem;
class SampleListSelectionItem;
class WebSyncButton;

namespace Ui {
class JobMeasureScreen;
}

// The details of the data manager's active job: its name, tags and notes
// (editable as the job's origin and the settings allow), the upload row and
// its results or measurements, newest first. Left by saving, by measuring
// on, by deleting the job or by going home.
class JobMeasureScreen : public DaddyPanel
{
    Q_OBJECT
public:
    explicit JobMeasureScreen(QWidget* parent);
    ~JobMeasureScreen() override;

    // For tests and screenshots.
    FlickList* sampleList() const;
    SpinnyCircle* spinner() { return &m_spinnyCircle; }
    WebSyncButton* webSyncRow() const { return m_pWebSyncButton; }
    int webSyncRowIndex() const { return m_WebSyncButtonIndex; }
    // The edit warning was confirmed for the job shown now.
    bool isJobEditConfirmed() const;

signals:
    void quickLoadCurrentJobSamples();
    void syncJob(QString jobName);

public slots:
    void onUpdateScreen() override;
    void onRefreshSampleList();
    void onAddSampleToList(uint sampleIndex);
    void onSelectedSample();
    // A change of the Wi-Fi state, handed to the header as well.
    void onWifiStateChanged(WIFI_STATUS_T status);
    // An upload report of the sync thread or the data manager, handed to
    // the header shown now.
    void onSyncJobPercent(const QString& jobIdentifier, bool complete, int percentComplete);
    void SetActiveStatus(bool active) override;
    PopupPanel* onMeasurementIssue(int issue) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private slots:
    // The job the question was asked for, as it was then.
    void onDelete(const Job& job);
    void onSampleDeleteRequested();
    void on_BtnBack_clicked();
    void onReadSwitchPressed();
    void onQuickLoadCurrentJobSamplesComplete();
    void on_BtnNext_clicked();
    void onEditJobName();
    void onEditTag1();
    void onEditTag2();
    void onEditTag3();
    void onEditFreeText();
    void onWebSync();
    void onShowEditablePopup();
    void onGotoEditScreen();

private:
    void openEditScreen(SCREEN_ID_T id);
    // The job the rows show, as the data manager lists it now; none once it
    // is gone.
    std::optional<Job> shownJob() const;
    // The same; when it is gone, the operator is told.
    std::optional<Job> shownJobOrSay();
    // Opens the targeting screen on the job (made the active one).
    void measureShownJob(const Job& job);
    void createPopup();
    void clearList();
    void showSaveFailedPopup();
    JobSummaryEditSelectionItem* addEditRow(const QString& description, const QString& value, bool editable);

    Ui::JobMeasureScreen* ui;
    SpinnyCircle m_spinnyCircle;
    SCREEN_ID_T m_screenToOpen = JOB_NAME_SCREEN_ID;
    // The database index of the job the screen shows (none before the first
    // refresh), of the job the open warning or editor is about, and of the job
    // whose edit warning was confirmed on this screen.
    std::optional<int> m_shownJobDBIndex;
    int m_jobToEdit = 0;
    std::optional<int> m_editConfirmedDBIndex;
    // Set from a confirmed delete (of the job, or of a sample in the sample
    // view above) until a refresh or an issue shows its end.
    bool m_deletePending = false;
    bool m_wifiConnected = false;
    // None while the list holds no header.
    JobMeasureListingHeader* m_pHeader = nullptr;
    WebSyncButton* m_pWebSyncButton = nullptr;
    // -1 while the list holds no upload row.
    int m_WebSyncButtonIndex = -1;
};

#endif
