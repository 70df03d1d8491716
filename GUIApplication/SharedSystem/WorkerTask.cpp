#include "WorkerTask.h"

WorkerTask::WorkerTask(QObject* parent)
    : QThread(parent)
{
}

WorkerTask::~WorkerTask()
{
    quit();
    wait();
}

void WorkerTask::startAndWaitForWorker()
{
    m_isConnectInit.store(false);
    start(QThread::InheritPriority);
    while (!m_isConnectInit.load())
        QThread::msleep(50);
}

void WorkerTask::run()
{
    createWorker();
    m_isConnectInit.store(true);
    exec();
    m_isConnectInit.store(false);
}
