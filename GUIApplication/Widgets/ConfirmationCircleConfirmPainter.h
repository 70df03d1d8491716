#ifndef CONFIRMATIONCIRCLECONFIRMPAINTER_H
#define CONFIRMATIONCIRCLECONFIRMPAINTER_H

#include <QBrush>
#include <QWidget>

// The blue fill of the confirmation ring: a clockwise pie from 9 o'clock.
class ConfirmationCircleConfirmPainter : public QWidget
{
    Q_OBJECT
public:
    explicit ConfirmationCircleConfirmPainter(QWidget* parent = nullptr);

    // Degrees of the ring to fill, clamped to 0..360.
    void setConfirmationAngle(int angle);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QBrush m_brush;
    int m_spanAngle; // sixteenths of a degree, negative: clockwise
};

#endif
