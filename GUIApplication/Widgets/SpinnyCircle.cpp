/*
 * Turns an image in steps while the widget is visible. Showing it starts a timer and hiding it
 * stops the timer; each tick moves the shared angle on and redraws this spinner's label from the
 * untouched original pixmap, so repeated turns do not blur it.
 */
#include "SpinnyCircle.h"

#include <QLabel>
#include <QTransform>
#include <QtMath>

#include <mutex>

namespace {
std::recursive_mutex s_angleMutex;
int s_angle = 0;
} // namespace

SpinnyCircle::SpinnyCircle(QWidget* parent)
    : VelmarinPanel(parent)
{
    init(250);
}

SpinnyCircle::SpinnyCircle(int timeToTurn, QWidget* parent)
    : VelmarinPanel(parent)
{
    init(timeToTurn);
}

SpinnyCircle::~SpinnyCircle()
{
    delete m_pLabelSpinner;
}

void SpinnyCircle::init(int timeToTurn)
{
    setGeometry(0, 0, 60, 60);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_timeToTurn = timeToTurn;
    m_pLabelSpinner = new QLabel(this);
    m_pLabelSpinner->setObjectName(QStringLiteral("labelSpinner"));
    m_pLabelSpinner->setGeometry(0, 0, 60, 60);
    m_pLabelSpinner->setPixmap(QPixmap(QStringLiteral(":/Assets/syncing_icon_spin.png")));
    m_pLabelSpinner->raise();
    spinnyPixmap = QPixmap(QStringLiteral(":/Assets/syncing_icon_spin.png"));
    m_centerPoint = m_pLabelSpinner->geometry().center();
    timer.setParent(this);
    connect(&timer, &QTimer::timeout, this, &SpinnyCircle::onTimeout);
}

int SpinnyCircle::sharedAngle()
{
    std::lock_guard<std::recursive_mutex> lock(s_angleMutex);
    return s_angle;
}

void SpinnyCircle::showEvent(QShowEvent* event)
{
    VelmarinPanel::showEvent(event);
    timer.start(m_timeToTurn);
}

void SpinnyCircle::hideEvent(QHideEvent* event)
{
    VelmarinPanel::hideEvent(event);
    timer.stop();
}

void SpinnyCircle::onTimeout()
{
    std::lock_guard<std::recursive_mutex> lock(s_angleMutex);
    // Wraps from 300 to 0. With two spinners visible both timers add to the angle, so it moves on
    // twice as fast.
    s_angle = (s_angle + 60) % 360;
    QTransform turn;
    turn.translate(m_centerPoint.x(), m_centerPoint.y());
    turn.rotateRadians(qDegreesToRadians(qreal(s_angle)), Qt::ZAxis);
    turn.translate(-m_centerPoint.x(), -m_centerPoint.y());
    const QPixmap rotated = spinnyPixmap.transformed(turn, Qt::SmoothTransformation);
    // A turned image needs a larger box: 60 by 60 at 60 degrees grows to about 82. Placing it by
    // half its size keeps the centre still.
    m_pLabelSpinner->setGeometry(m_centerPoint.x() - rotated.width() / 2, m_centerPoint.y() - rotated.height() / 2,
                                 rotated.width(), rotated.height());
    m_pLabelSpinner->setPixmap(rotated);
}
