// The result pages of one sample on samples placed in the data manager: the
// number format of the values, what a sample that cannot be read leaves,
// the tab containers (geometry, tab texts, taps), the texture page in both
// modes, and the results page's thumbnails (scaling, enabling, debounce,
// preview switch).

#include "ClickableLabel.h"
#include "ColorPatch.h"
#include "DataManager.h"
#include "FlickButton.h"
#include "SampleDetailsPage.h"
#include "SampleDetailsPageContainerDNumber.h"
#include "SampleDetailsPageContainerTexture.h"
#include "SampleDetailsViewerD15.h"
#include "SampleDetailsViewerD45.h"
#include "SampleDetailsViewerTexture.h"
#include "SampleResultsPage.h"
#include "SampleTexturePage.h"
#include "StringTables.h"
#include "Sounds.h"
#include "TestSupport.h"
#include "UserParams.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <memory>

// Builds result pages and viewers as real widgets and compares their labels, geometry, tabs and
// signals with worked-out values. A sample goes from makeSample() through activate() into the
// DataManager singleton, and the page built afterwards is read back by object name or through its
// accessors. The number format, the preview and texture switches and the instrument model are
// process-wide settings, so init() sets them before each test and cleanup() empties the job list.
// A test that needs other settings or a sample puts them in place before it constructs the page.
Q_DECLARE_METATYPE(QVector<TEXTURE_PARAMETER_T>)

namespace {

// findChild() searches the whole tree below parent, not just its direct children. The result is
// null for a null parent, an unknown name or a child of another type; textOf() handles that, while
// the tests that call this directly use the pointer as it comes.
template <typename T>
T* child(QWidget* parent, const char* name)
{
    return parent ? parent->findChild<T*>(QLatin1String(name)) : nullptr;
}

// A missing label gives a marker text with its name instead of a crash, so a failed comparison
// says which label is gone and an empty label stays distinguishable from an absent one.
QString textOf(QWidget* parent, const char* name)
{
    auto* label = child<QLabel>(parent, name);
    return label ? label->text() : QStringLiteral("<no label %1>").arg(QLatin1String(name));
}

// A thumbnail as the service sends it, 56 x 78: red on top, blue at the
// bottom, so a cropped picture loses one of them.
QByteArray thumbnailBytes()
{
    QByteArray bytes;
    // Row by row, three bytes per pixel in the order red, green, blue: 56 x 78 x 3 = 13104 bytes.
    // Rows 0 to 7 are red, 70 to 77 blue and the rest black. thumbnailRow() relies on bands this
    // thick, because 8 rows shrink to about 4.5 when 78 rows become 44.
    for (int y = 0; y < Sample::kThumbnailSourceHeight; ++y) {
        for (int x = 0; x < Sample::kThumbnailSourceWidth; ++x) {
            const bool top = y < 8;
            const bool bottom = y >= Sample::kThumbnailSourceHeight - 8;
            bytes.append(char(top ? 255 : 0));
            bytes.append(char(0));
            bytes.append(char(bottom ? 255 : 0));
        }
    }
    return bytes;
}

// The values grow by 1 with the angle index, so a page that shows the wrong angle shows wrong
// numbers. Angle 3, for example, has L 43, a -131.3 and C 32.23. The angle count limits the curves
// only; thumbnails and textures are filled for every image angle.
Sample makeSample(unsigned int angles)
{
    Sample sample;
    sample.setNumAngleCurves(angles);
    for (unsigned int a = 0; a < angles; ++a) {
        sample.setLab(REFL_ANGLE_T(a), 40.0 + a, -134.3 + a, 12.5 + a);
        sample.setLch(REFL_ANGLE_T(a), 40.0 + a, 29.23 + a, 181.0 + a);
        QVector<double> curve(NUM_WAVELENGTHS, 0.2 + 0.05 * a);
        sample.setReflectances(REFL_ANGLE_T(a), curve.constData());
    }
    sample.setTimeStamp(QDateTime(QDate(2026, 3, 4), QTime(10, 20, 30)));
    for (int i = 0; i < NUM_OF_IMAGE_ANGLES; ++i) {
        sample.setThumbnailImage(thumbnailBytes(), IMAGE_ANGLE_T(i));
        // The arguments are not in the order of the rows on the page. For image angle 3 they are
        // 4.5, 5.3, 6.0 and 7.1, which the texture page shows as DC, SG, SD and SI; the constant
        // 9.0 shows up in none of its rows.
        sample.setTexture(1.5 + i, 2.3 + i, 3.0 + i, 4.1 + i, 9.0, IMAGE_ANGLE_T(i));
    }
    return sample;
}

// The order matters: the list has to be there before a job in it can be made active, and the job
// before its sample. The job is picked with 0, its place in the one-entry list, not with its
// database index 3.
void activate(const Sample& sample)
{
    Job job;
    job.setDBIndex(3);
    job.setName(QStringLiteral("Pages"));
    job.addSample(sample);
    DataManager* data = DataManager::instance();
    data->setJobList({job});
    data->setActiveJob(0);
    data->setActiveSample(0);
}

// Leaves neither a job nor an active index behind. The tests that run without a sample count on
// this, since they simply do not call activate().
void deactivate()
{
    DataManager::instance()->setJobList({});
    DataManager::instance()->setActiveJob(DataManager::kNoIndex);
}

// The tabs from top to bottom: (y, height, text, selected).
struct Tab {
    int y;
    int height;
    QString text;
};

// pageButtons() holds the tabs from bottom to top, so the loop runs backwards and entry 0 of the
// result is the topmost tab.
QVector<Tab> tabsOf(const SampleDetailsPageContainer* container)
{
    QVector<Tab> tabs;
    const QVector<FlickButton*>& buttons = container->pageButtons();
    for (int i = buttons.size() - 1; i >= 0; --i)
        tabs.append({buttons.at(i)->y(), buttons.at(i)->height(), buttons.at(i)->text()});
    return tabs;
}

// The selected tab is known only by the picture in its style sheet. The button index is turned
// round to count from the top: with 6 tabs, button 5 is tab 0. The result is -1 if no tab is
// selected, and the uppermost one if several are.
int selectedTab(const SampleDetailsPageContainer* container)
{
    const QVector<FlickButton*>& buttons = container->pageButtons();
    int selected = -1;
    for (int i = 0; i < buttons.size(); ++i) {
        if (buttons.at(i)->styleSheet().contains(QLatin1String("_select.png")))
            selected = buttons.size() - 1 - i;
    }
    return selected;
}

QStringList values(QWidget* page)
{
    QStringList out;
    for (const char* name : {"labelLStarValue", "labelaStarValue", "labelbStarValue", "labelCStarValue", "labelhStarValue"})
        out << textOf(page, name);
    return out;
}

// Captions are read along with the values because they change too: with texture parameters
// switched on, a row carries the parameter's name. A row with neither gives a bare "=".
QStringList textureRows(QWidget* page)
{
    QStringList out;
    const char* rows[][2] = {{"labelDC", "labelDCValue"},
                             {"labelSI", "labelSIValue"},
                             {"labelSD", "labelSDValue"},
                             {"labelSG", "labelSGValue"},
                             {"labelSA", "labelSAValue"}};
    for (const auto& row : rows)
        out << textOf(page, row[0]) + QLatin1Char('=') + textOf(page, row[1]);
    return out;
}

// The version matters only to the texture viewer's label test, which passes its own; the other
// tests take the default.
TEXTURE_PARAMETER_T parameter(const char* name, float value, const char* version = "1.2")
{
    TEXTURE_PARAMETER_T p;
    p.name = QLatin1String(name);
    p.value = value;
    p.version = QLatin1String(version);
    return p;
}

} // namespace

// Qt Test calls init() and cleanup() around every data row, not just around every test function,
// so a row that switches the model or the decimal point does not affect the next one.
class tst_SamplePages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        TestSupport::failOnUnexpectedWarnings();
        reTranslateStringTables();
    }

    // cleanup() does not put these settings back, so this is where they return to a known state.
    // The Kalmet model has six cameras with Diffuse as the last; rows that need five switch to
    // Orvex themselves.
    void init()
    {
        UserParams* params = UserParams::instance();
        params->setPrecision(2);
        params->setDecimalPoint(QStringLiteral("."));
        params->setDisplayPreviewImages(true);
        params->setDisplayTextureParameters(false);
        Instrument_Set_Model_Type(MODEL_REFINISH_KALMET);
    }

    // Also runs after a failed comparison, which leaves the test function early, so the sample is
    // removed in that case too.
    void cleanup() { deactivate(); }

    void valuesFollowTheNumberFormat_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("precision");
        QTest::addColumn<QString>("point");
        QTest::addColumn<QString>("text");
        QTest::newRow("precision 2, comma") << -134.3 << 2 << "," << "-134,30";
        QTest::newRow("precision 0: no point at all") << -134.3 << 0 << "," << "-134";
        QTest::newRow("precision 3, point") << 1.5 << 3 << "." << "1.500";
        QTest::newRow("no group separator") << 12345.678 << 1 << "." << "12345.7";
        QTest::newRow("longer decimal point text") << 0.25 << 2 << "·" << "0·25";
    }
    void valuesFollowTheNumberFormat()
    {
        QFETCH(double, value);
        QFETCH(int, precision);
        QFETCH(QString, point);
        QFETCH(QString, text);
        // The format has to be set before the value, since a page turns the number into text at
        // the moment it is set. The last comparison of this test depends on that: the text stays
        // as it was when the decimal point changes later.
        UserParams::instance()->setPrecision(precision);
        UserParams::instance()->setDecimalPoint(point);
        SampleDetailsPage page;
        page.set_h_Star(value);
        QCOMPARE(textOf(&page, "labelhStarValue"), text);
        SampleTexturePage texture(IMAGE_15);
        texture.setDC(value);
        QCOMPARE(textOf(&texture, "labelDCValue"), text);
        // A later format change reaches only values set afterwards.
        UserParams::instance()->setDecimalPoint(QStringLiteral("#"));
        QCOMPARE(textOf(&page, "labelhStarValue"), text);
    }

    void colourPagesShowTheSampleOrNothing_data()
    {
        QTest::addColumn<bool>("valid");
        QTest::newRow("valid sample: its values") << true;
        QTest::newRow("no valid sample: empty, no form numbers") << false;
    }
    void colourPagesShowTheSampleOrNothing()
    {
        // The row without a valid sample needs no setup of its own: the previous cleanup() has
        // left no active sample, and the viewer is built on that.
        QFETCH(bool, valid);
        if (valid)
            activate(makeSample(6));
        // One decimal instead of the two from init(), so rounding shows as well: C 32.23 appears
        // as 32.2. Set before the viewer is built, because its pages are filled during
        // construction.
        UserParams::instance()->setPrecision(1);
        SampleDetailsViewerD45 viewer;
        auto* container = qobject_cast<SampleDetailsPageContainerDNumber*>(viewer.pageContainer());
        QVERIFY(container);
        QCOMPARE(container->getNumberOfPages(), 6);
        // Page 3 is the 45° angle (index 3): L 43, a -131.3, b 15.5, C 32.23, h 184.
        const QStringList expected = valid ? QStringList{"43.0", "-131.3", "15.5", "32.2", "184.0"}
                                           : QStringList{"", "", "", "", ""};
        QCOMPARE(values(container->page(3)), expected);
        QCOMPARE(container->colorPatches().size(), 6);
        for (ColorPatch* patch : container->colorPatches())
            QCOMPARE(patch->getColor().isValid(), valid);

        SampleTexturePage texture(IMAGE_45);
        // The page for 45° is image angle 3, so DC is 1.5 + 3 = 4.5. Without a sample the four
        // captions stay and only the values are empty; the fifth row is empty in both cases.
        QCOMPARE(textureRows(&texture).join(QLatin1Char('|')),
                 valid ? QStringLiteral("DC=4.5|SI=7.1|SD=6.0|SG=5.3|=") : QStringLiteral("DC=|SI=|SD=|SG=|="));
    }

    void tabsDivideTheContainer_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QVector<int>>("tops");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("width");
        QTest::addColumn<QStringList>("texts");
        // Tabs of the colour viewers carry ten blanks in front of the angle, those of the texture
        // viewer none. The blanks belong to the text and are compared with it.
        const QString blanks(10, QLatin1Char(' '));
        const QChar deg(0x00B0);
        // Six tabs of 58 start at 1 and five tabs of 70 start at -1, so both columns end at 349 in
        // a container 350 high: 291 + 58 and 279 + 70.
        QTest::newRow("45° viewer: 6 tabs of 58")
            << 0 << QVector<int>{1, 59, 117, 175, 233, 291} << 58 << 108
            << QStringList{blanks + "-15" + deg, blanks + "15" + deg, blanks + "25" + deg, blanks + "45" + deg,
                           blanks + "75" + deg, blanks + "110" + deg};
        QTest::newRow("15° viewer: 5 tabs of 70")
            << 1 << QVector<int>{-1, 69, 139, 209, 279} << 70 << 108
            << QStringList{blanks + "-45" + deg, blanks + "-15" + deg, blanks + "15" + deg, blanks + "45" + deg,
                           blanks + "80" + deg};
        QTest::newRow("texture, 6 cameras: Diffuse last")
            << 2 << QVector<int>{1, 59, 117, 175, 233, 291} << 58 << 81
            << QStringList{QString("-45") + deg, QString("-15") + deg, QString("15") + deg, QString("45") + deg,
                           QString("80") + deg, "Diffuse"};
        QTest::newRow("texture, 5 cameras: no Diffuse")
            << 3 << QVector<int>{-1, 69, 139, 209, 279} << 70 << 81
            << QStringList{QString("-45") + deg, QString("-15") + deg, QString("15") + deg, QString("45") + deg,
                           QString("80") + deg};
    }
    void tabsDivideTheContainer()
    {
        QFETCH(int, kind);
        QFETCH(QVector<int>, tops);
        QFETCH(int, height);
        QFETCH(int, width);
        QFETCH(QStringList, texts);
        // Eleven angles instead of the usual six, because the 15° viewer has tabs, -45° and 80°,
        // that the 45° viewer does not have, and the patch colours are compared for each tab's
        // angle.
        activate(makeSample(11));
        // Has to come before the viewer is constructed. The model alone makes the difference
        // between kinds 2 and 3, which build the same viewer class.
        if (kind == 3)
            Instrument_Set_Model_Type(MODEL_REFINISH_ORVEX);
        std::unique_ptr<SampleDetailsViewer> viewer;
        if (kind == 0)
            viewer.reset(new SampleDetailsViewerD45);
        else if (kind == 1)
            viewer.reset(new SampleDetailsViewerD15);
        else
            viewer.reset(new SampleDetailsViewerTexture);
        SampleDetailsPageContainer* container = viewer->pageContainer();
        QCOMPARE(container->geometry(), QRect(0, 45, 320, 350));
        QCOMPARE(container->buttonWidth(), width);
        const QVector<Tab> tabs = tabsOf(container);
        // Compared first because a failed QCOMPARE leaves the function, which keeps the at() calls
        // in the loop within range.
        QCOMPARE(tabs.size(), tops.size());
        for (int i = 0; i < tabs.size(); ++i) {
            QCOMPARE(tabs.at(i).y, tops.at(i));
            QCOMPARE(tabs.at(i).height, height);
            QCOMPARE(tabs.at(i).text, texts.at(i));
        }
        QCOMPARE(selectedTab(container), 0);
        QCOMPARE(container->page(0)->x(), width);
        // The cast gives null for the texture container, so the patch checks run for the two
        // colour viewers only.
        if (auto* numbers = qobject_cast<SampleDetailsPageContainerDNumber*>(container)) {
            // The patch sits on its tab, coloured as the tab's angle.
            const Sample sample = DataManager::instance()->getActiveSampleObject();
            for (int i = 0; i < tabs.size(); ++i) {
                ColorPatch* patch = numbers->colorPatches().at(i);
                // A square of 34 centred on the tab's height: the first tab of 58 starts at 1, so
                // the patch lies at 1 + 29 - 17 = 13. Patches and angles are in order from top to
                // bottom, unlike the page buttons.
                QCOMPARE(patch->geometry(), QRect(20, tops.at(i) + height / 2 - 17, 34, 34));
                QCOMPARE(patch->getColor(), sample.getColor(numbers->buttonAngles().at(i)));
            }
        }
    }

    void tappingATabSelectsItsPage_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("tab");
        QTest::newRow("another tab: the page jumps") << 0 << 4;
        QTest::newRow("the current tab again: same page, still announced") << 2 << 2;
    }
    void tappingATabSelectsItsPage()
    {
        QFETCH(int, from);
        QFETCH(int, tab);
        activate(makeSample(6));
        SampleDetailsViewerD45 viewer;
        viewer.show();
        SampleDetailsPageContainer* container = viewer.pageContainer();
        // Done before the spies exist, so that whatever this call emits is not counted as an
        // effect of the tap.
        container->onSelectPage(from);
        QSignalSpy sounds(container, &VelmarinPanel::playASound);
        QSignalSpy changed(container, &PageContainer::changedPages);
        // A copy, not a reference, because the tap replaces the container's buttons. After the tap
        // the old pointers are only compared, not followed.
        const QVector<FlickButton*> before = container->pageButtons();
        FlickButton* button = before.at(before.size() - 1 - tab);
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
        QCOMPARE(sounds.count(), 1);
        QCOMPARE(sounds.first().first().value<SOUNDS>(), eSoundButtonClick);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.first().first().toInt(), tab);
        QCOMPARE(container->getCurrentPage(), tab);
        // The current page lies at the container's top; the tabs were redrawn.
        QCOMPARE(container->page(tab)->mapTo(container, QPoint(0, 0)).y(), 0);
        // Holds for a tap on the current tab too: the buttons are replaced even though the page
        // stays the same.
        QVERIFY(container->pageButtons() != before);
        QCOMPARE(selectedTab(container), tab);
    }

    // The container is 350 high, so its half is 175: a drag of 200 goes beyond it and changes the
    // page, one of 60 does not. Dragging up has a negative distance and leads to the higher page
    // number.
    void swipeSnapsToTheNeighbour_data()
    {
        QTest::addColumn<int>("drag");
        QTest::addColumn<int>("page");
        QTest::newRow("up past the centre: next page") << -200 << 3;
        QTest::newRow("down past the centre: previous page") << 200 << 1;
        QTest::newRow("short drag: back to the same page") << -60 << 2;
    }
    void swipeSnapsToTheNeighbour()
    {
        QFETCH(int, drag);
        QFETCH(int, page);
        activate(makeSample(6));
        SampleDetailsViewerD45 viewer;
        viewer.show();
        SampleDetailsPageContainer* container = viewer.pageContainer();
        container->onSelectPage(2);
        QSignalSpy sounds(container, &VelmarinPanel::playASound);
        QSignalSpy changed(container, &PageContainer::changedPages);
        // On the page itself (a swipe is the container's, whatever it starts on).
        const QPoint start(200, 175);
        QTest::mousePress(container, Qt::LeftButton, Qt::NoModifier, start);
        const int steps = 10;
        for (int i = 1; i <= steps; ++i) {
            // The moves are built by hand with the left button held, which makes them a drag. For
            // -200 the offsets are -20, -40 and so on; the tenth is the full distance, where the
            // release follows.
            QMouseEvent move(QEvent::MouseMove, start + QPoint(0, drag * i / steps), Qt::LeftButton, Qt::LeftButton,
                             Qt::NoModifier);
            QCoreApplication::sendEvent(container, &move);
        }
        QTest::mouseRelease(container, Qt::LeftButton, Qt::NoModifier, start + QPoint(0, drag));
        // The short drag announces a page as well, namely the one it falls back to.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.first().first().toInt(), page);
        // The page is announced at the release but then slides into place, so its position is
        // polled rather than compared once.
        QTRY_COMPARE(container->page(page)->mapTo(container, QPoint(0, 0)).y(), 0);
        QCOMPARE(container->slideTimeMs(), 100);
        // Unlike a tap on a tab, a swipe makes no button sound.
        QCOMPARE(sounds.count(), 0);
    }

    // C goes before SG whatever the order in the list, names keep their spelling, other names are
    // dropped, and rows fill from the top without gaps. The two decimals come from init(). Passing
    // the list as a test column needs the metatype declared at the top.
    void textureParametersByName_data()
    {
        QTest::addColumn<QVector<TEXTURE_PARAMETER_T>>("parameters");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("sg then c, lower case: c first")
            << QVector<TEXTURE_PARAMETER_T>{parameter("sg", 7.5f), parameter("c", 1.25f)}
            << QStringList{"c=1.25", "sg=7.50", "=", "=", "="};
        QTest::newRow("only SG: in the first row")
            << QVector<TEXTURE_PARAMETER_T>{parameter("SG", 3.0f)} << QStringList{"SG=3.00", "=", "=", "=", "="};
        QTest::newRow("two C: the later wins")
            << QVector<TEXTURE_PARAMETER_T>{parameter("C", 1.0f), parameter("SparkleArea", 8.0f), parameter("C", 2.0f)}
            << QStringList{"C=2.00", "=", "=", "=", "="};
        QTest::newRow("the service's four: C and SG")
            << QVector<TEXTURE_PARAMETER_T>{parameter("SparkleIntensity", 4.0f), parameter("C", 1.5f),
                                            parameter("SparkleArea", 8.0f), parameter("SG", 2.5f)}
            << QStringList{"C=1.50", "SG=2.50", "=", "=", "="};
        QTest::newRow("no C and no SG: empty")
            << QVector<TEXTURE_PARAMETER_T>{parameter("SparkleArea", 8.0f)} << QStringList{"=", "=", "=", "=", "="};
    }
    void textureParametersByName()
    {
        QFETCH(QVector<TEXTURE_PARAMETER_T>, parameters);
        QFETCH(QStringList, rows);
        Sample sample = makeSample(6);
        sample.setTextureParameters(parameters, IMAGE_NEG_15);
        activate(sample);
        // Set before the page is built. The sample still has its DC, SI, SD and SG numbers from
        // makeSample(), and the expected rows show that none of them appears in this mode.
        UserParams::instance()->setDisplayTextureParameters(true);
        SampleTexturePage page(IMAGE_NEG_15);
        QCOMPARE(textureRows(&page), rows);
    }

    // Versions differ by angle: 1.2 for the first tab, -45°, and 2.0 for the third, 15°. The
    // second tab, -15°, has no parameters. That makes it visible which angle the label was last
    // taken from.
    void textureViewerLabelFollowsTheTab()
    {
        Sample sample = makeSample(6);
        sample.setTextureParameters({parameter("C", 1.0f, "1.2")}, IMAGE_NEG_45);
        sample.setTextureParameters({parameter("C", 1.0f, "2.0")}, IMAGE_15);
        activate(sample);
        UserParams::instance()->setDisplayTextureParameters(true);
        SampleDetailsViewerTexture viewer;
        viewer.show();
        auto* label = child<QLabel>(&viewer, "labelIllumObs");
        QCOMPARE(label->text(), QStringLiteral("1.2"));
        QVERIFY(!child<QWidget>(&viewer, "BtnPageRight")->isVisibleTo(&viewer));
        const QVector<FlickButton*> tabs = viewer.pageContainer()->pageButtons();
        QTest::mouseClick(tabs.at(tabs.size() - 1 - 2), Qt::LeftButton);
        QCOMPARE(label->text(), QStringLiteral("2.0"));
        // An angle without parameters keeps the label.
        const QVector<FlickButton*> again = viewer.pageContainer()->pageButtons();
        // The list has been fetched again because the first tap replaced the buttons, so the
        // pointers in tabs are out of date. Tab 1 from the top is button 4 of 6.
        QTest::mouseClick(again.at(again.size() - 1 - 1), Qt::LeftButton);
        QCOMPARE(label->text(), QStringLiteral("2.0"));
    }

    void thumbnailRow_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<QVector<int>>("lefts");
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("lastCaption");
        // Thumbnails are 7 pixels apart in both forms: 10 + 44 + 7 = 61, and 6 + 56 + 7 = 69.
        QTest::newRow("6 cameras, 44 px") << int(MODEL_REFINISH_KALMET) << QVector<int>{10, 61, 112, 163, 214, 265}
                                          << 44 << "Diffuse";
        QTest::newRow("5 cameras, 56 px") << int(MODEL_REFINISH_ORVEX) << QVector<int>{6, 69, 132, 195, 258} << 56
                                          << QString("80%1").arg(QChar(0x00B0));
    }
    void thumbnailRow()
    {
        QFETCH(int, model);
        QFETCH(QVector<int>, lefts);
        QFETCH(int, size);
        QFETCH(QString, lastCaption);
        Instrument_Set_Model_Type(MODEL_TYPES_T(model));
        activate(makeSample(6));
        SampleResultsPage page;
        QCOMPARE(page.thumbnails().size(), lefts.size());
        for (int i = 0; i < lefts.size(); ++i) {
            ClickableLabel* thumbnail = page.thumbnails().at(i);
            QCOMPARE(thumbnail->geometry(), QRect(lefts.at(i), 311, size, size));
            // Stays disabled here because no signal has yet told the page that the images are
            // loaded.
            QVERIFY(!thumbnail->isEnabled());
            // The whole 56 x 78 picture, scaled into the square: both the
            // red top and the blue bottom are there.
            const QImage shown = thumbnail->pixmap(Qt::ReturnByValue).toImage();
            QCOMPARE(shown.height(), size);
            // The proportions are kept, so the picture is narrower than its square: 44 x 56 / 78
            // is about 32 pixels.
            QVERIFY(shown.width() < size);
            // One row in from the edge and in the middle column, well inside the coloured band.
            // The limit of 200 instead of 255 leaves room for colours blended by the scaling.
            QVERIFY(qRed(shown.pixel(shown.width() / 2, 1)) > 200);
            QVERIFY(qBlue(shown.pixel(shown.width() / 2, shown.height() - 2)) > 200);
            QCOMPARE(page.thumbnailLabels().at(i)->x(), lefts.at(i) - 3);
        }
        QCOMPARE(page.thumbnailLabels().last()->text(), lastCaption);
    }

    void thumbnailTapsWaitForTheImagesAndDebounce()
    {
        activate(makeSample(6));
        SampleResultsPage page;
        page.show();
        QSignalSpy opened(&page, &SampleResultsPage::gotoImageViewScreen);
        ClickableLabel* third = page.thumbnails().at(3);
        auto* zoom = child<ClickableLabel>(&page, "BtnZoomIn");
        QVERIFY(zoom->isVisibleTo(&page));
        QTest::mouseClick(third, Qt::LeftButton);
        QTest::mouseClick(zoom, Qt::LeftButton);
        QCOMPARE(opened.count(), 0);

        // No images are really loaded; the signal alone makes the page enable its thumbnails and
        // the zoom button. The two taps before it have to go unnoticed.
        emit DataManager::instance()->loadCurrentSamplesImagesComplete();
        QVERIFY(third->isEnabled() && zoom->isEnabled());
        // Set to another angle first, so that IMAGE_45 afterwards can only come from the tap on
        // thumbnail 3.
        DataManager::instance()->setActiveImage(IMAGE_NEG_45);
        QTest::mouseClick(third, Qt::LeftButton);
        QCOMPARE(opened.count(), 1);
        QCOMPARE(DataManager::instance()->getActiveImage(), IMAGE_45);
        // A second tap while the debounce runs does nothing.
        QVERIFY(page.debounceTimer().isActive());
        QCOMPARE(page.debounceTimer().interval(), 200);
        QVERIFY(!third->isEnabled());
        // A different thumbnail from the one tapped before, as the debounce holds for the row and
        // not just for the tapped picture.
        QTest::mouseClick(page.thumbnails().at(1), Qt::LeftButton);
        QCOMPARE(opened.count(), 1);
        // Polls while the event loop runs, so the 200 ms timer can fire and enable the thumbnails
        // again.
        QTRY_VERIFY(third->isEnabled());
        // The zoom-in button opens image angle 2, whatever was looked at.
        QTest::mouseClick(zoom, Qt::LeftButton);
        QCOMPARE(opened.count(), 2);
        QCOMPARE(DataManager::instance()->getActiveImage(), IMAGE_15);
    }

    void previewOffShowsThumbnailsThatDoNotOpen()
    {
        UserParams::instance()->setDisplayPreviewImages(false);
        activate(makeSample(6));
        SampleResultsPage page;
        page.show();
        QSignalSpy opened(&page, &SampleResultsPage::gotoImageViewScreen);
        emit DataManager::instance()->loadCurrentSamplesTexturesAndImagesComplete();
        QVERIFY(!child<QWidget>(&page, "BtnZoomIn")->isVisible());
        for (int i = 0; i < page.thumbnails().size(); ++i) {
            // Checked afresh on each turn, after the earlier thumbnails were tapped: with the
            // preview off, a tap neither opens anything nor starts the debounce that would disable
            // the row.
            QVERIFY(page.thumbnails().at(i)->isVisible() && page.thumbnails().at(i)->isEnabled());
            QVERIFY(page.thumbnailLabels().at(i)->isVisible());
            QTest::mouseClick(page.thumbnails().at(i), Qt::LeftButton);
        }
        QCOMPARE(opened.count(), 0);
    }
};

VELMARIN_TEST_MAIN(tst_SamplePages)
#include "tst_samplepages.moc"
