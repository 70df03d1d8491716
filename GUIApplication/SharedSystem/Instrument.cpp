/*
 * Keeps the process-wide model and network address behind free functions, and derives angle
 * counts, image counts and thumbnail sizes from the model. The model is atomic and the address and
 * port share a mutex, so setters and getters may run in different threads. Derived values read the
 * model afresh at each call. The waits and the character check use none of this state.
 */
#include "Instrument.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMutex>
#include <QThread>
#include <QTimer>
#include <atomic>

namespace {
std::atomic<int> s_modelType{MODEL_REFINISH_MAPLE};

QMutex s_addressMutex;
QString s_ipAddress = QStringLiteral("127.0.0.1");
int s_ipPort = 6300;
} // namespace

MODEL_TYPES_T Instrument_Get_Model_Type()
{
    return static_cast<MODEL_TYPES_T>(s_modelType.load());
}

void Instrument_Set_Model_Type(MODEL_TYPES_T model)
{
    s_modelType.store(model);
}

unsigned int Instrument_Get_Num_Spectral_Angles()
{
    // Read once, so both comparisons see the same model even if another thread sets it in between.
    const MODEL_TYPES_T m = Instrument_Get_Model_Type();
    return (m == MODEL_REFINISH_ORVEX || m == MODEL_CEDAR) ? 11u : 6u;
}

unsigned int Instrument_Get_Num_Camera_Images()
{
    return Instrument_Get_Model_Type() == MODEL_REFINISH_ORVEX ? 5u : 6u;
}

unsigned int Instrument_Get_Sample_Thumbnail_Width()
{
    switch (Instrument_Get_Num_Camera_Images()) {
    case 6: return 44;
    case 5: return 56;
    default: return 0;
    }
}

unsigned int Instrument_Get_Sample_Thumbnail_Height()
{
    return Instrument_Get_Sample_Thumbnail_Width();
}

// Indexed by position; enumerator values do not follow this order: REFL_D15_NEG_45 is 6 but comes
// first.
static const REFL_ANGLE_T kLowToHigh[NUM_REFL_ANGLE_TYPES] = {
    REFL_D15_NEG_45, REFL_D15_NEG_15, REFL_D45_NEG_15, REFL_D15_15, REFL_D45_15, REFL_D45_25,
    REFL_D15_45, REFL_D45_45, REFL_D45_75, REFL_D15_80, REFL_D45_110};

REFL_ANGLE_T Instrument_Get_Angle_Low_To_High(unsigned int position, unsigned int numAngles)
{
    if (numAngles == 6)
        return static_cast<REFL_ANGLE_T>(position);
    // Out of range gives value 0, which is also a real angle, REFL_D45_NEG_15.
    if (position >= NUM_REFL_ANGLE_TYPES)
        return static_cast<REFL_ANGLE_T>(0);
    return kLowToHigh[position];
}

REFL_ANGLE_T Instrument_Get_Angle_High_To_Low(unsigned int position, unsigned int numAngles)
{
    if (numAngles == 6)
        return static_cast<REFL_ANGLE_T>(position);
    if (position >= NUM_REFL_ANGLE_TYPES)
        return static_cast<REFL_ANGLE_T>(0);
    // Mirrored index: position 0 reads entry 10, REFL_D45_110.
    return kLowToHigh[NUM_REFL_ANGLE_TYPES - 1 - position];
}

void Delay(unsigned int ms)
{
    if (ms == 0)
        return;
    QElapsedTimer elapsed;
    elapsed.start();
    // A nested loop woken by a timer processes every event as it comes and
    // sleeps in the dispatcher in between, instead of spinning a core.
    if (QCoreApplication::instance() && QAbstractEventDispatcher::instance(QThread::currentThread())) {
        QEventLoop loop;
        QTimer timer;
        timer.setSingleShot(true);
        timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
        // Something else may end the nested loop early, so the timer is rearmed for what remains:
        // woken at 40 of 100 ms, it runs 60 more.
        while (elapsed.elapsed() < qint64(ms)) {
            timer.start(int(qint64(ms) - elapsed.elapsed()));
            loop.exec();
        }
        return;
    }
    // Without an application or dispatcher there are no events to process, so the thread just
    // sleeps.
    while (elapsed.elapsed() < qint64(ms))
        QThread::msleep(1);
}

void DelayBlocking(unsigned int ms)
{
    if (ms == 0)
        return;
    QElapsedTimer elapsed;
    elapsed.start();
    while (elapsed.elapsed() < qint64(ms)) {
        // spin: the caller asked for a wait that processes nothing
    }
}

void setIpAddress(const QString& address)
{
    QMutexLocker lock(&s_addressMutex);
    s_ipAddress = address;
}

QString getIpAddress()
{
    QMutexLocker lock(&s_addressMutex);
    return s_ipAddress;
}

void setIpPort(int port)
{
    QMutexLocker lock(&s_addressMutex);
    s_ipPort = port;
}

int getIpPort()
{
    QMutexLocker lock(&s_addressMutex);
    return s_ipPort;
}

bool isString32(const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() > 127)
            return true;
    }
    return false;
}
