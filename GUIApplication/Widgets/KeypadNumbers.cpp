/*
 * Places ten digit buttons on a three-column grid, with the base class's steps run in the order
 * remove, begin, create, end.
 */
#include "KeypadNumbers.h"

#include "XPushButton.h"

KeypadNumbers::KeypadNumbers(QWidget* parent)
    : KeypadPage(parent, QSize(93, 47), QStringLiteral(":/Keyboard/key_number.png"))
{
    createKeys();
}

KeypadNumbers::~KeypadNumbers() = default;

void KeypadNumbers::createKeys()
{
    removeKeys();
    beginKeys();
    const int xs[] = {20, 114, 208};
    const int ys[] = {33, 85, 137};
    // i = 5 makes key 6 in column 2, row 1, at (208, 85).
    for (int i = 0; i < 9; ++i)
        createKey(QString::number(i + 1))->move(xs[i % 3], ys[i / 3]);
    createKey(QStringLiteral("0"))->move(114, 189);
    endKeys();
}
