/*
 * Fills the page once, in its constructor: it gets the active sample's image for the angle, fits
 * it to the label and sets the caption.
 */
#include "ImageViewPage.h"
#include "ui_ImageViewPage.h"

#include "DataManager.h"
#include "StringTables.h"

#include <QPixmap>

ImageViewPage::ImageViewPage(IMAGE_ANGLE_T angle, QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::ImageViewPage)
{
    ui->setupUi(this);
    // May fetch the picture from the service when the sample lacks it.
    const QImage image = DataManager::instance()->getActiveSampleImage(angle);
    if (!image.isNull()) {
        // The aspect ratio is kept, so 800 by 600 in a 400 by 400 label becomes 400 by 300.
        const QSize area = ui->labelImage->size();
        ui->labelImage->setPixmap(QPixmap::fromImage(
            image.size() == area ? image : image.scaled(area, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    }
    ui->labelImageAngle->setText(getStringFromList(int(angle), IMAGE_ANGLE_TABLE));
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

ImageViewPage::~ImageViewPage()
{
    delete ui;
}
