// Jobs made on the instrument, measured to their end and reviewed, end to
// end: the program's screen manager over the real back end and a real
// service-sim, driven only by taps, swipes and keys on what the screens
// show. The operator picks averaging 3 in the settings, starts a new job,
// measures it with the measure key until it ends on the job details, opens
// the averaged sample, swipes through its pages, opens the image viewer from
// a thumbnail, swipes its images and goes back to the list, saving the job;
// then the same for a job without averaging and one of its own samples.
// Time runs for real here; every wait is bounded.

#include "ClickableLabel.h"
#include "ConfigMainScreen.h"
#include "DataManager.h"
#include "FlickList.h"
#include "FlowFixture.h"
#include "HorizontalPageContainer.h"
#include "ImageViewPage.h"
#include "ImageViewScreen.h"
#include "JobMeasureScreen.h"
#include "ListingHeader.h"
#include "SampleDetailsViewerD45.h"
#include "SampleDetailsViewerTexture.h"
#include "SampleListSelectionItem.h"
#include "SampleResultsPage.h"
#include "SampleViewPageContainer.h"
#include "SampleViewScreen.h"
#include "SettingsListSelectionCheckableItem.h"
#include "SettingsListSelectionItem.h"
#include "SettingsMainPage.h"
#include "SettingsMeasurementPage.h"
#include "SettingsNavigator.h"
#include "TargetingScreen.h"
#include "TestSupport.h"
#include "UserParams.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QTest>

namespace {
constexpr long kAddJob = 0x40010030;
constexpr long kMeasure = 0x41000000;
constexpr long kGetSample = 0x41000100;
constexpr long kTargetingInfo = 0x41000220;
constexpr long kJobSaved = 0x40010070;
constexpr long kSetParameter = 0x400a0e10;

// The service starts without averaging; the operator changes that.
const char kScenario[] = "calibration external 100000 2024-02-28T17:45:12 0 24.5\n"
                         "set measurement.measuring_ms 200\n"
                         "set measurement.calculating_ms 100\n"
                         "set jobs.max 1000\n"
                         "job-add f1 Fender\n";

// The sample number of a sample query (after its job name).
int queriedNumber(const QByteArray& payload, const QString& jobName)
{
    const QByteArray name = jobName.toUtf8();
    const int at = payload.indexOf(name);
    return at < 0 || at + name.size() >= payload.size() ? -1 : quint8(payload.at(at + name.size()));
}

QString kindOf(QWidget* page)
{
    if (qobject_cast<SampleResultsPage*>(page))
        return QStringLiteral("results");
    if (qobject_cast<SampleDetailsViewerD45*>(page))
        return QStringLiteral("45");
    if (qobject_cast<SampleDetailsViewerTexture*>(page))
        return QStringLiteral("texture");
    return QStringLiteral("?");
}
} // namespace

class tst_FlowsReview : public QObject
{
    Q_OBJECT

private:
    FlowFixture m_flow;
    QString m_swipeError;

    QString jobState(const QString& name) { return m_flow.sim().sendControl(QStringLiteral("job-state ") + name); }
    QString stored(int parameter)
    {
        return m_flow.sim().sendControl(QStringLiteral("parameter %1").arg(parameter));
    }
    JobMeasureScreen* details() const { return qobject_cast<JobMeasureScreen*>(m_flow.top()); }
    SampleViewScreen* sampleView() const { return qobject_cast<SampleViewScreen*>(m_flow.top()); }
    ImageViewScreen* imageView() const { return qobject_cast<ImageViewScreen*>(m_flow.top()); }

    // The targeting screen shown and its live loop asking the service.
    bool targetingRuns()
    {
        if (!m_flow.waitForScreen(QStringLiteral("TargetingScreen")))
            return false;
        const int before = m_flow.received(kTargetingInfo);
        return QTest::qWaitFor([&] { return m_flow.received(kTargetingInfo) > before + 2; }, TestSupport::bound(10000));
    }

    // The details' row of a sample, once the list is shown and usable.
    SampleListSelectionItem* sampleRow(int sampleIndex) const
    {
        JobMeasureScreen* screen = details();
        if (!screen || !screen->isEnabled())
            return nullptr;
        FlickList* list = screen->sampleList();
        for (int i = 0; i < list->count(); ++i) {
            auto* row = qobject_cast<SampleListSelectionItem*>(list->itemWidget(list->item(i)));
            if (row && row->sampleIndex() == sampleIndex && row->isVisible())
                return row;
        }
        return nullptr;
    }

    // The sample indices of the details' sample rows, in list order.
    QVector<int> listedSamples() const
    {
        QVector<int> out;
        JobMeasureScreen* screen = details();
        FlickList* list = screen ? screen->sampleList() : nullptr;
        for (int i = 0; list && i < list->count(); ++i) {
            if (auto* row = qobject_cast<SampleListSelectionItem*>(list->itemWidget(list->item(i))))
                out << row->sampleIndex();
        }
        return out;
    }

    // The details' results headers: "left|right", or the left text alone.
    QStringList resultsHeaders() const
    {
        QStringList out;
        JobMeasureScreen* screen = details();
        FlickList* list = screen ? screen->sampleList() : nullptr;
        for (int i = 0; list && i < list->count(); ++i) {
            if (auto* header = qobject_cast<ListingHeader*>(list->itemWidget(list->item(i))))
                out << (header->rightText().isEmpty() ? header->leftText()
                                                      : header->leftText() + QLatin1Char('|') + header->rightText());
        }
        return out;
    }

    // A finger drawn across the pages from right to left (on) or left to
    // right (back), then until the next page has settled in the middle (the
    // slide runs for real).
    bool swipePages(HorizontalPageContainer* container, bool on)
    {
        QPointer<HorizontalPageContainer> guard(container);
        const int from = container->getCurrentPage();
        const int y = container->height() / 2;
        const QPoint right(container->width() - 10, y);
        const QPoint left(10, y);
        if (!m_flow.swipe(container, on ? right : left, on ? left : right)) {
            m_swipeError = m_flow.lastError();
            return false;
        }
        const int to = from + (on ? 1 : -1);
        const bool settled = QTest::qWaitFor(
            [&] {
                QWidget* page = guard ? pageAt(guard, to) : nullptr;
                return !guard
                    || (guard->getCurrentPage() == to && page
                        && page->mapTo(guard, QPoint(0, 0)).x() == (guard->width() - page->width()) / 2);
            },
            TestSupport::bound(5000));
        if (!guard) {
            m_swipeError = QStringLiteral("the pages went away");
            return false;
        }
        if (!settled) {
            QWidget* page = pageAt(guard, to);
            m_swipeError = QStringLiteral("swiped from page %1 to %2, now on %3 (its left edge at %4)")
                               .arg(from)
                               .arg(to)
                               .arg(guard->getCurrentPage())
                               .arg(page ? page->mapTo(guard, QPoint(0, 0)).x() : -1);
        }
        return settled;
    }

    // The sample view's pages, or the image viewer's, in their order.
    static QWidget* pageAt(HorizontalPageContainer* container, int index)
    {
        if (auto* samplePages = qobject_cast<SampleViewPageContainer*>(container))
            return samplePages->page(index);
        return container->findChildren<ImageViewPage*>().value(index);
    }

    // From the details: the sample's row opens its pages (results, 45°
    // values, texture), swiped through and back; a thumbnail opens the
    // image viewer on its image, whose images swipe too; zoomed out and
    // back, the details are shown again.
    void reviewSample(int sampleIndex, const QString& number, const QString& jobName)
    {
        // A reload of the job may rebuild the list under the finger: the
        // tap lands once the row is shown.
        QVERIFY2(QTest::qWaitFor(
                     [&] {
                         SampleListSelectionItem* row = sampleRow(sampleIndex);
                         return row && m_flow.tap(row, QPoint(150, 40));
                     },
                     TestSupport::bound(10000)),
                 m_flow.why());
        QVERIFY2(m_flow.waitForScreen(QStringLiteral("SampleViewScreen")), m_flow.why());
        QPointer<SampleViewScreen> view = sampleView();
        QVERIFY(view);
        QCOMPARE(DataManager::instance()->getActiveSample(), unsigned(sampleIndex));
        QCOMPARE(view->findChild<QLabel*>(QStringLiteral("labelNumber"))->text(), number);
        QPointer<SampleViewPageContainer> pages = view->pageContainer();
        QTRY_VERIFY_WITH_TIMEOUT(pages && pages->textureViewer(), 10000);
        QStringList kinds;
        for (int i = 0; i < pages->getNumberOfPages(); ++i)
            kinds << kindOf(pages->page(i));
        QCOMPARE(kinds, (QStringList{"results", "45", "texture"}));
        QCOMPARE(pages->getCurrentPage(), 0);
        QVERIFY2(swipePages(pages, true), qPrintable(m_swipeError));
        QVERIFY2(swipePages(pages, true), qPrintable(m_swipeError));
        QCOMPARE(pages->getCurrentPage(), 2);
        QVERIFY2(swipePages(pages, false), qPrintable(m_swipeError));
        QVERIFY2(swipePages(pages, false), qPrintable(m_swipeError));
        QCOMPARE(pages->getCurrentPage(), 0);

        auto* results = qobject_cast<SampleResultsPage*>(pages->page(0));
        QVERIFY(results);
        QTRY_VERIFY_WITH_TIMEOUT(results->thumbnails().value(1) && results->thumbnails().at(1)->isEnabled(), 10000);
        QVERIFY2(m_flow.tap(results->thumbnails().at(1)), m_flow.why());
        QVERIFY2(m_flow.waitForScreen(QStringLiteral("ImageViewScreen")), m_flow.why());
        QPointer<ImageViewScreen> viewer = imageView();
        QVERIFY(viewer);
        QPointer<HorizontalPageContainer> images = viewer->pageContainer();
        QCOMPARE(images->findChildren<ImageViewPage*>().size(), 6);
        QCOMPARE(images->getCurrentPage(), 1);
        QVERIFY2(swipePages(images, true), qPrintable(m_swipeError));
        QCOMPARE(images->getCurrentPage(), 2);
        QVERIFY2(swipePages(images, false), qPrintable(m_swipeError));
        QVERIFY2(swipePages(images, false), qPrintable(m_swipeError));
        QCOMPARE(images->getCurrentPage(), 0);
        // The image shown is the sample's, at the size the service sends.
        QWidget* first = pageAt(images, 0);
        QVERIFY(first);
        auto* shown = first->findChild<QLabel*>(QStringLiteral("labelImage"));
        QVERIFY(shown);
        QCOMPARE(shown->pixmap(Qt::ReturnByValue).size(), QSize(236, 292));
        // The sample's data was asked by its number on the wire.
        const int wire = sampleIndex == Job::kAveragedSampleIndex ? sampleIndex : sampleIndex + 1;
        bool asked = false;
        for (const QByteArray& payload : m_flow.history(kGetSample))
            asked = asked || queriedNumber(payload, jobName) == wire;
        QVERIFY(asked);

        QVERIFY2(m_flow.tap(QStringLiteral("BtnZoomOut")), m_flow.why());
        QVERIFY2(m_flow.waitForScreen(QStringLiteral("SampleViewScreen")), m_flow.why());
        QTRY_VERIFY(!viewer);
        QVERIFY2(m_flow.tap(QStringLiteral("BtnBack")), m_flow.why());
        QVERIFY2(m_flow.waitForScreen(QStringLiteral("JobMeasureScreen")), m_flow.why());
        QTRY_VERIFY_WITH_TIMEOUT(sampleRow(sampleIndex), 10000);
    }

private slots:
    void initTestCase()
    {
        UserParams* params = UserParams::instance();
        params->setEnableViewMeasurements(true);
        params->setAllowSync(false);
        params->setSampleTempCheckEnabled(false);
        params->setAutoMeasure(false);
        params->setDisplayPreviewImages(true);
        params->setDisplayRainbow(true);
        params->setDisplayLABCH(true);
        params->setDisplayTexture(true);
        QVERIFY2(m_flow.start(QString::fromLatin1(kScenario)), m_flow.why());
    }

    void init()
    {
        QVERIFY2(m_flow.reset(), m_flow.why());
        QVERIFY2(m_flow.control(QStringLiteral("sensors-clear")), m_flow.why());
        QVERIFY2(m_flow.control(QStringLiteral("switches 1 1 1")), m_flow.why());
    }

    void cleanupTestCase() { m_flow.finish(); }

    void newJobAveragedThreeMeasuredToItsEndAndItsAverageReviewed()
    {
        // The settings: averaging 3, written to the service on Back.
        QVERIFY2(m_flow.tap(QStringLiteral("BtnSettings")), m_flow.why());
        QVERIFY2(m_flow.waitForScreen(QStringLiteral("ConfigMainScreen")), m_flow.why());
        SettingsMainPage* main = m_flow.waitForSettingsPage<SettingsMainPage>();
        QVERIFY(main);
        QTRY_VERIFY(main->row(SETTING_MEASUREMENT));
        QVERIFY2(m_flow.tapSettingsRow(main->row(SETTING_MEASUREMENT)), m_flow.why());
        QPointer<SettingsMeasurementPage> measurement = m_flow.waitForSettingsPage<SettingsMeasurementPage>();
        QVERIFY(measurement);
        SettingsListSelectionCheckableItem* averaging3 = nullptr;
        for (auto* row : measurement->findChildren<SettingsListSelectionCheckableItem*>()) {
            if (row->getText() == QLatin1String("Averaging 3"))
                averaging3 = row;
        }
        QVERIFY(averaging3);
        QVERIFY(!averaging3->getChecked());
        QVERIFY2(m_flow.tapSettingsRow(averaging3), m_flow.why());
        QTRY_VERIFY(averaging3->getChecked());
        QCOMPARE(m_flow.received(kSetParameter), 0);
        QVERIFY2(m_flow.tap(measurement->findChild<QWidget*>(QStringLiteral("BtnBack"))), m_flow.why());
        QTRY_COMPARE(stored(PARAMETER_MEASUREMENT_MODE), QStringLiteral("OK AVERAGE"));
        QTRY_COMPARE(stored(PARAMETER_AVERAGING_NUMBER_OF_SAMPLES), QStringLiteral("OK 3"));
        QCOMPARE(int(UserParams::instance()->getJobDefaultAvgInfo().mode), int(JOB_AVG_MODE_SIMPLE_3));
        main = m_flow.waitForSettingsPage<SettingsMainPage>();
        QVERIFY(main);
        QVERIFY2(m_flow.tap(main->findChild<QWidget*>(QStringLiteral("BtnBack"))), m_flow.why());
        QVERIFY2(m_flow.waitForScreen(QStringLiteral("JobListScreen")), m_flow.why());

        // A new job: the instrument leaves its averaging to the service.
        QVERIFY2(m_flow.waitForWidget(QStringLiteral("BtnAddJob")) && m_flow.tap(QStringLiteral("BtnAddJob")),
                 m_flow.why());
        QVERIFY2(targetingRuns(), m_flow.why());
        const QList<QByteArray> added = m_flow.history(kAddJob);
        QCOMPARE(added.size(), 1);
        QVERIFY(added.first().contains("DEV_MODE"));
        const QString name = DataManager::instance()->getActiveJobObject().getName();
        QVERIFY(!name.isEmpty());
        QVERIFY(added.first().contains(name.toUtf8()));
        QCOMPARE(jobState(name), QStringLiteral("OK 2001 0 0"));

        // Three times the measure key; the third ends the job on its details.
        for (int i = 0; i < 3; ++i) {
            QVERIFY2(m_flow.measure(), qPrintable(QStringLiteral("measurement %1 not taken: %2").arg(i + 1).arg(m_flow.why())));
            if (i < 2) {
                QTRY_COMPARE_WITH_TIMEOUT(jobState(name), QStringLiteral("OK 2001 %1 0").arg(i + 1), 10000);
                QCOMPARE(m_flow.topName(), QStringLiteral("TargetingScreen"));
            }
        }
        QVERIFY2(m_flow.waitForScreen(QStringLiteral("JobMeasureScreen"), 20000), m_flow.why());
        QCOMPARE(jobState(name), QStringLiteral("OK 2002 3 1"));
        QCOMPARE(int(DataManager::instance()->getActiveJobObject().getJobAveragingMode()), int(JOB_AVG_MODE_SIMPLE_3));
        const QList<QByteArray> measured = m_flow.history(kMeasure);
        QCOMPARE(measured.size(), 3);
        for (const QByteArray& payload : measured)
            QVERIFY(payload.contains(name.toUtf8()));

        // The details list the average alone, as sample 1.
        QTRY_VERIFY_WITH_TIMEOUT(sampleRow(Job::kAveragedSampleIndex), 10000);
        QTRY_COMPARE(resultsHeaders(), QStringList{QStringLiteral("Average Results")});
        QTRY_COMPARE(listedSamples(), QVector<int>{Job::kAveragedSampleIndex});
        QCOMPARE(m_flow.stackNames(), (QStringList{QStringLiteral("JobListScreen"), QStringLiteral("JobMeasureScreen")}));

        reviewSample(Job::kAveragedSampleIndex, QStringLiteral("1"), name);
        if (QTest::currentTestFailed())
            return;

        // Back on the details, saved to the list.
        QTRY_VERIFY_WITH_TIMEOUT(sampleRow(Job::kAveragedSampleIndex), 10000);
        QVERIFY2(m_flow.waitForWidget(QStringLiteral("BtnNext")) && m_flow.tap(QStringLiteral("BtnNext")), m_flow.why());
        QVERIFY2(m_flow.waitForScreen(QStringLiteral("JobListScreen")), m_flow.why());
        QTRY_COMPARE(m_flow.history(kJobSaved).size(), 1);
        QVERIFY(m_flow.history(kJobSaved).first().contains(name.toUtf8()));
        QCOMPARE(jobState(name), QStringLiteral("OK 2002 3 1"));
        QCOMPARE(m_flow.history(kMeasure).size(), 3);
    }
    void newJobWithoutAveragingMeasuredToItsSizeAndASampleReviewed()
    {
        // Changed on the service's side: no averaging, jobs of two samples.
        QVERIFY2(m_flow.control(QStringLiteral("parameter-set %1 NONE").arg(PARAMETER_MEASUREMENT_MODE)), m_flow.why());
        QVERIFY2(m_flow.control(QStringLiteral("parameter-set %1 2").arg(PARAMETER_DEFAULT_MIN_NUMBER_OF_SAMPLES)),
                 m_flow.why());
        QTRY_COMPARE_WITH_TIMEOUT(int(UserParams::instance()->getJobDefaultAvgInfo().mode), int(JOB_AVG_MODE_NONE), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(UserParams::instance()->getJobDefaultSize(), 2u, 10000);

        QVERIFY2(m_flow.waitForWidget(QStringLiteral("BtnAddJob")) && m_flow.tap(QStringLiteral("BtnAddJob")),
                 m_flow.why());
        QVERIFY2(targetingRuns(), m_flow.why());
        QCOMPARE(m_flow.history(kAddJob).size(), 1);
        QVERIFY(m_flow.history(kAddJob).first().contains("DEV_MODE"));
        const QString name = DataManager::instance()->getActiveJobObject().getName();
        QVERIFY(!name.isEmpty());

        QVERIFY2(m_flow.measure(), m_flow.why());
        QTRY_COMPARE_WITH_TIMEOUT(jobState(name), QStringLiteral("OK 2001 1 0"), 10000);
        QCOMPARE(m_flow.topName(), QStringLiteral("TargetingScreen"));
        QVERIFY2(m_flow.measure(), m_flow.why());
        QVERIFY2(m_flow.waitForScreen(QStringLiteral("JobMeasureScreen"), 20000), m_flow.why());
        // Single samples, and the job new until it is saved.
        QCOMPARE(jobState(name), QStringLiteral("OK 2001 2 0"));
        QCOMPARE(int(DataManager::instance()->getActiveJobObject().getJobAveragingMode()), int(JOB_AVG_MODE_NONE));

        // The details list both, newest first.
        QTRY_VERIFY_WITH_TIMEOUT(sampleRow(0) && sampleRow(1), 10000);
        QTRY_COMPARE(resultsHeaders(), QStringList{QStringLiteral("Measurements|2 of 2 completed")});
        QTRY_COMPARE(listedSamples(), (QVector<int>{1, 0}));

        reviewSample(0, QStringLiteral("1"), name);
        if (QTest::currentTestFailed())
            return;

        QVERIFY2(m_flow.waitForWidget(QStringLiteral("BtnNext")) && m_flow.tap(QStringLiteral("BtnNext")), m_flow.why());
        QVERIFY2(m_flow.waitForScreen(QStringLiteral("JobListScreen")), m_flow.why());
        QTRY_COMPARE(m_flow.history(kJobSaved).size(), 1);
        QVERIFY(m_flow.history(kJobSaved).first().contains(name.toUtf8()));
        QCOMPARE(jobState(name), QStringLiteral("OK 2002 2 0"));
        QCOMPARE(m_flow.history(kMeasure).size(), 2);
    }
};

VELMARIN_TEST_MAIN(tst_FlowsReview)
#include "tst_flows_review.moc"
