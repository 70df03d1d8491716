/*
 * Turns text into mouse events on two kinds of keyboard screen, one character at a time. Keys are
 * found by their label in the row the screen shows at that moment, so a change of row must come
 * before a new lookup. Typing ends at the first character without a usable key; what was typed
 * before it stays in the field.
 */
#include "KeyboardFinger.h"

#include "JobKeypadScreen.h"
#include "KeyPadLabel.h"
#include "WifiPasswordScreen.h"
#include "XPushButton.h"

#include <QPlainTextEdit>
#include <QTest>

namespace KeyboardFinger {

KeyPadLabel* key(JobKeypadScreen* screen, const QString& character)
{
    // A disabled key is returned too, so callers check isEnabled() themselves.
    for (KeyPadLabel* k : screen->keys().at(screen->currentRow())) {
        if (k->text() == character)
            return k;
    }
    return nullptr;
}

void tap(JobKeypadScreen* screen, KeyPadLabel* key)
{
    // The events go to the screen, not to the label, so the key's geometry has to be in the
    // screen's coordinates. QRect's right() is left + width - 1: left 10 and width 40 give 49, and
    // a centre of 29.
    const QRect r = key->geometry();
    const QPoint centre((r.left() + r.right()) / 2, (r.top() + r.bottom()) / 2);
    QTest::mousePress(screen, Qt::LeftButton, Qt::NoModifier, centre);
    QTest::mouseRelease(screen, Qt::LeftButton, Qt::NoModifier, centre);
}

XPushButton* button(JobKeypadScreen* screen, const char* objectName)
{
    return screen->findChild<XPushButton*>(QLatin1String(objectName));
}

void click(JobKeypadScreen* screen, const char* objectName)
{
    XPushButton* b = button(screen, objectName);
    if (!b)
        return;
    // Stays off afterwards; nothing here switches it on again.
    b->setDebounceEnabled(false);
    QTest::mouseClick(b, Qt::LeftButton);
}

QString type(JobKeypadScreen* screen, const QString& text)
{
    for (QChar c : text) {
        if (c == QLatin1Char(' ')) {
            XPushButton* space = button(screen, "BtnSpace");
            if (!space || !space->isEnabled())
                return QString(c);
            QTest::mouseClick(space, Qt::LeftButton);
            continue;
        }
        KeyPadLabel* k = key(screen, QString(c));
        if (!k || !k->isEnabled()) {
            // One Shift click, then a fresh lookup, because the key found before belongs to the
            // old row. Shift is not clicked back: the next character starts from whichever row is
            // then shown.
            click(screen, "BtnShift");
            k = key(screen, QString(c));
        }
        if (!k || !k->isEnabled())
            return QString(c);
        tap(screen, k);
    }
    return QString();
}

void clear(JobKeypadScreen* screen)
{
    QPlainTextEdit* edit = screen->getTextEditPointer();
    // The count bounds the loop should a click delete nothing: "abc" allows i = 3, 2, 1, 0, four
    // clicks at most.
    for (int i = edit->toPlainText().size(); i >= 0 && !edit->toPlainText().isEmpty(); --i)
        click(screen, "BtnDelete");
}

namespace {

KeyPadLabel* shownKey(WifiPasswordScreen* screen, const QString& character)
{
    // value() gives an empty row for an index out of range, so the answer is then null.
    for (KeyPadLabel* k : screen->keys().value(screen->currentRow())) {
        if (k->text() == character && k->isEnabled())
            return k;
    }
    return nullptr;
}

// Shift and the special button, each only when the row asks for it.
void showRow(WifiPasswordScreen* screen, int row)
{
    const bool capital = row == WifiPasswordScreen::CapitalRow || row == WifiPasswordScreen::CapitalSpecialRow;
    const bool special = row == WifiPasswordScreen::CapitalSpecialRow || row == WifiPasswordScreen::LowerSpecialRow;
    // Both differences are taken from the row shown before any click. From CapitalRow to
    // LowerSpecialRow both differ, so both buttons are clicked; for the row already shown, neither
    // is.
    const int now = screen->currentRow();
    const bool capitalNow = now == WifiPasswordScreen::CapitalRow || now == WifiPasswordScreen::CapitalSpecialRow;
    const bool specialNow = now == WifiPasswordScreen::CapitalSpecialRow || now == WifiPasswordScreen::LowerSpecialRow;
    if (special != specialNow) {
        if (auto* b = screen->findChild<XPushButton*>(QStringLiteral("BtnSpecial")); b && b->isEnabled())
            QTest::mouseClick(b, Qt::LeftButton);
    }
    if (capital != capitalNow) {
        if (auto* b = screen->findChild<XPushButton*>(QStringLiteral("BtnShift")); b && b->isEnabled())
            QTest::mouseClick(b, Qt::LeftButton);
    }
}

} // namespace

QString type(WifiPasswordScreen* screen, const QString& text)
{
    for (QChar c : text) {
        if (c == QLatin1Char(' ')) {
            auto* space = screen->findChild<XPushButton*>(QStringLiteral("BtnSpace"));
            if (!space || !space->isEnabled())
                return QString(c);
            QTest::mouseClick(space, Qt::LeftButton);
            continue;
        }
        KeyPadLabel* k = shownKey(screen, QString(c));
        // Stops at the first row that has the key and leaves that row shown for the next
        // character.
        for (int row = 0; !k && row < screen->keys().size(); ++row) {
            showRow(screen, row);
            k = shownKey(screen, QString(c));
        }
        if (!k)
            return QString(c);
        const QRect r = k->geometry();
        const QPoint centre((r.left() + r.right()) / 2, (r.top() + r.bottom()) / 2);
        QTest::mousePress(screen, Qt::LeftButton, Qt::NoModifier, centre);
        QTest::mouseRelease(screen, Qt::LeftButton, Qt::NoModifier, centre);
    }
    return QString();
}

} // namespace KeyboardFinger
