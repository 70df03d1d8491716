#ifndef PAGECONTAINER_H
#define PAGECONTAINER_H

#include <QEasingCurve>
#include <QPoint>
#include <QPropertyAnimation>
#include <QRect>
#include <QVector>
#include <QWidget>

#include "VelmarinPanel.h"

class QMouseEvent;
class QResizeEvent;

// The panel base the containers derive from.
using PageContainerBase = VelmarinPanel;

// Shows one of several pages side by side on a viewport and snaps to the
// nearest page after a swipe. Every operation that takes a page index throws
// STATUS_BAD_CMD_ARG (a STATUS_T) when the index is out of range.
class PageContainer : public PageContainerBase
{
    Q_OBJECT
public:
    explicit PageContainer(QWidget* parent = nullptr);
    ~PageContainer() override;

    int getNumberOfPages() const;
    int getCurrentPage() const;

    virtual void appendPage(QWidget* page);
    virtual void prependPage(QWidget* page);
    virtual void insertPage(QWidget* page, int index);
    virtual void removePage(int index);
    virtual void removeAllPages();
    virtual void updateAllPagePosition();
    virtual void updatePagePosition(int index);
    virtual void updatePage();
    virtual void smoothSlideToSnap();
    virtual QRect determinePagePosition(int index) = 0;
    virtual QRect determineSnapToPosition() = 0;
    virtual void slidePages(int distance) = 0;
    virtual int distanceLeftToSlide() = 0;
    virtual void updateViewportSize() = 0;
    virtual QRect translateGeometry(QRect rect) = 0;

public slots:
    virtual void onSelectPage(int index);
    virtual void onGotoRightPage();
    virtual void onGotoLeftPage();

signals:
    void changedPages(int newIndex);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    bool hasPage(int index) const;
    // The release of a swipe: picks the page to snap to from where the
    // current page's centre lies along the axis, then ends the gesture.
    void finishSwipe(int centre, int first, int last);

    int m_currentPage;
    QVector<QWidget*> m_widgetList;
    bool m_mousePressed;
    QPoint m_previousMousePosition;
    bool m_hasFocus;
    bool m_firstDirection;
    int m_slideTimeMs;
    // Milliseconds between the frames of a slide, for containers that pace
    // their own; the geometry animation follows Qt's animation timer.
    int m_slideRefreshRate;
    int m_minSlideDistance;
    QEasingCurve m_easingCurve;
    QPropertyAnimation m_propertyAnimation;
    QWidget* m_viewport;
};

#endif
