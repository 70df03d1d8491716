#ifndef KEYPADPARTS_H
#define KEYPADPARTS_H

// The parts the two full-screen keyboards (the job texts' and the Wi-Fi
// password's) build alike: the key rows from a keypad layout, the flat
// control buttons below them, hit-testing, and the key bubble that follows
// the finger.

#include "Instrument.h"

#include <QFont>
#include <QVector>

#include <functional>

class KeyPadLabel;
class QPoint;
class QRect;
class QString;
class QWidget;
class XPushButton;

namespace KeypadParts {

// Key rows in this order: capitals, lower case, and each with the special keys.
using KeyRows = QVector<QVector<KeyPadLabel*>>;

QFont keyFont(const QWidget* screen);

// Makes the layout's keys on the screen into four rows; answers the lowest
// key's bottom edge, where the control buttons start.
int buildKeyRows(QWidget* screen, const KeypadArray& layout, KeyRows& rows);

XPushButton* makeControlButton(QWidget* screen, const char* objectName);

KeyPadLabel* keyAt(const QVector<KeyPadLabel*>& row, const QPoint& pos);

// Above the key, centred on it, in front of everything.
void showKeyBubble(QWidget* bubble, const QRect& keyGeometry);

// The finger on a key: the bubble made for its text replaces the one shown
// and the key becomes the current one. The key already current, or a widget
// that is no key, changes nothing.
void pressKey(QWidget* key, KeyPadLabel*& currentKey, QWidget*& bubble,
              const std::function<QWidget*(const QString&)>& makeBubble);

// The finger lifted or off the keys: no bubble, no current key.
void releaseKey(KeyPadLabel*& currentKey, QWidget*& bubble);

} // namespace KeypadParts

#endif
