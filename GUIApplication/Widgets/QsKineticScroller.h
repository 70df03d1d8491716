#ifndef QSKINETICSCROLLER_H
#define QSKINETICSCROLLER_H

#include <QObject>
#include <QPoint>
#include <QScopedPointer>

#include <functional>

class QAbstractScrollArea;
class QTimer;
struct QsKineticScrollerImpl;

// Turns presses, moves and releases on a scroll area into dragging, coasting
// after a flick, and re-posted clicks for taps.
class QsKineticScroller : public QObject
{
    Q_OBJECT
public:
    explicit QsKineticScroller(QObject* parent = nullptr, Qt::Orientation orientation = Qt::Vertical);
    ~QsKineticScroller() override;

    void setOrientation(Qt::Orientation orientation);
    Qt::Orientation orientation() const { return m_orientation; }
    void enableKineticScrollFor(QAbstractScrollArea* scrollArea);

    bool isPressed() const;
    bool isMoving() const;
    int velocity() const;
    QTimer* kineticTimer() const;
    // Where the pointer is on the screen at a timer tick; the cursor unless replaced (tests).
    void setPointerSource(std::function<QPoint()> source);

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private slots:
    void onKineticTimerElapsed();

private:
    void stopMotion();
    void detach();
    int coordinate(const QPoint& p) const;

    QScopedPointer<QsKineticScrollerImpl> d;
    Qt::Orientation m_orientation;
};

#endif
