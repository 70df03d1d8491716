/*
 * Turns each button click into one signal for the owner and keeps no record of the choice.
 */
#include "TerminateJobPopup.h"

#include "ui_TerminateJobPopup.h"

TerminateJobPopup::TerminateJobPopup(QWidget* parent)
    : PopupPanel(parent)
    , ui(new Ui::TerminateJobPopup)
{
    setObjectName(QStringLiteral("TerminateJobPopup"));
    // Also connects the on_..._clicked slots by object name, so a renamed button or slot loses its
    // click.
    ui->setupUi(this);
}

TerminateJobPopup::~TerminateJobPopup()
{
    delete ui;
}

void TerminateJobPopup::on_BtnStoreAverage_clicked()
{
    emit averageJob();
}

void TerminateJobPopup::on_BtnRestartJob_clicked()
{
    emit restartJob();
}

void TerminateJobPopup::on_BtnCancel_clicked()
{
    emit closePopup(this);
}
