// The data manager's tags, keyboard layout, languages, settings, Wi-Fi
// networks, memory figures, self tests and sensor readings.

#include "DataManager.h"

#include "DataManagerLock.h"
#include "DevicePath.h"
#include "Logging.h"
#include "SharedValue.h"
#include "SystemAPI.h"
#include "UserParams.h"
#include "XMLParser.h"

#include <QFile>

#include <algorithm>

namespace {

// Key of the name in nameHash that getTagID and getTagText use whatever language the interface
// speaks; getTagStateNameDefaultLanguage passes it in place of a language code.
const QString kDefaultLanguageKey = QStringLiteral("default");
// Here %1 takes the language code: "de" gives /opt/GUI/Keypad/keypad_de.xml, which devicePath then
// maps before the file is opened.
const char* const kKeypadFile = "/opt/GUI/Keypad/keypad_%1.xml";
// The leading colon makes this a Qt resource, built into the program, so it is opened directly and
// never goes through devicePath.
const char* const kBuiltInKeypad = ":/Language/keypad_en.xml";

// Guards each direct index into m_TagList in this unit. The state is compared as an int, so a
// value cast from outside the enumeration is turned away too; NUM_TAG_STATES itself is already out
// of range.
bool isLevel(TAG_STATES_T state)
{
    return int(state) >= TAG_STATE_1 && int(state) < NUM_TAG_STATES;
}

// Returns the whole content, or an empty array when the file cannot be opened. An empty file gives
// the same array, so a caller that must tell the two apart passes opened.
QByteArray readWholeFile(const QString& path, bool* opened = nullptr)
{
    QFile file(path);
    const bool ok = file.open(QIODevice::ReadOnly);
    if (opened)
        *opened = ok;
    return ok ? file.readAll() : QByteArray();
}

// Hands back the parser's own status, where loadKeypad takes 0 as success and anything else as
// failure. Both schema paths are mapped by devicePath for each parse.
int parseKeypad(const QByteArray& bytes, KeypadArray& keys)
{
    XMLParser parser(devicePath(QStringLiteral("/opt/Filter/FilterSchema.xsd")),
                     devicePath(QStringLiteral("/opt/Filter/TranslationSchema.xsd")));
    return parser.parseKeypadXML(bytes, keys);
}

} // namespace

// ---------------------------------------------------------------- tags

void DataManager::clearTagLists()
{
    RankedLocker locker(dataManagerLock());
    // Only the filter tags are reset, by assigning a fresh object. The separate lists in
    // m_TagList, which createNewTag fills and getTag reads, stay as they are.
    m_TagFilters = Tags();
}

bool DataManager::doesTagExist()
{
    RankedLocker locker(dataManagerLock());
    return m_TagFilters.hasTags();
}

bool DataManager::doesTagNameExist(const QString& tagName)
{
    RankedLocker locker(dataManagerLock());
    return m_TagFilters.doesTagNameExist(tagName);
}

bool DataManager::doesTagNameExist(TAG_STATES_T state, const QString& tagName)
{
    RankedLocker locker(dataManagerLock());
    return m_TagFilters.doesTagNameExist(state, tagName);
}

QVector<TAG_ENTRY_DATA_T> DataManager::getTagData(TAG_STATES_T TagState)
{
    RankedLocker locker(dataManagerLock());
    return m_TagFilters.getEntryDatasForState(TagState);
}

QVector<TAG_ENTRY_DATA_T> DataManager::getSmartTagData(TAG_STATES_T TagState)
{
    RankedLocker locker(dataManagerLock());
    // The smart variants depend on the tags of the current job, so without an active job they
    // answer with an empty list instead of falling back to the plain lookup. The check must come
    // before m_CurrentJobIndex is used as an index.
    if (!activeJobExists())
        return {};
    // A reference into m_JobList, not a copy: it is used only while the lock is held.
    const Job& job = m_JobList.at(int(m_CurrentJobIndex));
    return m_TagFilters.getSmartEntryDatasForState(TagState, job.getTagData(TAG_STATE_1), job.getTagData(TAG_STATE_2));
}

QVector<TAG_ENTRY_DATA_T> DataManager::tagAutoLookupBeginsWith(const QString& beginsWith)
{
    RankedLocker locker(dataManagerLock());
    return m_TagFilters.autoLookup(beginsWith);
}

QVector<TAG_ENTRY_DATA_T> DataManager::tagAutoLookupBeginsWith(TAG_STATES_T state, const QString& beginsWith)
{
    RankedLocker locker(dataManagerLock());
    return m_TagFilters.autoLookup(state, beginsWith);
}

QVector<TAG_ENTRY_DATA_T> DataManager::tagSmartAutoLookupBeginsWith(TAG_STATES_T state, const QString& beginsWith)
{
    RankedLocker locker(dataManagerLock());
    if (!activeJobExists())
        return {};
    const Job& job = m_JobList.at(int(m_CurrentJobIndex));
    return m_TagFilters.autoLookupSmart(state, beginsWith, job.getTagData(TAG_STATE_1), job.getTagData(TAG_STATE_2));
}

QVector<TAG_ENTRY_DATA_T> DataManager::tagSmartAutoLookupBeginsWith(TAG_STATES_T state, const QString& beginsWith,
                                                                    const Job& job)
{
    // The caller supplies the job here, so no active job is needed and m_CurrentJobIndex plays no
    // part.
    RankedLocker locker(dataManagerLock());
    return m_TagFilters.autoLookupSmart(state, beginsWith, job.getTagData(TAG_STATE_1), job.getTagData(TAG_STATE_2));
}

QStringList DataManager::tagAutoLookupBeginsWithStringList(const QString& beginsWith)
{
    RankedLocker locker(dataManagerLock());
    return m_TagFilters.autoLookupStringList(beginsWith);
}

QStringList DataManager::tagAutoLookupBeginsWithStringList(TAG_STATES_T state, const QString& beginsWith)
{
    RankedLocker locker(dataManagerLock());
    return m_TagFilters.autoLookupStringList(state, beginsWith);
}

QStringList DataManager::tagSmartAutoLookupBeginsWithStringList(TAG_STATES_T state, const QString& beginsWith)
{
    RankedLocker locker(dataManagerLock());
    if (!activeJobExists())
        return {};
    const Job& job = m_JobList.at(int(m_CurrentJobIndex));
    return m_TagFilters.autoLookupSmartStringList(state, beginsWith, job.getTagData(TAG_STATE_1),
                                                  job.getTagData(TAG_STATE_2));
}

TAG_ENTRY_DATA_T DataManager::getParentFilterTag(const TAG_ENTRY_DATA_T& childTag)
{
    RankedLocker locker(dataManagerLock());
    return m_TagFilters.getParentFilterTag(childTag);
}

QVector<TAG_ENTRY_DATA_T> DataManager::getAncestorTags(const TAG_ENTRY_DATA_T& childTag, TAG_STATES_T ancestorState)
{
    RankedLocker locker(dataManagerLock());
    return m_TagFilters.getAncestorTags(childTag, ancestorState);
}

quint8 DataManager::getTagRules()
{
    RankedLocker locker(dataManagerLock());
    return m_TagFilters.getRules();
}

QString DataManager::getTagStateName(TAG_STATES_T TagState)
{
    RankedLocker locker(dataManagerLock());
    // The name follows the language held in the user parameters at the time of the call, so a
    // caller that keeps the text has to ask again after a language change.
    return m_TagFilters.getFilterName(TagState, params()->getLanguageCode());
}

QString DataManager::getTagStateNameDefaultLanguage(TAG_STATES_T TagState)
{
    RankedLocker locker(dataManagerLock());
    return m_TagFilters.getFilterName(TagState, kDefaultLanguageKey);
}

QString DataManager::getTagID(TAG_STATES_T TagState, const QString& TagText)
{
    RankedLocker locker(dataManagerLock());
    // getTagData takes the lock a second time, which works because it is recursive. The search
    // runs over the filter tags, so entries added with createNewTag are not found here.
    const QVector<TAG_ENTRY_DATA_T> entries = getTagData(TagState);
    for (const TAG_ENTRY_DATA_T& entry : entries) {
        // Case is ignored and the first match wins: if two entries of one state share a default
        // text, the id of the earlier one is returned. No match gives a null string.
        if (entry.nameHash.value(kDefaultLanguageKey).compare(TagText, Qt::CaseInsensitive) == 0)
            return entry.id;
    }
    return QString();
}

QString DataManager::getTagText(TAG_STATES_T TagState, const QString& TagID)
{
    RankedLocker locker(dataManagerLock());
    // The reverse of getTagID, over the same entries: it matches the id without regard to case and
    // gives the default-language text, not the text in the current language.
    const QVector<TAG_ENTRY_DATA_T> entries = getTagData(TagState);
    for (const TAG_ENTRY_DATA_T& entry : entries) {
        if (entry.id.compare(TagID, Qt::CaseInsensitive) == 0)
            return entry.nameHash.value(kDefaultLanguageKey);
    }
    return QString();
}

void DataManager::createNewTag(TAG_STATES_T TagState, const QString& TagID, const QString& TagText)
{
    RankedLocker locker(dataManagerLock());
    // A state outside the levels is ignored without a word to the caller, since it would index
    // past m_TagList.
    if (!isLevel(TagState))
        return;
    TAG_ITEM_T item;
    item.tagID = TagID;
    item.tagText = TagText;
    // Nothing looks for an existing tagID, so adding the same tag twice leaves two entries, each
    // with its own index.
    replaceShared(m_TagList[TagState].tagItems, [&item](QVector<TAG_ITEM_T>& items) { items.append(item); });
}

TAG_ITEM_T DataManager::getTag(TAG_STATES_T TagState, int index)
{
    RankedLocker locker(dataManagerLock());
    // The level is tested first, because the size test on the same line already indexes m_TagList
    // with it.
    if (isLevel(TagState) && index >= 0 && index < m_TagList[TagState].tagItems.size())
        return m_TagList[TagState].tagItems.at(index);
    // A bad state or index gives a placeholder with tagID "0" and its text unset, so
    // getTagID_FromIndex answers "0" in that case, not an empty string.
    TAG_ITEM_T none;
    none.tagID = QStringLiteral("0");
    return none;
}

QString DataManager::getTagID_FromIndex(TAG_STATES_T TagState, int index)
{
    RankedLocker locker(dataManagerLock());
    return getTag(TagState, index).tagID;
}

QString DataManager::getTagText_FromIndex(TAG_STATES_T TagState, int index)
{
    RankedLocker locker(dataManagerLock());
    return getTag(TagState, index).tagText;
}

void DataManager::setTagStateName(TAG_STATES_T TagState, const QString& name)
{
    RankedLocker locker(dataManagerLock());
    // The name is stored in m_TagList, while getTagStateName reads m_TagFilters, so a name set
    // here does not appear there.
    if (isLevel(TagState))
        m_TagList[TagState].tagName = name;
}

int DataManager::getNumberOfTags(TAG_STATES_T TagState, bool SmartFilter)
{
    RankedLocker locker(dataManagerLock());
    // With SmartFilter set the count is 0, as it is for a state that is no level. Otherwise the
    // result bounds the index of getTag: 4 means that 0 to 3 are valid.
    if (SmartFilter || !isLevel(TagState))
        return 0;
    return m_TagList[TagState].tagItems.size();
}

// ------------------------------------------- filters, keyboard, languages

bool DataManager::loadFilters()
{
    RankedLocker locker(dataManagerLock());
    QByteArray filter;
    QByteArray translation;
    // The translation is requested only once the filter has arrived. Both must be in hand before
    // m_TagFilters is touched, so a failed fetch leaves the present tags in use.
    const bool read = SysAPI_GetFilter(filter) && SysAPI_GetFilterTranslation(translation);
    if (!read) {
        qCDebug(lcCore) << "DataManager: issue obtaining filter";
        return false;
    }
    if (!replaceShared(m_TagFilters, [&](Tags& tags) { return tags.setTagsArray(filter, translation); })) {
        qCDebug(lcCore) << "DataManager: couldn't parse filter XML, either invalid or not available";
        return false;
    }
    return true;
}

bool DataManager::loadKeypad(const QString& languageCode, KeypadArray& keypadKeys)
{
    RankedLocker locker(dataManagerLock());
    // Parsed into a new layout: the one the keyboard holds a copy of stays as it is.
    return replaceShared(keypadKeys, [&languageCode](KeypadArray& keys) {
        // The code names a file: only a plain code reaches the path.
        const QString code = safeLanguageCode(languageCode);
        // A file that cannot be read is not reported here: it yields empty bytes, and the parse
        // result alone decides whether the built-in layout is tried.
        const QByteArray bytes = readWholeFile(devicePath(QString::fromLatin1(kKeypadFile).arg(code)));
        if (parseKeypad(bytes, keys) == 0)
            return true;

        // The fallback is the English layout whatever code was asked for, so true means that a
        // usable layout was parsed, not that it belongs to the language. False is returned only
        // when the built-in one fails as well.
        bool opened = false;
        const QByteArray builtIn = readWholeFile(QString::fromLatin1(kBuiltInKeypad), &opened);
        if (!opened)
            return false;
        return parseKeypad(builtIn, keys) == 0;
    });
}

KeypadArray DataManager::getKeypadArray()
{
    RankedLocker locker(dataManagerLock());
    // Returned by value, so the caller can go on using the layout after the lock is released and
    // after a later loadKeypad.
    return m_keypadKeys;
}

QVector<TAG_ITEM_T> DataManager::getLanguagesInstalled()
{
    RankedLocker locker(dataManagerLock());
    return m_LanguagesInstalled;
}

QString DataManager::getLanguageStringFromCode(const QString& languageCode)
{
    RankedLocker locker(dataManagerLock());
    // Both sides are trimmed and put in upper case before comparing, so " en" finds an entry
    // stored as "EN". An unknown code gives a null string.
    const QString wanted = languageCode.trimmed().toUpper();
    for (const TAG_ITEM_T& language : qAsConst(m_LanguagesInstalled)) {
        if (language.tagID.trimmed().toUpper() == wanted)
            return language.tagText;
    }
    return QString();
}

bool DataManager::setLanguageCode(const QString& languageCode, SettingWrite* outcome)
{
    // The code becomes part of file names (language file, keyboard,
    // translations): anything but a plain code is English.
    QString code = safeLanguageCode(languageCode);
    // Stays Applied unless the write fails and the read back does not show the wanted code.
    SettingWrite result = SettingWrite::Applied;
    {
        // The inner block exists to release the lock before the signal is emitted.
        RankedLocker locker(dataManagerLock());
        // The parameters and the keyboard switch before the service is asked, so a refusal has to
        // set both back, as the branch below does.
        params()->setLanguageCode(code);
        loadKeypad(code, m_keypadKeys);
        PARAMETER_CONTENT_TYPES value;
        value.parameterString = code;
        if (!SysAPI_SetParameter(PARAMETER_CURRENT_LANGUAGE_ID, value)) {
            // The interface speaks the language the service holds. An answer
            // lost after the service switched is no refusal; a service that
            // does not answer the read either is left to the link's next
            // synchronisation.
            PARAMETER_CONTENT_TYPES held;
            if (!SysAPI_GetParameter(PARAMETER_CURRENT_LANGUAGE_ID, held)) {
                // The requested code stays in the parameters and the keyboard, and the signal
                // below still carries it.
                result = SettingWrite::Unconfirmed;
                qCInfo(lcCore).noquote() << QStringLiteral("Language %1 not confirmed by the service").arg(code);
            } else {
                // The held value passes through the same filter as the requested one, so the two
                // compare like with like. Asked for "fr" with "fr" held, the result stays Applied
                // although the write reported failure; with "en" held it is Refused.
                const QString kept = safeLanguageCode(held.parameterString.trimmed());
                if (kept != code) {
                    result = SettingWrite::Refused;
                    qCWarning(lcCore).noquote()
                        << QStringLiteral("Language %1 refused, the service keeps %2").arg(code, kept);
                    // Reassigned after the log line, which still needs the refused code, and
                    // before the signal, which must announce the language that is really in force.
                    code = kept;
                    params()->setLanguageCode(code);
                    loadKeypad(code, m_keypadKeys);
                }
            }
        }
    }
    // Outside the lock: called from the user-interface thread (the language
    // page), the screen manager loads the translation at once, under its own
    // lock, which ranks before this one.
    emit languageChanged(code);
    // The return value is false for both Refused and Unconfirmed; a caller that must tell them
    // apart passes outcome, which may be null.
    if (outcome)
        *outcome = result;
    return result == SettingWrite::Applied;
}

namespace {
// A failed write of a level read back: an answer lost after the service took
// it is no refusal; a level that cannot be read is not confirmed.
DataManager::SettingWrite levelReadBack(bool read, unsigned int held, unsigned int wanted)
{
    if (!read)
        return DataManager::SettingWrite::Unconfirmed;
    // With 5 wanted, a held 5 counts as applied and a held 3 as refused. The comparison is exact,
    // so a service that stored a rounded or limited level counts as refusing.
    return held == wanted ? DataManager::SettingWrite::Applied : DataManager::SettingWrite::Refused;
}
} // namespace

bool DataManager::setBeeperVolume(unsigned int beeperVolume, SettingWrite* outcome)
{
    SettingWrite result = SettingWrite::Applied;
    {
        RankedLocker locker(dataManagerLock());
        // The wanted level goes into the parameters first and stays there when the write succeeds
        // or cannot be confirmed. Only a refusal replaces it with the held level.
        params()->setBeeperVolume(beeperVolume);
        if (!SysAPI_SetBeeperVolume(beeperVolume)) {
            // Meaningful only if the read below succeeds; levelReadBack looks at read first, so
            // this 0 is never mistaken for a level.
            unsigned int held = 0;
            const bool read = SysAPI_GetBeeperVolume(held);
            result = levelReadBack(read, held, beeperVolume);
            if (result == SettingWrite::Refused) {
                qCWarning(lcCore).noquote()
                    << QStringLiteral("Beeper volume %1 refused, the service keeps %2").arg(beeperVolume).arg(held);
                params()->setBeeperVolume(held);
            } else if (result == SettingWrite::Unconfirmed) {
                qCInfo(lcCore).noquote()
                    << QStringLiteral("Beeper volume %1 not confirmed by the service").arg(beeperVolume);
            }
        }
    }
    // Outside the lock, as the status dispatch raises it: the pages show
    // what the service holds.
    if (result == SettingWrite::Refused)
        emit beeperVolumeChanged();
    // By now the lock is released and, after a refusal, the signal has been emitted, so directly
    // connected slots have run before the caller sees the outcome.
    if (outcome)
        *outcome = result;
    return result == SettingWrite::Applied;
}

bool DataManager::setDisplayBrightness(unsigned int displayBrightness, SettingWrite* outcome)
{
    SettingWrite result = SettingWrite::Applied;
    {
        RankedLocker locker(dataManagerLock());
        // Same sequence as setBeeperVolume: parameters first, then the service, then a read back
        // if the write failed.
        params()->setDisplayBrightness(displayBrightness);
        const bool ok = SysAPI_SetDisplayBrightness(displayBrightness);
        qCDebug(lcCore).noquote()
            << QStringLiteral("setDisplayBrightness was set %1 to %2").arg(ok ? 1 : 0).arg(displayBrightness);
        if (!ok) {
            unsigned int held = 0;
            const bool read = SysAPI_GetDisplayBrightness(held);
            result = levelReadBack(read, held, displayBrightness);
            if (result == SettingWrite::Refused) {
                qCWarning(lcCore).noquote() << QStringLiteral("Display brightness %1 refused, the service keeps %2")
                                                   .arg(displayBrightness)
                                                   .arg(held);
                // Must precede the signal below, so that a page which reads the brightness in
                // response gets the held level and not the refused one.
                params()->setDisplayBrightness(held);
            } else if (result == SettingWrite::Unconfirmed) {
                qCInfo(lcCore).noquote()
                    << QStringLiteral("Display brightness %1 not confirmed by the service").arg(displayBrightness);
            }
        }
    }
    // Neither an applied nor an unconfirmed write is announced: in both cases the parameters still
    // hold what the caller asked for.
    if (result == SettingWrite::Refused)
        emit displayBrightnessChanged();
    if (outcome)
        *outcome = result;
    return result == SettingWrite::Applied;
}

void DataManager::reloadBrightnessAndVolume()
{
    // The flags carry the finding out of the locked block, so that both signals are emitted
    // without the lock and after both values are up to date.
    bool brightnessChanged = false;
    bool volumeChanged = false;
    {
        RankedLocker locker(dataManagerLock());
        unsigned int brightness = 0;
        // A failed read stops at the first operand: the stored level stays and no signal follows.
        // Brightness and volume are independent, so a failure of one does not keep the other from
        // being refreshed.
        if (SysAPI_GetDisplayBrightness(brightness) && brightness != params()->getDisplayBrightness()) {
            params()->setDisplayBrightness(brightness);
            brightnessChanged = true;
        }
        unsigned int volume = 0;
        if (SysAPI_GetBeeperVolume(volume) && volume != params()->getBeeperVolume()) {
            params()->setBeeperVolume(volume);
            volumeChanged = true;
        }
    }
    if (brightnessChanged)
        emit displayBrightnessChanged();
    if (volumeChanged)
        emit beeperVolumeChanged();
}

bool DataManager::turnOffLabMode(bool setUserParams)
{
    RankedLocker locker(dataManagerLock());
    // With setUserParams the job is cleared in the parameters only and the service is not
    // contacted. Without it the service is asked first, and its failure leaves the parameters as
    // they were.
    if (setUserParams) {
        params()->setLabModeJob(QString());
        return true;
    }
    // Sent as constructed, with parameterString empty, which is how the service is told that no
    // job is in online mode.
    PARAMETER_CONTENT_TYPES value;
    if (!SysAPI_SetParameter(PARAMETER_ONLINE_MODE_JOB, value))
        return false;
    // Cleared here, not by the service's echo: the screen that asked closes
    // at once, and the way home must not find online mode still on.
    params()->setLabModeJob(QString());
    return true;
}

// ---------------------------------------------------------------- Wi-Fi

void DataManager::onLoadWifiSettings()
{
    RankedLocker locker(dataManagerLock());
    // None of the fetch results is checked, so the signal at the end says that the attempt is
    // over, not that networks, address and SSID were all obtained.
    replaceShared(m_NetworkDescriptions, SysAPI_GetWifiSettings);
    replaceShared(m_ipAddress, SysAPI_GetIpAddress);
    loadWifiSSID();
    emit loadWifiSettingsComplete();
}

QString DataManager::loadWifiSSID()
{
    RankedLocker locker(dataManagerLock());
    // Asks the service each time, whereas getWifiSSID and getIpAddress only return what the last
    // load stored.
    replaceShared(m_wifiSSID, SysAPI_GetConnectedWifiSSID);
    return m_wifiSSID;
}

QString DataManager::getWifiSSID()
{
    RankedLocker locker(dataManagerLock());
    return m_wifiSSID;
}

QString DataManager::getIpAddress()
{
    RankedLocker locker(dataManagerLock());
    return m_ipAddress;
}

QVector<NETWORK_DESCRIPTION_T> DataManager::getKnownNetworkDescriptions()
{
    RankedLocker locker(dataManagerLock());
    QVector<NETWORK_DESCRIPTION_T> known;
    // Filtered copies keep the order of the full list but not its positions: an index into this
    // result must not be passed to getNetworkDescription, which counts in m_NetworkDescriptions.
    std::copy_if(m_NetworkDescriptions.cbegin(), m_NetworkDescriptions.cend(), std::back_inserter(known),
                 [](const NETWORK_DESCRIPTION_T& network) { return network.Known; });
    return known;
}

QVector<NETWORK_DESCRIPTION_T> DataManager::getUnknownNetworkDescriptions()
{
    RankedLocker locker(dataManagerLock());
    QVector<NETWORK_DESCRIPTION_T> unknown;
    std::copy_if(m_NetworkDescriptions.cbegin(), m_NetworkDescriptions.cend(), std::back_inserter(unknown),
                 [](const NETWORK_DESCRIPTION_T& network) { return !network.Known; });
    return unknown;
}

NETWORK_DESCRIPTION_T DataManager::getNetworkDescription(int index)
{
    RankedLocker locker(dataManagerLock());
    // An index left over from a longer, earlier list is answered with a default-constructed
    // description instead of an access out of range.
    if (index < 0 || index >= m_NetworkDescriptions.size())
        return NETWORK_DESCRIPTION_T();
    return m_NetworkDescriptions.at(index);
}

bool DataManager::removeSSID(const QString& ssid)
{
    RankedLocker locker(dataManagerLock());
    // Only the service is told. The list in m_NetworkDescriptions is not changed by this call, so
    // the network still shows there until the settings are loaded again.
    return SysAPI_DeleteWifiSetting(ssid);
}

bool DataManager::triggerWifiScan()
{
    RankedLocker locker(dataManagerLock());
    return SysAPI_TriggerWifiScan();
}

void DataManager::onTriggerWifiScan()
{
    RankedLocker locker(dataManagerLock());
    // The result is dropped: a caller that needs to know whether the scan was started uses
    // triggerWifiScan directly.
    triggerWifiScan();
}

// ------------------------------------------------ memory, tests, sensors

MEMORY_INFO_T DataManager::getUpdatedMemInfo()
{
    RankedLocker locker(dataManagerLock());
    // Filled apart from the stored figures, so a failed read cannot disturb them; the caller then
    // gets the last figures known, with no sign that they are old.
    MEMORY_INFO_T info;
    if (SysAPI_GetMemoryInfo(info))
        m_SystemStatus.setMemInfo(info);
    return m_SystemStatus.getMemInfo();
}

MEMORY_INFO_T DataManager::getMemInfo()
{
    RankedLocker locker(dataManagerLock());
    return m_SystemStatus.getMemInfo();
}

bool DataManager::isThereEnoughRoomToMeasure(int jobIndex)
{
    RankedLocker locker(dataManagerLock());
    // The figures are refreshed before the index is checked, so even a bad index costs a service
    // command and updates what getMemInfo returns.
    const MEMORY_INFO_T memory = getUpdatedMemInfo();
    if (jobIndex < 0 || jobIndex >= m_JobList.size())
        return false;
    return roomToMeasure(m_JobList.at(jobIndex), memory);
}

std::optional<bool> DataManager::isThereEnoughRoomToMeasureJobOfDBIndex(int jobDBIndex)
{
    RankedLocker locker(dataManagerLock());
    const MEMORY_INFO_T memory = getUpdatedMemInfo();
    const unsigned int jobIndex = jobIndexOfDBIndex(jobDBIndex);
    // An unknown job gives no value at all, unlike isThereEnoughRoomToMeasure, where a bad index
    // reads as no room. The test also has to come before the cast to int below.
    if (jobIndex == kNoIndex)
        return std::nullopt;
    return roomToMeasure(m_JobList.at(int(jobIndex)), memory);
}

bool DataManager::roomToMeasure(const Job& job, const MEMORY_INFO_T& memory)
{
    // The 64-bit casts keep the sums and differences below from wrapping in a narrower or unsigned
    // type.
    const qint64 expected = job.getJobAveragingMode() == JOB_AVG_MODE_SMC ? qint64(job.getMaxSamples())
                                                                          : qint64(job.getJobSize());
    // A job holding more samples than expected still needs none beyond the
    // next: the figures never wrap.
    const qint64 stillNeeded = qMax<qint64>(0, expected - qint64(job.getNumSamples()));
    // Strictly less, so one place must remain beyond what the job still expects. A job of 30 with
    // 10 samples needs 20: with 970 of 1000 places used, 990 passes; with 980 used, 1000 does not.
    return stillNeeded + qint64(memory.numMeasurements) < qint64(memory.maxNumMeasurements);
}

bool DataManager::isThereEnoughRoomToAddJob()
{
    RankedLocker locker(dataManagerLock());
    const MEMORY_INFO_T memory = getUpdatedMemInfo();
    const JOB_AVERAGING_INFO_T defaults = params()->getJobDefaultAvgInfo();
    qint64 expected = 0;
    // A new job has no samples yet, so its need is estimated from the default averaging settings:
    // the average number, the SMC maximum or, in other modes, the default job size.
    switch (defaults.mode) {
    case JOB_AVG_MODE_SIMPLE_3:
    case JOB_AVG_MODE_SIMPLE_5:
        expected = defaults.averageNumber;
        break;
    case JOB_AVG_MODE_SMC:
        expected = defaults.smcMaxMeasurements;
        break;
    default:
        expected = qint64(params()->getJobDefaultSize());
        break;
    }
    // A negative setting would otherwise lower the sum below and make the memory look emptier than
    // it is.
    expected = qMax<qint64>(0, expected);
    // One free job entry is required, but the measurements may fill the memory exactly: 950 used
    // plus 50 expected passes with a limit of 1000, where roomToMeasure would want one more.
    return qint64(memory.numJobs) < qint64(memory.maxNumJobs)
           && qint64(memory.numMeasurements) + expected <= qint64(memory.maxNumMeasurements);
}

QVector<TEST> DataManager::getAllTests()
{
    RankedLocker locker(dataManagerLock());
    QVector<TEST> tests;
    SysAPI_GetAllTests(tests);
    for (TEST& test : tests) {
        unsigned int result = 0;
        // One service command per test, all under the lock. If a result cannot be read, the test
        // stays in the list with the result it arrived with.
        if (SysAPI_GetSelfTestResult(test.num, result))
            test.result = result;
    }
    return tests;
}

QVector<TEST> DataManager::getTests(SELF_TEST_TYPE testType)
{
    RankedLocker locker(dataManagerLock());
    QVector<TEST> matching;
    // The results of all tests are fetched before the filter applies, so asking for one type takes
    // as many service commands as asking for all.
    const QVector<TEST> tests = getAllTests();
    for (const TEST& test : tests) {
        if (test.deviceLocation == uint32_t(testType))
            matching.append(test);
    }
    return matching;
}

void DataManager::onPressureSwitchesUpdated(PRESSURE_SWITCH_T PressureSensorStatus)
{
    RankedLocker locker(dataManagerLock());
    // A repeated status is dropped, so listeners hear of changes only.
    if (PressureSensorStatus == m_PressureSensorStatus)
        return;
    m_PressureSensorStatus = PressureSensorStatus;
    emit updatePressureSensorStatus(m_PressureSensorStatus);
}

void DataManager::onOrientationUpdated(ACCELEROMETER_ORIENTATION_T Orientation)
{
    RankedLocker locker(dataManagerLock());
    // Only the position counts: a reading that moves X, Y or Z alone is dropped whole.
    if (Orientation.OrientationPosition == m_InstrumentOrientation.OrientationPosition)
        return;
    // Stored before the signal, so a slot that calls getInstrumentPosition gets the new position.
    // The X, Y and Z kept with it date from the last change of position.
    m_InstrumentOrientation = Orientation;
    emit updateInstrumentPosition(m_InstrumentOrientation.OrientationPosition);
}

int DataManager::getInstrumentPosition()
{
    RankedLocker locker(dataManagerLock());
    return m_InstrumentOrientation.OrientationPosition;
}
