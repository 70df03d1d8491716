/*
 * Keeps the full text and the default font apart from what is displayed, so text can be cut and
 * its font shrunk without losing the originals. The length and auto-size setters call setText
 * again with the stored text, which cuts and fits afresh.
 */
#include "KLabel.h"

#include <QFontMetrics>
#include <QFontMetricsF>

#include <limits>

KLabel::KLabel(QWidget* parent, Qt::WindowFlags f)
    : QLabel(parent, f)
{
    init();
}

KLabel::KLabel(const QString& text, QWidget* parent, Qt::WindowFlags f)
    : QLabel(text, parent, f)
{
    init();
}

void KLabel::init()
{
    m_defaultFont = font();
    m_maxTextLength = -1;
    m_autoSize = false;
    m_defaultText = QLabel::text();
}

void KLabel::setAutoSize(bool on)
{
    m_autoSize = on;
    setText(m_defaultText);
}

void KLabel::setMaxTextLength(int length)
{
    // Any negative length means no limit; 0 shows no text at all.
    m_maxTextLength = length < 0 ? -1 : length;
    setText(m_defaultText);
}

void KLabel::setFont(QFont font)
{
    m_defaultFont = font;
    QLabel::setFont(font);
}

namespace {
bool isPixelSized(const QFont& font)
{
    // Qt reports a point size of -1 for a font whose size was set in pixels.
    return font.pointSizeF() <= 0;
}

// The font one step smaller, or false at the floor.
bool shrinkOneStep(QFont& font)
{
    if (isPixelSized(font)) {
        if (font.pixelSize() <= KLabel::kMinimumPixelSize)
            return false;
        font.setPixelSize(font.pixelSize() - 1);
        return true;
    }
    const int size = font.pointSize();
    if (size <= KLabel::kMinimumPointSize)
        return false;
    font.setPointSize(size - 1);
    return true;
}
} // namespace

QFont KLabel::fittedFont(const QString& shown) const
{
    // Measured at the label's own resolution, the one it draws in: the
    // application's default may differ from the screen's (96 against 100
    // dots per inch offscreen), and a text fitted at the lower would
    // overflow the label.
    QFont font = m_defaultFont;
    if (!wordWrap()) {
        const QFontMetrics fm(m_defaultFont, this);
        const int textWidth = fm.horizontalAdvance(shown);
        // Empty text has no width, so the infinite ratio leaves the height alone to decide.
        const float widthRatio = textWidth > 0 ? float(width()) / float(textWidth) : std::numeric_limits<float>::infinity();
        const float heightRatio = float(height()) / float(fm.height());
        const float r = qMin(widthRatio, heightRatio);
        // Only shrinks. Text 200 wide in a label of 100 gives 0.5 if the height fits: 12 points
        // become 6, while 8 would become 4 and is held at 5.
        if (r < 1.0f) {
            if (isPixelSized(font))
                font.setPixelSize(qMax(kMinimumPixelSize, int(float(font.pixelSize()) * r)));
            else
                font.setPointSizeF(qMax(double(kMinimumPointSize), font.pointSizeF() * double(r)));
        }
        return font;
    }
    const QRect box(0, 0, width(), height());
    // Wrapped lines break differently at each size, so no single ratio works; the font goes down
    // one step at a time until the text fits or the floor is reached.
    for (;;) {
        const QRect needed = QFontMetrics(font, this).boundingRect(box, Qt::AlignCenter | Qt::TextWordWrap, m_defaultText);
        if (needed.width() <= box.width() && needed.height() <= box.height())
            break;
        if (!shrinkOneStep(font))
            break;
    }
    return font;
}

void KLabel::setText(const QString& text)
{
    m_defaultText = text;
    const QString shown = m_maxTextLength < 0 ? text : text.left(m_maxTextLength);
    QLabel::setText(shown);
    // Calls the base class's setFont, because this class's own would store the shrunken font as
    // the default.
    QLabel::setFont(m_autoSize ? fittedFont(shown) : m_defaultFont);
}
