/*
 * Scrolls an area by finger along one axis and lets it glide on after release. An event filter on
 * the area, its viewport and certain child widgets holds back each press until its meaning is
 * known: enough moves make it a drag, while a release without them is posted again as a tap.
 * During a drag the moves set the scroll bar and the timer only measures speed; after release the
 * same timer moves the bar and slows it down. Both sides share the state in d, where isPressed and
 * isMoving tell the phases apart.
 */
#include "QsKineticScroller.h"

#include <QAbstractScrollArea>
#include <QComboBox>
#include <QCoreApplication>
#include <QCursor>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextEdit>
#include <QTimer>

namespace {
// The first two moves after a press are swallowed, the third starts the drag and the fourth is the
// first to scroll.
const int gMaxIgnoredMouseMoves = 2;
const int gTimerInterval = 5;
// Speeds are in pixels per timer tick. From the cap of 30, friction 1 gives steps of 29, 28 and so
// on to 0: 435 in total over 30 ticks.
const int gMaxDecelerationSpeed = 30;
const int gFriction = 1;
// The mark of the press and release a scroller posts for a tap.
constexpr Qt::MouseEventSource kReplayedTap = Qt::MouseEventSynthesizedByApplication;
} // namespace

struct QsKineticScrollerImpl {
    QAbstractScrollArea* scrollArea = nullptr;
    bool isPressed = false;
    bool isMoving = false;
    QPoint lastPressPoint;
    int lastMouseYPos = 0;
    int lastMouseXPos = 0;
    // The bar's value at the press; a drag is measured from it, not from the previous move.
    int lastScrollBarPosition = 0;
    int velocity = 0;
    int ignoredMouseMoves = 0;
    QTimer kineticTimer;
    // Optional replacement for the cursor position while the speed is measured.
    std::function<QPoint()> pointer;
};

QsKineticScroller::QsKineticScroller(QObject* parent, Qt::Orientation orientation)
    : QObject(parent)
    , d(new QsKineticScrollerImpl)
    , m_orientation(orientation)
{
    d->kineticTimer.setParent(this);
    connect(&d->kineticTimer, &QTimer::timeout, this, &QsKineticScroller::onKineticTimerElapsed);
}

QsKineticScroller::~QsKineticScroller()
{
    detach();
}

void QsKineticScroller::setOrientation(Qt::Orientation orientation)
{
    m_orientation = orientation;
}

bool QsKineticScroller::isPressed() const { return d->isPressed; }
bool QsKineticScroller::isMoving() const { return d->isMoving; }
int QsKineticScroller::velocity() const { return d->velocity; }
QTimer* QsKineticScroller::kineticTimer() const { return &d->kineticTimer; }

void QsKineticScroller::setPointerSource(std::function<QPoint()> source)
{
    d->pointer = std::move(source);
}

int QsKineticScroller::coordinate(const QPoint& p) const
{
    return m_orientation == Qt::Horizontal ? p.x() : p.y();
}

// Takes the filters off the same kinds of widget that enableKineticScrollFor() puts them on, so
// the two searches must be kept alike.
void QsKineticScroller::detach()
{
    QAbstractScrollArea* area = d->scrollArea;
    if (!area)
        return;
    for (QLineEdit* edit : area->findChildren<QLineEdit*>())
        edit->removeEventFilter(this);
    for (QTextEdit* edit : area->findChildren<QTextEdit*>())
        edit->viewport()->removeEventFilter(this);
    for (QComboBox* box : area->viewport()->findChildren<QComboBox*>())
        box->removeEventFilter(this);
    area->viewport()->removeEventFilter(this);
    area->removeEventFilter(this);
    d->scrollArea = nullptr;
}

void QsKineticScroller::enableKineticScrollFor(QAbstractScrollArea* scrollArea)
{
    Q_ASSERT(scrollArea);
    if (!scrollArea)
        return;
    // Filters on a former area must go first, or its events would scroll the new one.
    detach();
    scrollArea->installEventFilter(this);
    scrollArea->viewport()->installEventFilter(this);
    d->scrollArea = scrollArea;
    // The area going away must not leave us holding it.
    connect(scrollArea, &QObject::destroyed, this, [this](QObject* gone) {
        // The connection outlives detach(), so an area used earlier may be destroyed while another
        // is attached; the comparison keeps the newer one.
        if (d->scrollArea == gone) {
            d->scrollArea = nullptr;
            stopMotion();
        }
    });
    // Only children present now are covered; one added later needs another call. For a text edit
    // the filter goes on its viewport, which is where mouse events arrive.
    for (QLineEdit* edit : scrollArea->findChildren<QLineEdit*>())
        edit->installEventFilter(this);
    for (QTextEdit* edit : scrollArea->findChildren<QTextEdit*>())
        edit->viewport()->installEventFilter(this);
    for (QComboBox* box : scrollArea->viewport()->findChildren<QComboBox*>())
        box->installEventFilter(this);
}

void QsKineticScroller::stopMotion()
{
    d->isMoving = false;
    d->velocity = 0;
    d->kineticTimer.stop();
}

bool QsKineticScroller::eventFilter(QObject* object, QEvent* event)
{
    const QEvent::Type type = event->type();
    const bool isPress = type == QEvent::MouseButtonPress;
    const bool isRelease = type == QEvent::MouseButtonRelease;
    const bool isMove = type == QEvent::MouseMove;
    // Other event types, and everything while no area is attached, pass through unchanged.
    if (!(isPress || isRelease || isMove) || !d->scrollArea)
        return false;

    auto* mouse = static_cast<QMouseEvent*>(event);
    // A tap this or another scroller re-posted goes to its target untouched.
    // Its mark survives the copies Qt makes while an ignored press travels to
    // the parents (the viewport's list, a page's scroll area), which a list
    // of the posted events did not recognise: each copy was taken for a new
    // tap and posted again, without end.
    if (mouse->source() == kReplayedTap)
        return false;

    QScrollBar* bar = m_orientation == Qt::Horizontal ? d->scrollArea->horizontalScrollBar()
                                                      : d->scrollArea->verticalScrollBar();

    if (isPress) {
        // The press is consumed here, so the widget below reacts to it only if the release turns
        // out to be a tap. A glide under way stops at once.
        d->isPressed = true;
        d->lastPressPoint = mouse->globalPos();
        d->lastScrollBarPosition = bar->value();
        if (d->isMoving)
            stopMotion();
        return true;
    }

    if (isMove) {
        // A move without a press we saw (the press was swallowed on its way,
        // for instance by a row's debounce) must not scroll from a stale
        // point, nor reach the list's own drag handling.
        if (!d->isPressed)
            return true;
        if (!d->isMoving) {
            if (d->ignoredMouseMoves < gMaxIgnoredMouseMoves) {
                ++d->ignoredMouseMoves;
            } else {
                d->ignoredMouseMoves = 0;
                d->isMoving = true;
                // Gives the timer its starting point, so that the first measured speed does not
                // include the way from an older position.
                d->lastMouseYPos = mouse->globalPos().y();
                d->lastMouseXPos = mouse->globalPos().x();
                if (!d->kineticTimer.isActive())
                    d->kineticTimer.start(gTimerInterval);
            }
        } else {
            // Measured from the press in global coordinates: with the bar at 100 and the finger
            // going from y 300 up to 260, the value becomes 100 - (260 - 300) = 140. The bar
            // itself limits the result to its range.
            bar->setValue(d->lastScrollBarPosition - (coordinate(mouse->globalPos()) - coordinate(d->lastPressPoint)));
        }
        return true;
    }

    // Release.
    d->isPressed = false;
    d->ignoredMouseMoves = 0;
    // If a drag was under way, isMoving stays true and the running timer carries on with the
    // glide. Otherwise this was a tap.
    if (!d->isMoving) {
        auto* widget = qobject_cast<QWidget*>(object);
        const bool isViewport = object == d->scrollArea->viewport();
        const bool isLineEdit = qobject_cast<QLineEdit*>(object) != nullptr;
        // A text edit's viewport is a plain widget, so it is recognised by its parent.
        const bool isTextEditViewport = widget && qobject_cast<QTextEdit*>(widget->parentWidget()) != nullptr;
        const bool isComboBox = qobject_cast<QComboBox*>(object) != nullptr;
        if (isViewport || isLineEdit || isTextEditViewport || isComboBox) {
            const QPointF local = mouse->localPos();
            const QPointF global = mouse->screenPos();
            // Posted, not sent: the pair is delivered from the event loop after this filter has
            // returned, press first. The event queue takes ownership of both objects.
            QCoreApplication::postEvent(object, new QMouseEvent(QEvent::MouseButtonPress, local, local, global,
                                                                Qt::LeftButton, Qt::LeftButton, Qt::NoModifier,
                                                                kReplayedTap));
            QCoreApplication::postEvent(object, new QMouseEvent(QEvent::MouseButtonRelease, local, local, global,
                                                                Qt::LeftButton, Qt::NoButton, Qt::NoModifier,
                                                                kReplayedTap));
            if (isLineEdit || isTextEditViewport)
                QCoreApplication::postEvent(object, new QEvent(QEvent::RequestSoftwareInputPanel));
        }
    }
    return true;
}

void QsKineticScroller::onKineticTimerElapsed()
{
    // With the finger down, each tick only records the distance covered since the last one. A
    // finger held still brings the speed to 0, so letting go then causes no glide.
    if (d->isPressed && d->isMoving) {
        const QPoint pos = d->pointer ? d->pointer() : QCursor::pos();
        if (m_orientation == Qt::Horizontal) {
            d->velocity = pos.x() - d->lastMouseXPos;
            d->lastMouseXPos = pos.x();
        } else {
            d->velocity = pos.y() - d->lastMouseYPos;
            d->lastMouseYPos = pos.y();
        }
    } else if (!d->isPressed && d->isMoving && d->scrollArea) {
        // The cap applies before friction: a speed of -50 becomes -30, then -29, and the bar moves
        // forward by 29.
        d->velocity = qBound(-gMaxDecelerationSpeed, d->velocity, gMaxDecelerationSpeed);
        if (d->velocity > 0)
            d->velocity -= gFriction;
        else if (d->velocity < 0)
            d->velocity += gFriction;
        const int step = d->velocity;
        // A speed of 1 falls to 0 here and ends the glide; the step is then 0 too, so the bar
        // stays put.
        if (qAbs(d->velocity) < 1)
            stopMotion();
        QScrollBar* bar = m_orientation == Qt::Horizontal ? d->scrollArea->horizontalScrollBar()
                                                          : d->scrollArea->verticalScrollBar();
        // Subtracted as in the drag, so the content keeps the direction in which the finger was
        // moving.
        bar->setValue(bar->value() - step);
    } else {
        // With no drag to measure and no glide to continue, for instance after the area was
        // detached, the timer switches itself off.
        stopMotion();
    }
}
