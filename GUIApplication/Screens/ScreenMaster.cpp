#include "ScreenMaster.h"

ScreenMaster::ScreenMaster(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("ScreenMaster"));
    setFixedSize(320, 480);
    setStyleSheet(QStringLiteral("QMainWindow#ScreenMaster { background: #1d2430; }"));
}
