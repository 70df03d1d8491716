#ifndef VELMARINFULLSCREENPANEL_H
#define VELMARINFULLSCREENPANEL_H

#include "VelmarinPanel.h"

class XPushButton;

// A 320 x 480 panel with a hidden 2 x 2 hot corner at the top left that asks
// the panel to go home.
class VelmarinFullScreenPanel : public VelmarinPanel
{
    Q_OBJECT
public:
    explicit VelmarinFullScreenPanel(QWidget* parent = nullptr);

    XPushButton* hotCorner() const { return m_debugButton; }

public slots:
    virtual void onGoHome() = 0;

protected:
    void showEvent(QShowEvent* event) override;
    // A child added later (a form's widget, a page pushed once shown) would
    // lie over the corner: the corner stays the topmost child.
    void childEvent(QChildEvent* event) override;

private:
    XPushButton* m_debugButton = nullptr;
};

#endif
