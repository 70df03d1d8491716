#include "VelmarinFullScreenPanel.h"

#include "XPushButton.h"

VelmarinFullScreenPanel::VelmarinFullScreenPanel(QWidget* parent)
    : VelmarinPanel(parent)
    , m_debugButton(new XPushButton(this))
{
    resize(320, 480);
    m_debugButton->setFocusPolicy(Qt::NoFocus);
    m_debugButton->setGeometry(0, 0, 2, 2);
    connect(m_debugButton, &QAbstractButton::clicked, this, &VelmarinFullScreenPanel::onGoHome);
}

void VelmarinFullScreenPanel::showEvent(QShowEvent* event)
{
    VelmarinPanel::showEvent(event);
    m_debugButton->setGeometry(0, 0, 2, 2);
    m_debugButton->raise();
}
