#ifndef COVERCHECK_H
#define COVERCHECK_H

#include <QString>

class ScreenMaster;

// What the operator sees of the screen stack agrees with what the screens
// count: each cover of the top screen is shown and a tap at its centre
// reaches it (or a cover of the same screen that came after it), and
// nothing shown over the top screen belongs to another screen. Empty when
// it holds, else what is wrong, naming the widgets.
QString coverFault(const ScreenMaster& master);

#endif
