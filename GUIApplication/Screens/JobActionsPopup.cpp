/*
 * Shows the actions for the active job and turns a tap into a click sound followed by a signal or
 * by closing. The constructor does nearly all the work: it wires the buttons, copies the active
 * job, fills the labels and then picks one of the layouts by whether that job is complete. The
 * popup changes no job data itself; whoever connects to its signals acts, reading job() for the
 * job meant.
 */
#include "JobActionsPopup.h"

#include "DataManager.h"
#include "JobListSelectionItem.h"
#include "UserParams.h"
#include "ui_JobActionsPopup.h"

JobActionsPopup::JobActionsPopup(QWidget* parent)
    : PopupPanel(parent)
    , ui(new Ui::JobActionsPopup)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("JobActionsPopup"));
    ui->BtnSync->hide();

    // The sound first; nothing of the popup is touched after the emit, since
    // the receiver closes it.
    auto relay = [this](void (JobActionsPopup::*signal)()) {
        return [this, signal] {
            playSoundButtonClick();
            emit(this->*signal)();
        };
    };
    connect(ui->BtnViewEditStart, &QPushButton::clicked, this, relay(&JobActionsPopup::jobViewEditStart));
    connect(ui->BtnCopy, &QPushButton::clicked, this, relay(&JobActionsPopup::copyJob));
    connect(ui->BtnSync, &QPushButton::clicked, this, relay(&JobActionsPopup::syncJob));
    connect(ui->BtnDelete, &QPushButton::clicked, this, relay(&JobActionsPopup::deleteJob));
    connect(ui->BtnCancel, &QPushButton::clicked, this, [this] {
        playSoundButtonClick();
        onClosePopup();
    });

    for (XPushButton* button : {ui->BtnCancel, ui->BtnCopy, ui->BtnDelete, ui->BtnViewEditStart, ui->BtnSync})
        button->setDebounceTime(kButtonDebounceMs);

    DataManager* data = DataManager::instance();
    m_job = data->getActiveJobObject();
    const Job& job = m_job;
    ui->labelName->setText(job.getDisplayName());
    ui->labelTags->setText(jobTagsText(job));

    if (job.isJobComplete()) {
        ui->labelCompleted->setText(job.getDateCompletedString());
        // Checked once, at construction: a later Wi-Fi change neither shows nor hides Sync. The
        // fifth button is fitted by using 36-pixel buttons every 45 pixels, from 186 to 366.
        if (data->getSystemStatus().getWifiState() == WIFI_STATUS_CONNECTED && UserParams::instance()->getAllowSync()) {
            ui->BtnSync->show();
            ui->BtnViewEditStart->setGeometry(30, 186, 260, 36);
            ui->BtnCopy->setGeometry(30, 231, 260, 36);
            ui->BtnSync->setGeometry(30, 276, 260, 36);
            ui->BtnDelete->setGeometry(30, 321, 260, 36);
            ui->BtnCancel->setGeometry(30, 366, 260, 36);
        }
    } else {
        ui->labelCompleted->hide();
        ui->BtnDelete->hide();
        ui->BtnDelete->setEnabled(false);
        ui->BtnViewEditStart->setText(tr("Execute Job"));
        // Three buttons remain, so they are 48 high every 56 pixels; the last ends at 326 + 48 =
        // 374, inside the background's end at 98 + 285 = 383.
        ui->labelPopupBackGround->setGeometry(20, 98, 280, 285);
        ui->labelName->setGeometry(30, 100, 260, 41);
        ui->labelTags->setGeometry(30, 145, 260, 41);
        ui->BtnViewEditStart->setGeometry(30, 214, 260, 48);
        ui->BtnCopy->setGeometry(30, 270, 260, 48);
        ui->BtnCancel->setGeometry(30, 326, 260, 48);
    }
}

JobActionsPopup::~JobActionsPopup()
{
    delete ui;
}
