#ifndef PLACEHOLDERSCREENS_H
#define PLACEHOLDERSCREENS_H

// PLACEHOLDERS: the screens of the jobs, text-entry and settings parts, with
// the class and object names the screen manager relies on, each showing only
// its title. The real screens replace this file class by class.

#include "CalibrationWizard.h"
#include "CalibrationWizardScreen.h"
#include "DaddyPanel.h"
#include "Instrument.h"
#include "SelfTestScreen.h"

class QLabel;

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

class JobNameEditScreen : public PlaceholderScreen
{
    Q_OBJECT
public:
    explicit JobNameEditScreen(QWidget* parent);
};

class JobTagEditScreen : public PlaceholderScreen
{
    Q_OBJECT
public:
    JobTagEditScreen(TAG_STATES_T tagState, QWidget* parent);
    TAG_STATES_T tagState() const { return m_tagState; }

private:
    TAG_STATES_T m_tagState;
};

class JobTagFreeEditScreen : public PlaceholderScreen
{
    Q_OBJECT
public:
    JobTagFreeEditScreen(TAG_STATES_T tagState, QWidget* parent);
    TAG_STATES_T tagState() const { return m_tagState; }

private:
    TAG_STATES_T m_tagState;
};

class JobFreeTextEditScreen : public PlaceholderScreen
{
    Q_OBJECT
public:
    explicit JobFreeTextEditScreen(QWidget* parent);
};

class SampleViewScreen : public PlaceholderScreen
{
    Q_OBJECT
public:
    explicit SampleViewScreen(QWidget* parent);
};

class ImageViewScreen : public PlaceholderScreen
{
    Q_OBJECT
public:
    explicit ImageViewScreen(QWidget* parent);
};

class ConfigMainScreen : public PlaceholderScreen
{
    Q_OBJECT
public:
    explicit ConfigMainScreen(QWidget* parent);
};

class RestoreFactorySettingsPopup : public PlaceholderScreen
{
    Q_OBJECT
public:
    explicit RestoreFactorySettingsPopup(QWidget* parent);

protected:
    RestoreFactorySettingsPopup(const QString& objectName, const QString& title, QWidget* parent);
};

class DeleteAllSamplesPopup : public RestoreFactorySettingsPopup
{
    Q_OBJECT
public:
    explicit DeleteAllSamplesPopup(QWidget* parent);
};

#endif
