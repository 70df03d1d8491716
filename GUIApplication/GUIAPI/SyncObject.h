#ifndef SYNCOBJECT_H
#define SYNCOBJECT_H

#include "WorkerTask.h"

#include <QObject>
#include <QString>
#include <QVector>

#include <functional>

// What the web sync needs of one job of the data manager's list.
struct SyncJobEntry {
    QString name;
    bool complete = false;
    unsigned long state = 0;
};

// The service and data calls of the web sync, replaceable as one set so the
// upload can be followed against a scripted service and a controlled clock.
struct SyncBackend {
    std::function<bool()> allowSync;
    std::function<QVector<SyncJobEntry>()> allJobs;
    std::function<bool(const QString& jobName)> syncJobToWebServer;
    // Job name in; web state and percent complete out, written only on success.
    std::function<bool(const QString& jobName, unsigned long& state, unsigned long& percent)> getJobStateWeb;
    std::function<void(unsigned int ms)> delay;
    std::function<qint64()> elapsedMs;
};

// Asks the service to send jobs to the web server and follows each upload.
class SyncObject : public QObject
{
    Q_OBJECT
public:
    static constexpr unsigned long kStateSentToWeb = 2008;
    static constexpr int kPollIntervalMs = 500;
    static constexpr qint64 kUploadLimitMs = 120000;

    static SyncObject* instance();

    static SyncBackend defaultBackend();
    // Replaces the calls (tests); a backend with empty members keeps the defaults for those.
    static void setBackend(const SyncBackend& backend);

signals:
    void syncJobPercent(QString jobIdentifier, bool complete, int percentComplete);
    // After the last syncJobPercent of an upload that did not get through:
    // refused by the service at once, or not confirmed within the limit.
    void syncJobFailed(QString jobIdentifier, bool refused);

public slots:
    void onSyncAllJobs();
    void onSyncJob(const QString& jobIdentifier);

private:
    friend class SyncObjectTask;
    explicit SyncObject(QObject* parent = nullptr);
};

class SyncObjectTask : public WorkerTask
{
public:
    static SyncObjectTask* instance();
    explicit SyncObjectTask(QObject* parent = nullptr);

protected:
    void createWorker() override;
};

#endif
