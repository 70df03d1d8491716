/*
 * Draws a list row's button as an icon of the button's size and makes its own click, because the
 * press is passed on instead of being kept. The press stores the button's box and shows the
 * pressed image if one is set; a left release clicks when the boxes still overlap, then puts the
 * normal image back. Pictures are scaled to the size the button has when they are set, so size it
 * first.
 */
#include "FlickButton.h"

#include <QMouseEvent>
#include <QPixmap>
#include <QPixmapCache>
#include <QResizeEvent>

FlickButton::FlickButton(QWidget* parent)
    : XPushButton(parent)
    , m_pressedBox(0, 0, 0, 0)
{
    setFocusPolicy(Qt::NoFocus);
    setFlat(true);
    setWindowOpacity(0);
    setAutoFillBackground(false);
    setMouseTracking(false);
    setStyleSheet(QStringLiteral("background-color: rgba(255, 255, 255, 0);\n"
                                 "gridline-color: rgba(255, 255, 255, 0);\n"
                                 "selection-color: rgba(255, 255, 255, 0);\n"
                                 "alternate-background-color: rgba(255, 255, 255, 0);\n"
                                 "selection-background-color: rgba(255, 255, 255, 0);\n"
                                 "QPushButton, QPushButton:focus {\n\tborder: none;\n\toutline: none;\n}"));
}

QPixmap FlickButton::scaledImage(const QString& file) const
{
    // Long lists build hundreds of rows from the same few images: decode and
    // scale each once.
    const QString key = QStringLiteral("FlickButton:%1:%2x%3").arg(file).arg(width()).arg(height());
    // The size is part of the key, so one file may be cached in several sizes; an entry the cache
    // has dropped is just made again.
    QPixmap image;
    if (!QPixmapCache::find(key, &image)) {
        image = QPixmap(file).scaled(size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
        QPixmapCache::insert(key, image);
    }
    return image;
}

void FlickButton::setBackground(const QString& backgroundResourceFile)
{
    const QPixmap image = scaledImage(backgroundResourceFile);
    m_backgroundIconFile = backgroundResourceFile;
    m_backgroundIcon = QIcon();
    // With every mode and state filled in, Qt has no need to derive a greyed picture for a
    // disabled button.
    for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected}) {
        m_backgroundIcon.addPixmap(image, mode, QIcon::On);
        m_backgroundIcon.addPixmap(image, mode, QIcon::Off);
    }
    setIconSize(size());
    setIcon(m_backgroundIcon);
}

// Only prepares the icon; mousePressEvent() shows it.
void FlickButton::setPressedBackground(const QString& backgroundResourceFile)
{
    const QPixmap image = scaledImage(backgroundResourceFile);
    m_backgroundPressedIcon = QIcon();
    for (QIcon::Mode mode : {QIcon::Normal, QIcon::Active, QIcon::Selected}) {
        m_backgroundPressedIcon.addPixmap(image, mode, QIcon::On);
        m_backgroundPressedIcon.addPixmap(image, mode, QIcon::Off);
    }
    setIconSize(size());
    m_pressedSet = true;
}

void FlickButton::clearPressedBackground()
{
    // The icon itself is kept; the flag alone decides whether a press shows it.
    m_pressedSet = false;
}

// The last row gets a plain white picture instead of its image, and false loads the remembered
// image again. Call it after setBackground(), which installs its image whatever this flag says.
void FlickButton::setLastInList(bool lastInList)
{
    m_lastInList = lastInList;
    QPixmap image;
    if (lastInList) {
        image = QPixmap(size());
        image.fill(QColor(255, 255, 255, 255));
    } else {
        image = scaledImage(m_backgroundIconFile);
    }
    m_backgroundIcon = QIcon();
    for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected}) {
        m_backgroundIcon.addPixmap(image, mode, QIcon::On);
        m_backgroundIcon.addPixmap(image, mode, QIcon::Off);
    }
    setIconSize(size());
    setIcon(m_backgroundIcon);
}

void FlickButton::sendClick()
{
    click();
}

QRect FlickButton::screenBox() const
{
    const QRect g = geometry();
    return QRect(mapToGlobal(g.topLeft()), mapToGlobal(g.bottomRight()));
}

void FlickButton::mousePressEvent(QMouseEvent* event)
{
    m_pressedBox = screenBox();
    // Left unaccepted: the press travels on to the list's scroller and the
    // button itself never becomes down.
    QWidget::mousePressEvent(event);
    if (m_pressedSet)
        setIcon(m_backgroundPressedIcon);
}

void FlickButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        m_pressedBox = QRect(0, 0, 0, 0);
        return;
    }
    if (hitButton(event->pos()) && screenBox().intersects(m_pressedBox)) {
        sendClick();
        // The button must not be down when the base handler runs, or Qt's release handling could
        // click a second time.
        setDown(false);
    }
    m_pressedBox = QRect(0, 0, 0, 0);
    XPushButton::mouseReleaseEvent(event);
    setIcon(m_backgroundIcon);
}

void FlickButton::resizeEvent(QResizeEvent* event)
{
    XPushButton::resizeEvent(event);
    // Keeps the icon area as large as the button; the pictures are not scaled anew.
    setIconSize(event->size());
}
