#include "KeyboardFinger.h"

#include "JobKeypadScreen.h"
#include "KeyPadLabel.h"
#include "XPushButton.h"

#include <QPlainTextEdit>
#include <QTest>

namespace KeyboardFinger {

KeyPadLabel* key(JobKeypadScreen* screen, const QString& character)
{
    for (KeyPadLabel* k : screen->keys().at(screen->currentRow())) {
        if (k->text() == character)
            return k;
    }
    return nullptr;
}

void tap(JobKeypadScreen* screen, KeyPadLabel* key)
{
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
    for (int i = edit->toPlainText().size(); i >= 0 && !edit->toPlainText().isEmpty(); --i)
        click(screen, "BtnDelete");
}

} // namespace KeyboardFinger
