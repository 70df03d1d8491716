#include "VelmarinFullScreenPanel.h"

#include "XPushButton.h"

#include <QChildEvent>

VelmarinFullScreenPanel::VelmarinFullScreenPanel(QWidget* parent)
    : VelmarinPanel(parent)
{
    // Made here, not in the list above: its own addition is told to
    // childEvent() before the member would be set.
    m_debugButton = new XPushButton(this);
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

void VelmarinFullScreenPanel::childEvent(QChildEvent* event)
{
    VelmarinPanel::childEvent(event);
    // Set while the constructor has not yet made the corner.
    if (event->added() && m_debugButton && event->child() != m_debugButton && event->child()->isWidgetType())
        m_debugButton->raise();
}
