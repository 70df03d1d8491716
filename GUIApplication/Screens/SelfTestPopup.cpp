/*
 * Sets the look of the self-test progress popup for each state of a measuring popup. The initial
 * state builds on the base class and then puts the test's name, ring images and background over
 * it; measuring and calculating share one look set entirely here; the finished states change only
 * the background. A state not named here goes to the base class unchanged.
 */
#include "SelfTestPopup.h"

#include "ui_MeasuringPopup.h"

#include <QPixmap>

SelfTestPopup::SelfTestPopup(const QString& name, SELF_TEST_TYPE type, QWidget* parent)
    : MeasuringPopup(parent)
    , m_testName(name)
    , m_testType(type)
{
    setObjectName(QStringLiteral("SelfTestPopup"));
    // The base constructor cannot reach this override, so the popup's own initial look has to be
    // applied here, once m_testName is set.
    SelfTestPopup::setState(STATE_POPUP_INIT);
}

void SelfTestPopup::setState(MEASURING_POPUP_STATE_T state)
{
    switch (state) {
    case STATE_POPUP_INIT:
        MeasuringPopup::setState(STATE_POPUP_INIT);
        setText(m_testName);
        ui->progressBarCircle->setBackgroundImage(QStringLiteral(":/Assets/measuring_red_circle.png"));
        ui->progressBarCircle->setForegroundImage(QStringLiteral(":/Assets/measuring_green_circle.png"));
        ui->icnPopupBkgnd->setPixmap(QPixmap(QStringLiteral(":/Assets/overlay_background_meas.png")));
        break;
    case STATE_POPUP_MEASURING:
    case STATE_POPUP_CALCULATING:
        setText(m_testName);
        ui->labelWarningSubText->setText(tr("Do not touch or bump instrument"));
        // Hidden for the device-lifted tests, shown for the other types.
        ui->labelWarningSubText->setVisible(m_testType != SELF_TEST_DEVICE_LIFTED);
        ui->labelCheckMark->hide();
        ui->labelBracket->hide();
        ui->labelSubText->hide();
        ui->labelTimerSubtext->hide();
        ui->progressBarCircle->setBackgroundImage(QStringLiteral(":/Assets/measuring_red_circle.png"));
        ui->progressBarCircle->setForegroundImage(QStringLiteral(":/Assets/measuring_green_circle.png"));
        ui->icnPopupBkgnd->setPixmap(QPixmap(QStringLiteral(":/Assets/overlay_background_calc.png")));
        break;
    case STATE_POPUP_COMPLETE:
    case STATE_POPUP_AVG:
        ui->icnPopupBkgnd->setPixmap(QPixmap(QStringLiteral(":/Assets/overlay_background_calc.png")));
        break;
    default:
        MeasuringPopup::setState(state);
        break;
    }
}
