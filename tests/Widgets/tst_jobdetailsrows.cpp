// The rows of the job details list on jobs placed in the data manager:
// values and edit permission of the description rows, the sample rows'
// numbers, time stamps and taps, and the header's upload indicator.

#include "ColorPatch.h"
#include "DataManager.h"
#include "JobMeasureListingHeader.h"
#include "JobRowState.h"
#include "JobSummaryEditSelectionItem.h"
#include "KLabel.h"
#include "SampleColorStrip.h"
#include "SampleListSelectionItem.h"
#include "SampleListSelectionItemComplete.h"
#include "SystemStatus.h"
#include "TestSupport.h"
#include "UserParams.h"
#include "WebSyncWidget.h"

#include <QSignalSpy>
#include <QTest>

namespace {

Sample makeSample(int minute)
{
    Sample sample;
    sample.setNumAngleCurves(6);
    double curve[NUM_WAVELENGTHS];
    for (int a = 0; a < 6; ++a) {
        for (int i = 0; i < NUM_WAVELENGTHS; ++i)
            curve[i] = 0.1 + 0.1 * a + 0.01 * i;
        sample.setReflectances(REFL_ANGLE_T(a), curve);
    }
    sample.setTimeStamp(QDateTime(QDate(2026, 3, 4), QTime(10, minute, 0)));
    return sample;
}

// One job with three samples (and optionally the averaged one), active.
void activateJob(int jobState = 2002, bool averaged = false)
{
    Job job;
    job.setDBIndex(3);
    job.setName(QStringLiteral("Rows"));
    job.setJobState(jobState);
    for (int i = 0; i < 3; ++i)
        job.addSample(makeSample(10 + i));
    if (averaged)
        job.setAveragedSample(makeSample(59));
    DataManager* data = DataManager::instance();
    data->setJobList({job});
    data->setActiveJob(0);
    data->setActiveSample(DataManager::kNoIndex);
}

QString text(QWidget* row, const char* name)
{
    auto* label = row->findChild<QLabel*>(QLatin1String(name));
    return label ? label->text() : QStringLiteral("<no %1>").arg(QLatin1String(name));
}

void tap(QWidget* row)
{
    QTest::mouseClick(row, Qt::LeftButton, Qt::NoModifier, QPoint(150, 30));
}

} // namespace

class tst_JobDetailsRows : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { TestSupport::failOnUnexpectedWarnings(); }

    void cleanup() { TestSupport::resetJobRowState(); }

    void descriptionRowShowsItsValueAndPermission_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("editable");
        QTest::addColumn<QString>("shown");
        QTest::newRow("editable value") << "Front Fender" << true << "Front Fender";
        QTest::newRow("read-only value") << "Front Fender" << false << "Front Fender";
        QTest::newRow("empty value shows a dash") << "" << true << "-";
        QTest::newRow("empty read-only value") << "" << false << "-";
    }
    void descriptionRowShowsItsValueAndPermission()
    {
        QFETCH(QString, value);
        QFETCH(bool, editable);
        QFETCH(QString, shown);
        JobSummaryEditSelectionItem row(QStringLiteral("Name:"), value, nullptr, editable);
        row.setDebounceEnabled(false); // two taps in a row
        row.show();
        QCOMPARE(row.size(), QSize(320, 62));
        QCOMPARE(text(&row, "labelDescription"), QStringLiteral("Name:"));
        QCOMPARE(text(&row, "labelValue"), shown);
        QCOMPARE(row.findChild<QLabel*>(QStringLiteral("labelEditIcon"))->isVisible(), editable);
        QCOMPARE(row.isEditable(), editable);

        QSignalSpy clicked(&row, &QPushButton::clicked);
        tap(&row);
        QCOMPARE(clicked.count(), editable ? 1 : 0);

        // The permission follows later changes both ways.
        row.setIsEditable(!editable);
        QCOMPARE(row.findChild<QLabel*>(QStringLiteral("labelEditIcon"))->isVisible(), !editable);
        tap(&row);
        QCOMPARE(clicked.count(), 1);
    }

    void readOnlyRowShowsNoHighlight()
    {
        JobSummaryEditSelectionItem row(QStringLiteral("Notes:"), QStringLiteral("x"), nullptr, false);
        row.setDebounceEnabled(false);
        row.show();
        const QImage idle = row.grab().toImage();
        QTest::mousePress(&row, Qt::LeftButton, Qt::NoModifier, QPoint(150, 30));
        QCOMPARE(row.grab().toImage(), idle);
        QTest::mouseRelease(&row, Qt::LeftButton, Qt::NoModifier, QPoint(150, 30));

        row.setIsEditable(true);
        const QImage editableIdle = row.grab().toImage();
        QTest::mousePress(&row, Qt::LeftButton, Qt::NoModifier, QPoint(150, 30));
        QVERIFY(row.grab().toImage() != editableIdle);
        QTest::mouseRelease(&row, Qt::LeftButton, Qt::NoModifier, QPoint(150, 30));
    }

    void valueLengthAndFitApplyToTheValue()
    {
        JobSummaryEditSelectionItem row(QStringLiteral("Make:"), QString(), nullptr, true);
        row.setMaxTextLength(20);
        row.setAutoSize(true);
        auto* value = row.findChild<KLabel*>(QStringLiteral("labelValue"));
        QCOMPARE(value->getMaxTextLength(), 20);
        QVERIFY(value->getAutoSize());
        row.setValue(QStringLiteral("A make with a rather long name"));
        QVERIFY(value->text().size() <= 23); // cut, perhaps with an ellipsis
    }

    void sampleRowShowsNumberAndTimeStamp_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("number");
        QTest::newRow("first sample is number 1") << 0 << "1";
        QTest::newRow("third sample is number 3") << 2 << "3";
        QTest::newRow("averaged sample is number 1") << 255 << "1";
    }
    void sampleRowShowsNumberAndTimeStamp()
    {
        QFETCH(int, index);
        QFETCH(QString, number);
        activateJob(2002, true);
        SampleListSelectionItem row(index, nullptr, true);
        QCOMPARE(row.size(), QSize(320, 85));
        QCOMPARE(text(&row, "labelNumber"), number);
        const Sample sample = DataManager::instance()->getASampleObject(unsigned(index));
        QCOMPARE(text(&row, "labelDateTime"), sample.getTimeStampString());
        QVERIFY(!text(&row, "labelDateTime").isEmpty());
        QCOMPARE(row.colorStrip()->sampleIndex(), index);
        QCOMPARE(row.colorStrip()->patches().size(), 6);
        QCOMPARE(row.colorStrip()->patches().at(3)->getColor(), sample.getColor(REFL_D45_45));
    }

    void sampleRowOfAnInvalidSampleKeepsTheFormTexts()
    {
        activateJob(); // no averaged sample
        SampleListSelectionItem row(255, nullptr, true);
        QCOMPARE(text(&row, "labelNumber"), QStringLiteral("##"));
        QCOMPARE(text(&row, "labelDateTime"), QStringLiteral("Sample Timestamp"));
        QVERIFY(row.colorStrip()->patches().isEmpty());
    }

    void sampleRowTapSelectsItsSampleFirst_data()
    {
        QTest::addColumn<bool>("clickable");
        QTest::newRow("clickable") << true;
        QTest::newRow("not clickable") << false;
    }
    void sampleRowTapSelectsItsSampleFirst()
    {
        QFETCH(bool, clickable);
        activateJob();
        SampleListSelectionItem row(2, nullptr, clickable);
        row.show();
        unsigned int activeWhenClicked = 0;
        connect(&row, &QPushButton::clicked, this,
                [&activeWhenClicked] { activeWhenClicked = DataManager::instance()->getActiveSample(); });
        QSignalSpy clicked(&row, &QPushButton::clicked);
        tap(&row);
        QCOMPARE(clicked.count(), clickable ? 1 : 0);
        QCOMPARE(DataManager::instance()->getActiveSample(), clickable ? 2u : DataManager::kNoIndex);
        if (clickable)
            QCOMPARE(activeWhenClicked, 2u);
    }

    void headerShowsTheUploadIndicatorOnlyWithWifiAndUploads_data()
    {
        QTest::addColumn<int>("wifi");
        QTest::addColumn<bool>("allowSync");
        QTest::addColumn<bool>("shown");
        QTest::newRow("connected, uploads allowed") << int(WIFI_STATUS_CONNECTED) << true << true;
        QTest::newRow("connected, uploads not allowed") << int(WIFI_STATUS_CONNECTED) << false << false;
        QTest::newRow("on without a connection") << int(WIFI_STATUS_ON_NO_CONNECTION) << true << false;
        QTest::newRow("off") << int(WIFI_STATUS_OFF) << true << false;
    }
    void headerShowsTheUploadIndicatorOnlyWithWifiAndUploads()
    {
        QFETCH(int, wifi);
        QFETCH(bool, allowSync);
        QFETCH(bool, shown);
        activateJob();
        UserParams::instance()->setAllowSync(allowSync);
        TestSupport::setWifiState(WIFI_STATUS_T(wifi));
        JobMeasureListingHeader header(QStringLiteral("Job Details"), nullptr);
        header.show();
        QCOMPARE(header.size(), QSize(320, 27));
        QCOMPARE(header.leftText(), QStringLiteral("Job Details"));
        QCOMPARE(header.webSyncWidget()->isVisible(), shown);
        QCOMPARE(header.webSyncWidget()->jobName(), QStringLiteral("Rows"));

        // Later changes of the Wi-Fi state arrive through the data manager.
        emit DataManager::instance()->updateWifiState(shown ? WIFI_STATUS_OFF : WIFI_STATUS_CONNECTED);
        QTRY_COMPARE(header.webSyncWidget()->isVisible(), !shown && allowSync);
    }

    void headerShowsAnUploadedJob_data()
    {
        QTest::addColumn<int>("jobState");
        QTest::addColumn<QString>("image");
        QTest::newRow("uploaded (2008)") << 2008 << ":/Assets/sync_job_completed.png";
        QTest::newRow("saved, not uploaded") << 2002 << ":/Assets/sync_job_pending.png";
    }
    void headerShowsAnUploadedJob()
    {
        QFETCH(int, jobState);
        QFETCH(QString, image);
        activateJob(jobState);
        JobMeasureListingHeader header(QStringLiteral("Job Details"), nullptr);
        QCOMPARE(header.webSyncWidget()->label()->pixmap(Qt::ReturnByValue).toImage(), QPixmap(image).toImage());
    }

    void incompleteRowTellsItsMessage()
    {
        SampleListSelectionItemComplete row;
        QCOMPARE(row.size(), QSize(320, 85));
        auto* label = row.findChild<KLabel*>(QStringLiteral("labelMessage"));
        QVERIFY(label);
        QCOMPARE(label->text(), QStringLiteral("More measurements are needed to complete this job"));
        QVERIFY(label->getAutoSize());
    }
};

VELMARIN_TEST_MAIN(tst_JobDetailsRows)
#include "tst_jobdetailsrows.moc"
