/*
 * Keeps a pointer to the progress row, so that each update can rewrite its figures without
 * rebuilding the list.
 */
#ifndef SETTINGSDATABASEMEMORYPAGE_H
#define SETTINGSDATABASEMEMORYPAGE_H

#include "SettingsPage.h"

class SettingsListSelectionProgressItem;

// How full the sample memory is, and "Clear Database".
class SettingsDatabaseMemoryPage : public SettingsPage
{
    Q_OBJECT
public:
    explicit SettingsDatabaseMemoryPage(QWidget* parent = nullptr);

    SettingsListSelectionProgressItem* progressItem() const { return m_progressItem; }

public slots:
    // Needs the progress row, so onCreatePage must have run.
    void onUpdatePage() override;

protected slots:
    virtual void onCreatePage();
    virtual void onClearAllSamplesClicked();

private:
    SettingsListSelectionProgressItem* m_progressItem = nullptr;
};

#endif
