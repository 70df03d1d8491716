/*
 * Creates the letter keys in code, from a table giving each row's key count and starting position.
 */
#include "KeypadLetters.h"

#include "XPushButton.h"

KeypadLetters::KeypadLetters(QWidget* parent)
    : KeypadPage(parent, QSize(39, 47), QStringLiteral(":/Keyboard/key_letter.png"))
{
    createKeys();
}

KeypadLetters::~KeypadLetters() = default;

void KeypadLetters::createKeys()
{
    removeKeys();
    beginKeys();
    const struct {
        int count, x, y;
    } rows[] = {{7, 20, 33}, {6, 39, 85}, {7, 20, 137}, {6, 39, 189}};
    char letter = 'A';
    for (const auto& row : rows) {
        // Keys are 40 pixels apart: A lands at (20, 33), B at (60, 33), and H opens the second row
        // at (39, 85).
        for (int i = 0; i < row.count; ++i, ++letter)
            createKey(QString(QLatin1Char(letter)))->move(row.x + 40 * i, row.y);
    }
    endKeys();
}
