/*
 * Holds a texture brush and a pie span that are drawn together, and keeps the image's path so that
 * a resize can build the brush anew.
 */
#ifndef PROGRESSBARCIRCLEPAINTER_H
#define PROGRESSBARCIRCLEPAINTER_H

#include <QBrush>
#include <QWidget>

// Paints the progress pie clockwise from 12 o'clock with an image texture.
class ProgressBarCirclePainter : public QWidget
{
    Q_OBJECT
public:
    explicit ProgressBarCirclePainter(QWidget* parent = nullptr);

    void setBrushImage(const QString& brushImage);
    void setAngle(int angle);
    int spanAngle() const { return m_spanAngle; }
    QString brushImage() const { return m_currentBrushImage; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QBrush m_brush;
    // Runs from 0 down to -5760, a full circle.
    int m_spanAngle = 0;
    QString m_currentBrushImage;
};

#endif
