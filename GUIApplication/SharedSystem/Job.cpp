#include "Job.h"

#include "DataManager.h"
#include "UserParams.h"

#include <utility>

namespace {

const QString kDefaultKey = QStringLiteral("default");

QString dataManagerTagLevelName(TAG_STATES_T level)
{
    DataManager* dataManager = DataManager::instance();
    return dataManager ? dataManager->getTagStateNameDefaultLanguage(level) : QString();
}

Job::TagLevelNameSource& tagLevelNameSource()
{
    static Job::TagLevelNameSource source = dataManagerTagLevelName;
    return source;
}

bool isLevel(TAG_STATES_T level)
{
    return static_cast<int>(level) >= TAG_STATE_1 && static_cast<int>(level) < NUM_TAG_STATES;
}

// The service writes "local" in small letters into the identifiers of jobs
// made here; a downloaded identifier may carry "LOCAL" as any other text, and
// such a job must never be handled as one of ours.
bool isLocalFileID(const QString& fileID)
{
    return fileID.contains(QLatin1String("local"), Qt::CaseSensitive);
}

// A job of size 0 takes its size from its averaging mode.
unsigned int sizeOrModeDefault(unsigned int size, JOB_AVERAGING_MODE_T mode)
{
    if (size != 0)
        return size;
    switch (mode) {
    case JOB_AVG_MODE_SIMPLE_5:
        return 5;
    case JOB_AVG_MODE_SIMPLE_3:
        return 3;
    default:
        return UserParams::instance()->getJobDefaultSize();
    }
}

QString defaultName(const TAG_ENTRY_DATA_T& tag)
{
    return tag.nameHash.value(kDefaultKey);
}

// Entries the web server would tell apart.
bool sameServerTag(const TAG_ENTRY_DATA_T& a, const TAG_ENTRY_DATA_T& b)
{
    return a.displayName == b.displayName && a.filterName == b.filterName && a.id == b.id
        && defaultName(a) == defaultName(b);
}

bool isDisplayNameKey(const QString& key)
{
    return key.startsWith(QLatin1String("DisplayName"));
}

bool isCompanionKey(const QString& key)
{
    return (key.startsWith(QLatin1String("Display")) && !isDisplayNameKey(key)) || key.endsWith(QLatin1String("Id"));
}

struct Companions {
    bool hasDisplay = false;
    QString display;
    bool hasId = false;
    QString id;
};

Companions findCompanions(const QList<TAG_ITEM_T>& items, const QString& key)
{
    const QString displayKey = QString(QLatin1String("Display") + key).trimmed();
    const QString idKey = QString(key + QLatin1String("Id")).trimmed();
    Companions found;
    for (const TAG_ITEM_T& item : items) {
        const QString k = item.tagID.trimmed();
        if (k == displayKey) {
            found.hasDisplay = true;
            found.display = item.tagText;
        }
        if (k == idKey) {
            found.hasId = true;
            found.id = item.tagText;
        }
    }
    return found;
}

} // namespace

void Job::setTagLevelNameSource(TagLevelNameSource source)
{
    tagLevelNameSource() = source ? std::move(source) : TagLevelNameSource(dataManagerTagLevelName);
}

TAG_ENTRY_DATA_T Job::emptyTag()
{
    TAG_ENTRY_DATA_T tag;
    tag.nameHash.insert(kDefaultKey, QString());
    return tag;
}

Job::Job()
{
    clearContents();
}

void Job::clearContents()
{
    m_FileID.clear();
    m_DBIndex = 0;
    m_CreatedOnInstrument = true;
    m_validJob = false;
    m_averageComplete = false;
    m_isLabMode = false;
    m_Name.clear();
    m_DisplayName.clear();
    for (TAG_ENTRY_DATA_T& tag : m_TagID)
        tag = emptyTag();

    UserParams* params = UserParams::instance();
    const JOB_AVERAGING_INFO_T defaults = params->getJobDefaultAvgInfo();
    m_AveragingMode = defaults.mode;
    m_Size = 0;
    m_SMC = static_cast<unsigned int>(defaults.smcGoodMeasurements);
    switch (defaults.mode) {
    case JOB_AVG_MODE_SMC:
        m_maxSamples = defaults.smcMaxMeasurements;
        break;
    case JOB_AVG_MODE_SIMPLE_3:
    case JOB_AVG_MODE_SIMPLE_5:
        m_maxSamples = defaults.averageNumber;
        m_Size = static_cast<unsigned int>(defaults.averageNumber);
        break;
    default:
        m_Size = params->getJobDefaultSize();
        m_maxSamples = static_cast<int>(m_Size);
        break;
    }
    // A job made here follows the user's defaults at the time it is checked.
    m_AveragingMode = JOB_AVG_MODE_GUI;

    m_OrientationAngle = 0;
    m_jobState = kJobStateNew;
    m_averagedSample.clearContents();
    m_sampleList.clear();
    m_notes.clear();
}

void Job::setFileID(const QString& fileID)
{
    m_FileID = fileID;
    m_validJob = true;
    m_CreatedOnInstrument = isLocalFileID(fileID);
}

QString Job::getFileID() const { return m_FileID; }

bool Job::isTagEditable() const
{
    return isLocalFileID(m_FileID);
}

void Job::setDBIndex(int index)
{
    m_DBIndex = index;
    m_validJob = true;
}

void Job::setName(const QString& name)
{
    m_Name = name;
    m_validJob = true;
}

void Job::setJobSize(unsigned int size)
{
    m_Size = size;
    m_validJob = true;
}

void Job::setJobSMC(unsigned int smc)
{
    m_SMC = smc;
    m_validJob = true;
}

void Job::setOrientationAngle(int angle)
{
    m_OrientationAngle = angle;
    m_validJob = true;
}

void Job::setCreatedOnInstrument(bool created)
{
    m_CreatedOnInstrument = created;
    m_validJob = true;
}

void Job::setJobAveragingMode(JOB_AVERAGING_MODE_T mode)
{
    m_validJob = true;
    const int m = static_cast<int>(mode);
    if (m >= JOB_AVG_MODE_NONE && m <= JOB_AVG_MODE_GUI)
        m_AveragingMode = mode;
}

JOB_AVERAGING_MODE_T Job::getJobAveragingMode() const { return m_AveragingMode; }

QString Job::getJobAveragingModeString() const
{
    switch (m_AveragingMode) {
    case JOB_AVG_MODE_SIMPLE_3:
    case JOB_AVG_MODE_SIMPLE_5:
        return QStringLiteral("AVERAGE");
    case JOB_AVG_MODE_SMC:
        return QStringLiteral("SMC");
    case JOB_AVG_MODE_GUI:
        return QStringLiteral("DEV_MODE");
    default:
        return QStringLiteral("NONE");
    }
}

void Job::setDisplayName(const QString& name) { m_DisplayName = name; }
void Job::setNotes(const QString& notes) { m_notes = notes; }
void Job::setMaxSamples(int maxSamples) { m_maxSamples = maxSamples; }
void Job::setJobState(int state) { m_jobState = state; }

QString Job::getName() const { return m_Name; }
QString Job::getDisplayName() const { return m_DisplayName; }
QString Job::getNotes() const { return m_notes; }
int Job::getDBIndex() const { return m_DBIndex; }
unsigned int Job::getJobSize() const { return m_Size; }
unsigned int Job::getJobSMC() const { return m_SMC; }
int Job::getMaxSamples() const { return m_maxSamples; }
int Job::getOrientationAngle() const { return m_OrientationAngle; }
int Job::getJobState() const { return m_jobState; }
bool Job::getCreatedOnInstrument() const { return m_CreatedOnInstrument; }
bool Job::isJobValid() const { return m_validJob; }
bool Job::getAveragedSampleComplete() const { return m_averageComplete; }

TAG_ENTRY_DATA_T Job::getTagData(TAG_STATES_T level) const
{
    return isLevel(level) ? m_TagID[level] : emptyTag();
}

void Job::setTagData(TAG_STATES_T level, TAG_ENTRY_DATA_T tag)
{
    m_validJob = true;
    if (isLevel(level))
        m_TagID[level] = tag;
}

void Job::removeTag(TAG_STATES_T level)
{
    setTagData(level, emptyTag());
}

QList<TAG_ITEM_T> Job::getJobTagsTheServerCanHandle() const
{
    QList<TAG_ITEM_T> items;
    items.append({QStringLiteral("DisplayName"), m_DisplayName});
    for (const TAG_ENTRY_DATA_T& tag : m_TagID) {
        if (tag.filterName.trimmed().isEmpty())
            continue;
        items.append({tag.filterName, defaultName(tag)});
        items.append({tag.filterName + QLatin1String("Id"), tag.id});
        items.append({QLatin1String("Display") + tag.filterName, tag.displayName});
    }
    if (!m_notes.isEmpty())
        items.append({QStringLiteral("DisplayNotes"), m_notes});
    return items;
}

void Job::setJobTagsFromServer(QList<TAG_ITEM_T> tags)
{
    m_tagListForServer = tags;

    QList<TAG_ITEM_T> items = tags;
    for (int i = 0; i < items.size(); ++i) {
        if (items.at(i).tagID == QLatin1String("DisplayNotes")) {
            setNotes(items.at(i).tagText);
            items.removeAt(i);
            break;
        }
    }

    QString levelNames[NUM_TAG_STATES];
    for (int s = 0; s < NUM_TAG_STATES; ++s)
        levelNames[s] = tagLevelNameSource()(static_cast<TAG_STATES_T>(s)).trimmed().toUpper();
    auto matches = [&levelNames](const QString& key, int level) {
        return key.trimmed().toUpper() == levelNames[level];
    };

    if (isTagEditable()) {
        for (const TAG_ITEM_T& item : qAsConst(items)) {
            if (isDisplayNameKey(item.tagID)) {
                setDisplayName(item.tagText);
                continue;
            }
            if (isCompanionKey(item.tagID))
                continue;
            // Without companions a tag shows its own text and has no identifier.
            const Companions companions = findCompanions(items, item.tagID);
            TAG_ENTRY_DATA_T entry;
            entry.filterName = item.tagID;
            entry.nameHash.insert(kDefaultKey, item.tagText);
            entry.displayName = companions.hasDisplay ? companions.display : item.tagText;
            entry.id = companions.hasId ? companions.id : QString();
            for (int s = 0; s < NUM_TAG_STATES; ++s) {
                if (matches(item.tagID, s))
                    setTagData(static_cast<TAG_STATES_T>(s), entry);
            }
        }
    } else {
        QList<TAG_ENTRY_DATA_T> spare;
        for (const TAG_ITEM_T& item : qAsConst(items)) {
            if (isDisplayNameKey(item.tagID)) {
                setDisplayName(item.tagText);
                continue;
            }
            if (isCompanionKey(item.tagID))
                continue;
            const Companions companions = findCompanions(items, item.tagID);
            TAG_ENTRY_DATA_T entry;
            entry.filterName = item.tagID;
            entry.nameHash.insert(kDefaultKey, item.tagText);
            entry.displayName = item.tagText;
            if (!companions.display.isEmpty())
                entry.displayName = companions.display;
            if (!companions.id.isEmpty())
                entry.id = companions.id;
            for (int s = 0; s < NUM_TAG_STATES; ++s) {
                if (matches(item.tagID, s))
                    setTagData(static_cast<TAG_STATES_T>(s), entry);
                else
                    spare.append(entry);
            }
        }

        QList<TAG_ENTRY_DATA_T> unique;
        for (const TAG_ENTRY_DATA_T& entry : qAsConst(spare)) {
            bool seen = false;
            for (const TAG_ENTRY_DATA_T& kept : qAsConst(unique))
                seen = seen || sameServerTag(entry, kept);
            for (const TAG_ENTRY_DATA_T& levelTag : m_TagID)
                seen = seen || sameServerTag(entry, levelTag);
            if (!seen)
                unique.append(entry);
        }
        int next = 0;
        for (int s = 0; s < NUM_TAG_STATES && next < unique.size(); ++s) {
            if (defaultName(m_TagID[s]).trimmed().isEmpty())
                setTagData(static_cast<TAG_STATES_T>(s), unique.at(next++));
        }
    }

    if (m_DisplayName.isEmpty())
        setDisplayName(getName());
}

void Job::addSample(const Sample& sample) { m_sampleList.append(sample); }
void Job::reserveSamples(int count) { m_sampleList.reserve(count); }
void Job::clearSampleList() { m_sampleList.clear(); }
unsigned int Job::getNumSamples() const { return static_cast<unsigned int>(m_sampleList.size()); }

Sample Job::getSample(int index) const
{
    if (index >= 0 && index < m_sampleList.size())
        return m_sampleList.at(index);
    if (index == kAveragedSampleIndex)
        return m_averagedSample;
    return Sample();
}

Sample* Job::getSamplePointer(int index)
{
    if (index >= 0 && index < m_sampleList.size())
        return &m_sampleList[index];
    if (index == kAveragedSampleIndex)
        return &m_averagedSample;
    return nullptr;
}

void Job::updateSample(int index, const Sample& sample)
{
    if (index >= 0 && index < m_sampleList.size())
        m_sampleList[index] = sample;
    else if (index == kAveragedSampleIndex)
        m_averagedSample = sample;
}

void Job::deleteSample(int index)
{
    if (index >= 0 && index < m_sampleList.size())
        m_sampleList.removeAt(index);
}

void Job::setAveragedSample(const Sample& sample)
{
    m_averagedSample = sample;
    m_averageComplete = true;
}

void Job::clearAveragedSample()
{
    m_averagedSample.clearContents();
    m_averageComplete = false;
}

Sample Job::getAveragedSample() const { return m_averagedSample; }

QDateTime Job::getDateComplete() const
{
    if (m_sampleList.isEmpty())
        return QDateTime::fromMSecsSinceEpoch(0);
    QDateTime latest = m_sampleList.first().getTimeStamp();
    for (const Sample& sample : m_sampleList) {
        const QDateTime stamp = sample.getTimeStamp();
        if (stamp > latest)
            latest = stamp;
    }
    return latest;
}

QString Job::getDateCompletedString() const
{
    if (m_sampleList.isEmpty())
        return QString();
    return convertDateTimeToString(getDateComplete());
}

bool Job::isJobComplete() const
{
    const bool begun = m_jobState != kJobStateNew;
    const unsigned int count = getNumSamples();
    switch (m_AveragingMode) {
    case JOB_AVG_MODE_SMC:
        return begun || m_averageComplete;
    case JOB_AVG_MODE_GUI: {
        const JOB_AVERAGING_MODE_T defaultMode = UserParams::instance()->getJobDefaultAvgInfo().mode;
        if (defaultMode == JOB_AVG_MODE_SMC)
            return begun && m_averageComplete;
        return begun && (count >= sizeOrModeDefault(m_Size, defaultMode) || m_averageComplete);
    }
    default:
        // A size of 0 would be reached by an empty job.
        return begun || count >= sizeOrModeDefault(m_Size, m_AveragingMode) || m_averageComplete;
    }
}

bool Job::operator==(const Job& other) const
{
    if (m_FileID != other.m_FileID || m_DBIndex != other.m_DBIndex
        || m_CreatedOnInstrument != other.m_CreatedOnInstrument || m_Name != other.m_Name
        || m_AveragingMode != other.m_AveragingMode || m_Size != other.m_Size || m_SMC != other.m_SMC
        || m_OrientationAngle != other.m_OrientationAngle || m_sampleList.size() != other.m_sampleList.size())
        return false;
    for (int s = 0; s < NUM_TAG_STATES; ++s) {
        if (m_TagID[s].id != other.m_TagID[s].id || m_TagID[s].filterName != other.m_TagID[s].filterName)
            return false;
    }
    for (int i = 0; i < m_sampleList.size(); ++i) {
        if (m_sampleList.at(i).getSampleInfo() != other.m_sampleList.at(i).getSampleInfo())
            return false;
    }
    return true;
}

bool jobLessThan(const Job& first, const Job& second)
{
    return first.getDateComplete() < second.getDateComplete();
}
