#ifndef WORKERTASK_H
#define WORKERTASK_H

#include <QThread>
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
};

#endif
