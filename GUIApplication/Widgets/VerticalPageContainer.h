#ifndef VERTICALPAGECONTAINER_H
#define VERTICALPAGECONTAINER_H

#include "PageContainer.h"

// Pages one above the other, each as tall as the container, swiped up and down.
class VerticalPageContainer : public PageContainer
{
    Q_OBJECT
public:
    explicit VerticalPageContainer(QWidget* parent = nullptr);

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
