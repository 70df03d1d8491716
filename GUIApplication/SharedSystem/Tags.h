#ifndef TAGS_H
#define TAGS_H

#include "Instrument.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

typedef QVector<TRANSLATION_T> LanguageArray;

// The filter tree of job tags and every question the tag editors ask of it.
// No lock of its own: the data manager's lock covers every call.
class Tags
{
public:
    Tags();
    Tags(QByteArray& xmlData, QByteArray& xmlLanguageData);
    Tags(const QString& xmlData, const QString& xmlLanguageData);

    bool setTagsArray(QByteArray& xmlData, QByteArray& xmlLanguageData);
    bool setTagsArray(const QString& xmlData, const QString& xmlLanguageData);
    void setTagsArray(TagsArray& filters);

    bool hasTags() const;
    quint8 getRules() const;
    QString getFilterName(TAG_STATES_T state, const QString& language) const;
    QVector<TAG_ENTRY_DATA_T> getEntryDatasForState(TAG_STATES_T state) const;
    QVector<TAG_ENTRY_DATA_T> getSmartEntryDatasForState(TAG_STATES_T state, TAG_ENTRY_DATA_T tagFilter1,
                                                         TAG_ENTRY_DATA_T tagFilter2) const;
    TAG_ENTRY_DATA_T getParentFilterTag(TAG_ENTRY_DATA_T childTag) const;
    // The entries of a level under which the tag lies (same identifier and
    // default name), in entry order, each once: a tag repeated under several
    // parents has several.
    QVector<TAG_ENTRY_DATA_T> getAncestorTags(TAG_ENTRY_DATA_T childTag, TAG_STATES_T ancestorState) const;
    bool doesTagNameExist(const QString& tagName) const;
    bool doesTagNameExist(TAG_STATES_T state, const QString& tagName) const;

    QVector<TAG_ENTRY_DATA_T> autoLookup(const QString& beginsWith) const;
    QVector<TAG_ENTRY_DATA_T> autoLookup(TAG_STATES_T state, const QString& beginsWith) const;
    QVector<TAG_ENTRY_DATA_T> autoLookupSmart(TAG_STATES_T state, const QString& beginsWith,
                                              TAG_ENTRY_DATA_T tagFilter1, TAG_ENTRY_DATA_T tagFilter2) const;
    QStringList autoLookupStringList(const QString& beginsWith) const;
    QStringList autoLookupStringList(TAG_STATES_T state, const QString& beginsWith) const;
    QStringList autoLookupSmartStringList(TAG_STATES_T state, const QString& beginsWith,
                                          TAG_ENTRY_DATA_T tagFilter1, TAG_ENTRY_DATA_T tagFilter2) const;

private:
    static QVector<TAG_ENTRY_DATA_T> getEntryDatasOfFilter(const TAG_FILTER_T& filter);
    static bool digToFilterFromEntry(const TAG_ENTRY_T& entry, const QString& filterName, TAG_FILTER_T& filter);
    // Every filter of that name below the entry (not below a found one), so
    // the values of each branch count, not only those of the first branch.
    static void digToAllFiltersFromEntry(const TAG_ENTRY_T& entry, const QString& filterName, QVector<TAG_FILTER_T>& found);
    QVector<TAG_FILTER_T> getAllFilterNames() const;
    static void getAllFilterNamesForEntry(const TAG_ENTRY_T& entry, QVector<TAG_FILTER_T>& into);
    QVector<TAG_ENTRY_DATA_T> getAllEntryDatas() const;
    static void getAllEntryDataForFilter(const TAG_FILTER_T& filter, QVector<TAG_ENTRY_DATA_T>& into);
    static bool doesTagNameExistHelper(const QVector<TAG_ENTRY_DATA_T>& list, const QString& tagName);
    static QVector<TAG_ENTRY_DATA_T> autoLookupHelper(const QVector<TAG_ENTRY_DATA_T>& list, const QString& beginsWith);
    static QStringList autoLookupHelperStringList(const QVector<TAG_ENTRY_DATA_T>& list, const QString& beginsWith);

    TagsArray tagsArray;
    QVector<TAG_FILTER_T> m_stateIdentifiers;
    quint8 rules = 0;
};

bool isTag32(TAG_ITEM_T item);

#endif
