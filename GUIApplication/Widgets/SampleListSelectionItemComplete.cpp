/*
 * Builds the row from its form, with a message label that sizes itself to its text.
 */
#include "SampleListSelectionItemComplete.h"

#include "ui_SampleListSelectionItemComplete.h"

SampleListSelectionItemComplete::SampleListSelectionItemComplete(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::SampleListSelectionItemComplete)
{
    ui->setupUi(this);
    ui->labelMessage->setAutoSize(true);
}

SampleListSelectionItemComplete::~SampleListSelectionItemComplete()
{
    delete ui;
}
