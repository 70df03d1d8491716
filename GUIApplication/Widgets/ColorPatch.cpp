/*
 * Fills a label with one colour given as QColor, RGB, CMYK or reflectances. Each form ends in
 * setColor(QColor), which keeps the colour for getColor() and paints it through a style sheet.
 */
#include "ColorPatch.h"

#include "ColorAPI.h"

#include <QStyle>

ColorPatch::ColorPatch(QWidget* parent)
    : QLabel(parent)
{
    setAutoFillBackground(true);
}

void ColorPatch::setColor(QColor color)
{
    m_color = color;
    // red(), green() and blue() convert by themselves, so a CMYK colour works here too, while
    // m_color keeps its CMYK form.
    setStyleSheet(QStringLiteral("QLabel {background-color: rgba(%1, %2, %3, %4) }")
                      .arg(color.red())
                      .arg(color.green())
                      .arg(color.blue())
                      .arg(color.alpha()));
    style()->unpolish(this);
    style()->polish(this);
    update();
}

void ColorPatch::setColorRGB(quint8 red, quint8 green, quint8 blue, quint8 alpha)
{
    setColor(QColor(red, green, blue, alpha));
}

void ColorPatch::setColorCMYK(int cyan, int magenta, int yellow, int black, int alpha)
{
    setColor(QColor::fromCmyk(cyan, magenta, yellow, black, alpha));
}

void ColorPatch::setColor(double* reflectances)
{
    COLORSPACE_OBJECT_T rgb{};
    ColorAPI_GetRGBValues(reflectances, &rgb);
    // The library delivers whole numbers 0 to 255; bounded all the same so a
    // stray value never wraps into another colour.
    auto channel = [](float v) { return quint8(qBound(0, int(v), 255)); };
    // A value of 300 arrives here as 255; a bare cast to quint8 would give 44.
    setColorRGB(channel(rgb.ColorVal1), channel(rgb.ColorVal2), channel(rgb.ColorVal3), 255);
}
