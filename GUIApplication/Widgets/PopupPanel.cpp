/*
 * Closing is only requested by signal, with the panel as argument; going home requests it before
 * announcing home.
 */
#include "PopupPanel.h"

#include "GUIAPI.h"

PopupPanel::PopupPanel(QWidget* parent)
    : VelmarinFullScreenPanel(parent)
{
    setObjectName(QStringLiteral("PopupPanel"));
}

void PopupPanel::onClosePopup()
{
    emit closePopup(this);
}

void PopupPanel::onGoHome()
{
    emit closePopup(this);
    API_SignalMaster::instance()->emitGoHome();
}
