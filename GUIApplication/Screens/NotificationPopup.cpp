/*
 * Fills the generated form with the caller's texts and icon, and turns a press of its one button
 * into a sound followed by btnClicked(). The texts live only in the form's widgets, so the getters
 * read back what is on display. ErrorPopup builds on the finished base popup and changes just its
 * name and icon.
 */
#include "NotificationPopup.h"

#include "ui_NotificationPopup.h"

#include <QPixmap>

NotificationPopup::NotificationPopup(QWidget* parent)
    : PopupPanel(parent)
    , ui(new Ui::NotificationPopup)
{
    setObjectName(QStringLiteral("NotificationPopup"));
    ui->setupUi(this);
    // Connected by hand: the slot's name lacks the on_object_signal pattern that setupUi()
    // connects by itself.
    connect(ui->Btn, &QPushButton::clicked, this, &NotificationPopup::onBtnClicked);
}

NotificationPopup::~NotificationPopup()
{
    delete ui;
}

void NotificationPopup::onBtnClicked()
{
    playSoundButtonClick();
    emit btnClicked();
}

// Header and message are shown as plain text: the service's message box
// passes on text we do not control, which must never be taken as markup.
void NotificationPopup::setHeaderText(const QString& text)
{
    ui->labelTextTitle->setText(text);
}

void NotificationPopup::setMessageText(const QString& text)
{
    ui->labelTextSummary->setText(text);
}

void NotificationPopup::setButtonText(const QString& text)
{
    ui->Btn->setText(text);
}

void NotificationPopup::setIconResource(const QString& path)
{
    // A path that cannot be loaded gives a null pixmap, which leaves the label without an image.
    ui->labelIcon->setPixmap(QPixmap(path));
}

void NotificationPopup::setIconVisible(bool visible)
{
    ui->labelIcon->setVisible(visible);
}

QString NotificationPopup::headerText() const
{
    return ui->labelTextTitle->text();
}

QString NotificationPopup::messageText() const
{
    return ui->labelTextSummary->text();
}

QString NotificationPopup::buttonText() const
{
    return ui->Btn->text();
}

ErrorPopup::ErrorPopup(QWidget* parent)
    : NotificationPopup(parent)
{
    setObjectName(QStringLiteral("ErrorPopup"));
    setIconResource(QStringLiteral(":/Assets/alert_popup_red_icon.png"));
}
