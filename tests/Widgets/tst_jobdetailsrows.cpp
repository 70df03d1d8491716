// The rows of the job details list on jobs placed in the data manager:
// values and edit permission of the description rows, their texts inside
// their columns in English and German, the sample rows' numbers, time
// stamps and taps, and the header's upload indicator.

#include "ColorPatch.h"
#include "DataManager.h"
#include "JobMeasureListingHeader.h"
#include "JobRowState.h"
#include "JobSummaryEditSelectionItem.h"
#include "KLabel.h"
#include "PictureFit.h"
#include "SampleColorStrip.h"
#include "SampleListSelectionItem.h"
#include "SampleListSelectionItemComplete.h"
#include "SignalReceivers.h"
#include "SyncObject.h"
#include "SystemStatus.h"
#include "TestSupport.h"
#include "UserParams.h"
#include "WebSyncWidget.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QTranslator>

namespace {

// Gives each of the six angles its own curve, so that the angles can be told apart: angle 3 starts
// at 0.1 + 0.3 = 0.4 and rises by 0.01 per wavelength. The minute goes straight into QTime and
// must lie in 0 to 59, or the time stamp is invalid.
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
    // Minute 59 keeps the average's time stamp apart from those of the three samples, which are
    // 10:10, 10:11 and 10:12.
    if (averaged)
        job.setAveragedSample(makeSample(59));
    DataManager* data = DataManager::instance();
    // The list is built from the job as it stands here, so the samples and the average have to be
    // in it before this line.
    data->setJobList({job});
    data->setActiveJob(0);
    // Starts with no sample selected; the tap test relies on this to tell a row that selected its
    // sample from one that did nothing.
    data->setActiveSample(DataManager::kNoIndex);
}

// Finds the label by object name at any depth below the row. A missing label gives a text such as
// "<no labelNumber>", so the comparison fails with the name in its message instead of the test
// crashing on a null pointer.
QString text(QWidget* row, const char* name)
{
    auto* label = row->findChild<QLabel*>(QLatin1String(name));
    return label ? label->text() : QStringLiteral("<no %1>").arg(QLatin1String(name));
}

// Empty when the label's text, as the label lays it out, lies within the
// label and the label within its row; otherwise where it reaches.
QString textOutside(const QLabel* label)
{
    // boundingRect() takes alignment and wrapping in one set of flags. Without the wrap flag a
    // label that breaks its text into two lines would be measured as one long line and reported as
    // too wide.
    const int flags = int(label->alignment()) | (label->wordWrap() ? int(Qt::TextWordWrap) : 0);
    const QRect box = label->contentsRect();
    // The rectangle may start outside the box: a right-aligned text 120 wide in a box 100 wide at
    // x 0 gives x -20, which is how a run off the left side is noticed.
    const QRect needed = QFontMetrics(label->font()).boundingRect(box, flags, label->text());
    // Two separate checks, as a text may fit a label that itself sticks out of the row. The
    // label's geometry is in its parent's coordinates, hence the comparison with the parent's
    // rect(), which starts at 0,0.
    if (!box.contains(needed) || !label->parentWidget()->rect().contains(label->geometry()))
        return QStringLiteral("%1 \"%2\" at %3 pt needs %4,%5 %6x%7 in %8,%9 %10x%11 at %12,%13")
            .arg(label->objectName(), label->text())
            .arg(label->font().pointSizeF())
            .arg(needed.x()).arg(needed.y()).arg(needed.width()).arg(needed.height())
            .arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height())
            .arg(label->x()).arg(label->y());
    return QString();
}

// The point must lie inside the row in each size used here, 320x62 and 320x85. Press and release
// come in one call, so a row that accepts the tap has emitted clicked() by the time this returns.
void tap(QWidget* row)
{
    QTest::mouseClick(row, Qt::LeftButton, Qt::NoModifier, QPoint(150, 30));
}

} // namespace

// The rows are made without a parent and their labels are found by object name, so renaming a
// child widget breaks these tests. Sample rows and the header take their contents from the data
// manager as they are made, which is why activateJob() comes before their construction.
class tst_JobDetailsRows : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { TestSupport::failOnUnexpectedWarnings(); }

    // QTest calls this after each data row, also when a failed QCOMPARE has returned from the test
    // early, so the clearing up does not depend on a test reaching its end.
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
        // With the debounce on, a second tap dropped for coming too soon could not be told from
        // one refused for lack of permission.
        row.setDebounceEnabled(false); // two taps in a row
        row.show();
        QCOMPARE(row.size(), QSize(320, 62));
        QCOMPARE(text(&row, "labelDescription"), QStringLiteral("Name:"));
        QCOMPARE(text(&row, "labelValue"), shown);
        // isVisible() is true only when the parents are shown as well, so this check needs the
        // row.show() above.
        QCOMPARE(row.findChild<QLabel*>(QStringLiteral("labelEditIcon"))->isVisible(), editable);
        QCOMPARE(row.isEditable(), editable);

        QSignalSpy clicked(&row, &QPushButton::clicked);
        tap(&row);
        QCOMPARE(clicked.count(), editable ? 1 : 0);

        // The permission follows later changes both ways.
        row.setIsEditable(!editable);
        QCOMPARE(row.findChild<QLabel*>(QStringLiteral("labelEditIcon"))->isVisible(), !editable);
        tap(&row);
        // One click in total for both kinds of row: an editable row took the first tap and refuses
        // the second (1 + 0), a read-only row does the reverse (0 + 1).
        QCOMPARE(clicked.count(), 1);
    }

    // The job details' descriptions as the details make them, with the
    // demo filter tree's names: each fits its column (here "Colour Group:"
    // ran off the screen's left edge), wrapped or in a smaller face.
    void descriptionFitsItsColumn_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("level"); // -1: the name, 3: the notes, -2: the description as given
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("value");
        const struct {
            const char* language;
            int level;
            const char* description;
            const char* value;
        } rows[] = {{"en", -1, "Name:", "Front Fender"},       {"en", 0, "Make:", "Alba Motors"},
                    {"en", 1, "Model:", "Öste Kombi"},          {"en", 2, "Colour Group:", "Pearl White"},
                    {"en", 3, "Notes:", "-"},                   {"de", -1, "Name:", "Front Fender"},
                    {"de", 0, "Marke:", "Alba Motors"},         {"de", 1, "Modell:", "Öste Kombi"},
                    {"de", 2, "Farbgruppe:", "Pearl White"},    {"de", 3, "Notizen:", "-"}};
        QTest::newRow("one word wider than the column: a smaller face")
            << "de" << -2 << QStringLiteral("Lackierungsbezeichnung:") << "Pearl White";
        // The descriptions and values are read as UTF-8 because the "Ö" of "Öste Kombi" takes two
        // bytes, which a Latin-1 reading would turn into two characters.
        for (const auto& row : rows) {
            QTest::newRow(qPrintable(QStringLiteral("%1 (%2)").arg(QString::fromUtf8(row.description),
                                                                   QLatin1String(row.language))))
                << row.language << row.level << QString::fromUtf8(row.description) << QString::fromUtf8(row.value);
        }
    }
    void descriptionFitsItsColumn()
    {
        QFETCH(QString, language);
        QFETCH(int, level);
        QFETCH(QString, description);
        QFETCH(QString, value);
        // Local on purpose of scope: a QTranslator takes itself out of the application when
        // destroyed, so the German texts end with this data row, also after an early return.
        QTranslator translator;
        if (language != QLatin1String("en")) {
            // The path starts from the directory of the test program, so the translations must
            // have been built into the neighbouring GUIApplication directory. A failed load
            // reports the path tried.
            const QString qm = QCoreApplication::applicationDirPath()
                + QStringLiteral("/../GUIApplication/VelGuiApp_%1.qm").arg(language);
            QVERIFY2(translator.load(qm), qPrintable(qm));
            QVERIFY(QCoreApplication::installTranslator(&translator));
        }
        UserParams::instance()->setLanguageCode(language);
        // Runs on every way out, a failed check included; otherwise the next data row would start
        // with this one's language code.
        auto restore = qScopeGuard([] { UserParams::instance()->setLanguageCode(QStringLiteral("en")); });
        DataManager* data = DataManager::instance();
        QVERIFY(data->loadFilters());
        // Looks the text up under the screen's own translation context, which needs no screen to
        // be made. Where no translation is installed, as for "en", the source text comes back
        // unchanged.
        const auto details = [](const char* text) { return QCoreApplication::translate("JobMeasureScreen", text); };
        // The test for -2 has to come first, since -2 is below 0 too and would be taken for the
        // name. Levels 0 to 2 are built from the tag's name: level 2 in German gives "Farbgruppe"
        // and, through "%1:", "Farbgruppe:".
        const QString shown = level == -2 ? description
            : level < 0                 ? details("Name:")
            : level > 2                 ? details("Notes:")
                                        : details("%1:").arg(data->getTagStateName(TAG_STATES_T(level)));
        // Ties the table above to the real texts: when a translation or a filter name changes,
        // this fails first, rather than the fit being measured on a text no longer in use.
        QCOMPARE(shown, description);

        JobSummaryEditSelectionItem row(shown, value, nullptr, true);
        row.show();
        for (const char* name : {"labelDescription", "labelValue"}) {
            const auto* label = row.findChild<QLabel*>(QLatin1String(name));
            const QString outside = textOutside(label);
            QVERIFY2(outside.isEmpty(), qPrintable(outside));
        }
        // The fit must not be won by shortening: the label still has to hold the whole
        // description.
        QCOMPARE(text(&row, "labelDescription"), description);

        // As drawn: the row's left edge is the bare cell, as in a row
        // without a description, where a text run off it leaves its letters.
        JobSummaryEditSelectionItem bare(QStringLiteral(" "), value, nullptr, true);
        bare.show();
        // A strip three pixels wide over the full height. The two rows differ in their description
        // alone, so a difference in the strip's mean colour comes from letters drawn there; a
        // distance below 6 is tolerated.
        const QRect edge(0, 0, 3, row.height());
        const QColor drawn = PictureFit::meanColour(row.grab().toImage(), edge);
        const QColor cell = PictureFit::meanColour(bare.grab().toImage(), edge);
        QVERIFY2(PictureFit::colourDistance(drawn, cell) < 6,
                 qPrintable(QStringLiteral("%1 against %2").arg(drawn.name(), cell.name())));
    }

    void readOnlyRowShowsNoHighlight()
    {
        JobSummaryEditSelectionItem row(QStringLiteral("Notes:"), QStringLiteral("x"), nullptr, false);
        row.setDebounceEnabled(false);
        row.show();
        const QImage idle = row.grab().toImage();
        QTest::mousePress(&row, Qt::LeftButton, Qt::NoModifier, QPoint(150, 30));
        // Grabbed while the button is still held, as a highlight for the press would be gone after
        // the release.
        QCOMPARE(row.grab().toImage(), idle);
        QTest::mouseRelease(&row, Qt::LeftButton, Qt::NoModifier, QPoint(150, 30));

        row.setIsEditable(true);
        // A new idle picture is needed: the edit icon appears with the permission, so a comparison
        // with the first picture would differ even without a highlight.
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
        // The text has 30 characters, so it fails the check below unless it is cut. The bound of
        // 23 is the limit of 20 plus room for three dots.
        row.setValue(QStringLiteral("A make with a rather long name"));
        QVERIFY(value->text().size() <= 23); // cut, perhaps with an ellipsis
    }

    // The number shown is the index plus one, 0 giving "1" and 2 giving "3". Index 255 stands for
    // the averaged sample and shows "1", not "256".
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
        // Guards the comparison above, which two empty strings would pass as well.
        QVERIFY(!text(&row, "labelDateTime").isEmpty());
        QCOMPARE(row.colorStrip()->sampleIndex(), index);
        QCOMPARE(row.colorStrip()->patches().size(), 6);
        QCOMPARE(row.colorStrip()->patches().at(3)->getColor(), sample.getColor(REFL_D45_45));
    }

    void sampleRowOfAnInvalidSampleKeepsTheFormTexts()
    {
        // Index 255 then has no valid sample behind it, and the row must leave the placeholder
        // texts alone and make no colour patches.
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
        // The slot runs inside the emission and so records which sample is active at that very
        // moment. Were the row to select its sample only after the signal, this would read
        // kNoIndex instead of 2.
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
        // The details screen tells the state at the making and at every change.
        JobMeasureListingHeader header(QStringLiteral("Job Details"), nullptr);
        header.onWifiStateChanged(WIFI_STATUS_T(wifi));
        header.show();
        QCOMPARE(header.size(), QSize(320, 27));
        QCOMPARE(header.leftText(), QStringLiteral("Job Details"));
        QCOMPARE(header.webSyncWidget()->isVisible(), shown);
        QCOMPARE(header.webSyncWidget()->jobName(), QStringLiteral("Rows"));

        header.onWifiStateChanged(shown ? WIFI_STATUS_OFF : WIFI_STATUS_CONNECTED);
        // Traced through the table: the first row goes from connected to off and hides; the second
        // is connected again but stays hidden as uploads are not allowed; the last two become
        // connected and now show the indicator.
        QCOMPARE(header.webSyncWidget()->isVisible(), !shown && allowSync);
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
        // Compared as images because QPixmap has no equality operator. The header need not be
        // shown for this, since only the label's pixmap is read.
        QCOMPARE(header.webSyncWidget()->label()->pixmap(Qt::ReturnByValue).toImage(), QPixmap(image).toImage());
    }

    // The details screen hands the upload progress and the Wi-Fi state to
    // its header, which is made again with every refresh: the header
    // connects to no worker.
    void headerHoldsNoConnectionToTheWorkers()
    {
        activateJob();
        SyncObject* sync = SyncObject::instance();
        DataManager* data = DataManager::instance();
        // Both objects are shared and may already have receivers, so only the change counts. The
        // counts are read again while the header is alive, because its connections would vanish
        // with it.
        const int syncBefore = TestSupport::receiverCount(sync, &SyncObject::syncJobPercent);
        const int dataBefore = TestSupport::receiverCount(data, &DataManager::syncJobPercent);
        const int wifiBefore = TestSupport::receiverCount(data, &DataManager::updateWifiState);
        JobMeasureListingHeader header(QStringLiteral("Job Details"), nullptr);
        QCOMPARE(TestSupport::receiverCount(sync, &SyncObject::syncJobPercent), syncBefore);
        QCOMPARE(TestSupport::receiverCount(data, &DataManager::syncJobPercent), dataBefore);
        QCOMPARE(TestSupport::receiverCount(data, &DataManager::updateWifiState), wifiBefore);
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
