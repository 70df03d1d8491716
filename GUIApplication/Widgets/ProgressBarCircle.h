#ifndef PROGRESSBARCIRCLE_H
#define PROGRESSBARCIRCLE_H

#include <QWidget>

namespace Ui {
class ProgressBarCircle;
}

// A circular progress indicator filling a coloured ring clockwise from 12 o'clock.
class ProgressBarCircle : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int minimum READ minimum WRITE setMinimum)
    Q_PROPERTY(int maximum READ maximum WRITE setMaximum)
    Q_PROPERTY(int value READ value WRITE setValue NOTIFY valueChanged)
public:
    explicit ProgressBarCircle(QWidget* parent = nullptr);
    ~ProgressBarCircle() override;

    int minimum() const { return m_min; }
    int maximum() const { return m_max; }
    int value() const { return m_val; }
    // The pie's span in sixteenths of a degree (negative: clockwise).
    int spanAngle() const;

    void setBackgroundImage(const QString& backgroundImage);
    void setForegroundImage(const QString& foregroundImage);
    void setBackgroundHighlightImage(const QString& backgroundHighlightImage);
    int getCircleInnerDiameterInPixels() const;

    // The angle in degrees for a value, before the painter clamps it to 0..360.
    static int angleFor(int value, int minimum, int maximum);

signals:
    void valueChanged(int value);

public slots:
    void setRange(int minimum, int maximum);
    void setMinimum(int minimum);
    void setMaximum(int maximum);
    void setValue(int value);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    Ui::ProgressBarCircle* ui;
    // A defined start: 0..100 at 0, for owners that set a value first.
    int m_min = 0;
    int m_max = 100;
    int m_val = 0;
};

#endif
