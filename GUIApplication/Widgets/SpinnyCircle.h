#ifndef SPINNYCIRCLE_H
#define SPINNYCIRCLE_H

#include "VelmarinPanel.h"

#include <QPixmap>
#include <QPoint>
#include <QTimer>

class QLabel;

// A busy indicator turning its image by 60 degrees per tick while visible.
// All spinners share one angle.
class SpinnyCircle : public VelmarinPanel
{
    Q_OBJECT
public:
    explicit SpinnyCircle(QWidget* parent = nullptr);
    SpinnyCircle(int timeToTurn, QWidget* parent);
    ~SpinnyCircle() override;

    static int sharedAngle();
    QLabel* spinnerLabel() const { return m_pLabelSpinner; }
    const QTimer& turnTimer() const { return timer; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private slots:
    void onTimeout();

private:
    void init(int timeToTurn);

    QPixmap spinnyPixmap;
    QPoint m_centerPoint;
    QTimer timer;
    QLabel* m_pLabelSpinner = nullptr;
    int m_timeToTurn = 250;
};

#endif
