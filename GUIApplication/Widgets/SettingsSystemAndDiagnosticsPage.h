#ifndef SETTINGSSYSTEMANDDIAGNOSTICSPAGE_H
#define SETTINGSSYSTEMANDDIAGNOSTICSPAGE_H

#include "Instrument.h"
#include "SettingsPage.h"

typedef enum _SYSTEM_AND_DIAGNOSTICS_SUB_PAGES_T {
    SYS_DIAG_SUB_PAGE_SYS_INFO = 0,
    SYS_DIAG_SUB_PAGE_DATABASE_MEMORY = 1,
    SYS_DIAG_SUB_PAGE_BATTERY_STATUS = 2,
    SYS_DIAG_SUB_PAGE_EXIT = 3,
    SYS_DIAG_SUB_PAGE_LEGAL = 4,
    SYS_DIAG_SUB_PAGE_SELF_TEST = 5,
    NUM_SYSTEM_AND_DIAGNOSTICS_SUB_PAGES = 6
} SYSTEM_AND_DIAGNOSTICS_SUB_PAGES_T;

// The system and diagnostics sub-menu: system information, database and
// memory, the legal labels when the device has pictures of them, and the
// self test when it is offered.
class SettingsSystemAndDiagnosticsPage : public SettingsPage
{
    Q_OBJECT
public:
    explicit SettingsSystemAndDiagnosticsPage(QWidget* parent = nullptr);

    // The label pictures the legal page shows, in the folder's order.
    static QStringList legalPictures();

public slots:
    void onUpdatePage() override;
    void onSubmenuSelected(int page);

protected slots:
    void on_BtnBack_clicked() override;
    virtual void onCreatePage();

private:
    void addSubMenu(SYSTEM_AND_DIAGNOSTICS_SUB_PAGES_T page);

    StringLookupTableItem SubPageStrings[NUM_SYSTEM_AND_DIAGNOSTICS_SUB_PAGES];
};

#endif
