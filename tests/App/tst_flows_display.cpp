// What the display shows, read back from a real X display (Xvfb, the xcb
// platform): the whole program over the real back end and a real
// service-sim, and the pictures taken from the X screen itself, not drawn
// again by the test. The service's text message that comes during a job's
// last measurement is on top of the job details when they open: the box's
// middle, its text and its OK show the box, not the page below.
//
// ctest runs it under xvfb-run with QT_QPA_PLATFORM=xcb; on any other
// platform it is skipped.

#include "DataManager.h"
#include "FlowFixture.h"
#include "Instrument.h"
#include "NotificationPopup.h"
#include "ScreenMaster.h"
#include "TestSupport.h"
#include "UserParams.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <cstdlib>

namespace {

const char kScenario[] = "calibration external 100000 2024-02-28T17:45:12 0 24.5\n"
                         "set measurement.measuring_ms 200\n"
                         "set measurement.calculating_ms 100\n"
                         "set jobs.max 1000\n"
                         "job-add f1 Hood size=200 samples=1\n";

// Mean difference of two pictures over a region, per channel (0 to 255).
double meanDifference(const QImage& a, const QImage& b, const QRect& region)
{
    const QRect r = region & a.rect() & b.rect();
    if (r.isEmpty())
        return 255.0;
    qint64 sum = 0;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        const auto* la = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* lb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = r.left(); x <= r.right(); ++x) {
            sum += std::abs(qRed(la[x]) - qRed(lb[x])) + std::abs(qGreen(la[x]) - qGreen(lb[x]))
                   + std::abs(qBlue(la[x]) - qBlue(lb[x]));
        }
    }
    return double(sum) / (3.0 * double(r.width()) * double(r.height()));
}

// The least alpha over a region: 255 where the picture hides what lies below.
int leastAlpha(const QImage& image, const QRect& region)
{
    int least = 255;
    const QRect r = region & image.rect();
    for (int y = r.top(); y <= r.bottom(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = r.left(); x <= r.right(); ++x)
            least = qMin(least, qAlpha(line[x]));
    }
    return least;
}

} // namespace

class tst_FlowsDisplay : public QObject
{
    Q_OBJECT

private:
    FlowFixture m_flow;
    int m_jobs = 0;

    // What the X screen shows of the main window, in the window's coordinates.
    QImage shownOnTheDisplay() const
    {
        QWidget* window = m_flow.master();
        const QPoint at = window->mapToGlobal(QPoint(0, 0));
        QScreen* screen = window->windowHandle()->screen();
        return screen->grabWindow(0, at.x(), at.y(), window->width(), window->height())
            .toImage()
            .convertToFormat(QImage::Format_ARGB32);
    }

    // The display's picture once it has stopped changing for a while.
    QImage settledPicture()
    {
        QImage last = shownOnTheDisplay();
        QElapsedTimer unchanged;
        unchanged.start();
        const bool settled = QTest::qWaitFor(
            [&] {
                const QImage now = shownOnTheDisplay();
                if (now != last) {
                    last = now;
                    unchanged.restart();
                }
                return unchanged.elapsed() >= 300;
            },
            TestSupport::bound(10000));
        return settled ? last : QImage();
    }

    // The shown box of this text; null when none or more than one.
    NotificationPopup* boxOf(const QString& text) const
    {
        NotificationPopup* found = nullptr;
        for (NotificationPopup* box : m_flow.master()->findChildren<NotificationPopup*>()) {
            if (box->messageText() != text || !box->isVisible())
                continue;
            if (found)
                return nullptr;
            found = box;
        }
        return found;
    }

private slots:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs an X display (ctest runs this under xvfb-run with QT_QPA_PLATFORM=xcb)");
        UserParams* params = UserParams::instance();
        params->setAllowSync(false);
        params->setSampleTempCheckEnabled(false);
        QVERIFY2(m_flow.start(QString::fromLatin1(kScenario)), m_flow.why());
        // The demo tag tree: the job details list a row for each category.
        for (const char* file : {"/opt/Filter/Filter.xml", "/opt/Filter/FilterTranslation.xml",
                                 "/opt/Filter/FilterSchema.xsd", "/opt/Filter/TranslationSchema.xsd"})
            QVERIFY2(m_flow.installDeviceFile(QLatin1String(file)), m_flow.why());
        DataManager::instance()->clearTagLists();
        QVERIFY(DataManager::instance()->loadFilters());
        // As the program shows it, on a display of its size.
        m_flow.master()->showFullScreen();
        QVERIFY(QTest::qWaitForWindowExposed(m_flow.master(), TestSupport::bound(10000)));
        QCOMPARE(m_flow.master()->size(), QSize(320, 480));
    }

    void init()
    {
        UserParams::instance()->setAutoMeasure(false);
        QVERIFY2(m_flow.reset(), m_flow.why());
        QVERIFY2(m_flow.control(QStringLiteral("set measurement.measuring_ms 200")), m_flow.why());
        QVERIFY2(m_flow.control(QStringLiteral("set measurement.calculating_ms 100")), m_flow.why());
        QVERIFY2(m_flow.control(QStringLiteral("switches 1 1 1")), m_flow.why());
    }

    void cleanupTestCase() { m_flow.finish(); }

    void messageDrawnOverTheJobDetails_data()
    {
        QTest::addColumn<QString>("phase");
        QTest::addColumn<QString>("title");
        QTest::newRow("the text comes while it measures") << QStringLiteral("measurement.measuring_ms")
                                                          << QStringLiteral("Measuring");
        QTest::newRow("the text comes while it calculates") << QStringLiteral("measurement.calculating_ms")
                                                            << QStringLiteral("Calculating");
    }

    // A job its next sample completes, the phase of the measurement slow
    // enough for the text to come in it; the job details open under the box.
    void messageDrawnOverTheJobDetails()
    {
        QFETCH(QString, phase);
        QFETCH(QString, title);
        const QString job = QStringLiteral("Bumper Batch %1").arg(++m_jobs);
        const QString text = QStringLiteral("Last sample note");
        QVERIFY2(m_flow.control(QStringLiteral("job-add g%1 %2 size=1").arg(m_jobs).arg(job)), m_flow.why());
        QVERIFY2(m_flow.waitForJobList(), m_flow.why());
        QVERIFY2(m_flow.openJob(job), m_flow.why());
        // On a touch screen the pointer stays where the finger last was: in
        // the middle of the display, as after the tap that opened the job.
        QCursor::setPos(m_flow.master()->mapToGlobal(m_flow.master()->rect().center()));
        QVERIFY2(m_flow.waitForScreen(QStringLiteral("TargetingScreen"), 15000), m_flow.why());
        QVERIFY2(m_flow.control(QStringLiteral("set %1 5000").arg(phase)), m_flow.why());
        QVERIFY2(m_flow.measure(), m_flow.why());
        QVERIFY2(m_flow.waitForPopup(QStringLiteral("MeasuringPopup")), m_flow.why());
        QVERIFY2(m_flow.waitForText(title, 10000), m_flow.why());
        QVERIFY2(m_flow.control(QStringLiteral("parameter-set %1 %2").arg(PARAMETER_TEXT_MESSAGE).arg(text)),
                 m_flow.why());
        QVERIFY2(m_flow.waitForScreen(QStringLiteral("JobMeasureScreen"), 20000), m_flow.why());
        QTRY_VERIFY_WITH_TIMEOUT(!m_flow.stackNames().contains(QStringLiteral("TargetingScreen")), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(boxOf(text), 10000);
        QPointer<NotificationPopup> box = boxOf(text);
        QPointer<QWidget> page = m_flow.top();

        const QImage shown = settledPicture();
        QVERIFY2(!shown.isNull(), "the display's picture did not settle");
        QVERIFY(box && page);
        QCOMPARE(shown.size(), m_flow.master()->size());
        // Each drawn by itself: what the display would show if the box were
        // on top, and if the page were.
        const QImage boxAlone = box->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        const QImage pageAlone = page->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        const QPoint boxAt = box->mapTo(m_flow.master(), QPoint(0, 0));
        const QPoint pageAt = page->mapTo(m_flow.master(), QPoint(0, 0));

        // Kept for a reader when asked.
        const QString dir = qEnvironmentVariable("VELMARIN_SCREENSHOT_DIR");
        if (!dir.isEmpty()) {
            shown.save(dir + QStringLiteral("/message-over-job-details-shown.png"));
            boxAlone.save(dir + QStringLiteral("/message-over-job-details-box.png"));
            pageAlone.save(dir + QStringLiteral("/message-over-job-details-page.png"));
        }

        struct Region {
            const char* name;
            QRect inBox;
        };
        auto childRect = [&box](const char* name) {
            QWidget* child = box->findChild<QWidget*>(QLatin1String(name));
            return child ? QRect(child->mapTo(box, QPoint(0, 0)), child->size()) : QRect();
        };
        const QRect inset = childRect("labelPopupBackGround");
        const Region regions[] = {
            {"the box's middle", QRect(0, 0, inset.width() / 2, inset.height() / 4).translated(
                                     inset.center() - QPoint(inset.width() / 4, inset.height() / 8))},
            {"the box below its icon", inset.adjusted(0, childRect("labelIcon").bottom() + 1 - inset.top(), 0, 0)},
            {"the box's text row", childRect("labelTextSummary")},
            {"the box's OK", childRect("Btn")},
        };
        QStringList faults;
        for (const Region& region : regions) {
            QVERIFY2(!region.inBox.isEmpty(), region.name);
            const QRect inWindow = region.inBox.translated(boxAt);
            // The box hides what lies below it there, and looks unlike the
            // page: the pictures tell one from the other.
            QVERIFY2(leastAlpha(boxAlone, region.inBox) == 255, region.name);
            const QImage boxPart = boxAlone.copy(region.inBox);
            const QImage pagePart = pageAlone.copy(inWindow.translated(-pageAt));
            const QImage shownPart = shown.copy(inWindow);
            const QRect all(QPoint(0, 0), region.inBox.size());
            const double apart = meanDifference(boxPart, pagePart, all);
            QVERIFY2(apart > 4.0, qPrintable(QStringLiteral("%1: the box and the page look alike there (%2)")
                                                  .arg(QLatin1String(region.name)).arg(apart, 0, 'f', 1)));
            const double fromBox = meanDifference(shownPart, boxPart, all);
            const double fromPage = meanDifference(shownPart, pagePart, all);
            qInfo("%s: box/page %.1f shown/box %.1f shown/page %.1f", region.name, apart, fromBox, fromPage);
            if (fromBox > 2.0 || fromBox * 3.0 > fromPage) {
                faults << QStringLiteral("%1 is not the box (mean difference %2 from the box, %3 from the page)")
                              .arg(QLatin1String(region.name))
                              .arg(fromBox, 0, 'f', 1)
                              .arg(fromPage, 0, 'f', 1);
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));

        // What shows is what a finger reaches: its OK ends it.
        QVERIFY2(m_flow.tapText(QStringLiteral("OK")), m_flow.why());
        QTRY_VERIFY_WITH_TIMEOUT(!box || !box->isVisible(), 5000);
    }
};

// Not the shared main: the platform given (xcb under xvfb-run) is kept.
int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestSupport::applyTestFont();
    tst_FlowsDisplay tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_flows_display.moc"
