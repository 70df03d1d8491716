/*
 * Shows a list row whose text lives in the form's own label: SetText() and labelText() both go
 * there, not to the button's text. On a language change the form is translated again before the
 * base class handles the event.
 */
#include "WebSyncButton.h"

#include "ui_WebSyncButton.h"

#include <QEvent>

WebSyncButton::WebSyncButton(QWidget* parent)
    : FlickButton(parent)
    , ui(new Ui::WebSyncButton)
{
    ui->setupUi(this);
    setBackground(QStringLiteral(":/Assets/cell_blue_85px.png"));
    setPressedBackground(QStringLiteral(":/Assets/cell_85px_hit.png"));
}

WebSyncButton::~WebSyncButton()
{
    delete ui;
}

void WebSyncButton::SetText(const QString& text)
{
    ui->labelText->setText(text);
}

QString WebSyncButton::labelText() const
{
    return ui->labelText->text();
}

void WebSyncButton::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
    FlickButton::changeEvent(event);
}
