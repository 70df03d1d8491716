/*
 * Fills a settings row made of two icons and two texts, all kept in the form's labels, so the text
 * getters return what the row shows. setupUi has to come first in the constructor, since it
 * creates those labels. The row starts with pressed feedback on.
 */
#include "SettingsListSelectionItem.h"

#include "ui_SettingsListSelectionItem.h"

SettingsListSelectionItem::SettingsListSelectionItem(QWidget* parent)
    : FlickButton(parent)
    , ui(new Ui::SettingsListSelectionItem)
{
    ui->setupUi(this);
    setBackground(QStringLiteral(":/Assets/cell_85px.png"));
    setClickable(true);
}

SettingsListSelectionItem::~SettingsListSelectionItem()
{
    delete ui;
}

void SettingsListSelectionItem::setBtnIcon(const QPixmap& icon)
{
    ui->labelIcon->setPixmap(icon);
}

void SettingsListSelectionItem::setBtnIcon(const QString& iconPath)
{
    // A path that cannot be loaded gives a null pixmap, so the icon turns blank without an error.
    setBtnIcon(QPixmap(iconPath));
}

void SettingsListSelectionItem::setArrowIcon(const QPixmap& icon)
{
    ui->labelArrow->setPixmap(icon);
}

void SettingsListSelectionItem::setArrowIcon(const QString& iconPath)
{
    setArrowIcon(QPixmap(iconPath));
}

void SettingsListSelectionItem::setBtnSettingText(const QString& text)
{
    ui->labelSetting->setText(text);
}

void SettingsListSelectionItem::setBtnStatusText(const QString& text)
{
    ui->labelStatus->setText(text);
}

QString SettingsListSelectionItem::getBtnSettingText() const
{
    return ui->labelSetting->text();
}

QString SettingsListSelectionItem::getBtnStatusText() const
{
    return ui->labelStatus->text();
}

void SettingsListSelectionItem::setClickable(bool clickable)
{
    if (clickable)
        setPressedBackground(QStringLiteral(":/Assets/cell_85px_hit.png"));
    else
        clearPressedBackground();
}

void SettingsListSelectionItem::showArrow(bool show)
{
    // Hides the label but keeps its picture, so the arrow can come back without another
    // setArrowIcon.
    ui->labelArrow->setVisible(show);
}
