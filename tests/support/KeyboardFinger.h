#ifndef KEYBOARDFINGER_H
#define KEYBOARDFINGER_H

// Types on a keyboard screen as a finger does: a press and a lift on the
// centre of each key of the shown row, Shift when a letter sits on the other
// row, the Space button for a blank.

#include <QString>

class JobKeypadScreen;
class KeyPadLabel;
class WifiPasswordScreen;
class XPushButton;

namespace KeyboardFinger {

// The key of the shown row with this text, or null.
KeyPadLabel* key(JobKeypadScreen* screen, const QString& character);
// Press and lift on the key's centre.
void tap(JobKeypadScreen* screen, KeyPadLabel* key);
// One of the control buttons or title-bar buttons by object name.
XPushButton* button(JobKeypadScreen* screen, const char* objectName);
// A click on it; its debounce is switched off first, so that quick repeats count.
void click(JobKeypadScreen* screen, const char* objectName);
// Types the text; an empty answer, or the first character it could not type
// (no enabled key for it in either case).
QString type(JobKeypadScreen* screen, const QString& text);
// Deletes until the field is empty (at most the text's length plus one taps).
void clear(JobKeypadScreen* screen);

// The same finger on the Wi-Fi password keyboard: a character not on the
// shown row is looked for on the others, reached with Shift and the special
// characters' button. An empty answer, or the first character it could not type.
QString type(WifiPasswordScreen* screen, const QString& text);

} // namespace KeyboardFinger

#endif
