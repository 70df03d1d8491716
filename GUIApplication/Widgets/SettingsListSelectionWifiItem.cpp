/*
 * Shows one network as a row of labels that the page fills piece by piece: name, status, icon,
 * signal picture and delete icon. The network description is stored beside them and is not drawn
 * from, so the page keeps the two in step. A tap on the delete label leaves as deleteClicked(),
 * apart from the row's own click.
 */
#include "SettingsListSelectionWifiItem.h"

#include "ui_SettingsListSelectionWifiItem.h"

SettingsListSelectionWifiItem::SettingsListSelectionWifiItem(QWidget* parent)
    : FlickButton(parent)
    , ui(new Ui::SettingsListSelectionWifiItem)
{
    ui->setupUi(this);
    setBackground(QStringLiteral(":/Assets/cell_85px.png"));
    // A new row gives no pressed feedback until the page calls setClickable(true).
    setClickable(false);
    connect(ui->labelDelete, &ClickableLabel::clicked, this, &SettingsListSelectionWifiItem::deleteClicked);
}

SettingsListSelectionWifiItem::~SettingsListSelectionWifiItem()
{
    delete ui;
}

void SettingsListSelectionWifiItem::setBtnSettingText(const QString& text)
{
    ui->labelSetting->setText(text);
}

void SettingsListSelectionWifiItem::setBtnStatusText(const QString& text)
{
    ui->labelStatus->setText(text);
}

QString SettingsListSelectionWifiItem::getBtnSettingText() const
{
    return ui->labelSetting->text();
}

QString SettingsListSelectionWifiItem::getBtnStatusText() const
{
    return ui->labelStatus->text();
}

void SettingsListSelectionWifiItem::setBtnIcon(const QPixmap& icon)
{
    ui->labelIcon->setPixmap(icon);
}

// A path that cannot be loaded gives a null pixmap, which leaves the icon label empty.
void SettingsListSelectionWifiItem::setBtnIcon(const QString& iconPath)
{
    setBtnIcon(QPixmap(iconPath));
}

void SettingsListSelectionWifiItem::showWifiIcon(bool show)
{
    ui->labelIcon->setVisible(show);
}

// Hiding the label also takes away the tap that leads to deleteClicked().
void SettingsListSelectionWifiItem::showDeleteIcon(bool show)
{
    ui->labelDelete->setVisible(show);
}

// Level 0 still has a picture, the plain icon without bars. WIFI_LEVEL_NOT_CONNECTED (4) and any
// other value fall to the default and empty the label.
void SettingsListSelectionWifiItem::setWifiState(WIFI_LEVEL_T level)
{
    switch (level) {
    case WIFI_LEVEL_0:
        ui->labelWifiState->setPixmap(QPixmap(QStringLiteral(":/Assets/settings_wifi_icon.png")));
        break;
    case WIFI_LEVEL_1:
        ui->labelWifiState->setPixmap(QPixmap(QStringLiteral(":/Assets/settings_wifi_1bar.png")));
        break;
    case WIFI_LEVEL_2:
        ui->labelWifiState->setPixmap(QPixmap(QStringLiteral(":/Assets/settings_wifi_2bar.png")));
        break;
    case WIFI_LEVEL_3:
        ui->labelWifiState->setPixmap(QPixmap(QStringLiteral(":/Assets/settings_wifi_3bar.png")));
        break;
    default:
        ui->labelWifiState->clear();
        break;
    }
}

void SettingsListSelectionWifiItem::setClickable(bool clickable)
{
    if (clickable)
        setPressedBackground(QStringLiteral(":/Assets/cell_85px_hit.png"));
    else
        clearPressedBackground();
}

// Touches no label: a row given another network also needs its name, status and level set again.
void SettingsListSelectionWifiItem::setNetworkDescription(const NETWORK_DESCRIPTION_T& networkDescription)
{
    m_NetworkDescription = networkDescription;
}

// Returns a copy, so changing the result does not change the row.
NETWORK_DESCRIPTION_T SettingsListSelectionWifiItem::getNetworkDescription() const
{
    return m_NetworkDescription;
}

void SettingsListSelectionWifiItem::sendClick()
{
    FlickButton::sendClick();
}
