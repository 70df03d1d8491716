/*
 * Builds a flick row from its form with a normal and a pressed picture, and keeps the name only in
 * the form's label, so getText() gives back what setText() last put there.
 */
#include "SettingsListSelectionSubMenuItem.h"

#include "ui_SettingsListSelectionSubMenuItem.h"

SettingsListSelectionSubMenuItem::SettingsListSelectionSubMenuItem(const QString& text, QWidget* parent)
    : FlickButton(parent)
    , ui(new Ui::SettingsListSelectionSubMenuItem)
{
    ui->setupUi(this);
    setBackground(QStringLiteral(":/Assets/cell_62px.png"));
    setPressedBackground(QStringLiteral(":/Assets/cell_62px_hit.png"));
    setText(text);
}

SettingsListSelectionSubMenuItem::~SettingsListSelectionSubMenuItem()
{
    // The form object has no Qt parent, so the row that made it deletes it.
    delete ui;
}

void SettingsListSelectionSubMenuItem::setText(const QString& text)
{
    ui->labelText->setText(text);
}

QString SettingsListSelectionSubMenuItem::getText() const
{
    return ui->labelText->text();
}
