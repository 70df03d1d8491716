// The override and terminate popups only signal, once per tap, and stay
// open until their owner closes them; only the override popup clicks.

#include "AudioPlayer.h"
#include "FakeClock.h"
#include "OverridePopup.h"
#include "SoundRecorder.h"
#include "TerminateJobPopup.h"
#include "TestSupport.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

#include <memory>

namespace {
// Finds a button by object name among all descendants of the popup; null when none has that name.
QPushButton* button(QWidget* popup, const QString& name)
{
    return popup->findChild<QPushButton*>(name);
}

// Turns the recorded emissions into a plain list in the order they came, so number, kind and order
// are compared at once. The spy must watch a signal whose first argument is a SOUNDS; without
// emissions the list is empty.
QVector<SOUNDS> sounds(const QSignalSpy& spy)
{
    QVector<SOUNDS> list;
    for (const QList<QVariant>& call : spy)
        list.append(call.at(0).value<SOUNDS>());
    return list;
}
} // namespace

class tst_OverrideTerminatePopups : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<SoundRecorder> m_recorder;

    // Two taps, further apart than any button's debounce.
    static void tapTwice(TestSupport::FakeClock& clock, QPushButton* b)
    {
        QTest::mouseClick(b, Qt::LeftButton);
        clock.advance(1000);
        QTest::mouseClick(b, Qt::LeftButton);
    }

private slots:
    void initTestCase()
    {
        TestSupport::failOnUnexpectedWarnings();
        // QSignalSpy keeps arguments as QVariant values and needs their types known to the
        // meta-type system, so both are registered before a test makes its first spy.
        qRegisterMetaType<SOUNDS>("SOUNDS");
        qRegisterMetaType<PopupPanel*>("PopupPanel*");
        m_recorder = std::make_unique<SoundRecorder>();
    }

    void cleanupTestCase()
    {
        // One recorder serves the whole class: it is made in initTestCase and checked here, after
        // the last test.
        QVERIFY(m_recorder->silence());
    }

    void overrideButtonsClickThenSignalOncePerTap_data()
    {
        QTest::addColumn<QString>("buttonName");
        QTest::addColumn<bool>("confirm");
        // confirm chooses which of the two signals must fire; the other must stay silent.
        QTest::newRow("Measure confirms") << QStringLiteral("BtnMeasure") << true;
        QTest::newRow("Cancel asks to close") << QStringLiteral("BtnCancel") << false;
    }

    void overrideButtonsClickThenSignalOncePerTap()
    {
        QFETCH(QString, buttonName);
        QFETCH(bool, confirm);
        TestSupport::FakeClock clock;
        QWidget parent;
        // Owned by parent, which deletes it at the end of the test. As it is added before
        // parent.show(), it becomes visible together with the parent.
        auto* popup = new OverridePopup(&parent);
        QCOMPARE(popup->objectName(), QStringLiteral("OverridePopup"));
        parent.show();
        QSignalSpy confirmed(popup, &OverridePopup::confirmClicked);
        QSignalSpy closing(popup, &PopupPanel::closePopup);
        QSignalSpy sound(popup, &VelmarinPanel::playASound);
        // The sound comes before the signal.
        QVector<int> order;
        // 0 marks a sound, 1 either of the two signals. The lambdas run directly within the
        // emission, so the list keeps the true order, and two taps give 0, 1, 0, 1.
        connect(popup, &VelmarinPanel::playASound, this, [&order] { order << 0; });
        connect(popup, &OverridePopup::confirmClicked, this, [&order] { order << 1; });
        connect(popup, &PopupPanel::closePopup, this, [&order] { order << 1; });

        tapTwice(clock, button(popup, buttonName));
        // The spies change roles with the row: for BtnCancel, closing must hold two calls and
        // confirmed none.
        QSignalSpy& fired = confirm ? confirmed : closing;
        QSignalSpy& quiet = confirm ? closing : confirmed;
        QCOMPARE(fired.count(), 2);
        QCOMPARE(fired.at(0).at(0).value<PopupPanel*>(), static_cast<PopupPanel*>(popup));
        QCOMPARE(quiet.count(), 0);
        QCOMPARE(sounds(sound), (QVector<SOUNDS>{eSoundButtonClick, eSoundButtonClick}));
        QCOMPARE(order, (QVector<int>{0, 1, 0, 1}));
        // Nobody reacted: it stays.
        QVERIFY(popup->isVisible());
    }

    void overrideTextsCanBeReplaced()
    {
        QWidget parent;
        // Declared after parent, so it is destroyed first and leaves the parent's list of
        // children. In the reverse order the parent would try to delete an object on the stack.
        OverridePopup popup(&parent);
        QCOMPARE(popup.findChild<QLabel*>(QStringLiteral("labelTextTitle"))->text(),
                 QStringLiteral("Override Pressure Sensors?"));
        popup.setTitleText(QStringLiteral("Edit downloaded job?"));
        popup.setBodyText(QStringLiteral("<b>not markup</b>"));
        popup.setConfirmButtonText(QStringLiteral("Edit"));
        popup.setCancelButtonText(QStringLiteral("Back"));
        QCOMPARE(popup.findChild<QLabel*>(QStringLiteral("labelTextTitle"))->text(), QStringLiteral("Edit downloaded job?"));
        auto* body = popup.findChild<QLabel*>(QStringLiteral("labelTextSummary"));
        QCOMPARE(body->text(), QStringLiteral("<b>not markup</b>"));
        // text() returns the same string whether or not the label reads it as markup, so the
        // format is checked as well: only plain text shows the tags as characters.
        QCOMPARE(body->textFormat(), Qt::PlainText);
        QCOMPARE(button(&popup, QStringLiteral("BtnMeasure"))->text(), QStringLiteral("Edit"));
        QCOMPARE(button(&popup, QStringLiteral("BtnCancel"))->text(), QStringLiteral("Back"));
    }

    void terminateButtonsSignalOncePerTapWithoutSound_data()
    {
        QTest::addColumn<QString>("buttonName");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("which");
        // which is the position in the counts list of the test: 0 for averageJob, 1 for
        // restartJob, 2 for closePopup.
        QTest::newRow("Store Average") << QStringLiteral("BtnStoreAverage") << QStringLiteral("Store Average") << 0;
        QTest::newRow("Restart Job") << QStringLiteral("BtnRestartJob") << QStringLiteral("Restart Job") << 1;
        QTest::newRow("Cancel") << QStringLiteral("BtnCancel") << QStringLiteral("Cancel") << 2;
    }

    void terminateButtonsSignalOncePerTapWithoutSound()
    {
        QFETCH(QString, buttonName);
        QFETCH(QString, text);
        QFETCH(int, which);
        TestSupport::FakeClock clock;
        QWidget parent;
        auto* popup = new TerminateJobPopup(&parent);
        QCOMPARE(popup->objectName(), QStringLiteral("TerminateJobPopup"));
        parent.show();
        QSignalSpy average(popup, &TerminateJobPopup::averageJob);
        QSignalSpy restart(popup, &TerminateJobPopup::restartJob);
        QSignalSpy closing(popup, &PopupPanel::closePopup);
        QSignalSpy sound(popup, &VelmarinPanel::playASound);
        QCOMPARE(button(popup, buttonName)->text(), text);

        tapTwice(clock, button(popup, buttonName));
        const QVector<int> counts{int(average.count()), int(restart.count()), int(closing.count())};
        QVector<int> expected{0, 0, 0};
        // Restart Job has which = 1 and so expects {0, 2, 0}: both taps on its own signal, none on
        // the others.
        expected[which] = 2;
        QCOMPARE(counts, expected);
        // Of the three signals, the argument is checked for closePopup. Index 1 is the second
        // tap's emission; the counts compared above make sure that it exists.
        if (which == 2)
            QCOMPARE(closing.at(1).at(0).value<PopupPanel*>(), static_cast<PopupPanel*>(popup));
        QVERIFY(sound.isEmpty());
        QVERIFY(popup->isVisible());
    }
};

VELMARIN_TEST_MAIN(tst_OverrideTerminatePopups)
#include "tst_overrideterminatepopups.moc"
