/*
 * Shows a fixed error text with one button, sends out a job update and plays the error sound while
 * it is built, and goes home when the button is pressed.
 */
#include "SadPuppyScreen.h"

#include "GUIAPI.h"

#include "ui_SadPuppyScreen.h"

SadPuppyScreen::SadPuppyScreen(QWidget* parent)
    : DaddyPanel(parent)
    , ui(new Ui::SadPuppyScreen)
{
    ui->setupUi(this);
    API_SignalMaster::instance()->emitJobUpdate();
    // Set after setupUi(), which would otherwise overwrite these texts with the form's.
    ui->labelTextTitle->setText(tr("Error"));
    ui->labelTextSummary->setText(tr("An error has occurred, please reboot the instrument"));
    ui->Btn->setText(tr("OK"));
    playSoundErrorApocalypse();
}

SadPuppyScreen::~SadPuppyScreen()
{
    delete ui;
}

void SadPuppyScreen::on_Btn_clicked()
{
    playSoundButtonClick();
    onGoHome();
}

QString SadPuppyScreen::title() const
{
    return ui->labelTextTitle->text();
}

QString SadPuppyScreen::message() const
{
    return ui->labelTextSummary->text();
}

QString SadPuppyScreen::buttonText() const
{
    return ui->Btn->text();
}
