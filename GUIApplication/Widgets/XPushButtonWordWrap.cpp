/*
 * Measures a text against the button's present size before showing it, and swaps the first blank
 * for a line break if it does not fit.
 */
#include "XPushButtonWordWrap.h"

#include <QFontMetrics>

XPushButtonWordWrap::XPushButtonWordWrap(QWidget* parent)
    : XPushButton(parent)
{
}

void XPushButtonWordWrap::setFont(const QFont& font)
{
    QWidget::setFont(font);
}

void XPushButtonWordWrap::setStyleSheet(const QString& styleSheet)
{
    QWidget::setStyleSheet(styleSheet);
}

void XPushButtonWordWrap::setText(const QString& text)
{
    const QRect box(0, 0, width(), height());
    const QRect needed = fontMetrics().boundingRect(box, Qt::AlignCenter, text);
    QString shown = text;
    if (needed.width() > box.width() || needed.height() > box.height()) {
        const int blank = shown.indexOf(QLatin1Char(' '));
        if (blank >= 0)
            shown[blank] = QLatin1Char('\n');
    }
    // The text is stored with its line break, so text() returns it that way. A later resize does
    // not measure again; set the text anew for that.
    QAbstractButton::setText(shown);
}
