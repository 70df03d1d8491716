#ifndef COLORPATCH_H
#define COLORPATCH_H

#include <QColor>
#include <QLabel>

// A label filled with one colour.
class ColorPatch : public QLabel
{
    Q_OBJECT
public:
    explicit ColorPatch(QWidget* parent = nullptr);

    void setColor(QColor color);
    void setColorRGB(quint8 red, quint8 green, quint8 blue, quint8 alpha);
    void setColorCMYK(int cyan, int magenta, int yellow, int black, int alpha);
    // The 31 reflectances of one angle, 400 to 700 nm, shown under the
    // user's illuminant and observer; always opaque.
    void setColor(double* reflectances);
    QColor getColor() const { return m_color; }

private:
    QColor m_color;
};

#endif
