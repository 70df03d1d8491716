/*
 * Asks about deleting the active sample: the constructor fills the colour strip and time from the
 * data manager, and the buttons only report the answer by signal.
 */
#include "DeleteSamplePopup.h"
#include "ui_DeleteSamplePopup.h"

#include "DataManager.h"

DeleteSamplePopup::DeleteSamplePopup(QWidget* parent)
    : PopupPanel(parent)
    , ui(new Ui::DeleteSamplePopup)
{
    setObjectName(QStringLiteral("DeleteSamplePopup"));
    ui->setupUi(this);
    DataManager* data = DataManager::instance();
    ui->sampleColorStrip->setSampleIndex(int(data->getActiveSample()));
    const Sample sample = data->getActiveSampleObject();
    // Read once, on construction; without a valid sample the time label stays empty but the popup
    // still opens.
    ui->labelMessage->setText(sample.isSampleValid() ? sample.getTimeStampString() : QString());
    connect(ui->BtnCancel, &QPushButton::clicked, this, &DeleteSamplePopup::onCancelClicked);
    connect(ui->BtnConfirm, &QPushButton::clicked, this, &DeleteSamplePopup::onConfirmClicked);
}

DeleteSamplePopup::~DeleteSamplePopup()
{
    delete ui;
}

SampleColorStrip* DeleteSamplePopup::colorStrip() const
{
    return ui->sampleColorStrip;
}

void DeleteSamplePopup::onCancelClicked()
{
    playSoundButtonClick();
    emit cancelClicked(this);
}

void DeleteSamplePopup::onConfirmClicked()
{
    playSoundButtonClick();
    // The popup deletes nothing itself; acting on the sample is left to the receiver.
    emit confirmClicked(this);
}
