/*
 * Drives the on-screen keypad with simulated mouse events and checks its page switch, its signals,
 * the places of its keys and the bubble over a held key. A Keypad holds a letters page and a
 * numbers page, of which one is visible at a time, letters first; a click on a key of either page
 * comes out of the Keypad itself as a signal. Controls are found by object name, page keys by the
 * text on them. A digit therefore needs the toggle clicked before it, while the layout test makes
 * a page on its own.
 */
#include "Keypad.h"
#include "KeypadLetters.h"
#include "KeypadNumbers.h"
#include "TestSupport.h"
#include "XPushButton.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

class TestKeypad : public QObject
{
    Q_OBJECT

    static QPushButton* button(Keypad& k, const char* name) { return k.findChild<QPushButton*>(QLatin1String(name)); }

private slots:
    // Set once for the whole run, whereas init() is called before each data row and allows the one
    // warning pattern that is expected.
    void initTestCase() { TestSupport::failOnUnexpectedWarnings(); }
    // The set's style sheets name images the system does not carry: the
    // keys show their text on no image, and the style says so.
    void init() { TestSupport::allowWarning(QRegularExpression(QStringLiteral("^Could not create pixmap from :/Keyboard/"))); }

    void toggleSwitchesPages()
    {
        Keypad k;
        k.show();
        auto* letters = k.findChild<KeypadLetters*>(QStringLiteral("keypadLetters"));
        auto* numbers = k.findChild<KeypadNumbers*>(QStringLiteral("keypadNumbers"));
        QPushButton* toggle = button(k, "BtnNumLetter");
        const struct {
            bool letters;
            const char* label;
        } states[] = {{true, "123"}, {false, "ABC"}, {true, "123"}};
        // The state is checked before the click, so the first entry is the state at the start and
        // the third proves the way back. The toggle's label names the page it leads to: "123"
        // while the letters show.
        for (const auto& state : states) {
            QCOMPARE(letters->isVisible(), state.letters);
            QCOMPARE(numbers->isVisible(), !state.letters);
            QCOMPARE(toggle->text(), QLatin1String(state.label));
            QTest::mouseClick(toggle, Qt::LeftButton);
        }
    }

    // Each control and key emits its own signal, once a click.
    void keySignals_data()
    {
        // An empty page means that key is a control's object name; otherwise key is the text on a
        // key of that page. An empty typed means that no keyClicked may come.
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("deletes");
        QTest::newRow("space") << "" << "BtnSpace" << " " << 0;
        QTest::newRow("delete") << "" << "BtnDelete" << "" << 1;
        QTest::newRow("letter A") << "keypadLetters" << "A" << "A" << 0;
        QTest::newRow("letter Z") << "keypadLetters" << "Z" << "Z" << 0;
        QTest::newRow("digit 1") << "keypadNumbers" << "1" << "1" << 0;
        QTest::newRow("digit 0") << "keypadNumbers" << "0" << "0" << 0;
    }
    void keySignals()
    {
        QFETCH(QString, page);
        QFETCH(QString, key);
        QFETCH(QString, typed);
        QFETCH(int, deletes);
        Keypad k;
        k.show();
        if (page == QLatin1String("keypadNumbers"))
            QTest::mouseClick(button(k, "BtnNumLetter"), Qt::LeftButton);
        // The spies are made after the page switch, so they count nothing but the click on the key
        // under test.
        QSignalSpy keys(&k, &Keypad::keyClicked);
        QSignalSpy deleted(&k, &Keypad::deleteClicked);

        QPushButton* target = nullptr;
        if (page.isEmpty()) {
            target = k.findChild<QPushButton*>(key);
        } else {
            for (XPushButton* b : k.findChild<QWidget*>(page)->findChildren<XPushButton*>()) {
                if (b->text() == key)
                    target = b;
            }
        }
        QVERIFY(target);
        QTest::mouseClick(target, Qt::LeftButton);
        QCOMPARE(keys.count(), typed.isEmpty() ? 0 : 1);
        // at(0) on an empty spy would be out of range, so the argument is read only where a signal
        // is expected.
        if (!typed.isEmpty())
            QCOMPARE(keys.at(0).at(0).toString(), typed);
        QCOMPARE(deleted.count(), deletes);
    }

    void pagesLayTheirKeys_data()
    {
        QTest::addColumn<bool>("letters");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QRect>("geometry");
        // The numbers fit a grid: letters step by 40 across and 52 down, so T, seventh in the
        // third row, is at 20 + 6 * 40 = 260 and 33 + 2 * 52 = 137. Digits step by 94 across, so 9
        // is at 20 + 2 * 94 = 208.
        QTest::newRow("A") << true << "A" << QRect(20, 33, 39, 47);
        QTest::newRow("H") << true << "H" << QRect(39, 85, 39, 47);
        QTest::newRow("T") << true << "T" << QRect(260, 137, 39, 47);
        QTest::newRow("Z") << true << "Z" << QRect(239, 189, 39, 47);
        QTest::newRow("1") << false << "1" << QRect(20, 33, 93, 47);
        QTest::newRow("9") << false << "9" << QRect(208, 137, 93, 47);
        QTest::newRow("0") << false << "0" << QRect(114, 189, 93, 47);
    }
    void pagesLayTheirKeys()
    {
        QFETCH(bool, letters);
        QFETCH(QString, key);
        QFETCH(QRect, geometry);
        std::unique_ptr<KeypadPage> page;
        if (letters)
            page = std::make_unique<KeypadLetters>();
        else
            page = std::make_unique<KeypadNumbers>();
        QCOMPARE(page->geometry(), QRect(0, 0, 320, 236));
        QCOMPARE(page->keys().size(), letters ? 26 : 10);
        XPushButton* found = nullptr;
        for (XPushButton* b : page->keys()) {
            if (b->text() == key)
                found = b;
        }
        QVERIFY(found);
        QCOMPARE(found->geometry(), geometry);
    }

    void bubbleWhileAKeyIsDown()
    {
        QWidget window;
        window.resize(320, 480);
        Keypad k(&window);
        k.move(0, 150);
        window.show();
        auto* letters = k.findChild<KeypadLetters*>(QStringLiteral("keypadLetters"));
        XPushButton* a = letters->keys().first();
        QTest::mousePress(a, Qt::LeftButton);
        QLabel* bubble = letters->notificationPopup();
        QVERIFY(bubble && bubble->isVisible());
        // The bubble belongs to the window, not to the page: a child widget is clipped to its
        // parent, and a bubble above the top row of keys may need space beyond the keypad.
        QCOMPARE(bubble->parentWidget(), &window);
        QCOMPARE(bubble->text(), QStringLiteral("A"));
        QCOMPARE(bubble->objectName(), QStringLiteral("notification"));
        // On the key's top, centred over it, in the window's coordinates.
        QCOMPARE(bubble->geometry().bottom() + 1, 150 + 33);
        QCOMPARE(bubble->geometry().center().x(), a->mapTo(&window, a->rect().center()).x());
        QTest::mouseRelease(a, Qt::LeftButton);
        QVERIFY(!letters->notificationPopup());
    }
};

VELMARIN_TEST_MAIN(TestKeypad)
#include "tst_keypad.moc"
