// The job list's row as the operator sees it: its upload indicator and its
// action button share a strip of the row, so what each draws there must
// stay apart in every state either can be in.

#include "DataManager.h"
#include "JobListSelectionItem.h"
#include "JobRowState.h"
#include "SystemStatus.h"
#include "TestSupport.h"
#include "UserParams.h"
#include "WebSyncWidget.h"

#include <QImage>
#include <QPushButton>
#include <QTest>

namespace {

constexpr int kJobStateNew = 2001;
constexpr int kJobStateSaved = 2002;

Job makeJob(bool complete)
{
    Job job;
    job.setDBIndex(1);
    job.setName(QStringLiteral("Hood"));
    job.setDisplayName(QStringLiteral("Hood"));
    job.setJobAveragingMode(JOB_AVG_MODE_NONE);
    job.setJobSize(5);
    job.setJobState(complete ? kJobStateSaved : kJobStateNew);
    return job;
}

// The pixels where the row looks different once the child is hidden: what
// that child shows on the row.
QVector<QPoint> shownBy(QWidget* row, QWidget* child)
{
    const QImage with = row->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    child->hide();
    const QImage without = row->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    child->show();
    QVector<QPoint> points;
    for (int y = 0; y < with.height(); ++y) {
        for (int x = 0; x < with.width(); ++x) {
            if (with.pixel(x, y) != without.pixel(x, y))
                points << QPoint(x, y);
        }
    }
    return points;
}

// The least distance, in whole pixels along x or y, between two drawings.
// Drawings that touch or overlap give 1: where one covers the other, the
// pixel counts as the upper one's.
int gapBetween(const QVector<QPoint>& a, const QVector<QPoint>& b)
{
    int gap = INT_MAX;
    for (const QPoint& p : a) {
        for (const QPoint& q : b)
            gap = qMin(gap, qMax(qAbs(p.x() - q.x()), qAbs(p.y() - q.y())));
    }
    return gap;
}

} // namespace

class tst_JobListSelectionItem : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { TestSupport::failOnUnexpectedWarnings(); }

    void cleanup() { TestSupport::resetJobRowState(); }

    void indicatorAndActionKeepApart_data()
    {
        QTest::addColumn<bool>("complete");
        QTest::addColumn<int>("percent"); // the upload report the indicator got; 0: none
        QTest::addColumn<bool>("pressed");
        const struct {
            const char* name;
            int percent;
        } uploads[] = {{"pending", 0}, {"under way", 99}, {"uploaded", 100}};
        for (bool complete : {false, true}) {
            for (const auto& upload : uploads) {
                for (bool pressed : {false, true}) {
                    QTest::newRow(qPrintable(QStringLiteral("%1 job, %2%3")
                                                 .arg(QLatin1String(complete ? "completed" : "open"),
                                                      QLatin1String(upload.name),
                                                      QLatin1String(pressed ? ", row pressed" : ""))))
                        << complete << upload.percent << pressed;
                }
            }
        }
    }
    void indicatorAndActionKeepApart()
    {
        QFETCH(bool, complete);
        QFETCH(int, percent);
        QFETCH(bool, pressed);
        UserParams::instance()->setAllowSync(true);
        const Job job = makeJob(complete);
        QCOMPARE(job.isJobComplete(), complete);
        DataManager::instance()->setJobList({job});

        JobListSelectionItem row(0, nullptr);
        // As the list tells a row it makes.
        row.onWifiStateChanged(WIFI_STATUS_CONNECTED);
        row.setJob(job);
        row.onUpdateFields();
        row.show();
        QVERIFY(QTest::qWaitForWindowExposed(&row));
        auto* indicator = row.findChild<WebSyncWidget*>(QStringLiteral("webSyncWidget"));
        auto* action = row.findChild<QPushButton*>(QStringLiteral("BtnAction"));
        QVERIFY(indicator && action);
        QVERIFY(indicator->isVisible());
        if (percent > 0)
            indicator->onWebSync(job.getName(), false, percent);
        if (pressed)
            QTest::mousePress(&row, Qt::LeftButton, Qt::NoModifier, QPoint(100, 40));

        const QVector<QPoint> indicatorShows = shownBy(&row, indicator);
        const QVector<QPoint> actionShows = shownBy(&row, action);
        if (pressed)
            QTest::mouseRelease(&row, Qt::LeftButton, Qt::NoModifier, QPoint(-10, -10));
        QVERIFY(!indicatorShows.isEmpty());
        QVERIFY(!actionShows.isEmpty());
        // A clear strip of row between them, not merely no shared pixel.
        const int gap = gapBetween(indicatorShows, actionShows);
        QVERIFY2(gap >= 4, qPrintable(QStringLiteral("only %1 px apart").arg(gap)));
    }
};

VELMARIN_TEST_MAIN(tst_JobListSelectionItem)
#include "tst_joblistselectionitem.moc"
