#ifndef WORKERTASK_H
#define WORKERTASK_H

#include <QMutex>
#include <QThread>
#include <QWaitCondition>

#include <atomic>

// A thread object whose run loop creates its worker, so the worker, its
// timers and its members belong to that thread. The constructor of a
// derived task calls startAndWaitForWorker() and returns once the worker exists.
class WorkerTask : public QThread
{
public:
    explicit WorkerTask(QObject* parent = nullptr);
    ~WorkerTask() override;

    bool isConnectInit() const { return m_isConnectInit.load(); }

protected:
    void startAndWaitForWorker();
    // Runs in the new thread before its event loop starts.
    virtual void createWorker() = 0;
    void run() override;

private:
    std::atomic<bool> m_isConnectInit{false};
    // The start waits on these for the worker, woken the moment it exists.
    QMutex m_startMutex;
    QWaitCondition m_workerCreated;
};

#endif
