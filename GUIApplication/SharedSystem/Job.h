#ifndef JOB_H
#define JOB_H

// One job: its tags, averaging settings, samples and notes. A plain value
// type without a lock; threads exchange copies.

#include "Instrument.h"
#include "Sample.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>

class Job
{
public:
    // Job states of the service that the user interface tells apart.
    static const int kJobStateNew = 2001;
    static const int kJobStateUploaded = 2008;
    // Sample index of the averaged sample.
    static const int kAveragedSampleIndex = 255;
    // The largest size any job is given, as for a new job's default size; a
    // larger one from the service is taken as this.
    static constexpr unsigned int kLargestJobSize = 499;

    // Where the filter name of a tag level (default language) comes from when
    // a job description is read; the data manager's unless replaced.
    using TagLevelNameSource = std::function<QString(TAG_STATES_T)>;
    static void setTagLevelNameSource(TagLevelNameSource source);

    Job();
    Job(const Job& other) = default;
    Job& operator=(const Job& other) = default;

    void clearContents();

    void setFileID(const QString& fileID);
    QString getFileID() const;
    bool isTagEditable() const;
    void setDBIndex(int index);
    void setName(const QString& name);
    void setJobSize(unsigned int size);
    void setJobSMC(unsigned int smc);
    void setOrientationAngle(int angle);
    void setCreatedOnInstrument(bool created);
    void setJobAveragingMode(JOB_AVERAGING_MODE_T mode);
    JOB_AVERAGING_MODE_T getJobAveragingMode() const;
    QString getJobAveragingModeString() const;
    void setDisplayName(const QString& name);
    void setNotes(const QString& notes);
    void setMaxSamples(int maxSamples);
    void setJobState(int state);

    QString getName() const;
    QString getDisplayName() const;
    QString getNotes() const;
    int getDBIndex() const;
    unsigned int getJobSize() const;
    unsigned int getJobSMC() const;
    int getMaxSamples() const;
    int getOrientationAngle() const;
    int getJobState() const;
    bool getCreatedOnInstrument() const;
    bool isJobValid() const;
    bool getAveragedSampleComplete() const;

    TAG_ENTRY_DATA_T getTagData(TAG_STATES_T level) const;
    void setTagData(TAG_STATES_T level, TAG_ENTRY_DATA_T tag);
    void removeTag(TAG_STATES_T level);
    QList<TAG_ITEM_T> getJobTagsTheServerCanHandle() const;
    void setJobTagsFromServer(QList<TAG_ITEM_T> tags);

    void addSample(const Sample& sample);
    void reserveSamples(int count);
    void clearSampleList();
    unsigned int getNumSamples() const;
    Sample getSample(int index) const;
    // Valid until the sample list or the averaged sample changes.
    Sample* getSamplePointer(int index);
    void updateSample(int index, const Sample& sample);
    void deleteSample(int index);
    void setAveragedSample(const Sample& sample);
    void clearAveragedSample();
    Sample getAveragedSample() const;

    QDateTime getDateComplete() const;
    QString getDateCompletedString() const;
    bool isJobComplete() const;

    bool operator==(const Job& other) const;

private:
    static TAG_ENTRY_DATA_T emptyTag();

    QString m_FileID;
    int m_DBIndex;
    bool m_CreatedOnInstrument;
    bool m_validJob;
    bool m_averageComplete;
    bool m_isLabMode;
    QString m_Name;
    QString m_DisplayName;
    TAG_ENTRY_DATA_T m_TagID[NUM_TAG_STATES];
    JOB_AVERAGING_MODE_T m_AveragingMode;
    unsigned int m_Size;
    unsigned int m_SMC;
    int m_maxSamples;
    int m_OrientationAngle;
    int m_jobState;
    Sample m_averagedSample;
    QList<Sample> m_sampleList;
    QList<TAG_ITEM_T> m_tagListForServer;
    QString m_notes;
};

bool jobLessThan(const Job& first, const Job& second);

#endif // JOB_H
