// The sample view and the image viewer against a real service-sim, opened by
// a tap on a sample row of the job details screen, on samples measured on
// the 6-angle (six cameras) and the 11-angle model (five cameras): the pages
// for each combination of the display switches and their outer arrows, one
// texture viewer however often the textures load, the image viewer's pages,
// arrows and dots, deleting the sample (the service refusing it, the list
// re-read under the request), and the averaged sample's view across
// re-reads of its job. Renders the screens
// when VELMARIN_SCREENSHOT_DIR is set.

#include "ApplicationCore.h"
#include "BackEndStart.h"
#include "ClickableLabel.h"
#include "Commands.h"
#include "DataManager.h"
#include "DeleteSamplePopup.h"
#include "FlickList.h"
#include "GUIAPI.h"
#include "HorizontalPageContainer.h"
#include "ImageViewScreen.h"
#include "Job.h"
#include "JobGoneNotice.h"
#include "JobListScreen.h"
#include "JobMeasureScreen.h"
#include "JobOutCommands.h"
#include "NotificationPopup.h"
#include "QueuedSpy.h"
#include "SampleColorStrip.h"
#include "SampleDetailsPageContainer.h"
#include "SampleDetailsViewerD15.h"
#include "SampleDetailsViewerD45.h"
#include "SampleDetailsViewerTexture.h"
#include "SampleListSelectionItem.h"
#include "SampleResultsPage.h"
#include "SampleViewPageContainer.h"
#include "SampleViewScreen.h"
#include "ScreenMaster.h"
#include "ServiceSimRunner.h"
#include "SoundRecorder.h"
#include "SpinnyCircle.h"
#include "SystemOutCommands.h"
#include "TestSupport.h"
#include "ThreadCall.h"
#include "UserParams.h"
#include "XPushButton.h"

#include <QLabel>
#include <QListWidgetItem>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// The first line of the script the service-sim is started with in initTestCase(); the limit on
// jobs is joined to it as a second line.
const char kValidCalibration[] = "calibration external 100000 2024-02-28T17:45:12 0 24.5";
const char kSampleQuery[] = "received 0x41000100";
// Kept as text because the simulator's control lines "received" and "last" are put together as
// strings. Where a test asks m_sim.history() instead, the same command is written as the number
// 0x41000110.
const char kDeleteSample[] = "0x41000110";

// Reads the name from the meta object of the screen on top, so a comparison that fails prints
// which screen was there instead. There must be a current screen: the pointer is used unchecked.
QString topClass(const ScreenMaster& master)
{
    return QString::fromLatin1(master.currentScreen()->metaObject()->className());
}

// Searches the whole tree below the parent for a widget of both this object name and type T. A
// null parent gives null, so a lookup can be written straight on the result of sampleView() or
// imageView().
template <typename T>
T* child(QWidget* parent, const char* name)
{
    return parent ? parent->findChild<T*>(QLatin1String(name)) : nullptr;
}

// One word per page: its kind, then "<" and ">" for the arrows it shows.
QStringList describe(SampleViewPageContainer* container)
{
    QStringList out;
    for (int i = 0; i < container->getNumberOfPages(); ++i) {
        QWidget* page = container->page(i);
        // Stays "?" for a page of none of the four known classes, so that a new kind of page fails
        // the comparison visibly instead of dropping out of the list.
        QString kind = QStringLiteral("?");
        if (qobject_cast<SampleResultsPage*>(page))
            kind = QStringLiteral("results");
        else if (qobject_cast<SampleDetailsViewerD45*>(page))
            kind = QStringLiteral("45");
        else if (qobject_cast<SampleDetailsViewerD15*>(page))
            kind = QStringLiteral("15");
        else if (qobject_cast<SampleDetailsViewerTexture*>(page))
            kind = QStringLiteral("texture");
        auto* left = child<QWidget>(page, "BtnPageLeft");
        auto* right = child<QWidget>(page, "BtnPageRight");
        // Visibility is asked relative to the page, not to the window: isVisible() would also
        // depend on whether the page's ancestors are shown. A hidden or a disabled arrow counts as
        // none, so a middle page with both arrows in use reads "<45>" and the last one "<45".
        const bool hasLeft = left && left->isVisibleTo(page) && left->isEnabled();
        const bool hasRight = right && right->isVisibleTo(page) && right->isEnabled();
        out << QStringLiteral("%1%2%3").arg(hasLeft ? QStringLiteral("<") : QString(), kind,
                                            hasRight ? QStringLiteral(">") : QString());
    }
    return out;
}

} // namespace

// The simulator and the back end live as long as the test class, the ScreenMaster for one row.
// Jobs, the user parameters and the data manager's selection therefore outlast a row, and init()
// and openDetails() set them anew. Helpers with check macros return void, since those macros leave
// the function without a value.
class tst_SampleViewScreen : public QObject
{
    Q_OBJECT

private:
    // One simulator for the whole class. Its count of received commands runs on from row to row,
    // which is why the tests take a count first and compare against the difference.
    ServiceSimRunner m_sim;
    std::unique_ptr<SoundRecorder> m_recorder;
    // Built in init() and destroyed in cleanup(). Screens belong to one row, so a pointer to one
    // must not be carried into the next; within a row the tests hold them in a QPointer where the
    // screen may close.
    std::unique_ptr<ScreenMaster> m_master;

    // Relies on the job list being the bottom of the stack, with the details directly above it at
    // index 1, where details() looks.
    JobListScreen* jobList() const { return qobject_cast<JobListScreen*>(m_master->screens().first()); }
    // Found by its place in the stack and not by being on top, so it also answers while the sample
    // view or the image viewer lies over the details. Null while the job list is alone.
    JobMeasureScreen* details() const
    {
        const QList<QWidget*> screens = m_master->screens();
        return screens.size() > 1 ? qobject_cast<JobMeasureScreen*>(screens.at(1)) : nullptr;
    }
    // Goes by the screen on top: null as soon as something else covers the sample view, even
    // though that still exists below. Tests that open another screen over it keep their own
    // pointer.
    SampleViewScreen* sampleView() const { return qobject_cast<SampleViewScreen*>(m_master->currentScreen()); }
    ImageViewScreen* imageView() const { return qobject_cast<ImageViewScreen*>(m_master->currentScreen()); }

    // Takes the number from the second word of the answer: "OK 3" gives 3. An answer that does not
    // begin with "OK " gives -1, which no real count can equal, because a function returning int
    // cannot use the check macros.
    int simCount(const QString& line) const
    {
        const QString answer = m_sim.sendControl(line);
        return answer.startsWith(QLatin1String("OK ")) ? answer.section(QLatin1Char(' '), 1, 1).toInt() : -1;
    }

    // The model the service reports, and the program's idea of it.
    void useModel(int model)
    {
        // The service has to be switched first: the next call makes the program determine the
        // model again, and the last line checks that both now agree. Model 1 is the 11-angle one;
        // the other model used here is 2, with 6 angles.
        QVERIFY(m_sim.sendControl(QStringLiteral("set device.model %1").arg(model)).startsWith(QLatin1String("OK")));
        Instrument_Determine_Model_Type();
        QCOMPARE(int(Instrument_Get_Model_Type()), model == 1 ? int(MODEL_REFINISH_ORVEX) : int(MODEL_REFINISH_KALMET));
    }

    // A fresh job of three samples measured on the model, its details open.
    void openDetails(int model, const QStringList& lines = {QStringLiteral("job-add f1 Door samples=3")})
    {
        // The model comes before the jobs, since the simulator makes their samples for the model
        // set at that time. pagesFollowTheSwitches() checks this by the number of curves.
        useModel(model);
        // The list has to be seen empty before a job is added. Without that wait, the single job
        // left by the row before would satisfy the wait for one job below, and the test would go
        // on with the old job.
        QCOMPARE(CmdOut_DeleteJob(QString()), STATUS_T(STATUS_OK));
        QTRY_COMPARE_WITH_TIMEOUT(DataManager::instance()->getAllJobs().size(), 0, 10000);
        for (const QString& line : lines)
            QVERIFY2(m_sim.sendControl(line).startsWith(QLatin1String("OK")), qPrintable(line));
        QTRY_COMPARE_WITH_TIMEOUT(DataManager::instance()->getAllJobs().size(), 1, 10000);
        DataManager::instance()->setActiveJob(0);
        QVERIFY(m_master->onAddScreenToStack(JOB_MEASURE_SCREEN_ID));
        // Opened means that the spinner is gone and a row is there. A job with an average lists
        // that one under kAveragedSampleIndex, so either this row or the one of sample 0 will do.
        QTRY_VERIFY_WITH_TIMEOUT(details() && !details()->spinner()->isVisibleTo(details())
                                     && (rowOf(0) || rowOf(Job::kAveragedSampleIndex)),
                                 10000);
    }

    // Looks the row up by the sample index it carries and not by its place in the list. Items
    // whose widget is of another class are passed over; with no details open or no such row the
    // result is null, so it can be polled inside a QTRY macro.
    SampleListSelectionItem* rowOf(int sampleIndex) const
    {
        FlickList* list = details() ? details()->sampleList() : nullptr;
        for (int i = 0; list && i < list->count(); ++i) {
            auto* row = qobject_cast<SampleListSelectionItem*>(list->itemWidget(list->item(i)));
            if (row && row->sampleIndex() == sampleIndex)
                return row;
        }
        return nullptr;
    }

    // Taps the sample's row; the sample view is on top afterwards.
    void openSample(int sampleIndex)
    {
        SampleListSelectionItem* row = rowOf(sampleIndex);
        QVERIFY(row);
        details()->sampleList()->scrollToItem(details()->sampleList()->item(details()->sampleList()->count() - 1));
        // The point is counted from the row's own top left corner; without one, QTest would click
        // the middle of the row.
        QTest::mouseClick(row, Qt::LeftButton, Qt::NoModifier, QPoint(150, 40));
        // Compared without waiting: the tap opens the view before the click returns.
        // pagesFollowTheSwitches() builds on this when it reads the pages ahead of the texture
        // load.
        QCOMPARE(topClass(*m_master), QStringLiteral("SampleViewScreen"));
    }

    // Two loads end independently of each other. The texture viewer appears in the container once
    // the textures are there, and the thumbnails of the results page are enabled once their images
    // are. The caller says whether textures are switched on, since waiting for a viewer that is
    // not going to come would run into the timeout.
    void waitForLoads(bool texture)
    {
        SampleViewPageContainer* container = sampleView()->pageContainer();
        if (texture)
            QTRY_VERIFY_WITH_TIMEOUT(container->textureViewer(), 10000);
        // With the rainbow switch off the first page is not a results page, and there are no
        // thumbnails to wait for.
        if (auto* results = qobject_cast<SampleResultsPage*>(container->page(0)))
            QTRY_VERIFY_WITH_TIMEOUT(results->thumbnails().first()->isEnabled(), 10000);
    }

    void shoot(const QString& name)
    {
        const QString dir = qEnvironmentVariable("VELMARIN_SCREENSHOT_DIR");
        if (dir.isEmpty())
            return;
        // Delivers what is still queued for the widgets, so that the picture shows the state the
        // test has just reached.
        QCoreApplication::processEvents();
        QVERIFY(m_master->grab().save(dir + QLatin1Char('/') + name));
    }

    // To be called before the sample view is opened, because the pages are built together with
    // that screen. init() switches all three on again for the next row.
    void setSwitches(bool rainbow, bool labch, bool texture)
    {
        UserParams* params = UserParams::instance();
        params->setDisplayRainbow(rainbow);
        params->setDisplayLABCH(labch);
        params->setDisplayTexture(texture);
    }

private slots:
    void initTestCase()
    {
        TestSupport::failOnUnexpectedWarnings();
        TestSupport::makeTemporaryDeviceRoot();
        // Qt can only deliver a signal's arguments across threads if their types are registered,
        // so both registrations come before the back end starts.
        registerQueuedMetaTypes();
        registerWidgetQueuedMetaTypes();
        m_recorder = std::make_unique<SoundRecorder>();
        QVERIFY(m_sim.start(QStringList{QString::fromLatin1(kValidCalibration), QStringLiteral("set jobs.max 1000")}
                                .join(QLatin1Char('\n'))));
        // The port is known only once the simulator runs, and the back end connects to what is set
        // here. So the order is simulator, address and port, then startBackEnd().
        setIpAddress(QStringLiteral("127.0.0.1"));
        setIpPort(m_sim.port());
        Commands::instance()->setWatchdogInterval(100);
        startBackEnd();
    }

    void init()
    {
        TestSupport::allowWarning(QRegularExpression(QStringLiteral("does not support grabbing the keyboard")));
        // Set, like the parameters below, before the ScreenMaster is made, since the job list is
        // the first screen of its stack.
        JobListScreen::setInitDelay(50);
        UserParams* params = UserParams::instance();
        params->setAllowSync(false);
        params->setDisplayPreviewImages(true);
        params->setDisplayTextureParameters(false);
        setSwitches(true, true, true);
        m_master.reset(new ScreenMaster);
        m_master->show();
        // A row begins only when the data manager has its data and the job list has finished its
        // own start, so openDetails() does not work against a list still being set up.
        QTRY_VERIFY_WITH_TIMEOUT(DataManager::instance()->getDataInitialized(), 15000);
        QTRY_VERIFY(jobList()->isReady());
    }

    // QTest calls this after a failed row too, so a row that stopped halfway leaves neither its
    // screens nor its model to the next. The screens go first; after that the simulator and the
    // program are put back to model 2.
    void cleanup()
    {
        m_master.reset();
        m_sim.control(QStringLiteral("clear-faults"));
        m_sim.control(QStringLiteral("set device.model 2"));
        Instrument_Determine_Model_Type();
    }

    // "before" is what the view shows as soon as it is opened, "after" what it shows once the
    // textures have loaded. The texture page is missing from each "before" and is appended last,
    // which also gives the page ahead of it a right arrow: "<45" turns into "<45>". The values
    // switch governs the 45° and the 15° viewer together.
    void pagesFollowTheSwitches_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<bool>("rainbow");
        QTest::addColumn<bool>("labch");
        QTest::addColumn<bool>("texture");
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");
        const QStringList none;
        // 6 angles: no 15° viewer.
        QTest::newRow("6 angles, all three") << 2 << true << true << true << QStringList{"results>", "<45"}
                                             << QStringList{"results>", "<45>", "<texture"};
        QTest::newRow("6 angles, rainbow and values") << 2 << true << true << false
                                                      << QStringList{"results>", "<45"} << QStringList{"results>", "<45"};
        QTest::newRow("6 angles, values and texture") << 2 << false << true << true << QStringList{"45"}
                                                      << QStringList{"45>", "<texture"};
        QTest::newRow("6 angles, only values") << 2 << false << true << false << QStringList{"45"} << QStringList{"45"};
        QTest::newRow("6 angles, rainbow and texture") << 2 << true << false << true << QStringList{"results"}
                                                       << QStringList{"results>", "<texture"};
        QTest::newRow("6 angles, only rainbow") << 2 << true << false << false << QStringList{"results"}
                                                << QStringList{"results"};
        // The view opens without a page and gets its first one from the texture load; as the only
        // page it has no arrows.
        QTest::newRow("6 angles, only texture") << 2 << false << false << true << none << QStringList{"texture"};
        QTest::newRow("6 angles, nothing") << 2 << false << false << false << none << none;
        // 11 angles: the 15° viewer follows the 45° one.
        QTest::newRow("11 angles, all three") << 1 << true << true << true << QStringList{"results>", "<45>", "<15"}
                                              << QStringList{"results>", "<45>", "<15>", "<texture"};
        QTest::newRow("11 angles, rainbow and values") << 1 << true << true << false
                                                       << QStringList{"results>", "<45>", "<15"}
                                                       << QStringList{"results>", "<45>", "<15"};
        QTest::newRow("11 angles, values and texture") << 1 << false << true << true << QStringList{"45>", "<15"}
                                                       << QStringList{"45>", "<15>", "<texture"};
        QTest::newRow("11 angles, only values") << 1 << false << true << false << QStringList{"45>", "<15"}
                                                << QStringList{"45>", "<15"};
        QTest::newRow("11 angles, rainbow and texture") << 1 << true << false << true << QStringList{"results"}
                                                        << QStringList{"results>", "<texture"};
        QTest::newRow("11 angles, only texture") << 1 << false << false << true << none << QStringList{"texture"};
    }
    void pagesFollowTheSwitches()
    {
        QFETCH(int, model);
        QFETCH(bool, rainbow);
        QFETCH(bool, labch);
        QFETCH(bool, texture);
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        openDetails(model);
        // After openDetails() and before the sample is tapped: the details do not need the
        // switches, the view is built from them.
        setSwitches(rainbow, labch, texture);
        if (rainbow || labch || texture) {
            openSample(2);
        } else {
            // No row opens a view without pages; the screen itself copes.
            DataManager::instance()->setActiveSample(2);
            QVERIFY(m_master->onAddScreenToStack(SAMPLE_VIEW_SCREEN_ID));
        }
        SampleViewScreen* screen = sampleView();
        QVERIFY(screen);
        // Read before the event loop runs again, so the loaded textures cannot have reached the
        // view yet. A wait put ahead of this line could let the texture page in and break the
        // comparison.
        QCOMPARE(describe(screen->pageContainer()), before);
        // Shows that the sample itself was measured on the row's model: 11 curves for model 1, 6
        // for model 2.
        QCOMPARE(DataManager::instance()->getActiveSampleObject().getNumAngleCurves(), model == 1 ? 11u : 6u);
        waitForLoads(texture);
        QTRY_COMPARE_WITH_TIMEOUT(describe(screen->pageContainer()), after, 10000);
        // The field counts from one: sample index 2 was opened, so it reads 3.
        QCOMPARE(child<QLabel>(screen, "labelNumber")->text(), QStringLiteral("3"));
        QVERIFY(!child<QLabel>(screen, "labelTimestamp")->text().isEmpty());

        // The arrows move through the row without wrapping.
        SampleViewPageContainer* container = screen->pageContainer();
        // With three pages this clicks the right arrow on pages 0 and 1, and the loop after it the
        // left arrow on pages 2 and 1. The page number is compared without waiting, so it has to
        // change with the click, not at the end of the movement. Without pages neither loop runs,
        // and the current page must still be 0.
        for (int i = 0; i + 1 < container->getNumberOfPages(); ++i) {
            QCOMPARE(container->getCurrentPage(), i);
            QTest::mouseClick(child<QWidget>(container->page(i), "BtnPageRight"), Qt::LeftButton);
        }
        for (int i = container->getNumberOfPages() - 1; i > 0; --i) {
            QCOMPARE(container->getCurrentPage(), i);
            QTest::mouseClick(child<QWidget>(container->page(i), "BtnPageLeft"), Qt::LeftButton);
        }
        QCOMPARE(container->getCurrentPage(), 0);
    }

    // An ordinary sample shows its index plus one. The average has the special index
    // kAveragedSampleIndex, from which no number can be counted, and shows 1. Its second line
    // needs the job the first one adds, so the order of the lines matters.
    void numberFieldShowsTheSampleNumber_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("sampleIndex");
        QTest::addColumn<QString>("number");
        QTest::newRow("the first sample: 1") << QStringList{QStringLiteral("job-add f1 Door samples=3")} << 0 << "1";
        QTest::newRow("the averaged sample: 1")
            << QStringList{QStringLiteral("job-add f2 Hood mode=AVERAGE size=3 samples=3"),
                           QStringLiteral("job-averaged Hood")}
            << int(Job::kAveragedSampleIndex) << "1";
    }
    void numberFieldShowsTheSampleNumber()
    {
        QFETCH(QStringList, lines);
        QFETCH(int, sampleIndex);
        QFETCH(QString, number);
        openDetails(2, lines);
        openSample(sampleIndex);
        QCOMPARE(DataManager::instance()->getActiveSample(), unsigned(sampleIndex));
        QCOMPARE(child<QLabel>(sampleView(), "labelNumber")->text(), number);
        waitForLoads(true);
        QCOMPARE(describe(sampleView()->pageContainer()), (QStringList{"results>", "<45>", "<texture"}));
    }

    // The pages are built with the screen and lie over the form's spinner: a
    // spinner turning there would cost its timer and show nothing.
    void nothingTurnsUnderThePages()
    {
        openDetails(2);
        openSample(0);
        waitForLoads(true);
        auto* spinner = child<SpinnyCircle>(sampleView(), "spinner");
        QVERIFY(spinner);
        QVERIFY(!spinner->isVisible());
    }

    void oneTextureViewerHoweverOftenTheTexturesLoad()
    {
        openDetails(2);
        openSample(1);
        // Held by pointer because the image viewer is about to cover the view, and sampleView()
        // answers null during that time.
        QPointer<SampleViewScreen> screen = sampleView();
        waitForLoads(true);
        SampleViewPageContainer* container = screen->pageContainer();
        QPointer<SampleDetailsViewerTexture> viewer = container->textureViewer();
        // Made after the first load is over, so it counts only the loads caused by coming back:
        // one after round 1, two after round 2.
        QueuedSpy loaded(DataManager::instance(), &DataManager::loadCurrentSamplesTexturesComplete);

        // Every return from the image viewer loads the textures again.
        for (int round = 1; round <= 2; ++round) {
            auto* results = qobject_cast<SampleResultsPage*>(container->page(0));
            // The thumbnails are enabled again only when the images have been loaded after the
            // return; a click on a disabled one would open nothing.
            QTRY_VERIFY(results->thumbnails().at(1)->isEnabled());
            QTest::mouseClick(results->thumbnails().at(1), Qt::LeftButton);
            QCOMPARE(topClass(*m_master), QStringLiteral("ImageViewScreen"));
            QTest::mouseClick(child<QPushButton>(imageView(), "BtnZoomOut"), Qt::LeftButton);
            QTRY_COMPARE(topClass(*m_master), QStringLiteral("SampleViewScreen"));
            QTRY_COMPARE_WITH_TIMEOUT(loaded.count(), round, 10000);
            // The spy may have counted the signal before the view has dealt with it. Delivering
            // what is queued lets a second viewer, if one were made, show up in the checks below.
            QCoreApplication::processEvents();
        }
        QCOMPARE(container->getNumberOfPages(), 3);
        QCOMPARE(container->textureViewer(), viewer.data());
        // The container could hold one viewer while an older one lived on beside it. Searching all
        // children of the screen finds that one too, whereas the comparison above proves that the
        // viewer is still the first object.
        QCOMPARE(screen->findChildren<SampleDetailsViewerTexture*>().size(), 1);
        QCOMPARE(describe(container), (QStringList{"results>", "<45>", "<texture"}));
        // Still filled from the sample.
        QWidget* page = viewer->pageContainer()->page(0);
        QVERIFY(!child<QLabel>(page, "labelDCValue")->text().isEmpty());
    }

    // The left edges of the dots. Each dot is 19 wide with a gap of 5, hence the step of 24. Six
    // dots span 5 * 24 + 19 = 139, from 90 to 229, and five span 115, from 103 to 218, so both
    // rows have their middle at about 160.
    void imageViewerPagesArrowsAndDots_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<QVector<int>>("dots");
        QTest::newRow("six cameras") << 2 << QVector<int>{90, 114, 138, 162, 186, 210};
        QTest::newRow("five cameras") << 1 << QVector<int>{103, 127, 151, 175, 199};
    }
    void imageViewerPagesArrowsAndDots()
    {
        QFETCH(int, model);
        QFETCH(QVector<int>, dots);
        openDetails(model);
        openSample(0);
        waitForLoads(true);
        auto* results = qobject_cast<SampleResultsPage*>(sampleView()->pageContainer()->page(0));
        QCOMPARE(results->thumbnails().size(), dots.size());
        // Index 3 exists on both models and is neither the first nor the last page, so both arrows
        // have to show at the start.
        QTest::mouseClick(results->thumbnails().at(3), Qt::LeftButton);
        QPointer<ImageViewScreen> viewer = imageView();
        QVERIFY(viewer);
        HorizontalPageContainer* pages = viewer->pageContainer();
        QCOMPARE(pages->getNumberOfPages(), dots.size());
        QCOMPARE(pages->getCurrentPage(), 3);
        auto* left = child<XPushButton>(viewer, "BtnPageLeft");
        auto* right = child<XPushButton>(viewer, "BtnPageRight");
        // Taps in quick succession, as a patient finger would make them.
        left->setDebounceEnabled(false);
        right->setDebounceEnabled(false);
        // Checks everything that depends on the current page: the place of each dot, that exactly
        // the current one is filled, and that the left arrow is hidden on the first page and the
        // right one on the last. It needs the current page passed in, so it does not trust the
        // viewer for it.
        const auto checkDots = [&](int current) {
            QCOMPARE(viewer->pageDots().size(), dots.size());
            for (int i = 0; i < dots.size(); ++i) {
                QCOMPARE(viewer->pageDots().at(i)->geometry(), QRect(dots.at(i), 400, 19, 19));
                const QImage dot = viewer->pageDots().at(i)->pixmap(Qt::ReturnByValue).toImage();
                // QImage takes two images of different formats for unequal even if their pixels
                // look the same, so the asset is brought to the format of the dot first.
                const QImage filled = QImage(QStringLiteral(":/Assets/pagination_filled.png")).convertToFormat(dot.format());
                QCOMPARE(dot == filled, i == current);
            }
            QCOMPARE(left->isVisibleTo(viewer), current != 0);
            QCOMPARE(right->isVisibleTo(viewer), current != dots.size() - 1);
        };
        checkDots(3);
        // The images of the sample, at the size the service sends them.
        auto* image = child<QLabel>(pages, "labelImage");
        QVERIFY(image);
        QCOMPARE(image->pixmap(Qt::ReturnByValue).size(), QSize(236, 292));
        // One picture is enough; the row for the other model would overwrite it under the same
        // name.
        if (model == 2)
            shoot(QStringLiteral("sampleview-image.png"));

        // Clicks until the arrow hides itself: twice from page 3 of six, once from page 3 of five.
        // The bound on i ends the loop if the arrow never hides, and the comparison after it then
        // reports the page.
        for (int i = 0; i < dots.size() && right->isVisibleTo(viewer); ++i)
            QTest::mouseClick(right, Qt::LeftButton);
        QCOMPARE(pages->getCurrentPage(), dots.size() - 1);
        checkDots(dots.size() - 1);
        for (int i = 0; i < dots.size() && left->isVisibleTo(viewer); ++i)
            QTest::mouseClick(left, Qt::LeftButton);
        QCOMPARE(pages->getCurrentPage(), 0);
        checkDots(0);

        // Zoom out, then the zoom-in button opens image angle 2.
        QTest::mouseClick(child<QPushButton>(viewer, "BtnZoomOut"), Qt::LeftButton);
        QTRY_COMPARE(topClass(*m_master), QStringLiteral("SampleViewScreen"));
        // The viewer is destroyed some time after the sample view is back on top. The results page
        // belongs to the sample view, which stayed below all the while, so the pointer to it is
        // still good.
        QTRY_VERIFY(!viewer);
        QTRY_VERIFY_WITH_TIMEOUT(results->thumbnails().first()->isEnabled(), 10000);
        QTest::mouseClick(child<ClickableLabel>(results, "BtnZoomIn"), Qt::LeftButton);
        QVERIFY(imageView());
        QCOMPARE(imageView()->pageContainer()->getCurrentPage(), 2);
    }

    void imageViewerOfAnAngleTheModelLacks()
    {
        // The diffuse image chosen on a six-camera model, then a five-camera
        // sample: the viewer opens on the first image instead of failing.
        openDetails(1);
        openSample(0);
        waitForLoads(true);
        // Chosen directly and the screen opened by its id, since the results page of a five-camera
        // sample offers no thumbnail for this image.
        DataManager::instance()->setActiveImage(IMAGE_DIFFUSE);
        QVERIFY(m_master->onAddScreenToStack(IMAGE_VIEW_SCREEN_ID));
        QVERIFY(imageView());
        QCOMPARE(imageView()->pageContainer()->getNumberOfPages(), 5);
        QCOMPARE(imageView()->pageContainer()->getCurrentPage(), 0);
        QVERIFY(!child<QWidget>(imageView(), "BtnPageLeft")->isVisibleTo(imageView()));
    }

    void previewOffOpensNoImage()
    {
        // Comes after init() has switched the preview on and before the view is built.
        // waitForLoads() still sees the first thumbnail enabled, so the tap is not ignored merely
        // because the images are still loading.
        UserParams::instance()->setDisplayPreviewImages(false);
        openDetails(2);
        openSample(0);
        waitForLoads(true);
        auto* results = qobject_cast<SampleResultsPage*>(sampleView()->pageContainer()->page(0));
        QVERIFY(!child<QWidget>(results, "BtnZoomIn")->isVisibleTo(results));
        QTest::mouseClick(results->thumbnails().at(2), Qt::LeftButton);
        QCOMPARE(topClass(*m_master), QStringLiteral("SampleViewScreen"));
    }

    void deleteRemovesTheConfirmedSample_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("Delete: that sample goes, popup and screen close") << true;
        QTest::newRow("No: nothing changes") << false;
    }
    void deleteRemovesTheConfirmedSample()
    {
        QFETCH(bool, confirm);
        openDetails(2);
        const Job before = DataManager::instance()->getActiveJobObject();
        // Places move up when a sample is deleted, the database index stays with its sample. It is
        // noted now to prove afterwards that this very sample is the one that went.
        const int deletedDB = before.getSample(1).getSampleInfo().dbIndex;
        openSample(1);
        QPointer<SampleViewScreen> screen = sampleView();
        QCOMPARE(child<QLabel>(screen, "labelNumber")->text(), QStringLiteral("2"));
        waitForLoads(true);
        const int deletes = simCount(QStringLiteral("received %1").arg(QLatin1String(kDeleteSample)));

        QTest::mouseClick(child<QPushButton>(screen, "BtnTrash"), Qt::LeftButton);
        QCOMPARE(screen->popups().size(), 1);
        QPointer<DeleteSamplePopup> popup = qobject_cast<DeleteSamplePopup*>(screen->popups().first());
        QVERIFY(popup);
        QCOMPARE(popup->objectName(), QStringLiteral("DeleteSamplePopup"));
        QCOMPARE(popup->colorStrip()->sampleIndex(), 1);
        QCOMPARE(popup->colorStrip()->patches().size(), 6);
        QCOMPARE(child<QLabel>(popup, "labelMessage")->text(), before.getSample(1).getTimeStampString());
        if (confirm)
            shoot(QStringLiteral("sampleview-delete.png"));

        // The answer No leaves the same sample active and the view usable, and the count of delete
        // commands at the service unchanged.
        if (!confirm) {
            QTest::mouseClick(child<QPushButton>(popup, "BtnCancel"), Qt::LeftButton);
            QTRY_VERIFY(!popup);
            QCOMPARE(topClass(*m_master), QStringLiteral("SampleViewScreen"));
            QVERIFY(screen->isEnabled());
            QCOMPARE(DataManager::instance()->getActiveSample(), 1u);
            QCOMPARE(simCount(QStringLiteral("received %1").arg(QLatin1String(kDeleteSample))), deletes);
            return;
        }

        QTest::mouseClick(child<QPushButton>(popup, "BtnConfirm"), Qt::LeftButton);
        // The view leaves the top with the click itself, before the service has answered; the
        // popup and the view are destroyed later, which is why those two are waited for.
        QCOMPARE(topClass(*m_master), QStringLiteral("JobMeasureScreen"));
        // Disabled until the job has been reloaded without the sample.
        QVERIFY(!details()->isEnabled());
        QTRY_VERIFY(!popup);
        QTRY_VERIFY(!screen);
        QTRY_COMPARE_WITH_TIMEOUT(simCount(QStringLiteral("received %1").arg(QLatin1String(kDeleteSample))), deletes + 1,
                                  10000);
        const QString payload = m_sim.sendControl(QStringLiteral("last %1").arg(QLatin1String(kDeleteSample)));
        // The service counts samples from one: index 1 in the program goes out as 2 at the end of
        // the payload.
        QVERIFY2(payload.endsWith(QLatin1String("02")), qPrintable(payload));
        // The third word of the answer is the number of single samples the service still has; the
        // fourth, used in other tests, tells whether there is an average.
        QCOMPARE(m_sim.sendControl(QStringLiteral("job-state Door")).section(QLatin1Char(' '), 2, 2),
                 QStringLiteral("2"));
        QTRY_VERIFY_WITH_TIMEOUT(details()->isEnabled(), 10000);
        const Job after = DataManager::instance()->getActiveJobObject();
        QCOMPARE(after.getNumSamples(), 2u);
        for (unsigned int i = 0; i < after.getNumSamples(); ++i)
            QVERIFY(after.getSample(int(i)).getSampleInfo().dbIndex != deletedDB);
        // The two remaining samples are numbered anew as 0 and 1, so row 2 goes and row 1 stays
        // although the sample at index 1 was deleted.
        QTRY_VERIFY_WITH_TIMEOUT(!rowOf(2) && rowOf(1), 10000);
    }

    // The operator confirms a sample; the data-manager thread is held while
    // the job's samples change at the service and the list is re-read before
    // the request, then let go. Only the confirmed sample may go.
    void deleteFindsTheConfirmedSample_data()
    {
        // "deletedElsewhere" counts from one as the service does, with 0 for no such deletion,
        // while "kept" counts places from zero. "sent" is the number of delete commands expected
        // from the program itself. In the second row the service deletes its sample 1, which is
        // place 0; the confirmed one then moves from place 1 to 0 and is deleted there, leaving
        // place 2.
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("sampleIndex");
        QTest::addColumn<int>("deletedElsewhere");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QVector<int>>("kept");
        QTest::addColumn<int>("sent");
        const QStringList three{QStringLiteral("job-add f1 Door samples=3")};
        // Door's samples by their places before the change: 0, 1 and 2; the second is confirmed.
        QTest::newRow("nothing changed: sent at its place") << three << 1 << 0 << QString() << QVector<int>{0, 2} << 1;
        QTest::newRow("the sample before it deleted and the list re-read: found by its index")
            << three << 1 << 1 << QString() << QVector<int>{2} << 1;
        QTest::newRow("the sample itself deleted and the list re-read: nothing sent")
            << three << 1 << 2 << QString() << QVector<int>{0, 2} << 0;
        QTest::newRow("the job averaged anew and re-read: nothing sent")
            << QStringList{QStringLiteral("job-add f2 Door mode=AVERAGE size=3 samples=3"),
                           QStringLiteral("job-averaged Door")}
            << int(Job::kAveragedSampleIndex) << 0 << QStringLiteral("job-averaged Door") << QVector<int>{0, 1, 2}
            << 0;
    }
    void deleteFindsTheConfirmedSample()
    {
        QFETCH(QStringList, lines);
        QFETCH(int, sampleIndex);
        QFETCH(int, deletedElsewhere);
        QFETCH(QString, change);
        QFETCH(QVector<int>, kept);
        QFETCH(int, sent);
        openDetails(2, lines);
        // The answer is "OK" followed by one database index per sample, so the sample at place p
        // stands at position p + 1, and three samples make at least four words.
        const QStringList before = m_sim.sendControl(QStringLiteral("job-sample-indexes Door")).split(QLatin1Char(' '));
        QVERIFY(before.size() >= 4);
        openSample(sampleIndex);
        QPointer<SampleViewScreen> screen = sampleView();
        waitForLoads(true);
        QTest::mouseClick(child<QPushButton>(screen, "BtnTrash"), Qt::LeftButton);
        QPointer<DeleteSamplePopup> popup = qobject_cast<DeleteSamplePopup*>(screen->popups().value(0));
        QVERIFY(popup);
        const int deletes = simCount(QStringLiteral("received %1").arg(QLatin1String(kDeleteSample)));

        DataManager* data = DataManager::instance();
        // While the thread is held, the request from the click below stays in its queue. The
        // changes and the re-read are made from the test's thread, so they are certain to come
        // between the confirmation and the request.
        std::promise<void> release = TestSupport::holdThreadOf(data);
        QTest::mouseClick(child<QPushButton>(popup, "BtnConfirm"), Qt::LeftButton);
        if (deletedElsewhere > 0)
            QCOMPARE(CmdOut_DeleteSample(QStringLiteral("Door"), deletedElsewhere), STATUS_T(STATUS_OK));
        if (!change.isEmpty())
            m_sim.control(change);
        QVERIFY(data->refreshJobInfos());
        // Has to come before the call into the same thread below, which could not get its turn
        // while the thread is held.
        release.set_value();

        // The request has run: it was queued before this call.
        TestSupport::callInThreadOf(data, [] {});
        // The deletion made elsewhere goes to the same service and is counted too. For the sample
        // before the confirmed one that makes two more than at the start: one from the test, one
        // from the program.
        QCOMPARE(simCount(QStringLiteral("received %1").arg(QLatin1String(kDeleteSample))),
                 deletes + (deletedElsewhere > 0 ? 1 : 0) + sent);
        const QStringList after = m_sim.sendControl(QStringLiteral("job-sample-indexes Door")).split(QLatin1Char(' '));
        QStringList expected{QStringLiteral("OK")};
        for (int place : kept)
            expected << before.at(1 + place);
        // Only the "OK" and the single samples are compared here. In an averaged job one more
        // index follows, which the next check expects exactly in the row whose job was set up with
        // more than one line.
        QCOMPARE(after.mid(0, kept.size() + 1).join(QLatin1Char(' ')), expected.join(QLatin1Char(' ')));
        // An averaged sample made since stays; the details take taps again.
        QCOMPARE(after.size() > kept.size() + 1, lines.size() > 1);
        QTRY_VERIFY_WITH_TIMEOUT(details() && details()->isEnabled(), 10000);
    }

    // The list moves under the open sample view before its trash is tapped,
    // while the data-manager thread is held: a sample deleted elsewhere and
    // the job re-read alone, as the status dispatch does when the counters
    // move, or another job listed and made active. The view keeps its own
    // sample by database index, and the question takes that one; with the
    // selection on another job the view closes without asking.
    void openViewKeepsItsSampleAcrossReReads_data()
    {
        // Columns as in the test above, but here the list changes before the question is asked.
        // Service sample 1 deleted leaves places 1 and 2, and the open one, place 1, goes next:
        // place 2 is kept. Service sample 3 deleted leaves 0 and 1, and place 0 is kept.
        QTest::addColumn<int>("deletedElsewhere");
        QTest::addColumn<QVector<int>>("kept");
        QTest::addColumn<int>("sent");
        // Door's samples by their places before the change: 0, 1 and 2; the
        // second one is open.
        QTest::newRow("the sample before it deleted elsewhere, its job re-read") << 1 << QVector<int>{2} << 1;
        QTest::newRow("the sample after it deleted elsewhere, its job re-read") << 3 << QVector<int>{0} << 1;
        QTest::newRow("another job listed and made active") << 0 << QVector<int>{0, 1, 2} << 0;
    }
    void openViewKeepsItsSampleAcrossReReads()
    {
        QFETCH(int, deletedElsewhere);
        QFETCH(QVector<int>, kept);
        QFETCH(int, sent);
        openDetails(2);
        const QStringList before = m_sim.sendControl(QStringLiteral("job-sample-indexes Door")).split(QLatin1Char(' '));
        QVERIFY(before.size() >= 4);
        openSample(1);
        QPointer<SampleViewScreen> screen = sampleView();
        waitForLoads(true);
        const int deletes = simCount(QStringLiteral("received %1").arg(QLatin1String(kDeleteSample)));

        DataManager* data = DataManager::instance();
        {
            std::promise<void> release = TestSupport::holdThreadOf(data);
            if (deletedElsewhere > 0) {
                QCOMPARE(CmdOut_DeleteSample(QStringLiteral("Door"), deletedElsewhere), STATUS_T(STATUS_OK));
                // Re-reads the active job alone; the other branch re-reads the whole list, because
                // a job has been added to it.
                QVERIFY(data->updateCurrentJobInfo());
            } else {
                QVERIFY(m_sim.sendControl(QStringLiteral("job-add f2 Hood samples=3")).startsWith(QLatin1String("OK")));
                QVERIFY(data->updateJobInfos());
                // Selected by name: where the new job stands in the list is not taken for granted.
                // It also has a sample at index 1, so a delete that followed the selection would
                // hit the wrong job.
                data->setActiveJob(data->findJobByName(QStringLiteral("Hood")));
            }
            release.set_value();
        }
        QVERIFY(screen);
        // No events have been processed since the change, so the view is still on top and the tap
        // on the trash meets it in its old state.
        QCOMPARE(m_master->currentScreen(), screen.data());
        QTest::mouseClick(child<QPushButton>(screen, "BtnTrash"), Qt::LeftButton);
        if (sent > 0) {
            QPointer<DeleteSamplePopup> popup = qobject_cast<DeleteSamplePopup*>(screen->popups().value(0));
            QVERIFY(popup);
            QTest::mouseClick(child<QPushButton>(popup, "BtnConfirm"), Qt::LeftButton);
        } else {
            QVERIFY(!screen || screen->popups().isEmpty());
            // The view may be closed or already destroyed by now; either one counts.
            QTRY_VERIFY(!screen || m_master->currentScreen() != screen.data());
        }

        // The request, if any, has run: it was queued before this call.
        TestSupport::callInThreadOf(data, [] {});
        QCOMPARE(simCount(QStringLiteral("received %1").arg(QLatin1String(kDeleteSample))),
                 deletes + (deletedElsewhere > 0 ? 1 : 0) + sent);
        const QStringList after = m_sim.sendControl(QStringLiteral("job-sample-indexes Door")).split(QLatin1Char(' '));
        QStringList expected{QStringLiteral("OK")};
        for (int place : kept)
            expected << before.at(1 + place);
        QCOMPARE(after.join(QLatin1Char(' ')), expected.join(QLatin1Char(' ')));
        // The job that was made active must come through untouched: its three samples, and no
        // average.
        if (deletedElsewhere == 0)
            QCOMPARE(m_sim.sendControl(QStringLiteral("job-state Hood")).section(QLatin1Char(' '), 2),
                     QStringLiteral("3 0"));
    }

    // The job of the open sample was deleted elsewhere and the list re-read
    // before the tap on the trash, or before Delete; the re-read's news
    // arrives before the operator answers. The view says so, sends nothing
    // and keeps the notice until OK; then it closes, as do the details of
    // the job gone below it.
    void deleteOfASampleWhoseJobWentSaysSo_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("trash tapped after the job went") << false;
        QTest::newRow("Delete tapped after the job went") << true;
    }
    void deleteOfASampleWhoseJobWentSaysSo()
    {
        QFETCH(bool, confirm);
        openDetails(2);
        openSample(1);
        QPointer<SampleViewScreen> screen = sampleView();
        waitForLoads(true);
        // Stays null in the row that taps the trash only after the job has gone.
        QPointer<DeleteSamplePopup> question;
        if (confirm) {
            QTest::mouseClick(child<QPushButton>(screen, "BtnTrash"), Qt::LeftButton);
            question = qobject_cast<DeleteSamplePopup*>(screen->popups().value(0));
            QVERIFY(question);
        }

        DataManager* data = DataManager::instance();
        {
            std::promise<void> release = TestSupport::holdThreadOf(data);
            QCOMPARE(CmdOut_DeleteJob(QStringLiteral("Door")), STATUS_T(STATUS_OK));
            QVERIFY(data->refreshJobInfos());
            // Cleared after the job has been deleted and the list re-read, both of which the test
            // does itself. What the history shows at the end can then only come from the taps and
            // what follows them.
            m_sim.clearHistory();
            if (confirm)
                QTest::mouseClick(child<QPushButton>(question, "BtnConfirm"), Qt::LeftButton);
            else
                QTest::mouseClick(child<QPushButton>(screen, "BtnTrash"), Qt::LeftButton);
            release.set_value();
        }
        // Whatever the taps queued for the data-manager thread has run.
        TestSupport::callInThreadOf(data, [] {});
        // The news of the re-read is given by hand, after the tap has brought up the notice and
        // before it is answered. It must neither close the view nor take the notice away.
        API_SignalMaster::instance()->emitJobInfoUpdated();
        QCoreApplication::processEvents();

        NotificationPopup* notice = nullptr;
        // The helper returns an empty text if the notice is as it should be and otherwise what is
        // wrong with it, which the comparison then prints. It also hands back the notice, whose
        // button is tapped next.
        QCOMPARE(TestSupport::jobGoneNoticeFault(*m_master, screen, &notice), QString());
        QVERIFY(m_sim.history(0x41000110).isEmpty());

        QTest::mouseClick(child<QPushButton>(notice, "Btn"), Qt::LeftButton);
        // Two screens have to close on the one OK, the view and the details below it, so the job
        // list is the next to be on top.
        QTRY_COMPARE_WITH_TIMEOUT(topClass(*m_master), QStringLiteral("JobListScreen"), 10000);
        QTRY_VERIFY(!screen);
        // Asked once more after the screens have closed: a request queued by the closing would
        // have run by now and show in the history.
        TestSupport::callInThreadOf(data, [] {});
        QVERIFY(m_sim.history(0x41000110).isEmpty());
        QVERIFY(m_sim.history(0x40010040).isEmpty());
    }

    void refusedDeleteEnablesTheDetailsAgain_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("sampleIndex");
        QTest::addColumn<QString>("job");
        QTest::addColumn<QString>("stored");
        QTest::newRow("a single sample") << QStringList{QStringLiteral("job-add f1 Door samples=3")} << 1
                                         << QStringLiteral("Door") << QStringLiteral("3 0");
        QTest::newRow("the averaged sample")
            << QStringList{QStringLiteral("job-add f2 Hood mode=AVERAGE size=3 samples=3"),
                           QStringLiteral("job-averaged Hood")}
            << int(Job::kAveragedSampleIndex) << QStringLiteral("Hood") << QStringLiteral("3 1");
    }
    void refusedDeleteEnablesTheDetailsAgain()
    {
        QFETCH(QStringList, lines);
        QFETCH(int, sampleIndex);
        QFETCH(QString, job);
        QFETCH(QString, stored);
        openDetails(2, lines);
        openSample(sampleIndex);
        QPointer<SampleViewScreen> screen = sampleView();
        waitForLoads(true);
        const int deletes = simCount(QStringLiteral("received %1").arg(QLatin1String(kDeleteSample)));
        // The program's copy names a job the service does not know, so the
        // service refuses the delete and keeps the sample.
        DataManager* data = DataManager::instance();
        // Works on a copy of the list and sets it back as a whole, then selects the job again. The
        // check after it makes sure the open sample is still the selected one, as otherwise the
        // refusal would concern another sample.
        QVector<Job> jobs = data->getAllJobs();
        jobs[0].setName(QStringLiteral("Ghost"));
        data->setJobList(jobs);
        data->setActiveJob(0);
        QCOMPARE(data->getActiveSample(), unsigned(sampleIndex));

        QTest::mouseClick(child<QPushButton>(screen, "BtnTrash"), Qt::LeftButton);
        QPointer<DeleteSamplePopup> popup = qobject_cast<DeleteSamplePopup*>(screen->popups().value(0));
        QVERIFY(popup);
        QTest::mouseClick(child<QPushButton>(popup, "BtnConfirm"), Qt::LeftButton);
        QCOMPARE(topClass(*m_master), QStringLiteral("JobMeasureScreen"));
        QPointer<JobMeasureScreen> below = details();
        QVERIFY(!below->isEnabled());
        // A refused command counts as received as well, so the count shows that the request really
        // went out.
        QTRY_COMPARE_WITH_TIMEOUT(simCount(QStringLiteral("received %1").arg(QLatin1String(kDeleteSample))), deletes + 1,
                                  10000);

        // The service kept the sample; the operator is told and can go on.
        QTRY_VERIFY_WITH_TIMEOUT(below && below->isEnabled(), 10000);
        // Everything from the third word on: "3 0" is three single samples without an average, "3
        // 1" the same with one. It is asked under the real name, since the service never knew the
        // other.
        QCOMPARE(m_sim.sendControl(QStringLiteral("job-state ") + job).section(QLatin1Char(' '), 2), stored);
        QTRY_COMPARE(below->popups().size(), 1);
        auto* told = qobject_cast<NotificationPopup*>(below->popups().first());
        QVERIFY(told);
        QCOMPARE(told->messageText(), QStringLiteral("The instrument refused the request"));
        // The row comes back under its old index and the sample is valid, so the details show
        // again what the service has.
        QTRY_VERIFY_WITH_TIMEOUT(rowOf(sampleIndex), 10000);
        QVERIFY(data->getActiveJobObject().getSample(sampleIndex).isSampleValid());
    }

    void averagedViewStaysWhileTheServiceHoldsItsSample_data()
    {
        // The control line that changes something at the service. Where it is empty, the test
        // deletes the average itself, and that is the one row in which the view has to close.
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("stays");
        // Its own job re-read alone; every job re-read.
        QTest::newRow("its job edited") << QStringLiteral("entity 1007 2 Hood") << true;
        QTest::newRow("another job edited") << QStringLiteral("entity 1007 2 Door") << true;
        QTest::newRow("its average deleted") << QString() << false;
    }
    void averagedViewStaysWhileTheServiceHoldsItsSample()
    {
        QFETCH(QString, change);
        QFETCH(bool, stays);
        openDetails(2, {QStringLiteral("job-add f2 Hood mode=AVERAGE size=3 samples=3"),
                        QStringLiteral("job-averaged Hood")});
        openSample(Job::kAveragedSampleIndex);
        QPointer<SampleViewScreen> screen = sampleView();
        waitForLoads(true);

        // Adds up the two commands with which jobs are read, so that a re-read is noticed whether
        // it takes one job or all of them.
        const auto jobReads = [this] {
            return simCount(QStringLiteral("received 0x40010000")) + simCount(QStringLiteral("received 0x40010020"));
        };
        const int readsBefore = jobReads();
        if (change.isEmpty())
            QCOMPARE(CmdOut_DeleteSample(QStringLiteral("Hood"), Job::kAveragedSampleIndex), STATUS_T(STATUS_OK));
        else
            m_sim.control(change);
        // The re-read done, and its news delivered here. The details below
        // ask for their samples again on the same news: held back, so that
        // the view meets the data manager as the re-read left it.
        QTRY_VERIFY_WITH_TIMEOUT(jobReads() > readsBefore, 10000);
        TestSupport::callInThreadOf(DataManager::instance(), [] {});
        std::promise<void> release = TestSupport::holdThreadOf(DataManager::instance());
        QCoreApplication::processEvents();
        release.set_value();
        if (!stays) {
            QTRY_VERIFY_WITH_TIMEOUT(!screen, 10000);
            QCOMPARE(topClass(*m_master), QStringLiteral("JobMeasureScreen"));
            return;
        }
        QVERIFY(screen && !screen->isCloseRequested());
        QCOMPARE(topClass(*m_master), QStringLiteral("SampleViewScreen"));
        QCOMPARE(DataManager::instance()->getActiveSample(), unsigned(Job::kAveragedSampleIndex));
        // The index alone would prove little: it could stay selected with nothing behind it. The
        // sample has to be there as well.
        QVERIFY(DataManager::instance()->getActiveSampleObject().isSampleValid());
        QCOMPARE(child<QLabel>(screen, "labelNumber")->text(), QStringLiteral("1"));
    }

    void rendersEveryPageKind()
    {
        UserParams::instance()->setDisplayTextureParameters(false);
        openDetails(1);
        openSample(2);
        waitForLoads(true);
        SampleViewPageContainer* container = sampleView()->pageContainer();
        QTRY_COMPARE_WITH_TIMEOUT(container->getNumberOfPages(), 4, 10000);
        const QStringList names{QStringLiteral("sampleview-results.png"), QStringLiteral("sampleview-45.png"),
                                QStringLiteral("sampleview-15.png"), QStringLiteral("sampleview-texture.png")};
        for (int i = 0; i < names.size(); ++i) {
            container->onSelectPage(i);
            // The page slides in; its left edge has reached that of the container when the
            // movement is over, and only then is the picture taken.
            QTRY_COMPARE(container->page(i)->mapTo(container, QPoint(0, 0)).x(), 0);
            shoot(names.at(i));
        }
        // The named texture parameters of the service, on a fresh job (the
        // samples above already hold their texture values).
        m_master->onCloseCurrentScreen();
        m_master->onCloseCurrentScreen();
        QTRY_COMPARE(topClass(*m_master), QStringLiteral("JobListScreen"));
        // Switched on before the samples are made and their textures loaded. openDetails() deletes
        // the old job and adds it anew under the same name.
        UserParams::instance()->setDisplayTextureParameters(true);
        openDetails(1);
        openSample(2);
        waitForLoads(true);
        container = sampleView()->pageContainer();
        QTRY_COMPARE_WITH_TIMEOUT(container->getNumberOfPages(), 4, 10000);
        QWidget* page = container->textureViewer()->pageContainer()->page(0);
        // The names arrive with the loaded parameters, so the first label is waited for; the
        // others are then compared at once.
        QTRY_COMPARE_WITH_TIMEOUT(child<QLabel>(page, "labelDC")->text(), QStringLiteral("C"), 10000);
        QCOMPARE(child<QLabel>(page, "labelSI")->text(), QStringLiteral("SG"));
        QCOMPARE(child<QLabel>(container->textureViewer(), "labelIllumObs")->text(), QStringLiteral("1.2"));
        // Index 3 is the texture page, the last one on the 11-angle model after the results, 45°
        // and 15° pages.
        container->onSelectPage(3);
        QTRY_COMPARE(container->page(3)->mapTo(container, QPoint(0, 0)).x(), 0);
        shoot(QStringLiteral("sampleview-texture-parameters.png"));
    }
};

VELMARIN_TEST_MAIN(tst_SampleViewScreen)
#include "tst_sampleviewscreen.moc"
