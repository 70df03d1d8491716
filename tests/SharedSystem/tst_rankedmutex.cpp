/*
 * Exercises RankedMutex and RankedLocker together with LockRankCheck, which counts the locks a
 * thread holds and reacts when they are taken against rank order. Ranks must rise as locks are
 * nested; re-entering a mutex already held is exempt. A violation either aborts, which is tested
 * in a child process, or is logged while the lock is still taken, which is tested in place with a
 * message handler that fills s_messages. The violation mode and the message handler are
 * process-wide, so the test that changes them puts both back.
 */
#include "RankedMutex.h"
#include "Instrument.h"
#include "TestSupport.h"

#include <QProcess>
#include <QStringList>

namespace {
QStringList s_messages;

void recordMessage(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    s_messages << (type == QtCriticalMsg ? QStringLiteral("critical: ") : QStringLiteral("other: ")) + message;
}
} // namespace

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
            // Re-entry counts as a hold of its own, so dm twice plus file and params makes 4. The
            // figure is compared only while the order checks are enabled.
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
        // This function runs in two processes. The variable marks the child, which commits the
        // violation; the parent launches that child and judges how it ended.
        if (qEnvironmentVariableIsSet("VELMARIN_RANK_CHILD")) {
            RankedMutex params(LOCK_RANK_USER_PARAMS, "user parameters");
            RankedMutex dm(LOCK_RANK_DATA_MANAGER, "data manager");
            RankedLocker a(params);
            RankedLocker b(dm); // must abort
            return;
        }
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("VELMARIN_RANK_CHILD"), QStringLiteral("1"));
        env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
        child.setProcessEnvironment(env);
        TestSupport::startChildOfTest(child, QCoreApplication::applicationFilePath(), {QStringLiteral("violationAborts")});
        QVERIFY(child.waitForFinished(TestSupport::bound(30000)));
        // An abort normally shows as a crash exit; a plain non-zero exit code is accepted as well.
        QVERIFY(child.exitStatus() == QProcess::CrashExit || child.exitCode() != 0);
        const QByteArray output = child.readAllStandardOutput() + child.readAllStandardError();
        QVERIFY2(output.contains("Lock order violation: taking data manager"), output.constData());
    }

    void programModeLogsBothNamesAndGoesOn()
    {
        if (!LockRankCheck::enabled())
            QSKIP("order checks are off in this build");
        QCOMPARE(LockRankCheck::onViolation(), LockRankCheck::OnViolation::Abort);
        LockRankCheck::useProgramMode();
#ifdef VELMARIN_LOCK_RANK_FATAL
        // Sanitizer builds keep stopping on a violation.
        QCOMPARE(LockRankCheck::onViolation(), LockRankCheck::OnViolation::Abort);
        // Switches to the continuing mode by hand, so the rest of the test can run past a
        // violation in these builds too.
        LockRankCheck::setOnViolation(LockRankCheck::OnViolation::LogAndContinue);
#else
        QCOMPARE(LockRankCheck::onViolation(), LockRankCheck::OnViolation::LogAndContinue);
#endif
        RankedMutex polling(LOCK_RANK_POLLING, "polling");
        RankedMutex dm(LOCK_RANK_DATA_MANAGER, "data manager");
        s_messages.clear();
        const QtMessageHandler previous = qInstallMessageHandler(recordMessage);
        int heldInside = 0;
        {
            RankedLocker a(dm);
            RankedLocker b(polling); // logged, and taken all the same
            // Results go into locals and are compared only after the handler and the mode are
            // restored: a failing QCOMPARE returns at once and would leave both changed.
            heldInside = LockRankCheck::heldByThisThread();
        }
        const int heldAfter = LockRankCheck::heldByThisThread();
        // The same pair again is not logged a second time.
        bool tookAgain = false;
        {
            RankedLocker a(dm);
            // Takes the same wrong order through try_lock(). It must still succeed, and the single
            // entry expected in s_messages shows that it stayed quiet.
            tookAgain = polling.try_lock();
            if (tookAgain)
                polling.unlock();
        }
        qInstallMessageHandler(previous);
        LockRankCheck::setOnViolation(LockRankCheck::OnViolation::Abort);

        QCOMPARE(heldInside, 2);
        QCOMPARE(heldAfter, 0);
        QVERIFY(tookAgain);
        QCOMPARE(s_messages,
                 QStringList{QStringLiteral(
                     "critical: Lock order violation: taking polling (rank 20) while holding data manager (rank 30)")});
    }
};

VELMARIN_TEST_GUILESS_MAIN(TestRankedMutex)
#include "tst_rankedmutex.moc"
