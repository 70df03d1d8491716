#ifndef BOTTOMDOTSPAGECONTAINER_H
#define BOTTOMDOTSPAGECONTAINER_H

#include "HorizontalPageContainer.h"

#include <QVector>

class QLabel;

namespace Ui {
class BottomDotsPageContainer;
}

// A horizontal container with a row of page dots on a bar at its bottom:
// a filled dot for the current page, open dots for the others.
class BottomDotsPageContainer : public HorizontalPageContainer
{
    Q_OBJECT
public:
    explicit BottomDotsPageContainer(QWidget* parent = nullptr);
    ~BottomDotsPageContainer() override;

    void appendPage(QWidget* page) override;
    void prependPage(QWidget* page) override;
    void insertPage(QWidget* page, int index) override;
    void updatePage() override;
    virtual void drawDots();
    virtual void removeAllDots();
    virtual void removeDot(int index);

private:
    Ui::BottomDotsPageContainer* ui;
    QVector<QLabel*> m_pageDots;
};

#endif
