#ifndef SIMJOBSTORE_H
#define SIMJOBSTORE_H

// The stand-in service's job database: jobs keyed by their name, in the
// order they were added, each with its ordered samples and an optional
// averaged sample. Samples are numbered on the wire from 1 in list order;
// 255 names the averaged sample. Families that change a job tell SimState
// through noteJobChanged / noteSamplesChanged so the state reply's counters
// and entity changes move.

#include "CmdData.h"
#include "Instrument.h"

#include <QByteArray>
#include <QDateTime>
#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <QVector>

class SimState;

struct SimSample {
    int dbIndex = 0;           // the service's database index, unique over all jobs
    qint8 fileId = 0;          // the sample's file number within its job (si8 on the wire)
    QDateTime time;
    float temperature = 25.0f;
    ACCELEROMETER_ORIENTATION_T orientation;
    CALIBRATION_STATUS_T calibrationStatus = CALIBRATION_STATUS_GOOD;
    PRESSURE_SWITCH_T pressure;

    // Colour per reflectance angle (REFL_ANGLE_T); numAngles of them are sent.
    int numAngles = 0;
    double reflectance[NUM_REFL_ANGLE_TYPES][NUM_WAVELENGTHS] = {};
    LABCH_T labch[NUM_REFL_ANGLE_TYPES];

    // Camera data per image angle (IMAGE_ANGLE_T).
    TEXTURE_T texture[NUM_OF_IMAGE_ANGLES];
    QVector<TEXTURE_PARAMETER_T> textureParameters[NUM_OF_IMAGE_ANGLES];
    QByteArray thumbnail[NUM_OF_IMAGE_ANGLES]; // 56 x 78 RGB888
    QByteArray image[NUM_OF_IMAGE_ANGLES];     // 236 x 292 RGB888

    SAMPLE_INFO_T info() const;
};

struct SimJob {
    static const int kStateNew = 2001;
    static const int kStateOnWebServer = 2008;

    int dbIndex = 0;
    QString name;
    // Tags exactly as the program sent them, in their two wire forms.
    QList<TAG_ITEM_T> tags8;
    QList<TAG_ITEM_T> tags32;
    int size = 0;            // u8 on the wire in the description
    QString fileId;          // holds "local" for jobs created on the instrument
    QString modeText;        // averaging-mode text of the description, as the program sent it
    // The record's second mode text: the averaging the service runs the job
    // by ("AVERAGE", "SMC" or "NONE"). The same as modeText unless the
    // instrument left the choice to the service ("DEV_MODE").
    QString recordModeText;
    int maxSamples = 0;
    int state = kStateNew;
    bool saved = false;

    // Web upload started by writing parameter 3100 with the job's name;
    // see SimJobStore::startUpload.
    bool uploading = false;
    int uploadPercent = 0;
    qint64 uploadStartMs = 0;
    qint64 uploadDurationMs = 0;

    QVector<SimSample> samples;
    bool hasAveraged = false;
    SimSample averaged;
};

class SimJobStore
{
public:
    static const int kAveragedSampleNumber = 255;
    static const int kDefaultMaxJobs = 50;

    SimJobStore();

    // ---- jobs
    int jobCount() const { return m_jobs.size(); }
    const QVector<SimJob>& jobs() const { return m_jobs; }
    QVector<SimJob>& jobs() { return m_jobs; }
    // Null when no job has that name (exact, case-sensitive).
    SimJob* find(const QString& name);
    const SimJob* find(const QString& name) const;
    bool contains(const QString& name) const { return find(name) != nullptr; }
    // Adds a job made on the instrument: gives it a new database index and a
    // "local" file identifier. STATUS_TOO_MANY_JOBS at the limit,
    // STATUS_BAD_CMD_ARG for an empty or taken name.
    STATUS_T addLocal(SimJob job, int maxJobs, int& dbIndex);
    // Adds a job as if downloaded from the web server (control port, tests);
    // its file identifier is kept unless empty. Its name may be empty or
    // start with a zero byte, as the server may send it; it must not be taken.
    STATUS_T addDownloaded(SimJob job, int maxJobs, int& dbIndex);
    bool remove(const QString& name);
    void clear();

    // ---- samples
    // Number 1..n is a sample in list order, 255 the averaged sample (null
    // when the job has none); anything else is null.
    SimSample* sample(const QString& jobName, int number);
    // Appends a sample, giving it a database index and its file number.
    SimSample& appendSample(SimJob& job, SimSample sample);
    void setAveraged(SimJob& job, SimSample sample);
    // STATUS_JOB_DOES_NOT_EXIST, STATUS_SAMPLE_DOES_NOT_EXIST or 0.
    STATUS_T deleteSample(const QString& jobName, int number);
    int sampleCount() const; // measured samples over all jobs, averaged ones excluded

    // ---- web upload
    // Starts the named job's upload, taking durationMs; false for an unknown job.
    bool startUpload(const QString& jobName, qint64 durationMs);
    // Brings the upload's percent up to now; once it is done the job is in
    // state kStateOnWebServer. True when it finished with this call.
    bool advanceUpload(SimJob& job);

    // ---- wire forms
    // The job description as the program writes it (appendJobDescription).
    static SimJob readJobDescription(CmdData& request);
    // The job record the program reads (nextArgJobInfo).
    static void appendJobRecord(CmdData& reply, const SimJob& job);
    static void appendSampleInfo(CmdData& reply, const SimSample& sample);

private:
    STATUS_T insert(SimJob job, int maxJobs, int& dbIndex);

    QVector<SimJob> m_jobs;
    int m_nextJobIndex = 1;
    int m_nextSampleIndex = 1;
    int m_nextLocalFile = 1;
    QElapsedTimer m_clock;
};

// A job was added, edited, saved, deleted or its samples changed: bumps the
// job counter and queues the entity change (1007, name, 2) for the next
// state reply.
void noteJobChanged(SimState& state, const QString& jobName);
// Samples were measured or deleted: bumps the measurement counter too.
void noteSamplesChanged(SimState& state, const QString& jobName);

// Entity and change numbers the program reacts to.
const int kEntityJob = 1007;
const int kChangeJobChanged = 2;

#endif
