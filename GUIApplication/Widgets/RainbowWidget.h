#ifndef RAINBOWWIDGET_H
#define RAINBOWWIDGET_H

#include <QConicalGradient>
#include <QRect>
#include <QWidget>

class RainbowPainter;
class SampleColorStrip;

namespace Ui {
class RainbowWidget;
}

// The rainbow drawing of the results page: the 45° series on an outer half
// ring, the 15° series on an inner one for 11-angle samples, over the
// picture that names the angles, and the colour strip below. Drawn once,
// from the active sample when it is built.
class RainbowWidget : public QWidget
{
    Q_OBJECT
public:
    explicit RainbowWidget(QWidget* parent = nullptr);
    ~RainbowWidget() override;

    void drawRainbows();
    void drawTopRainbow();
    void drawBottomRainbow();
    QConicalGradient createTopRainbowGradient();
    QConicalGradient createBottomRainbowGradient();

    // For tests.
    RainbowPainter* topPainter() const { return m_rainbowPainterTop; }
    RainbowPainter* bottomPainter() const { return m_rainbowPainterBottom; }
    QRect topRainbow() const { return m_topRainbow; }
    QRect bottomRainbow() const { return m_bottomRainbow; }
    SampleColorStrip* colorStrip() const;

private:
    Ui::RainbowWidget* ui;
    QRect m_topRainbow;
    QRect m_bottomRainbow;
    RainbowPainter* m_rainbowPainterTop = nullptr;
    RainbowPainter* m_rainbowPainterBottom = nullptr;
};

#endif
