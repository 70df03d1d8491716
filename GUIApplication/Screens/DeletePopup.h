#ifndef DELETEPOPUP_H
#define DELETEPOPUP_H

#include "PopupPanel.h"

namespace Ui {
class DeletePopup;
}

// A question with a confirm and a cancel button; the owner decides and closes.
class DeletePopup : public PopupPanel
{
    Q_OBJECT
public:
    explicit DeletePopup(QWidget* parent = nullptr);
    ~DeletePopup() override;

    void setHeaderText(const QString& text);
    void setMessageText(const QString& text);
    void setCancelButtonText(const QString& text);
    void setConfirmButtonText(const QString& text);

signals:
    void confirmClicked(PopupPanel* popup);
    void cancelClicked(PopupPanel* popup);

private slots:
    void onCancelClicked();
    void onConfirmClicked();

private:
    Ui::DeletePopup* ui;
};

#endif
