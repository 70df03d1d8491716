/*
 * Runs a drag-to-confirm ring as a small state machine. A press on the knob starts the drag; each
 * move puts the finger onto the knob's track, turns it into an angle and lets the state decide
 * whether the knob follows; the release either emits confirmed() or resets the ring. The state
 * tells apart angles that look alike: near 9 o'clock the turn may have just begun or be almost
 * done.
 */
#include "ConfirmationCircleWidget.h"
#include "ui_ConfirmationCircleWidget.h"

#include <QMouseEvent>
#include <QtMath>
#include <cmath>

namespace {
// The finger is taken on the ring only, between these distances from its centre.
const float kRingInner = 42.0f;
const float kRingOuter = 77.0f;
// The knob runs on this radius.
const float kKnobRadius = 59.0f;
}

ConfirmationCircleWidget::ConfirmationCircleWidget(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::ConfirmationCircleWidget)
    , m_dragging(false)
    , m_currentState(CONFIRMATION_STATE_IDLE)
{
    ui->setupUi(this);
    // The knob's place in the form is its home, so this is read after setupUi() and before any
    // drag moves it.
    m_confirmationArea = ui->draggingCircle->geometry();
}

ConfirmationCircleWidget::~ConfirmationCircleWidget()
{
    delete ui;
}

int ConfirmationCircleWidget::calculateAngle(QPoint curPoint, QPoint centerPoint)
{
    const double dx = centerPoint.x() - curPoint.x();
    const double dy = centerPoint.y() - curPoint.y();
    // Straight above or below the centre the slope would divide by zero.
    if (dx == 0.0)
        return dy > 0.0 ? 90 : 270;
    const float slope = std::atan(static_cast<float>(dy / dx));
    int angle = static_cast<int>(slope * 180.0 / M_PI);
    // atan() covers only half a turn, so the signs pick the half. Up and right of the centre the
    // slope gives -45, which becomes 135; down and right it gives 45, and the next step makes it
    // 225.
    if (angle < 0)
        angle += 180;
    if (dy < 0.0 && angle != 0)
        angle += 180;
    else if (angle == 0 && dx < 0.0)
        angle = 180;
    return angle;
}

void ConfirmationCircleWidget::translateDraggingToPoint(QPoint point)
{
    QRect knob = ui->draggingCircle->geometry();
    knob.moveCenter(point);
    ui->draggingCircle->setGeometry(knob);
}

void ConfirmationCircleWidget::followFinger(QPoint point, int angle)
{
    translateDraggingToPoint(point);
    ui->foregroundCircle->setConfirmationAngle(angle);
}

void ConfirmationCircleWidget::sendKnobHome(int fillAngle)
{
    ui->draggingCircle->setGeometry(m_confirmationArea);
    ui->foregroundCircle->setConfirmationAngle(fillAngle);
}

void ConfirmationCircleWidget::mousePressEvent(QMouseEvent* event)
{
    if (ui->draggingCircle->geometry().contains(event->pos())) {
        m_dragging = true;
        m_currentState = CONFIRMATION_STATE_STARTING;
    }
}

void ConfirmationCircleWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging)
        return;

    const QPoint centre = ui->backgroundCircle->geometry().center();
    const float dx = static_cast<float>(event->pos().x() - centre.x());
    const float dy = static_cast<float>(event->pos().y() - centre.y());
    const float distance = std::sqrt(dx * dx + dy * dy);
    // Off the ring the move is dropped and the knob waits where it was. The lower bound also keeps
    // the division below away from zero.
    if (distance < kRingInner || distance > kRingOuter)
        return;

    // A finger 70 left of the centre is scaled by 59/70 and lands 59 left of it.
    const float scale = kKnobRadius / distance;
    const QPoint onTrack(static_cast<int>(centre.x() + dx * scale), static_cast<int>(centre.y() + dy * scale));
    const int angle = calculateAngle(onTrack, centre);

    // The states change at 91 and back at 89, and at 271 and back at 269, so a finger resting on
    // 90 or 270 does not flip between them.
    switch (m_currentState) {
    case CONFIRMATION_STATE_STARTING:
        // A drag that begins anticlockwise does not move the knob.
        if (angle <= 269) {
            followFinger(onTrack, angle);
            if (angle >= 91)
                m_currentState = CONFIRMATION_STATE_CONTEMPLATING;
        }
        break;
    case CONFIRMATION_STATE_CONTEMPLATING:
        followFinger(onTrack, angle);
        if (angle <= 89)
            m_currentState = CONFIRMATION_STATE_STARTING;
        else if (angle >= 271)
            m_currentState = CONFIRMATION_STATE_DECIDED;
        break;
    case CONFIRMATION_STATE_DECIDED:
        if (angle >= 91 && angle <= 269) {
            m_currentState = CONFIRMATION_STATE_CONTEMPLATING;
            followFinger(onTrack, angle);
        } else if (angle >= 270) {
            // 6 o'clock belongs to the last quarter still to go: the knob
            // only snaps home once the turn has come round past 9 o'clock.
            followFinger(onTrack, angle);
        } else {
            sendKnobHome(360);
        }
        break;
    // Not met during a drag: the press sets m_dragging and the state together, and the release
    // clears both.
    case CONFIRMATION_STATE_IDLE:
    case NUM_CONFIRMATION_WIDGET_STATES:
        break;
    }
}

void ConfirmationCircleWidget::mouseReleaseEvent(QMouseEvent* /*event*/)
{
    // Overlapping the home place is not enough, because the knob also lies there when a drag has
    // barely begun; the state has to be DECIDED too.
    if (m_dragging && ui->draggingCircle->geometry().intersects(m_confirmationArea)
        && m_currentState == CONFIRMATION_STATE_DECIDED) {
        sendKnobHome(360);
        emit confirmed();
    } else {
        sendKnobHome(0);
    }
    m_dragging = false;
    m_currentState = CONFIRMATION_STATE_IDLE;
}
