// The targeting commands: the targeting reply read from payloads built
// here, and aiming against a running service-sim with its moving camera
// picture and scripted sensors.

#include "CmdData.h"
#include "Commands.h"
#include "GUIAPI.h"
#include "Instrument.h"
#include "Job.h"
#include "JobOutCommands.h"
#include "MeasurementOutCommands.h"
#include "PictureFit.h"
#include "ServiceLink.h"
#include "ServiceSimRunner.h"
#include "SystemOutCommands.h"
#include "SystemStatus.h"
#include "TargetingOutCommands.h"
#include "TestSupport.h"

#include <QTest>

#include <algorithm>

namespace {

// The defaults describe a reply the reader accepts, so a test changes just what it wants to break.
// Width, height, count and sent are independent and may contradict each other: count is what the
// header announces, sent is how many pixel bytes really follow.
struct TargetingReply {
    int switches[3] = {1, 0, 1};
    // In wire order: X, Y, Z, position and acceleration. The first four are written as 16-bit
    // values, the last as a single byte.
    int orientation[5] = {-12, 34, 987, 2, 7};
    int calibration = CALIBRATION_STATUS_WARNING;
    QVector<int> skipped = {11, 22};
    int width = kTargetingImageWidth;
    int height = kTargetingImageHeight;
    int count = kTargetingImageBytes;
    int sent = kTargetingImageBytes; // pixel bytes actually in the payload

    // With the default two skipped values, 33 bytes precede the pixels: 3 for the switches, 8 + 1
    // for the orientation, 1 for the calibration, 4 + 8 for the skipped list and 2 + 2 + 4 for the
    // picture header.
    CmdData packet() const
    {
        CmdData p;
        for (int s : switches)
            p.append_ui8(char(s));
        for (int i = 0; i < 4; ++i)
            p.append_si16(short(orientation[i]));
        p.append_ui8(char(orientation[4]));
        p.append_ui8(char(calibration));
        // The list carries its own length in front, and the reader needs it to find where the
        // picture header begins.
        p.append_si32(skipped.size());
        for (int v : skipped)
            p.append_si32(v);
        p.append_si16(short(width));
        p.append_si16(short(height));
        p.append_si32(count);
        p.appendBuffer(pixels(sent));
        return p;
    }

    // Each byte is i * 7 cut to 8 bits, so neighbours differ: index 36 gives 252 and index 37
    // gives 259 - 256 = 3. As 7 is odd, the pattern repeats only after 256 bytes, and a picture
    // shifted by a byte or so does not compare equal. The tests also call this for the expected
    // picture.
    static QByteArray pixels(int n)
    {
        QByteArray b(n, Qt::Uninitialized);
        for (int i = 0; i < n; ++i)
            b[i] = char(i * 7);
        return b;
    }
};

// Receives what a query writes. The image starts as "kept" and the calibration as good, unlike the
// default reply's pixels and warning status, so a test can tell a stored value from an untouched
// one.
struct Readings {
    PRESSURE_SWITCH_T switches;
    ACCELEROMETER_ORIENTATION_T orientation;
    CALIBRATION_STATUS_T calibration = CALIBRATION_STATUS_GOOD;
    QByteArray image = QByteArray("kept");
};

// The reader reports trouble either through its return value or by throwing a STATUS_T; both come
// out here as one status. Values stored in out before a failure stay visible to the test.
STATUS_T read(const TargetingReply& r, Readings& out)
{
    CmdData packet = r.packet();
    try {
        return readTargetingReply(packet, out.switches, out.orientation, out.calibration, out.image);
    } catch (STATUS_T status) {
        return status;
    }
}

PRESSURE_SWITCH_T switches(unsigned a, unsigned b, unsigned c)
{
    PRESSURE_SWITCH_T p;
    p.Switch1 = a;
    p.Switch2 = b;
    p.Switch3 = c;
    return p;
}

// Returns -1 when the query itself fails, so that the state of a freshly constructed SystemStatus
// is not mistaken for the service's answer.
int systemState()
{
    SystemStatus status;
    return CmdOut_GetState(status) == STATUS_OK ? status.getSystemState() : -1;
}

double meanLevel(const QByteArray& rgb)
{
    qint64 sum = 0;
    // The cast matters where char is signed: a byte of 200 would otherwise be added as -56.
    for (char c : rgb)
        sum += quint8(c);
    return rgb.isEmpty() ? 0.0 : double(sum) / rgb.size();
}

// The mean lightness of the picture's middle, then of each of its corners,
// squares of one side: the picture's sparkle may light any one pixel.
QVector<int> middleThenCorners(const QImage& picture)
{
    // Averaging over 1600 pixels keeps a single lit pixel from deciding the comparison. For a
    // picture of 482 x 348 the far corners start at x = 442 and y = 308.
    const QSize square(40, 40);
    QRect middle(QPoint(), square);
    middle.moveCenter(picture.rect().center());
    const int right = picture.width() - square.width();
    const int bottom = picture.height() - square.height();
    QVector<int> levels;
    // The middle has to stay first, because enterPreviewAndLeave() takes the first level as the
    // middle and the rest as corners.
    for (const QRect& region : {middle, QRect(QPoint(0, 0), square), QRect(QPoint(right, 0), square),
                                QRect(QPoint(0, bottom), square), QRect(QPoint(right, bottom), square)})
        levels << qGray(PictureFit::meanColour(picture, region).rgb());
    return levels;
}

} // namespace

class tst_TargetingOutCommands : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    // the reply reader
    void fullPictureIsTaken();
    void pictureOfTheWrongSize_data();
    void pictureOfTheWrongSize();
    void skippedListIsSkipped_data();
    void skippedListIsSkipped();
    void calibrationStatusByte_data();
    void calibrationStatusByte();
    void replyCutInsideThePicture();

    // against service-sim
    void enterPreviewAndLeave();
    void pictureMovesAndDarkensWhenLifted();
    void previewOfTheWrongSizeFromTheService();
    void refusedQueryChangesNothing();
    void scriptedSensors();
    void calibrationStatusFromTheService();
    void previewImage();
    void startRefusedWhileMeasuringIsStillAnExchange();
    void measuringFromTargetingEndsIt();
    // last: its time-out may cost the connection
    void failedExchangesAreLogged();

private:
    void control(const QString& line) { m_sim.control(line); }

    // One simulator and one connection serve all the tests, so anything a test sets there lasts
    // until init() or the test itself puts it back.
    ServiceSimRunner m_sim;
};

void tst_TargetingOutCommands::initTestCase()
{
    TestSupport::failOnUnexpectedWarnings();
    QVERIFY(ServiceLink::startAndConnect(m_sim));
}

// Qt Test runs this before each test function and each data row. It resets faults, state, picture,
// calibration and sensors, but not the measurement durations; a test that changes those has to set
// them again.
void tst_TargetingOutCommands::init()
{
    control(QStringLiteral("clear-faults"));
    control(QStringLiteral("state state INIT"));
    control(QStringLiteral("targeting-picture normal"));
    control(QStringLiteral("calibration-status good"));
    control(QStringLiteral("switches 1 1 1"));
    control(QStringLiteral("orientation 0 0 1000 0 0"));
}

void tst_TargetingOutCommands::fullPictureIsTaken()
{
    Readings out;
    QCOMPARE(read(TargetingReply(), out), STATUS_OK);
    QCOMPARE(out.switches, switches(1, 0, 1));
    QCOMPARE(out.orientation.OrientationX, -12);
    QCOMPARE(out.orientation.OrientationZ, 987);
    QCOMPARE(out.orientation.OrientationAcceleration, 7);
    QCOMPARE(out.calibration, CALIBRATION_STATUS_WARNING);
    // Written out in numbers, 503208 bytes, so that a wrong size constant is noticed too.
    QCOMPARE(out.image.size(), 482 * 348 * 3);
    QCOMPARE(out.image, TargetingReply::pixels(kTargetingImageBytes));
}

void tst_TargetingOutCommands::pictureOfTheWrongSize_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("sent");

    // Consistent in itself, with 230400 bytes announced and sent; the reader must refuse it for
    // its dimensions.
    QTest::newRow("320 x 240") << 320 << 240 << 320 * 240 * 3 << 320 * 240 * 3;
    // The byte count is the right one here, so a check of the count alone would let this picture
    // through.
    QTest::newRow("348 x 482, turned") << 348 << 482 << kTargetingImageBytes << kTargetingImageBytes;
    // 482 * 348 * 4 = 670944. No pixels are sent, so the refusal has to come from the header;
    // trying to read them first would end in STATUS_BAD_CMD_FORMAT, as in
    // replyCutInsideThePicture().
    QTest::newRow("482 x 348 at 4 bytes a pixel") << 482 << 348 << 670944 << 0;
    QTest::newRow("482 x 348, one byte short") << 482 << 348 << kTargetingImageBytes - 1 << kTargetingImageBytes - 1;
    QTest::newRow("negative width") << -482 << 348 << kTargetingImageBytes << kTargetingImageBytes;
}

void tst_TargetingOutCommands::pictureOfTheWrongSize()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, count);
    QFETCH(int, sent);
    TargetingReply r;
    r.width = width;
    r.height = height;
    r.count = count;
    r.sent = sent;
    Readings out;
    QCOMPARE(read(r, out), STATUS_DATA_INVALID_LENGTH);
    // What came before the picture is already stored; the picture is not.
    QCOMPARE(out.switches, switches(1, 0, 1));
    QCOMPARE(out.orientation.OrientationY, 34);
    QCOMPARE(out.calibration, CALIBRATION_STATUS_WARNING);
    QCOMPARE(out.image, QByteArray("kept"));
}

void tst_TargetingOutCommands::skippedListIsSkipped_data()
{
    QTest::addColumn<QVector<int>>("skipped");
    QTest::newRow("empty") << QVector<int>{};
    // The values copy the picture's own width and height, but they sit in the skipped list and
    // must not be taken for its header.
    QTest::newRow("3 values, 12 bytes") << QVector<int>{482, 348, 3};
}

void tst_TargetingOutCommands::skippedListIsSkipped()
{
    QFETCH(QVector<int>, skipped);
    TargetingReply r;
    r.skipped = skipped;
    Readings out;
    QCOMPARE(read(r, out), STATUS_OK);
    QCOMPARE(out.image.size(), kTargetingImageBytes);
}

// The warning status has no row because fullPictureIsTaken() covers it through the default reply.
// A byte the reader does not know counts as calibration required, not as good.
void tst_TargetingOutCommands::calibrationStatusByte_data()
{
    QTest::addColumn<int>("byte");
    QTest::addColumn<int>("status");
    QTest::newRow("good") << 0 << int(CALIBRATION_STATUS_GOOD);
    QTest::newRow("timeout") << 2 << int(CALIBRATION_STATUS_TIMEOUT);
    QTest::newRow("required") << 3 << int(CALIBRATION_STATUS_REQUIRED);
    QTest::newRow("4, unknown: read as required") << 4 << int(CALIBRATION_STATUS_REQUIRED);
    QTest::newRow("255, unknown: read as required") << 255 << int(CALIBRATION_STATUS_REQUIRED);
}

void tst_TargetingOutCommands::calibrationStatusByte()
{
    QFETCH(int, byte);
    QFETCH(int, status);
    TargetingReply r;
    r.calibration = byte;
    Readings out;
    QCOMPARE(read(r, out), STATUS_OK);
    QCOMPARE(int(out.calibration), status);
}

void tst_TargetingOutCommands::replyCutInsideThePicture()
{
    TargetingReply r;
    // The header still announces the full 503208 bytes with the right dimensions, so the size
    // check passes and the read fails for lack of data. The caller's image must not be replaced by
    // the 1000 bytes that did arrive.
    r.sent = 1000;
    Readings out;
    QCOMPARE(read(r, out), STATUS_BAD_CMD_FORMAT);
    QCOMPARE(out.image, QByteArray("kept"));
}

void tst_TargetingOutCommands::enterPreviewAndLeave()
{
    // Has to be set before the call. Qt Test also fails the test if the announced message never
    // appears, so this line checks the log output.
    QTest::ignoreMessage(QtDebugMsg, "start targetting successful");
    QCOMPARE(CmdOut_StartTargetingMode(), STATUS_OK);
    QCOMPARE(systemState(), int(STATE_TARGETING));
    QCOMPARE(m_sim.sendControl(QStringLiteral("last 0x41000200")), QStringLiteral("OK 0000000000000000"));

    Readings out;
    QCOMPARE(CmdOut_GetTargetingInfo(out.switches, out.orientation, out.calibration, out.image), STATUS_OK);
    // The query carries the wanted picture size as two little-endian 16-bit values: e2 01 is
    // 0x01E2 = 482 and 5c 01 is 0x015C = 348.
    QCOMPARE(m_sim.sendControl(QStringLiteral("last 0x41000220")), QStringLiteral("OK e2015c01"));
    QCOMPARE(out.image.size(), 482 * 348 * 3);
    QCOMPARE(out.switches, switches(1, 1, 1));
    QCOMPARE(out.orientation.OrientationZ, 1000);
    QCOMPARE(out.calibration, CALIBRATION_STATUS_GOOD);
    // QImage uses the bytes of out.image without copying them, so out must outlive the picture and
    // stay unchanged. The line length is given because QImage otherwise expects lines padded to 4
    // bytes, and 482 * 3 = 1446 is not a multiple of 4.
    const QImage picture(reinterpret_cast<const uchar*>(out.image.constData()), kTargetingImageWidth,
                         kTargetingImageHeight, kTargetingImageWidth * 3, QImage::Format_RGB888);
    QCOMPARE(picture.size(), QSize(482, 348));
    // The measuring spot lights the middle of the picture.
    const QVector<int> levels = middleThenCorners(picture);
    const int brightestCorner = *std::max_element(levels.cbegin() + 1, levels.cend());
    QVERIFY2(levels.first() > brightestCorner,
             qPrintable(QStringLiteral("middle %1, brightest corner %2").arg(levels.first()).arg(brightestCorner)));

    QTest::ignoreMessage(QtDebugMsg, "stop targetting successful");
    QCOMPARE(CmdOut_StopTargetingMode(), STATUS_OK);
    QCOMPARE(systemState(), int(STATE_INIT));
}

void tst_TargetingOutCommands::pictureMovesAndDarkensWhenLifted()
{
    QCOMPARE(CmdOut_StartTargetingMode(), STATUS_OK);
    Readings first;
    QCOMPARE(CmdOut_GetTargetingInfo(first.switches, first.orientation, first.calibration, first.image), STATUS_OK);
    Readings later;
    // The query is part of the condition, so each retry fetches a new picture until one differs
    // from the first.
    QTRY_VERIFY(CmdOut_GetTargetingInfo(later.switches, later.orientation, later.calibration, later.image)
                    == STATUS_OK
                && later.image != first.image);

    control(QStringLiteral("switches 0 0 0"));
    Readings lifted;
    QCOMPARE(CmdOut_GetTargetingInfo(lifted.switches, lifted.orientation, lifted.calibration, lifted.image),
             STATUS_OK);
    QCOMPARE(lifted.switches, switches(0, 0, 0));
    // The lifted picture must fall below 60 percent of the first one's mean: with a mean of 100
    // before, anything under 60 passes.
    QVERIFY(meanLevel(lifted.image) < 0.6 * meanLevel(first.image));
    QCOMPARE(CmdOut_StopTargetingMode(), STATUS_OK);
}

void tst_TargetingOutCommands::previewOfTheWrongSizeFromTheService()
{
    QCOMPARE(CmdOut_StartTargetingMode(), STATUS_OK);
    control(QStringLiteral("targeting-picture 320 240"));
    control(QStringLiteral("switches 1 0 1"));
    Readings out;
    // The same order of storing as with the built payloads: switches and orientation come before
    // the picture and are kept, although the call reports an error.
    QCOMPARE(CmdOut_GetTargetingInfo(out.switches, out.orientation, out.calibration, out.image),
             STATUS_DATA_INVALID_LENGTH);
    QCOMPARE(out.switches, switches(1, 0, 1));
    QCOMPARE(out.orientation.OrientationZ, 1000);
    QCOMPARE(out.image, QByteArray("kept"));

    // The next picture of the right size is taken again.
    control(QStringLiteral("targeting-picture normal"));
    QCOMPARE(CmdOut_GetTargetingInfo(out.switches, out.orientation, out.calibration, out.image), STATUS_OK);
    QCOMPARE(out.image.size(), kTargetingImageBytes);
    QCOMPARE(CmdOut_StopTargetingMode(), STATUS_OK);
}

void tst_TargetingOutCommands::refusedQueryChangesNothing()
{
    control(QStringLiteral("fault status value=1 code=0x41000220 next=1"));
    Readings out;
    // Values unlike those init() gives the simulator, so that anything written despite the refusal
    // would be seen.
    out.switches = switches(9, 9, 9);
    out.orientation.OrientationX = 99;
    out.calibration = CALIBRATION_STATUS_TIMEOUT;
    QCOMPARE(CmdOut_GetTargetingInfo(out.switches, out.orientation, out.calibration, out.image), STATUS_BAD_CMD);
    QCOMPARE(out.switches, switches(9, 9, 9));
    QCOMPARE(out.orientation.OrientationX, 99);
    QCOMPARE(out.calibration, CALIBRATION_STATUS_TIMEOUT);
    QCOMPARE(out.image, QByteArray("kept"));
}

void tst_TargetingOutCommands::scriptedSensors()
{
    // From the moment targeting starts: lifted at 300 ms, tilted at 400 ms.
    control(QStringLiteral("switches 0 1 0 after=300"));
    control(QStringLiteral("orientation 120 -45 990 3 1 after=400"));
    QCOMPARE(CmdOut_StartTargetingMode(), STATUS_OK);

    // Relies on the first query being answered within 300 ms of the start, while the switches
    // still read 1 1 1 from init().
    PRESSURE_SWITCH_T pressed;
    QCOMPARE(CmdOut_GetPressureSensor(pressed), STATUS_OK);
    QCOMPARE(pressed, switches(1, 1, 1));
    QTRY_VERIFY(CmdOut_GetPressureSensor(pressed) == STATUS_OK && pressed == switches(0, 1, 0));

    ACCELEROMETER_ORIENTATION_T o;
    // Waiting for X is enough, because the other values checked below come from the same reply.
    QTRY_VERIFY(CmdOut_GetInstrumentOrientation(o) == STATUS_OK && o.OrientationX == 120);
    QCOMPARE(o.OrientationY, -45);
    QCOMPARE(o.OrientationZ, 990);
    QCOMPARE(o.OrientationPosition, 3);
    QCOMPARE(o.OrientationAcceleration, 1);

    Readings out;
    QCOMPARE(CmdOut_GetTargetingInfo(out.switches, out.orientation, out.calibration, out.image), STATUS_OK);
    QCOMPARE(out.switches, switches(0, 1, 0));
    QCOMPARE(out.orientation, o);
    QCOMPARE(CmdOut_StopTargetingMode(), STATUS_OK);
    control(QStringLiteral("sensors-clear"));
}

void tst_TargetingOutCommands::calibrationStatusFromTheService()
{
    control(QStringLiteral("calibration-status timeout"));
    Readings out;
    QCOMPARE(CmdOut_GetTargetingInfo(out.switches, out.orientation, out.calibration, out.image), STATUS_OK);
    QCOMPARE(out.calibration, CALIBRATION_STATUS_TIMEOUT);
}

// Runs without targeting mode being started: the preview image has a command of its own, which
// sends the same 482 x 348 size request.
void tst_TargetingOutCommands::previewImage()
{
    QByteArray image("kept");
    QCOMPARE(CmdOut_GetPreviewImage(image), STATUS_OK);
    QCOMPARE(image.size(), kTargetingImageBytes);
    QCOMPARE(m_sim.sendControl(QStringLiteral("last 0x60000018")), QStringLiteral("OK e2015c01"));
    control(QStringLiteral("fault status value=4 code=0x60000018 next=1"));
    QByteArray refused("kept");
    QCOMPARE(CmdOut_GetPreviewImage(refused), STATUS_BAD_CMD_ARG);
    QCOMPARE(refused, QByteArray("kept"));
}

// The log line says successful although the service answers 19 and goes on measuring. Whether
// targeting began can be told from the returned status, not from the message.
void tst_TargetingOutCommands::startRefusedWhileMeasuringIsStillAnExchange()
{
    control(QStringLiteral("phase MEASURING 3000"));
    QTest::ignoreMessage(QtDebugMsg, "start targetting successful");
    QCOMPARE(CmdOut_StartTargetingMode(), STATUS_T(19));
    QCOMPARE(systemState(), int(STATE_MEASURING));
    control(QStringLiteral("state state INIT"));
}

// Runs after measuringFromTargetingEndsIt() although it is defined before it, since Qt Test
// follows the order of the slot declarations.
void tst_TargetingOutCommands::failedExchangesAreLogged()
{
    control(QStringLiteral("fault status value=4 code=0x41000210 next=1"));
    QTest::ignoreMessage(QtDebugMsg, "stop targetting failed");
    QCOMPARE(CmdOut_StopTargetingMode(), STATUS_BAD_CMD_ARG);

    // The simulator does not answer this command, so the call returns after its time-out.
    control(QStringLiteral("fault silent code=0x41000200 next=1"));
    QTest::ignoreMessage(QtDebugMsg, "start targetting failed");
    QCOMPARE(CmdOut_StartTargetingMode(), STATUS_TCP_TIMEOUT);
}

void tst_TargetingOutCommands::measuringFromTargetingEndsIt()
{
    QCOMPARE(CmdOut_DeleteJob(QString()), STATUS_OK);
    const QString name = QStringLiteral("Heckklappe");
    Job job;
    job.setName(name);
    job.setJobSize(5);
    job.setJobAveragingMode(JOB_AVG_MODE_NONE);
    int dbIndex = 0;
    QCOMPARE(CmdOut_AddJob(job, dbIndex), STATUS_OK);
    // Read measuring right after the trigger, in a slow build too.
    m_sim.setDuration("measurement.measuring_ms", 300);
    control(QStringLiteral("set measurement.calculating_ms 200"));

    QCOMPARE(CmdOut_StartTargetingMode(), STATUS_OK);
    control(QStringLiteral("switches 1 0 1"));
    // The lambda holds its own copy of the name. The source is cleared right after the trigger so
    // that it does not stay in place for later tests.
    setActiveJobNameSource([name] { return name; });
    QCOMPARE(CmdOut_TriggerMeasurement(), STATUS_OK);
    setActiveJobNameSource({});
    QCOMPARE(systemState(), int(STATE_MEASURING));
    // Measuring leads back to INIT and not to targeting, which is why this test has no call to
    // CmdOut_StopTargetingMode().
    QTRY_COMPARE_WITH_TIMEOUT(systemState(), int(STATE_INIT), 5000);

    // The sample records the switches of its moment.
    Sample sample;
    QCOMPARE(CmdOut_GetRefinishSample(sample, name, 1), STATUS_OK);
    QCOMPARE(sample.getSampleInfo().pressureStatus, switches(1, 0, 1));
    // init() leaves the durations alone, so the short ones used here are replaced before the next
    // test runs on the same simulator.
    control(QStringLiteral("set measurement.measuring_ms 1500"));
    control(QStringLiteral("set measurement.calculating_ms 800"));
}

VELMARIN_TEST_GUILESS_MAIN(tst_TargetingOutCommands)
#include "tst_targetingoutcommands.moc"
