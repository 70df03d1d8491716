/*
 * Operates a QSlider through mouse events sent straight to it, with the handle's place computed
 * from the widget's style. Both gestures start from that rectangle, in the slider's own
 * coordinates. Delivery is synchronous, so the slider has handled a move before its position is
 * read again.
 */
#include "SliderGestures.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>

namespace SliderGestures {

namespace {
void send(QSlider* slider, QEvent::Type type, const QPoint& pos, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, pos, slider->mapToGlobal(pos), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(slider, &event);
}
} // namespace

QRect handleRect(QSlider* slider)
{
    slider->ensurePolished();
    // As QSlider fills it for its own painting and hit testing.
    QStyleOptionSlider opt;
    opt.initFrom(slider);
    opt.subControls = QStyle::SC_None;
    opt.activeSubControls = QStyle::SC_None;
    opt.orientation = slider->orientation();
    opt.maximum = slider->maximum();
    opt.minimum = slider->minimum();
    opt.tickPosition = slider->tickPosition();
    opt.tickInterval = slider->tickInterval();
    // Must come before the direction is set to left-to-right below: the mirroring is already in
    // this flag, and keeping both would mirror the handle twice. A horizontal right-to-left slider
    // without inverted appearance gives true.
    opt.upsideDown = slider->orientation() == Qt::Horizontal
        ? slider->invertedAppearance() != (opt.direction == Qt::RightToLeft)
        : !slider->invertedAppearance();
    opt.direction = Qt::LeftToRight;
    opt.sliderPosition = slider->sliderPosition();
    opt.sliderValue = slider->value();
    opt.singleStep = slider->singleStep();
    opt.pageStep = slider->pageStep();
    if (slider->orientation() == Qt::Horizontal)
        opt.state |= QStyle::State_Horizontal;
    return slider->style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, slider);
}

bool dragTo(QSlider* slider, int target, const std::function<void()>& afterEachMove)
{
    QPoint pos = handleRect(slider).center();
    send(slider, QEvent::MouseButtonPress, pos, Qt::LeftButton);
    const int direction = target >= slider->sliderPosition() ? 1 : -1;
    // Moves one pixel at a time until the position equals the target. The limit of twice the width
    // ends the drag when it never does, as with a target outside the range or one that falls
    // between two pixels' values.
    for (int i = 0; i < 2 * slider->width() && slider->sliderPosition() != target; ++i) {
        pos.rx() += direction;
        send(slider, QEvent::MouseMove, pos, Qt::LeftButton);
        if (afterEachMove)
            afterEachMove();
    }
    // Read before the release, so that whatever the release sets off does not alter the result.
    const bool reached = slider->sliderPosition() == target;
    send(slider, QEvent::MouseButtonRelease, pos, Qt::NoButton);
    return reached;
}

void tapGroove(QSlider* slider, bool right)
{
    // For a slider 200 wide with its handle from 90 to 109, the tap lands at x 154 on the right or
    // 45 on the left.
    const QRect handle = handleRect(slider);
    // Halfway between the handle and the groove's end: far enough that even
    // a slider of few values takes it for a point beyond the handle.
    const QPoint pos(right ? (handle.right() + slider->width()) / 2 : handle.left() / 2, handle.center().y());
    send(slider, QEvent::MouseButtonPress, pos, Qt::LeftButton);
    send(slider, QEvent::MouseButtonRelease, pos, Qt::NoButton);
}

} // namespace SliderGestures
