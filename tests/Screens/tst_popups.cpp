/*
 * Tests popups and full covers one at a time: their texts, icons and button pictures, the click
 * sound and the signals they send. A typical test builds a widget, finds a button by object name,
 * clicks it and reads what the signal spies caught. Where a widget needs a window around it,
 * StackStandIn takes that place and notes requests to close or go home. Sounds and power actions
 * go to two recorders made once in initTestCase; the power record is emptied before each test
 * function and table row.
 */
#include "DaddyPanel.h"
#include "AudioPlayer.h"
#include "DeletePopup.h"
#include "GUIAPI.h"
#include "JobActionsPopup.h"
#include "LockScreen.h"
#include "NotificationPopup.h"
#include "PictureFit.h"
#include "OverridePopup.h"
#include "PowerDownPopup.h"
#include "PowerRecorder.h"
#include "SadPuppyScreen.h"
#include "SoundRecorder.h"
#include "TerminateJobPopup.h"
#include "TestSupport.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

#include <memory>

// Lets a list of actions travel in the QVariant of a test table, as powerDownButtons needs for
// addColumn and QFETCH. The macro has to stand at global scope, ahead of the first such use.
Q_DECLARE_METATYPE(QVector<POWER_T>)

namespace {
// Gives the picture in the label named labelIcon, as an image because QImage can be compared by
// content. A popup without that label gives a null image.
QImage iconOf(QWidget* popup)
{
    auto* icon = popup->findChild<QLabel*>(QStringLiteral("labelIcon"));
    return icon ? icon->pixmap(Qt::ReturnByValue).toImage() : QImage();
}

// Loads the expected picture by the same way, pixmap to image, as iconOf() reads the shown one, so
// the two can be compared. A path that cannot be loaded gives a null image.
QImage imageOf(const char* path)
{
    return QPixmap(QString::fromLatin1(path)).toImage();
}

// Searches all descendants by object name and gives null when nothing matches, so a renamed button
// stops the test that uses it.
QPushButton* button(QWidget* popup, const char* name)
{
    return popup->findChild<QPushButton*>(QString::fromLatin1(name));
}

// Unpacks the first argument of each recorded playASound emission, in order. Comparing the list
// with {eSoundButtonClick} proves both the kind of sound and that it was played once.
QVector<SOUNDS> sounds(const QSignalSpy& spy)
{
    QVector<SOUNDS> list;
    for (const QList<QVariant>& call : spy)
        list.append(call.at(0).value<SOUNDS>());
    return list;
}

// A parent offering the stack's closing slot, as the main window does.
class StackStandIn : public QWidget
{
    Q_OBJECT
public:
    // Widgets that asked to be closed, in order; a widget that asks twice is listed twice.
    QVector<QWidget*> closed;
    int home = 0;
public slots:
    // Only notes the request and leaves the widget alive, so a test can go on using it and see
    // whether it asks again.
    void onCloseScreen(QWidget* w) { closed.append(w); }
    // Counts the request without changing the screen, so the button that sent it can be pressed a
    // second time.
    void onGotoHomeScreen() { ++home; }
};
} // namespace

class tst_Popups : public QObject
{
    Q_OBJECT

private:
    // Made in initTestCase and kept to the end, so a test that counts plays has to clear it first.
    std::unique_ptr<SoundRecorder> m_recorder;
    // With no service to tell, a power action falls back to the program's
    // own power-off or reboot: recorded here, never run.
    std::unique_ptr<PowerRecorder> m_power;

private slots:
    void initTestCase()
    {
        TestSupport::failOnUnexpectedWarnings();
        // The spies keep SOUNDS and PopupPanel* arguments as QVariant values, so both types are
        // registered before the first spy is made.
        qRegisterMetaType<SOUNDS>("SOUNDS");
        qRegisterMetaType<PopupPanel*>("PopupPanel*");
        m_recorder = std::make_unique<SoundRecorder>();
        m_power = std::make_unique<PowerRecorder>();
    }

    void cleanupTestCase()
    {
        // No stand-in sound may outlive the test.
        QVERIFY(m_recorder->silence());
    }

    // Qt Test calls this before each test function and each row of a table, so a power action from
    // one row is not counted in the next.
    void init() { m_power->clear(); }

    void notificationAndErrorIcons_data()
    {
        QTest::addColumn<bool>("error");
        QTest::addColumn<QString>("objectName");
        QTest::addColumn<QString>("icon");
        QTest::newRow("notification shows the information icon")
            << false << QStringLiteral("NotificationPopup") << QStringLiteral(":/Assets/info_popup_icon.png");
        QTest::newRow("error shows the red alert icon")
            << true << QStringLiteral("ErrorPopup") << QStringLiteral(":/Assets/alert_popup_red_icon.png");
    }

    void notificationAndErrorIcons()
    {
        QFETCH(bool, error);
        QFETCH(QString, objectName);
        QFETCH(QString, icon);
        // Held through the base type: ErrorPopup is a NotificationPopup, so one test body serves
        // both rows. Deletion through the base pointer works because QObject has a virtual
        // destructor.
        std::unique_ptr<NotificationPopup> popup(error ? new ErrorPopup : new NotificationPopup);
        QCOMPARE(popup->objectName(), objectName);
        QCOMPARE(iconOf(popup.get()), QPixmap(icon).toImage());
        // The comparison with the other kind's icon makes sure that the two popups do not show the
        // same picture.
        QVERIFY(iconOf(popup.get()) != imageOf(error ? ":/Assets/info_popup_icon.png" : ":/Assets/alert_popup_red_icon.png"));
        popup->show();
        auto* label = popup->findChild<QLabel*>(QStringLiteral("labelIcon"));
        // Needs the popup on show: a label in a hidden popup counts as not visible, and the check
        // after setIconVisible(false) would then prove nothing.
        QVERIFY(label->isVisible());
        popup->setIconVisible(false);
        QVERIFY(!label->isVisible());
    }

    void notificationTextsAndOneClickSound()
    {
        NotificationPopup popup;
        popup.setHeaderText(QStringLiteral("Warning"));
        popup.setMessageText(QStringLiteral("Low Storage"));
        popup.setButtonText(QStringLiteral("OK"));
        QCOMPARE(popup.findChild<QLabel*>(QStringLiteral("labelTextTitle"))->text(), QStringLiteral("Warning"));
        QCOMPARE(popup.findChild<QLabel*>(QStringLiteral("labelTextSummary"))->text(), QStringLiteral("Low Storage"));
        QCOMPARE(button(&popup, "Btn")->text(), QStringLiteral("OK"));
        popup.show();
        // The spies are made after the texts are set and before the click, so they hold what this
        // one click causes.
        QSignalSpy sound(&popup, &VelmarinPanel::playASound);
        QSignalSpy clicked(&popup, &NotificationPopup::btnClicked);
        QTest::mouseClick(button(&popup, "Btn"), Qt::LeftButton);
        QCOMPARE(sounds(sound), QVector<SOUNDS>{eSoundButtonClick});
        QCOMPARE(clicked.count(), 1);
        // Nobody listens: the popup does not close itself.
        QVERIFY(popup.isVisible());
    }

    // The service's message text may hold anything; it must never be read as markup.
    void serviceMessageBoxShowsPlainText()
    {
        StackStandIn window;
        auto* screen = new DaddyPanel(&window);
        const QString text = QStringLiteral("<b>bold</b> <img src=\"/etc/passwd\">");
        PopupPanel* box = nullptr;
        // The slot runs at once, within the same thread, and its result lands in box. box stays
        // null if the slot gives no popup, and the cast below then fails the test.
        QVERIFY(QMetaObject::invokeMethod(screen, "onShowMessageBoxPopup", Q_RETURN_ARG(PopupPanel*, box),
                                          Q_ARG(QString, QStringLiteral("<i>Service</i>")), Q_ARG(QString, text)));
        auto* popup = qobject_cast<NotificationPopup*>(box);
        QVERIFY(popup);
        // The box belongs to the window around the screen, not to the screen that was asked to
        // show it.
        QCOMPARE(popup->parentWidget(), &window);
        for (const char* name : {"labelTextSummary", "labelTextTitle"}) {
            auto* label = popup->findChild<QLabel*>(QString::fromLatin1(name));
            // Both the title and the body come from outside, and both hold tags here, so each
            // label must be set to plain text.
            QCOMPARE(label->textFormat(), Qt::PlainText);
        }
        QCOMPARE(popup->messageText(), text);
        QCOMPARE(popup->buttonText(), QStringLiteral("OK"));
        QCOMPARE(iconOf(popup), imageOf(":/Assets/info_popup_icon.png"));
    }

    void deletePopupButtons_data()
    {
        QTest::addColumn<QString>("buttonName");
        QTest::addColumn<bool>("confirm");
        // confirm tells which of confirmClicked and cancelClicked must come once while the other
        // stays at 0.
        QTest::newRow("confirm") << QStringLiteral("BtnConfirm") << true;
        QTest::newRow("cancel") << QStringLiteral("BtnCancel") << false;
    }

    void deletePopupButtons()
    {
        QFETCH(QString, buttonName);
        QFETCH(bool, confirm);
        DeletePopup popup;
        QCOMPARE(popup.objectName(), QStringLiteral("DeletePopup"));
        // The built-in texts are checked first, before the setters replace them.
        QCOMPARE(button(&popup, "BtnConfirm")->text(), QStringLiteral("Delete"));
        QCOMPARE(button(&popup, "BtnCancel")->text(), QStringLiteral("No"));
        popup.setHeaderText(QStringLiteral("Delete Job?"));
        popup.setMessageText(QStringLiteral("The job and its samples are removed."));
        popup.setConfirmButtonText(QStringLiteral("Delete Job"));
        popup.setCancelButtonText(QStringLiteral("Keep"));
        QCOMPARE(popup.findChild<QLabel*>(QStringLiteral("labelHeader"))->text(), QStringLiteral("Delete Job?"));
        QCOMPARE(popup.findChild<QLabel*>(QStringLiteral("labelMessage"))->text(),
                 QStringLiteral("The job and its samples are removed."));
        QCOMPARE(button(&popup, "BtnCancel")->text(), QStringLiteral("Keep"));
        popup.show();
        QSignalSpy sound(&popup, &VelmarinPanel::playASound);
        QSignalSpy confirmed(&popup, &DeletePopup::confirmClicked);
        QSignalSpy cancelled(&popup, &DeletePopup::cancelClicked);
        QTest::mouseClick(popup.findChild<QPushButton*>(buttonName), Qt::LeftButton);
        QCOMPARE(sounds(sound), QVector<SOUNDS>{eSoundButtonClick});
        QCOMPARE(confirmed.count(), confirm ? 1 : 0);
        QCOMPARE(cancelled.count(), confirm ? 0 : 1);
        const QSignalSpy& fired = confirm ? confirmed : cancelled;
        // The signal hands over the popup itself, so a receiver knows which one was answered.
        QCOMPARE(fired.at(0).at(0).value<PopupPanel*>(), &popup);
        QVERIFY(popup.isVisible());
    }

    // Buttons of another size than their pictures (the job actions popup's
    // long, low ones; the power-down and terminate popups' tall ones; the
    // narrow cancel button): the rounded ends stay as drawn, only the flat
    // middle is stretched, pressed or not.
    void popupButtonsKeepTheirEnds_data()
    {
        QTest::addColumn<QString>("popupKind");
        QTest::addColumn<QString>("buttonName");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<bool>("pressed");
        // One entry for each button to check. The loops below turn every entry into two rows,
        // released and pressed, so these ten entries give twenty rows.
        const struct {
            const char* row;
            const char* popup;
            const char* name;
            const char* picture;
        } buttons[] = {{"job actions, view or edit", "actions", "BtnViewEditStart", "confirm_button"},
                       {"job actions, copy", "actions", "BtnCopy", "confirm_button"},
                       {"job actions, send", "actions", "BtnSync", "confirm_button"},
                       {"job actions, delete", "actions", "BtnDelete", "delete_button"},
                       {"job actions, cancel", "actions", "BtnCancel", "cancel_button"},
                       {"power down, power off", "power", "BtnPowerOff", "confirm_button"},
                       {"power down, reboot", "power", "BtnReboot", "confirm_button"},
                       {"terminate, store average", "terminate", "BtnStoreAverage", "confirm_button"},
                       {"terminate, restart", "terminate", "BtnRestartJob", "confirm_button"},
                       {"override, cancel", "override", "BtnCancel", "cancel_button"}};
        for (const auto& b : buttons) {
            for (bool pressed : {false, true}) {
                // The pressed row adds _hit to the picture's name: confirm_button becomes
                // :/Assets/confirm_button_hit.png.
                QTest::newRow(qPrintable(QLatin1String(b.row) + QLatin1String(pressed ? ", pressed" : "")))
                    << QString::fromLatin1(b.popup) << QString::fromLatin1(b.name)
                    << QStringLiteral(":/Assets/%1%2.png").arg(QLatin1String(b.picture), QLatin1String(pressed ? "_hit" : ""))
                    << pressed;
            }
        }
    }

    void popupButtonsKeepTheirEnds()
    {
        QFETCH(QString, popupKind);
        QFETCH(QString, buttonName);
        QFETCH(QString, picture);
        QFETCH(bool, pressed);
        std::unique_ptr<QWidget> popup;
        // The last branch takes whatever is not named above, so a new kind in the table needs its
        // own branch here or it would be tested as an OverridePopup.
        if (popupKind == QLatin1String("actions"))
            popup = std::make_unique<JobActionsPopup>(nullptr);
        else if (popupKind == QLatin1String("power"))
            popup = std::make_unique<PowerDownPopup>(nullptr);
        else if (popupKind == QLatin1String("terminate"))
            popup = std::make_unique<TerminateJobPopup>(nullptr);
        else
            popup = std::make_unique<OverridePopup>(nullptr);
        // Shown first, so that the layout has given the button its final size before the size is
        // compared and the button is drawn.
        popup->show();
        auto* b = popup->findChild<QPushButton*>(buttonName);
        QVERIFY(b);
        const QImage shown(picture);
        QVERIFY(!shown.isNull());
        // At equal sizes nothing is stretched and the corners match whatever the drawing code
        // does, so such a row would prove nothing.
        QVERIFY2(shown.size() != b->size(), "a button of its picture's size shows it unscaled anyway");
        // Up to 10 pixels of each end are the picture's round corner.
        const int corner = qMin(10, qMin(b->width(), b->height()) / 2);
        // Sets the pressed look without a click: setDown() emits no pressed() signal, so no popup
        // action starts.
        b->setDown(pressed);
        // corner is at most half of the shorter side, so that opposite corners do not overlap: 10
        // for a button 40 high, 8 for one 16 high. An empty result means that the corners match;
        // otherwise the text says what differs.
        const QString differs = PictureFit::cornersDiffer(PictureFit::drawnAlone(b), shown, corner);
        QVERIFY2(differs.isEmpty(), qPrintable(differs));
    }

    // The popup only asks: the action goes to whoever opened it, which
    // sends it; Cancel tells it too, and asks to be closed.
    void powerDownButtons_data()
    {
        QTest::addColumn<QString>("buttonName");
        QTest::addColumn<QVector<POWER_T>>("chosen");
        QTest::addColumn<int>("closeRequests");
        QTest::newRow("power off asks for the shutdown action")
            << QStringLiteral("BtnPowerOff") << QVector<POWER_T>{POWER_SHUTDOWN} << 0;
        QTest::newRow("reboot asks for the reboot action")
            << QStringLiteral("BtnReboot") << QVector<POWER_T>{POWER_REBOOT} << 0;
        // An empty list means that no action may be asked for. The 1 stands for one closePopup
        // and, in the same test, one cancelled.
        QTest::newRow("cancel asks to be closed") << QStringLiteral("BtnCancel") << QVector<POWER_T>{} << 1;
    }

    void powerDownButtons()
    {
        QFETCH(QString, buttonName);
        QFETCH(QVector<POWER_T>, chosen);
        QFETCH(int, closeRequests);
        PowerDownPopup popup;
        QCOMPARE(popup.objectName(), QStringLiteral("PowerDownPopup"));
        QCOMPARE(button(&popup, "BtnPowerOff")->text(), QStringLiteral("Power Off"));
        QCOMPARE(button(&popup, "BtnReboot")->text(), QStringLiteral("Reboot"));
        QCOMPARE(button(&popup, "BtnCancel")->text(), QStringLiteral("Cancel"));
        popup.show();
        QSignalSpy sound(&popup, &VelmarinPanel::playASound);
        QSignalSpy close(&popup, &PopupPanel::closePopup);
        QSignalSpy cancelled(&popup, &PowerDownPopup::cancelled);
        QVector<POWER_T> asked;
        // The lambda takes the action with its own type, so it needs no way through QVariant as
        // with a spy.
        connect(&popup, &PowerDownPopup::chosen, this, [&asked](POWER_T action) { asked << action; });
        QTest::mouseClick(popup.findChild<QPushButton*>(buttonName), Qt::LeftButton);
        QCOMPARE(asked, chosen);
        // The popup has only sent its signal at this point; no power call may have come from the
        // popup itself.
        QVERIFY(m_power->calls().isEmpty());
        QCOMPARE(close.count(), closeRequests);
        QCOMPARE(cancelled.count(), closeRequests);
        // Only the Cancel row has a close request to look at; in the others the spy is still empty
        // and at(0) would be out of range.
        if (closeRequests)
            QCOMPARE(close.at(0).at(0).value<PopupPanel*>(), &popup);
        // These buttons play no sound; a choice leaves the popup up until it has ended.
        QVERIFY(sound.isEmpty());
        QVERIFY(popup.isVisible());
        if (!chosen.isEmpty()) {
            // One choice at a time: the actions wait for its end; Cancel stays.
            QVERIFY(!button(&popup, "BtnPowerOff")->isEnabled() && !button(&popup, "BtnReboot")->isEnabled());
            QVERIFY(button(&popup, "BtnCancel")->isEnabled());
            // The choice ends twice on purpose: after false the action buttons must work again,
            // and after true the popup must have asked to be closed, once over both calls.
            popup.endChoice(false);
            QVERIFY(button(&popup, "BtnPowerOff")->isEnabled() && button(&popup, "BtnReboot")->isEnabled());
            popup.endChoice(true);
            QCOMPARE(close.count(), 1);
        }
    }

    void powerDownFromTheScreenUsesThePowerFunction()
    {
        StackStandIn window;
        auto* screen = new DaddyPanel(&window);
        // Emits the timer's timeout by hand, which opens the popup without waiting for the
        // interval.
        QVERIFY(QMetaObject::invokeMethod(screen->powerDownTimer(), "timeout"));
        auto* popup = qobject_cast<PowerDownPopup*>(screen->powerDownPopup());
        QVERIFY(popup);
        // Beside the screen, as its other covers are.
        QCOMPARE(popup->parentWidget(), &window);
        // The popup must also be the newest in the screen's list of covers, and not just a child
        // of the window.
        QCOMPARE(screen->covers().last(), popup);
        // Unlike the popup alone, the one opened by the screen has a receiver for the choice, so
        // the action arrives at the recorder.
        button(popup, "BtnPowerOff")->click();
        QCOMPARE(m_power->calls(), QVector<POWER_T>{POWER_SHUTDOWN});
        // Cancel still works after a choice was made: the popup asks to be closed and the screen
        // then holds none.
        button(popup, "BtnCancel")->click();
        QVERIFY(!screen->powerDownPopup());
    }

    void lockScreenNeverClosesItself()
    {
        StackStandIn window;
        auto* lock = new LockScreen(&window);
        // Compares the real class, because the object name does not tell the two apart: SyncScreen
        // carries the name LockScreen as well.
        QCOMPARE(QString::fromLatin1(lock->metaObject()->className()), QStringLiteral("LockScreen"));
        QCOMPARE(lock->objectName(), QStringLiteral("LockScreen"));
        QCOMPARE(lock->title(), QStringLiteral("Instrument Locked"));
        // With the timer at rest no timeout can come, so the screen stays until someone else
        // closes it.
        QVERIFY(!lock->selfCloseTimer()->isActive());
        lock->setTitle(QStringLiteral("Calibrating"));
        QCOMPARE(lock->title(), QStringLiteral("Calibrating"));
    }

    void syncScreenSelfClose_data()
    {
        QTest::addColumn<int>("ms");
        QTest::addColumn<int>("armed");
        // -1 is not a time: it makes the test use the constructor without a time, which must arm
        // 1500 ms.
        QTest::newRow("default") << -1 << 1500;
        QTest::newRow("3000 ms") << 3000 << 3000;
    }

    void syncScreenSelfClose()
    {
        QFETCH(int, ms);
        QFETCH(int, armed);
        StackStandIn window;
        // The parent window owns the screen in both cases and deletes it when the test ends.
        SyncScreen* sync = ms < 0 ? new SyncScreen(&window) : new SyncScreen(ms, &window);
        QCOMPARE(sync->objectName(), QStringLiteral("LockScreen"));
        QCOMPARE(sync->title(), QStringLiteral("Syncing Job Data"));
        QVERIFY(sync->selfCloseTimer()->isActive());
        QCOMPARE(sync->selfCloseTimer()->interval(), armed);
        // Each timeout would close again; only the first reaches the stack.
        QVERIFY(QMetaObject::invokeMethod(const_cast<QTimer*>(sync->selfCloseTimer()), "timeout"));
        // A second timeout, sent straight after the first. The getter gives a const timer and
        // invokeMethod needs a non-const object, hence the cast.
        QVERIFY(QMetaObject::invokeMethod(const_cast<QTimer*>(sync->selfCloseTimer()), "timeout"));
        // Exactly one entry: the first timeout was passed on, the second was not.
        QCOMPARE(window.closed, QVector<QWidget*>{sync});
    }

    void sadPuppyScreen()
    {
        StackStandIn window;
        // Watches before the screen is built, because JobUpdate is sent from the constructor and a
        // later spy would miss it.
        QSignalSpy jobUpdate(API_SignalMaster::instance(), &API_SignalMaster::JobUpdate);
        auto* puppy = new SadPuppyScreen(&window);
        QCOMPARE(jobUpdate.count(), 1);
        QCOMPARE(puppy->objectName(), QStringLiteral("SadPuppyScreen"));
        QCOMPARE(puppy->title(), QStringLiteral("Error"));
        QCOMPARE(puppy->message(), QStringLiteral("An error has occurred, please reboot the instrument"));
        QCOMPARE(puppy->buttonText(), QStringLiteral("OK"));
        QCOMPARE(iconOf(puppy), imageOf(":/Assets/info_popup_icon.png"));
        window.resize(320, 480);
        window.show();
        // Made after the constructor, so only sounds of the button are counted here.
        QSignalSpy sound(puppy, &VelmarinPanel::playASound);
        QTest::mouseClick(button(puppy, "Btn"), Qt::LeftButton);
        QCOMPARE(sounds(sound), QVector<SOUNDS>{eSoundButtonClick});
        QCOMPARE(window.home, 1);
        // Pressed again while closing: one sound more, no second request.
        QTest::qWait(300);
        QTest::mouseClick(button(puppy, "Btn"), Qt::LeftButton);
        QCOMPARE(window.home, 1);
    }

    void sadPuppyPlaysTheApocalypseSound()
    {
        // The sound goes out from the constructor: watch the sound player.
        m_recorder->clear();
        StackStandIn window;
        auto* puppy = new SadPuppyScreen(&window);
        Q_UNUSED(puppy);
        // Counts the plays whose arguments, joined by spaces, contain the file name, so it does
        // not matter which argument holds the path. The record is read anew on each call.
        auto apocalypsePlays = [this] {
            int n = 0;
            for (const SoundRecorder::Play& play : m_recorder->plays())
                n += play.arguments.join(QLatin1Char(' ')).contains(QStringLiteral("errorApocalypse.wav")) ? 1 : 0;
            return n;
        };
        // The play may be recorded a little later than the constructor returns, so the count is
        // tried again until it is 1 or the time limit of the macro is over.
        QTRY_COMPARE(apocalypsePlays(), 1);
    }
};

// The moc output below covers both Q_OBJECT classes of this .cpp, so it has to follow StackStandIn
// as well as tst_Popups.
VELMARIN_TEST_MAIN(tst_Popups)
#include "tst_popups.moc"
