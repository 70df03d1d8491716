/*
 * Switches between a letters page and a numbers page and passes the keys of both on through one
 * signal, with space sent as an ordinary key and delete as a signal of its own.
 */
#include "Keypad.h"

#include "ui_Keypad.h"

Keypad::Keypad(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::Keypad)
{
    ui->setupUi(this);
    ui->keypadLetters->show();
    ui->keypadNumbers->hide();
    connect(ui->keypadLetters, &KeypadLetters::keyClicked, this, &Keypad::onKeyClicked);
    connect(ui->keypadNumbers, &KeypadNumbers::keyClicked, this, &Keypad::onKeyClicked);
}

Keypad::~Keypad()
{
    delete ui;
}

void Keypad::on_BtnNumLetter_clicked()
{
    // The button's text names the page the next press will bring, not the one on show.
    if (ui->keypadLetters->isHidden()) {
        ui->keypadLetters->show();
        ui->keypadNumbers->hide();
        ui->BtnNumLetter->setText(QStringLiteral("123"));
    } else {
        ui->keypadLetters->hide();
        ui->keypadNumbers->show();
        ui->BtnNumLetter->setText(QStringLiteral("ABC"));
    }
}

void Keypad::on_BtnDelete_clicked()
{
    emit deleteClicked();
}

void Keypad::on_BtnSpace_clicked()
{
    emit keyClicked(QStringLiteral(" "));
}

void Keypad::onKeyClicked(QString keyText)
{
    emit keyClicked(keyText);
}
