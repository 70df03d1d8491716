#include "RankedMutex.h"
#include "Instrument.h"
#include "TestSupport.h"

#include <QProcess>

class TestRankedMutex : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::failOnUnexpectedWarnings(); }

    void documentedOrderAndReentryPass()
    {
        RankedMutex dm(LOCK_RANK_DATA_MANAGER, "data manager");
        RankedMutex file(LOCK_RANK_COMMAND_FILE, "command file");
        RankedMutex params(LOCK_RANK_USER_PARAMS, "user parameters");
        {
            RankedLocker a(dm);
            RankedLocker b(file);
            RankedLocker again(dm); // recursive re-entry out of order is fine
            RankedLocker c(params);
            if (LockRankCheck::enabled())
                QCOMPARE(LockRankCheck::heldByThisThread(), 4);
        }
        QCOMPARE(LockRankCheck::heldByThisThread(), 0);
    }

    void thrownStatusReleasesTheLock()
    {
        RankedMutex dm(LOCK_RANK_DATA_MANAGER, "data manager");
        try {
            RankedLocker a(dm);
            throw STATUS_T(STATUS_BAD_CMD_ARG);
        } catch (STATUS_T) {
        }
        QCOMPARE(LockRankCheck::heldByThisThread(), 0);
        QVERIFY(dm.try_lock());
        dm.unlock();
    }

    void violationAborts()
    {
        if (!LockRankCheck::enabled())
            QSKIP("order checks are off in this build");
        if (qEnvironmentVariableIsSet("VELMARIN_RANK_CHILD")) {
            RankedMutex params(LOCK_RANK_USER_PARAMS, "user parameters");
            RankedMutex dm(LOCK_RANK_DATA_MANAGER, "data manager");
            RankedLocker a(params);
            RankedLocker b(dm); // must abort
            return;
        }
        VELMARIN_SKIP_CHILD_PROCESS_UNDER_TSAN();
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("VELMARIN_RANK_CHILD"), QStringLiteral("1"));
        env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
        child.setProcessEnvironment(env);
        TestSupport::startChildOfTest(child, QCoreApplication::applicationFilePath(), {QStringLiteral("violationAborts")});
        QVERIFY(child.waitForFinished(30000));
        QVERIFY(child.exitStatus() == QProcess::CrashExit || child.exitCode() != 0);
        const QByteArray output = child.readAllStandardOutput() + child.readAllStandardError();
        QVERIFY2(output.contains("Lock order violation: taking data manager"), output.constData());
    }
};

VELMARIN_TEST_GUILESS_MAIN(TestRankedMutex)
#include "tst_rankedmutex.moc"
