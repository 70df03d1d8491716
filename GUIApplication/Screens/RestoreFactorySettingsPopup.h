#ifndef RESTOREFACTORYSETTINGSPOPUP_H
#define RESTOREFACTORYSETTINGSPOPUP_H

#include "DaddyPanel.h"

#include <QPointer>

#include "NotificationPopup.h"

namespace Ui {
class RestoreFactorySettingsPopup;
}

// The full-screen confirmation of the factory reset: the knob dragged once
// around the ring sends it. A refused reset keeps the screen and says so.
class RestoreFactorySettingsPopup : public DaddyPanel
{
    Q_OBJECT
public:
    explicit RestoreFactorySettingsPopup(QWidget* parent);
    ~RestoreFactorySettingsPopup() override;

    void setTitle(const QString& text);
    void setDescription(const QString& text);
    void setInstructions(const QString& text);

    // The refusal this screen said, until read (the screen manager keeps it
    // on the top screen); null when there is none.
    NotificationPopup* failurePopup() const { return m_failure; }

protected slots:
    virtual void on_BtnBack_clicked();
    virtual void onConfirmed();

protected:
    // Has the refusal said; this screen stays.
    void showFailure(const QString& header, const QString& message);

private:
    Ui::RestoreFactorySettingsPopup* ui;
    QPointer<NotificationPopup> m_failure;
};

#endif
