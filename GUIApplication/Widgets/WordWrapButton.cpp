/*
 * Forwards text, font, colour and size to a child label that does the wrapping, so callers use the
 * button as if the text were its own. The colour overloads all end in the one taking a QColor, the
 * only one that touches the style.
 */
#include "WordWrapButton.h"

#include "KLabel.h"

#include <QStyle>

WordWrapButton::WordWrapButton(QWidget* parent)
    : XPushButton(parent)
    , m_pKLabel(new KLabel(this, Qt::WindowFlags()))
{
    m_pKLabel->setWordWrap(true);
    m_pKLabel->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    m_pKLabel->show();
    m_pKLabel->raise();
}

WordWrapButton::~WordWrapButton()
{
    // Deleting a child removes it from its parent's list, so the base class does not delete it a
    // second time.
    delete m_pKLabel;
}

void WordWrapButton::setText(const QString& text)
{
    m_pKLabel->setText(text);
}

QString WordWrapButton::text() const
{
    return m_pKLabel->text();
}

void WordWrapButton::setFont(const QFont& font)
{
    QWidget::setFont(font);
    m_pKLabel->setFont(font);
}

void WordWrapButton::setFontColor(QColor color)
{
    // Pure red becomes "color:rgb(255, 0, 0);". The alpha is not passed on.
    m_pKLabel->setStyleSheet(QStringLiteral("color:rgb(%1, %2, %3);").arg(color.red()).arg(color.green()).arg(color.blue()));
    style()->unpolish(this);
    style()->polish(this);
    update();
}

void WordWrapButton::setFontColor(int r, int g, int b)
{
    setFontColor(QColor(r, g, b, 255));
}

void WordWrapButton::setFontColor(QRgb rgb)
{
    setFontColor(qRed(rgb), qGreen(rgb), qBlue(rgb));
}

void WordWrapButton::setGeometry(const QRect& rect)
{
    QWidget::setGeometry(rect);
    // The label's position is relative to the button, hence 0, 0 wherever the button itself
    // stands.
    m_pKLabel->setGeometry(0, 0, rect.width(), rect.height());
}

void WordWrapButton::setGeometry(int x, int y, int w, int h)
{
    setGeometry(QRect(x, y, w, h));
}

void WordWrapButton::setTextAutoSize(bool on)
{
    m_pKLabel->setAutoSize(on);
}

void WordWrapButton::setHiddenString(const QString& hidden)
{
    m_hiddenString = hidden;
}

QString WordWrapButton::getHiddenString() const
{
    return m_hiddenString;
}

void WordWrapButton::changeEvent(QEvent* event)
{
    XPushButton::changeEvent(event);
}
