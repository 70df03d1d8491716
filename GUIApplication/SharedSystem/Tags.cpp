/*
 * Holds a tree in which filters contain entries and entries contain further filters, and answers
 * lookups on it by name, by state and by typed prefix. Every way of loading ends in the
 * setTagsArray that takes a TagsArray, which stores the tree and derives the rule bits and the
 * list of distinct filter names from it. A state is an index into that list, so a query by state
 * first turns the state into a filter name and then searches the tree for filters of that name.
 * The smart queries use the rule bits to narrow a result to what hangs below the tags already
 * chosen.
 */
#include "Tags.h"

#include "DevicePath.h"
#include "Logging.h"
#include "XMLParser.h"

#include <algorithm>

namespace {
// The text under the "default" key serves as a tag's language-independent name. Without that key
// the result is a null string, which compares equal to an empty one.
QString defaultName(const TAG_ENTRY_DATA_T& data)
{
    return data.nameHash.value(QStringLiteral("default"));
}

// Searches strictly below the entry, at any depth, so an entry does not lie below itself.
// Identifier and default name must both match.
bool liesBelow(const TAG_ENTRY_T& entry, const TAG_ENTRY_DATA_T& child)
{
    for (const TAG_FILTER_T& f : entry.filters) {
        for (const TAG_ENTRY_T& e : f.entries) {
            if ((e.data.id == child.id && defaultName(e.data) == defaultName(child)) || liesBelow(e, child))
                return true;
        }
    }
    return false;
}

// Walks the whole subtree in pre-order, adding an entry when its filter has the wanted name and
// the child lies somewhere below it.
void collectAncestors(const TAG_FILTER_T& filter, const QString& ancestorFilter, const TAG_ENTRY_DATA_T& child,
                      QVector<TAG_ENTRY_DATA_T>& into)
{
    for (const TAG_ENTRY_T& e : filter.entries) {
        if (filter.name == ancestorFilter && liesBelow(e, child)) {
            // The same entry can be reached through several branches, so it is compared by
            // identifier and default name with what was collected before. The first one found
            // keeps its place.
            const bool known = std::any_of(into.cbegin(), into.cend(), [&e](const TAG_ENTRY_DATA_T& d) {
                return d.id == e.data.id && defaultName(d) == defaultName(e.data);
            });
            if (!known)
                into.append(e.data);
        }
        // The descent goes on whether or not the entry matched, because the ancestor filter may
        // sit at different depths in different branches.
        for (const TAG_FILTER_T& below : e.filters)
            collectAncestors(below, ancestorFilter, child, into);
    }
}

XMLParser deviceParser()
{
    return XMLParser(devicePath(QStringLiteral("/opt/Filter/FilterSchema.xsd")),
                     devicePath(QStringLiteral("/opt/Filter/TranslationSchema.xsd")));
}
} // namespace

Tags::Tags() = default;

// The result of setTagsArray is dropped here. After a failed parse the object is simply empty,
// which hasTags then reports as false.
Tags::Tags(QByteArray& xmlData, QByteArray& xmlLanguageData)
{
    setTagsArray(xmlData, xmlLanguageData);
}

Tags::Tags(const QString& xmlData, const QString& xmlLanguageData)
{
    setTagsArray(xmlData, xmlLanguageData);
}

// Parses into local arrays and installs them at the very end, so a filter text that does not parse
// returns false and leaves the earlier tree, rules and state list in place.
bool Tags::setTagsArray(QByteArray& xmlData, QByteArray& xmlLanguageData)
{
    LanguageArray translations;
    // The translations come first because parseTagXML takes them as an input. A failure here does
    // not stop the load: the array is emptied, so nothing from a half-read file reaches the tree,
    // and the names go without translations.
    if (deviceParser().parseTagLanguageXML(xmlLanguageData, translations) != 0) {
        qCDebug(lcCore) << "No translation file being used.  Either empty or invalid formatting";
        translations.clear();
    }
    TagsArray filters;
    if (deviceParser().parseTagXML(xmlData, filters, translations) != 0)
        return false;
    setTagsArray(filters);
    return true;
}

bool Tags::setTagsArray(const QString& xmlData, const QString& xmlLanguageData)
{
    // Named copies are needed because the byte array overload takes non-const references, which
    // cannot bind to temporaries.
    QByteArray data = xmlData.toLocal8Bit();
    QByteArray language = xmlLanguageData.toLocal8Bit();
    return setTagsArray(data, language);
}

void Tags::setTagsArray(TagsArray& filters)
{
    tagsArray = filters;
    // Each install decides its own rules: bits left from an earlier tree
    // would narrow states the new tree does not nest.
    rules = 0;
    // A single top filter sets both bits: 0x01 lets getSmartEntryDatasForState narrow state 2 and
    // 0x02 lets it narrow state 3. Two top filters set just the first bit. With none, or with
    // three or more, both stay clear and the smart queries return full lists.
    if (tagsArray.size() == 1)
        rules = 0x03;
    else if (tagsArray.size() == 2)
        rules = 0x01;

    // Has to follow the assignment of tagsArray, which getAllFilterNames walks. That walk yields a
    // filter once per branch: a top filter A with two entries that each hold a filter B gives A,
    // B, B, and the list becomes A, B. The position in this list is what a state value indexes, so
    // the order of first appearance matters.
    m_stateIdentifiers.clear();
    QStringList seen;
    for (const TAG_FILTER_T& f : getAllFilterNames()) {
        if (seen.contains(f.name))
            continue;
        seen.append(f.name);
        // The record carries just the name and its translations. The entries are left out because
        // they differ between branches and are looked up in the tree when asked for.
        TAG_FILTER_T record;
        record.name = f.name;
        record.filterNameHash = f.filterNameHash;
        m_stateIdentifiers.append(record);
    }
}

bool Tags::hasTags() const
{
    return !m_stateIdentifiers.isEmpty();
}

quint8 Tags::getRules() const
{
    return rules;
}

QString Tags::getFilterName(TAG_STATES_T state, const QString& language) const
{
    // A tree with fewer filter names than there are states is normal, so a state beyond the list
    // gives a null string instead of an index error. A language without a translation falls back
    // to the filter's own name.
    if (int(state) < 0 || int(state) >= m_stateIdentifiers.size())
        return QString();
    const TAG_FILTER_T& record = m_stateIdentifiers.at(state);
    return record.filterNameHash.value(language, record.name);
}

QVector<TAG_ENTRY_DATA_T> Tags::getEntryDatasOfFilter(const TAG_FILTER_T& filter)
{
    QVector<TAG_ENTRY_DATA_T> result;
    for (const TAG_ENTRY_T& e : filter.entries)
        result.append(e.data);
    return result;
}

bool Tags::digToFilterFromEntry(const TAG_ENTRY_T& entry, const QString& filterName, TAG_FILTER_T& filter)
{
    for (const TAG_FILTER_T& f : entry.filters) {
        if (f.name == filterName) {
            filter = f;
            return true;
        }
        for (const TAG_ENTRY_T& e : f.entries) {
            if (digToFilterFromEntry(e, filterName, filter))
                return true;
        }
    }
    return false;
}

void Tags::digToAllFiltersFromEntry(const TAG_ENTRY_T& entry, const QString& filterName, QVector<TAG_FILTER_T>& found)
{
    for (const TAG_FILTER_T& f : entry.filters) {
        if (f.name == filterName) {
            found.append(f);
            // A filter nested below a found one is not searched, so its entries are not mixed into
            // the result.
            continue;
        }
        for (const TAG_ENTRY_T& e : f.entries)
            digToAllFiltersFromEntry(e, filterName, found);
    }
}

// Lists filters in pre-order, repeats included; setTagsArray relies on that order when it numbers
// the states.
QVector<TAG_FILTER_T> Tags::getAllFilterNames() const
{
    QVector<TAG_FILTER_T> result;
    for (const TAG_FILTER_T& f : tagsArray) {
        result.append(f);
        for (const TAG_ENTRY_T& e : f.entries)
            getAllFilterNamesForEntry(e, result);
    }
    return result;
}

void Tags::getAllFilterNamesForEntry(const TAG_ENTRY_T& entry, QVector<TAG_FILTER_T>& into)
{
    for (const TAG_FILTER_T& f : entry.filters) {
        into.append(f);
        for (const TAG_ENTRY_T& e : f.entries)
            getAllFilterNamesForEntry(e, into);
    }
}

QVector<TAG_ENTRY_DATA_T> Tags::getAllEntryDatas() const
{
    QVector<TAG_ENTRY_DATA_T> result;
    for (const TAG_FILTER_T& f : tagsArray)
        getAllEntryDataForFilter(f, result);
    return result;
}

void Tags::getAllEntryDataForFilter(const TAG_FILTER_T& filter, QVector<TAG_ENTRY_DATA_T>& into)
{
    for (const TAG_ENTRY_T& e : filter.entries) {
        into.append(e.data);
        for (const TAG_FILTER_T& f : e.filters)
            getAllEntryDataForFilter(f, into);
    }
}

// Gathers the entries of every branch. A tag that occurs under several parents appears several
// times here; the string list lookups remove such repeats, the others keep them.
QVector<TAG_ENTRY_DATA_T> Tags::getEntryDatasForState(TAG_STATES_T state) const
{
    QVector<TAG_ENTRY_DATA_T> result;
    if (int(state) < 0 || int(state) >= m_stateIdentifiers.size())
        return result;
    const QString name = getFilterName(state, QStringLiteral("default"));
    for (const TAG_FILTER_T& top : tagsArray) {
        if (top.name == name) {
            result += getEntryDatasOfFilter(top);
            // A top filter that matches is taken whole and not searched further, the same rule
            // digToAllFiltersFromEntry follows deeper down.
            continue;
        }
        for (const TAG_ENTRY_T& e : top.entries) {
            QVector<TAG_FILTER_T> found;
            digToAllFiltersFromEntry(e, name, found);
            for (const TAG_FILTER_T& f : found)
                result += getEntryDatasOfFilter(f);
        }
    }
    return result;
}

// Narrows state 2 by tagFilter1, and state 3 by tagFilter1 and tagFilter2 together. Tags are
// matched by default name alone here, not by identifier. If the rule bit is clear or no entry
// matches, the full list of the state is returned.
QVector<TAG_ENTRY_DATA_T> Tags::getSmartEntryDatasForState(TAG_STATES_T state, TAG_ENTRY_DATA_T tagFilter1,
                                                           TAG_ENTRY_DATA_T tagFilter2) const
{
    // Collects the entries one level below an entry, over all its filters. A matched entry with
    // nothing below it gives an empty list, not the full one.
    auto below = [](const TAG_ENTRY_T& entry) {
        QVector<TAG_ENTRY_DATA_T> result;
        for (const TAG_FILTER_T& f : entry.filters)
            result += getEntryDatasOfFilter(f);
        return result;
    };
    switch (state) {
    case TAG_STATE_1:
        return getEntryDatasForState(TAG_STATE_1);
    case TAG_STATE_2:
        if ((rules & 0x01) && !tagsArray.isEmpty()) {
            for (const TAG_ENTRY_T& e1 : tagsArray.first().entries) {
                if (defaultName(e1.data) == defaultName(tagFilter1))
                    return below(e1);
            }
        }
        return getEntryDatasForState(TAG_STATE_2);
    case TAG_STATE_3:
        if ((rules & 0x02) && !tagsArray.isEmpty()) {
            for (const TAG_ENTRY_T& e1 : tagsArray.first().entries) {
                // The loop carries on after a first match without a fitting tagFilter2, so another
                // top entry of the same name still gets its turn.
                if (defaultName(e1.data) != defaultName(tagFilter1))
                    continue;
                for (const TAG_FILTER_T& f : e1.filters) {
                    for (const TAG_ENTRY_T& e2 : f.entries) {
                        if (defaultName(e2.data) == defaultName(tagFilter2))
                            return below(e2);
                    }
                }
            }
        }
        return getEntryDatasForState(TAG_STATE_3);
    default:
        return {};
    }
}

// Returns the top-level entry above the tag, not its direct parent: for Plant, then Line, then
// Shift, asking for the shift gives the plant. States are tried in rising order, so a tag present
// on several levels is resolved by the lowest state that holds it.
TAG_ENTRY_DATA_T Tags::getParentFilterTag(TAG_ENTRY_DATA_T childTag) const
{
    for (int state = TAG_STATE_1; state <= TAG_STATE_3; ++state) {
        const QString name = getFilterName(static_cast<TAG_STATES_T>(state), QStringLiteral("default"));
        for (const TAG_FILTER_T& top : tagsArray) {
            for (const TAG_ENTRY_T& e : top.entries) {
                QVector<TAG_FILTER_T> found;
                digToAllFiltersFromEntry(e, name, found);
                for (const TAG_FILTER_T& f : found) {
                    for (const TAG_ENTRY_T& candidate : f.entries) {
                        if (candidate.data.id == childTag.id && defaultName(candidate.data) == defaultName(childTag))
                            return e.data;
                    }
                }
            }
        }
    }
    // The marker for "not found" has an empty default name, which callers can test. A tag that
    // occurs just among the top entries ends here too, since the search starts below them.
    TAG_ENTRY_DATA_T none;
    none.nameHash.insert(QStringLiteral("default"), QString());
    return none;
}

QVector<TAG_ENTRY_DATA_T> Tags::getAncestorTags(TAG_ENTRY_DATA_T childTag, TAG_STATES_T ancestorState) const
{
    QVector<TAG_ENTRY_DATA_T> result;
    if (int(ancestorState) < 0 || int(ancestorState) >= m_stateIdentifiers.size())
        return result;
    const QString name = getFilterName(ancestorState, QStringLiteral("default"));
    for (const TAG_FILTER_T& top : tagsArray)
        collectAncestors(top, name, childTag, result);
    return result;
}

// Spaces around either name are ignored, but upper and lower case count as different, unlike in
// the prefix lookups.
bool Tags::doesTagNameExistHelper(const QVector<TAG_ENTRY_DATA_T>& list, const QString& tagName)
{
    const QString wanted = tagName.trimmed();
    for (const TAG_ENTRY_DATA_T& d : list) {
        if (defaultName(d).trimmed() == wanted)
            return true;
    }
    return false;
}

bool Tags::doesTagNameExist(const QString& tagName) const
{
    if (doesTagNameExistHelper(getAllEntryDatas(), tagName))
        return true;
    // Filter names count as taken as well, so a tag named like a level is reported as existing.
    const QString wanted = tagName.trimmed();
    for (const TAG_FILTER_T& record : m_stateIdentifiers) {
        if (record.name.trimmed() == wanted)
            return true;
    }
    return false;
}

bool Tags::doesTagNameExist(TAG_STATES_T state, const QString& tagName) const
{
    return doesTagNameExistHelper(getEntryDatasForState(state), tagName);
}

QVector<TAG_ENTRY_DATA_T> Tags::autoLookupHelper(const QVector<TAG_ENTRY_DATA_T>& list, const QString& beginsWith)
{
    // The name is cut to as many letters as were typed before either is
    // upper-cased: upper case can lengthen a text (ß gives SS), so a length
    // taken after it would cut the name past the typed letters.
    const QString prefix = beginsWith.toUpper();
    QVector<TAG_ENTRY_DATA_T> result;
    for (const TAG_ENTRY_DATA_T& d : list) {
        const QString name = defaultName(d);
        // An empty prefix passes both tests and returns the whole list. Names shorter than the
        // typed text are dropped first, because left() would return them uncut.
        if (name.size() >= beginsWith.size() && name.left(beginsWith.size()).toUpper() == prefix)
            result.append(d);
    }
    return result;
}

QStringList Tags::autoLookupHelperStringList(const QVector<TAG_ENTRY_DATA_T>& list, const QString& beginsWith)
{
    QStringList names;
    for (const TAG_ENTRY_DATA_T& d : autoLookupHelper(list, beginsWith))
        names.append(defaultName(d));
    // Entries with the same default name but different identifiers or parents collapse into one
    // string; the first keeps its position.
    names.removeDuplicates();
    return names;
}

QVector<TAG_ENTRY_DATA_T> Tags::autoLookup(const QString& beginsWith) const
{
    return autoLookupHelper(getAllEntryDatas(), beginsWith);
}

QVector<TAG_ENTRY_DATA_T> Tags::autoLookup(TAG_STATES_T state, const QString& beginsWith) const
{
    return autoLookupHelper(getEntryDatasForState(state), beginsWith);
}

QVector<TAG_ENTRY_DATA_T> Tags::autoLookupSmart(TAG_STATES_T state, const QString& beginsWith,
                                                TAG_ENTRY_DATA_T tagFilter1, TAG_ENTRY_DATA_T tagFilter2) const
{
    return autoLookupHelper(getSmartEntryDatasForState(state, tagFilter1, tagFilter2), beginsWith);
}

QStringList Tags::autoLookupStringList(const QString& beginsWith) const
{
    return autoLookupHelperStringList(getAllEntryDatas(), beginsWith);
}

QStringList Tags::autoLookupStringList(TAG_STATES_T state, const QString& beginsWith) const
{
    return autoLookupHelperStringList(getEntryDatasForState(state), beginsWith);
}

QStringList Tags::autoLookupSmartStringList(TAG_STATES_T state, const QString& beginsWith,
                                            TAG_ENTRY_DATA_T tagFilter1, TAG_ENTRY_DATA_T tagFilter2) const
{
    return autoLookupHelperStringList(getSmartEntryDatasForState(state, tagFilter1, tagFilter2), beginsWith);
}

bool isTag32(TAG_ITEM_T item)
{
    return isString32(item.tagText);
}
