#ifndef HORIZONTALPAGECONTAINER_H
#define HORIZONTALPAGECONTAINER_H

#include "PageContainer.h"

// Pages side by side, swiped left and right; the current page is centred.
class HorizontalPageContainer : public PageContainer
{
    Q_OBJECT
public:
    explicit HorizontalPageContainer(QWidget* parent = nullptr);

    QRect determinePagePosition(int index) override;
    QRect determineSnapToPosition() override;
    void slidePages(int distance) override;
    int distanceLeftToSlide() override;
    void updateViewportSize() override;
    QRect translateGeometry(QRect rect) override;

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

#endif
