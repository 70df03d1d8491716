#include "ApplicationCore.h"
#include "Instrument.h"
#include "LogCapture.h"
#include "TestSupport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QHostInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QScopeGuard>
#include <QThread>
#include <QTimer>

// Lets the type travel inside a QVariant, which the outcome columns and QTEST need.
Q_DECLARE_METATYPE(ServiceAddressArguments)

class TestApplicationCore : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        TestSupport::failOnUnexpectedWarnings();
    }
    void init()
    {
        setIpAddress(QStringLiteral("127.0.0.1"));
        setIpPort(6300);
    }

    // The address and port columns hold what is expected after the call, not what is passed in.
    // For a refused row they therefore equal the values set in init().
    void commandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("port");
        QTest::addColumn<bool>("warns");
        QTest::addColumn<ServiceAddressArguments>("outcome");
        const QString prog = QStringLiteral("VelmarinGUIApp");
        const auto taken = ServiceAddressArguments::Taken;
        const auto malformed = ServiceAddressArguments::Malformed;
        QTest::newRow("no argument keeps defaults") << QStringList{prog} << "127.0.0.1" << 6300 << false
                                                    << ServiceAddressArguments::Defaults;
        QTest::newRow("address and port") << QStringList{prog, "192.168.1.5:7000"} << "192.168.1.5" << 7000 << true
                                          << taken;
        // Blanks count as harmless only at the ends of a piece: this row is taken, while the row
        // with "127.0 .0.1" is refused.
        QTest::newRow("blanks around both pieces") << QStringList{prog, " 192.168.1.5 : 7000 "} << "192.168.1.5"
                                                   << 7000 << true << taken;
        QTest::newRow("loopback elsewhere") << QStringList{prog, "127.0.0.1:7001"} << "127.0.0.1" << 7001 << false
                                            << taken;
        // The link reads numbers only: a name is looked up once, here.
        QTest::newRow("a name is taken as the address it resolves to")
            << QStringList{prog, "localhost:65535"} << "127.0.0.1" << 65535 << false << taken;
        // The .invalid domain is reserved for names that never exist, so this row does not depend
        // on somebody registering the name.
        QTest::newRow("a name that does not resolve is refused")
            << QStringList{prog, "no-such-host.invalid:6300"} << "127.0.0.1" << 6300 << false << malformed;
        QTest::newRow("no colon is refused") << QStringList{prog, "10.0.0.2"} << "127.0.0.1" << 6300 << false
                                             << malformed;
        QTest::newRow("three pieces are refused") << QStringList{prog, "a:b:c"} << "127.0.0.1" << 6300 << false
                                                  << malformed;
        QTest::newRow("empty port is refused") << QStringList{prog, "10.0.0.2:"} << "127.0.0.1" << 6300 << false
                                               << malformed;
        QTest::newRow("port that is no number is refused") << QStringList{prog, "127.0.0.1:abc"} << "127.0.0.1"
                                                           << 6300 << false << malformed;
        // Together with the next row and the localhost row this pins the port range to 1..65535: 0
        // and 65536 are refused, 65535 is taken.
        QTest::newRow("port 0 is refused") << QStringList{prog, "127.0.0.1:0"} << "127.0.0.1" << 6300 << false
                                           << malformed;
        QTest::newRow("port above 65535 is refused") << QStringList{prog, "127.0.0.1:65536"} << "127.0.0.1" << 6300
                                                     << false << malformed;
        QTest::newRow("empty address is refused") << QStringList{prog, " :6300"} << "127.0.0.1" << 6300 << false
                                                  << malformed;
        QTest::newRow("blank inside the address is refused") << QStringList{prog, "127.0 .0.1:6300"} << "127.0.0.1"
                                                             << 6300 << false << malformed;
        QTest::newRow("two arguments are refused") << QStringList{prog, "1.2.3.4:5", "x"} << "127.0.0.1" << 6300
                                                   << false << malformed;
        QTest::newRow("--help asks for the usage") << QStringList{prog, "--help"} << "127.0.0.1" << 6300 << false
                                                   << ServiceAddressArguments::Help;
        // A request for the usage wins over both the valid address before it and the rule against
        // two arguments, and the address is not applied.
        QTest::newRow("-h after an address asks for the usage") << QStringList{prog, "1.2.3.4:5", "-h"}
                                                                << "127.0.0.1" << 6300 << false
                                                                << ServiceAddressArguments::Help;
    }
    void commandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, address);
        QFETCH(int, port);
        QFETCH(bool, warns);
        // The warning is logged during the call below, so it has to be allowed beforehand.
        if (warns)
            TestSupport::allowWarning(QRegularExpression(QStringLiteral("is not loopback")));
        QString problem;
        const ServiceAddressArguments outcome = applyServiceAddressArguments(arguments, &problem);
        // Cleared before the first comparison, because a failing QTEST or QCOMPARE returns at once
        // and would leave the allowance in force for the next row.
        TestSupport::clearAllowedWarnings();
        QTEST(outcome, "outcome");
        // A problem text is given exactly when the arguments are malformed; Help, Defaults and
        // Taken leave it empty.
        QCOMPARE(problem.isEmpty(), outcome != ServiceAddressArguments::Malformed);
        QCOMPARE(getIpAddress(), address);
        QCOMPARE(getIpPort(), port);
    }

    // A name looked up by a stand-in resolver, which answers (later, as a
    // resolver does) with the addresses given, or never.
    void serviceNameLookup_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<bool>("answers");
        QTest::addColumn<QStringList>("addresses");
        QTest::addColumn<ServiceAddressArguments>("outcome");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("problem");
        const auto taken = ServiceAddressArguments::Taken;
        const auto malformed = ServiceAddressArguments::Malformed;
        QTest::newRow("a name answered with an IPv4 address is taken as it")
            << "sim.example:7002" << true << QStringList{"::1", "127.0.0.2"} << taken << "127.0.0.2" << "";
        QTest::newRow("a name answered with IPv6 only has no IPv4 address")
            << "sim.example:7002" << true << QStringList{"::1"} << malformed << "127.0.0.1"
            << "no IPv4 address for sim.example";
        QTest::newRow("a name never answered: the look-up timed out")
            << "sim.example:7002" << false << QStringList{} << malformed << "127.0.0.1"
            << "looking up sim.example timed out after 0.2 s";
    }
    void serviceNameLookup()
    {
        QFETCH(QString, argument);
        QFETCH(bool, answers);
        QFETCH(QStringList, addresses);
        QFETCH(QString, address);
        QFETCH(QString, problem);
        const int boundMs = 200;
        int lookups = 0;
        setServiceNameLookup(
            [&](const QString& name, QObject* context, std::function<void(const QHostInfo&)> answer) {
                ++lookups;
                // On a mismatch this returns from the lambda only: the failure is recorded, and
                // the look-up then goes unanswered until its bound runs out.
                QCOMPARE(name, QStringLiteral("sim.example"));
                if (!answers)
                    return;
                QHostInfo info;
                QList<QHostAddress> found;
                for (const QString& a : qAsConst(addresses))
                    found.append(QHostAddress(a));
                info.setAddresses(found);
                // The answer arrives from the event loop after this lambda has returned, so the
                // callback and the result are captured by value. With the context object as
                // receiver, Qt drops the call if that object is destroyed first.
                QTimer::singleShot(0, context, [answer, info] { answer(info); });
            },
            boundMs);
        const auto restore = qScopeGuard([] { setServiceNameLookup({}); });
        LogCapture log;
        QElapsedTimer waited;
        waited.start();
        QString said;
        const ServiceAddressArguments outcome = applyServiceAddressArguments({"VelmarinGUIApp", argument}, &said);
        QTEST(outcome, "outcome");
        QCOMPARE(said, problem);
        QCOMPARE(getIpAddress(), address);
        // The port follows the address: 7002 is applied only when the name was taken, otherwise
        // 6300 from init() stays.
        QCOMPARE(getIpPort(), outcome == ServiceAddressArguments::Taken ? 7002 : 6300);
        QCOMPARE(lookups, 1);
        // Said before the wait, with the name and the bound.
        QVERIFY(log.contains(QStringLiteral("Looking up service address sim.example, waiting up to 0.2 s")));
        // Only a lower limit is checked, since giving up before 200 ms would be wrong while a busy
        // machine may well take longer.
        if (!answers)
            QVERIFY2(waited.elapsed() >= boundMs, qPrintable(QString::number(waited.elapsed())));
    }

    void versionText_data()
    {
        QTest::addColumn<QString>("revision");
        QTest::addColumn<QString>("expected");
        // The piece after the colon is used and its M dropped: "512:520M" gives 520, which becomes
        // the third number of 1.0.520.
        QTest::newRow("revision with colon and M") << "512:520M" << "1.0.520 Apr 20 2023 09:05:01";
        QTest::newRow("mixed revision keeps last piece") << "1234:1240M" << "1.0.1240 Apr 20 2023 09:05:01";
        QTest::newRow("revision without colon used whole") << "77" << "1.0.77 Apr 20 2023 09:05:01";
        QTest::newRow("every capital M removed") << "M12M" << "1.0.12 Apr 20 2023 09:05:01";
    }
    void versionText()
    {
        QFETCH(QString, revision);
        QFETCH(QString, expected);
        // The leading :: is needed because this member function hides the free function of the
        // same name.
        QCOMPARE(::versionText(revision, QStringLiteral("Apr 20 2023"), QStringLiteral("09:05:01")), expected);
    }

    void versionFileHasNoLineEnd()
    {
        QTemporaryDir dir;
        writeVersionFile(dir.path());
        QFile f(dir.path() + QStringLiteral("/GUIVersion.txt"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        // The day may start with a blank instead of a digit, as the compiler's __DATE__ writes
        // days below 10.
        QVERIFY2(QRegularExpression(QStringLiteral("^1\\.0\\.\\d+ [A-Z][a-z]{2} [ \\d]\\d \\d{4} \\d\\d:\\d\\d:\\d\\d$"))
                     .match(text).hasMatch(), qPrintable(text));
    }

    void rotation_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("rotated");
        // The two rows sit on either side of the limit: 25,000,000 bytes still belongs to the
        // current log, one byte more does not.
        QTest::newRow("exactly 25,000,000 bytes is appended to") << qint64(25000000) << false;
        QTest::newRow("25,000,001 bytes is moved to the old log") << qint64(25000001) << true;
    }
    void rotation()
    {
        QFETCH(qint64, size);
        QFETCH(bool, rotated);
        QTemporaryDir dir;
        const QString log = dir.path() + QStringLiteral("/GUILog.txt");
        const QString old = dir.path() + QStringLiteral("/GUILog.old.txt");
        {
            // An old log is already there, as after an earlier rotation. The rotated row shows
            // that it is replaced, the other that it is left alone. The inner scopes close both
            // files before appendErrorLog() works on them.
            QFile older(old);
            QVERIFY(older.open(QIODevice::WriteOnly));
            older.write("previous old log\n");
        }
        {
            QFile f(log);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QVERIFY(f.resize(size)); // sparse: the fixture stays tiny on disk
        }
        appendErrorLog(dir.path(), QStringLiteral("new line"));
        if (rotated) {
            // The old log has exactly the former size, so the new line went to the fresh file and
            // not to the one moved away.
            QCOMPARE(QFileInfo(old).size(), size);
            QFile f(log);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), QByteArray("new line\n"));
        } else {
            // "new line" is 8 bytes and its line end 1, giving 25,000,009. The size is judged
            // before the line is added, so a log can end up slightly above the limit.
            QCOMPARE(QFileInfo(log).size(), size + 9);
            QFile f(old);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), QByteArray("previous old log\n"));
        }
    }

    void unopenableLogDropsTheLine()
    {
        appendErrorLog(QStringLiteral("/nonexistent-dir-for-velmarin"), QStringLiteral("lost"));
        QVERIFY(!QFile::exists(QStringLiteral("/nonexistent-dir-for-velmarin/GUILog.txt")));
    }

    void concurrentWritersKeepWholeLines()
    {
        QTemporaryDir dir;
        QVector<QThread*> threads;
        for (int t = 0; t < 4; ++t) {
            // The loop variable is captured by value, since it changes while the thread runs; the
            // directory is shared by all four writers on purpose.
            threads.append(QThread::create([&dir, t] {
                for (int i = 0; i < 200; ++i)
                    appendErrorLog(dir.path(), QStringLiteral("thread %1 line %2").arg(t).arg(i));
            }));
            threads.last()->start();
        }
        for (QThread* th : threads) {
            // A QThread must have finished before it is deleted, and the file is read only once
            // all writers are done.
            QVERIFY(th->wait(TestSupport::bound(10000)));
            delete th;
        }
        QFile f(dir.path() + QStringLiteral("/GUILog.txt"));
        QVERIFY(f.open(QIODevice::ReadOnly | QIODevice::Text));
        const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Four threads write 200 lines each. The empty piece after the last line end has been
        // skipped by the split.
        QCOMPARE(lines.size(), 800);
        // The count alone could still be right with two lines mixed into each other, so each line
        // is also matched from start to end.
        for (const QString& line : lines)
            QVERIFY2(QRegularExpression(QStringLiteral("^thread \\d line \\d+$")).match(line).hasMatch(), qPrintable(line));
    }
};

VELMARIN_TEST_GUILESS_MAIN(TestApplicationCore)
#include "tst_applicationcore.moc"
