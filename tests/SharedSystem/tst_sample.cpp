/*
 * Checks how Sample stores, guards and copies one measurement: reflectance curves, Lab and LCh
 * values, pictures, textures, time stamp and display colour. The tests build their own Sample
 * objects, but the instrument model and UserParams are shared by the whole process, so cleanup()
 * resets the model and tests that depend on a format or illuminant set it first. A recurring theme
 * is the bad index: writes to it are dropped, while reads answer with zero or with the data of
 * angle 0. The helpers picture() and flat() supply input whose expected values can be worked out
 * from position alone.
 */
#include "TestSupport.h"

#include "Sample.h"
#include "UserParams.h"

#include <QTest>

#include <atomic>
#include <cmath>
#include <thread>

namespace {

// A source picture whose pixel (x, y) is (x, y, 200), so a crop tells where it came from.
QByteArray picture(int width, int height)
{
    // Three bytes per pixel with no padding between rows. The buffer may start uninitialized
    // because the loops below write all of it.
    QByteArray bytes(width * height * 3, Qt::Uninitialized);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            char* p = bytes.data() + (y * width + x) * 3;
            p[0] = static_cast<char>(x);
            // Only the low 8 bits survive the cast, so rows from 256 on repeat: row 291 is stored
            // as 35. Tests that compare such rows must mask the expected value.
            p[1] = static_cast<char>(y);
            p[2] = static_cast<char>(200);
        }
    }
    return bytes;
}

QVector<double> flat(double value)
{
    // One full curve with the same value at each wavelength. When the result is used as a
    // temporary, its constData() pointer lasts only until the end of that statement, which is
    // enough for the setter calls here.
    return QVector<double>(NUM_WAVELENGTHS, value);
}

} // namespace

class TestSample : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { TestSupport::failOnUnexpectedWarnings(); }
    // Qt calls this after each test function and after each data row. The model is global, so a
    // row that selects an 11-angle or 5-image model would otherwise change the tests that follow.
    void cleanup() { Instrument_Set_Model_Type(MODEL_REFINISH_MAPLE); }

    void newSampleIsCleared()
    {
        Sample s;
        QVERIFY(!s.isSampleValid());
        QCOMPARE(s.getNumAngleCurves(), 6u);
        QCOMPARE(s.getFileID(), 0u);
        QCOMPARE(s.getJobFileId(), QString());
        QCOMPARE(s.getTimeStamp(), QDateTime::fromMSecsSinceEpoch(0));
        QCOMPARE(s.getCalibrationStatus(), CALIBRATION_STATUS_REQUIRED);
        QCOMPARE(s.getPressureSwitch(), PRESSURE_SWITCH_T());
        QCOMPARE(s.getOrientation(), ACCELEROMETER_ORIENTATION_T());
        QVERIFY(!s.isColorFilledIn());
        QVERIFY(!s.isTextureFilledIn());
        for (int a = 0; a < NUM_OF_IMAGE_ANGLES; ++a) {
            const IMAGE_ANGLE_T angle = static_cast<IMAGE_ANGLE_T>(a);
            QVERIFY(s.getSampleThumbnail(angle).isNull());
            QVERIFY(s.getSampleImage(angle).isNull());
            QVERIFY(!s.hasImage(angle));
            QVERIFY(!s.hasTexture(angle));
            QVERIFY(s.getTextureParameters(angle).isEmpty());
        }
    }

    void clearContentsEmptiesAFilledSample()
    {
        Sample s;
        // A new sample has 6 curves, so the count must be raised before REFL_D15_80 accepts a
        // value. Otherwise there would be nothing there for clearContents() to remove.
        s.setNumAngleCurves(11);
        s.setRefl(REFL_D15_80, WAVELENGTH_700, 0.7);
        s.setLab(REFL_D45_15, 50.0, 1.0, 2.0);
        s.setImage(picture(Sample::kImageWidth, Sample::kImageHeight), IMAGE_15);
        s.setTexture(1, 2, 3, 4, 5, IMAGE_15);
        s.setColorFilledIn(true);
        s.clearContents();
        QVERIFY(!s.isSampleValid());
        QCOMPARE(s.getNumAngleCurves(), 6u);
        // Clearing put the count back to 6, and an absent angle reads as 0.0 anyway. Raising it to
        // 11 again makes the next check look at the stored value instead of the guard.
        s.setNumAngleCurves(11);
        QCOMPARE(s.getRefl(REFL_D15_80, WAVELENGTH_700), 0.0);
        QCOMPARE(s.getLab(REFL_D45_15).l, 0.0);
        QVERIFY(!s.hasImage(IMAGE_15));
        QVERIFY(!s.hasTexture(IMAGE_15));
        QVERIFY(!s.isColorFilledIn());
    }

    void settersMarkTheSampleValid_data()
    {
        QTest::addColumn<int>("setter");
        QTest::addColumn<bool>("marks");
        const QStringList names{"setFileID", "setJobFileID", "setTemperature", "setPosition", "setTimeStamp",
                                "setNumAngleCurves", "setRefl on an absent angle", "setLab on an absent angle",
                                "setImageFileID on a bad angle", "setThumbnailImage of the wrong size",
                                "setTexture", "setColorFilledIn"};
        // The row number doubles as the setter number, so the order of the names must match the
        // switch in the test. Only number 11, setColorFilledIn, is expected to leave the sample
        // not valid.
        for (int i = 0; i < names.size(); ++i)
            QTest::newRow(qPrintable(names.at(i))) << i << (i != 11);
    }
    void settersMarkTheSampleValid()
    {
        QFETCH(int, setter);
        Sample s;
        switch (setter) {
        case 0: s.setFileID(3); break;
        case 1: s.setJobFileID(QStringLiteral("j")); break;
        case 2: s.setTemperature(20.0f); break;
        case 3: s.setPosition(2); break;
        case 4: s.setTimeStamp(QDateTime::currentDateTime()); break;
        case 5: s.setNumAngleCurves(11); break;
        // With the default 6 curves this angle is absent, so the value is dropped, yet the call
        // still marks the sample valid. The same holds for setLab() in the next case.
        case 6: s.setRefl(REFL_D15_80, WAVELENGTH_400, 1.0); break;
        case 7: s.setLab(REFL_D15_80, 1, 2, 3); break;
        case 8: s.setImageFileID(NUM_OF_IMAGE_ANGLES, 4); break;
        case 9: s.setThumbnailImage(QByteArray(10, 'x'), IMAGE_15); break;
        case 10: s.setTexture(TEXTURE_T(), IMAGE_45); break;
        case 11: s.setColorFilledIn(true); break;
        }
        // QTEST compares with the named column of the current row, so "marks" needs no QFETCH.
        QTEST(s.isSampleValid(), "marks");
    }

    void sampleInformationParts()
    {
        Sample s;
        ACCELEROMETER_ORIENTATION_T o;
        o.OrientationX = 1;
        o.OrientationY = 2;
        o.OrientationZ = 3;
        s.setOrientation(o);
        // Position and acceleration end up in the same accelerationInfo structure as the
        // orientation. Setting them afterwards and then checking OrientationX shows that they
        // leave the axes alone.
        s.setPosition(4);
        s.setAcceleration(5);
        PRESSURE_SWITCH_T p;
        p.Switch2 = 1;
        s.setPressureSwitch(p);
        s.setCalibrationStatus(CALIBRATION_STATUS_WARNING);
        s.setTemperature(23.5f);
        const SAMPLE_INFO_T info = s.getSampleInfo();
        QCOMPARE(info.accelerationInfo.OrientationX, 1);
        QCOMPARE(info.accelerationInfo.OrientationPosition, 4);
        QCOMPARE(info.accelerationInfo.OrientationAcceleration, 5);
        QCOMPARE(s.getPosition(), 4);
        QCOMPARE(s.getAcceleration(), 5);
        QCOMPARE(info.pressureStatus, p);
        QCOMPARE(info.calibrationStatus, CALIBRATION_STATUS_WARNING);
        QCOMPARE(info.temperature, 23.5f);
    }

    void angleGuards_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("lastPresent");
        QTest::newRow("6-angle model") << int(MODEL_REFINISH_MAPLE) << int(REFL_D45_110);
        QTest::newRow("11-angle model") << int(MODEL_CEDAR) << int(REFL_D15_80);
    }
    void angleGuards()
    {
        QFETCH(int, model);
        QFETCH(int, lastPresent);
        Instrument_Set_Model_Type(static_cast<MODEL_TYPES_T>(model));
        Sample s;
        s.setNumAngleCurves(Instrument_Get_Num_Spectral_Angles());
        const REFL_ANGLE_T last = static_cast<REFL_ANGLE_T>(lastPresent);
        // The first index beyond the model's angles: with 11 angles the last one is index 10, so
        // this is 11.
        const REFL_ANGLE_T absent = static_cast<REFL_ANGLE_T>(lastPresent + 1);

        // Angle 0 gets its own value, 0.25, so an answer that falls back to it can be told from
        // the 0.5 of the last angle and the 0.9 written to the absent one.
        QVector<double> zero = flat(0.25);
        s.setReflectances(REFL_D45_NEG_15, zero.constData());
        QVector<double> values = flat(0.5);
        s.setReflectances(last, values.constData());
        s.setReflectances(absent, flat(0.9).constData());
        s.setRefl(absent, WAVELENGTH_400, 0.9);
        s.setLab(last, 40.0, 1.0, 2.0);
        s.setLch(last, 41.0, 3.0, 4.0);
        s.setLab(absent, 90.0, 9.0, 9.0);
        // LCh values for angle 0 supply the fallback answers below. L* is shared by both forms,
        // which is why getLab() of the absent angle gives 10.0 although no Lab was set for angle
        // 0.
        s.setLch(REFL_D45_NEG_15, 10.0, 11.0, 12.0);

        QCOMPARE(s.getRefl(last, WAVELENGTH_550), 0.5);
        QCOMPARE(s.getRefl(absent, WAVELENGTH_400), 0.0);
        // A wavelength outside 0 to NUM_WAVELENGTHS - 1 reads as 0.0. Both ends are tried: one
        // past the last, and -1.
        QCOMPARE(s.getRefl(REFL_D45_NEG_15, NUM_WAVELENGTHS), 0.0);
        QCOMPARE(s.getRefl(REFL_D45_NEG_15, static_cast<WAVELENGTH_ID_T>(-1)), 0.0);
        // An absent angle answers for angle 0.
        QCOMPARE(s.getReflectances(absent), s.getReflectances(REFL_D45_NEG_15));
        QCOMPARE(s.getReflectances(static_cast<REFL_ANGLE_T>(-3)), s.getReflectances(REFL_D45_NEG_15));
        QCOMPARE(s.getReflectances(last)[WAVELENGTH_700], 0.5);
        QCOMPARE(s.getLab(absent).l, 10.0);
        QCOMPARE(s.getLch(absent).h, 12.0);

        const LABCH_T v = s.getLabch(last);
        QCOMPARE(v.l, 41.0); // L* written by both; the later wins
        QCOMPARE(v.a, 1.0);
        QCOMPARE(v.b, 2.0);
        QCOMPARE(v.c, 3.0);
        QCOMPARE(v.h, 4.0);

        // The guard is the sample's curve count, not the model.
        s.setNumAngleCurves(lastPresent);
        // With the count set to lastPresent, the highest usable index is lastPresent - 1, so
        // "last" is now just outside. The write is dropped, and the read gives 0.0 although 0.5
        // was stored there earlier.
        s.setRefl(last, WAVELENGTH_400, 0.1);
        QCOMPARE(s.getRefl(last, WAVELENGTH_400), 0.0);
    }

    void curveCountIsCapped_data()
    {
        QTest::addColumn<uint>("count");
        QTest::addColumn<uint>("stored");
        QTest::newRow("none") << 0u << 0u;
        QTest::newRow("six") << 6u << 6u;
        QTest::newRow("eleven") << 11u << 11u;
        QTest::newRow("twelve") << 12u << 11u;
        QTest::newRow("forty") << 40u << 11u;
    }
    void curveCountIsCapped()
    {
        QFETCH(uint, count);
        Sample s;
        s.setNumAngleCurves(count);
        // Counts up to 11 are kept as given and larger ones become 11, so 12 and 40 both read back
        // as 11.
        QTEST(s.getNumAngleCurves(), "stored");
    }

    void threeValueFormsOfLabAndLch()
    {
        Sample s;
        LAB_T lab;
        lab.l = 60.0;
        lab.a = -5.0;
        lab.b = 7.0;
        LCH_T lch;
        lch.l = 61.0;
        lch.c = 8.6;
        lch.h = 125.5;
        s.setLab(REFL_D45_45, lab);
        s.setLch(REFL_D45_45, lch);
        QCOMPARE(s.getLab(REFL_D45_45).a, -5.0);
        // The Lab call wrote 60.0 and the later LCh call 61.0 into the shared L*, while a keeps
        // its value from the first call.
        QCOMPARE(s.getLab(REFL_D45_45).l, 61.0);
        QCOMPARE(s.getLch(REFL_D45_45).c, 8.6);
        QCOMPARE(s.getLch(REFL_D45_45).h, 125.5);
    }

    void shortReflectanceBlockIsZeroFilled_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("copied");
        QTest::newRow("full block") << 31 << 31;
        QTest::newRow("20 values") << 20 << 20;
        QTest::newRow("one value") << 1 << 1;
        QTest::newRow("no values") << 0 << 0;
        QTest::newRow("negative count") << -4 << 0;
        QTest::newRow("33 values: the first 31") << 33 << 31;
    }
    void shortReflectanceBlockIsZeroFilled()
    {
        QFETCH(int, count);
        QFETCH(int, copied);
        Sample s;
        // Fills the curve with 0.9 first, so a value that the shorter block fails to overwrite or
        // clear would be seen.
        s.setReflectances(REFL_D45_25, flat(0.9).constData());
        // A negative count cannot size a vector, so the source block is empty for it; the setter
        // itself still receives the negative number.
        QVector<double> block(qMax(count, 0));
        for (int i = 0; i < block.size(); ++i)
            block[i] = 0.01 * (i + 1);
        // A heap block of exactly `count` values: reading past it shows under ASan.
        std::unique_ptr<double[]> exact(new double[qMax(count, 1)]);
        std::copy(block.begin(), block.end(), exact.get());
        s.setReflectances(REFL_D45_25, exact.get(), count);
        for (int w = 0; w < NUM_WAVELENGTHS; ++w) {
            // For a count of 20, index 19 must hold 0.20 and index 20 must be 0.0. For 33 values
            // the loop ends at index 30, which must hold 0.31, and the last two values are
            // ignored.
            const double expected = w < copied ? 0.01 * (w + 1) : 0.0;
            QCOMPARE(s.getRefl(REFL_D45_25, static_cast<WAVELENGTH_ID_T>(w)), expected);
        }
    }

    void nullReflectancesChangeNothing()
    {
        Sample s;
        s.setReflectances(REFL_D45_25, flat(0.3).constData());
        // A null pointer leaves the curve as it was, with or without a count. It does not clear
        // it, unlike a count of zero.
        s.setReflectances(REFL_D45_25, nullptr);
        s.setReflectances(REFL_D45_25, nullptr, 31);
        QCOMPARE(s.getRefl(REFL_D45_25, WAVELENGTH_500), 0.3);
    }

    void thumbnailIsTheCentredSquare_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("top");
        // The crop size follows from the model, and the offsets centre it in the source. Both rows
        // agree with a source of 56 x 78: (56 - 44) / 2 = 6 and (78 - 44) / 2 = 17 here, 0 and (78
        // - 56) / 2 = 11 in the next row.
        QTest::newRow("6 images: 44 x 44 at column 6, row 17") << int(MODEL_REFINISH_MAPLE) << 44 << 6 << 17;
        QTest::newRow("5 images: 56 x 56 at column 0, row 11") << int(MODEL_REFINISH_ORVEX) << 56 << 0 << 11;
    }
    void thumbnailIsTheCentredSquare()
    {
        QFETCH(int, model);
        QFETCH(int, size);
        QFETCH(int, left);
        QFETCH(int, top);
        Instrument_Set_Model_Type(static_cast<MODEL_TYPES_T>(model));
        Sample s;
        QByteArray bytes = picture(Sample::kThumbnailSourceWidth, Sample::kThumbnailSourceHeight);
        s.setThumbnailImage(bytes, IMAGE_45);
        bytes.fill('\0'); // the thumbnail owns its pixels
        const QImage thumb = s.getSampleThumbnail(IMAGE_45);
        QCOMPARE(thumb.size(), QSize(size, size));
        // The pixel colour gives its source position, so two opposite corners prove offset and
        // extent. For the 44-pixel crop they are (6, 17) and (49, 60).
        QCOMPARE(thumb.pixel(0, 0), qRgb(left, top, 200));
        QCOMPARE(thumb.pixel(size - 1, size - 1), qRgb(left + size - 1, top + size - 1, 200));
        // A thumbnail does not count as a full image, and it is stored for its own angle alone.
        QVERIFY(!s.hasImage(IMAGE_45));
        QVERIFY(s.getSampleThumbnail(IMAGE_15).isNull());
    }

    void wrongSizedPicturesLeaveTheImageNull_data()
    {
        QTest::addColumn<bool>("thumbnail");
        QTest::addColumn<int>("bytes");
        // The byte count is the only thing that tells a good picture from a bad one, so the rows
        // try zero, one byte either side, and the size that belongs to the other kind.
        const int t = Sample::kThumbnailSourceBytes, i = Sample::kImageBytes;
        QTest::newRow("thumbnail: empty") << true << 0;
        QTest::newRow("thumbnail: one byte short") << true << t - 1;
        QTest::newRow("thumbnail: one byte over") << true << t + 1;
        QTest::newRow("thumbnail: a full image's bytes") << true << i;
        QTest::newRow("image: empty") << false << 0;
        QTest::newRow("image: one byte short") << false << i - 1;
        QTest::newRow("image: one byte over") << false << i + 1;
        QTest::newRow("image: a thumbnail's bytes") << false << t;
    }
    void wrongSizedPicturesLeaveTheImageNull()
    {
        QFETCH(bool, thumbnail);
        QFETCH(int, bytes);
        Sample s;
        // A good picture first: the bad one must not leave it in place.
        if (thumbnail)
            s.setThumbnailImage(picture(Sample::kThumbnailSourceWidth, Sample::kThumbnailSourceHeight), IMAGE_80);
        else
            s.setImage(picture(Sample::kImageWidth, Sample::kImageHeight), IMAGE_80);
        const QByteArray data(bytes, '\x7f');
        if (thumbnail) {
            s.setThumbnailImage(data, IMAGE_80);
            QVERIFY(s.getSampleThumbnail(IMAGE_80).isNull());
        } else {
            s.setImage(data, IMAGE_80);
            QVERIFY(s.getSampleImage(IMAGE_80).isNull());
            QVERIFY(!s.hasImage(IMAGE_80));
        }
        // The sample stays valid after a refused picture; only the image of that angle becomes
        // null.
        QVERIFY(s.isSampleValid());
    }

    void fullImageIsTheWholePicture()
    {
        Sample s;
        QByteArray bytes = picture(Sample::kImageWidth, Sample::kImageHeight);
        s.setImage(bytes, IMAGE_DIFFUSE);
        bytes.fill('\0');
        const QImage image = s.getSampleImage(IMAGE_DIFFUSE);
        QCOMPARE(image.size(), QSize(236, 292));
        // The mask repeats the wrap in picture(): row 291 is stored as 35.
        QCOMPARE(image.pixel(235, 291), qRgb(235, 291 & 0xFF, 200));
        QCOMPARE(image.pixel(10, 20), qRgb(10, 20, 200));
        QVERIFY(s.hasImage(IMAGE_DIFFUSE));
        QVERIFY(!s.hasImage(IMAGE_80));
    }

    void imageAngleGuards()
    {
        Sample s;
        s.setImage(picture(Sample::kImageWidth, Sample::kImageHeight), IMAGE_NEG_45);
        s.setImageFileID(IMAGE_NEG_45, 17);
        TEXTURE_T texture;
        texture.description = QStringLiteral("angle 0");
        s.setTexture(texture, IMAGE_NEG_45);
        // The first value past the last image angle. If a setter redirected it to angle 0 instead
        // of ignoring it, the empty data below would wipe what was just stored there.
        const IMAGE_ANGLE_T bad = NUM_OF_IMAGE_ANGLES;
        s.setImage(QByteArray(), bad);
        s.setThumbnailImage(QByteArray(), bad);
        s.setImageFileID(bad, 99);
        s.setTexture(TEXTURE_T(), bad);
        s.setTextureParameters({TEXTURE_PARAMETER_T()}, bad);
        // File numbers read as 0 for a bad angle, whereas the image and texture getters below
        // answer with the data of angle 0.
        QCOMPARE(s.getImageFileID(bad), 0u);
        QCOMPARE(s.getImageFileID(IMAGE_NEG_45), 17u);
        QVERIFY(s.hasImage(bad));
        QVERIFY(!s.getSampleImage(bad).isNull());
        QCOMPARE(s.getTexture(static_cast<IMAGE_ANGLE_T>(-1)).description, QStringLiteral("angle 0"));
        // An empty list here also shows that the one-entry list given for the bad angle did not
        // land on angle 0.
        QVERIFY(s.getTextureParameters(bad).isEmpty());
    }

    void textures()
    {
        Sample s;
        // Five different values, so that two swapped arguments would be noticed. The fields this
        // form does not take keep their defaults.
        s.setTexture(1.5, 2.5, 3.5, 4.5, 5.5, IMAGE_15);
        const TEXTURE_T t = s.getTexture(IMAGE_15);
        QCOMPARE(t.directionalCoarseness, 1.5);
        QCOMPARE(t.sparkleGrade, 2.5);
        QCOMPARE(t.sparkleDensity, 3.5);
        QCOMPARE(t.sparkleIntensity, 4.5);
        QCOMPARE(t.sparkleArea, 5.5);
        QCOMPARE(t.simpleCoarseness, 0.0);
        QCOMPARE(t.description, QString());
        QVERIFY(s.hasTexture(IMAGE_15));

        TEXTURE_PARAMETER_T p;
        p.name = QStringLiteral("Gi");
        p.value = 1.0f;
        s.setTextureParameters({p, p}, IMAGE_45);
        p.name = QStringLiteral("Si");
        // The second list replaces the first instead of adding to it: one entry is left, not
        // three.
        s.setTextureParameters({p}, IMAGE_45);
        QCOMPARE(s.getTextureParameters(IMAGE_45).size(), 1);
        QCOMPARE(s.getTextureParameters(IMAGE_45).first().name, QStringLiteral("Si"));
        // A parameter list alone makes hasTexture() true; no TEXTURE_T was set for this angle.
        QVERIFY(s.hasTexture(IMAGE_45));
        QVERIFY(!s.hasTexture(IMAGE_80));
    }

    void timeStampTexts()
    {
        // The form of getTimeStampString() without an argument takes its formats from the shared
        // UserParams and joins them as time, space, date.
        UserParams::instance()->setTimeFormat(QStringLiteral("HH:mm"));
        UserParams::instance()->setDateFormat(QStringLiteral("dd.MM.yyyy"));
        Sample s;
        s.setTimeStamp(QDateTime(QDate(2023, 11, 2), QTime(7, 30, 5)));
        QCOMPARE(s.getTimeStampString(QStringLiteral("yyyyMMdd-hhmmss")), QStringLiteral("20231102-073005"));
        QCOMPARE(s.getTimeStampString(), QStringLiteral("07:30 02.11.2023"));
        // UserParams outlives this test, so the formats used above are replaced for whatever runs
        // next.
        UserParams::instance()->setTimeFormat(QStringLiteral("h:mm:ss ap"));
        UserParams::instance()->setDateFormat(QStringLiteral("MM/dd/yy"));
    }

    void copiesAreIndependent()
    {
        Sample original;
        original.setNumAngleCurves(11);
        original.setReflectances(REFL_D15_80, flat(0.4).constData());
        original.setThumbnailImage(picture(Sample::kThumbnailSourceWidth, Sample::kThumbnailSourceHeight), IMAGE_15);
        original.setTextureParameters({TEXTURE_PARAMETER_T()}, IMAGE_15);

        Sample copy(original);
        QCOMPARE(copy.getRefl(REFL_D15_80, WAVELENGTH_600), 0.4);
        QCOMPARE(copy.getSampleThumbnail(IMAGE_15), original.getSampleThumbnail(IMAGE_15));
        // Changes each kind of data in the copy, then reads the original again. Any storage still
        // shared between the two would show up there.
        copy.setRefl(REFL_D15_80, WAVELENGTH_600, 0.8);
        copy.setThumbnailImage(QByteArray(), IMAGE_15);
        copy.setTextureParameters({}, IMAGE_15);
        copy.setNumAngleCurves(6);
        QCOMPARE(original.getRefl(REFL_D15_80, WAVELENGTH_600), 0.4);
        QVERIFY(!original.getSampleThumbnail(IMAGE_15).isNull());
        QCOMPARE(original.getTextureParameters(IMAGE_15).size(), 1);
        QCOMPARE(original.getNumAngleCurves(), 11u);

        Sample assigned;
        assigned = original;
        // Self-assignment must keep the data, which the next check reads back.
        assigned = assigned;
        QCOMPARE(assigned.getRefl(REFL_D15_80, WAVELENGTH_600), 0.4);
        // getReflectances() gives writable access to the sample's own curve, so this changes
        // "assigned" directly, and the original must still hold 0.4.
        assigned.getReflectances(REFL_D15_80)[0] = 0.1;
        QCOMPARE(original.getRefl(REFL_D15_80, WAVELENGTH_400), 0.4);
    }

    void copiesAreNeverTornByAWriter()
    {
        // The writer fills a whole curve with one value per call; a copy taken
        // under the shared lock sees every curve either before or after a call.
        Sample shared;
        shared.setNumAngleCurves(11);
        std::atomic<bool> stop(false);
        std::thread writer([&shared, &stop] {
            QVector<double> values(NUM_WAVELENGTHS);
            for (int round = 0; round < 20000 && !stop.load(); ++round) {
                values.fill(round);
                // Cycles through the 11 angles, so round 12 fills angle 1 with 12.0. A curve
                // holding two different numbers can then only come from a copy made in the middle
                // of a write.
                shared.setReflectances(static_cast<REFL_ANGLE_T>(round % 11), values.constData());
            }
        });
        bool torn = false;
        for (int i = 0; i < 2000 && !torn; ++i) {
            // The copy belongs to this thread alone, so the reads below do not race with the
            // writer; only the copying itself is under test.
            const Sample copy(shared);
            for (int a = 0; a < NUM_REFL_ANGLE_TYPES && !torn; ++a) {
                const REFL_ANGLE_T angle = static_cast<REFL_ANGLE_T>(a);
                const double first = copy.getRefl(angle, WAVELENGTH_400);
                for (int w = 1; w < NUM_WAVELENGTHS; ++w)
                    torn = torn || copy.getRefl(angle, static_cast<WAVELENGTH_ID_T>(w)) != first;
            }
        }
        // Stops the writer and joins it before the check. A failing QVERIFY returns at once, and
        // destroying a thread that is still joinable would terminate the program.
        stop.store(true);
        writer.join();
        QVERIFY(!torn);
    }

    void displayColour_data()
    {
        QTest::addColumn<double>("reflectance");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("black") << 0.0 << QColor(0, 0, 0);
        QTest::newRow("flat 5 %") << 0.05 << QColor(110, 98, 94);
        QTest::newRow("flat 18 %") << 0.18 << QColor(168, 150, 145);
        QTest::newRow("flat 50 %") << 0.5 << QColor(241, 214, 205);
        QTest::newRow("perfect white") << 1.0 << QColor(255, 255, 255);
        // NaN must come out as black and a huge reflectance as white, so values out of range still
        // end up in the 0 to 255 channels.
        QTest::newRow("not a number: still a valid colour") << std::nan("") << QColor(0, 0, 0);
        QTest::newRow("far above white: saturates") << 1e30 << QColor(255, 255, 255);
    }
    void displayColour()
    {
        QFETCH(double, reflectance);
        // The colour depends on the illuminant and observer held in the shared UserParams, so the
        // expected numbers hold only with this setting.
        UserParams::instance()->setIllumObs(COLOR_ILLUM_OBS_D65_10);
        Sample s;
        s.setReflectances(REFL_D45_45, flat(reflectance).constData());
        const QColor colour = s.getColor(REFL_D45_45);
        QVERIFY(colour.isValid());
        QCOMPARE(colour.alpha(), 255);
        QTEST(colour, "colour");
    }

    void colourOfAnAbsentAngleIsAngleZeros()
    {
        UserParams::instance()->setIllumObs(COLOR_ILLUM_OBS_D65_10);
        Sample s;
        s.setReflectances(REFL_D45_NEG_15, flat(0.18).constData());
        s.setNumAngleCurves(11);
        // Stored while 11 curves are allowed, then hidden by going back to 6. The white curve
        // stays in the sample's reach, so an unguarded read would give 255, 255, 255 instead of
        // the colour of angle 0.
        s.setReflectances(REFL_D15_NEG_15, flat(1.0).constData());
        s.setNumAngleCurves(6);
        QCOMPARE(s.getColor(REFL_D15_NEG_15), QColor(168, 150, 145));
        QCOMPARE(s.getColor(static_cast<REFL_ANGLE_T>(-1)), QColor(168, 150, 145));
    }

    void metaType()
    {
        Sample s;
        s.setFileID(42);
        // Passing through QVariant works only if Sample is known to Qt's meta-type system and can
        // be copied; the file number shows that the contents survive the trip.
        const QVariant v = QVariant::fromValue(s);
        QCOMPARE(v.value<Sample>().getFileID(), 42u);
    }
};

// QImage and QColor need no GUI application object, so the guiless main is enough here.
VELMARIN_TEST_GUILESS_MAIN(TestSample)
#include "tst_sample.moc"
