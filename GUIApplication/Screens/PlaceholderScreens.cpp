/*
 * Builds simple full-screen panels that share one base: it sets the size, the background and a
 * centred title label, and each derived constructor supplies an object name and a translated
 * title. The tag screens also keep the tag state they were built for.
 */
#include "PlaceholderScreens.h"

#include <QLabel>

PlaceholderScreen::PlaceholderScreen(const QString& objectName, const QString& title, QWidget* parent)
    : DaddyPanel(parent)
    , m_title(new QLabel(this))
{
    setObjectName(objectName);
    setGeometry(0, 0, 320, 480);
    // A QWidget subclass does not paint a style sheet background without this attribute.
    setAttribute(Qt::WA_StyledBackground);
    // The class selector also matches derived screens, but keeps the background off the label
    // inside.
    setStyleSheet(QStringLiteral("PlaceholderScreen { background-color: rgb(241, 242, 242); }"));
    m_title->setObjectName(QStringLiteral("labelTitle"));
    // Centred in 320 x 480: 20 + 280 leaves 20 on the right, and 200 + 80 / 2 = 240 is half the
    // height.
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

JobNameEditScreen::JobNameEditScreen(QWidget* parent)
    : PlaceholderScreen(QStringLiteral("JobNameEditScreen"), tr("Job Name"), parent)
{
}

// The title counts from one: a state with value 0 reads "Tag 1".
JobTagEditScreen::JobTagEditScreen(TAG_STATES_T tagState, QWidget* parent)
    : PlaceholderScreen(QStringLiteral("JobTagEditScreen"), tr("Tag %1").arg(int(tagState) + 1), parent)
    , m_tagState(tagState)
{
}

JobTagFreeEditScreen::JobTagFreeEditScreen(TAG_STATES_T tagState, QWidget* parent)
    : PlaceholderScreen(QStringLiteral("JobTagFreeEditScreen"), tr("Tag %1").arg(int(tagState) + 1), parent)
    , m_tagState(tagState)
{
}

JobFreeTextEditScreen::JobFreeTextEditScreen(QWidget* parent)
    : PlaceholderScreen(QStringLiteral("JobFreeTextEditScreen"), tr("Notes"), parent)
{
}

SampleViewScreen::SampleViewScreen(QWidget* parent)
    : PlaceholderScreen(QStringLiteral("SampleViewScreen"), tr("Sample"), parent)
{
}

ImageViewScreen::ImageViewScreen(QWidget* parent)
    : PlaceholderScreen(QStringLiteral("ImageViewScreen"), tr("Image"), parent)
{
}

ConfigMainScreen::ConfigMainScreen(QWidget* parent)
    : PlaceholderScreen(QStringLiteral("ConfigMainScreen"), tr("Settings"), parent)
{
    SetTransitionOutDirection(TRANSITION_DIRECTION_OUT_RIGHT);
}

RestoreFactorySettingsPopup::RestoreFactorySettingsPopup(QWidget* parent)
    : RestoreFactorySettingsPopup(QStringLiteral("RestoreFactorySettingsPopup"), tr("Restore Factory Settings"), parent)
{
}

// Lets a derived popup pass its own name and title while it stays a RestoreFactorySettingsPopup to
// a cast.
RestoreFactorySettingsPopup::RestoreFactorySettingsPopup(const QString& objectName, const QString& title,
                                                         QWidget* parent)
    : PlaceholderScreen(objectName, title, parent)
{
}

DeleteAllSamplesPopup::DeleteAllSamplesPopup(QWidget* parent)
    : RestoreFactorySettingsPopup(QStringLiteral("DeleteAllSamplesPopup"), tr("Clear Database"), parent)
{
}
