/*
 * Reports upload progress to a WebSyncWidget by calling it directly, then compares its label's
 * text or pixmap with what that progress should show. Other cases count the receivers of the
 * worker signals around the life of two widgets, and switch the application language under a
 * WebSyncButton to see its text follow.
 */
#include "DataManager.h"
#include "KLabel.h"
#include "SignalReceivers.h"
#include "SyncObject.h"
#include "TestSupport.h"
#include "WebSyncButton.h"
#include "WebSyncWidget.h"

#include <QImage>
#include <QSignalSpy>
#include <QTranslator>

class tst_WebSync : public QObject
{
    Q_OBJECT

private:
    static QImage shown(const WebSyncWidget& w)
    {
        // Comes out null while the label shows text, which is how the percentage cases tell that
        // no image is left.
        return w.label()->pixmap(Qt::ReturnByValue).toImage();
    }
    static QImage asset(const char* name)
    {
        return QPixmap(QString::fromLatin1(name)).toImage();
    }

private slots:
    void initTestCase() { TestSupport::failOnUnexpectedWarnings(); }

    // The test reports 42 for J1 before the row's own values, so a row expecting 42% means that
    // the second report changed nothing.
    void uploadIndication_data()
    {
        QTest::addColumn<QString>("job");
        QTest::addColumn<bool>("completed");
        QTest::addColumn<int>("percent");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("image"); // empty: no image
        // Zero takes the display from 42% back to the pending image.
        QTest::newRow("nothing yet: pending") << "J1" << false << 0 << "" << ":/Assets/sync_job_pending.png";
        QTest::newRow("under way: percentage") << "J1" << false << 42 << "42%" << "";
        QTest::newRow("99: still a percentage") << "J1" << false << 99 << "99%" << "";
        // Reaching 100 brings up the completed image only while the flag is false; the next row
        // sends 100 with the flag set and the label keeps its 42%.
        QTest::newRow("100 not complete: completed image") << "J1" << false << 100 << "" << ":/Assets/sync_job_completed.png";
        QTest::newRow("complete flag: display unchanged") << "J1" << true << 100 << "42%" << "";
        QTest::newRow("other job: ignored") << "J2" << false << 7 << "42%" << "";
    }
    void uploadIndication()
    {
        QFETCH(QString, job);
        QFETCH(bool, completed);
        QFETCH(int, percent);
        QFETCH(QString, text);
        QFETCH(QString, image);
        WebSyncWidget w;
        w.resize(40, 40);
        w.setJobName(QStringLiteral("J1"));
        // A widget that has had no report yet shows the pending image.
        QCOMPARE(shown(w), asset(":/Assets/sync_job_pending.png"));
        w.onWebSync(QStringLiteral("J1"), false, 42);
        w.onWebSync(job, completed, percent);
        QCOMPARE(w.label()->text(), text);
        if (image.isEmpty())
            QVERIFY(w.label()->pixmap(Qt::ReturnByValue).isNull());
        else
            QCOMPARE(shown(w), QPixmap(image).toImage());
    }

    void setCompletedChoosesTheImage()
    {
        WebSyncWidget w;
        // Progress is reported first, so setCompleted is tried on a widget already in use and must
        // leave no text beside the image.
        w.onWebSync(QString(), false, 30);
        w.setCompleted(true);
        QCOMPARE(w.label()->text(), QString());
        QCOMPARE(shown(w), asset(":/Assets/sync_job_completed.png"));
        w.setCompleted(false);
        QCOMPARE(shown(w), asset(":/Assets/sync_job_pending.png"));
    }

    // What the indicator shows is handed to it by its owner: a connection of
    // its own to a worker's thread would be made and dropped with every row.
    void holdsNoConnectionToTheWorkers()
    {
        SyncObject* sync = SyncObject::instance();
        DataManager* data = DataManager::instance();
        // The singletons may have receivers already, so the counts are compared with this baseline
        // and not with zero.
        const int syncBefore = TestSupport::receiverCount(sync, &SyncObject::syncJobPercent);
        const int dataBefore = TestSupport::receiverCount(data, &DataManager::syncJobPercent);
        {
            WebSyncWidget first;
            WebSyncWidget second;
            // Naming a job is covered too, as a widget could connect at that point.
            second.setJobName(QStringLiteral("Sent"));
            // Counted while both widgets are alive: Qt drops a receiver's connections when it is
            // destroyed, so a later count would prove nothing.
            QCOMPARE(TestSupport::receiverCount(sync, &SyncObject::syncJobPercent), syncBefore);
            QCOMPARE(TestSupport::receiverCount(data, &DataManager::syncJobPercent), dataBefore);
        }
    }

    void buttonRetranslatedOnLanguageChange()
    {
        WebSyncButton button;
        QCOMPARE(button.size(), QSize(320, 60));
        QCOMPARE(button.labelText(), QStringLiteral("Send All Jobs To Server"));
        // A text set by the caller does not survive a language change: the button falls back to
        // its translated default.
        button.SetText(QStringLiteral("Sending 3 jobs"));
        QCOMPARE(button.labelText(), QStringLiteral("Sending 3 jobs"));

        // Built from websyncbutton_de.ts with lrelease.
        QTranslator translator;
        QVERIFY(translator.load(QStringLiteral(VELMARIN_SOURCE_DIR "/tests/Widgets/data/websyncbutton_de.qm")));
        // The language change reaches top-level widgets as a posted event, so the new text appears
        // only once the event loop runs, hence the QTRY comparison.
        QVERIFY(QCoreApplication::installTranslator(&translator));
        QTRY_COMPARE(button.labelText(), QStringLiteral("Alle Aufträge an den Server senden"));
        // Removing the translator is a language change as well and must bring back the source
        // text.
        QCoreApplication::removeTranslator(&translator);
        QTRY_COMPARE(button.labelText(), QStringLiteral("Send All Jobs To Server"));
    }
};

VELMARIN_TEST_MAIN(tst_WebSync)
#include "tst_websync.moc"
