/*
 * Creates keyboard keys from layout records, finds the key under a point and keeps one bubble in
 * step with the pressed key. The functions hold no state: the caller owns the rows, the current
 * key and the bubble pointer and hands them in by reference. pressKey() and releaseKey() change
 * the last two together, so both must be given the same pair.
 */
#include "KeypadParts.h"

#include "KeyPadLabel.h"
#include "XPushButton.h"

#include <QPalette>
#include <QPoint>
#include <QRect>

#include <algorithm>

namespace KeypadParts {

namespace {
constexpr int kKeyPointSize = 20;
enum { CapitalRow = 0, LowerRow = 1, CapitalSpecialRow = 2, LowerSpecialRow = 3 };
} // namespace

QFont keyFont(const QWidget* screen)
{
    QFont f = screen->font();
    f.setPointSize(kKeyPointSize);
    return f;
}

// A record with both characters gives two labels with the same geometry in different rows, and a
// null character gives none. The result is QRect::bottom(), the last row of pixels inside the key:
// a key at y 100 with height 40 answers 139. An empty layout answers 0.
int buildKeyRows(QWidget* screen, const KeypadArray& layout, KeyRows& rows)
{
    // This drops the pointers only; labels made earlier remain children of their screen.
    rows.clear();
    rows.resize(4);

    const QFont font = keyFont(screen);
    QPalette palette = screen->palette();
    palette.setColor(QPalette::Active, QPalette::WindowText, QColor(0, 174, 239));
    palette.setColor(QPalette::Inactive, QPalette::WindowText, QColor(0, 174, 239));
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(190, 190, 190));

    auto makeKey = [&](const KEYPAD_BUTTON_T& record, QChar character, int row) {
        auto* key = new KeyPadLabel(screen);
        key->setKey(record);
        key->setText(QString(character));
        key->setGeometry(record.geometry);
        key->setFont(font);
        key->setPalette(palette);
        key->setAlignment(Qt::AlignCenter);
        key->raise();
        rows[row].append(key);
    };

    int lowest = 0;
    for (const KEYPAD_BUTTON_T& record : layout) {
        if (!record.characterCap.isNull())
            makeKey(record, record.characterCap, record.special ? CapitalSpecialRow : CapitalRow);
        if (!record.characterLow.isNull())
            makeKey(record, record.characterLow, record.special ? LowerSpecialRow : LowerRow);
        lowest = std::max(lowest, record.geometry.bottom());
    }
    return lowest;
}

XPushButton* makeControlButton(QWidget* screen, const char* objectName)
{
    auto* button = new XPushButton(screen);
    button->setObjectName(QLatin1String(objectName));
    button->setFont(keyFont(screen));
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoFillBackground(false);
    button->setFlat(true);
    button->setStyleSheet(QStringLiteral("color: rgb(0, 174, 239); border: none; outline: none;"));
    button->raise();
    return button;
}

KeyPadLabel* keyAt(const QVector<KeyPadLabel*>& row, const QPoint& pos)
{
    // The point must be in the coordinates of the keys' parent. Disabled keys are passed over, and
    // a point between keys gives null.
    for (KeyPadLabel* key : row) {
        if (key->geometry().contains(pos) && key->isEnabled())
            return key;
    }
    return nullptr;
}

void showKeyBubble(QWidget* bubble, const QRect& keyGeometry)
{
    const int cx = (keyGeometry.left() + keyGeometry.right()) / 2;
    const int cy = (keyGeometry.top() + keyGeometry.bottom()) / 2;
    // The bubble's lower edge comes 44 pixels below the key's centre. A 30 x 40 key at (50, 100)
    // has its centre at (64, 119), so a 60 x 80 bubble goes to (34, 83).
    bubble->move(cx - bubble->width() / 2, cy + 44 - bubble->height());
    bubble->raise();
    bubble->show();
}

void pressKey(QWidget* key, KeyPadLabel*& currentKey, QWidget*& bubble,
              const std::function<QWidget*(const QString&)>& makeBubble)
{
    // Repeated moves over one key stop here, so the bubble is not rebuilt for each of them.
    if (key == currentKey)
        return;
    auto* label = qobject_cast<KeyPadLabel*>(key);
    if (!label)
        return;
    delete bubble;
    // makeBubble must return a widget made with new: it is used straight away and deleted on the
    // next press or release.
    bubble = makeBubble(label->text());
    showKeyBubble(bubble, label->geometry());
    currentKey = label;
}

void releaseKey(KeyPadLabel*& currentKey, QWidget*& bubble)
{
    if (bubble) {
        bubble->hide();
        delete bubble;
        bubble = nullptr;
    }
    currentKey = nullptr;
}

} // namespace KeypadParts
