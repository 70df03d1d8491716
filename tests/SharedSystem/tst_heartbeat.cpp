// The pulse a watcher outside the program reads: a rising count in a file,
// written from the owning thread's event loop; none without the variable.

#include "Heartbeat.h"
#include "TestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Missing, empty and non-numeric files all give -1, which is below any expected count, so a
// polling check simply tries again.
qint64 countIn(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    bool ok = false;
    const qint64 n = file.readAll().trimmed().toLongLong(&ok);
    return ok ? n : -1;
}
} // namespace

class tst_Heartbeat : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { TestSupport::failOnUnexpectedWarnings(); }

    void countRisesWhileTheLoopRuns()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("beat"));
        Heartbeat beat(path, 10);
        // No event loop has run yet, so this first count must come from the constructor itself.
        QCOMPARE(countIn(path), 1); // at once
        // The macro keeps the event loop running while it waits, which is what lets further beats
        // happen.
        QTRY_VERIFY(countIn(path) >= 3);
        // Nothing runs the loop between the two reads, so the file and the object must agree
        // exactly.
        QCOMPARE(countIn(path), qint64(beat.count()));
    }

    void noVariableNoHeartbeat()
    {
        // The surrounding environment may already set the variable, so it is removed first.
        qunsetenv(Heartbeat::kEnvironmentVariable);
        QObject owner;
        QVERIFY(!Heartbeat::startFromEnvironment(&owner));
    }

    void variableNamesTheFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("pulse"));
        qputenv(Heartbeat::kEnvironmentVariable, path.toLocal8Bit());
        QObject owner;
        Heartbeat* beat = Heartbeat::startFromEnvironment(&owner);
        // Removed before the checks, since a failing one returns early and would leave the
        // variable set for later slots.
        qunsetenv(Heartbeat::kEnvironmentVariable);
        QVERIFY(beat);
        QCOMPARE(beat->parent(), &owner);
        QCOMPARE(beat->path(), path);
        QTRY_VERIFY(countIn(path) >= 2);
    }

    void unwritableFileIsReportedOnce()
    {
        TestSupport::allowWarning(QRegularExpression(QStringLiteral("^Heartbeat: cannot write ")));
        int reports = 0;
        // Counted above the guard, which sees every message after.
        static int* counter = nullptr;
        // A lambda used as a plain function pointer cannot capture, so the counter and the
        // previous handler are reached through statics.
        counter = &reports;
        static QtMessageHandler below = nullptr;
        below = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& c, const QString& m) {
            if (m.startsWith(QLatin1String("Heartbeat: cannot write ")))
                ++*counter;
            below(type, c, m);
        });
        {
            Heartbeat beat(QStringLiteral("/nonexistent-dir-of-test/beat"), 5);
            // The count climbs to 4 although no write succeeds, so several failures stand behind
            // the single report expected below.
            QTRY_VERIFY(beat.count() >= 4);
        }
        // The counting handler writes to a local of this slot, so the previous one goes back
        // before the result is judged.
        qInstallMessageHandler(below);
        QCOMPARE(reports, 1);
    }
};

VELMARIN_TEST_GUILESS_MAIN(tst_Heartbeat)
#include "tst_heartbeat.moc"
