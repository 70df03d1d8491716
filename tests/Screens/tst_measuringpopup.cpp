// The measuring popup follows the data manager's state and percent signals
// and the hub's completions, animates its ring between 0 and 100 and places
// a branding image inside a ring grown to hold its diagonal.

#include "ApplicationCore.h"
#include "DataManager.h"
#include "GUIAPI.h"
#include "MeasuringPopup.h"
#include "ProgressBarCircle.h"
#include "SoundRecorder.h"
#include "TestAnimationDriver.h"
#include "TestSupport.h"

#include <QImage>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <memory>

namespace {
// Finds the ring by its object name in the form. The result is null if the name does not match,
// and the callers use it unchecked.
ProgressBarCircle* ring(QWidget* popup)
{
    return popup->findChild<ProgressBarCircle*>(QStringLiteral("progressBarCircle"));
}

// The same lookup for labels. The name has to be the object name in the form, not the text shown.
QLabel* label(QWidget* popup, const char* name)
{
    return popup->findChild<QLabel*>(QString::fromLatin1(name));
}
} // namespace

class tst_MeasuringPopup : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<SoundRecorder> m_recorder;
    // The directory and the pictures in it are deleted when the test object is destroyed.
    QTemporaryDir m_images;

    // Writes a plain coloured PNG of the given size, for example brand_100x50.png, and returns its
    // path. If saving fails the path is empty, the popup then gets no branding label, and the
    // check for that label fails.
    QString brandingImage(int w, int h)
    {
        const QString path = m_images.filePath(QStringLiteral("brand_%1x%2.png").arg(w).arg(h));
        QImage image(w, h, QImage::Format_ARGB32);
        image.fill(QColor(20, 80, 160));
        return image.save(path) ? path : QString();
    }

private slots:
    void initTestCase()
    {
        TestSupport::failOnUnexpectedWarnings();
        registerQueuedMetaTypes();
        // Lets QSignalSpy store the argument of closePopup, which one test reads back as a
        // pointer.
        qRegisterMetaType<PopupPanel*>("PopupPanel*");
        m_recorder = std::make_unique<SoundRecorder>();
        QVERIFY(m_images.isValid());
    }

    void cleanupTestCase()
    {
        QVERIFY(m_recorder->silence());
    }

    // The parent is never shown, so isVisible() would be false for every label. isHidden() tells
    // only whether a label was hidden itself, which is what matters here.
    void opensMeasuringWithTheRingAtZero()
    {
        QWidget parent;
        MeasuringPopup popup(&parent);
        QCOMPARE(popup.objectName(), QStringLiteral("MeasuringPopup"));
        QCOMPARE(label(&popup, "labelText")->text(), QStringLiteral("Measuring"));
        QCOMPARE(label(&popup, "labelSubText")->text(), QStringLiteral("Hold Steady"));
        QVERIFY(!label(&popup, "labelSubText")->isHidden());
        QVERIFY(!label(&popup, "labelBracket")->isHidden());
        QVERIFY(label(&popup, "labelCheckMark")->isHidden());
        QVERIFY(label(&popup, "labelWarningSubText")->isHidden());
        QVERIFY(label(&popup, "labelTimerSubtext")->isHidden());
        QCOMPARE(ring(&popup)->minimum(), 0);
        QCOMPARE(ring(&popup)->maximum(), 100);
        QCOMPARE(ring(&popup)->value(), 0);
        QVERIFY(!popup.brandingLabel());
    }

    void percentAtTheEndsAtOnceAnimatedBetween()
    {
        // Puts animation time under the control of the test, so advanceBy() replaces real waiting.
        // Declared first, it is destroyed last and outlives the popup's animation.
        TestSupport::TestAnimationDriver driver;
        QWidget parent;
        MeasuringPopup popup(&parent);
        DataManager* dm = DataManager::instance();
        ProgressBarCircle* r = ring(&popup);

        emit dm->updatePercentComplete(100);
        QCOMPARE(r->value(), 100);
        emit dm->updatePercentComplete(0);
        QCOMPARE(r->value(), 0);

        emit dm->updatePercentComplete(40);
        // A value between the ends only starts the animation. The ring does not move until time
        // does.
        QCOMPARE(r->value(), 0);
        driver.advanceBy(150);
        // The wide limits leave room for the easing: after 150 ms the ring must be under way,
        // neither still near 0 nor already at 40.
        QVERIFY2(r->value() > 10 && r->value() < 30, qPrintable(QString::number(r->value())));
        // A new figure continues from where the ring is.
        const int from = r->value();
        emit dm->updatePercentComplete(80);
        // Starting over from 0 or jumping ahead would show at this point. With the ring at 20,
        // say, it must still read 20 here and lie between 21 and 79 after the next step.
        QCOMPARE(r->value(), from);
        driver.advanceBy(150);
        QVERIFY2(r->value() > from && r->value() < 80, qPrintable(QString::number(r->value())));
        driver.advanceBy(200);
        // 150 and 200 ms have passed since the new figure, so the animation must be over within
        // 350 ms.
        QCOMPARE(r->value(), 80);
        // The end stops a running animation and is shown at once.
        emit dm->updatePercentComplete(90);
        driver.advanceBy(50);
        emit dm->updatePercentComplete(100);
        QCOMPARE(r->value(), 100);
        // An animation towards 90 that was still running would pull the ring back below 100 during
        // these 400 ms.
        driver.advanceBy(400);
        QCOMPARE(r->value(), 100);
    }

    // The state is kept as int and cast back when it is emitted, so the enum needs no column type
    // of its own. Rows that close the popup leave the texts empty, because they are not compared.
    void followsTheServiceState_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subText");
        QTest::newRow("measuring") << int(STATE_MEASURING) << false << "Measuring" << "Hold Steady";
        QTest::newRow("calibrating") << int(STATE_CALIBRATING) << false << "Measuring" << "Hold Steady";
        QTest::newRow("calculating") << int(STATE_CALCULATING) << false << "Calculating" << "OK to move instrument";
        QTest::newRow("idle") << int(STATE_INIT) << true << "" << "";
        QTest::newRow("busy") << int(STATE_BUSY) << true << "" << "";
        QTest::newRow("targeting") << int(STATE_TARGETING) << true << "" << "";
    }

    void followsTheServiceState()
    {
        QFETCH(int, state);
        QFETCH(bool, closes);
        QFETCH(QString, title);
        QFETCH(QString, subText);
        QWidget parent;
        MeasuringPopup popup(&parent);
        QSignalSpy closing(&popup, &PopupPanel::closePopup);
        // The ring starts at 0 anyway. Moving it to 55 first makes the reset visible, as the last
        // check would otherwise pass without one.
        ring(&popup)->setValue(55);
        emit DataManager::instance()->updateSystemState(SYSTEM_STATE_T(state));
        QCOMPARE(closing.count(), closes ? 1 : 0);
        if (closes)
            return;
        QCOMPARE(label(&popup, "labelText")->text(), title);
        QCOMPARE(label(&popup, "labelSubText")->text(), subText);
        // Each of these states starts the ring again from 0.
        QCOMPARE(ring(&popup)->value(), 0);
    }

    // Walks through a whole measurement. The ring reaches 100, drops to 0 for the calculation, and
    // only the final idle state closes the popup, with a single signal.
    void measuringThenCalculatingThenIdleClosesOnce()
    {
        QWidget parent;
        MeasuringPopup popup(&parent);
        QSignalSpy closing(&popup, &PopupPanel::closePopup);
        DataManager* dm = DataManager::instance();
        emit dm->updateSystemState(STATE_MEASURING);
        emit dm->updatePercentComplete(100);
        emit dm->updateSystemState(STATE_CALCULATING);
        QCOMPARE(ring(&popup)->value(), 0);
        QCOMPARE(closing.count(), 0);
        emit dm->updateSystemState(STATE_INIT);
        QCOMPARE(closing.count(), 1);
        // The signal carries the popup itself, so a receiver knows which one to close.
        QCOMPARE(closing.at(0).at(0).value<PopupPanel*>(), static_cast<PopupPanel*>(&popup));
    }

    // Three separate ways to close: two completions from the hub and a key press on the popup. The
    // string picks the branch in the test below.
    void completionsAndTheDKeyClose_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("measurement complete") << QStringLiteral("measurement");
        QTest::newRow("calculation complete") << QStringLiteral("calculation");
        QTest::newRow("D key") << QStringLiteral("key");
    }

    void completionsAndTheDKeyClose()
    {
        QFETCH(QString, how);
        QWidget parent;
        MeasuringPopup popup(&parent);
        QSignalSpy closing(&popup, &PopupPanel::closePopup);
        if (how == QLatin1String("measurement"))
            API_SignalMaster::instance()->emitMeasurementComplete();
        else if (how == QLatin1String("calculation"))
            API_SignalMaster::instance()->emitCalculationComplete();
        else
            QTest::keyClick(&popup, Qt::Key_D);
        // Runs the event loop until the count is 1, so a completion that is delivered through the
        // queue is accepted as well as a direct one.
        QTRY_COMPARE(closing.count(), 1);
    }

    void otherKeysAndUnknownStatesChangeNothing()
    {
        QWidget parent;
        MeasuringPopup popup(&parent);
        QSignalSpy closing(&popup, &PopupPanel::closePopup);
        QTest::keyClick(&popup, Qt::Key_E);
        popup.setState(STATE_POPUP_AVG);
        // 17 stands for a value setState() does not handle. It must be ignored like
        // STATE_POPUP_AVG, without closing the popup or changing the title.
        popup.setState(MEASURING_POPUP_STATE_T(17));
        QCOMPARE(closing.count(), 0);
        QCOMPARE(label(&popup, "labelText")->text(), QStringLiteral("Measuring"));
    }

    // Translating again puts the form's own texts back, even while calculating. The subtitle
    // therefore returns to "Hold Steady" and does not keep the text of the current state.
    void languageChangeRestoresHoldSteady()
    {
        QWidget parent;
        MeasuringPopup popup(&parent);
        emit DataManager::instance()->updateSystemState(STATE_CALCULATING);
        QCOMPARE(label(&popup, "labelSubText")->text(), QStringLiteral("OK to move instrument"));
        QEvent change(QEvent::LanguageChange);
        // sendEvent() delivers at once and does not take ownership, so the event can live on the
        // stack.
        QCoreApplication::sendEvent(&popup, &change);
        QCOMPARE(label(&popup, "labelSubText")->text(), QStringLiteral("Hold Steady"));
        QCOMPARE(label(&popup, "labelTimerSubtext")->text(), QStringLiteral("3"));
    }

    // The longer side shown decides the ring, so all three rows with a side of 140 expect 269.
    // Larger pictures shrink to 140 in proportion: 300 x 100 becomes 140 x 47, since 100 * 140 /
    // 300 is 46.7. The shift keeps the subtitle 5 pixels below a grown ring: 143 + 191 = 334 and
    // 338 + 1 = 339.
    void brandingRingGeometry_data()
    {
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::addColumn<QSize>("shown");
        QTest::addColumn<QRect>("ringRect");
        QTest::addColumn<int>("shift");
        QTest::newRow("100 x 50 unscaled, ring grows") << 100 << 50 << QSize(100, 50) << QRect(63, 143, 191, 191) << 1;
        // The ring grows by one pixel only, yet the texts move 18 pixels towards it: it ends at
        // 162 + 153 = 315 and the subtitle starts at 338 - 18 = 320.
        QTest::newRow("80 x 80 just over, texts move in") << 80 << 80 << QSize(80, 80) << QRect(82, 162, 153, 153) << -18;
        // The ring keeps the form's size and the texts stay put, although 22 pixels lie between
        // ring and subtitle. The 5 pixel gap applies only once the ring has grown.
        QTest::newRow("60 x 60 fits, nothing moves") << 60 << 60 << QSize(60, 60) << QRect(84, 164, 152, 152) << 0;
        QTest::newRow("200 x 200 scaled to 140") << 200 << 200 << QSize(140, 140) << QRect(24, 104, 269, 269) << 40;
        QTest::newRow("300 x 100 scaled by width") << 300 << 100 << QSize(140, 47) << QRect(24, 104, 269, 269) << 40;
        QTest::newRow("100 x 280 scaled by height") << 100 << 280 << QSize(50, 140) << QRect(24, 104, 269, 269) << 40;
    }

    void brandingRingGeometry()
    {
        QFETCH(int, w);
        QFETCH(int, h);
        QFETCH(QSize, shown);
        QFETCH(QRect, ringRect);
        QFETCH(int, shift);
        QWidget parent;
        MeasuringPopup popup(brandingImage(w, h), &parent);
        QLabel* brand = popup.brandingLabel();
        QVERIFY(brand);
        QCOMPARE(brand->size(), shown);
        // The label's size alone would not show that the picture was scaled too, so the pixmap is
        // measured as well.
        QCOMPARE(brand->pixmap(Qt::ReturnByValue).size(), shown);
        // (159, 239) is the integer centre of the form's ring at (84, 164) with side 152. A 100 x
        // 50 picture therefore starts at (109, 214), and one 47 high starts at y = 239 - 23 = 216.
        QCOMPARE(brand->geometry().topLeft(), QPoint(159 - shown.width() / 2, 239 - shown.height() / 2));
        QCOMPARE(ring(&popup)->geometry(), ringRect);
        // A positive shift moves the title up and the lower texts down. With 40 the title goes to
        // 20, the subtitle to 378 and the bracket to 408.
        QCOMPARE(label(&popup, "labelText")->y(), 60 - shift);
        QCOMPARE(label(&popup, "labelSubText")->y(), 338 + shift);
        // The warning text shares its place with the subtitle, so both have to move by the same
        // amount.
        QCOMPARE(label(&popup, "labelWarningSubText")->y(), 338 + shift);
        QCOMPARE(label(&popup, "labelBracket")->y(), 368 + shift);
        QVERIFY(!brand->isHidden());
        // Above everything of the form.
        QCOMPARE(popup.children().last(), static_cast<QObject*>(brand));
    }

    // An empty path and a path to a file that does not exist must end alike: no branding label and
    // no warning that fails the test.
    void missingBrandingKeepsTheForm_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("empty path") << QString();
        QTest::newRow("no such file") << m_images.filePath(QStringLiteral("missing.png"));
    }

    void missingBrandingKeepsTheForm()
    {
        QFETCH(QString, path);
        QWidget parent;
        MeasuringPopup popup(path, &parent);
        QVERIFY(!popup.brandingLabel());
        // The same rectangle as in the 60 x 60 row above: the form's own ring, neither grown nor
        // moved.
        QCOMPARE(ring(&popup)->geometry(), QRect(84, 164, 152, 152));
        QCOMPARE(label(&popup, "labelText")->y(), 60);
    }
};

VELMARIN_TEST_MAIN(tst_MeasuringPopup)
#include "tst_measuringpopup.moc"
