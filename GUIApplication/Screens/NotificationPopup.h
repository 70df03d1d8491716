#ifndef NOTIFICATIONPOPUP_H
#define NOTIFICATIONPOPUP_H

#include "PopupPanel.h"

namespace Ui {
class NotificationPopup;
}

// A message with a header and one button. Pressing the button only signals:
// the owner closes the popup.
class NotificationPopup : public PopupPanel
{
    Q_OBJECT
public:
    explicit NotificationPopup(QWidget* parent = nullptr);
    ~NotificationPopup() override;

    void setHeaderText(const QString& text);
    void setMessageText(const QString& text);
    void setButtonText(const QString& text);
    void setIconResource(const QString& path);
    void setIconVisible(bool visible);

    QString headerText() const;
    QString messageText() const;
    QString buttonText() const;

signals:
    void btnClicked();

private slots:
    void onBtnClicked();

private:
    Ui::NotificationPopup* ui;
};

// A notification with the red alert icon.
class ErrorPopup : public NotificationPopup
{
    Q_OBJECT
public:
    explicit ErrorPopup(QWidget* parent = nullptr);
};

#endif
