/*
 * Wraps a form with one label, which is the sole store of the text: setText writes to it and text
 * reads it back.
 */
#include "KeypadNotification.h"

#include "ui_KeypadNotification.h"

KeypadNotification::KeypadNotification(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::KeypadNotification)
{
    ui->setupUi(this);
}

KeypadNotification::KeypadNotification(const QString& text, QWidget* parent)
    : KeypadNotification(parent)
{
    setText(text);
}

KeypadNotification::~KeypadNotification()
{
    delete ui;
}

void KeypadNotification::setText(const QString& text)
{
    ui->labelText->setText(text);
}

QString KeypadNotification::text() const
{
    return ui->labelText->text();
}
