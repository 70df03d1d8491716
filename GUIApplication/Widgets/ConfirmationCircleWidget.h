#ifndef CONFIRMATIONCIRCLEWIDGET_H
#define CONFIRMATIONCIRCLEWIDGET_H

#include <QPoint>
#include <QRect>
#include <QWidget>

namespace Ui {
class ConfirmationCircleWidget;
}

typedef enum _CONFIRMATION_WIDGET_STATES_T {
    CONFIRMATION_STATE_IDLE = 0,
    CONFIRMATION_STATE_STARTING = 1,
    CONFIRMATION_STATE_CONTEMPLATING = 2,
    CONFIRMATION_STATE_DECIDED = 3,
    NUM_CONFIRMATION_WIDGET_STATES = 4
} CONFIRMATION_WIDGET_STATES_T;

// Asks for an explicit confirmation of a destructive action: the knob is
// dragged once clockwise around the ring from 9 o'clock and let go back at
// its start; only then is confirmed() emitted.
class ConfirmationCircleWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ConfirmationCircleWidget(QWidget* parent = nullptr);
    ~ConfirmationCircleWidget() override;

    // Whole degrees of curPoint about centerPoint, clockwise from 9 o'clock (0..359).
    static int calculateAngle(QPoint curPoint, QPoint centerPoint);

signals:
    void confirmed();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void translateDraggingToPoint(QPoint point);
    void followFinger(QPoint point, int angle);
    void sendKnobHome(int fillAngle);

    Ui::ConfirmationCircleWidget* ui;
    bool m_dragging;
    QRect m_confirmationArea;
    CONFIRMATION_WIDGET_STATES_T m_currentState;
};

#endif
