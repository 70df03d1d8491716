/*
 * Lists the installed languages and passes the tapped one to DataManager. A row's click goes
 * through the signal mapper, which turns it into the row's language code for onLanguageSelected.
 * That slot asks for the change and then calls onUpdatePage, which sets the check marks from the
 * language UserParams holds. On a LanguageChange event the title is translated anew.
 */
#include "SettingsLanguagePage.h"

#include "DataManager.h"
#include "FlickList.h"
#include "LocaleHelper.h"
#include "SettingsListSelectionCheckableItem.h"
#include "UserParams.h"

#include <QEvent>
#include <QSignalMapper>

SettingsLanguagePage::SettingsLanguagePage(QWidget* parent)
    : SettingsPage(tr("Language"), QStringLiteral(":/Assets/settings_set_language_icon.png"), parent)
{
    onCreatePage();
}

void SettingsLanguagePage::onCreatePage()
{
    FlickList* list = getSettingsList();
    list->clear();
    const QVector<TAG_ITEM_T> languages = DataManager::instance()->getLanguagesInstalled();
    refreshSignalMapper();
    // Both codes are trimmed and upper-cased before they are compared, so " en" matches "EN".
    const QString current = UserParams::instance()->getLanguageCode().trimmed().toUpper();
    for (int i = 0; i < languages.size(); ++i) {
        const TAG_ITEM_T& language = languages.at(i);
        const bool checked = current == language.tagID.trimmed().toUpper();
        auto* row = new SettingsListSelectionCheckableItem(i, language.tagText, checked, this);
        row->setFont(LocaleHelper::instance()->determineFontFromCountryCode(language.tagID));
        list->addWidget(row);
        connect(row, &SettingsListSelectionCheckableItem::clicked, m_signalMapper, qOverload<>(&QSignalMapper::map));
        // map() looks up the clicked row here, so a row without a mapping would report no
        // language.
        m_signalMapper->setMapping(row, language.tagID);
    }
    connect(m_signalMapper, &QSignalMapper::mappedString, this, &SettingsLanguagePage::onLanguageSelected);
}

void SettingsLanguagePage::onLanguageSelected(QString language)
{
    DataManager* data = DataManager::instance();
    DataManager::SettingWrite outcome = DataManager::SettingWrite::Applied;
    data->setLanguageCode(language, &outcome);
    // A tap flips the row's own mark, so tapping the current language unchecks it; this call sets
    // the marks again from the stored language.
    onUpdatePage();
    // Refused: the check mark and the interface are in the service's language.
    if (outcome == DataManager::SettingWrite::Refused)
        tellRefusal(tr("Language Not Changed"),
                    tr("The instrument keeps the language %1.")
                        .arg(data->getLanguageStringFromCode(UserParams::instance()->getLanguageCode())));
    else if (outcome == DataManager::SettingWrite::Unconfirmed)
        tellRefusal(tr("Language Not Confirmed"),
                    tr("The instrument did not confirm the language %1.").arg(data->getLanguageStringFromCode(language)));
}

void SettingsLanguagePage::onUpdatePage()
{
    const QString name =
        DataManager::instance()->getLanguageStringFromCode(UserParams::instance()->getLanguageCode());
    const QList<SettingsListSelectionCheckableItem*> rows = findChildren<SettingsListSelectionCheckableItem*>();
    // Rows are matched by the name they show, not by code; without the isEmpty() test an empty
    // name would check a row with an empty text.
    for (SettingsListSelectionCheckableItem* row : rows)
        row->setChecked(!name.isEmpty() && row->getText() == name);
}

void SettingsLanguagePage::onTranslate()
{
    setTitle(tr("Language"));
}

void SettingsLanguagePage::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        onTranslate();
    SettingsPage::changeEvent(event);
}
