#ifndef SLIDERGESTURES_H
#define SLIDERGESTURES_H

// A finger on a QSlider: the handle dragged to a value, or a tap on the
// groove beside the handle. The mouse events go to the slider as the window
// system delivers them, so the slider runs its own press, drag and release
// handling (and the style's idea of where the handle is).

#include <QRect>

#include <functional>

class QSlider;

namespace SliderGestures {

// Where the style draws the handle now, in the slider's coordinates.
QRect handleRect(QSlider* slider);
// Presses the handle, moves one pixel at a time until the slider's position
// reaches target, runs afterEachMove after every move, then releases there.
// False when the position never reached target (released all the same).
bool dragTo(QSlider* slider, int target, const std::function<void()>& afterEachMove = {});
// Presses and releases the groove halfway between the handle and the
// groove's end: right of it (a page step up) or left of it (down).
void tapGroove(QSlider* slider, bool right);

} // namespace SliderGestures

#endif
