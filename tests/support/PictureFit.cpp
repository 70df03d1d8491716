/*
 * Renders a widget onto a transparent image and measures images pixel by pixel, so a test can tell
 * whether a picture was drawn whole, with unscaled ends and in the right colours. The functions
 * share no state: the rendered image is passed on to the alpha sum, the corner comparison or the
 * regional mean, and two means can then be compared by distance.
 */
#include "PictureFit.h"

#include <QPainter>
#include <QWidget>

namespace PictureFit {

QImage drawnAlone(QWidget* widget)
{
    widget->ensurePolished();
    QImage image(widget->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // DrawChildren alone leaves out the window background, which would otherwise fill the image
    // and give alpha to pixels the widget never painted.
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

qint64 alphaSum(const QImage& image)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    qint64 sum = 0;
    for (int y = 0; y < argb.height(); ++y) {
        for (int x = 0; x < argb.width(); ++x)
            sum += qAlpha(argb.pixel(x, y));
    }
    return sum;
}

QString cornersDiffer(const QImage& drawn, const QImage& picture, int corner)
{
    const QImage a = drawn.convertToFormat(QImage::Format_ARGB32);
    const QImage b = picture.convertToFormat(QImage::Format_ARGB32);
    const struct {
        const char* name;
        bool right;
        bool bottom;
    } corners[] = {{"top left", false, false}, {"top right", true, false}, {"bottom left", false, true}, {"bottom right", true, true}};
    for (const auto& c : corners) {
        // Each image is measured from its own far edge, so their sizes may differ: with corner 8,
        // a width of 100 starts at 92 and a width of 60 at 52.
        const QPoint inDrawn(c.right ? a.width() - corner : 0, c.bottom ? a.height() - corner : 0);
        const QPoint inPicture(c.right ? b.width() - corner : 0, c.bottom ? b.height() - corner : 0);
        for (int y = 0; y < corner; ++y) {
            for (int x = 0; x < corner; ++x) {
                const QRgb p = a.pixel(inDrawn + QPoint(x, y));
                const QRgb q = b.pixel(inPicture + QPoint(x, y));
                // Colour is skipped where the picture's alpha is below 24: alpha 20 against 30
                // passes whatever the colours.
                const bool same = qAbs(qAlpha(p) - qAlpha(q)) <= 12 &&
                                  (qAlpha(q) < 24 || (qAbs(qRed(p) - qRed(q)) <= 12 && qAbs(qGreen(p) - qGreen(q)) <= 12 &&
                                                      qAbs(qBlue(p) - qBlue(q)) <= 12));
                if (!same) {
                    return QStringLiteral("%1 corner, pixel %2,%3: drawn #%4, the picture holds #%5")
                        .arg(QLatin1String(c.name))
                        .arg(x)
                        .arg(y)
                        .arg(p, 8, 16, QLatin1Char('0'))
                        .arg(q, 8, 16, QLatin1Char('0'));
                }
            }
        }
    }
    return QString();
}

QColor meanColour(const QImage& image, const QRect& region)
{
    const QRect inside = region.intersected(image.rect());
    if (inside.isEmpty())
        return QColor();
    const QImage argb = image.copy(inside).convertToFormat(QImage::Format_ARGB32);
    qint64 sum[4] = {0, 0, 0, 0};
    for (int y = 0; y < argb.height(); ++y) {
        for (int x = 0; x < argb.width(); ++x) {
            const QRgb p = argb.pixel(x, y);
            sum[0] += qRed(p);
            sum[1] += qGreen(p);
            sum[2] += qBlue(p);
            sum[3] += qAlpha(p);
        }
    }
    // Dividing by 255 per pixel brings sums into 0 to 1: reds 255 and 0 give 255 / 510 = 0.5.
    const double n = 255.0 * inside.width() * inside.height();
    return QColor::fromRgbF(sum[0] / n, sum[1] / n, sum[2] / n, sum[3] / n);
}

int colourDistance(const QColor& a, const QColor& b)
{
    return qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue());
}

} // namespace PictureFit
