// The boolean wrappers against a running service-sim.

#include "Commands.h"
#include "DevicePath.h"
#include "GUIAPI.h"
#include "Job.h"
#include "MeasurementOutCommands.h"
#include "ServiceLink.h"
#include "SystemOutCommands.h"
#include "ServiceSimRunner.h"
#include "StringTables.h"
#include "SystemAPI.h"
#include "TestSupport.h"
#include "UserParams.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>

namespace {
// Command codes kept as text, because they are pasted unchanged into the simulator's control
// lines.
const char* const kGetParameter = "0x400a0e00";
const char* const kTextureDisplayed = "0x400a0a40";
const char* const kGetSample = "0x41000100";
}

class TestSystemAPI : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        TestSupport::failOnUnexpectedWarnings();
        StringTables::instance()->Init(); // angle names on the wire come from the tables
        QVERIFY(ServiceLink::startAndConnect(m_sim));
    }
    void init()
    {
        // Some tests leave a fault or a failing parameter set when they end, so both kinds are
        // cleared before each test and each data row.
        control(QStringLiteral("clear-faults"));
        control(QStringLiteral("parameter-fail none"));
    }

    void failedCommandIsFalseWithoutException()
    {
        // next=1 limits the fault to a single command, so the retries below can succeed once the
        // link is back.
        control(QStringLiteral("fault close-before next=1"));
        unsigned int volume = 77;
        QVERIFY(!SysAPI_GetBeeperVolume(volume));
        // The link comes back on the next watchdog tick; the wrapper answers true again.
        QTRY_VERIFY_WITH_TIMEOUT(SysAPI_GetBeeperVolume(volume), 5000);
    }

    void filterFilesAreReadWhole()
    {
        // Kept so that the last line can put the former root back for the tests that follow.
        const QByteArray before = qgetenv("VELMARIN_ROOT");
        const QString root = TestSupport::makeTemporaryDeviceRoot();
        // The filter directory is only made further down. Until then both wrappers answer true,
        // and the filled buffer shows that the caller's bytes are left alone, not cleared.
        QByteArray empty;
        QVERIFY(SysAPI_GetFilter(empty));
        QVERIFY(empty.isEmpty());
        QByteArray kept("kept");
        QVERIFY(SysAPI_GetFilterTranslation(kept));
        QCOMPARE(kept, QByteArray("kept"));

        QVERIFY(QDir().mkpath(root + QStringLiteral("/opt/Filter")));
        // The length is given because the literal holds a zero byte. Without it the array would
        // end after 30 bytes, and a read that stops at the zero would go unnoticed.
        const QByteArray content("<Filters ContentVersion=\"1\">\xc3\xa9\0tail</Filters>", 40);
        QFile file(devicePath(QStringLiteral("/opt/Filter/Filter.xml")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        // Closing writes out the buffered bytes, which the wrapper reads through a file handle of
        // its own.
        file.close();
        QByteArray read;
        QVERIFY(SysAPI_GetFilter(read));
        QCOMPARE(read, content);
        qputenv("VELMARIN_ROOT", before);
    }

    // service-sim's refusals of a write: the status answered, nothing stored.
    void refusedWritesChangeNothing_data()
    {
        QTest::addColumn<QString>("what");
        QTest::newRow("a parameter refused") << "parameter";
        QTest::newRow("the beeper volume refused") << "volume";
        QTest::newRow("the display brightness refused") << "brightness";
    }
    void refusedWritesChangeNothing()
    {
        QFETCH(QString, what);
        if (what == QLatin1String("parameter")) {
            // Starts from 1, so that a refused write of 0 can be told from one that was stored.
            control(QStringLiteral("parameter-set 23 1"));
            control(QStringLiteral("parameter-refuse 23 2"));
            PARAMETER_CONTENT_TYPES off;
            off.parameterInt = 0;
            QVERIFY(!SysAPI_SetParameter(PARAMETER_DISPLAY_LABCH, off));
            QCOMPARE(m_sim.sendControl(QStringLiteral("parameter 23")), QStringLiteral("OK 1"));
            control(QStringLiteral("parameter-refuse none"));
            // The same write with the refusal lifted must store 0, which shows that the refusal,
            // not the value, stopped the first one.
            QVERIFY(SysAPI_SetParameter(PARAMETER_DISPLAY_LABCH, off));
            QCOMPARE(m_sim.sendControl(QStringLiteral("parameter 23")), QStringLiteral("OK 0"));
            return;
        }
        const bool volume = what == QLatin1String("volume");
        unsigned int before = 0;
        QVERIFY(volume ? SysAPI_GetBeeperVolume(before) : SysAPI_GetDisplayBrightness(before));
        // The refused value must differ from the held one or the last comparison would prove
        // nothing: a held 40 gives 41, a held 70 gives 40.
        const unsigned int other = before == 40 ? 41 : 40;
        control(QStringLiteral("set device.refuse_writes 2"));
        QVERIFY(!(volume ? SysAPI_SetBeeperVolume(other) : SysAPI_SetDisplayBrightness(other)));
        // Lifted here so that writes in later tests are accepted again.
        control(QStringLiteral("set device.refuse_writes 0"));
        unsigned int held = 0;
        QVERIFY(volume ? SysAPI_GetBeeperVolume(held) : SysAPI_GetDisplayBrightness(held));
        QCOMPARE(held, before);
    }

    void userParamsReadGoesOnAfterAFailure_data()
    {
        // The fault is a control line sent just before the read, and answer is what the whole read
        // must return. The first parameter and parameter 24 make it false, while the
        // texture-displayed command and parameter 3000 may fail and leave it true.
        QTest::addColumn<QString>("fault");
        QTest::addColumn<bool>("answer");
        QTest::newRow("everything read") << QString() << true;
        // With next=1 only the first parameter query fails. The texture-displayed row has no such
        // limit and fails each time until init() clears it.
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
        // Marks one of the late reads: the name is stored in the service and the local copy
        // overwritten, so the final comparison passes only if that read took place.
        online.parameterString = QStringLiteral("Online Tür");
        QVERIFY(SysAPI_SetParameter(PARAMETER_ONLINE_MODE_JOB, online));
        UserParams::instance()->setLabModeJob(QString());
        // The fault is set after the write above, so it can strike only the read under test.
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
        // Starts from the current settings, so the fields not set here keep their values.
        JOB_AVERAGING_INFO_T avg = params->getJobDefaultAvgInfo();
        avg.mode = JOB_AVG_MODE_SIMPLE_3;
        avg.averageNumber = 3;
        params->setJobDefaultAvgInfo(avg);
        QVERIFY(SysAPI_SetUserParams());
        // The service holds the mode as the word AVERAGE, so the read further down has to turn
        // what is stored back into JOB_AVG_MODE_SIMPLE_3.
        QCOMPARE(control(QStringLiteral("parameter 1000")), QStringLiteral("OK AVERAGE"));
        // Other values on the local side, so that a read that changes nothing cannot pass: 1800
        // has to become 900 again.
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
        // Removes a job of this name left from an earlier run. The answer is ignored, as there may
        // be none.
        SysAPI_DeleteJob(name);
        Job job;
        job.setName(name);
        job.setDisplayName(name);
        int dbIndex = -1;
        QVERIFY(SysAPI_AddJob(job, dbIndex));
        control(QStringLiteral("set upload.duration_ms 300"));
        QVERIFY(SysAPI_SyncJobToWebServer(name));
        // Parameter 3100 names the job whose upload was asked for, which shows that the umlaut
        // came through intact.
        QCOMPARE(control(QStringLiteral("parameter 3100")), QStringLiteral("OK ") + name);
        unsigned long state = 0, percent = 0;
        // The state is compared only after a successful call, and percent comes from that same
        // call.
        QTRY_VERIFY_WITH_TIMEOUT(SysAPI_GetJobStateWeb(name, state, percent) && state == 2008, 5000);
        QCOMPARE(percent, 100ul);
        QVERIFY(SysAPI_DeleteJob(name));
    }

    // Textures, then images, angle by angle; the first failure ends the walk.
    void perAngleLoadersStopAtTheFirstFailure_data()
    {
        QTest::addColumn<int>("failingFetch"); // 1-based position among the sample queries, 0: none
        QTest::addColumn<bool>("answer");
        QTest::addColumn<int>("texturesStored");
        QTest::addColumn<int>("imagesStored");
        QTest::addColumn<int>("asked");
        // Positions 1 to 6 are the textures and 7 to 12 the images. A failure at position 7
        // therefore leaves 6 textures, no image and 7 queries; one at 12 leaves 5 images and 12
        // queries.
        QTest::newRow("all six angles") << 0 << true << 6 << 6 << 12;
        QTest::newRow("third texture fails") << 3 << false << 2 << 0 << 3;
        QTest::newRow("first image fails") << 7 << false << 6 << 0 << 7;
        QTest::newRow("last image fails") << 12 << false << 6 << 5 << 12;
    }
    void perAngleLoadersStopAtTheFirstFailure()
    {
        QFETCH(int, failingFetch);
        QFETCH(bool, answer);
        QFETCH(int, texturesStored);
        QFETCH(int, imagesStored);
        QFETCH(int, asked);
        Instrument_Set_Model_Type(MODEL_REFINISH_MAPLE);
        const QString name = measuredJob();
        // measuredJob() returns the name even when the measurement failed, so the flag has to be
        // checked here.
        QVERIFY(m_measured);
        Sample sample;
        // The simulator's counter keeps running across tests, so only the difference counts. It is
        // taken after measuredJob(), whose own traffic must not be included.
        const int before = received(kGetSample);
        // Position 3 becomes skip=2 next=1: two sample queries pass, the third fails and later
        // ones would succeed again. That way the count of queries shows whether the loader really
        // stopped.
        if (failingFetch)
            control(QStringLiteral("fault status value=0x540 code=%1 skip=%2 next=1").arg(QLatin1String(kGetSample)).arg(failingFetch - 1));
        QCOMPARE(SysAPI_GetSampleTextureAndImages(name, 1, sample), answer);
        QCOMPARE(received(kGetSample) - before, asked);
        // What was stored must be the first angles without a gap: with 5 images, angles 0 to 4
        // have one and angle 5 has none.
        for (int a = 0; a < 6; ++a) {
            const IMAGE_ANGLE_T angle = static_cast<IMAGE_ANGLE_T>(a);
            QCOMPARE(sample.hasTexture(angle), a < texturesStored);
            QCOMPARE(sample.hasImage(angle), a < imagesStored);
        }
    }

    void warningStatusMakesTheWholeSampleLoadFalse()
    {
        const QString name = measuredJob();
        QVERIFY(m_measured);
        Sample sample;
        // payload=keep sends the sample data along with the status, so the values can be stored
        // although the wrapper answers false.
        control(QStringLiteral("fault status value=2003 payload=keep code=%1 next=1").arg(QLatin1String(kGetSample)));
        const int before = received(kGetSample);
        QVERIFY(!SysAPI_GetAllSampleInformation(name, 1, sample));
        QCOMPARE(received(kGetSample) - before, 1); // neither textures nor images asked
        QVERIFY(sample.isColorFilledIn());           // the values were stored all the same
    }

    void wifiWrappers()
    {
        QVector<NETWORK_DESCRIPTION_T> networks;
        // The call is repeated for up to 10 s, as the settings need not be available at the first
        // try.
        QTRY_VERIFY_WITH_TIMEOUT(SysAPI_GetWifiSettings(networks), 10000);
        QVERIFY(!networks.isEmpty());
        QString address;
        QVERIFY(SysAPI_GetIpAddress(address));
        QVERIFY(SysAPI_TriggerWifiScan());
    }

    void targetingFacadeEmitsOnce()
    {
        QSignalSpy start(API_SignalMaster::instance(), &API_SignalMaster::TriggerTargetingStart);
        QSignalSpy stop(API_SignalMaster::instance(), &API_SignalMaster::TriggerTargetingStop);
        TargetingAPI_StartPolling();
        // Counted straight after the call with no event loop in between, so the signal has to be
        // emitted before the function returns.
        QCOMPARE(start.count(), 1);
        QCOMPARE(stop.count(), 0);
        TargetingAPI_StopPolling();
        QCOMPARE(stop.count(), 1);
    }

private:
    int received(const char* code)
    {
        // mid(3) drops the leading "OK ", so "OK 12" gives 12. Text that is not a number gives 0.
        return control(QStringLiteral("received ") + QLatin1String(code)).mid(3).toInt();
    }

    // A job holding one measured sample.
    QString measuredJob()
    {
        // The first caller adds and measures the job and later ones reuse it. QVERIFY cannot be
        // used in a function that returns a value, so a failure shows as a warning and as
        // m_measured staying false, and the next caller tries again.
        const QString name = QStringLiteral("Säule");
        if (!m_measured) {
            SysAPI_DeleteJob(name);
            Job job;
            job.setName(name);
            job.setDisplayName(name);
            int dbIndex = 0;
            if (!SysAPI_AddJob(job, dbIndex))
                qWarning("job not added");
            // State, calibration and times are set before the trigger below, so that they apply to
            // this measurement. The two phases of 100 ms keep the wait short.
            control(QStringLiteral("state state INIT"));
            control(QStringLiteral("calibration-status good"));
            control(QStringLiteral("set measurement.measuring_ms 100"));
            control(QStringLiteral("set measurement.calculating_ms 100"));
            // The name is captured by value because the source stays installed after this function
            // has returned.
            setActiveJobNameSource([name] { return name; });
            if (CmdOut_TriggerMeasurement() != STATUS_OK)
                qWarning("measurement not triggered");
            // The third word of the answer must be "1". value(2) gives an empty string for a
            // shorter answer, so the wait simply goes on.
            m_measured = QTest::qWaitFor(
                [&] { return control(QStringLiteral("job-state ") + name).split(QLatin1Char(' ')).value(2) == QLatin1String("1"); },
                TestSupport::bound(10000));
        }
        return name;
    }

    bool m_measured = false;
    // Hands back the whole answer, "OK" included, so callers compare or cut it themselves. A
    // refused line shows up as a warning, which initTestCase() has asked TestSupport to fail on.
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
