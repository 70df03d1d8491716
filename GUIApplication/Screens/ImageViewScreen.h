#ifndef IMAGEVIEWSCREEN_H
#define IMAGEVIEWSCREEN_H

#include "DaddyPanel.h"

#include <QVector>

class HorizontalPageContainer;
class QLabel;

namespace Ui {
class ImageViewScreen;
}

// The active sample's camera images full screen, one page per image angle
// of the model, opened on the data manager's active image angle; dots under
// the pages, arrows that hide at the ends, zoom-out back to the sample view.
class ImageViewScreen : public DaddyPanel
{
    Q_OBJECT
public:
    static constexpr int kDotSpacing = 5;
    static constexpr int kDotTop = 400;

    explicit ImageViewScreen(QWidget* parent);
    ~ImageViewScreen() override;

    void createScreen();
    // For tests.
    HorizontalPageContainer* pageContainer() const;
    const QVector<QLabel*>& pageDots() const { return m_pageDots; }

public slots:
    virtual void drawDots();
    virtual void removeAllDots();
    virtual void removeDot(int index);

protected slots:
    void onCloseScreen();
    void onPageChanged(int index);

private slots:
    void on_BtnZoomOut_clicked();
    void on_BtnPageLeft_clicked();
    void on_BtnPageRight_clicked();

private:
    Ui::ImageViewScreen* ui;
    QVector<QLabel*> m_pageDots;
};

#endif
