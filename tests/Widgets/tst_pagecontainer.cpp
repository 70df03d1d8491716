/*
 * Drives horizontal, vertical and dotted page containers through the common PageContainer
 * interface and checks the current page, the changedPages signal and the place of the viewport
 * that carries the pages. Fixture builds a container in a shown host, sendMouse() plays the
 * finger, and thrownStatus() turns a thrown status code into a value to compare. Snaps run on a
 * clock the tests advance by hand, so a test must call settle() before it reads a final position,
 * and can also look at a snap half way. Page, signal and dots change at once on a selection; only
 * the viewport lags behind.
 */
#include "BottomDotsPageContainer.h"
#include "HorizontalPageContainer.h"
#include "Instrument.h"
#include "TestAnimationDriver.h"
#include "TestSupport.h"
#include "VerticalPageContainer.h"

#include <QLabel>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QVector>
#include <algorithm>
#include <functional>
#include <memory>

namespace {

// Travels through the test tables as int, since the enum is not declared as a metatype, and is
// cast back when the Fixture is built.
enum Kind { Horizontal, Vertical, BottomDots };

// Gives the tests the viewport the pages ride on.
template <class Base>
class Exposed : public Base
{
public:
    using Base::Base;
    // The this-> is required: Base is a template parameter, and an unqualified m_viewport would
    // not be looked up in it.
    QWidget* viewport() const { return this->m_viewport; }
};

// The size is also the page size, so the stride along the swipe axis is 320 for the horizontal
// kinds and 400 for the vertical one. pageStride() repeats these numbers and has to change with
// them.
QSize containerSize(Kind kind)
{
    return kind == Vertical ? QSize(320, 400) : QSize(320, 414);
}

// A container of the given kind with `pages` pages as large as itself, placed
// at `offset` inside a shown host window.
struct Fixture
{
    // Owns the container through Qt's parent link. The container pointer below is a plain one that
    // dies with the host, so nothing may delete it separately.
    std::unique_ptr<QWidget> host;
    PageContainer* container = nullptr;
    QWidget* viewport = nullptr;
    Kind kind;

    // The container gets its size before the pages go in, and the host is shown last, so that
    // everything added until then becomes visible with it. The host is enlarged by the offset so
    // that the container lies fully inside it. Zero pages is allowed and gives an empty container.
    Fixture(Kind k, int pages, QPoint offset = QPoint())
        : host(new QWidget)
        , kind(k)
    {
        switch (kind) {
        case Horizontal: {
            auto* c = new Exposed<HorizontalPageContainer>(host.get());
            viewport = c->viewport();
            container = c;
            break;
        }
        case Vertical: {
            auto* c = new Exposed<VerticalPageContainer>(host.get());
            viewport = c->viewport();
            container = c;
            break;
        }
        case BottomDots: {
            auto* c = new Exposed<BottomDotsPageContainer>(host.get());
            viewport = c->viewport();
            container = c;
            break;
        }
        }
        container->setGeometry(QRect(offset, containerSize(kind)));
        for (int i = 0; i < pages; ++i)
            container->appendPage(newPage());
        host->resize(offset.x() + 320, offset.y() + containerSize(kind).height());
        host->show();
    }

    // The page has no parent yet, so the caller owns it until a container takes it in. After
    // appendPage() it is a child of the viewport.
    QWidget* newPage() const
    {
        auto* page = new QWidget;
        page->resize(containerSize(kind));
        return page;
    }

    // The viewport's position along the swipe axis.
    int along() const { return kind == Vertical ? viewport->y() : viewport->x(); }
    int pageStride() const { return kind == Vertical ? 400 : 320; }
    // Turns a signed distance into an offset along the swipe axis; negative values point left or
    // up, towards the next page.
    QPoint axis(int distance) const { return kind == Vertical ? QPoint(0, distance) : QPoint(distance, 0); }
    // In container coordinates: (159, 206) for 320 by 414. Drags start here and may run past the
    // edge, since events are sent to the widget directly.
    QPoint middle() const { return QRect(QPoint(), containerSize(kind)).center(); }
};

// Follows Qt's convention: button() names the button that caused the event, so it is empty for a
// move, while buttons() is the state after the event, so it is empty for a release. sendEvent()
// returns only after the handlers have run, so callers can check the result at once.
void sendMouse(QWidget* widget, QEvent::Type type, QPoint pos)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, pos, widget->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// The status code thrown by f, or -1 when it returns normally.
qint64 thrownStatus(const std::function<void()>& f)
{
    try {
        f();
    } catch (STATUS_T status) {
        // Widened to qint64 so that codes and the -1 for "nothing thrown" share one type.
        // Exceptions of another type are not caught and escape to the caller.
        return status;
    }
    return -1;
}

// Collects the labels directly under the container, leaving out the bar they sit on. Labels inside
// pages are not found, because pages hang under the viewport.
QVector<QLabel*> dotsOf(PageContainer* container)
{
    QVector<QLabel*> dots;
    const auto labels = container->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    for (QLabel* label : labels) {
        if (label->objectName() != QLatin1String("labelPageBar"))
            dots.append(label);
    }
    // Children come in creation order, which need not be the order on screen. Sorted by x, entry i
    // is the dot of page i.
    std::sort(dots.begin(), dots.end(), [](QLabel* a, QLabel* b) { return a->x() < b->x(); });
    return dots;
}

bool isFilled(QLabel* dot)
{
    // A function static is loaded on the first call, when the application already exists; a
    // QPixmap at namespace scope would be built too early. The comparison is by pixels, so it does
    // not matter which pixmap object the dot holds.
    static const QImage filled = QPixmap(QStringLiteral(":/Assets/pagination_filled.png")).toImage();
    return dot->pixmap(Qt::ReturnByValue).toImage() == filled;
}

// Stands in as the container's parent and counts the mouse events that Qt passes up when the
// container ignores them. The overrides do not call ignore(), so the events end here.
class Recorder : public QWidget
{
public:
    int presses = 0;
    int moves = 0;

protected:
    void mousePressEvent(QMouseEvent*) override { ++presses; }
    void mouseMoveEvent(QMouseEvent*) override { ++moves; }
};

} // namespace

using ContainerAction = std::function<void(PageContainer*, QWidget*)>;
// The macro specialises a Qt template, so it has to stay at global scope, outside the unnamed
// namespace above. It lets whole calls be stored as table values.
Q_DECLARE_METATYPE(ContainerAction)

class TestPageContainer : public QObject
{
    Q_OBJECT
    TestSupport::TestAnimationDriver* m_clock = nullptr;

    // A snap ends at 250 on the clock, as pagesLieInARowAndSnapWithEasing checks, so 300 is past
    // its end.
    void settle() { m_clock->advanceBy(300); }

private slots:
    void initTestCase()
    {
        TestSupport::failOnUnexpectedWarnings();
        // One clock serves the whole run and belongs to the test object. It is created before the
        // first test, so it is there before any container starts an animation.
        m_clock = new TestSupport::TestAnimationDriver(this);
    }

    void pagesLieInARowAndSnapWithEasing_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("horizontal: x 0, 320, 640") << int(Horizontal);
        QTest::newRow("vertical: y 0, 400, 800") << int(Vertical);
    }
    void pagesLieInARowAndSnapWithEasing()
    {
        QFETCH(int, kind);
        Fixture f(Kind(kind), 3);
        const int stride = f.pageStride();
        // The children are listed in the order they were added, so entry i is page i and its place
        // must be i strides from the start.
        const auto pages = f.viewport->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
        QCOMPARE(pages.size(), 3);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(pages.at(i)->geometry(), QRect(QPoint() + f.axis(i * stride), containerSize(f.kind)));
        // One pixel short of the pages' total length.
        const QSize expectedViewport = kind == Vertical ? QSize(320, 1199) : QSize(959, 414);
        // Three pages give 3 * 320 - 1 = 959 across or 3 * 400 - 1 = 1199 down.
        QCOMPARE(f.viewport->size(), expectedViewport);
        QCOMPARE(f.along(), 0);

        QSignalSpy changed(f.container, &PageContainer::changedPages);
        // Signal and current page must change inside this call, while the viewport has not moved
        // yet. Listeners therefore cannot take changedPages to mean that the page has arrived.
        f.container->onSelectPage(2);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toInt(), 2);
        QCOMPARE(f.container->getCurrentPage(), 2);
        QCOMPARE(f.along(), 0); // animated, not jumped

        // A quarter of the way in, in-out easing has covered an eighth of the
        // distance (linear would be a quarter).
        m_clock->advanceBy(62);
        // For the horizontal kind an eighth of 640 is 80, while linear motion would be near 159 by
        // now. The tolerance of 15 allows for rounding and still keeps the two apart.
        QVERIFY2(qAbs(f.along() - (-2 * stride / 8)) <= 15, qPrintable(QString::number(f.along())));
        // Brings the clock to 240 in all, just short of the end; the next step of 10 reaches 250,
        // where the viewport must sit exactly on the page.
        m_clock->advanceBy(240 - 62);
        QVERIFY(f.along() != -2 * stride);
        m_clock->advanceBy(10);
        QCOMPARE(f.along(), -2 * stride);
        QCOMPARE(f.viewport->size(), expectedViewport);
    }

    // With three pages the valid indexes are 0 to 2, and an insert may also use 3 to append. The
    // rows therefore try the first value beyond each end: 4 and -1 for inserts, 3 and -1 for the
    // rest.
    void outOfRangeIndexThrowsAndChangesNothing_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<ContainerAction>("action");
        QTest::newRow("insert at count + 1")
            << int(Horizontal) << ContainerAction([](PageContainer* c, QWidget* p) { c->insertPage(p, 4); });
        QTest::newRow("insert at -1")
            << int(Horizontal) << ContainerAction([](PageContainer* c, QWidget* p) { c->insertPage(p, -1); });
        QTest::newRow("remove page count")
            << int(Horizontal) << ContainerAction([](PageContainer* c, QWidget*) { c->removePage(3); });
        QTest::newRow("remove page -1")
            << int(Horizontal) << ContainerAction([](PageContainer* c, QWidget*) { c->removePage(-1); });
        QTest::newRow("position of page -1")
            << int(Horizontal) << ContainerAction([](PageContainer* c, QWidget*) { c->updatePagePosition(-1); });
        QTest::newRow("position of page count")
            << int(Horizontal) << ContainerAction([](PageContainer* c, QWidget*) { c->updatePagePosition(3); });
        QTest::newRow("select page count")
            << int(Horizontal) << ContainerAction([](PageContainer* c, QWidget*) { c->onSelectPage(3); });
        QTest::newRow("select page -1")
            << int(Horizontal) << ContainerAction([](PageContainer* c, QWidget*) { c->onSelectPage(-1); });
        QTest::newRow("geometry of page count")
            << int(Horizontal) << ContainerAction([](PageContainer* c, QWidget*) { c->determinePagePosition(3); });
        QTest::newRow("vertical: insert at count + 1")
            << int(Vertical) << ContainerAction([](PageContainer* c, QWidget* p) { c->insertPage(p, 4); });
        QTest::newRow("vertical: select page count")
            << int(Vertical) << ContainerAction([](PageContainer* c, QWidget*) { c->onSelectPage(3); });
        QTest::newRow("vertical: geometry of page -1")
            << int(Vertical) << ContainerAction([](PageContainer* c, QWidget*) { c->determinePagePosition(-1); });
        QTest::newRow("dots: insert at count + 1")
            << int(BottomDots) << ContainerAction([](PageContainer* c, QWidget* p) { c->insertPage(p, 4); });
        QTest::newRow("dots: remove dot count") << int(BottomDots) << ContainerAction([](PageContainer* c, QWidget*) {
            // The cast is valid only because this row asks for the BottomDots kind; removeDot() is
            // not reached through PageContainer.
            static_cast<BottomDotsPageContainer*>(c)->removeDot(3);
        });
    }
    void outOfRangeIndexThrowsAndChangesNothing()
    {
        QFETCH(int, kind);
        QFETCH(ContainerAction, action);
        Fixture f(Kind(kind), 3);
        // The middle page is selected so that an unwanted change in either direction would show.
        // Settling afterwards puts the viewport at rest before its geometry is recorded.
        f.container->onSelectPage(1);
        settle();

        const auto pages = f.viewport->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
        QVector<QRect> pageGeometries;
        for (QWidget* page : pages)
            pageGeometries.append(page->geometry());
        const QRect viewportBefore = f.viewport->geometry();
        const int dotsBefore = dotsOf(f.container).size();
        // Held by a unique_ptr because a refused page must not be adopted. If the container kept
        // it as a child, both would delete it.
        std::unique_ptr<QWidget> spare(f.newPage());
        QSignalSpy changed(f.container, &PageContainer::changedPages);

        QCOMPARE(thrownStatus([&] { action(f.container, spare.get()); }), qint64(STATUS_BAD_CMD_ARG));

        QCOMPARE(f.container->getNumberOfPages(), 3);
        QCOMPARE(f.container->getCurrentPage(), 1);
        QCOMPARE(changed.count(), 0);
        QVERIFY(spare->parent() == nullptr); // a refused page stays the caller's
        // Lets the clock run once more, so that a snap started in spite of the error would have
        // moved the viewport before the comparison.
        settle();
        QCOMPARE(f.viewport->geometry(), viewportBefore);
        const auto pagesAfter = f.viewport->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
        // Compares the pointers in order, so a swapped or replaced page is noticed even when the
        // count is still 3.
        QCOMPARE(pagesAfter, pages);
        for (int i = 0; i < pages.size(); ++i)
            QCOMPARE(pages.at(i)->geometry(), pageGeometries.at(i));
        QCOMPARE(dotsOf(f.container).size(), dotsBefore);
    }

    // With no pages there is nothing to wrap around to, so both steps throw. The current page of
    // an empty container still reads 0, so that value alone does not prove that a page exists.
    void pageStepsThrowWithoutPages()
    {
        Fixture f(Horizontal, 0);
        QCOMPARE(thrownStatus([&] { f.container->onGotoRightPage(); }), qint64(STATUS_BAD_CMD_ARG));
        QCOMPARE(thrownStatus([&] { f.container->onGotoLeftPage(); }), qint64(STATUS_BAD_CMD_ARG));
        QCOMPARE(f.container->getCurrentPage(), 0);
    }

    // With three pages, right from 2 gives 0 and left from 0 gives 2. A wrap is one selection with
    // one signal, and the viewport ends at -320 times the new index, for example -640 for page 2.
    void pageStepsWrapAround_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<bool>("right");
        QTest::addColumn<int>("expected");
        QTest::newRow("right from the last page wraps to the first") << 2 << true << 0;
        QTest::newRow("left from the first page wraps to the last") << 0 << false << 2;
        QTest::newRow("right from the middle") << 1 << true << 2;
        QTest::newRow("left from the middle") << 1 << false << 0;
    }
    void pageStepsWrapAround()
    {
        QFETCH(int, start);
        QFETCH(bool, right);
        QFETCH(int, expected);
        Fixture f(Horizontal, 3);
        f.container->onSelectPage(start);
        settle();
        QSignalSpy changed(f.container, &PageContainer::changedPages);

        if (right)
            f.container->onGotoRightPage();
        else
            f.container->onGotoLeftPage();

        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toInt(), expected);
        QCOMPARE(f.container->getCurrentPage(), expected);
        settle();
        QCOMPARE(f.along(), -320 * expected);
    }

    // The limit of 15 is inclusive and measured from the press: in "14 then 15" the second move
    // adds a single pixel, yet the total counts and the pages jump to -15. Movement across the
    // axis must not outweigh movement along it. The offsets point left or up because page 0 cannot
    // be dragged the other way.
    void swipeNeedsFifteenPixelsAlongTheAxis_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QVector<QPoint>>("moves"); // finger offsets from the press
        QTest::addColumn<int>("expected");          // viewport position along the axis
        QTest::newRow("14 px does not move the pages") << int(Horizontal) << QVector<QPoint>{{-14, 0}} << 0;
        QTest::newRow("15 px moves them with the finger") << int(Horizontal) << QVector<QPoint>{{-15, 0}} << -15;
        QTest::newRow("15 px along but 16 across is no swipe") << int(Horizontal) << QVector<QPoint>{{-15, 16}} << 0;
        QTest::newRow("counted from the press: 14 then 15") << int(Horizontal) << QVector<QPoint>{{-14, 0}, {-15, 0}}
                                                            << -15;
        QTest::newRow("a swipe follows the finger") << int(Horizontal) << QVector<QPoint>{{-15, 0}, {-120, 3}} << -120;
        QTest::newRow("vertical: 14 px does not move the pages") << int(Vertical) << QVector<QPoint>{{0, -14}} << 0;
        QTest::newRow("vertical: 15 px moves them") << int(Vertical) << QVector<QPoint>{{0, -15}} << -15;
        QTest::newRow("vertical: more across than along is no swipe") << int(Vertical) << QVector<QPoint>{{16, -15}}
                                                                      << 0;
    }
    void swipeNeedsFifteenPixelsAlongTheAxis()
    {
        QFETCH(int, kind);
        QFETCH(QVector<QPoint>, moves);
        QFETCH(int, expected);
        Fixture f(Kind(kind), 3);
        const QPoint press = f.middle();

        sendMouse(f.container, QEvent::MouseButtonPress, press);
        for (const QPoint& offset : moves)
            sendMouse(f.container, QEvent::MouseMove, press + offset);

        // Read without a release or settle(): during a drag the viewport follows the finger
        // directly, with no animation between them.
        QCOMPARE(f.along(), expected);
    }

    // The drags lie clearly on either side of the turning point, 100 and 200 of 320 across, 150
    // and 250 of 400 down, so the exact limit is not fixed here. The rows with an offset make sure
    // that the container's place in its parent does not enter the calculation.
    void releaseSnapsBackOrSelectsTheNeighbour_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QPoint>("offset"); // of the container in its parent
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("drag");
        QTest::addColumn<int>("expected");
        QTest::newRow("short drag left snaps back") << int(Horizontal) << QPoint() << 0 << -100 << 0;
        QTest::newRow("long drag left selects the next page") << int(Horizontal) << QPoint() << 0 << -200 << 1;
        QTest::newRow("short drag right snaps back") << int(Horizontal) << QPoint() << 1 << 100 << 1;
        QTest::newRow("long drag right selects the previous page") << int(Horizontal) << QPoint() << 1 << 200 << 0;
        QTest::newRow("placed off the origin: short drag snaps back")
            << int(Horizontal) << QPoint(100, 40) << 0 << -100 << 0;
        QTest::newRow("placed off the origin: long drag selects the next page")
            << int(Horizontal) << QPoint(100, 40) << 0 << -200 << 1;
        QTest::newRow("vertical: short drag up snaps back") << int(Vertical) << QPoint() << 0 << -150 << 0;
        QTest::newRow("vertical: long drag up selects the next page") << int(Vertical) << QPoint() << 0 << -250 << 1;
        QTest::newRow("vertical: long drag down selects the previous page")
            << int(Vertical) << QPoint() << 2 << 250 << 1;
        QTest::newRow("vertical placed off the origin: short drag snaps back")
            << int(Vertical) << QPoint(0, 60) << 0 << -150 << 0;
        QTest::newRow("dots: long drag left selects the next page") << int(BottomDots) << QPoint() << 0 << -200 << 1;
    }
    void releaseSnapsBackOrSelectsTheNeighbour()
    {
        QFETCH(int, kind);
        QFETCH(QPoint, offset);
        QFETCH(int, start);
        QFETCH(int, drag);
        QFETCH(int, expected);
        Fixture f(Kind(kind), 3, offset);
        f.container->onSelectPage(start);
        settle();
        QSignalSpy changed(f.container, &PageContainer::changedPages);
        const QPoint press = f.middle();

        sendMouse(f.container, QEvent::MouseButtonPress, press);
        sendMouse(f.container, QEvent::MouseMove, press + f.axis(drag));
        // The drag adds to the resting place of the starting page: from page 1 a drag of 200 gives
        // -320 + 200 = -120. No page change may be announced until the release.
        QCOMPARE(f.along(), -f.pageStride() * start + drag);
        QCOMPARE(changed.count(), 0);
        sendMouse(f.container, QEvent::MouseButtonRelease, press + f.axis(drag));

        QCOMPARE(changed.count(), 1); // a snap back announces the same page again
        QCOMPARE(changed.at(0).at(0).toInt(), expected);
        QCOMPARE(f.container->getCurrentPage(), expected);
        settle();
        QCOMPARE(f.along(), -f.pageStride() * expected);
    }

    // The viewport may travel from 0 down to minus two strides, which is -640 or -800. From page 1
    // a drag of 400 would give -320 + 400 = 80 and is held at 0; one of -400 would give -720 and
    // is held at -640.
    void dragStopsAtTheEdges_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("drag");
        QTest::addColumn<int>("expected");
        QTest::newRow("first page dragged right") << int(Horizontal) << 0 << 150 << 0;
        QTest::newRow("last page dragged left") << int(Horizontal) << 2 << -150 << -640;
        QTest::newRow("middle page flung right stops at the first") << int(Horizontal) << 1 << 400 << 0;
        QTest::newRow("middle page flung left stops at the last") << int(Horizontal) << 1 << -400 << -640;
        QTest::newRow("vertical: first page dragged down") << int(Vertical) << 0 << 150 << 0;
        QTest::newRow("vertical: last page dragged up") << int(Vertical) << 2 << -150 << -800;
    }
    void dragStopsAtTheEdges()
    {
        QFETCH(int, kind);
        QFETCH(int, start);
        QFETCH(int, drag);
        QFETCH(int, expected);
        Fixture f(Kind(kind), 3);
        f.container->onSelectPage(start);
        settle();
        const QPoint press = f.middle();

        sendMouse(f.container, QEvent::MouseButtonPress, press);
        // Two moves, so that the limit also has to hold when a swipe is already under way and not
        // just on the move that starts it.
        sendMouse(f.container, QEvent::MouseMove, press + f.axis(drag / 2));
        sendMouse(f.container, QEvent::MouseMove, press + f.axis(drag));
        QCOMPARE(f.along(), expected);

        // A release at the edge must not ask for a page before the first or after the last, since
        // selecting such an index throws. Which valid page is chosen is left open; the check below
        // only asks for 0 to 2.
        QCOMPARE(thrownStatus([&] { sendMouse(f.container, QEvent::MouseButtonRelease, press + f.axis(drag)); }),
                 qint64(-1));
        QVERIFY(f.container->getCurrentPage() >= 0 && f.container->getCurrentPage() < 3);
    }

    void swipeWithoutCurrentPageOnlyEndsTheGesture_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("removeCurrent"); // else the container is empty
        QTest::newRow("empty horizontal") << int(Horizontal) << false;
        QTest::newRow("empty vertical") << int(Vertical) << false;
        QTest::newRow("empty with dots") << int(BottomDots) << false;
        QTest::newRow("horizontal, current page removed") << int(Horizontal) << true;
        QTest::newRow("vertical, current page removed") << int(Vertical) << true;
        QTest::newRow("dots, current page removed") << int(BottomDots) << true;
    }
    void swipeWithoutCurrentPageOnlyEndsTheGesture()
    {
        QFETCH(int, kind);
        QFETCH(bool, removeCurrent);
        Fixture f(Kind(kind), removeCurrent ? 3 : 0);
        if (removeCurrent) {
            // Selects the last page and removes it, so two pages remain but none of them is
            // selected. The index reported after that is only read and compared later, not tied to
            // a value.
            f.container->onSelectPage(2);
            settle();
            f.container->removePage(2);
        }
        const int current = f.container->getCurrentPage();
        QSignalSpy changed(f.container, &PageContainer::changedPages);
        const QPoint press = f.middle();

        // The whole gesture and a resize run under one guard, because each of them may want to
        // snap to the current page. Without one they must neither throw nor announce anything.
        const qint64 status = thrownStatus([&] {
            sendMouse(f.container, QEvent::MouseButtonPress, press);
            sendMouse(f.container, QEvent::MouseMove, press + f.axis(100));
            sendMouse(f.container, QEvent::MouseButtonRelease, press + f.axis(100));
            // Resizing has no page to snap to either.
            f.container->resize(f.container->width(), f.container->height() - 10);
        });
        QCOMPARE(status, qint64(-1));
        QCOMPARE(changed.count(), 0);
        QCOMPARE(f.container->getCurrentPage(), current);
        settle();
        // An empty container has no row of pages to span, so its viewport simply fills it,
        // including the new height after the resize.
        if (!removeCurrent)
            QCOMPARE(f.viewport->geometry(), f.container->rect());

        if (removeCurrent) {
            // Once the owner selects a page, swiping works again.
            f.container->onSelectPage(1);
            settle();
            sendMouse(f.container, QEvent::MouseButtonPress, press);
            // A drag of 280 of 320 pixels is long enough to turn a page, but page 1 is now the
            // last of two, so the selection has to stay.
            sendMouse(f.container, QEvent::MouseMove, press + f.axis(-f.pageStride() + 40));
            sendMouse(f.container, QEvent::MouseButtonRelease, press + f.axis(-f.pageStride() + 40));
            QCOMPARE(f.container->getCurrentPage(), 1); // clamped at the last page
        }
    }

    // A container passes a press on to its parent, because at that point it cannot know whether a
    // swipe will follow. Moves are passed on too until they count as a swipe; from then on the
    // container keeps them.
    void pressAndNonSwipeMovesReachTheParent()
    {
        Recorder parent;
        parent.resize(320, 414);
        auto* container = new HorizontalPageContainer(&parent);
        container->resize(320, 414);
        auto* page = new QWidget;
        page->resize(320, 414);
        container->appendPage(page);
        parent.show();

        sendMouse(container, QEvent::MouseButtonPress, QPoint(100, 100));
        QCOMPARE(parent.presses, 1);
        sendMouse(container, QEvent::MouseMove, QPoint(100, 130)); // mostly across: not a swipe
        QCOMPARE(parent.moves, 1);
        // Ends the first gesture, so that the next press starts measuring from its own position.
        sendMouse(container, QEvent::MouseButtonRelease, QPoint(100, 130));

        sendMouse(container, QEvent::MouseButtonPress, QPoint(200, 100));
        sendMouse(container, QEvent::MouseMove, QPoint(170, 100)); // a swipe keeps its moves
        QCOMPARE(parent.presses, 2);
        QCOMPARE(parent.moves, 1);
        sendMouse(container, QEvent::MouseButtonRelease, QPoint(170, 100));
    }

    // Dots are 19 wide and 24 apart, so three of them take 2 * 24 + 19 = 67 of the 320 pixels. The
    // exact left edges would be 150.5, 138.5 and 126.5 for one, two and three pages, and the
    // expected values are 151, 138 and 127, so the halves do not all round the same way.
    void dotsAreCentredOnTheBar_data()
    {
        QTest::addColumn<int>("pages");
        QTest::addColumn<QVector<int>>("xs");
        QTest::newRow("one page") << 1 << QVector<int>{151};
        QTest::newRow("two pages") << 2 << QVector<int>{138, 162};
        QTest::newRow("three pages") << 3 << QVector<int>{127, 151, 175};
    }
    void dotsAreCentredOnTheBar()
    {
        QFETCH(int, pages);
        QFETCH(QVector<int>, xs);
        Fixture f(BottomDots, pages);

        const QVector<QLabel*> dots = dotsOf(f.container);
        QCOMPARE(dots.size(), xs.size());
        for (int i = 0; i < dots.size(); ++i) {
            // The top is 414 - 19 = 395, which puts the dots flush with the lower edge of the
            // container.
            QCOMPARE(dots.at(i)->geometry(), QRect(xs.at(i), 395, 19, 19));
            QCOMPARE(isFilled(dots.at(i)), i == 0);
            QVERIFY(dots.at(i)->isVisible());
        }
    }

    void dotsFollowTheSelection()
    {
        Fixture f(BottomDots, 3);
        f.container->onSelectPage(2);
        // Fetched again after each step, because redrawing may replace the labels and leave older
        // pointers dangling. No settle() is needed: the dots change with the selection, not with
        // the end of the animation.
        QVector<QLabel*> dots = dotsOf(f.container);
        QCOMPARE(dots.size(), 3); // redrawn, not added to
        QCOMPARE(isFilled(dots.at(0)), false);
        QCOMPARE(isFilled(dots.at(1)), false);
        QCOMPARE(isFilled(dots.at(2)), true);

        // A step right from the last page wraps to page 0, so the filled dot jumps from the right
        // end to the left.
        f.container->onGotoRightPage();
        dots = dotsOf(f.container);
        QCOMPARE(dots.size(), 3);
        QCOMPARE(isFilled(dots.at(0)), true);
        QCOMPARE(isFilled(dots.at(2)), false);
    }

    void drawingDotsWithoutPagesRemovesTheOldOnes()
    {
        Fixture f(BottomDots, 2);
        auto* dotsContainer = static_cast<BottomDotsPageContainer*>(f.container);
        QCOMPARE(dotsOf(f.container).size(), 2);
        f.container->removeAllPages();
        QCOMPARE(f.container->getNumberOfPages(), 0);

        // Drawing for zero pages still has to clear what an earlier drawing left behind, here two
        // dots. The test calls it directly, so it holds whether or not removeAllPages() has
        // already redrawn.
        dotsContainer->drawDots();
        QCOMPARE(dotsOf(f.container).size(), 0);
    }
};

VELMARIN_TEST_MAIN(TestPageContainer)
#include "tst_pagecontainer.moc"
