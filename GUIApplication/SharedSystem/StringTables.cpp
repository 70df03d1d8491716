/*
 * Builds ten lists pairing a text with an id and looks them up in both directions, id to text and
 * text to id. A rebuild fills a fresh set from translated and fixed texts, then swaps it in under
 * a mutex; a lookup takes a shared pointer to the current set under that mutex and searches it
 * unlocked. Until the first rebuild the set is empty, so lookups give UNKNOWN or -1. The free
 * functions at the end forward to the single instance.
 */
#include "StringTables.h"

namespace {
const QChar kDegree(176);
}

StringLookupTableItem makeTableItem(const QString& text, int id)
{
    StringLookupTableItem item;
    item.item = text;
    item.id = id;
    return item;
}

StringTables* StringTables::instance()
{
    // Created on first use and never deleted.
    static StringTables* tables = new StringTables();
    return tables;
}

StringTables::StringTables()
    : QObject(nullptr)
    , MasterStrings(std::make_shared<const StringTableSet>())
{
}

void StringTables::Init()
{
    onTranslate();
}

// tr() resolves a text when it is called, so the stored texts keep the old language until this
// runs with the new translator in place.
void StringTables::reTranslateStringTables()
{
    onTranslate();
}

void StringTables::onTranslate()
{
    auto fresh = std::make_shared<StringTableSet>();
    QVector<StringLookupTableItem> work;
    auto add = [&work](const QString& text, int id) { work.append(makeTableItem(text, id)); };
    auto deg = [](const char* text) { return QString::fromLatin1(text).arg(kDegree); };
    // Closes the list being collected and makes it the next table. Tables are found by position,
    // so the blocks below must follow the order of STRING_LOOKUP_TABLE_T.
    auto finish = [&fresh, &work]() {
        fresh->append(work);
        work.clear();
    };

    add(tr("English"), 0);
    add(tr("Spanish"), 1);
    add(tr("French"), 2);
    add(tr("German"), 3);
    add(tr("Italian"), 4);
    add(tr("Portuguese"), 5);
    add(tr("Japanese"), 6);
    add(tr("Korean"), 7);
    add(tr("Chinese Simplified"), 8);
    add(tr("Custom"), 9);
    finish();

    add(deg("-45%1"), IMAGE_NEG_45);
    add(deg("-15%1"), IMAGE_NEG_15);
    add(deg("15%1"), IMAGE_15);
    add(deg("45%1"), IMAGE_45);
    add(deg("80%1"), IMAGE_80);
    add(tr("Diffuse"), IMAGE_DIFFUSE);
    finish();

    // Server names stay untranslated, so finding an id by such a name works in any language. The
    // position is the id, and the array needs an entry for each image angle.
    const char* const imageServer[] = {"r15as-45", "r15as-15", "r15as15", "r15as45", "r15as80", "r15d"};
    for (int i = 0; i < NUM_OF_IMAGE_ANGLES; ++i)
        add(QString::fromLatin1(imageServer[i]), i);
    finish();

    // Some labels occur twice: -15 degrees has ids 0 and 7. A search by text returns the first,
    // here 0.
    const char* const angles[] = {"-15%1", "15%1", "25%1", "45%1", "75%1", "110%1",
                                  "-45%1", "-15%1", "15%1", "45%1", "80%1"};
    for (int i = 0; i < NUM_REFL_ANGLE_TYPES; ++i)
        add(deg(angles[i]), i);
    finish();

    const char* const angleServer[] = {"r45as-15", "r45as15", "r45as25", "r45as45", "r45as75", "r45as110",
                                       "r15as-45", "r15as-15", "r15as15", "r15as45", "r15as80"};
    for (int i = 0; i < NUM_REFL_ANGLE_TYPES; ++i)
        add(QString::fromLatin1(angleServer[i]), i);
    finish();

    const char* const illuminants[] = {"A", "C", "D50", "D55", "D65", "D75", "F2", "F7", "F8", "F10", "F11", "F12"};
    // Each illuminant takes two consecutive ids, even for /2 and odd for /10: id 9 gives entry 4,
    // D65, and so "D65/10" with the degree sign.
    for (int i = 0; i < COLOR_ILLUM_OBS_ENUM_SIZE; ++i)
        add(QString::fromLatin1(illuminants[i / 2]) + (i % 2 ? QStringLiteral("/10") : QStringLiteral("/2")) + kDegree, i);
    finish();

    add(QStringLiteral("Maple"), MODEL_REFINISH_MAPLE);
    add(QStringLiteral("Orvex"), MODEL_REFINISH_ORVEX);
    add(QStringLiteral("Kalmet"), MODEL_REFINISH_KALMET);
    add(QStringLiteral("Cedar"), MODEL_CEDAR);
    finish();

    add(tr("No Averaging"), JOB_AVG_MODE_NONE);
    add(tr("Averaging 3"), JOB_AVG_MODE_SIMPLE_3);
    add(tr("Averaging 5"), JOB_AVG_MODE_SIMPLE_5);
    add(tr("SMC m:n"), JOB_AVG_MODE_SMC);
    finish();

    add(tr("White Tile"), SELF_TEST_WHITE_TILE);
    add(tr("Reference Tile"), SELF_TEST_EFFECT_TILE);
    add(tr("Lifted"), SELF_TEST_DEVICE_LIFTED);
    finish();

    add(tr("White Tile Complete"), SELF_TEST_WHITE_TILE);
    add(tr("Reference Tile Complete"), SELF_TEST_EFFECT_TILE);
    add(tr("Lifted Complete"), SELF_TEST_DEVICE_LIFTED);
    finish();

    // Declared before the lock, so it is destroyed after the unlock: the old set it holds after
    // the swap is released outside the mutex, or later by the last reader still using it.
    std::shared_ptr<const StringTableSet> done = std::move(fresh);
    QMutexLocker lock(&m_swapMutex);
    MasterStrings.swap(done);
}

std::shared_ptr<const StringTableSet> StringTables::snapshot() const
{
    QMutexLocker lock(&m_swapMutex);
    return MasterStrings;
}

QString StringTables::getStringFromList(int val, STRING_LOOKUP_TABLE_T table) const
{
    // Holding the pointer keeps this set alive through the search even if a rebuild replaces it
    // meanwhile.
    const auto tables = snapshot();
    if (int(table) < 0 || int(table) >= tables->size())
        return QStringLiteral("UNKNOWN");
    for (const StringLookupTableItem& row : tables->at(table)) {
        if (row.id == val)
            return row.item;
    }
    return QStringLiteral("UNKNOWN");
}

int StringTables::getValueFromList(const QString& item, STRING_LOOKUP_TABLE_T table) const
{
    const auto tables = snapshot();
    if (int(table) < 0 || int(table) >= tables->size())
        return -1;
    // Both sides are upper-cased, so case does not matter; spaces and the degree sign must still
    // match.
    const QString wanted = item.toUpper();
    for (const StringLookupTableItem& row : tables->at(table)) {
        if (row.item.toUpper() == wanted)
            return row.id;
    }
    return -1;
}

void reTranslateStringTables()
{
    StringTables::instance()->reTranslateStringTables();
}

QString getStringFromList(int val, STRING_LOOKUP_TABLE_T table)
{
    return StringTables::instance()->getStringFromList(val, table);
}

int getValueFromList(const QString& item, STRING_LOOKUP_TABLE_T table)
{
    return StringTables::instance()->getValueFromList(item, table);
}
