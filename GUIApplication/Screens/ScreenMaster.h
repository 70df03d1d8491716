#ifndef SCREENMASTER_H
#define SCREENMASTER_H

// SEAM (start-up frame): an empty main window named "ScreenMaster" at the
// display's size. The screen manager with its stack and factory replaces it.

#include <QMainWindow>

class ScreenMaster : public QMainWindow
{
    Q_OBJECT
public:
    explicit ScreenMaster(QWidget* parent = nullptr);
};

#endif
