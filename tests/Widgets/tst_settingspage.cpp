// The settings page base on its own: its name, the icon beside the title,
// the back button and what setEnabled reaches.

#include "FakeClock.h"
#include "FlickList.h"
#include "KLabel.h"
#include "SettingsPage.h"
#include "SoundRecorder.h"
#include "TestSupport.h"
#include "XPushButton.h"

#include <QLabel>
#include <QPointer>
#include <QSignalMapper>
#include <QSignalSpy>

#include <memory>

namespace {
// A page that adds nothing visible to the base: it inherits the constructors and leaves
// onUpdatePage empty, so what the tests see is the base's own work. The two extra methods let a
// test read the signal mapper and replace it.
class PlainPage : public SettingsPage
{
    Q_OBJECT
public:
    using SettingsPage::SettingsPage;
    void onUpdatePage() override {}
    QSignalMapper* mapper() const { return m_signalMapper; }
    void newMapper() { refreshSignalMapper(); }
};

// The lookup goes by object name and gives null when no label matches. The tests use the result
// unchecked, so a renamed child shows up as a crash, not as a failed comparison.
KLabel* title(SettingsPage* page)
{
    return page->findChild<KLabel*>(QStringLiteral("labelSubHeader"));
}

QLabel* icon(SettingsPage* page)
{
    return page->findChild<QLabel*>(QStringLiteral("labelIcon"));
}

XPushButton* back(SettingsPage* page)
{
    return page->findChild<XPushButton*>(QStringLiteral("BtnBack"));
}
} // namespace

class tst_SettingsPage : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<SoundRecorder> m_recorder;

private slots:
    void initTestCase()
    {
        TestSupport::failOnUnexpectedWarnings();
        m_recorder = std::make_unique<SoundRecorder>();
    }

    void cleanupTestCase()
    {
        QVERIFY(m_recorder->silence());
    }

    void objectName_data()
    {
        // Picks the constructor by its number of arguments: 3 takes title, icon and parent, 2
        // takes title and parent, 1 takes the parent alone.
        QTest::addColumn<int>("arguments");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("name");
        QTest::newRow("title and icon: named after the title") << 3 << "Power" << "SettingsPowerPage";
        QTest::newRow("a translated title names the page in that language") << 3 << QStringLiteral("Énergie")
                                                                             << QStringLiteral("SettingsÉnergiePage");
        // The name is "Settings", the title as it stands and "Page" joined together, so spaces and
        // the line break end up in the object name as well.
        QTest::newRow("a two-line title keeps its break") << 3 << "Power Saving\nOptions"
                                                          << "SettingsPower Saving\nOptionsPage";
        QTest::newRow("title only: the form's name") << 2 << "Database" << "SettingsPage";
        QTest::newRow("no title: the form's name") << 1 << QString() << "SettingsPage";
    }
    void objectName()
    {
        QFETCH(int, arguments);
        QFETCH(QString, title);
        QFETCH(QString, name);
        std::unique_ptr<PlainPage> page;
        if (arguments == 3)
            page = std::make_unique<PlainPage>(title, QStringLiteral(":/Assets/settings_icon.png"), nullptr);
        else if (arguments == 2)
            page = std::make_unique<PlainPage>(title, nullptr);
        else
            page = std::make_unique<PlainPage>(nullptr);
        QCOMPARE(page->objectName(), name);
        QCOMPARE(page->size(), QSize(335, 480));
        // The leading colons are needed because the fetched title variable hides the helper
        // function of that name. With no title given, the label falls back to "Settings".
        QCOMPARE(::title(page.get())->text(), arguments == 1 ? QStringLiteral("Settings") : title);
    }

    void iconSitsFivePixelsLeftOfTheWidestLine_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("shrunk");
        QTest::newRow("one line") << "Power" << false;
        QTest::newRow("two lines, the second wider") << "Power\nSaving Options" << false;
        QTest::newRow("two lines, the first wider") << "Measurement\nOptions" << false;
        QTest::newRow("shrunk to fit: measured in the shrunk font")
            << "Extraordinarily long settings heading\nthat never fits\ninto three lines\nor four" << true;
    }
    void iconSitsFivePixelsLeftOfTheWidestLine()
    {
        QFETCH(QString, title);
        QFETCH(bool, shrunk);
        PlainPage page(title, QStringLiteral(":/Assets/settings_measure_icon.png"), nullptr);
        KLabel* label = ::title(&page);
        // Makes sure the row tests what it claims: the last title must really have been shrunk,
        // and the others must not.
        QCOMPARE(label->font().pointSize() < label->defaultFont().pointSize(), shrunk);

        // The width is taken in the font the label ended up with. Measured in the default font, a
        // shrunk title would seem wider and the icon would be expected too far left.
        const QFontMetrics shownFont(label->font());
        int widest = 0;
        for (const QString& line : title.split(QLatin1Char('\n')))
            widest = qMax(widest, shownFont.horizontalAdvance(line));
        // The middle of the title area, 62 + 99 = 161.
        const int titleCentre = 62 + 198 / 2;
        const QRect iconBox = icon(&page)->geometry();
        QCOMPARE(iconBox.size(), QSize(40, 66));
        QCOMPARE(iconBox.y(), 0);
        // QRect::right() is one less than the true edge, hence the + 1. A widest line of 80 pixels
        // starts at 161 - 40 = 121, so right() has to be 115.
        QCOMPARE(iconBox.right() + 1 + 5, titleCentre - widest / 2);

        // A new title moves the icon again.
        page.setTitle(QStringLiteral("X"));
        // The font is read again, since the new title may be shown in another size than the old
        // one.
        QCOMPARE(icon(&page)->geometry().right() + 1 + 5,
                 titleCentre - QFontMetrics(label->font()).horizontalAdvance(QStringLiteral("X")) / 2);
    }

    void backPlaysTheClickAndAsksForThePreviousPage()
    {
        TestSupport::FakeClock clock;
        QWidget parent;
        auto* page = new PlainPage(QStringLiteral("Power"), QStringLiteral(":/Assets/settings_icon.png"), &parent);
        parent.show();
        QSignalSpy previous(page, &SettingsPage::previousPage);
        const int plays = m_recorder->plays().size();
        // childAt returns the topmost visible child at that point, so the parent has to be shown
        // first.
        QVERIFY(parent.childAt(30, 33) == back(page)); // above the icon and the header
        QTest::mouseClick(back(page), Qt::LeftButton);
        QCOMPARE(previous.count(), 1);
        // The recorder is shared by the whole class, so plays are counted from the number before
        // the click. The sound may come after the click returns, hence the wait.
        QTRY_COMPARE(m_recorder->plays().size(), plays + 1);
    }

    void setEnabledReachesOnlyBackButtonAndList()
    {
        TestSupport::FakeClock clock;
        PlainPage page(QStringLiteral("Power"), QStringLiteral(":/Assets/settings_icon.png"), nullptr);
        page.show();
        QSignalSpy previous(&page, &SettingsPage::previousPage);
        page.setEnabled(false);
        // The page itself stays enabled; disabling it would take its other children along.
        QVERIFY(page.isEnabled());
        QVERIFY(!back(&page)->isEnabled());
        QVERIFY(!page.getSettingsList()->isEnabled());
        QTest::mouseClick(back(&page), Qt::LeftButton);
        QCOMPARE(previous.count(), 0);

        page.setEnabled(true);
        clock.advance(1000);
        QTest::mouseClick(back(&page), Qt::LeftButton);
        QCOMPARE(previous.count(), 1);
    }

    void hiddenBackButtonIsDisabledToo()
    {
        PlainPage page(QStringLiteral("Power"), nullptr);
        page.show();
        page.setBackButtonVisible(false);
        QVERIFY(back(&page)->isHidden());
        QVERIFY(!back(&page)->isEnabled());
        page.setBackButtonVisible(true);
        // isVisible is true only while the page is shown too, which is why the page is shown at
        // the start.
        QVERIFY(back(&page)->isVisible());
        QVERIFY(back(&page)->isEnabled());
    }

    void refreshedMapperReplacesTheOldOne()
    {
        PlainPage page(nullptr);
        QVERIFY(!page.mapper());
        page.newMapper();
        // The QPointer turns null when the mapper is destroyed. No events run between the refresh
        // and the check, so the old mapper has to be deleted at once, not by deleteLater.
        QPointer<QSignalMapper> first = page.mapper();
        QVERIFY(first && first->parent() == &page);
        page.newMapper();
        QVERIFY(!first);
        QVERIFY(page.mapper());
    }
};

VELMARIN_TEST_MAIN(tst_SettingsPage)
#include "tst_settingspage.moc"
