// The boolean wrappers against a running service-sim.

#include "Commands.h"
#include "DevicePath.h"
#include "GUIAPI.h"
#include "Job.h"
#include "ServiceSimRunner.h"
#include "SystemAPI.h"
#include "TestSupport.h"
#include "UserParams.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>

namespace {
const char* const kGetParameter = "0x400a0e00";
const char* const kTextureDisplayed = "0x400a0a40";
}

class TestSystemAPI : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        TestSupport::failOnUnexpectedWarnings();
        QVERIFY(m_sim.start());
        setIpAddress(QStringLiteral("127.0.0.1"));
        setIpPort(m_sim.port());
        QSignalSpy up(API_SignalMaster::instance(), &API_SignalMaster::TcpReconnected);
        Commands::instance()->setWatchdogInterval(50);
        Commands::instance()->Init();
        QVERIFY(up.wait(5000));
    }
    void init()
    {
        control(QStringLiteral("clear-faults"));
        control(QStringLiteral("parameter-fail none"));
    }

    void failedCommandIsFalseWithoutException()
    {
        control(QStringLiteral("fault close-before next=1"));
        unsigned int volume = 77;
        QVERIFY(!SysAPI_GetBeeperVolume(volume));
        // The link comes back on the next watchdog tick; the wrapper answers true again.
        QTRY_VERIFY_WITH_TIMEOUT(SysAPI_GetBeeperVolume(volume), 5000);
    }

    void filterFilesAreReadWhole()
    {
        const QByteArray before = qgetenv("VELMARIN_ROOT");
        const QString root = TestSupport::makeTemporaryDeviceRoot();
        QByteArray empty;
        QVERIFY(SysAPI_GetFilter(empty));
        QVERIFY(empty.isEmpty());
        QByteArray kept("kept");
        QVERIFY(SysAPI_GetFilterTranslation(kept));
        QCOMPARE(kept, QByteArray("kept"));

        QVERIFY(QDir().mkpath(root + QStringLiteral("/opt/Filter")));
        const QByteArray content("<Filters ContentVersion=\"1\">\xc3\xa9\0tail</Filters>", 40);
        QFile file(devicePath(QStringLiteral("/opt/Filter/Filter.xml")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        QByteArray read;
        QVERIFY(SysAPI_GetFilter(read));
        QCOMPARE(read, content);
        qputenv("VELMARIN_ROOT", before);
    }

    void userParamsReadGoesOnAfterAFailure_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<bool>("answer");
        QTest::newRow("everything read") << QString() << true;
        QTest::newRow("first parameter fails") << QStringLiteral("fault status value=0x200 next=1 code=%1").arg(QLatin1String(kGetParameter)) << false;
        QTest::newRow("rainbow parameter fails") << QStringLiteral("parameter-fail 24") << false;
        QTest::newRow("texture-displayed fails only") << QStringLiteral("fault status value=2 code=%1").arg(QLatin1String(kTextureDisplayed)) << true;
        QTest::newRow("web-server address fails only") << QStringLiteral("parameter-fail 3000") << true;
    }
    void userParamsReadGoesOnAfterAFailure()
    {
        QFETCH(QString, fault);
        QFETCH(bool, answer);
        PARAMETER_CONTENT_TYPES online;
        online.parameterString = QStringLiteral("Online Tür");
        QVERIFY(SysAPI_SetParameter(PARAMETER_ONLINE_MODE_JOB, online));
        UserParams::instance()->setLabModeJob(QString());
        if (!fault.isEmpty())
            control(fault);
        QCOMPARE(SysAPI_GetUserParams(), answer);
        // The reads after the failure still happened: the last-but-one read landed.
        QCOMPARE(UserParams::instance()->getLabModeJob(), QStringLiteral("Online Tür"));
    }

    void userParamsRoundTrip()
    {
        UserParams* params = UserParams::instance();
        params->setPowerStandbyTime(900);
        params->setAutoMeasure(true);
        JOB_AVERAGING_INFO_T avg = params->getJobDefaultAvgInfo();
        avg.mode = JOB_AVG_MODE_SIMPLE_3;
        avg.averageNumber = 3;
        params->setJobDefaultAvgInfo(avg);
        QVERIFY(SysAPI_SetUserParams());
        QCOMPARE(control(QStringLiteral("parameter 1000")), QStringLiteral("OK AVERAGE"));
        params->setPowerStandbyTime(1800);
        params->setAutoMeasure(false);
        params->setJobDefaultAvgInfo(JOB_AVERAGING_INFO_T{});
        QVERIFY(SysAPI_GetUserParams());
        QCOMPARE(params->getPowerStandbyTime(), 900);
        QVERIFY(params->getAutoMeasure());
        QCOMPARE(params->getJobDefaultAvgInfo().mode, JOB_AVG_MODE_SIMPLE_3);
    }

    void uploadThroughTheWrappersReachesDone()
    {
        const QString name = QStringLiteral("Kotflügel");
        SysAPI_DeleteJob(name);
        Job job;
        job.setName(name);
        job.setDisplayName(name);
        int dbIndex = -1;
        QVERIFY(SysAPI_AddJob(job, dbIndex));
        control(QStringLiteral("set upload.duration-ms 300"));
        QVERIFY(SysAPI_SyncJobToWebServer(name));
        QCOMPARE(control(QStringLiteral("parameter 3100")), QStringLiteral("OK ") + name);
        unsigned long state = 0, percent = 0;
        QTRY_VERIFY_WITH_TIMEOUT(SysAPI_GetJobStateWeb(name, state, percent) && state == 2008, 5000);
        QCOMPARE(percent, 100ul);
        QVERIFY(SysAPI_DeleteJob(name));
    }

    void targetingFacadeEmitsOnce()
    {
        QSignalSpy start(API_SignalMaster::instance(), &API_SignalMaster::TriggerTargetingStart);
        QSignalSpy stop(API_SignalMaster::instance(), &API_SignalMaster::TriggerTargetingStop);
        TargetingAPI_StartPolling();
        QCOMPARE(start.count(), 1);
        QCOMPARE(stop.count(), 0);
        TargetingAPI_StopPolling();
        QCOMPARE(stop.count(), 1);
    }

private:
    QString control(const QString& line)
    {
        const QString answer = m_sim.sendControl(line);
        if (!answer.startsWith(QLatin1String("OK")))
            qWarning("control line %s answered %s", qPrintable(line), qPrintable(answer));
        return answer;
    }
    ServiceSimRunner m_sim;
};

VELMARIN_TEST_GUILESS_MAIN(TestSystemAPI)
#include "tst_systemapi.moc"
