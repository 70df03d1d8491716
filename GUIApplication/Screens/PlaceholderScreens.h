#ifndef PLACEHOLDERSCREENS_H
#define PLACEHOLDERSCREENS_H

// PLACEHOLDERS: the screens of the jobs, text-entry and settings parts, with
// the class and object names the screen manager relies on, each showing only
// its title. The real screens replace this file class by class.

#include "DaddyPanel.h"
#include "Instrument.h"

class QLabel;

typedef enum _CALIBRATION_STATES {
    CALIBRATION_WHITE_STATE = 0,
    CALIBRATION_REFERENCE_CHECK_STATE = 1,
    CALIBRATION_SELF_TEST_WHITE_STATE = 2,
    CALIBRATION_SELF_TEST_REFERENCE_CHECK_STATE = 3,
    CALIBRATION_SELF_TEST_OTHER_STATE = 4
} CALIBRATION_STATES;

// A full-screen panel with a centred title.
class PlaceholderScreen : public DaddyPanel
{
    Q_OBJECT
public:
    PlaceholderScreen(const QString& objectName, const QString& title, QWidget* parent);
    QString title() const;

private:
    QLabel* m_title;
};

class CalibrationWizard : public PlaceholderScreen
{
    Q_OBJECT
public:
    explicit CalibrationWizard(QWidget* parent);
};

class CalibrationWizardScreen : public PlaceholderScreen
{
    Q_OBJECT
public:
    CalibrationWizardScreen(QWidget* parent, CALIBRATION_STATES state);
    CALIBRATION_STATES state() const { return m_state; }

private:
    CALIBRATION_STATES m_state;
};

class SelfTestScreen : public PlaceholderScreen
{
    Q_OBJECT
public:
    SelfTestScreen(SELF_TEST_TYPE type, QWidget* parent);
    SELF_TEST_TYPE type() const { return m_type; }

private:
    SELF_TEST_TYPE m_type;
};

#endif
