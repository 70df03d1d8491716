/*
 * Draws one dot per page on the page bar and rebuilds the whole row whenever the page is updated.
 * Page handling itself stays with HorizontalPageContainer, whose m_widgetList and m_currentPage
 * decide the number of dots and which one is filled.
 */
#include "BottomDotsPageContainer.h"
#include "ui_BottomDotsPageContainer.h"

#include "Instrument.h"

#include <QLabel>
#include <QPixmap>

namespace {
const int kDotSpacing = 5;
}

BottomDotsPageContainer::BottomDotsPageContainer(QWidget* parent)
    : HorizontalPageContainer(parent)
    , ui(new Ui::BottomDotsPageContainer)
{
    ui->setupUi(this);
}

BottomDotsPageContainer::~BottomDotsPageContainer()
{
    // In a destructor the virtual call runs this class's version, not a subclass's override.
    removeAllDots();
    delete ui;
}

void BottomDotsPageContainer::appendPage(QWidget* page)
{
    HorizontalPageContainer::appendPage(page);
}

void BottomDotsPageContainer::prependPage(QWidget* page)
{
    HorizontalPageContainer::prependPage(page);
}

void BottomDotsPageContainer::insertPage(QWidget* page, int index)
{
    HorizontalPageContainer::insertPage(page, index);
}

void BottomDotsPageContainer::updatePage()
{
    HorizontalPageContainer::updatePage();
    drawDots();
}

void BottomDotsPageContainer::drawDots()
{
    removeAllDots();
    const int count = m_widgetList.count();
    if (count == 0)
        return;

    const QPixmap open(QStringLiteral(":/Assets/pagination_open.png"));
    const QPixmap filled(QStringLiteral(":/Assets/pagination_filled.png"));
    const int barWidth = ui->labelPageBar->width();
    const int dotWidth = open.width();

    // Centres a row of dots spaced kDotSpacing apart on the bar.
    int x = 0;
    // An odd row has its middle dot on the centre: bar 200, dot 10 and three dots start at 100 - 5
    // - 10 - 5 = 80.
    if (count % 2 == 1) {
        x = barWidth / 2 - kDotSpacing * (count / 2) - dotWidth * (count / 2) - dotWidth / 2;
    } else {
        // An even row has a gap on the centre: four such dots start at 100 - 27.5, cut to 72.
        x = static_cast<int>(barWidth / 2
                             - (dotWidth * (count / 2) + ((count - 1) / 2 + 0.5) * kDotSpacing));
    }

    const int centreY = ui->labelPageBar->geometry().center().y();
    for (int i = 0; i < count; ++i) {
        const QPixmap& image = (i == m_currentPage) ? filled : open;
        QLabel* dot = new QLabel(this);
        dot->setPixmap(image);
        dot->setGeometry(x + i * (image.width() + kDotSpacing), centreY - image.height() / 2,
                         image.width(), image.height());
        dot->raise();
        // A child created after its parent became visible stays hidden until shown.
        dot->show();
        m_pageDots.append(dot);
    }
}

void BottomDotsPageContainer::removeAllDots()
{
    qDeleteAll(m_pageDots);
    m_pageDots.clear();
}

void BottomDotsPageContainer::removeDot(int index)
{
    if (index < 0 || index >= m_pageDots.count())
        throw STATUS_BAD_CMD_ARG;
    // Taking the dot out of the list first keeps removeAllDots from deleting it again. The others
    // keep their places until the next drawDots.
    delete m_pageDots.takeAt(index);
}
