/*
 * Builds a menu of sub-pages, each row tied through the signal mapper to a page number that
 * onSubmenuSelected turns into a new page or a screen change. The constructor fills the text table
 * before it creates the rows, because addSubMenu reads text and number from it. Two rows depend on
 * the device: the legal one on pictures being found on disk, the self test on a user parameter.
 * Both are checked as the rows are built, so a later change does not alter a list already shown.
 */
#include "SettingsSystemAndDiagnosticsPage.h"

#include "DevicePath.h"
#include "FlickList.h"
#include "SettingsDatabaseMemoryPage.h"
#include "SettingsLegalInformationPage.h"
#include "SettingsListSelectionSubMenuItem.h"
#include "SettingsSystemInformationPage.h"
#include "UserParams.h"

#include <QDir>
#include <QSignalMapper>

SettingsSystemAndDiagnosticsPage::SettingsSystemAndDiagnosticsPage(QWidget* parent)
    : SettingsPage(tr("System &\nDiagnostics"), QStringLiteral(":/Assets/settings_diagnostics_icon.png"), parent)
{
    // The position in this list is the page number, so the texts must keep the enum's order:
    // "Legal Information" stands at 4, the value of SYS_DIAG_SUB_PAGE_LEGAL.
    const QString texts[NUM_SYSTEM_AND_DIAGNOSTICS_SUB_PAGES] = {
        tr("System Information"), tr("Database / Memory"), tr("Battery"),
        tr("Exit Application"),   tr("Legal Information"), tr("Self Test")};
    for (int i = 0; i < NUM_SYSTEM_AND_DIAGNOSTICS_SUB_PAGES; ++i) {
        SubPageStrings[i].item = texts[i];
        SubPageStrings[i].id = i;
    }
    onCreatePage();
}

QStringList SettingsSystemAndDiagnosticsPage::legalPictures()
{
    const QDir folder(devicePath(QStringLiteral("/opt/GUI/Legal/E_labels/")));
    // The canonical path is empty when the folder does not exist. It also resolves links in the
    // folder's own path, so that it can be compared with the resolved paths of the entries below.
    const QString root = folder.canonicalPath();
    QStringList pictures;
    if (root.isEmpty())
        return pictures;
    const QFileInfoList entries = folder.entryInfoList(
        {QStringLiteral("*.bmp"), QStringLiteral("*.png"), QStringLiteral("*.jpg"), QStringLiteral("*.jpeg")},
        QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& entry : entries) {
        // Only the folder's own regular files: no link leads elsewhere.
        const QFileInfo target(entry.canonicalFilePath());
        // A link to a picture in another folder resolves to a different parent and is left out; a
        // dangling link resolves to nothing and fails isFile.
        if (target.isFile() && target.absolutePath() == root)
            pictures << target.absoluteFilePath();
    }
    return pictures;
}

void SettingsSystemAndDiagnosticsPage::onCreatePage()
{
    getSettingsList()->clear();
    refreshSignalMapper();
    addSubMenu(SYS_DIAG_SUB_PAGE_SYS_INFO);
    addSubMenu(SYS_DIAG_SUB_PAGE_DATABASE_MEMORY);
    if (!legalPictures().isEmpty())
        addSubMenu(SYS_DIAG_SUB_PAGE_LEGAL);
    if (UserParams::instance()->getDisplaySelfTest())
        addSubMenu(SYS_DIAG_SUB_PAGE_SELF_TEST);
    connect(m_signalMapper, &QSignalMapper::mappedInt, this, &SettingsSystemAndDiagnosticsPage::onSubmenuSelected);
}

void SettingsSystemAndDiagnosticsPage::addSubMenu(SYSTEM_AND_DIAGNOSTICS_SUB_PAGES_T page)
{
    auto* row = new SettingsListSelectionSubMenuItem(SubPageStrings[page].item, this);
    getSettingsList()->addWidget(row);
    connect(row, &SettingsListSelectionSubMenuItem::clicked, m_signalMapper, qOverload<>(&QSignalMapper::map));
    m_signalMapper->setMapping(row, SubPageStrings[page].id);
}

void SettingsSystemAndDiagnosticsPage::onSubmenuSelected(int page)
{
    playSoundButtonClick();
    switch (page) {
    case SYS_DIAG_SUB_PAGE_SYS_INFO:
        gotoNextPage(new SettingsSystemInformationPage(this));
        break;
    case SYS_DIAG_SUB_PAGE_DATABASE_MEMORY:
        gotoNextPage(new SettingsDatabaseMemoryPage(this));
        break;
    case SYS_DIAG_SUB_PAGE_LEGAL:
        gotoNextPage(new SettingsLegalInformationPage(this));
        break;
    case SYS_DIAG_SUB_PAGE_SELF_TEST:
        // The self test is a screen of its own, so it is asked for by signal and not opened as a
        // sub-page.
        emit GotoScreen(CAL_WIZARD_STEPS_SELF_TEST_WHITE_INSTRUCTIONS_ID);
        break;
    default:
        break;
    }
}

void SettingsSystemAndDiagnosticsPage::onUpdatePage() {}

void SettingsSystemAndDiagnosticsPage::on_BtnBack_clicked()
{
    SettingsPage::on_BtnBack_clicked();
}
