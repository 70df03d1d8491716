/*
 * Fills a panel of labels, once in the constructor, with the serial number, versions, device
 * details and web address. Each query is checked on its own, so a failed one blanks its own labels
 * and leaves the others filled. Nothing refreshes the labels later; changed values need a new
 * panel.
 */
#include "SettingsListSelectionSystemInfo.h"

#include "SystemAPI.h"
#include "SystemOutCommands.h"

#include "ui_SettingsListSelectionSystemInfo.h"

namespace {
// Clears the text after a failed call, so nothing the call may have left in it is shown.
QString version(VERSION_TYPE_T type)
{
    QString text;
    if (CmdOut_GetVersion(type, text) != STATUS_OK)
        text.clear();
    return text;
}
} // namespace

SettingsListSelectionSystemInfo::SettingsListSelectionSystemInfo(QWidget* parent)
    : ClickableLabel(parent)
    , ui(new Ui::SettingsListSelectionSystemInfo)
{
    ui->setupUi(this);
    // The values come from the service: shown as they are, never as markup.
    const QList<QLabel*> labels = findChildren<QLabel*>();
    for (QLabel* label : labels)
        label->setTextFormat(Qt::PlainText);

    QString serial;
    if (CmdOut_GetSerialNum(serial) != STATUS_OK)
        serial.clear();
    ui->lblSerialNumber->setText(serial);
    ui->lblServerFirmwareVersion->setText(version(VERSION_SERVER));
    DEVICE_INFO_T info;
    // Four labels hang on this one call; replacing the whole structure blanks them together.
    if (CmdOut_GetDeviceInfo(info) != STATUS_OK)
        info = DEVICE_INFO_T();
    ui->lblModelType->setText(info.instrumentModel);
    ui->lblCertificationDate->setText(info.certificationDate);
    ui->lblWhiteReferenceTile->setText(info.whitetileSerialNum);
    ui->lblPartNumber->setText(info.partNumber);
    ui->lblGUIVersion->setText(version(VERSION_GUI));
    ui->lblKernelVersion->setText(version(VERSION_KERNAL));
    ui->lblBootloaderVersion->setText(version(VERSION_BOOTLOADER));

    PARAMETER_CONTENT_TYPES address;
    // The string is looked at only after a successful read. Title and address are shown or hidden
    // together, so no title stands without its value.
    const bool haveAddress = SysAPI_GetParameter(PARAMETER_WEBSERVER_ADDRESS, address)
        && !address.parameterString.isEmpty();
    ui->lblServerURLTitle->setVisible(haveAddress);
    ui->lblServerURL->setVisible(haveAddress);
    if (haveAddress)
        ui->lblServerURL->setText(address.parameterString);
}

SettingsListSelectionSystemInfo::~SettingsListSelectionSystemInfo()
{
    delete ui;
}
