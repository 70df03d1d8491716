/*
 * Drives MultilingualPopup through its public calls and mouse clicks and checks which candidate is
 * selected, which page is shown and which text charsSelected sends. A test feeds in distinct
 * characters, moves with Space (onNextSelection) or the page arrows, then compares the selected
 * index and the last text sent. A page holds eight candidates, so candidate n is at index n % 8 of
 * page n / 8.
 */
#include "FlickList.h"
#include "MultilingualPopup.h"
#include "TestSupport.h"
#include "UimButton.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

namespace {
// Makes count one-character strings from consecutive code points starting at U+4E00. No two are
// equal, so a text that was sent proves which candidate it came from; numbered(3) gives U+4E00,
// U+4E01 and U+4E02. A count of 0 gives an empty list.
QVector<QString> numbered(int count)
{
    QVector<QString> out;
    for (int i = 0; i < count; ++i)
        out.append(QString(QChar(0x4E00 + i)));
    return out;
}
} // namespace

class TestMultilingualPopup : public QObject
{
    Q_OBJECT

    static QPushButton* arrow(MultilingualPopup& p, const char* name)
    {
        return p.findChild<QPushButton*>(QLatin1String(name));
    }
    // Gives the index within the page on show, not within the whole list, and -1 when no button is
    // selected. Comparing the result with a plain index thus also proves that no second button
    // stayed selected.
    static int selectedIndex(MultilingualPopup& p)
    {
        const QVector<UimButton*> buttons = p.buttons();
        int found = -1;
        for (int i = 0; i < buttons.size(); ++i) {
            if (buttons.at(i)->isSelectedCandidate()) {
                if (found >= 0)
                    return -2; // more than one
                found = i;
            }
        }
        return found;
    }

private slots:
    void initTestCase() { TestSupport::failOnUnexpectedWarnings(); }

    void pagesAndArrows_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("onFirstPage");
        // Page counts are rounded up: 8 candidates still fit one page, the ninth opens a second.
        // With 17 the third page holds 17 - 8 * 2 = 1 candidate.
        QTest::newRow("one candidate") << 1 << 1 << 1;
        QTest::newRow("eight fit one page") << 8 << 1 << 8;
        QTest::newRow("nine give two pages") << 9 << 2 << 8;
        QTest::newRow("seventeen give three pages") << 17 << 3 << 8;
    }
    void pagesAndArrows()
    {
        QFETCH(int, count);
        QFETCH(int, pages);
        QFETCH(int, onFirstPage);
        MultilingualPopup p;
        // isVisible() is true only for a widget whose parents are shown too, so the arrow checks
        // below need the popup on show.
        p.show();
        QSignalSpy sent(&p, &MultilingualPopup::charsSelected);
        p.refreshCharacters(numbered(count));
        QCOMPARE(p.numPages(), pages);
        QCOMPARE(p.buttons().size(), onFirstPage);
        // Every refresh ends with the first candidate selected and sent.
        QCOMPARE(selectedIndex(p), 0);
        QCOMPARE(sent.last().at(0).toString(), numbered(count).first());

        QPushButton* right = arrow(p, "BtnPageRight");
        QPushButton* left = arrow(p, "BtnPageLeft");
        QCOMPARE(right->isVisible(), pages > 1);
        QCOMPARE(left->isVisible(), pages > 1);
        // With one page there are no arrows to press; the rest is for the rows with two pages or
        // more.
        if (pages == 1)
            return;
        QVERIFY(right->isEnabled());
        QVERIFY(!left->isEnabled());
        // The first page is already on show, so pages - 1 clicks reach the last: two for 17
        // candidates.
        for (int page = 1; page < pages; ++page)
            QTest::mouseClick(right, Qt::LeftButton);
        QCOMPARE(p.currentPage(), pages - 1);
        QVERIFY(!right->isEnabled());
        QVERIFY(left->isEnabled());
        QCOMPARE(p.buttons().size(), count - 8 * (pages - 1));
        // The right arrow stays on the last page.
        p.findChild<QPushButton*>(QStringLiteral("BtnPageRight"))->click();
        QCOMPARE(p.currentPage(), pages - 1);
    }

    void spaceWrapsOnOnePage()
    {
        MultilingualPopup p;
        QSignalSpy sent(&p, &MultilingualPopup::charsSelected);
        // The refresh selects index 0, so two steps end on index 2, the last of three, and the
        // third step wraps to the first.
        p.refreshCharacters(numbered(3));
        p.onNextSelection();
        p.onNextSelection();
        QCOMPARE(selectedIndex(p), 2);
        p.onNextSelection();
        QCOMPARE(selectedIndex(p), 0);
        QCOMPARE(sent.last().at(0).toString(), numbered(3).at(0));
    }

    void spaceMovesToTheNextPageAndBackToTheFirst()
    {
        MultilingualPopup p;
        QSignalSpy sent(&p, &MultilingualPopup::charsSelected);
        const QVector<QString> all = numbered(10);
        p.refreshCharacters(all);
        // Seven steps reach index 7 of page 0; the eighth turns the page and lands on candidate 8,
        // which is index 0 of page 1.
        for (int i = 0; i < 8; ++i)
            p.onNextSelection();
        QCOMPARE(p.currentPage(), 1);
        QCOMPARE(selectedIndex(p), 0);
        QCOMPARE(sent.last().at(0).toString(), all.at(8));
        p.onNextSelection();
        QCOMPARE(sent.last().at(0).toString(), all.at(9));
        // The last candidate of the last page: page 0 again.
        p.onNextSelection();
        QCOMPARE(p.currentPage(), 0);
        QCOMPARE(selectedIndex(p), 0);
        QCOMPARE(sent.last().at(0).toString(), all.at(0));
    }

    void pagingAwayAndBackResendsTheSelection()
    {
        MultilingualPopup p;
        p.show();
        const QVector<QString> all = numbered(12);
        p.refreshCharacters(all);
        p.onNextSelection();
        p.onNextSelection();
        // The spy starts after the first selections, so its counts cover only the paging.
        QSignalSpy sent(&p, &MultilingualPopup::charsSelected);
        QTest::mouseClick(arrow(p, "BtnPageRight"), Qt::LeftButton);
        QCOMPARE(sent.count(), 0); // paging itself selects nothing
        QCOMPARE(selectedIndex(p), -1);
        QTest::mouseClick(arrow(p, "BtnPageLeft"), Qt::LeftButton);
        QCOMPARE(sent.count(), 1);
        QCOMPARE(sent.last().at(0).toString(), all.at(2));
        QCOMPARE(selectedIndex(p), 2);
    }

    // After paging with the arrows, Space takes the first candidate of the
    // page on show, not one counted from the page where the last was chosen.
    void spaceAfterPagingTakesTheFirstOfThePageShown_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("chosen");
        QTest::addColumn<int>("rights");
        QTest::addColumn<int>("lefts");
        QTest::addColumn<int>("expected");
        QTest::newRow("chosen 3 on page 0, one page on") << 20 << 3 << 1 << 0 << 8;
        QTest::newRow("chosen 3 on page 0, two pages on") << 20 << 3 << 2 << 0 << 16;
        QTest::newRow("chosen 7, the last of page 0, one page on") << 20 << 7 << 1 << 0 << 8;
        // Candidate 10 sits at index 2 of page 1 and candidate 17 at index 1 of page 2, so one
        // left arrow shows page 0 or page 1, whose first candidates are 0 and 8.
        QTest::newRow("chosen 2 on page 1, back to page 0") << 20 << 10 << 0 << 1 << 0;
        QTest::newRow("chosen on the short last page, back one") << 20 << 17 << 0 << 1 << 8;
        // The page on show is again the one with the chosen candidate 3, so Space goes on to 4
        // instead of the page's first.
        QTest::newRow("paged away and back: the next after the chosen") << 20 << 3 << 1 << 1 << 4;
    }
    void spaceAfterPagingTakesTheFirstOfThePageShown()
    {
        QFETCH(int, count);
        QFETCH(int, chosen);
        QFETCH(int, rights);
        QFETCH(int, lefts);
        QFETCH(int, expected);
        MultilingualPopup p;
        p.show();
        const QVector<QString> all = numbered(count);
        p.refreshCharacters(all);
        for (int i = 0; i < chosen; ++i)
            p.onNextSelection();
        QCOMPARE(p.currentPage(), chosen / 8);
        QCOMPARE(selectedIndex(p), chosen % 8);
        for (int i = 0; i < rights; ++i)
            QTest::mouseClick(arrow(p, "BtnPageRight"), Qt::LeftButton);
        for (int i = 0; i < lefts; ++i)
            QTest::mouseClick(arrow(p, "BtnPageLeft"), Qt::LeftButton);
        // Made only now, so that the count of 1 below speaks of this single step and not of the
        // moves before it.
        QSignalSpy sent(&p, &MultilingualPopup::charsSelected);
        p.onNextSelection();
        QCOMPARE(p.currentPage(), expected / 8);
        QCOMPARE(selectedIndex(p), expected % 8);
        QCOMPARE(sent.count(), 1);
        QCOMPARE(sent.last().at(0).toString(), all.at(expected));
    }

    void tapSelectsAndTurnsBlue()
    {
        MultilingualPopup p;
        p.resize(320, 80);
        p.show();
        QVERIFY(QTest::qWaitForWindowExposed(&p));
        p.refreshCharacters(numbered(4));
        QSignalSpy sent(&p, &MultilingualPopup::charsSelected);
        UimButton* third = p.buttons().at(2);
        // Candidate 0 holds the selection after the refresh, so this picture shows the third
        // button unselected.
        const QImage before = third->grab().toImage();
        QTest::mouseClick(third, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
        QCOMPARE(sent.count(), 1);
        QCOMPARE(sent.last().at(0).toString(), numbered(4).at(2));
        QCOMPARE(selectedIndex(p), 2);
        const QImage after = third->grab().toImage();
        QCOMPARE(after.pixelColor(3, 3), QColor(0, 174, 239));
        QVERIFY(before != after);
    }

    void stripWidthFollowsTheButtons()
    {
        MultilingualPopup p;
        p.refreshCharacters({QStringLiteral("中"), QStringLiteral("中国")});
        UimButton* wide = p.buttons().at(1);
        QCOMPARE(p.buttons().at(0)->width(), 40);
        // A single character gets a width of 40; a longer text sets its own width plus 11. The
        // pair is centred in 320: a wide button of 51 would give a sum of 91 and a left edge of
        // (320 - 91) / 2 = 114.
        QCOMPARE(wide->width(), wide->GetTextWidth() + 11);
        QVERIFY(wide->width() > 40);
        const int sum = 40 + wide->width();
        auto* list = p.findChild<FlickList*>(QStringLiteral("EntryList"));
        QCOMPARE(list->geometry(), QRect((320 - sum) / 2, 0, sum, 45));

        p.refreshCharacters(numbered(8));
        // Eight buttons of 40 fill the 320 exactly, so no margin is left and the left edge is 0.
        QCOMPARE(list->geometry(), QRect(0, 0, 320, 45));
        QCOMPARE(p.findChild<QLabel*>(QStringLiteral("labelTextBackground"))->geometry(), QRect(0, 0, 320, 40));
    }
};

// The Q_OBJECT class is defined in this .cpp, so its moc output has to be included here, after the
// class.
VELMARIN_TEST_MAIN(TestMultilingualPopup)
#include "tst_multilingualpopup.moc"
