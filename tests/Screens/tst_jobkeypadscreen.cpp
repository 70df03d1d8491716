/*
 * Tests the JobKeypadScreen editor: keyboard layout, touch typing, the length limit, composing
 * Korean and Chinese, and the checks on the job name. A test may write a layout file under a
 * temporary device root, then switches the language, which loads the layout, and only then builds
 * a screen. Helpers act as a finger on the screen and read the candidate strip. Composition is
 * followed in three places that must agree: the letter buffer, the strip of candidates and the
 * selected text in the editor. Language, layout and job list live in the shared DataManager, so
 * they are put back between tests.
 */
#include "DataManager.h"
#include "GUIAPI.h"
#include "Job.h"
#include "JobKeypadScreen.h"
#include "KeyboardFinger.h"
#include "KeyPadLabel.h"
#include "KeypadNotification.h"
#include "MultilingualPopup.h"
#include "TestSupport.h"
#include "UimButton.h"
#include "UserParams.h"
#include "XPushButton.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSignalSpy>

#include <memory>

namespace {
// The smallest editor: it only counts what the base asks of it.
class CountingKeypadScreen : public JobKeypadScreen
{
public:
    using JobKeypadScreen::JobKeypadScreen;
    // Counts presses of BtnNext that reach the subclass, which decides what Next means; the base
    // does not close the screen for it.
    int nextActions = 0;
    int popups = 0;

protected:
    void onNextAction() override { ++nextActions; }
    void createPopup() override { ++popups; }
};

// Builds one key record, with the characters written as decimal codes: keyXml('A', 'a', 30, 170)
// gives characterCap="65" and characterLow="97". A code of 0 means no character on that side. The
// special flag is written with blanks around the word, so the reader has to trim it.
QString keyXml(int cap, int low, int x, int y, bool special = false)
{
    return QStringLiteral("<key characterCap=\"%1\" characterLow=\"%2\" xCoord=\"%3\" yCoord=\"%4\" width=\"26\" "
                          "height=\"55\"%5/>")
        .arg(cap)
        .arg(low)
        .arg(x)
        .arg(y)
        .arg(special ? QStringLiteral(" special=\" true \"") : QString());
}

// A file that cannot be opened gives an empty array, the same as an empty file. layout_data checks
// for this, since an empty layout would quietly select the built-in keyboard.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QPoint centre(const QWidget* w)
{
    // QRect's right and bottom are the last pixels inside, so a 26 px key at x = 30 ends at 55 and
    // its centre is (30 + 55) / 2 = 42. The result is in the coordinates of the widget's parent,
    // as the touch helpers need.
    const QRect r = w->geometry();
    return QPoint((r.left() + r.right()) / 2, (r.top() + r.bottom()) / 2);
}
} // namespace

class TestJobKeypadScreen : public QObject
{
    Q_OBJECT

    QString m_root;

    // Puts a layout where the screen's language loader looks for it. An empty array only removes
    // the file, which means the built-in English keys for that language. Call it before
    // useLanguage, because a file changed after the switch has not been read.
    void writeLayout(const QString& code, const QByteArray& xml)
    {
        const QString path = m_root + QStringLiteral("/opt/GUI/Keypad/keypad_%1.xml").arg(code);
        // Removed in either case, so a layout left by an earlier row cannot remain.
        QFile::remove(path);
        if (xml.isEmpty())
            return;
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(xml);
    }

    // The language switch as the settings make it: the layout comes with it.
    static void useLanguage(const QString& code) { DataManager::instance()->setLanguageCode(code); }

    // The language must be chosen before this call. Size and visibility matter too: key positions
    // assume 320 by 480, and isVisible() is only true inside a shown screen.
    static std::unique_ptr<CountingKeypadScreen> makeScreen()
    {
        auto screen = std::make_unique<CountingKeypadScreen>();
        screen->resize(320, 480);
        screen->show();
        return screen;
    }

    // Finds a button by object name and gives null when there is none. The names are thus part of
    // what the tests rely on.
    static XPushButton* button(JobKeypadScreen* s, const char* name)
    {
        return s->findChild<XPushButton*>(QLatin1String(name));
    }
    static QPlainTextEdit* text(JobKeypadScreen* s) { return s->getTextEditPointer(); }

    // Searches only the row now shown, so "a" is not found while capitals are up. Null means that
    // the character cannot be typed at this moment.
    static KeyPadLabel* key(JobKeypadScreen* s, const QString& character)
    {
        for (KeyPadLabel* k : s->keys().at(s->currentRow())) {
            if (k->text() == character)
                return k;
        }
        return nullptr;
    }

    // A finger on the screen: press, slide, lift, in screen coordinates.
    static void press(QWidget* s, QPoint p) { QTest::mousePress(s, Qt::LeftButton, Qt::NoModifier, p); }
    static void slide(QWidget* s, QPoint p)
    {
        // A move changes no button, so the first button argument is NoButton, while the second
        // says that the left one is still held. Without the held button this would be a hovering
        // mouse and not a sliding finger.
        QMouseEvent move(QEvent::MouseMove, p, s->mapToGlobal(p), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(s, &move);
    }
    static void lift(QWidget* s, QPoint p) { QTest::mouseRelease(s, Qt::LeftButton, Qt::NoModifier, p); }

    // Types through the touch path, one press and lift for each character. A missing key records a
    // failure and leaves this helper only; the calling test runs on to its next check.
    static void type(JobKeypadScreen* s, const QString& characters)
    {
        for (QChar c : characters) {
            // Looked up afresh for each character, since the row on show decides which keys can be
            // found.
            KeyPadLabel* k = key(s, QString(c));
            QVERIFY2(k, qPrintable(QStringLiteral("no key ") + c));
            press(s, centre(k));
            lift(s, centre(k));
        }
    }

    // Gives the texts on the strip's current page, in order, and an empty list when no composition
    // is running.
    static QStringList candidates(JobKeypadScreen* s)
    {
        QStringList out;
        if (MultilingualPopup* strip = s->multilingualPopup()) {
            for (UimButton* b : strip->buttons())
                out << b->text();
        }
        return out;
    }

private slots:
    void initTestCase()
    {
        TestSupport::failOnUnexpectedWarnings();
        // Everything is read and written below a temporary directory instead of the device's own
        // paths. The keypad directory is made here because QFile creates files but not the
        // directories above them.
        m_root = TestSupport::makeTemporaryDeviceRoot();
        QVERIFY(QDir().mkpath(m_root + QStringLiteral("/opt/GUI/Keypad")));
    }

    void cleanup()
    {
        // Names the languages whose layout files the tests write. A test using another code should
        // add it here, or its file stays for the tests that follow.
        for (const char* code : {"en", "de", "ko", "zh_Hans", "zh_Hant", "xs", "xc"})
            writeLayout(QLatin1String(code), QByteArray());
        // Done after the files are gone, so that the switch back to English finds the built-in
        // layout.
        useLanguage(QStringLiteral("en"));
    }

    // The keyboard laid out from (layout, language).
    void layout_data()
    {
        QTest::addColumn<QByteArray>("layout");
        QTest::addColumn<QString>("code");
        // Keys per row in the order capital, lower case, capital special and lower special. One
        // record with two characters adds a key to two of these rows.
        QTest::addColumn<QVector<int>>("rowSizes");
        // The control buttons start on the last pixel line of the lowest key: a key at y = 225 and
        // 55 high ends at 279, one at y = 300 ends at 354.
        QTest::addColumn<int>("controlTop");
        QTest::addColumn<int>("spaceLeft");
        QTest::addColumn<int>("deleteLeft");
        QTest::addColumn<bool>("shiftShown");
        QTest::addColumn<bool>("enterShown");
        QTest::addColumn<bool>("specialShown");

        // Read from the demo device in the source tree, not from the temporary root; layout() then
        // copies the bytes to where the screen looks.
        const QByteArray german = readFile(QStringLiteral(VELMARIN_DEVICE_DIR "/opt/GUI/Keypad/keypad_de.xml"));
        const QByteArray korean = readFile(QStringLiteral(VELMARIN_DEVICE_DIR "/opt/GUI/Keypad/keypad_ko.xml"));
        const QByteArray hant = readFile(QStringLiteral(VELMARIN_DEVICE_DIR "/opt/GUI/Keypad/keypad_zh_Hant.xml"));
        QVERIFY(!german.isEmpty() && !korean.isEmpty() && !hant.isEmpty());
        // Two ordinary records and one special one give rows of 2, 2, 1 and 1 keys. The special
        // record also sits lowest, so it sets the height of the control row.
        const QByteArray withSpecial =
            (QStringLiteral("<keypad>") + keyXml('A', 'a', 30, 170) + keyXml('B', 'b', 56, 170) +
             keyXml('!', '1', 30, 225, true) + QStringLiteral("</keypad>"))
                .toUtf8();
        // A has only a capital, b only a lower case character and C both. That makes two capitals,
        // A and C, and two lower case keys, b and c. A missing character must not leave a blank
        // key behind.
        const QByteArray oneSided = (QStringLiteral("<keypad>") + keyXml('A', 0, 30, 170) + keyXml(0, 'b', 56, 170) +
                                     keyXml('C', 'c', 82, 300) + QStringLiteral("</keypad>"))
                                        .toUtf8();

        // Shift, Space, Delete and Enter side by side; Enter only when composing.
        QTest::newRow("built-in English (36 keys)") << QByteArray() << "en" << QVector<int>{36, 36, 0, 0} << 389 << 108
                                                    << 211 << true << false << false;
        QTest::newRow("demo German") << german << "de" << QVector<int>{40, 40, 0, 0} << 389 << 108 << 211 << true
                                     << false << false;
        QTest::newRow("built-in English in Korean: no Shift, row 26 px left")
            << QByteArray() << "ko" << QVector<int>{36, 36, 0, 0} << 389 << 82 << 185 << false << true << false;
        QTest::newRow("demo Korean") << korean << "ko" << QVector<int>{36, 36, 0, 0} << 389 << 82 << 185 << false
                                     << true << false;
        QTest::newRow("demo traditional Chinese: bopomofo") << hant << "zh_Hant" << QVector<int>{37, 37, 0, 0} << 389
                                                            << 82 << 185 << false << true << false;
        QTest::newRow("special keys: Special shown, Space at 134")
            << withSpecial << "xs" << QVector<int>{2, 2, 1, 1} << 279 << 134 << 237 << true << false << true;
        QTest::newRow("records with one character give one key")
            << oneSided << "xc" << QVector<int>{2, 2, 0, 0} << 354 << 108 << 211 << true << false << false;
    }
    void layout()
    {
        QFETCH(QByteArray, layout);
        QFETCH(QString, code);
        QFETCH(QVector<int>, rowSizes);
        QFETCH(int, controlTop);
        QFETCH(int, spaceLeft);
        QFETCH(int, deleteLeft);
        QFETCH(bool, shiftShown);
        QFETCH(bool, enterShown);
        QFETCH(bool, specialShown);

        // The order matters: first the file, then the language switch that reads it, then the
        // screen that is built from the result.
        writeLayout(code, layout);
        useLanguage(code);
        auto s = makeScreen();

        QVector<int> sizes;
        for (const auto& row : s->keys())
            sizes << row.size();
        QCOMPARE(sizes, rowSizes);
        // The capital row is shown first, the others hidden.
        QCOMPARE(s->currentRow(), JobKeypadScreen::CapitalRow);
        // Visibility is checked in all four rows, so a key from a hidden row lying over the shown
        // ones would be noticed.
        for (int row = 0; row < 4; ++row) {
            for (KeyPadLabel* k : s->keys().at(row))
                QCOMPARE(k->isVisible(), row == 0);
        }

        XPushButton* space = button(s.get(), "BtnSpace");
        XPushButton* del = button(s.get(), "BtnDelete");
        XPushButton* enter = button(s.get(), "BtnEnter");
        XPushButton* shift = button(s.get(), "BtnShift");
        XPushButton* special = button(s.get(), "BtnSpecial");
        // Neighbouring buttons overlap by one pixel: with Space at 108 and 104 wide, Delete starts
        // at 211 and not at 212. Enter follows Delete at 51 px for the same reason.
        QCOMPARE(space->geometry(), QRect(spaceLeft, controlTop, 104, 55));
        QCOMPARE(del->geometry(), QRect(deleteLeft, controlTop, 52, 55));
        QCOMPARE(enter->geometry(), QRect(deleteLeft + 51, controlTop, 52, 55));
        QCOMPARE(shift->isVisible(), shiftShown);
        // Hiding is not enough: a button that is not offered is disabled as well. The same is
        // checked for Special.
        QCOMPARE(shift->isEnabled(), shiftShown);
        if (shiftShown)
            QCOMPARE(shift->geometry(), QRect(spaceLeft - 52, controlTop, 52, 55));
        QCOMPARE(enter->isVisible(), enterShown);
        QCOMPARE(special->isVisible(), specialShown);
        QCOMPARE(special->isEnabled(), specialShown);
        // Special keeps its width when the composing row moves left.
        QCOMPARE(special->geometry(), QRect(0, controlTop, (enterShown ? spaceLeft + 26 : spaceLeft) - 52, 55));
        QVERIFY(space->isVisible() && del->isVisible());
    }

    void shiftAndSpecialChooseTheRow()
    {
        writeLayout(QStringLiteral("xs"),
                    (QStringLiteral("<keypad>") + keyXml('A', 'a', 30, 170) + keyXml('!', '1', 30, 225, true) +
                     QStringLiteral("</keypad>"))
                        .toUtf8());
        useLanguage(QStringLiteral("xs"));
        auto s = makeScreen();
        XPushButton* special = button(s.get(), "BtnSpecial");
        QCOMPARE(special->text(), QStringLiteral("Special Keys"));
        // The label is fitted into the 82 px button.
        QVERIFY(QFontMetrics(special->font()).horizontalAdvance(special->text()) <= special->width() + 1);

        // Each step starts from the row that the step before left, so the list cannot be
        // reordered. Shift changes only the case and Special only the kind of key, which is why
        // the four steps lead round all the rows and back to the capitals.
        const struct {
            const char* button;
            JobKeypadScreen::KeyRow row;
            const char* shown;
        } steps[] = {{"BtnShift", JobKeypadScreen::LowerRow, "a"},
                     {"BtnSpecial", JobKeypadScreen::LowerSpecialRow, "1"},
                     {"BtnShift", JobKeypadScreen::CapitalSpecialRow, "!"},
                     {"BtnSpecial", JobKeypadScreen::CapitalRow, "A"}};
        for (const auto& step : steps) {
            QTest::mouseClick(button(s.get(), step.button), Qt::LeftButton);
            QCOMPARE(s->currentRow(), step.row);
            QVERIFY(key(s.get(), QLatin1String(step.shown))->isVisible());
            // The button names the place it leads to: "ABC" while a special row is up, "Special
            // Keys" otherwise.
            QCOMPARE(special->text(), s->currentRow() >= JobKeypadScreen::CapitalSpecialRow ? QStringLiteral("ABC")
                                                                                              : QStringLiteral("Special Keys"));
        }
        // The row stays after a key.
        type(s.get(), QStringLiteral("A"));
        // Shift does not fall back after one letter, and neither does the special choice; only
        // their buttons change the row.
        QCOMPARE(s->currentRow(), JobKeypadScreen::CapitalRow);
        QCOMPARE(text(s.get())->toPlainText(), QStringLiteral("A"));
    }

    void touchPressSlideRelease()
    {
        auto s = makeScreen();
        KeyPadLabel* q = key(s.get(), QStringLiteral("Q"));
        KeyPadLabel* w = key(s.get(), QStringLiteral("W"));
        QVERIFY(q && w);

        // The touch goes to the screen, which works out for itself which key lies under the
        // finger. The labels do not handle the mouse here.
        press(s.get(), centre(q));
        auto* bubble = qobject_cast<KeypadNotification*>(s->keyPopup());
        QVERIFY(bubble && bubble->isVisible());
        QCOMPARE(bubble->text(), QStringLiteral("Q"));
        // Centred over the key, its bottom 44 px below the key's centre.
        QCOMPARE(bubble->geometry(), QRect(centre(q).x() - 46, centre(q).y() + 44 - 134, 92, 134));

        slide(s.get(), centre(w));
        // Asked for again after the slide, because the bubble for the new key need not be the same
        // object.
        bubble = qobject_cast<KeypadNotification*>(s->keyPopup());
        QVERIFY(bubble);
        QCOMPARE(bubble->text(), QStringLiteral("W"));
        QCOMPARE(s->currentKey(), w);
        // What counts is the key under the finger at the lift, so this types W although the press
        // began on Q.
        lift(s.get(), centre(w));
        QCOMPARE(text(s.get())->toPlainText(), QStringLiteral("W"));
        QVERIFY(!s->keyPopup());
        QVERIFY(!s->currentKey());

        // Sliding off every key and lifting types nothing.
        press(s.get(), centre(q));
        // x = 5 lies beside the keys. Leaving them all takes the bubble away at once, not only at
        // the lift.
        slide(s.get(), QPoint(5, centre(q).y()));
        QVERIFY(!s->keyPopup());
        lift(s.get(), QPoint(5, centre(q).y()));
        QCOMPARE(text(s.get())->toPlainText(), QStringLiteral("W"));

        // Edges belong to the key.
        press(s.get(), q->geometry().topLeft());
        lift(s.get(), q->geometry().bottomRight());
        QCOMPARE(text(s.get())->toPlainText(), QStringLiteral("WQ"));
    }

    void lengthLimitDisablesKeysAndSpace()
    {
        auto s = makeScreen();
        // The limit counts every character, blanks included: A, B and the blank fill all three
        // places.
        s->setEntryLength(3);
        type(s.get(), QStringLiteral("AB"));
        QTest::mouseClick(button(s.get(), "BtnSpace"), Qt::LeftButton);
        QCOMPARE(text(s.get())->toPlainText(), QStringLiteral("AB "));
        // Keys in the hidden rows are checked as well, since otherwise Shift would bring up a row
        // that can still be used.
        for (const auto& row : s->keys()) {
            for (KeyPadLabel* k : row)
                QVERIFY(!k->isEnabled());
        }
        QVERIFY(!button(s.get(), "BtnSpace")->isEnabled());
        // Delete has to stay usable at the limit, as it is the keypad's way of making room again.
        QVERIFY(button(s.get(), "BtnDelete")->isEnabled());

        // A disabled key ignores touches.
        KeyPadLabel* c = key(s.get(), QStringLiteral("C"));
        // The press is sent to the screen and not to the label, so Qt does not filter it out for a
        // disabled key. The screen must test the key itself.
        press(s.get(), centre(c));
        QVERIFY(!s->keyPopup());
        lift(s.get(), centre(c));
        QCOMPARE(text(s.get())->toPlainText(), QStringLiteral("AB "));

        QTest::mouseClick(button(s.get(), "BtnDelete"), Qt::LeftButton);
        QCOMPARE(text(s.get())->toPlainText(), QStringLiteral("AB"));
        QVERIFY(c->isEnabled());
        QVERIFY(button(s.get(), "BtnSpace")->isEnabled());
        type(s.get(), QStringLiteral("C"));
        QCOMPARE(text(s.get())->toPlainText(), QStringLiteral("ABC"));
    }

    // German without a layout file uses the built-in English keys and does not compose. "GA"
    // therefore stays two letters, whereas Korean turns the same keys into one syllable.
    void nonComposingLanguageTypesDirectly()
    {
        useLanguage(QStringLiteral("de"));
        auto s = makeScreen();
        QVERIFY(!button(s.get(), "BtnEnter")->isVisible());
        type(s.get(), QStringLiteral("GA"));
        QTest::mouseClick(button(s.get(), "BtnSpace"), Qt::LeftButton);
        QCOMPARE(text(s.get())->toPlainText(), QStringLiteral("GA "));
        QVERIFY(!s->multilingualPopup());
        // Delete removes the character before the cursor, or the selection.
        QTest::mouseClick(button(s.get(), "BtnDelete"), Qt::LeftButton);
        QCOMPARE(text(s.get())->toPlainText(), QStringLiteral("GA"));
        // With text selected, Delete removes the whole selection in one step, here both remaining
        // letters.
        text(s.get())->selectAll();
        QTest::mouseClick(button(s.get(), "BtnDelete"), Qt::LeftButton);
        QCOMPARE(text(s.get())->toPlainText(), QString());
    }

    void koreanComposition()
    {
        // No Korean layout file exists here, so the letters come from the built-in English keys
        // while Korean composition is on.
        useLanguage(QStringLiteral("ko"));
        auto s = makeScreen();
        QPlainTextEdit* edit = text(s.get());

        type(s.get(), QStringLiteral("G"));
        QCOMPARE(edit->toPlainText(), QStringLiteral("G"));
        QCOMPARE(candidates(s.get()), QStringList{"G"}); // the buffer is its own candidate: not twice
        type(s.get(), QStringLiteral("A"));
        // The syllable replaces the G already shown instead of following it. It stays selected
        // while the composition runs, because the selection marks the text that the next candidate
        // will overwrite.
        QCOMPARE(edit->toPlainText(), QStringLiteral("가"));
        QCOMPARE(edit->textCursor().selectedText(), QStringLiteral("가"));
        // The letters as typed come last, so that an operator can also keep them as they are.
        QCOMPARE(candidates(s.get()), (QStringList{QStringLiteral("가"), "GA"}));
        QCOMPARE(s->findChild<QLabel*>(QStringLiteral("multilingualBufferLabel"))->text(), QStringLiteral("GA"));
        auto* strip = s->multilingualPopup();
        // The strip opens just under the editor, whose last pixel line is 66 + 39 - 1 = 104.
        QCOMPARE(strip->pos(), QPoint(0, 107));

        // Space steps to the next candidate, which replaces the shown one.
        QTest::mouseClick(button(s.get(), "BtnSpace"), Qt::LeftButton);
        QCOMPARE(edit->toPlainText(), QStringLiteral("GA"));
        QTest::mouseClick(button(s.get(), "BtnSpace"), Qt::LeftButton);
        // There are two candidates, so the second Space passes the end and comes round to the
        // first.
        QCOMPARE(edit->toPlainText(), QStringLiteral("가"));

        // Enter commits: the candidate stays, unselected; the strip goes.
        QTest::mouseClick(button(s.get(), "BtnEnter"), Qt::LeftButton);
        QCOMPARE(edit->toPlainText(), QStringLiteral("가"));
        // Losing the selection is what makes the text final: the next key is then added after it
        // and does not overwrite it.
        QVERIFY(!edit->textCursor().hasSelection());
        QVERIFY(!s->multilingualPopup());
        QVERIFY(s->multilingualBuffer().isEmpty());

        // Delete with two letters shortens the buffer; with one it cancels.
        type(s.get(), QStringLiteral("HA"));
        QCOMPARE(edit->toPlainText(), QStringLiteral("가하"));
        QTest::mouseClick(button(s.get(), "BtnDelete"), Qt::LeftButton);
        // The buffer goes from HA back to H and is looked up again, so the syllable gives way to
        // the letter. The syllable committed before stays untouched.
        QCOMPARE(edit->toPlainText(), QStringLiteral("가H"));
        QCOMPARE(edit->textCursor().selectedText(), QStringLiteral("H"));
        QVERIFY(s->multilingualPopup());
        QTest::mouseClick(button(s.get(), "BtnDelete"), Qt::LeftButton);
        // Cancelling removes the text that the composition had put in, along with the strip and
        // the buffer.
        QCOMPARE(edit->toPlainText(), QStringLiteral("가"));
        QVERIFY(!s->multilingualPopup());
        // Idle again: Space inserts a blank.
        QTest::mouseClick(button(s.get(), "BtnSpace"), Qt::LeftButton);
        QCOMPARE(edit->toPlainText(), QStringLiteral("가 "));
    }

    // Words as Korean users spell them on the demo Korean keyboard: one
    // syllable at a time, each offered first in the strip (the typed letters
    // last on its page) and committed with Enter (the table is looked up for
    // the whole buffer, never split).
    void koreanWordsComposedSyllableBySyllable_data()
    {
        // One typed string for each character of the word; the test takes the syllable to expect
        // from word.at(i), so the two must be equally long.
        QTest::addColumn<QStringList>("syllables");
        QTest::addColumn<QString>("word");
        QTest::newRow("cha offers 차") << QStringList{"CHA"} << QStringLiteral("차");
        QTest::newRow("서울") << QStringList{"SEO", "UL"} << QStringLiteral("서울");
        QTest::newRow("대한민국 (final ㄱ written g)") << QStringList{"DAE", "HAN", "MIN", "GUG"} << QStringLiteral("대한민국");
        QTest::newRow("빨강 (initial ㅃ written pp)") << QStringList{"PPAL", "GANG"} << QStringLiteral("빨강");
        // The everyday spelling: finals written as they sound.
        QTest::newRow("saek offers 색 (final ㄱ as k)") << QStringList{"SAEK"} << QStringLiteral("색");
        QTest::newRow("bap offers 밥 (final ㅂ as p)") << QStringList{"BAP"} << QStringLiteral("밥");
        QTest::newRow("tteok offers 떡 (final ㄱ as k)") << QStringList{"TTEOK"} << QStringLiteral("떡");
        QTest::newRow("guk offers 국 (final ㄱ as k)") << QStringList{"GUK"} << QStringLiteral("국");
        QTest::newRow("한글 typed han, geul") << QStringList{"HAN", "GEUL"} << QStringLiteral("한글");
    }
    void koreanWordsComposedSyllableBySyllable()
    {
        QFETCH(QStringList, syllables);
        QFETCH(QString, word);
        // Uses the demo layout, because the words must be typable on the keyboard that Korean
        // operators are given.
        writeLayout(QStringLiteral("ko"), readFile(QStringLiteral(VELMARIN_DEVICE_DIR "/opt/GUI/Keypad/keypad_ko.xml")));
        useLanguage(QStringLiteral("ko"));
        auto s = makeScreen();
        QPlainTextEdit* edit = text(s.get());
        for (int i = 0; i < syllables.size(); ++i) {
            // An empty string from the helper means that each letter was found and typed;
            // otherwise the returned text appears in the failure.
            QCOMPARE(KeyboardFinger::type(s.get(), syllables.at(i)), QString());
            const QString syllable = word.at(i);
            const QStringList shown = candidates(s.get());
            // The least that can be offered is the syllable and the typed letters. With one entry,
            // first and last would be the same and the checks below could not tell them apart.
            QVERIFY2(shown.size() >= 2, qPrintable(shown.join(QLatin1Char(' '))));
            QCOMPARE(shown.first(), syllable);
            QCOMPARE(shown.last(), syllables.at(i));
            QCOMPARE(edit->textCursor().selectedText(), syllable);
            // Ends this syllable before the next begins. Otherwise SEO and UL would gather in one
            // buffer and be looked up as SEOUL.
            KeyboardFinger::click(s.get(), "BtnEnter");
            QVERIFY(!s->multilingualPopup());
        }
        QCOMPARE(edit->toPlainText(), word);
    }

    void candidateTapReplacesTheShownOne()
    {
        useLanguage(QStringLiteral("ko"));
        auto s = makeScreen();
        type(s.get(), QStringLiteral("A"));
        // The typed capital is a candidate already: not appended again.
        QCOMPARE(candidates(s.get()), (QStringList{"A", QStringLiteral("아")}));
        // The second entry is picked because the first is already in the editor; tapping that one
        // would change nothing that can be seen.
        UimButton* syllable = s->multilingualPopup()->buttons().at(1);
        syllable->click();
        QCOMPARE(text(s.get())->toPlainText(), QStringLiteral("아"));
        // The strip must mark the tapped entry as chosen, so that the marking and the text in the
        // editor agree.
        QVERIFY(syllable->isSelectedCandidate());
    }

    void chineseCompositionPagesThroughCandidates_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("first");
        QTest::newRow("pinyin") << "zh_Hans" << "ZHONG" << QStringLiteral("中");
        QTest::newRow("zhuyin") << "zh_Hant" << QStringLiteral("ㄓㄨㄥ") << QStringLiteral("中");
    }
    void chineseCompositionPagesThroughCandidates()
    {
        QFETCH(QString, code);
        QFETCH(QString, keys);
        QFETCH(QString, first);
        // Zhuyin needs its own keys, which the built-in English keyboard lacks. Pinyin is typed in
        // Latin letters, so that row does without a file.
        if (code == QLatin1String("zh_Hant"))
            writeLayout(code, readFile(QStringLiteral(VELMARIN_DEVICE_DIR "/opt/GUI/Keypad/keypad_zh_Hant.xml")));
        useLanguage(code);
        auto s = makeScreen();
        type(s.get(), keys);
        QCOMPARE(text(s.get())->toPlainText(), first);
        MultilingualPopup* strip = s->multilingualPopup();
        // Several pages are needed for the paging below to show anything.
        QVERIFY(strip->numPages() >= 2);
        // Space through the first page onto the second.
        for (int i = 0; i < MultilingualPopup::kCandidatesPerPage; ++i)
            QTest::mouseClick(button(s.get(), "BtnSpace"), Qt::LeftButton);
        // The first candidate is chosen at the start, so as many steps as a page has entries end
        // on the first entry of the next page. Pages count from 0, hence 1.
        QCOMPARE(strip->currentPage(), 1);
        QCOMPARE(text(s.get())->toPlainText(), strip->buttons().first()->text());
        // Still a single character after all those steps: each candidate replaced the one before.
        QCOMPARE(text(s.get())->toPlainText().size(), 1);
    }

    // The operator moves the cursor or selects other text mid-composition:
    // the composition ends and never touches that text.
    void compositionEndsWhenTheOperatorMovesTheCursor()
    {
        useLanguage(QStringLiteral("ko"));
        auto s = makeScreen();
        QPlainTextEdit* edit = text(s.get());
        edit->setPlainText(QStringLiteral("abc"));
        // setPlainText leaves the cursor at the start, and a composition begins at the cursor, so
        // it is moved behind "abc" first.
        edit->moveCursor(QTextCursor::End);
        type(s.get(), QStringLiteral("GA"));
        QCOMPARE(edit->toPlainText(), QStringLiteral("abc가"));

        QTextCursor other = edit->textCursor();
        // Anchor at 0 and position at 1 select the "a", which lies well away from the syllable
        // being composed.
        other.setPosition(0);
        other.setPosition(1, QTextCursor::KeepAnchor);
        edit->setTextCursor(other);
        QVERIFY(!s->multilingualPopup());
        QVERIFY(s->multilingualBuffer().isEmpty());
        // The syllable shown so far remains as ordinary text; ending a composition this way does
        // not remove it.
        QCOMPARE(edit->toPlainText(), QStringLiteral("abc가"));

        // Delete now removes the operator's selection, not the candidate.
        QTest::mouseClick(button(s.get(), "BtnDelete"), Qt::LeftButton);
        QCOMPARE(edit->toPlainText(), QStringLiteral("bc가"));
        // A new composition starts where the cursor is.
        type(s.get(), QStringLiteral("HAN"));
        // Deleting the "a" left the cursor at the start, so the new syllable lands before "bc".
        QCOMPARE(edit->toPlainText(), QStringLiteral("한bc가"));
    }

    void candidateRespectsTheLengthLimit()
    {
        useLanguage(QStringLiteral("ko"));
        auto s = makeScreen();
        s->setEntryLength(4);
        QPlainTextEdit* edit = text(s.get());
        edit->setPlainText(QStringLiteral("ab"));
        edit->moveCursor(QTextCursor::End);
        type(s.get(), QStringLiteral("G"));
        QCOMPARE(edit->toPlainText(), QStringLiteral("abG"));
        // A candidate of three characters replaces the one shown: two fit.
        s->multilingualPopup()->refreshCharacters({QStringLiteral("XYZ"), QStringLiteral("Q")});
        // The limit is 4 and "ab" takes two places. The G does not count, since it is being
        // replaced, which leaves room for XY out of XYZ.
        QCOMPARE(edit->toPlainText(), QStringLiteral("abXY"));
        QCOMPARE(edit->textCursor().selectedText(), QStringLiteral("XY"));
        // The cut text fills the entry to its limit, so the keys lock just as they do after plain
        // typing.
        QVERIFY(!key(s.get(), QStringLiteral("Q"))->isEnabled());
        // Delete still cancels exactly what the composition wrote.
        QTest::mouseClick(button(s.get(), "BtnDelete"), Qt::LeftButton);
        // The buffer still holds the single letter G, so one Delete cancels the composition. Both
        // X and Y go, because what is removed is what was written and not what was typed.
        QCOMPARE(edit->toPlainText(), QStringLiteral("ab"));
    }

    // Next is handed to the subclass and leaves the screen open. Back closes it through the signal
    // inherited from DaddyPanel.
    void backAndNext()
    {
        auto s = makeScreen();
        QSignalSpy closing(s.get(), &DaddyPanel::CloseScreenSignal);
        QTest::mouseClick(s->findChild<QPushButton*>(QStringLiteral("BtnNext")), Qt::LeftButton);
        QCOMPARE(s->nextActions, 1);
        QCOMPARE(closing.count(), 0);
        QTest::mouseClick(s->findChild<QPushButton*>(QStringLiteral("BtnBack")), Qt::LeftButton);
        QCOMPARE(closing.count(), 1);
    }

    // The local name differs from the display name on purpose: a check against the wrong one of
    // the two would not find "Beta".
    static Job job(const QString& displayName, int dbIndex)
    {
        Job j;
        j.setName(displayName + QStringLiteral("-local"));
        j.setDisplayName(displayName);
        j.setDBIndex(dbIndex);
        return j;
    }

    void duplicateNameIsColouredRed_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("red");
        QTest::newRow("another job's name") << "Beta" << true;
        // Blanks around the name are ignored in the comparison, while upper and lower case are
        // told apart, as the "beta" row shows.
        QTest::newRow("another job's name with blanks around") << "  Beta " << true;
        QTest::newRow("the active job's own name") << "Alpha" << false;
        QTest::newRow("differs in letter case") << "beta" << false;
        QTest::newRow("a new name") << "Gamma" << false;
    }
    void duplicateNameIsColouredRed()
    {
        QFETCH(QString, typed);
        QFETCH(bool, red);
        // Alpha active, listed second: its own name is the one not coloured.
        DataManager::instance()->setJobList({job(QStringLiteral("Beta"), 2), job(QStringLiteral("Alpha"), 1)});
        DataManager::instance()->setActiveJob(1);
        auto s = makeScreen();
        // The colouring is off until asked for, so it is switched on before the text that should
        // trigger it is set.
        s->setChangeColor(true);
        text(s.get())->setPlainText(typed);
        QCOMPARE(text(s.get())->styleSheet().contains(QLatin1String("color: rgb(200, 0, 0)")), red);
        // The list belongs to the shared DataManager and would otherwise be seen by the screens of
        // later tests.
        DataManager::instance()->setJobList({});
    }

    void closesWhenTheActiveJobIsGone()
    {
        DataManager::instance()->setJobList({job(QStringLiteral("Alpha"), 1)});
        // 0 is the job's place in the list; its database index is 1.
        DataManager::instance()->setActiveJob(0);
        auto s = makeScreen();
        QSignalSpy closing(s.get(), &DaddyPanel::CloseScreenSignal);
        API_SignalMaster::instance()->emitJobInfoUpdated();
        // An update alone must not close the screen. Only the same signal with the active job
        // missing does, as the second half shows.
        QCOMPARE(closing.count(), 0);
        DataManager::instance()->setJobList({});
        API_SignalMaster::instance()->emitJobInfoUpdated();
        QCOMPARE(closing.count(), 1);
    }

    void titleAndDefaults()
    {
        auto s = makeScreen();
        auto* title = s->findChild<QLabel*>(QStringLiteral("TxtTitle"));
        QCOMPARE(title->text(), QStringLiteral("Name"));
        s->setTitle(QStringLiteral("Notes"));
        QCOMPARE(title->text(), QStringLiteral("Notes"));
        // The limit that applies when a screen never calls setEntryLength.
        QCOMPARE(s->entryLength(), 100);
        QCOMPARE(text(s.get())->geometry(), QRect(20, 66, 280, 39));
    }
};

VELMARIN_TEST_MAIN(TestJobKeypadScreen)
#include "tst_jobkeypadscreen.moc"
