// The Wi-Fi password keyboard driven by taps: masked text and the eye
// toggle, the special and shift keys, space and delete, Next and Back (the
// screen closes before it hands the text on, and keeps none of it), the
// corner that asks for home, and no composing whatever the language.

#include "DaddyPanel.h"
#include "DataManager.h"
#include "FakeClock.h"
#include "KeyPadLabel.h"
#include "LogCapture.h"
#include "TestSupport.h"
#include "UserParams.h"
#include "WifiPasswordScreen.h"
#include "XPushButton.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPointer>
#include <QSignalSpy>

#include <memory>

namespace {

// geometry() is in the parent's coordinates, so the point suits events sent to the parent, as
// type() sends them. QRect::right() is left + width - 1: a key at left 10 and 40 wide gives (10 +
// 49) / 2 = 29.
QPoint centre(const QWidget* w)
{
    const QRect r = w->geometry();
    return QPoint((r.left() + r.right()) / 2, (r.top() + r.bottom()) / 2);
}

} // namespace

// The tests build a screen, tap it through tap() and type(), and read the result from its field,
// its signals or the log. init() puts a new fake clock in place before a test, and cleanup()
// undoes the language and drops the clock after it.
class tst_WifiPasswordScreen : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestSupport::FakeClock> m_clock;

    // The caller owns the screen. A language under test has to be set before this call, as
    // composingLanguagesTypeDirectly() does.
    static std::unique_ptr<WifiPasswordScreen> makeScreen()
    {
        auto screen = std::make_unique<WifiPasswordScreen>();
        screen->resize(320, 480);
        screen->show();
        return screen;
    }
    static XPushButton* button(WifiPasswordScreen* s, const char* name)
    {
        return s->findChild<XPushButton*>(QLatin1String(name));
    }
    // Steps the fake clock one second ahead of the click, so two button taps never share a moment
    // on it. The character keys in type() are pressed without this step.
    void tap(QWidget* w)
    {
        m_clock->advance(1000);
        QTest::mouseClick(w, Qt::LeftButton);
    }
    // Looks in the current row only. A null result is normal and tells type() to switch rows;
    // matching is by exact text, so "b" is not found while the capitals are shown.
    static KeyPadLabel* key(WifiPasswordScreen* s, QChar character)
    {
        for (KeyPadLabel* k : s->keys().at(s->currentRow())) {
            if (k->text() == QString(character))
                return k;
        }
        return nullptr;
    }
    // Taps each character's key, switching rows as a finger would.
    void type(WifiPasswordScreen* s, const QString& characters)
    {
        for (QChar c : characters) {
            // Space has a button of its own, so it is handled before the rows are searched.
            if (c == QLatin1Char(' ')) {
                tap(button(s, "BtnSpace"));
                continue;
            }
            KeyPadLabel* k = key(s, c);
            // Taps shift and special in turn. One flips the case and the other flips letters and
            // symbols, so from the capital row the walk goes to lower, lower special and capital
            // special; the fourth tap leads back to the start.
            for (int i = 0; !k && i < 4; ++i) {
                tap(button(s, i % 2 ? "BtnSpecial" : "BtnShift"));
                k = key(s, c);
            }
            // Guards the use of k below. The macro returns from type() alone: the failure is
            // recorded, and the calling test goes on with its next statement.
            QVERIFY2(k, qPrintable(QStringLiteral("no key ") + c));
            // Press and release are addressed to the screen at the key's position, not to the key,
            // so the screen's own way of finding the key is exercised too.
            QTest::mousePress(s, Qt::LeftButton, Qt::NoModifier, centre(k));
            QTest::mouseRelease(s, Qt::LeftButton, Qt::NoModifier, centre(k));
        }
    }

private slots:
    void initTestCase()
    {
        TestSupport::failOnUnexpectedWarnings();
        const QString root = TestSupport::makeTemporaryDeviceRoot();
        QVERIFY(QDir().mkpath(root + QStringLiteral("/opt/GUI/Keypad")));
        // QFile::copy() neither creates directories nor overwrites a file, so mkpath() has to come
        // first and the root has to be a new one.
        QVERIFY(QFile::copy(QStringLiteral(VELMARIN_DEVICE_DIR "/opt/GUI/Keypad/keypad_wifi.xml"),
                            root + QStringLiteral("/opt/GUI/Keypad/keypad_wifi.xml")));
    }
    void init() { m_clock = std::make_unique<TestSupport::FakeClock>(); }
    // Runs after a failed test as well, so a language set by one test cannot reach the next.
    void cleanup()
    {
        UserParams::instance()->setLanguageCode(QStringLiteral("en"));
        // Objects given to deleteLater() normally wait for an event loop. They are deleted here,
        // while the fake clock still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Without this, init() would build the next clock before the assignment destroyed the old
        // one.
        m_clock.reset();
    }

    void typedTextIsMaskedUntilTheEyeIsOpened()
    {
        auto s = makeScreen();
        QCOMPARE(s->findChild<KLabel*>(QStringLiteral("TxtTitle"))->text(), QStringLiteral("Password"));
        type(s.get(), QStringLiteral("Ab1"));
        QLineEdit* field = s->textField();
        QCOMPARE(field->text(), QStringLiteral("Ab1"));
        // Masked while it is being typed, not only after editing.
        QCOMPARE(field->echoMode(), QLineEdit::Password);
        XPushButton* eye = button(s.get(), "BtnDisplayPassword");
        QVERIFY(!eye->isChecked());
        tap(eye);
        QVERIFY(eye->isChecked());
        QCOMPARE(field->echoMode(), QLineEdit::Normal);
        // Closing the eye must mask the field again and leave the text alone.
        tap(eye);
        QCOMPARE(field->echoMode(), QLineEdit::Password);
        QCOMPARE(field->text(), QStringLiteral("Ab1"));
    }

    void specialAndShiftKeysChangeTheRow()
    {
        auto s = makeScreen();
        XPushButton* special = button(s.get(), "BtnSpecial");
        QVERIFY(special->isVisible());
        // An ampersand in a button's text marks a shortcut letter, so a literal one is doubled in
        // text(). The caption names the row a tap leads to, not the current one.
        QCOMPARE(special->text(), QStringLiteral("@&&*")); // shows "@&*"
        QCOMPARE(s->currentRow(), WifiPasswordScreen::CapitalRow);
        tap(special);
        QCOMPARE(s->currentRow(), WifiPasswordScreen::CapitalSpecialRow);
        QCOMPARE(special->text(), QStringLiteral("ABC"));
        // Shift on a special row changes the case half only; the screen stays on the symbols.
        tap(button(s.get(), "BtnShift"));
        QCOMPARE(s->currentRow(), WifiPasswordScreen::LowerSpecialRow);
        tap(special);
        QCOMPARE(s->currentRow(), WifiPasswordScreen::LowerRow);
        QCOMPARE(special->text(), QStringLiteral("@&&*")); // shows "@&*"
        // Only the shown row is live.
        for (int row = 0; row < 4; ++row) {
            for (KeyPadLabel* k : s->keys().at(row))
                QCOMPARE(k->isVisible(), row == WifiPasswordScreen::LowerRow);
        }
    }

    void spaceDeleteAndSelection()
    {
        auto s = makeScreen();
        type(s.get(), QStringLiteral("ab c"));
        QCOMPARE(s->textField()->text(), QStringLiteral("ab c"));
        // The space counts as a character: the first tap removes "c", the second the space, which
        // leaves "ab".
        tap(button(s.get(), "BtnDelete"));
        tap(button(s.get(), "BtnDelete"));
        QCOMPARE(s->textField()->text(), QStringLiteral("ab"));
        // A key replaces the selection.
        s->textField()->setSelection(0, 1);
        // Only "a" is selected, so "z" takes its place and "b" stays. The lower row is already
        // shown, so no row key is tapped between selecting and typing.
        type(s.get(), QStringLiteral("z"));
        QCOMPARE(s->textField()->text(), QStringLiteral("zb"));
        s->textField()->selectAll();
        tap(button(s.get(), "BtnDelete"));
        QCOMPARE(s->textField()->text(), QString());
        // Delete on an empty field must do nothing.
        tap(button(s.get(), "BtnDelete"));
        QCOMPARE(s->textField()->text(), QString());
    }

    void nextClosesThenHandsOnTheTextAsTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("empty") << QString();
        QTest::newRow("blanks kept") << QStringLiteral(" a b ");
        QTest::newRow("long, no limit") << QString(120, QLatin1Char('k'));
    }
    void nextClosesThenHandsOnTheTextAsTyped()
    {
        QFETCH(QString, typed);
        auto s = makeScreen();
        type(s.get(), typed);
        // No length limit: every key of the row is still live.
        for (KeyPadLabel* k : s->keys().at(s->currentRow()))
            QVERIFY(k->isEnabled());
        QStringList order;
        // A value no row types, so the empty row can tell an empty password handed on from no
        // signal at all.
        QString handedOn = QStringLiteral("<none>");
        QString fieldWhenHandedOn;
        WifiPasswordScreen* screen = s.get();
        connect(screen, &DaddyPanel::CloseScreenSignal, this, [&](QWidget* w) {
            QCOMPARE(w, screen);
            order << QStringLiteral("close");
        });
        connect(screen, &WifiPasswordScreen::PasswordEntered, this, [&](const QString& p) {
            order << QStringLiteral("password");
            handedOn = p;
            // Read inside the slot, which runs during the emit: the field must already be empty
            // when the password goes out, not merely afterwards.
            fieldWhenHandedOn = screen->textField()->text();
        });
        tap(button(screen, "BtnNext"));
        QCOMPARE(order, (QStringList{QStringLiteral("close"), QStringLiteral("password")}));
        QCOMPARE(handedOn, typed);
        QCOMPARE(fieldWhenHandedOn, QString());
        // An empty text is not enough, since a remaining undo step could bring the password back.
        QVERIFY(!screen->textField()->isUndoAvailable());
    }

    void backClosesAndEmptiesTheField()
    {
        auto s = makeScreen();
        type(s.get(), QStringLiteral("secret"));
        QSignalSpy closed(s.get(), &DaddyPanel::CloseScreenSignal);
        QSignalSpy entered(s.get(), &WifiPasswordScreen::PasswordEntered);
        tap(button(s.get(), "BtnBack"));
        QCOMPARE(closed.count(), 1);
        QCOMPARE(entered.count(), 0);
        QCOMPARE(s->textField()->text(), QString());
    }

    void backStillClosesAfterTheHomeCorner()
    {
        auto s = makeScreen();
        QSignalSpy home(s.get(), &DaddyPanel::GotoHomeScreenSignal);
        QSignalSpy closed(s.get(), &DaddyPanel::CloseScreenSignal);
        // The corner asks for home without closing the screen, and it must not use up the one
        // close that Back sends later.
        tap(s->hotCorner());
        QCOMPARE(home.count(), 1);
        QCOMPARE(closed.count(), 0);
        tap(button(s.get(), "BtnBack"));
        QCOMPARE(closed.count(), 1);
    }

    void composingLanguagesTypeDirectly_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("Korean") << QStringLiteral("ko");
        QTest::newRow("simplified Chinese") << QStringLiteral("zh_Hans");
    }
    void composingLanguagesTypeDirectly()
    {
        QFETCH(QString, language);
        // Set before the screen is built, so that it is constructed under this language.
        UserParams::instance()->setLanguageCode(language);
        auto s = makeScreen();
        QVERIFY(!s->findChild<XPushButton*>(QStringLiteral("BtnEnter")));
        QVERIFY(button(s.get(), "BtnShift")->isVisible());
        // On the common Korean two-set layout these two keys form one syllable, so composing would
        // show up as a different text.
        type(s.get(), QStringLiteral("gk"));
        QCOMPARE(s->textField()->text(), QStringLiteral("gk"));
    }

    void noLogLineCarriesThePassword()
    {
        // Debug lines are switched on so that the click handler's line is written and there is
        // something to search.
        QLoggingCategory::setFilterRules(QStringLiteral("velmarin.*.debug=true"));
        // Declared outside the inner block, so lines logged while the screen is destroyed are
        // captured too.
        LogCapture log;
        {
            auto s = makeScreen();
            type(s.get(), QStringLiteral("Zq9Zq9"));
            tap(button(s.get(), "BtnNext"));
        }
        // Put back before the checks, because a failing QVERIFY leaves the function at once.
        QLoggingCategory::setFilterRules(QString());
        // Proves that the capture worked; with an empty log the next check would pass without
        // testing anything.
        QVERIFY(log.containsLineStartingWith(QStringLiteral("void WifiPasswordScreen::on_BtnNext_clicked()")));
        QVERIFY(!log.containsAnywhere(QStringLiteral("Zq9Zq9")));
    }

    // Its page lies on a stacked screen, which draws its children through
    // its own fade effect. A pressed button repaints at once; the keyboard's
    // buttons and keys must paint there as they do alone (a painter warning
    // fails the test).
    void keysPaintInsideTheScreenThatHoldsTheirPage()
    {
        DaddyPanel host;
        host.resize(320, 480);
        // The host owns the screen and deletes it as its child.
        auto* s = new WifiPasswordScreen(&host);
        s->move(0, 0);
        host.show();
        // Nothing is painted before the window is exposed, and painting is what this test is
        // about.
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        for (const char* name : {"BtnShift", "BtnSpecial", "BtnSpace", "BtnDelete", "BtnDisplayPassword"})
            tap(button(s, name));
        type(s, QStringLiteral("a-1"));
        // Lets repaints that were only queued happen before the test ends.
        QCoreApplication::processEvents();
        // Only the ending is compared, so whatever the button taps left in the field does not
        // matter.
        QVERIFY(s->textField()->text().endsWith(QStringLiteral("a-1")));
    }
};

// The moc output is included below because the Q_OBJECT class is defined in this source file and
// not in a header.
VELMARIN_TEST_MAIN(tst_WifiPasswordScreen)
#include "tst_wifipasswordscreen.moc"
