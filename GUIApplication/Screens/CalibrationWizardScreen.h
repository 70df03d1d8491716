#ifndef CALIBRATIONWIZARDSCREEN_H
#define CALIBRATIONWIZARDSCREEN_H

#include "DaddyPanel.h"
#include "Instrument.h"

#include <QPointer>

#include "CalibrationPopup.h"
class CalibrationWizardPageContainer;

namespace Ui {
class CalibrationWizardScreen;
}

typedef enum _CALIBRATION_STATES {
    CALIBRATION_WHITE_STATE = 0,
    CALIBRATION_REFERENCE_CHECK_STATE = 1,
    CALIBRATION_SELF_TEST_WHITE_STATE = 2,
    CALIBRATION_SELF_TEST_REFERENCE_CHECK_STATE = 3,
    CALIBRATION_SELF_TEST_OTHER_STATE = 4,
    NUM_CALIBRATION_STATES = 5
} CALIBRATION_STATES;

// The wizard's step screen: instruction pages per state, a calibrate action
// that starts the state's operation (calibration, reference check or a
// self-test run), and the hub's completion signals moving it on.
class CalibrationWizardScreen : public DaddyPanel
{
    Q_OBJECT
public:
    CalibrationWizardScreen(QWidget* parent, CALIBRATION_STATES state);
    ~CalibrationWizardScreen() override;

    void setTitle(const QString& title);
    QString title() const;
    void createWizardPageContainer(CALIBRATION_STATES state);
    static QString getSelfTestTitle(int testNum, const QString& testName);
    bool validPressureSensors();

    CALIBRATION_STATES state() const { return m_calibrationState; }
    bool isCalibrating() const { return m_bCalibrating; }
    CalibrationPopup* calibrationPopup() const { return m_pCalibrationPopup; }
    CalibrationWizardPageContainer* pageContainer() const { return m_pPageContainer; }

protected slots:
    PopupPanel* onMeasurementIssue(int issue) override;
    // An issue that ended the running operation: its popup closes, and the
    // operator is told it failed when the issue had no popup of its own.
    void onOperationIssue(int issue);

private slots:
    void on_BtnCalibrate_clicked();
    void on_BtnBack_clicked();
    void onShowCalibrationPopup();
    void onCalibrationComplete();
    void onCloseCalibrationPopup(PopupPanel* panel);
    void onGotoCalibratingPopup();
    void onGotoSensorWarningPopup();
    void onUpdateSystemState(SYSTEM_STATE_T systemState) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The header button, the last page's button or the measure key.
    void onCalibratePressed();

    Ui::CalibrationWizardScreen* ui;
    bool m_bCalibrating = false;
    CALIBRATION_STATES m_calibrationState;
    CalibrationWizardPageContainer* m_pPageContainer = nullptr;
    // Guarded: the popup list (and the main window) own it.
    QPointer<CalibrationPopup> m_pCalibrationPopup;
    // The last issue and the popup shown for it, if any.
    int m_lastIssue = 0;
    QPointer<PopupPanel> m_lastIssuePopup;
};

#endif
