#ifndef DATAMANAGER_H
#define DATAMANAGER_H

// SEAM (start-up frame): a minimal data manager so the worker-thread pattern
// runs end to end. The full data manager (mirror, synchronisation, status
// dispatch) replaces this class and keeps DataManagerTask as it is.

#include "Instrument.h"
#include "WorkerTask.h"

#include <QObject>

class DataManager : public QObject
{
    Q_OBJECT
public:
    static DataManager* instance();
    void Init();
    // The filter name of a tag level as the filter file writes it ("default" language).
    QString getTagStateNameDefaultLanguage(TAG_STATES_T TagState);

private:
    friend class DataManagerTask;
    explicit DataManager(QObject* parent = nullptr);
};

class DataManagerTask : public WorkerTask
{
public:
    static DataManagerTask* instance();
    explicit DataManagerTask(QObject* parent = nullptr);

protected:
    void createWorker() override;
};

#endif
