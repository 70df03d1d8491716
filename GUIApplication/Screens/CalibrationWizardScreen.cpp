/*
 * Walks the operator through a calibration or a self-test, one step at a time. m_calibrationState
 * selects the pages, the operation a press starts and the step that follows. A press is checked
 * for covers and then for the pressure switches, and either opens a popup that runs the operation
 * or goes to a self-test screen. The hub's completion signals move the state on and rebuild the
 * pages, or close the screen after the last step. An issue is first shown by onMeasurementIssue;
 * onOperationIssue then ends the popup's operation and relies on what the first one recorded.
 */
#include "CalibrationWizardScreen.h"

#include "CalibrationPopup.h"
#include "CalibrationReferenceCheckPopup.h"
#include "CalibrationReferenceWizardPageContainer.h"
#include "CalibrationSelfTestOtherWizardPageContainer.h"
#include "CalibrationSelfTestReferenceWizardPageContainer.h"
#include "CalibrationSelfTestWhiteWizardPageContainer.h"
#include "CalibrationSensorPopup.h"
#include "CalibrationWhiteWizardPageContainer.h"
#include "DataManager.h"
#include "GUIAPI.h"
#include "StringTables.h"
#include "TargetingOutCommands.h"

#include "ui_CalibrationWizardScreen.h"

#include <QKeyEvent>
#include <QPainter>

namespace {
// The issue that asks for a calibration: this screen is that calibration.
const int kIssueCalibrationRequired = 15;
} // namespace

CalibrationWizardScreen::CalibrationWizardScreen(QWidget* parent, CALIBRATION_STATES state)
    : DaddyPanel(parent)
    , ui(new Ui::CalibrationWizardScreen)
    , m_calibrationState(state)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("CalibrationWizardScreen"));
    setGeometry(0, 0, 320, 480);
    API_SignalMaster* hub = API_SignalMaster::instance();
    connect(hub, &API_SignalMaster::CalibrationComplete, this, &CalibrationWizardScreen::onCalibrationComplete);
    connect(hub, &API_SignalMaster::ReferenceCheckComplete, this, &CalibrationWizardScreen::onCalibrationComplete);
    connect(hub, &API_SignalMaster::SelfTestWhiteComplete, this, &CalibrationWizardScreen::onCalibrationComplete);
    connect(hub, &API_SignalMaster::SelfTestReferenceComplete, this,
            &CalibrationWizardScreen::onCalibrationComplete);
    // The last self-test has no step after it, so its completion closes the screen directly.
    connect(hub, &API_SignalMaster::SelfTestOtherComplete, this, &DaddyPanel::CloseScreen);
    connect(hub, &API_SignalMaster::OperationIssue, this, &CalibrationWizardScreen::onOperationIssue);
    // Other starting states keep the title the form gives; later steps set theirs in
    // onCalibrationComplete.
    if (state == CALIBRATION_SELF_TEST_WHITE_STATE)
        setTitle(getSelfTestTitle(1, getStringFromList(SELF_TEST_WHITE_TILE, SELF_TEST_TYPES_TABLE)));
    createWizardPageContainer(state);
}

CalibrationWizardScreen::~CalibrationWizardScreen()
{
    delete ui;
    // Deleting the container takes it out of this widget's children, so the base destructor does
    // not delete it again.
    delete m_pPageContainer;
}

void CalibrationWizardScreen::setTitle(const QString& title)
{
    ui->TxtTitle->setText(title);
}

QString CalibrationWizardScreen::title() const
{
    return ui->TxtTitle->text();
}

QString CalibrationWizardScreen::getSelfTestTitle(int testNum, const QString& testName)
{
    // The number is filled in first, so a "%1" inside the name is not taken for a placeholder. 2
    // and "Tile" give "Self Test 2: Tile".
    return tr("Self Test %1: %2").arg(testNum).arg(testName);
}

bool CalibrationWizardScreen::validPressureSensors()
{
    PRESSURE_SWITCH_T switches;
    // A failed read counts as not pressed: the operator gets the sensor popup instead of a
    // calibration.
    if (CmdOut_GetPressureSensor(switches) != STATUS_OK)
        return false;
    return switches.Switch1 != 0 && switches.Switch2 != 0 && switches.Switch3 != 0;
}

void CalibrationWizardScreen::createWizardPageContainer(CALIBRATION_STATES state)
{
    if (m_pPageContainer) {
        // It may be the sender of the signal being handled: out of sight
        // and cut off now, deleted from the event loop.
        CalibrationWizardPageContainer* old = m_pPageContainer;
        m_pPageContainer = nullptr;
        old->hide();
        // The old container remains a child until the event loop deletes it. Without its name, a
        // search for "PageContainer" finds only the new one.
        old->setObjectName(QString());
        QObject::disconnect(old, nullptr, this, nullptr);
        old->deleteLater();
    }
    switch (state) {
    case CALIBRATION_REFERENCE_CHECK_STATE:
        m_pPageContainer = new CalibrationReferenceWizardPageContainer(this);
        break;
    case CALIBRATION_SELF_TEST_WHITE_STATE:
        m_pPageContainer = new CalibrationSelfTestWhiteWizardPageContainer(this);
        break;
    case CALIBRATION_SELF_TEST_REFERENCE_CHECK_STATE:
        m_pPageContainer = new CalibrationSelfTestReferenceWizardPageContainer(this);
        break;
    case CALIBRATION_SELF_TEST_OTHER_STATE:
        m_pPageContainer = new CalibrationSelfTestOtherWizardPageContainer(this);
        break;
    // The white calibration, and any value without a case of its own, gets the white pages.
    default:
        m_pPageContainer = new CalibrationWhiteWizardPageContainer(this);
        break;
    }
    m_pPageContainer->setObjectName(QStringLiteral("PageContainer"));
    // Fills the screen below a 66 pixel header: 66 + 414 = 480, the screen's height.
    m_pPageContainer->setGeometry(0, 66, 320, 414);
    QFont font;
    font.setStyleStrategy(QFont::PreferAntialias);
    m_pPageContainer->setFont(font);
    // A child added to a parent that is already visible stays hidden until shown, as happens when
    // a later step replaces the pages.
    m_pPageContainer->show();
    m_pPageContainer->raise();
    connect(m_pPageContainer, &CalibrationWizardPageContainer::calibrationClicked, this,
            &CalibrationWizardScreen::onCalibratePressed);
}

void CalibrationWizardScreen::onCalibratePressed()
{
    // Under a text, a notice, a popup or an overlay (whoever added it) the
    // press was not meant for the calibration.
    if (!isCovered())
        onShowCalibrationPopup();
}

// No connect call names this slot or on_BtnBack_clicked: setupUi joins such slots to the buttons
// by object name, so renaming either side cuts the link without a compile error.
void CalibrationWizardScreen::on_BtnCalibrate_clicked()
{
    onCalibratePressed();
}

void CalibrationWizardScreen::on_BtnBack_clicked()
{
    CloseScreen();
}

// Also the retry behind the sensor popup's "OK": the switches are read again, and if one is still
// not pressed a fresh sensor popup opens.
void CalibrationWizardScreen::onShowCalibrationPopup()
{
    if (isCloseRequested())
        return;
    // For the device-lifted test the left side is already true, so the switches are not even read.
    if (m_calibrationState == CALIBRATION_SELF_TEST_OTHER_STATE || validPressureSensors())
        onGotoCalibratingPopup();
    else
        onGotoSensorWarningPopup();
}

void CalibrationWizardScreen::onGotoSensorWarningPopup()
{
    auto* popup = new CalibrationSensorPopup(parentWidget());
    // The retry runs first, before the popup that asked for it is closed.
    connect(popup, &PopupPanel::closePopup, this, &CalibrationWizardScreen::onShowCalibrationPopup);
    connect(popup, &PopupPanel::closePopup, this, qOverload<PopupPanel*>(&DaddyPanel::onClosePopup));
    // Cancel is joined to the close alone, so nothing is retried and the current step stays.
    connect(popup, &CalibrationSensorPopup::cancelPopup, this, qOverload<PopupPanel*>(&DaddyPanel::onClosePopup));
    onAddPopup(popup);
}

void CalibrationWizardScreen::onGotoCalibratingPopup()
{
    // Set before the operation starts, so that onUpdateSystemState already recognises the
    // STATE_CALIBRATING that follows as this screen's own.
    m_bCalibrating = true;
    // Without an earlier popup the guarded pointer is null, which DaddyPanel::onClosePopup
    // ignores.
    onCloseCalibrationPopup(m_pCalibrationPopup);
    switch (m_calibrationState) {
    case CALIBRATION_REFERENCE_CHECK_STATE: {
        auto* popup = new CalibrationReferenceCheckPopup(parentWidget());
        m_pCalibrationPopup = popup;
        connect(popup, &PopupPanel::closePopup, this, &CalibrationWizardScreen::onCloseCalibrationPopup);
        onAddPopup(popup);
        // Hidden when the white calibration moved on to this step; starting the check brings it
        // back.
        ui->BtnBack->show();
        break;
    }
    // The self-test states open a screen of their own above this one, which stays on the stack and
    // hears the completion from the hub.
    case CALIBRATION_SELF_TEST_WHITE_STATE:
        GotoScreen(SELF_TEST_SCREEN_WHITE_ID);
        break;
    case CALIBRATION_SELF_TEST_REFERENCE_CHECK_STATE:
        GotoScreen(SELF_TEST_SCREEN_EFFECT_ID);
        break;
    case CALIBRATION_SELF_TEST_OTHER_STATE:
        GotoScreen(SELF_TEST_SCREEN_LIFTED_ID);
        break;
    default: {
        auto* popup = new CalibrationPopup(parentWidget(), STATE_POPUP_INIT);
        m_pCalibrationPopup = popup;
        connect(popup, &PopupPanel::closePopup, this, &CalibrationWizardScreen::onCloseCalibrationPopup);
        onAddPopup(popup);
        break;
    }
    }
}

void CalibrationWizardScreen::onCloseCalibrationPopup(PopupPanel* panel)
{
    DaddyPanel::onClosePopup(panel);
    // Closing only schedules the deletion, so the guard would not clear by itself yet. Cleared
    // here, the popup no longer counts as a running operation in onOperationIssue.
    m_pCalibrationPopup = nullptr;
}

// Advances from the current state alone; the slot is not told which completion signal called it. A
// calibration popup is left open here, to show its result and close through its own closePopup
// signal.
void CalibrationWizardScreen::onCalibrationComplete()
{
    m_bCalibrating = false;
    const QString lifted = getStringFromList(SELF_TEST_DEVICE_LIFTED, SELF_TEST_TYPES_TABLE);
    switch (m_calibrationState) {
    case CALIBRATION_WHITE_STATE:
        m_calibrationState = CALIBRATION_REFERENCE_CHECK_STATE;
        setTitle(tr("Reference Tile Check"));
        createWizardPageContainer(m_calibrationState);
        ui->BtnBack->hide();
        break;
    case CALIBRATION_REFERENCE_CHECK_STATE:
        CloseScreen();
        break;
    case CALIBRATION_SELF_TEST_WHITE_STATE:
        if (!DataManager::instance()->getTests(SELF_TEST_EFFECT_TILE).isEmpty()) {
            m_calibrationState = CALIBRATION_SELF_TEST_REFERENCE_CHECK_STATE;
            setTitle(getSelfTestTitle(2, getStringFromList(SELF_TEST_EFFECT_TILE, SELF_TEST_TYPES_TABLE)));
        } else if (!DataManager::instance()->getTests(SELF_TEST_DEVICE_LIFTED).isEmpty()) {
            m_calibrationState = CALIBRATION_SELF_TEST_OTHER_STATE;
            // The number belongs to the test, not to its place in the run: without effect tile
            // tests the titles go from 1 straight to 3.
            setTitle(getSelfTestTitle(3, lifted));
        } else {
            CloseScreen();
            // Skips the rebuild below, since the screen is closing.
            return;
        }
        createWizardPageContainer(m_calibrationState);
        break;
    case CALIBRATION_SELF_TEST_REFERENCE_CHECK_STATE:
        if (!DataManager::instance()->getTests(SELF_TEST_DEVICE_LIFTED).isEmpty()) {
            m_calibrationState = CALIBRATION_SELF_TEST_OTHER_STATE;
            setTitle(getSelfTestTitle(3, lifted));
            createWizardPageContainer(m_calibrationState);
        } else {
            CloseScreen();
        }
        break;
    // The device-lifted step ends through its own signal, joined to CloseScreen in the
    // constructor.
    default:
        break;
    }
}

PopupPanel* CalibrationWizardScreen::onMeasurementIssue(int issue)
{
    // Asked for a calibration while in it: no second wizard over this one.
    if (issue == kIssueCalibrationRequired)
        return nullptr;
    // Shown over a running calibration or check, which goes on: only an
    // issue of that operation (onOperationIssue, right after) ends it.
    PopupPanel* shown = DaddyPanel::onMeasurementIssue(issue);
    // Remembered for onOperationIssue, which must know whether the operator was already shown a
    // popup for this issue; shown may be null.
    m_lastIssue = issue;
    m_lastIssuePopup = shown;
    return shown;
}

void CalibrationWizardScreen::onOperationIssue(int issue)
{
    // A popup still counting down has started nothing the issue could end.
    if (!m_pCalibrationPopup || !m_pCalibrationPopup->isTriggered())
        return;
    onCloseCalibrationPopup(m_pCalibrationPopup);
    // Issue 15 returns from onMeasurementIssue before it is recorded, so it never matches here and
    // gets the general failure notice. A popup deleted in the meantime reads as null and counts as
    // not shown.
    const bool ownPopupShown = m_lastIssue == issue && m_lastIssuePopup;
    // Forgotten once used, so a later issue with the same number is not matched against this
    // popup.
    m_lastIssuePopup = nullptr;
    if (ownPopupShown || !GetActiveStatus())
        return;
    // An issue without a popup of its own must still not look like success;
    // the wizard stays in its state whenever it is read.
    const QString message = m_calibrationState == CALIBRATION_REFERENCE_CHECK_STATE ? tr("Reference Check Failed")
                                                                                    : tr("Calibration Failed");
    playSoundErrorUser();
    sayToOperator(tr("Warning"), message, QStringLiteral("NotificationPopup"));
}

void CalibrationWizardScreen::onUpdateSystemState(SYSTEM_STATE_T systemState)
{
    if (!GetActiveStatus())
        return;
    // The state change this screen caused itself is not passed to the base class, which answers a
    // state update by closing the calibrating overlay.
    if (systemState == STATE_CALIBRATING && m_bCalibrating)
        return;
    DaddyPanel::onUpdateSystemState(systemState);
}

void CalibrationWizardScreen::keyPressEvent(QKeyEvent* event)
{
    if (!GetActiveStatus())
        return;
    // Return is used up here as the measure key. Passed on, it would start DaddyPanel's power-down
    // hold.
    if (event->key() == Qt::Key_Return) {
        onCalibratePressed();
        return;
    }
    DaddyPanel::keyPressEvent(event);
}

void CalibrationWizardScreen::paintEvent(QPaintEvent* event)
{
    // Opaque: the pages paint no background of their own, and the job list
    // stays shown under the stacked screens.
    QPainter painter(this);
    painter.fillRect(rect(), QColor(241, 242, 242));
    DaddyPanel::paintEvent(event);
}
