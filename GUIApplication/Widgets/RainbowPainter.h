#ifndef RAINBOWPAINTER_H
#define RAINBOWPAINTER_H

#include <QBrush>
#include <QGradient>
#include <QPen>
#include <QWidget>

// Paints the upper half of a ring, filled with a brush. None of the setters
// repaints by itself.
class RainbowPainter : public QWidget
{
    Q_OBJECT
public:
    explicit RainbowPainter(QWidget* parent = nullptr);
    RainbowPainter(QRect geometry, QWidget* parent);

    void setDefaults();
    void setRainbowThickness(int thickness);
    void setBrush(QBrush brush);
    void setGradient(QGradient gradient);
    void setPen(Qt::PenStyle style);
    void setPen(QPen pen);

    int rainbowThickness() const { return m_thickness; }
    QBrush brush() const { return m_brush; }
    QPen pen() const { return m_pen; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_thickness = 22;
    QBrush m_brush;
    QPen m_pen;
};

#endif
