#ifndef PICTUREFIT_H
#define PICTUREFIT_H

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>

class QWidget;

// How a widget draws a built-in picture: whole, and with its ends unscaled;
// and what a region of a picture holds on the whole.
namespace PictureFit {

// The widget as it paints itself (its children included), on a transparent
// ground: only what it draws has alpha.
QImage drawnAlone(QWidget* widget);

// The sum of the alpha of every pixel: a picture drawn whole leaves as much
// as the picture itself holds.
qint64 alphaSum(const QImage& image);

// Empty when the four corner squares (side `corner`) of `drawn` hold the
// picture's four corner squares pixel for pixel (within a few levels), as a
// picture whose ends are not scaled does; otherwise what differs, and where.
QString cornersDiffer(const QImage& drawn, const QImage& picture, int corner);

// The mean colour (alpha included) of the part of `region` that lies in
// `image`; invalid when none does. service-sim's pictures carry grain and
// sparkle that move with its clock: one pixel of them says nothing.
QColor meanColour(const QImage& image, const QRect& region);

// How far apart two colours are: the sum of their red, green and blue
// differences (0 to 765), alpha aside.
int colourDistance(const QColor& a, const QColor& b);

} // namespace PictureFit

#endif
