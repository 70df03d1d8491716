#ifndef PICTUREFIT_H
#define PICTUREFIT_H

#include <QImage>
#include <QString>

class QWidget;

// How a widget draws a built-in picture: whole, and with its ends unscaled.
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

} // namespace PictureFit

#endif
