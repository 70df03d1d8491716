#include "WorkerTask.h"

#include "CrossThread.h"

WorkerTask::WorkerTask(QObject* parent)
    : QThread(parent)
{
}

WorkerTask::~WorkerTask()
{
    quit();
    wait();
    // The thread's end reaches this one inside QThread::wait, where the
    // thread sanitizer does not see it: what the thread did last is ordered
    // before whatever comes after here (the memory reused, the worker gone).
    CrossThread::takenOver(this);
}

void WorkerTask::startAndWaitForWorker()
{
    m_isConnectInit.store(false);
    start(QThread::InheritPriority);
    // Woken when the worker exists: polling in sleeps cost every task a
    // whole step at start-up.
    QMutexLocker locker(&m_startMutex);
    while (!m_isConnectInit.load())
        m_workerCreated.wait(&m_startMutex);
}

void WorkerTask::run()
{
    createWorker();
    {
        QMutexLocker locker(&m_startMutex);
        m_isConnectInit.store(true);
        m_workerCreated.wakeAll();
    }
    exec();
    m_isConnectInit.store(false);
    CrossThread::handedOver(this);
}
