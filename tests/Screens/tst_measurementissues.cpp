/*
 * Feeds issue numbers to a DaddyPanel and checks the three things it can answer with: a sound, a
 * popup or a request for another screen. The table test calls onMeasurementIssue() directly and
 * compares its result with the popup list, while the last two tests send the number through
 * API_SignalMaster. Every screen is a child of a StackStandIn window, which also becomes the
 * parent of the popups and notes requested screens. A screen has to be made active before the
 * issue arrives, since an inactive one ignores it.
 */
#include "AudioPlayer.h"
#include "DaddyPanel.h"
#include "GUIAPI.h"
#include "NotificationPopup.h"
#include "SoundRecorder.h"
#include "TestSupport.h"

#include <QAbstractButton>
#include <QSignalSpy>

#include <memory>

namespace {
// What a table row expects: a null result, a popup whose class is exactly ErrorPopup, or one whose
// class is exactly NotificationPopup.
enum PopupKind { NoPopup, Error, Notification };

// Records what the screen asks of the stack.
class StackStandIn : public QWidget
{
    Q_OBJECT
public:
    // Requested screen ids in the order of the calls, kept as int so that QCOMPARE can compare
    // them with a plain list.
    QVector<int> added;
public slots:
    // The tests make no connect() to this slot. The window handed over as parent is the only link,
    // so the panel has to reach the slot through it.
    void onAddScreenToStack(SCREEN_ID_T id) { added.append(int(id)); }
};

// Takes the first argument of each recorded signal, in the order of emission. A spy that caught
// nothing gives an empty list, which is what the silent rows expect.
QVector<SOUNDS> sounds(const QSignalSpy& spy)
{
    QVector<SOUNDS> list;
    for (const QList<QVariant>& call : spy)
        list.append(call.at(0).value<SOUNDS>());
    return list;
}
} // namespace

// Needed to use the enum as a test column and in QFETCH. The macro specialises a Qt template, so
// it has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(PopupKind)

class tst_MeasurementIssues : public QObject
{
    Q_OBJECT

private:
    // Created in initTestCase() and kept through all tests, so sounds set off by any of them meet
    // the same recorder.
    std::unique_ptr<SoundRecorder> m_recorder;

private slots:
    void initTestCase()
    {
        TestSupport::failOnUnexpectedWarnings();
        m_recorder = std::make_unique<SoundRecorder>();
    }

    void cleanupTestCase()
    {
        // No stand-in sound may outlive the test.
        QVERIFY(m_recorder->silence());
    }

    // One row per issue number. Issue 15 is absent because it opens a screen instead of a popup,
    // and has its own test below.
    void issueTable_data()
    {
        QTest::addColumn<int>("issue");
        QTest::addColumn<QVector<SOUNDS>>("sound");
        QTest::addColumn<PopupKind>("kind");
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("message");
        const QVector<SOUNDS> user{eSoundErrorUser};
        const QVector<SOUNDS> failed{eSoundMeasurementFailed};
        // The two headers. The header does not follow from the popup class: 2118 and 2119 show
        // "Warning" on an ErrorPopup, so both are columns of their own.
        const QString E = QStringLiteral("Error");
        const QString W = QStringLiteral("Warning");
        const QString noEntries = QStringLiteral("No database entries");
        const QString moved = QStringLiteral("The instrument was moved during a measurement");
        // The values must be streamed in the order of the addColumn() calls above. Typed
        // parameters give each value its column's type, where a mismatch would stop the test at
        // run time.
        auto row = [](const char* name, int issue, QVector<SOUNDS> s, PopupKind k, QString h, QString m) {
            QTest::newRow(name) << issue << s << k << h << m;
        };
        // With NoPopup the header and message stay empty, and issueTable() returns before it would
        // compare them.
        row("-1 measurement done: sound only", -1, {eSoundCalculationFinished}, NoPopup, QString(), QString());
        row("-2 reference check failed", -2, user, Notification, W, QStringLiteral("Reference Check Failed"));
        row("-92934 tag file: the base has no popup", -92934, user, NoPopup, QString(), QString());
        row("9 instrument full", 9, user, Error, QStringLiteral("Instrument Is Full"),
            QStringLiteral("There is not enough memory to complete the requested Job. Please remove existing jobs "
                           "to free up memory."));
        row("10", 10, user, Error, E, noEntries);
        row("11", 11, user, Error, E, noEntries);
        // The failed sound belongs to 13, 2032, 2001 and 2033. The other rows with a popup expect
        // the user error sound.
        row("13 moved", 13, failed, Error, QStringLiteral("Measurement Cancelled"), moved);
        row("2032 moved, as 13", 2032, failed, Error, QStringLiteral("Measurement Cancelled"), moved);
        row("1000", 1000, user, Error, E, noEntries);
        row("1001", 1001, user, Error, E, noEntries);
        row("1065", 1065, user, Error, E, QStringLiteral("Index invalid"));
        row("1066", 1066, user, Error, E, noEntries);
        row("2001 calibration", 2001, failed, Error, QStringLiteral("Calibration Error"),
            QStringLiteral("Instrument not on white tile, or internal white dirty"));
        row("2005", 2005, user, Error, E, QStringLiteral("Calibration data not valid"));
        row("2006", 2006, user, Error, E, QStringLiteral("Calibration data not valid"));
        row("2012", 2012, user, Error, E, QStringLiteral("Not calibrated"));
        row("2013", 2013, user, Error, E, QStringLiteral("Not calibrated"));
        row("2014", 2014, user, Error, E, QStringLiteral("Not calibrated"));
        row("2028", 2028, user, Error, E, QStringLiteral("External white tile too dirty or incorrect white tile"));
        row("2033 aborted", 2033, failed, Error, QStringLiteral("Measurement Aborted"),
            QStringLiteral("The measurement has been aborted by the user"));
        row("2034 battery low", 2034, user, Notification, W, QStringLiteral("Battery is low. Charge the battery"));
        row("2035 battery empty", 2035, user, Notification, W,
            QStringLiteral("Battery is empty. Instrument will shut down"));
        row("2036", 2036, user, Error, E, QStringLiteral("Error in shutter motor"));
        row("2037", 2037, user, Error, E, QStringLiteral("No stored reference measurement"));
        row("2042", 2042, user, Error, E, QStringLiteral("Spectral integration time on white too long"));
        row("2043", 2043, user, Error, E, QStringLiteral("Wavelength shift above absolute limit of 5 nm"));
        row("2047 storage", 2047, user, Notification, W, QStringLiteral("Low Storage"));
        row("2100", 2100, user, Error, E, QStringLiteral("Problem occurred changing Wi-Fi modes"));
        row("2101", 2101, user, Error, E, QStringLiteral("Problem occurred scanning for Wi-Fi"));
        row("2102", 2102, user, Error, E, QStringLiteral("Sample temperature too high (IR Sensor)"));
        row("2103", 2103, user, Error, E, QStringLiteral("Sample temperature too low (IR Sensor)"));
        row("2118 warning on the error popup", 2118, user, Error, W, QStringLiteral("Battery level is too low for update"));
        row("2119 warning on the error popup", 2119, user, Error, W, QStringLiteral("Date and time not set"));
        row("3234", 3234, user, Error, E, QStringLiteral("Problem during initialization. Please reboot the device"));
        row("3235", 3235, user, Error, E, QStringLiteral("Hardware communication error. Please reboot the device"));
        row("3236", 3236, user, Error, E, QStringLiteral("Error during measurement"));
        row("3237", 3237, user, Error, E, QStringLiteral("Different best matches for checkpoints"));
        // Mostly neighbours of numbers that do react, to catch a range taken too wide: 12 and 14
        // lie around 13, 1002 follows 1001, 2000 precedes 2001 and 3238 follows 3237.
        for (int quiet : {0, 12, 14, 1002, 2000, 2044, 3238})
            QTest::addRow("%d: nothing", quiet) << quiet << QVector<SOUNDS>{} << NoPopup << QString() << QString();
        // Codes in the status ranges that name nothing.
        for (int quiet : {0x108, 0x202, 0x409, 0x520})
            QTest::addRow("0x%x unnamed: nothing", quiet) << quiet << QVector<SOUNDS>{} << NoPopup << QString() << QString();

        // A refused trigger or operation: the generic error, naming what went wrong.
        const QString link = QStringLiteral("Communication with the instrument failed");
        // Shared by 0x402 and 0x407: a failed calibration and a missing one lead the operator to
        // the same step.
        const QString calibration = QStringLiteral("Calibration not valid. Please calibrate the instrument");
        row("2 refused", 2, user, Error, E, QStringLiteral("The instrument refused the request"));
        row("19 busy", 19, user, Error, E, QStringLiteral("The instrument is busy. Please try again"));
        row("0x101 no answer in time", 0x101, user, Error, E, link);
        row("0x104 not connected", 0x104, user, Error, E, link);
        row("0x107 broken reply", 0x107, user, Error, E, link);
        row("0x201 setting out of range", 0x201, user, Error, E, QStringLiteral("The instrument refused a setting"));
        row("0x301 Wi-Fi busy", 0x301, user, Error, E, QStringLiteral("Wi-Fi is busy. Please try again"));
        // Hexadecimal and decimal rows share one number space. 0x400 is 1024, and 1065 from
        // further up is 0x429, yet it keeps its own text "Index invalid". A rule for a whole block
        // of numbers must therefore not swallow the single ones.
        row("0x400 battery", 0x400, user, Error, E, QStringLiteral("Battery is too low. Charge the battery"));
        row("0x402 calibration failed", 0x402, user, Error, E, calibration);
        row("0x407 calibration required", 0x407, user, Error, E, calibration);
        row("0x500 no such job", 0x500, user, Error, E, QStringLiteral("The job does not exist"));
        row("0x501 too many jobs", 0x501, user, Error, E, QStringLiteral("Too many jobs. Please remove existing jobs"));
        row("0x521 no sample or job full", 0x521, user, Error, E,
            QStringLiteral("The sample does not exist, or the job takes no more samples"));
        row("0x540 no image", 0x540, user, Error, E, QStringLiteral("The image does not exist"));
    }

    // Runs one row on a fresh window and screen. The sound is checked for each row, then the path
    // splits: without a popup the list must be empty, with one its class, parent, texts and
    // visibility are compared.
    void issueTable()
    {
        QFETCH(int, issue);
        QFETCH(QVector<SOUNDS>, sound);
        QFETCH(PopupKind, kind);
        QFETCH(QString, header);
        QFETCH(QString, message);
        StackStandIn window;
        // No delete is needed: the window is the parent and destroys the screen when the function
        // ends, on an early return too.
        auto* screen = new DaddyPanel(&window);
        screen->SetActiveStatus(true);
        // The spy must be in place before the issue, because it records only what is emitted after
        // its creation.
        QSignalSpy played(screen, &VelmarinPanel::playASound);
        PopupPanel* popup = screen->onMeasurementIssue(issue);
        // Switched off before the checks, each of which returns from the function on failure. The
        // popups stay in the list after this, as the comparisons below rely on it.
        screen->SetActiveStatus(false);
        QCOMPARE(sounds(played), sound);
        // No issue in this table may ask for another screen.
        QVERIFY(window.added.isEmpty());
        if (kind == NoPopup) {
            QVERIFY(!popup);
            QVERIFY(screen->popups().isEmpty());
            return;
        }
        // The cast has to succeed for both kinds, so it cannot tell them apart. It only gives
        // access to the texts.
        auto* shown = qobject_cast<NotificationPopup*>(popup);
        QVERIFY(shown);
        // The returned popup must be the single entry of the list, so a second popup for the same
        // issue would fail here.
        QCOMPARE(screen->popups(), QVector<PopupPanel*>{popup});
        // The popup hangs on the window rather than on the screen, and is destroyed together with
        // the window.
        QCOMPARE(popup->parentWidget(), &window);
        // The meta object names the real class of the object, which separates an ErrorPopup from a
        // plain NotificationPopup.
        QCOMPARE(QString::fromLatin1(popup->metaObject()->className()),
                 kind == Error ? QStringLiteral("ErrorPopup") : QStringLiteral("NotificationPopup"));
        QCOMPARE(shown->headerText(), header);
        QCOMPARE(shown->messageText(), message);
        QCOMPARE(shown->buttonText(), QStringLiteral("OK"));
        // The window itself is never shown, so isVisible() would be false. isVisibleTo() asks
        // whether the popup would appear once the window did.
        QVERIFY(shown->isVisibleTo(&window));
    }

    void issue15OpensTheCalibrationScreen()
    {
        StackStandIn window;
        auto* screen = new DaddyPanel(&window);
        screen->SetActiveStatus(true);
        QSignalSpy played(screen, &VelmarinPanel::playASound);
        // The result is null although the issue is handled, because it describes a popup only. The
        // sound and the requested screen are checked separately.
        QVERIFY(!screen->onMeasurementIssue(15));
        screen->SetActiveStatus(false);
        QCOMPARE(sounds(played), QVector<SOUNDS>{eSoundErrorUser});
        QCOMPARE(window.added, QVector<int>{CAL_WIZARD_SCREEN_ID});
        QVERIFY(screen->popups().isEmpty());
    }

    // One issue for each kind of answer: -1 only plays a sound, 13 adds a popup and 15 asks for a
    // screen. None of them may get through.
    void inactiveScreenDoesNothing_data()
    {
        QTest::addColumn<int>("issue");
        QTest::newRow("-1") << -1;
        QTest::newRow("13") << 13;
        QTest::newRow("15") << 15;
    }

    void inactiveScreenDoesNothing()
    {
        QFETCH(int, issue);
        StackStandIn window;
        // SetActiveStatus() is not called, so this also fixes that a new panel starts out
        // inactive.
        auto* screen = new DaddyPanel(&window);
        QSignalSpy played(screen, &VelmarinPanel::playASound);
        QVERIFY(!screen->onMeasurementIssue(issue));
        QVERIFY(played.isEmpty());
        QVERIFY(window.added.isEmpty());
        QVERIFY(screen->popups().isEmpty());
    }

    void refusedTriggerPopupClosesOnItsButton()
    {
        // A screen that waits for the issue's popup to close goes on.
        StackStandIn window;
        auto* screen = new DaddyPanel(&window);
        screen->SetActiveStatus(true);
        // Goes through the hub, and the list is read without running the event loop, so the issue
        // has to reach the panel within this call.
        API_SignalMaster::instance()->emitMeasurementIssue(19);
        screen->SetActiveStatus(false);
        QCOMPARE(screen->popups().size(), 1);
        auto* shown = qobject_cast<NotificationPopup*>(screen->popups().at(0));
        QVERIFY(shown);
        // The button is found by its object name in the popup's form. Renaming it there makes this
        // lookup return null.
        auto* ok = shown->findChild<QAbstractButton*>(QStringLiteral("Btn"));
        QVERIFY(ok);
        // The popup must leave the list during the click. The pointers to it and its button are
        // not used afterwards, since closing may destroy them.
        QTest::mouseClick(ok, Qt::LeftButton);
        QVERIFY(screen->popups().isEmpty());
    }

    void issuesFromTheHubStackUpAndTheButtonCloses()
    {
        StackStandIn window;
        auto* screen = new DaddyPanel(&window);
        screen->SetActiveStatus(true);
        // 2034 gives a notification and 2036 an error. The second must not replace the first: the
        // list holds both, oldest first.
        API_SignalMaster::instance()->emitMeasurementIssue(2034);
        API_SignalMaster::instance()->emitMeasurementIssue(2036);
        screen->SetActiveStatus(false);
        QCOMPARE(screen->popups().size(), 2);
        auto* older = qobject_cast<NotificationPopup*>(screen->popups().at(0));
        auto* newer = qobject_cast<NotificationPopup*>(screen->popups().at(1));
        QCOMPARE(newer->messageText(), QStringLiteral("Error in shutter motor"));
        // The newer lies above the older.
        const QObjectList children = window.children();
        // Qt paints sibling widgets in the order of the child list, so a higher index means
        // further up.
        QVERIFY(children.indexOf(newer) > children.indexOf(older));
        // Emitting the signal stands in for the click. Only the popup that sent it may go, and the
        // older one stays in the list.
        emit newer->btnClicked();
        QCOMPARE(screen->popups(), QVector<PopupPanel*>{older});
    }
};

VELMARIN_TEST_MAIN(tst_MeasurementIssues)
#include "tst_measurementissues.moc"
