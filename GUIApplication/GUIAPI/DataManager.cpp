#include "DataManager.h"

#include "Instrument.h"
#include "Logging.h"

#include <QAtomicPointer>

namespace {
QAtomicPointer<DataManager> dataManagerWorker;
}

DataManager::DataManager(QObject* parent)
    : QObject(parent)
{
}

DataManager* DataManager::instance()
{
    DataManager* worker = dataManagerWorker.loadAcquire();
    if (!worker) {
        try {
            DataManagerTask::instance();
        } catch (STATUS_T) {
            return nullptr;
        }
        worker = dataManagerWorker.loadAcquire();
    }
    return worker;
}

void DataManager::Init()
{
}

QString DataManager::getTagStateNameDefaultLanguage(TAG_STATES_T TagState)
{
    // No filter tree in this frame yet.
    Q_UNUSED(TagState);
    return QString();
}

DataManagerTask* DataManagerTask::instance()
{
    static DataManagerTask* task = nullptr;
    if (!task)
        task = new DataManagerTask(nullptr);
    return task;
}

DataManagerTask::DataManagerTask(QObject* parent)
    : WorkerTask(parent)
{
    startAndWaitForWorker();
}

void DataManagerTask::createWorker()
{
    dataManagerWorker.storeRelease(new DataManager(nullptr));
    qCDebug(lcCore, "DataManager Thread is Running: %llu",
            static_cast<unsigned long long>(reinterpret_cast<quintptr>(QThread::currentThreadId())));
}
