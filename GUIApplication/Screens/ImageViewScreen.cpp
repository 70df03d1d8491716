/*
 * Shows one page per camera image and lets the operator leaf through them. The constructor builds
 * the pages, selects the starting one and draws the dots; from then on the arrows only move the
 * page container, whose changedPages signal leads back to drawDots, where dots and arrows are
 * brought in line with the current page.
 */
#include "ImageViewScreen.h"
#include "ui_ImageViewScreen.h"

#include "DataManager.h"
#include "ImageViewPage.h"

#include <QLabel>
#include <QPixmap>

ImageViewScreen::ImageViewScreen(QWidget* parent)
    : DaddyPanel(TRANSITION_EFFECT_FADE, parent)
    , ui(new Ui::ImageViewScreen)
{
    setObjectName(QStringLiteral("ImageViewScreen"));
    ui->setupUi(this);
    createScreen();
}

ImageViewScreen::~ImageViewScreen()
{
    removeAllDots();
    delete ui;
}

HorizontalPageContainer* ImageViewScreen::pageContainer() const
{
    return ui->imageViewPage;
}

void ImageViewScreen::createScreen()
{
    const int n = int(Instrument_Get_Num_Camera_Images());
    ui->imageViewPage->removeAllPages();
    for (int i = 0; i < n; ++i)
        ui->imageViewPage->appendPage(new ImageViewPage(IMAGE_ANGLE_T(i), ui->imageViewPage));
    // An angle the model has no camera for (the diffuse one of a five-camera
    // model) opens the first image instead of failing.
    const int active = int(DataManager::instance()->getActiveImage());
    // Selected before changedPages is connected, so the first dots come from the direct call
    // below. With no images nothing is selected.
    if (n > 0)
        ui->imageViewPage->onSelectPage(active >= 0 && active < n ? active : 0);
    connect(ui->imageViewPage, &PageContainer::changedPages, this, &ImageViewScreen::onPageChanged);
    drawDots();
}

void ImageViewScreen::drawDots()
{
    const QPixmap open(QStringLiteral(":/Assets/pagination_open.png"));
    const QPixmap filled(QStringLiteral(":/Assets/pagination_filled.png"));
    const int n = ui->imageViewPage->getNumberOfPages();
    const int c = ui->imageViewPage->getCurrentPage();
    if (n > 0) {
        // The dots are rebuilt on every page change instead of swapping pictures, so the old
        // labels must go first or they would pile up.
        removeAllDots();
        const int w = open.width();
        const int screenWidth = width();
        int x0 = 0;
        // Centres the row. With a width of 640 and dots 10 wide, five dots start at 320 - 10 - 20
        // - 5 = 285, and four at 320 - 27.5, cut to 292. The integer divisions are intended: (4 -
        // 1) / 2 gives 1.
        if (n % 2 == 1)
            x0 = screenWidth / 2 - kDotSpacing * (n / 2) - w * (n / 2) - w / 2;
        else
            x0 = int(screenWidth / 2 - (w * (n / 2) + ((n - 1) / 2 + 0.5) * kDotSpacing));
        for (int i = 0; i < n; ++i) {
            const QPixmap& image = i == c ? filled : open;
            auto* dot = new QLabel(this);
            dot->setPixmap(image);
            // The step uses this dot's own picture, so even spacing relies on both pictures being
            // equally wide.
            dot->setGeometry(x0 + i * (image.width() + kDotSpacing), kDotTop, image.width(), image.height());
            dot->raise();
            dot->show();
            m_pageDots.append(dot);
        }
    }
    ui->BtnPageLeft->setVisible(c != 0);
    ui->BtnPageRight->setVisible(c != n - 1);
    // Order matters: each raise puts a widget on top, so the buttons come after the pages to stay
    // above them.
    ui->imageViewPage->raise();
    ui->BtnPageLeft->raise();
    ui->BtnPageRight->raise();
    ui->BtnZoomOut->raise();
}

void ImageViewScreen::removeAllDots()
{
    qDeleteAll(m_pageDots);
    m_pageDots.clear();
}

void ImageViewScreen::removeDot(int index)
{
    // Also covers an empty list. The remaining dots keep their places until the next drawDots.
    if (index < 0 || index >= m_pageDots.size())
        throw STATUS_BAD_CMD_ARG;
    delete m_pageDots.takeAt(index);
}

void ImageViewScreen::onCloseScreen()
{
    CloseScreen();
}

void ImageViewScreen::onPageChanged(int index)
{
    Q_UNUSED(index);
    drawDots();
}

void ImageViewScreen::on_BtnZoomOut_clicked()
{
    playSoundButtonClick();
    onCloseScreen();
}

void ImageViewScreen::on_BtnPageLeft_clicked()
{
    playSoundButtonClick();
    ui->imageViewPage->onGotoLeftPage();
}

void ImageViewScreen::on_BtnPageRight_clicked()
{
    playSoundButtonClick();
    ui->imageViewPage->onGotoRightPage();
}
