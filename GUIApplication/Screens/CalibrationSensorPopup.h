#ifndef CALIBRATIONSENSORPOPUP_H
#define CALIBRATIONSENSORPOPUP_H

#include "Instrument.h"
#include "PopupPanel.h"

#include <QTimer>

#include <functional>

namespace Ui {
class CalibrationSensorPopup;
}

// Shown instead of a calibration while not all three pressure sensors are
// pressed: the sensors live, "OK" to try again, "Cancel" to give up.
class CalibrationSensorPopup : public PopupPanel
{
    Q_OBJECT
public:
    static constexpr int kPollMs = 200;

    // Reads the switches once without blocking the caller and hands the
    // outcome to done in the thread of context, unless context is gone.
    using SensorDone = std::function<void(STATUS_T status, PRESSURE_SWITCH_T switches)>;
    using SensorReader = std::function<void(QObject* context, SensorDone done)>;
    // Replaces the reader (tests); an empty one restores the service read.
    static void setSensorReader(SensorReader reader);

    explicit CalibrationSensorPopup(QWidget* parent);
    ~CalibrationSensorPopup() override;

    QTimer* pressureSensorTimer() { return &m_pressureSensorTimer; }
    bool isReadPending() const { return m_readPending; }

signals:
    void cancelPopup(PopupPanel* popup);

protected slots:
    void onTimeout();
    void OnCancelClicked();
    void onUpdateSensors(PRESSURE_SWITCH_T pressureSwitchStatus);

private:
    Ui::CalibrationSensorPopup* ui;
    QTimer m_pressureSensorTimer;
    bool m_readPending = false;
};

#endif
