#ifndef MEASURINGPOPUP_H
#define MEASURINGPOPUP_H

#include "Instrument.h"
#include "PopupPanel.h"

#include <QPropertyAnimation>
#include <QTimer>

class QLabel;

namespace Ui {
class MeasuringPopup;
}

typedef enum _MEASURING_POPUP_STATE_T {
    STATE_POPUP_INIT = 0,
    STATE_POPUP_MEASURING = 1,
    STATE_POPUP_CALCULATING = 2,
    STATE_POPUP_COMPLETE = 3,
    STATE_POPUP_AVG = 4,
    NUM_OF_POPUP_STATES = 5
} MEASURING_POPUP_STATE_T;

// Covers the screen while the instrument measures: follows the service's
// state and percent through measuring and calculating, and asks its owner to
// close it at the first other state or at the hub's completion. The base of
// the calibration and self-test popups, which work on its members directly.
class MeasuringPopup : public PopupPanel
{
    Q_OBJECT
public:
    static constexpr int kAnimationMs = 300;
    // The largest side a branding image keeps inside the ring.
    static constexpr int kBrandingBox = 140;

    explicit MeasuringPopup(QWidget* parent);
    // With the branding image at that path in the middle of the ring.
    MeasuringPopup(const QString& brandingImagePath, QWidget* parent);
    ~MeasuringPopup() override;

    virtual void Init();
    virtual void setState(MEASURING_POPUP_STATE_T state);
    virtual void setText(QString text);

    QLabel* brandingLabel() const { return m_pBrandingImageLabel; }

protected slots:
    virtual void onUpdatePercentComplete(int percent);
    virtual void onUpdateSystemState(SYSTEM_STATE_T state);
    virtual void onMeasurementComplete();
    virtual void onCalculationComplete();
    virtual void onCloseTimeout();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

    Ui::MeasuringPopup* ui = nullptr;
    QTimer m_closeTimer;
    QPropertyAnimation m_propertyAnimation;
    int m_timeToClose = 0;
    QLabel* m_pBrandingImageLabel = nullptr;

private:
    void placeBranding(const QString& path);
};

#endif
