/*
 * Exercises a kinetic scrolling list of buttons by sending mouse events to its rows or viewport
 * and reading the scroll bar, the click signals and the scroller's state. A fixture builds the
 * list in a shown window and gives the scroller a pointer position that the test controls. For
 * drags and coasting the scroller's timer is stopped and its tick slot is called by hand, so
 * speeds and distances come out exact. Taps are re-posted by the scroller, so tests that count
 * them must flush the posted events first. The later tests cover row images, edge shadows,
 * orientation and the background.
 */
#include "FakeClock.h"
#include "FlickButton.h"
#include "FlickList.h"
#include "QsKineticScroller.h"
#include "TestSupport.h"

#include <QLabel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTimer>

#include <memory>

namespace {
// Sends a mouse event the way the window system delivers it: to the widget
// under the finger, travelling to its parents while ignored.
void send(QWidget* w, QEvent::Type type, const QPoint& local, Qt::MouseButton button = Qt::LeftButton)
{
    // The left button counts as held for a press and a move and as up for a release, and a move
    // names no button of its own.
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
    QMouseEvent event(type, local, w->mapToGlobal(local), type == QEvent::MouseMove ? Qt::NoButton : button, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

// Holds a window with a 320 by 480 list. The default 20 rows of 60 px make 1200 px of content, so
// there is plenty to scroll. The list is a child of the window and goes with it; the pointers in
// here own nothing.
struct Fixture {
    // Declared before the window, so it is constructed first and destroyed last, and the widgets
    // live entirely under the test's clock.
    TestSupport::FakeClock clock;
    QWidget window;
    FlickList* list;
    QVector<FlickButton*> rows;
    // The finger's position in global coordinates, as the scroller reads it on a tick. Mouse
    // events do not update it, so a test that needs a speed must set it too.
    QPoint pointer;

    explicit Fixture(int count = 20, int rowHeight = 60)
    {
        window.resize(320, 480);
        list = new FlickList(&window);
        list->setGeometry(0, 0, 320, 480);
        for (int i = 0; i < count; ++i) {
            auto* row = new FlickButton;
            row->resize(320, rowHeight);
            row->setObjectName(QStringLiteral("row%1").arg(i));
            list->addWidget(row);
            rows.append(row);
        }
        // The lambda keeps a pointer to this fixture, so the fixture must stay where it was built
        // while the list is in use.
        list->scroller()->setPointerSource([this] { return pointer; });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    QScrollBar* bar() const { return list->verticalScrollBar(); }
    // Calls the slot by name through the meta-object, which works whatever its access level, and
    // the direct connection makes it finish before tick() returns. Renaming the slot would be
    // noticed at run time, not by the compiler.
    void tick() { QMetaObject::invokeMethod(list->scroller(), "onKineticTimerElapsed", Qt::DirectConnection); }
    // Real ticks would race the test's own: the test drives the timer.
    void holdTimer() { list->scroller()->kineticTimer()->stop(); }
};
} // namespace

class tst_FlickList : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { TestSupport::failOnUnexpectedWarnings(); }

    // The number of moves decides, not their length: up to two moves are a tap and the third
    // starts a drag.
    void tapOrDrag_data()
    {
        QTest::addColumn<int>("moves");
        QTest::addColumn<bool>("reposted");
        QTest::newRow("no move: tap") << 0 << true;
        QTest::newRow("one move: tap") << 1 << true;
        QTest::newRow("two moves: tap") << 2 << true;
        QTest::newRow("third move starts a drag") << 3 << false;
    }
    void tapOrDrag()
    {
        QFETCH(int, moves);
        QFETCH(bool, reposted);
        Fixture f;
        FlickButton* row = f.rows.at(1);
        QSignalSpy rowClicks(row, &QAbstractButton::clicked);
        QSignalSpy listClicks(f.list, &QAbstractItemView::clicked);
        send(row, QEvent::MouseButtonPress, QPoint(100, 30));
        QVERIFY(f.list->scroller()->isPressed());
        // The moves all stay on the press point, which shows that a drag needs no distance to
        // begin.
        for (int i = 0; i < moves; ++i)
            send(row, QEvent::MouseMove, QPoint(100, 30));
        f.holdTimer();
        QCOMPARE(f.list->scroller()->isMoving(), !reposted);
        send(row, QEvent::MouseButtonRelease, QPoint(100, 30));
        // Delivers the press and release that the scroller posted for a tap. Without it the list's
        // clicked signal could not have arrived yet when it is counted.
        QCoreApplication::sendPostedEvents();
        // The row still lies under the finger: it clicks, once.
        QCOMPARE(rowClicks.count(), 1);
        // The scroller re-posts the tap to the list once, its own events passing once each.
        QCOMPARE(listClicks.count(), reposted ? 1 : 0);
        if (reposted)
            QCOMPARE(listClicks.at(0).at(0).toModelIndex().row(), 1);
        QVERIFY(!f.list->scroller()->isPressed());
    }

    // The press and release re-posted for a tap reach the list once, even
    // when the tap takes the list out of use (a page pushed over it disables
    // its list): the disabled viewport ignores them, Qt hands copies on to
    // the list, and no scroller may take a copy for a new tap to post again.
    void repostedTapIsDeliveredOnce_data()
    {
        QTest::addColumn<int>("effect");
        QTest::newRow("the list stays as it was") << 0;
        QTest::newRow("the tap disables the list") << 1;
        QTest::newRow("the tap hides the list") << 2;
    }
    void repostedTapIsDeliveredOnce()
    {
        QFETCH(int, effect);
        Fixture f;
        FlickButton* row = f.rows.at(1);
        // The row clicks during the finger's release, before the posted events are delivered, so
        // the list is already disabled or hidden when they reach it.
        connect(row, &QAbstractButton::clicked, f.list, [&f, effect] {
            if (effect == 1)
                f.list->setEnabled(false);
            else if (effect == 2)
                f.list->hide();
        });
        // Counts the presses reaching the list or its viewport; past a bound
        // it swallows them, so that a loop ends and is reported.
        struct Count : QObject {
            QObject* list;
            QObject* viewport;
            int presses = 0;
            bool eventFilter(QObject* o, QEvent* e) override
            {
                // Installed on the application, the filter sees events for all its objects, so it
                // has to pick out the presses sent to the list and the viewport.
                if (e->type() != QEvent::MouseButtonPress || (o != list && o != viewport))
                    return false;
                return ++presses > 50;
            }
        } count;
        count.list = f.list;
        count.viewport = f.list->viewport();
        qApp->installEventFilter(&count);
        send(row, QEvent::MouseButtonPress, QPoint(100, 30));
        send(row, QEvent::MouseButtonRelease, QPoint(100, 30));
        // Flushes what the release posted and then runs the event loop once more, so that anything
        // posted in the course of that delivery is counted as well.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        qApp->removeEventFilter(&count);
        // The finger's press on the row travels to the viewport; the posted
        // one reaches the viewport and, ignored there, the list.
        QVERIFY2(count.presses <= 3, qPrintable(QStringLiteral("%1 presses").arg(count.presses)));
    }

    void dragFollowsTheFinger()
    {
        Fixture f;
        f.bar()->setValue(100);
        QWidget* vp = f.list->viewport();
        send(vp, QEvent::MouseButtonPress, QPoint(100, 200));
        // Three moves on the spot start the drag before the distances are measured.
        for (int i = 0; i < 3; ++i)
            send(vp, QEvent::MouseMove, QPoint(100, 200));
        f.holdTimer();
        // Scrolling is measured from the press point and the value at the press, not from the
        // previous move: 40 px down gives 100 - 40 = 60, and then 50 px above the press point
        // gives 100 + 50 = 150.
        send(vp, QEvent::MouseMove, QPoint(100, 240));
        QCOMPARE(f.bar()->value(), 60);
        send(vp, QEvent::MouseMove, QPoint(100, 150));
        QCOMPARE(f.bar()->value(), 150);
    }

    // Each coasting tick takes 1 off the speed and then scrolls by what is left. From 30 that is
    // 29 + 28 + ... + 1 = 435 in 30 ticks, the last of which reaches 0; from 4 it is 3 + 2 + 1 = 6
    // in 4 ticks. A finger moving down lowers the scroll value, hence the opposite signs.
    void coasting_data()
    {
        QTest::addColumn<int>("fingerStep");
        QTest::addColumn<int>("ticks");
        QTest::addColumn<int>("distance");
        QTest::newRow("fast flick down, clamped to 30") << 50 << 30 << -435;
        QTest::newRow("fast flick up, clamped to -30") << -80 << 30 << 435;
        QTest::newRow("slow flick of 4") << 4 << 4 << -6;
        QTest::newRow("speed 1 stops at once") << 1 << 1 << 0;
    }
    void coasting()
    {
        QFETCH(int, fingerStep);
        QFETCH(int, ticks);
        QFETCH(int, distance);
        // Forty rows with the bar at 1000 leave more than 435 px on both sides, so neither end of
        // the range cuts the coasting short.
        Fixture f(40);
        f.bar()->setValue(1000);
        QWidget* vp = f.list->viewport();
        const QPoint start(100, 200);
        send(vp, QEvent::MouseButtonPress, start);
        for (int i = 0; i < 3; ++i)
            send(vp, QEvent::MouseMove, start);
        f.holdTimer();
        // The first tick records where the pointer is, and the second sees it moved by one step
        // and takes that as the speed.
        f.pointer = vp->mapToGlobal(start);
        f.tick();
        // The last tick's distance is the speed at the release.
        f.pointer += QPoint(0, fingerStep);
        f.tick();
        // Still the raw speed, for instance 50. The limit of 30 shows in the distance covered
        // after the release.
        QCOMPARE(f.list->scroller()->velocity(), fingerStep);
        send(vp, QEvent::MouseButtonRelease, start + QPoint(0, fingerStep));
        // Read after the release, so the scrolling done by the drag itself is not counted as
        // coasting.
        const int atRelease = f.bar()->value();
        int n = 0;
        // No event loop runs in here, so a timer started by the release cannot add ticks of its
        // own. The bound of 1000 ends the loop if the scroller never comes to rest.
        while (f.list->scroller()->isMoving() && n < 1000) {
            f.tick();
            ++n;
        }
        QCOMPARE(n, ticks);
        QCOMPARE(f.bar()->value() - atRelease, distance);
    }

    void touchStopsCoasting()
    {
        Fixture f(40);
        f.bar()->setValue(1000);
        QWidget* vp = f.list->viewport();
        send(vp, QEvent::MouseButtonPress, QPoint(100, 200));
        for (int i = 0; i < 3; ++i)
            send(vp, QEvent::MouseMove, QPoint(100, 200));
        f.holdTimer();
        f.pointer = vp->mapToGlobal(QPoint(100, 200));
        f.tick();
        f.pointer += QPoint(0, 30);
        f.tick();
        send(vp, QEvent::MouseButtonRelease, QPoint(100, 230));
        f.tick();
        QVERIFY(f.list->scroller()->isMoving());
        // Taken while the list is still coasting. The press must stop it at once, and a late tick
        // after the press must not move the bar any further.
        const int value = f.bar()->value();
        send(vp, QEvent::MouseButtonPress, QPoint(100, 100));
        QVERIFY(!f.list->scroller()->isMoving());
        f.tick();
        QCOMPARE(f.bar()->value(), value);
    }

    // The first press and release leave a press point behind in the scroller. Six moves are more
    // than the three that start a drag, and they travel 100 px, so a scroller still using the old
    // point would visibly move the bar.
    void movesAfterASwallowedPressDoNotScroll()
    {
        Fixture f;
        FlickButton* row = f.rows.at(2);
        f.bar()->setValue(100);
        send(row, QEvent::MouseButtonPress, QPoint(100, 30));
        send(row, QEvent::MouseButtonRelease, QPoint(100, 30));
        QCoreApplication::sendPostedEvents();
        // The next press comes within the row's debounce: the row swallows it
        // and the scroller never sees it; the moves that follow must not
        // scroll from the previous gesture's press point.
        f.clock.advance(50);
        send(row, QEvent::MouseButtonPress, QPoint(100, 30));
        QVERIFY(!f.list->scroller()->isPressed());
        for (int i = 0; i < 6; ++i)
            send(row, QEvent::MouseMove, QPoint(100, 30 - 20 * i));
        QCOMPARE(f.bar()->value(), 100);
        QVERIFY(!f.list->scroller()->isMoving());
        send(row, QEvent::MouseButtonRelease, QPoint(100, -90));
    }

    void rowCarriedAwayDoesNotClick_data()
    {
        QTest::addColumn<int>("scrollBy");
        QTest::addColumn<bool>("clicks");
        QTest::newRow("slight scroll clicks") << 5 << true;
        QTest::newRow("scrolled entirely away") << 300 << false;
    }
    void rowCarriedAwayDoesNotClick()
    {
        QFETCH(int, scrollBy);
        QFETCH(bool, clicks);
        Fixture f;
        FlickButton* row = f.rows.at(1);
        QSignalSpy rowClicks(row, &QAbstractButton::clicked);
        send(row, QEvent::MouseButtonPress, QPoint(100, 30));
        // Moves the bar directly, so the row shifts under the pressed finger without the scroller
        // starting a drag.
        f.bar()->setValue(f.bar()->value() + scrollBy);
        // The release lands at the same local point in both rows of data, where a plain button
        // would click. What has to differ is how far the row has moved since the press.
        send(row, QEvent::MouseButtonRelease, QPoint(100, 30));
        QCOMPARE(rowClicks.count(), clicks ? 1 : 0);
    }

    void pressedImageFromPressToRelease()
    {
        Fixture f;
        FlickButton* row = f.rows.at(0);
        row->setBackground(QStringLiteral(":/Assets/cell_blue_85px.png"));
        row->setPressedBackground(QStringLiteral(":/Assets/cell_85px_hit.png"));
        // Samples the icon scaled to the row's size and not the painted row, so other drawing on
        // the row has no influence.
        const auto colour = [row] { return row->icon().pixmap(row->size()).toImage().pixelColor(10, 10); };
        const QColor normal = colour();
        send(row, QEvent::MouseButtonPress, QPoint(100, 30));
        const QColor pressed = colour();
        QVERIFY(pressed != normal);
        send(row, QEvent::MouseButtonRelease, QPoint(100, 30));
        QCOMPARE(colour(), normal);
        // Being last in the list swaps the image for one that is white at this point, and clearing
        // the flag must bring the set background back.
        row->setLastInList(true);
        QCOMPARE(colour(), QColor(Qt::white));
        row->setLastInList(false);
        QCOMPARE(colour(), normal);
    }

    void edgeShadows()
    {
        Fixture f(20, 40);
        // The opacities are read after a synchronous repaint of the viewport, so they reflect the
        // current scroll position.
        f.list->viewport()->repaint();
        QCOMPARE(f.list->topShadowOpacity(), 0.0);
        QCOMPARE(f.list->bottomShadowOpacity(), 1.0);
        f.bar()->setValue(10);
        f.list->viewport()->repaint();
        QCOMPARE(f.rows.at(0)->geometry().top(), -10);
        // With 10 px of the 40 px first row scrolled out, the top shadow is at 10 / 40 = 0.25.
        QCOMPARE(f.list->topShadowOpacity(), 0.25);
        f.bar()->setValue(f.bar()->maximum());
        f.list->viewport()->repaint();
        QCOMPARE(f.list->topShadowOpacity(), 1.0);
        QCOMPARE(f.list->bottomShadowOpacity(), 0.0);

        // Switching the shadows off must take effect without a repaint, since none is requested
        // before the next check.
        f.list->setShadowsEnabled(false);
        QCOMPARE(f.list->topShadowOpacity(), 0.0);
        f.list->setShadowsEnabled(true);
        f.bar()->setValue(10);
        f.list->viewport()->repaint();
        QCOMPARE(f.list->topShadowOpacity(), 0.25);
    }

    // The shadows are drawn over the rows; a finger on them still taps the row.
    void tapOnAShadowReachesTheRowBelow_data()
    {
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("rowIndex");
        QTest::newRow("top shadow over the first row") << 7 << 0;
        // At scroll position 0 eight rows of 60 px fill the 480 px exactly, and y = 472 falls in
        // the one from 420 to 480, which is row 7.
        QTest::newRow("bottom shadow over the last row shown") << 472 << 7;
    }
    void tapOnAShadowReachesTheRowBelow()
    {
        QFETCH(int, y);
        QFETCH(int, rowIndex);
        Fixture f(20, 60);
        // At the top of the list the top shadow would be fully transparent, so both are set to
        // full opacity by hand to make sure something lies over the rows.
        f.list->setTopShadowOpacity(1);
        f.list->setBottomShadowOpacity(1);
        QVERIFY(f.list->topShadow()->isVisible() && f.list->bottomShadow()->isVisible());
        const QPoint at(100, y);
        // Asks the window which child would receive the finger at this point, instead of sending
        // to the row directly, as a shadow that catches the mouse would otherwise go unnoticed.
        QWidget* under = f.window.childAt(at);
        QVERIFY(under);
        QSignalSpy clicks(f.rows.at(rowIndex), &QAbstractButton::clicked);
        // The event needs the position in the receiver's own coordinates, whichever widget that
        // is.
        send(under, QEvent::MouseButtonPress, under->mapFrom(&f.window, at));
        send(under, QEvent::MouseButtonRelease, under->mapFrom(&f.window, at));
        QCoreApplication::sendPostedEvents();
        QCOMPARE(clicks.count(), 1);
    }

    void horizontalListHidesShadows()
    {
        Fixture f(10, 60);
        // The rows are made 100 px wide before the switch, as at the full 320 px a single one
        // would fill the list.
        for (FlickButton* row : qAsConst(f.rows))
            row->resize(100, 60);
        f.list->setScrollingDirection(Qt::Horizontal);
        QVERIFY(f.list->topShadow()->isHidden());
        QVERIFY(f.list->bottomShadow()->isHidden());
        QCOMPARE(f.list->scroller()->orientation(), Qt::Horizontal);
        QCOMPARE(f.list->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        // Ten rows have the indices 0 to 9, so 10 is the first one past the end. Indices outside
        // the range give null.
        QCOMPARE(f.list->getWidget(10), static_cast<QWidget*>(nullptr));
        QCOMPARE(f.list->getWidget(-1), static_cast<QWidget*>(nullptr));
    }

    void backgroundFillsTheListWhereverItSits_data()
    {
        QTest::addColumn<QRect>("geometry");
        QTest::newRow("filling its window") << QRect(0, 0, 320, 480);
        QTest::newRow("inset in a card") << QRect(20, 100, 290, 291);
    }

    // The background lies under the whole list in the list's own
    // coordinates, not shifted by where the list sits in its parent.
    void backgroundFillsTheListWhereverItSits()
    {
        QFETCH(QRect, geometry);
        Fixture f(2, 60);
        f.list->setGeometry(geometry);
        // The shadows are drawn over the list and could tint the sampled pixels.
        f.list->setShadowsEnabled(false);
        f.list->setBackgroundStyleSheet(QStringLiteral("background-color: rgb(230, 231, 232);"));
        const QImage shown = f.list->grab().toImage();
        const QColor grey(230, 231, 232);
        // Below the two rows: the left edge, the middle and the right edge.
        for (const QPoint& at : {QPoint(1, 200), QPoint(geometry.width() / 2, 200), QPoint(geometry.width() - 20, 200)})
            QCOMPARE(shown.pixelColor(at), grey);
    }
};

VELMARIN_TEST_MAIN(tst_FlickList)
#include "tst_flicklist.moc"
