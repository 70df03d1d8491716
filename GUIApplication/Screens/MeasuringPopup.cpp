/*
 * Drives a progress ring and its texts from signals of DataManager and the API hub. System states
 * are mapped to popup states in setState, which resets the ring and switches texts and images,
 * while percent updates animate the ring between those changes. Every route to completion ends in
 * onCloseTimeout, which only emits closePopup and leaves the closing to the receiver. Init must
 * run before anything else touches the form, and branding is placed after it because it measures
 * the ring.
 */
#include "MeasuringPopup.h"

#include "DataManager.h"
#include "GUIAPI.h"
#include "Logging.h"

#include "ui_MeasuringPopup.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QTime>

#include <cmath>

namespace {
QString now()
{
    return QTime::currentTime().toString(QStringLiteral("hh:mm:ss.zzz"));
}
} // namespace

MeasuringPopup::MeasuringPopup(QWidget* parent)
    : PopupPanel(parent)
{
    MeasuringPopup::Init();
}

MeasuringPopup::MeasuringPopup(const QString& brandingImagePath, QWidget* parent)
    : PopupPanel(parent)
{
    MeasuringPopup::Init();
    placeBranding(brandingImagePath);
}

MeasuringPopup::~MeasuringPopup()
{
    // Stopped first, so the animation no longer writes to the ring while the popup is taken apart.
    m_propertyAnimation.stop();
    delete m_pBrandingImageLabel;
    // Frees only the holder of the form's pointers; the widgets are children of the popup and go
    // with the QWidget base.
    delete ui;
    qCDebug(lcUi).noquote() << QStringLiteral("%1\tPopup ended").arg(now());
}

void MeasuringPopup::Init()
{
    setObjectName(QStringLiteral("MeasuringPopup"));
    qCDebug(lcUi).noquote() << QStringLiteral("%1\tPopup started").arg(now());
    ui = new Ui::MeasuringPopup;
    ui->setupUi(this);
    m_closeTimer.setParent(this);
    m_closeTimer.setSingleShot(true);
    m_timeToClose = 0;
    // The animation writes the ring's "value" property by name, so the ring must keep a property
    // called that.
    m_propertyAnimation.setTargetObject(ui->progressBarCircle);
    m_propertyAnimation.setPropertyName("value");
    m_propertyAnimation.setDuration(kAnimationMs);
    ui->progressBarCircle->setMinimum(0);
    ui->progressBarCircle->setMaximum(100);
    m_pBrandingImageLabel = nullptr;
    // Always this class's own state: the subclass is not built yet.
    MeasuringPopup::setState(STATE_POPUP_MEASURING);
    setAttribute(Qt::WA_TranslucentBackground);

    DataManager* data = DataManager::instance();
    connect(data, &DataManager::updatePercentComplete, this, &MeasuringPopup::onUpdatePercentComplete);
    connect(data, &DataManager::updateSystemState, this, &MeasuringPopup::onUpdateSystemState);
    connect(&m_closeTimer, &QTimer::timeout, this, &MeasuringPopup::onCloseTimeout);
    API_SignalMaster* hub = API_SignalMaster::instance();
    connect(hub, &API_SignalMaster::MeasurementComplete, this, &MeasuringPopup::onMeasurementComplete);
    connect(hub, &API_SignalMaster::CalculationComplete, this, &MeasuringPopup::onCalculationComplete);
}

// An empty path or an unreadable image leaves the ring plain and the label null, so users of
// brandingLabel must allow for null.
void MeasuringPopup::placeBranding(const QString& path)
{
    if (path.isEmpty())
        return;
    QPixmap image(path);
    if (image.isNull())
        return;
    ProgressBarCircle* ring = ui->progressBarCircle;
    ring->setBackgroundHighlightImage(QStringLiteral(":/Assets/measuring_white_circle_filled.png"));
    const QPoint centre = ring->geometry().center();

    // Only the longer side is fitted and smaller images are never enlarged: 280 x 140 becomes 140
    // x 70. A square image takes the height branch.
    if (image.width() > kBrandingBox && image.width() > image.height())
        image = image.scaledToWidth(kBrandingBox, Qt::SmoothTransformation);
    else if (image.height() > kBrandingBox)
        image = image.scaledToHeight(kBrandingBox, Qt::SmoothTransformation);

    m_pBrandingImageLabel = new QLabel(this);
    m_pBrandingImageLabel->setObjectName(QStringLiteral("labelBrandingImage"));
    m_pBrandingImageLabel->setGeometry(centre.x() - image.width() / 2, centre.y() - image.height() / 2, image.width(),
                                       image.height());
    m_pBrandingImageLabel->setPixmap(image);

    // The image's diagonal must fit inside the ring: grow the ring about its
    // centre and move the texts out of its way.
    const int side = qMax(image.width(), image.height());
    // Uses the square around the longer side, not the image's own diagonal, so the ring has room
    // whatever the other side is. A side of 140 gives 197.99, rounded to 198.
    const int diagonal = int(std::sqrt(2.0 * double(side) * double(side)) + 0.5);
    const int inner = ring->getCircleInnerDiameterInPixels();
    if (diagonal > inner) {
        // Scaling the whole ring by this ratio enlarges its opening in proportion. With an inner
        // diameter of 150, 198 / 150 = 1.32 turns a 200 pixel ring into 264.
        const double ratio = double(diagonal) / double(inner);
        const QRect old = ring->geometry();
        const int width = int(double(old.width()) * ratio + 0.5);
        const int height = int(double(old.height()) * ratio + 0.5);
        const QRect grown(int(double(centre.x()) - double(width) / 2.0), int(double(centre.y()) - double(height) / 2.0),
                          width, height);
        // The texts move by the rise of the ring's top edge less 20 pixels: a top going from 100
        // to 67 shifts them by 13, the title up and the lower labels down.
        const int shift = old.top() - grown.top() - 20;
        ring->setGeometry(grown);
        ui->labelText->move(ui->labelText->x(), ui->labelText->y() - shift);
        for (QWidget* below : {static_cast<QWidget*>(ui->labelWarningSubText), static_cast<QWidget*>(ui->labelSubText),
                               static_cast<QWidget*>(ui->labelBracket)})
            below->move(below->x(), below->y() + shift);
    }
    m_pBrandingImageLabel->show();
    // Raised last so that the enlarged ring cannot cover the image.
    m_pBrandingImageLabel->raise();
}

void MeasuringPopup::setText(QString text)
{
    ui->labelText->setText(text);
}

// Each visible state sets the visibility of every label it depends on, since it can follow any
// other state. Values without a case change nothing.
void MeasuringPopup::setState(MEASURING_POPUP_STATE_T state)
{
    switch (state) {
    case STATE_POPUP_INIT:
        onUpdatePercentComplete(0);
        ui->labelCheckMark->hide();
        ui->labelBracket->hide();
        ui->labelSubText->hide();
        ui->labelWarningSubText->hide();
        ui->labelTimerSubtext->hide();
        ui->progressBarCircle->setForegroundImage(QStringLiteral(":/Assets/measuring_red_circle.png"));
        ui->icnPopupBkgnd->setPixmap(QPixmap(QStringLiteral(":/Assets/overlay_background_meas.png")));
        break;
    case STATE_POPUP_MEASURING:
        onUpdatePercentComplete(0);
        setText(tr("Measuring"));
        ui->labelBracket->show();
        ui->labelSubText->show();
        ui->labelCheckMark->hide();
        ui->labelWarningSubText->hide();
        ui->labelTimerSubtext->hide();
        ui->progressBarCircle->setForegroundImage(QStringLiteral(":/Assets/measuring_red_circle.png"));
        ui->icnPopupBkgnd->setPixmap(QPixmap(QStringLiteral(":/Assets/overlay_background_meas.png")));
        break;
    case STATE_POPUP_CALCULATING:
        onUpdatePercentComplete(0);
        setText(tr("Calculating"));
        ui->labelSubText->setText(tr("OK to move instrument"));
        ui->labelBracket->show();
        ui->labelSubText->show();
        ui->labelCheckMark->hide();
        ui->labelWarningSubText->hide();
        ui->labelTimerSubtext->hide();
        // The red image that filled the ring during measuring becomes its background, so green now
        // advances over red.
        ui->progressBarCircle->setBackgroundImage(QStringLiteral(":/Assets/measuring_red_circle.png"));
        ui->progressBarCircle->setForegroundImage(QStringLiteral(":/Assets/measuring_green_circle.png"));
        ui->icnPopupBkgnd->setPixmap(QPixmap(QStringLiteral(":/Assets/overlay_background_calc.png")));
        break;
    case STATE_POPUP_COMPLETE:
        ui->icnPopupBkgnd->setPixmap(QPixmap(QStringLiteral(":/Assets/overlay_background_calc.png")));
        // The owner may delete the popup in here: nothing may follow.
        onCloseTimeout();
        break;
    default:
        break;
    }
}

// Stops the running animation first, or it would overwrite the new value. The two ends of the
// range are set at once, so a reset to 0 does not run visibly backwards; other values glide from
// what the ring shows now. An update to 60 arriving while the ring passes 45 animates from 45 to
// 60.
void MeasuringPopup::onUpdatePercentComplete(int percent)
{
    ProgressBarCircle* ring = ui->progressBarCircle;
    m_propertyAnimation.stop();
    if (percent == ring->minimum() || percent == ring->maximum()) {
        ring->setValue(percent);
        return;
    }
    m_propertyAnimation.setStartValue(ring->value());
    m_propertyAnimation.setEndValue(percent);
    m_propertyAnimation.start();
}

void MeasuringPopup::onUpdateSystemState(SYSTEM_STATE_T state)
{
    switch (state) {
    case STATE_MEASURING:
    case STATE_CALIBRATING:
        setState(STATE_POPUP_MEASURING);
        break;
    case STATE_CALCULATING:
        setState(STATE_POPUP_CALCULATING);
        break;
    // Any state other than measuring, calibrating or calculating counts as the end, so an idle or
    // error state also asks for closing.
    default:
        setState(STATE_POPUP_COMPLETE);
        break;
    }
}

void MeasuringPopup::onMeasurementComplete()
{
    setState(STATE_POPUP_COMPLETE);
}

void MeasuringPopup::onCalculationComplete()
{
    setState(STATE_POPUP_COMPLETE);
}

// Can be reached more than once while the popup lives, as the system state and both hub signals
// lead here, so the receiver must cope with repeated requests. Callers must not touch members
// after it returns.
void MeasuringPopup::onCloseTimeout()
{
    emit closePopup(this);
}

// The D key takes the same path as a finished calculation and is not passed on to the base class.
void MeasuringPopup::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_D) {
        onCalculationComplete();
        return;
    }
    PopupPanel::keyPressEvent(event);
}

void MeasuringPopup::changeEvent(QEvent* event)
{
    // Tests ui because it is null until Init has allocated the form.
    if (event->type() == QEvent::LanguageChange && ui)
        ui->retranslateUi(this);
    PopupPanel::changeEvent(event);
}
