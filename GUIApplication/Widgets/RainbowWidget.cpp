/*
 * Shows the active sample's angle colours as conical gradients on half rings. The constructor
 * picks the picture and the rings from the number of angle curves: 6 gives the outer ring, 11
 * gives both, and another count gives neither. Each draw method stores its rectangle before it
 * asks for the gradient, because the gradient takes its centre from that rectangle's width. The
 * inner rectangle is derived from the outer one, so drawTopRainbow() has to run before
 * drawBottomRainbow().
 */
#include "RainbowWidget.h"

#include "DataManager.h"
#include "RainbowPainter.h"
#include "SampleColorStrip.h"
#include "ui_RainbowWidget.h"

#include <QPixmap>

namespace {

constexpr int kRingThickness = 26;
// One pixel less than the ring thickness, so the inner ring's outer edge slightly overlaps the
// outer ring's inner edge and no gap shows between them.
constexpr int kInset = 25;

struct Stop {
    float degrees;
    REFL_ANGLE_T angle;
};

// Positions count counter-clockwise from 6 o'clock over the full turn.
const Stop kTopStops[] = {{110.0f, REFL_D45_110}, {145.0f, REFL_D45_75}, {175.0f, REFL_D45_45},
                          {195.0f, REFL_D45_25},  {205.0f, REFL_D45_15}, {235.0f, REFL_D45_NEG_15}};
const Stop kBottomStops[] = {{135.0f, REFL_D15_80},     {170.0f, REFL_D15_45},    {190.0f, REFL_D15_15},
                             {220.0f, REFL_D15_NEG_15}, {255.0f, REFL_D15_NEG_45}};

const QColor kClear(255, 255, 255, 0);

qreal turn(float degrees)
{
    // Gradient positions run from 0 to 1: 90 degrees gives 0.25, which is 3 o'clock, and 180 gives
    // 0.5, the top of the ring.
    return qreal(degrees / 360.0f);
}

} // namespace

RainbowWidget::RainbowWidget(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::RainbowWidget)
{
    ui->setupUi(this);
    m_rainbowPainterTop = nullptr;
    m_rainbowPainterBottom = nullptr;
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);

    DataManager* data = DataManager::instance();
    ui->sampleColorStrip->setSampleIndex(int(data->getActiveSample()));
    ui->sampleColorStrip->setSpacing(1);

    const unsigned int n = data->getActiveSampleObject().getNumAngleCurves();
    if (n == 6) {
        ui->labelRainbows->setPixmap(QPixmap(QStringLiteral(":/Assets/result_rainbow_15.png")));
        drawTopRainbow();
    } else if (n == 11) {
        ui->labelRainbows->setPixmap(QPixmap(QStringLiteral(":/Assets/result_rainbow_45_15.png")));
        drawRainbows();
    }
}

RainbowWidget::~RainbowWidget()
{
    delete ui;
    // The painters are also children of this widget; deleting them here takes them off the child
    // list, so they are not deleted twice.
    delete m_rainbowPainterTop;
    delete m_rainbowPainterBottom;
}

SampleColorStrip* RainbowWidget::colorStrip() const
{
    return ui->sampleColorStrip;
}

void RainbowWidget::drawRainbows()
{
    drawTopRainbow();
    drawBottomRainbow();
}

void RainbowWidget::drawTopRainbow()
{
    m_topRainbow = QRect(42, 52, 234, 118);
    // Drawn once per widget; a second call replaces the ring.
    delete m_rainbowPainterTop;
    m_rainbowPainterTop = new RainbowPainter(m_topRainbow, this);
    m_rainbowPainterTop->setRainbowThickness(kRingThickness);
    m_rainbowPainterTop->setBrush(QBrush(createTopRainbowGradient()));
    m_rainbowPainterTop->show();
}

void RainbowWidget::drawBottomRainbow()
{
    // With the outer ring at (42, 52, 234, 118) this gives (67, 77, 184, 93). Both half discs are
    // then centred on (159, 169) in this widget, which keeps the rings concentric.
    m_bottomRainbow = QRect(QPoint(m_topRainbow.left() + kInset, m_topRainbow.top() + kInset),
                            QPoint(m_topRainbow.right() - kInset, m_topRainbow.bottom()));
    delete m_rainbowPainterBottom;
    m_rainbowPainterBottom = new RainbowPainter(m_bottomRainbow, this);
    m_rainbowPainterBottom->setRainbowThickness(kRingThickness);
    m_rainbowPainterBottom->setBrush(QBrush(createBottomRainbowGradient()));
    m_rainbowPainterBottom->show();
}

QConicalGradient RainbowWidget::createTopRainbowGradient()
{
    const int c = m_topRainbow.width() / 2;
    // The centre is in the painter's own coordinates and matches the centre of its discs. Starting
    // at 270 degrees puts position 0 at 6 o'clock, on the half that is not drawn.
    QConicalGradient gradient(c, c, 270);
    const Sample sample = DataManager::instance()->getActiveSampleObject();
    if (sample.getNumAngleCurves() <= 5)
        return gradient;
    gradient.setColorAt(0, kClear);
    // A clear stop just before the first colour and another just after the last give the coloured
    // arc sharp ends; without them the colours would blend gradually into the clear part.
    gradient.setColorAt(turn(109.99f), kClear);
    for (const Stop& stop : kTopStops)
        gradient.setColorAt(turn(stop.degrees), sample.getColor(stop.angle));
    gradient.setColorAt(turn(235.01f), kClear);
    return gradient;
}

QConicalGradient RainbowWidget::createBottomRainbowGradient()
{
    const int c = m_bottomRainbow.width() / 2;
    QConicalGradient gradient(c, c, 270);
    const Sample sample = DataManager::instance()->getActiveSampleObject();
    if (sample.getNumAngleCurves() != 11)
        return gradient;
    gradient.setColorAt(0, kClear);
    gradient.setColorAt(turn(134.99f), kClear);
    for (const Stop& stop : kBottomStops)
        gradient.setColorAt(turn(stop.degrees), sample.getColor(stop.angle));
    gradient.setColorAt(turn(255.01f), kClear);
    return gradient;
}
