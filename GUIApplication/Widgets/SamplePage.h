#ifndef SAMPLEPAGE_H
#define SAMPLEPAGE_H

#include "VelmarinPanel.h"

// A swipe page (results, colour and texture viewers, calibration wizard
// pages). Pages only announce a press of their arrows; the container that
// holds them does the moving, wrapping from the last page to the first, so a
// page hides or disables the arrow that would wrap.
class SamplePage : public VelmarinPanel
{
    Q_OBJECT
public:
    explicit SamplePage(QWidget* parent = nullptr);

signals:
    void gotoRightPage();
    void gotoLeftPage();
};

#endif
