#include "PlaceholderScreens.h"

#include <QLabel>

PlaceholderScreen::PlaceholderScreen(const QString& objectName, const QString& title, QWidget* parent)
    : DaddyPanel(parent)
    , m_title(new QLabel(this))
{
    setObjectName(objectName);
    setGeometry(0, 0, 320, 480);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("PlaceholderScreen { background-color: rgb(241, 242, 242); }"));
    m_title->setObjectName(QStringLiteral("labelTitle"));
    m_title->setGeometry(20, 200, 280, 80);
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setWordWrap(true);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setStyleSheet(QStringLiteral("color: rgb(70, 70, 70); font-size: 21pt; font-weight: bold;"));
    m_title->setText(title);
}

QString PlaceholderScreen::title() const
{
    return m_title->text();
}

CalibrationWizard::CalibrationWizard(QWidget* parent)
    : PlaceholderScreen(QStringLiteral("CalibrationWizard"), tr("Calibration"), parent)
{
}

namespace {
QString calibrationTitle(CALIBRATION_STATES state)
{
    switch (state) {
    case CALIBRATION_WHITE_STATE:
        return CalibrationWizardScreen::tr("White Calibration");
    case CALIBRATION_REFERENCE_CHECK_STATE:
        return CalibrationWizardScreen::tr("Reference Check");
    case CALIBRATION_SELF_TEST_WHITE_STATE:
        return CalibrationWizardScreen::tr("Self Test: White Tile");
    case CALIBRATION_SELF_TEST_REFERENCE_CHECK_STATE:
        return CalibrationWizardScreen::tr("Self Test: Reference Tile");
    case CALIBRATION_SELF_TEST_OTHER_STATE:
        return CalibrationWizardScreen::tr("Self Test");
    }
    return CalibrationWizardScreen::tr("Calibration");
}
} // namespace

CalibrationWizardScreen::CalibrationWizardScreen(QWidget* parent, CALIBRATION_STATES state)
    : PlaceholderScreen(QStringLiteral("CalibrationWizardScreen"), calibrationTitle(state), parent)
    , m_state(state)
{
}

SelfTestScreen::SelfTestScreen(SELF_TEST_TYPE type, QWidget* parent)
    : PlaceholderScreen(QStringLiteral("SelfTestScreen"), tr("Self Test"), parent)
    , m_type(type)
{
}
