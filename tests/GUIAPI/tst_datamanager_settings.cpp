// The data manager's files and local state without a service: the filter
// files, the keyboard layouts with their built-in fallback, the language
// switch, the local tag lists and the sensor readings.

#include "DataManager.h"
#include "Instrument.h"
#include "LogCapture.h"
#include "TestSupport.h"
#include "UserParams.h"
#include "XMLParser.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

namespace {

// loadFilters() expects this message in exactly the rows whose load fails. A missing or invalid
// translation must not produce it, because such a load still succeeds with default names.
const QString kParseFailure = QStringLiteral("DataManager: couldn't parse filter XML, either invalid or not available");

// Matches either the capital or the small character of a key. The tests call it with 223, the code
// of ß, to tell the German layout from the built-in English one.
bool hasKey(const KeypadArray& keys, ushort character)
{
    for (const KEYPAD_BUTTON_T& key : keys) {
        if (key.characterCap.unicode() == character || key.characterLow.unicode() == character)
            return true;
    }
    return false;
}

// Compares position by position, so the same keys in another order count as different. The size
// check comes first because it keeps b.at(i) in range.
bool sameKeys(const KeypadArray& a, const KeypadArray& b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i) {
        if (a.at(i).characterCap != b.at(i).characterCap || a.at(i).characterLow != b.at(i).characterLow
            || a.at(i).geometry != b.at(i).geometry)
            return false;
    }
    return true;
}

} // namespace

// The tests share one data manager and one temporary device root, and files, language and tags
// carry over from one test function to the next. Each test therefore puts in place or clears what
// it depends on. Qt Test runs the slots in the order declared here, with initTestCase() first, and
// feeds each _data() table row by row to the slot of the same name.
class tst_DataManagerSettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void loadFilters_data();
    void loadFilters();
    void failedLoadKeepsTheTree();
    void tagLookupsIgnoreCase();
    void loadKeypad_data();
    void loadKeypad();
    void languageSwitchWithoutKeyboardFileCompletes();
    void hostileLanguageCodeBecomesEnglish();
    void localTagLists();
    void pressureAndOrientationReadings();
    void missingDataManagerStopsTheProgram();
    // Does its work only in the child process started by the test above; in a normal run it is
    // skipped.
    void missingDataManagerChild();

private:
    void writeFile(const QString& devicePathName, const QByteArray& bytes);
    void copyDeviceFile(const QString& devicePathName);
    void removeFile(const QString& devicePathName);

    DataManager* m_dm = nullptr;
    QString m_root;
    // The reference for every fallback check: parsed once from the built-in resource, then
    // compared with what the data manager loads.
    KeypadArray m_builtInKeys;
};

// Replaces the whole content of a file under the temporary root. The file is closed when the
// function returns, so the bytes are on disk before the data manager reads them. A failed QVERIFY
// leaves only this helper: the test is marked as failed, but the caller runs on.
void tst_DataManagerSettings::writeFile(const QString& devicePathName, const QByteArray& bytes)
{
    QFile file(m_root + devicePathName);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

void tst_DataManagerSettings::copyDeviceFile(const QString& devicePathName)
{
    QFile source(QStringLiteral(VELMARIN_DEVICE_DIR) + devicePathName);
    QVERIFY(source.open(QIODevice::ReadOnly));
    writeFile(devicePathName, source.readAll());
}

// The result is ignored on purpose: a file that is not there is already the wanted state.
void tst_DataManagerSettings::removeFile(const QString& devicePathName)
{
    QFile::remove(m_root + devicePathName);
}

void tst_DataManagerSettings::initTestCase()
{
    TestSupport::failOnUnexpectedWarnings();
    m_root = TestSupport::makeTemporaryDeviceRoot();
    for (const char* dir : {"/opt/Filter", "/opt/GUI/Keypad", "/opt/GUI/Languages"})
        QVERIFY(QDir().mkpath(m_root + QLatin1String(dir)));
    // Only the schemas and two keyboards are put in place for all tests. The filter files are left
    // to the tests that need them, and there is no keypad_en.xml, so English has to come from the
    // built-in resource.
    copyDeviceFile(QStringLiteral("/opt/Filter/FilterSchema.xsd"));
    copyDeviceFile(QStringLiteral("/opt/Filter/TranslationSchema.xsd"));
    copyDeviceFile(QStringLiteral("/opt/GUI/Keypad/keypad_de.xml"));
    copyDeviceFile(QStringLiteral("/opt/GUI/Keypad/keypad_wifi.xml"));

    QFile builtIn(QStringLiteral(":/Language/keypad_en.xml"));
    QVERIFY(builtIn.open(QIODevice::ReadOnly));
    XMLParser parser{QString(), QString()};
    QCOMPARE(parser.parseKeypadXML(builtIn.readAll(), m_builtInKeys), 0);
    // Guards the marker itself: if the built-in layout had a ß, hasKey(keys, 223) could not tell a
    // loaded German file from the fallback.
    QVERIFY(!hasKey(m_builtInKeys, 223));

    // No service in this test: the data manager works on its files and its own state.
    m_dm = DataManager::instance();
    m_dm->Init();
}

// Each row gives the content of both files, the result expected from loadFilters() and the name
// TAG_STATE_1 should have in German. With a usable translation that is "Marke"; without one it
// stays at the default "Make".
void tst_DataManagerSettings::loadFilters_data()
{
    QTest::addColumn<QByteArray>("filter");
    QTest::addColumn<QByteArray>("translation");
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<QString>("germanName");

    QFile f(QStringLiteral(VELMARIN_DEVICE_DIR "/opt/Filter/Filter.xml"));
    QFile t(QStringLiteral(VELMARIN_DEVICE_DIR "/opt/Filter/FilterTranslation.xml"));
    QVERIFY(f.open(QIODevice::ReadOnly) && t.open(QIODevice::ReadOnly));
    const QByteArray filter = f.readAll();
    const QByteArray translation = t.readAll();
    // Null and empty differ here: a null array leaves the file out, while an empty one would be
    // written as a file of zero bytes.
    const QByteArray missing; // a null array stands for no file

    QTest::newRow("both files good") << filter << translation << true << "Marke";
    QTest::newRow("translation missing: default names") << filter << missing << true << "Make";
    QTest::newRow("translation invalid: default names") << filter << QByteArray("<Tags><Tag") << true << "Make";
    QTest::newRow("filter missing") << missing << translation << false << "";
    QTest::newRow("filter not XML") << QByteArray("not a filter") << translation << false << "";
    QTest::newRow("filter against its schema")
        << QByteArray("<?xml version=\"1.0\"?><Filters><Bogus/></Filters>") << translation << false << "";
}

void tst_DataManagerSettings::loadFilters()
{
    QFETCH(QByteArray, filter);
    QFETCH(QByteArray, translation);
    QFETCH(bool, loaded);
    QFETCH(QString, germanName);

    // The row before may have left its files behind, and a "missing" row would then find them.
    removeFile(QStringLiteral("/opt/Filter/Filter.xml"));
    removeFile(QStringLiteral("/opt/Filter/FilterTranslation.xml"));
    if (!filter.isNull())
        writeFile(QStringLiteral("/opt/Filter/Filter.xml"), filter);
    if (!translation.isNull())
        writeFile(QStringLiteral("/opt/Filter/FilterTranslation.xml"), translation);

    LogCapture log;
    // Without this, the tree of an earlier row would still be there after a failed load, and
    // doesTagExist() would say true where the row expects false.
    m_dm->clearTagLists();
    QCOMPARE(m_dm->loadFilters(), loaded);
    QCOMPARE(m_dm->doesTagExist(), loaded);
    QCOMPARE(log.contains(kParseFailure), !loaded);
    if (loaded) {
        QCOMPARE(m_dm->getTagStateNameDefaultLanguage(TAG_STATE_1), QStringLiteral("Make"));
        // Nothing is reloaded after this switch, so the German name must come from the load
        // already done, chosen at the time of the lookup.
        UserParams::instance()->setLanguageCode(QStringLiteral("de"));
        QCOMPARE(m_dm->getTagStateName(TAG_STATE_1), germanName);
        UserParams::instance()->setLanguageCode(QStringLiteral("en"));
    }
}

// Loads a good tree, then breaks the filter file and loads again. The second load must report
// failure and leave the first tree usable; a load that cleared the tree before parsing would fail
// the last check.
void tst_DataManagerSettings::failedLoadKeepsTheTree()
{
    copyDeviceFile(QStringLiteral("/opt/Filter/Filter.xml"));
    copyDeviceFile(QStringLiteral("/opt/Filter/FilterTranslation.xml"));
    m_dm->clearTagLists();
    QVERIFY(m_dm->loadFilters());
    writeFile(QStringLiteral("/opt/Filter/Filter.xml"), "broken");
    QVERIFY(!m_dm->loadFilters());
    QVERIFY(m_dm->doesTagExist());
}

void tst_DataManagerSettings::tagLookupsIgnoreCase()
{
    copyDeviceFile(QStringLiteral("/opt/Filter/Filter.xml"));
    copyDeviceFile(QStringLiteral("/opt/Filter/FilterTranslation.xml"));
    QVERIFY(m_dm->loadFilters());
    // The lookup works both ways: a name in any case gives the ID, and an ID in any case gives the
    // name in its stored spelling, "Alba Motors". An unknown name gives an empty string.
    QCOMPARE(m_dm->getTagID(TAG_STATE_1, QStringLiteral("alba MOTORS")), QStringLiteral("mk-alba"));
    QCOMPARE(m_dm->getTagText(TAG_STATE_1, QStringLiteral("MK-ALBA")), QStringLiteral("Alba Motors"));
    QCOMPARE(m_dm->getTagID(TAG_STATE_1, QStringLiteral("Nobody")), QString());
    // Without an active job the smart lookups are empty.
    QVERIFY(m_dm->getSmartTagData(TAG_STATE_2).isEmpty());
    QVERIFY(!m_dm->getTagData(TAG_STATE_1).isEmpty());
}

void tst_DataManagerSettings::loadKeypad_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QByteArray>("fileContent");
    QTest::addColumn<bool>("german");

    // A null content writes nothing, so this row uses the German file copied in initTestCase().
    QTest::newRow("own layout") << "de" << QByteArray() << true;
    QTest::newRow("no file: built-in English") << "xx" << QByteArray() << false;
    QTest::newRow("invalid file: built-in English") << "bad" << QByteArray("<keypad><key") << false;
    QTest::newRow("empty file: built-in English") << "empty" << QByteArray("") << false;
    // With a directory "keypad_x" this path would reach the German file.
    QTest::newRow("code leaving the directory") << "x/../keypad_de" << QByteArray() << false;
    QTest::newRow("code too long") << "abcdefghijklmnopq" << QByteArray() << false;
}

void tst_DataManagerSettings::loadKeypad()
{
    QFETCH(QString, code);
    QFETCH(QByteArray, fileContent);
    QFETCH(bool, german);

    // Lets the path of the row "x/../keypad_de" resolve: keypad_x/../keypad_de.xml is then the
    // German file. Without the directory, opening it could fail by itself and the row would prove
    // nothing about the check of the code.
    QVERIFY(QDir().mkpath(m_root + QStringLiteral("/opt/GUI/Keypad/keypad_x")));
    if (!fileContent.isNull())
        writeFile(QStringLiteral("/opt/GUI/Keypad/keypad_%1.xml").arg(code), fileContent);

    KeypadArray keys;
    // The load reports success for the fallback too, so the return value does not tell which
    // layout came; the keys do.
    QVERIFY(m_dm->loadKeypad(code, keys));
    QVERIFY(!keys.isEmpty());
    QCOMPARE(hasKey(keys, 223), german);
    if (!german)
        QVERIFY(sameKeys(keys, m_builtInKeys));
}

// German is loaded first so that the second switch has something to replace: if the old keys
// stayed when "pt" has no file, the final comparison would fail. The signals are counted without
// waiting, so each must be emitted before setLanguageCode() returns.
void tst_DataManagerSettings::languageSwitchWithoutKeyboardFileCompletes()
{
    QSignalSpy changed(m_dm, &DataManager::languageChanged);
    m_dm->setLanguageCode(QStringLiteral("de"));
    QVERIFY(hasKey(m_dm->getKeypadArray(), 223));

    // No keyboard file and no service: the switch still completes.
    m_dm->setLanguageCode(QStringLiteral("pt"));
    QCOMPARE(changed.count(), 2);
    QCOMPARE(changed.at(1).at(0).toString(), QStringLiteral("pt"));
    QCOMPARE(UserParams::instance()->getLanguageCode(), QStringLiteral("pt"));
    QVERIFY(sameKeys(m_dm->getKeypadArray(), m_builtInKeys));
}

// The one signal already carries "en", so listeners never receive the rejected string, and the
// stored code and the keyboard agree with it.
void tst_DataManagerSettings::hostileLanguageCodeBecomesEnglish()
{
    QSignalSpy changed(m_dm, &DataManager::languageChanged);
    m_dm->setLanguageCode(QStringLiteral("../../../etc/passwd"));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toString(), QStringLiteral("en"));
    QCOMPARE(UserParams::instance()->getLanguageCode(), QStringLiteral("en"));
    QVERIFY(sameKeys(m_dm->getKeypadArray(), m_builtInKeys));
}

void tst_DataManagerSettings::localTagLists()
{
    m_dm->createNewTag(TAG_STATE_2, QStringLiteral("1"), QStringLiteral("one"));
    m_dm->createNewTag(TAG_STATE_2, QStringLiteral("2"), QStringLiteral("two"));
    m_dm->createNewTag(TAG_STATE_2, QStringLiteral("3"), QStringLiteral("three"));
    // NUM_TAG_STATES serves as a state outside the valid range: the tag must be dropped, leaving
    // that state's count at 0.
    m_dm->createNewTag(TAG_STATES_T(NUM_TAG_STATES), QStringLiteral("9"), QStringLiteral("nowhere"));

    QCOMPARE(m_dm->getNumberOfTags(TAG_STATE_2, false), 3);
    // The same state counts 0 with the flag set, so the tags created here do not show up in that
    // count.
    QCOMPARE(m_dm->getNumberOfTags(TAG_STATE_2, true), 0);
    QCOMPARE(m_dm->getNumberOfTags(TAG_STATES_T(NUM_TAG_STATES), false), 0);
    QCOMPARE(m_dm->getTagText_FromIndex(TAG_STATE_2, 1), QStringLiteral("two"));
    // With three tags the valid indexes are 0 to 2. The values try the first one past the end, one
    // further out and a negative one; each must give the placeholder with ID "0" and no text.
    for (int index : {3, 5, -1}) {
        const TAG_ITEM_T none = m_dm->getTag(TAG_STATE_2, index);
        QCOMPARE(none.tagID, QStringLiteral("0"));
        QCOMPARE(none.tagText, QString());
    }
    QCOMPARE(m_dm->getTagID_FromIndex(TAG_STATES_T(NUM_TAG_STATES), 0), QStringLiteral("0"));
}

void tst_DataManagerSettings::pressureAndOrientationReadings()
{
    QSignalSpy pressure(m_dm, &DataManager::updatePressureSensorStatus);
    QSignalSpy position(m_dm, &DataManager::updateInstrumentPosition);

    PRESSURE_SWITCH_T reading;
    reading.Switch1 = 1;
    reading.Switch2 = 1;
    reading.Switch3 = 1; // as the clear left them
    // All three switches equal the stored values, so no signal is due; clearing Switch2 alone is
    // then enough for exactly one.
    m_dm->onPressureSwitchesUpdated(reading);
    QCOMPARE(pressure.count(), 0);
    reading.Switch2 = 0;
    m_dm->onPressureSwitchesUpdated(reading);
    QCOMPARE(pressure.count(), 1);

    ACCELEROMETER_ORIENTATION_T orientation;
    // Only OrientationPosition decides whether a reading is passed on: a new X value alone gives
    // no signal, while position 2 gives one signal that carries the 2.
    orientation.OrientationX = 40; // same position: dropped whole
    m_dm->onOrientationUpdated(orientation);
    QCOMPARE(position.count(), 0);
    orientation.OrientationPosition = 2;
    m_dm->onOrientationUpdated(orientation);
    QCOMPARE(position.count(), 1);
    QCOMPARE(position.at(0).at(0).toInt(), 2);
    QCOMPARE(m_dm->getInstrumentPosition(), 2);
}

// The check ends the whole process, so it runs in a second copy of this executable, limited to
// missingDataManagerChild(). The parent then expects a crash exit, the message in the output and
// no sign that the call returned.
void tst_DataManagerSettings::missingDataManagerStopsTheProgram()
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Added to a copy of the parent's environment; this variable is what makes the child slot run
    // instead of skipping.
    env.insert(QStringLiteral("VELMARIN_DM_CHILD"), QStringLiteral("1"));
    child.setProcessEnvironment(env);
    TestSupport::startChildOfTest(child, QCoreApplication::applicationFilePath(), {QStringLiteral("missingDataManagerChild")});
    QVERIFY(child.waitForFinished(TestSupport::bound(30000)));
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);
    // Both channels are joined, so the checks do not depend on which one the message was written
    // to.
    const QByteArray output = child.readAllStandardOutput() + child.readAllStandardError();
    QVERIFY2(output.contains("DataManager: the data manager does not exist"), output.constData());
    QVERIFY(!output.contains("went on"));
}

void tst_DataManagerSettings::missingDataManagerChild()
{
    if (!qEnvironmentVariableIsSet("VELMARIN_DM_CHILD"))
        QSKIP("runs as the child process of missingDataManagerStopsTheProgram");
    // initTestCase() has run in the child as well and made unexpected warnings fail, so the
    // expected message must be allowed before the call.
    TestSupport::allowWarning(QRegularExpression(QStringLiteral("DataManager: ")));
    DataManager* none = DataManager::checkedInstance(nullptr);
    // Reached only if checkedInstance() returns for a null pointer; the parent searches the output
    // for these words.
    qInfo("went on with %p", static_cast<void*>(none));
}

VELMARIN_TEST_GUILESS_MAIN(tst_DataManagerSettings)
#include "tst_datamanager_settings.moc"
