#ifndef SETTINGSLANGUAGEPAGE_H
#define SETTINGSLANGUAGEPAGE_H

#include "SettingsPage.h"

class QEvent;

// The installed languages, each in its own font, the current one checked;
// a tap switches the whole interface to the language tapped.
class SettingsLanguagePage : public SettingsPage
{
    Q_OBJECT
public:
    explicit SettingsLanguagePage(QWidget* parent = nullptr);

public slots:
    void onUpdatePage() override;

protected slots:
    virtual void onCreatePage();
    virtual void onLanguageSelected(QString language);

protected:
    void changeEvent(QEvent* event) override;

private slots:
    void onTranslate();
};

#endif
