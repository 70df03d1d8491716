#ifndef TESTANIMATIONDRIVER_H
#define TESTANIMATIONDRIVER_H

#include <QAbstractAnimation>

namespace TestSupport {

// Replaces the animation clock while it exists: animations only advance when
// the test calls advanceBy(), so their state at a given time is exact.
class TestAnimationDriver : public QAnimationDriver
{
    Q_OBJECT
public:
    explicit TestAnimationDriver(QObject* parent = nullptr);
    ~TestAnimationDriver() override;

    // Starts the animations started since the last call, then moves the
    // animation time on by ms in frames of at most 16 ms.
    void advanceBy(int ms);

    qint64 elapsed() const override;

protected:
    void start() override;

private:
    qint64 m_elapsed = 0;
};

} // namespace TestSupport

#endif
