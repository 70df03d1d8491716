#ifndef SETTINGSLEGALINFORMATIONPAGE_H
#define SETTINGSLEGALINFORMATIONPAGE_H

#include "SettingsPage.h"

// The regulatory label pictures found on the device, one under the other
// at the page's width.
class SettingsLegalInformationPage : public SettingsPage
{
    Q_OBJECT
public:
    // A picture larger than this is not decoded (a label is a few hundred pixels).
    static constexpr int kMaxPictureSide = 4096;

    explicit SettingsLegalInformationPage(QWidget* parent = nullptr);

public slots:
    void onUpdatePage() override;

protected slots:
    virtual void onCreatePage();
};

#endif
