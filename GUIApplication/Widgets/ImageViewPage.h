#ifndef IMAGEVIEWPAGE_H
#define IMAGEVIEWPAGE_H

#include "Instrument.h"

#include <QWidget>

namespace Ui {
class ImageViewPage;
}

// One camera image of the active sample in its frame, with the angle's name
// below. Transparent for the mouse, so a swipe anywhere moves the pages.
class ImageViewPage : public QWidget
{
    Q_OBJECT
public:
    ImageViewPage(IMAGE_ANGLE_T angle, QWidget* parent = nullptr);
    ~ImageViewPage() override;

private:
    Ui::ImageViewPage* ui;
};

#endif
