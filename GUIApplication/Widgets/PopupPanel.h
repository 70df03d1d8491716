#ifndef POPUPPANEL_H
#define POPUPPANEL_H

#include "VelmarinFullScreenPanel.h"

// The base of every popup: a full-screen panel drawn over a screen that asks
// its owner to close it.
class PopupPanel : public VelmarinFullScreenPanel
{
    Q_OBJECT
public:
    explicit PopupPanel(QWidget* parent = nullptr);

signals:
    void closePopup(PopupPanel* popup);

public slots:
    void onClosePopup();
    void onGoHome() override;
};

#endif
