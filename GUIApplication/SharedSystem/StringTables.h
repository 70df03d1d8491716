#ifndef STRINGTABLES_H
#define STRINGTABLES_H

#include "Instrument.h"

#include <QMutex>
#include <QObject>
#include <QVector>
#include <memory>

typedef enum _STRING_LOOKUP_TABLE_T {
    LANGUAGE_TABLE = 0,
    IMAGE_ANGLE_TABLE = 1,
    IMAGE_FROM_SERVER_ANGLE_TABLE = 2,
    ANGLE_TABLE = 3,
    ANGLE_FROM_SERVER_TABLE = 4,
    ILLUM_OBS_TABLE = 5,
    MODEL_TYPES_TABLE = 6,
    JOB_AVERAGING_MODES_TABLE = 7,
    SELF_TEST_TYPES_TABLE = 8,
    SELF_TEST_TYPES_COMPLETE_TABLE = 9,
    NUM_STRING_LOOKUP_TABLES = 10
} STRING_LOOKUP_TABLE_T;

typedef QVector<QVector<StringLookupTableItem>> StringTableSet;

// Identifier-to-text tables. Rebuilt in the user-interface thread on a
// language change while the data-manager thread may be looking up: a rebuild
// makes a whole new set and swaps it in, so a reader always sees one
// complete set.
class StringTables : public QObject
{
    Q_OBJECT
public:
    static StringTables* instance();

    void Init();
    void reTranslateStringTables();
    QString getStringFromList(int val, STRING_LOOKUP_TABLE_T table) const;
    int getValueFromList(const QString& item, STRING_LOOKUP_TABLE_T table) const;

public slots:
    void onTranslate();

private:
    StringTables();
    std::shared_ptr<const StringTableSet> snapshot() const;

    mutable QMutex m_swapMutex;
    std::shared_ptr<const StringTableSet> MasterStrings;
};

StringLookupTableItem makeTableItem(const QString& text, int id);
void reTranslateStringTables();
QString getStringFromList(int val, STRING_LOOKUP_TABLE_T table);
int getValueFromList(const QString& item, STRING_LOOKUP_TABLE_T table);

#endif
