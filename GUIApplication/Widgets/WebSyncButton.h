/*
 * Declares a flickable row that carries its text in a form label and translates itself again when
 * the language changes.
 */
#ifndef WEBSYNCBUTTON_H
#define WEBSYNCBUTTON_H

#include "FlickButton.h"

namespace Ui {
class WebSyncButton;
}

// The list row "Send All Jobs To Server".
class WebSyncButton : public FlickButton
{
    Q_OBJECT
public:
    explicit WebSyncButton(QWidget* parent = nullptr);
    ~WebSyncButton() override;

    void SetText(const QString& text);
    QString labelText() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    // Owned by the row and deleted in its destructor.
    Ui::WebSyncButton* ui;
};

#endif
