#ifndef DELETESAMPLEPOPUP_H
#define DELETESAMPLEPOPUP_H

#include "PopupPanel.h"

class SampleColorStrip;

namespace Ui {
class DeleteSamplePopup;
}

// Asks whether the active sample, shown by its colours and time, is to be
// deleted; reports the answer and leaves the closing to its owner.
class DeleteSamplePopup : public PopupPanel
{
    Q_OBJECT
public:
    explicit DeleteSamplePopup(QWidget* parent = nullptr);
    ~DeleteSamplePopup() override;

    // For tests.
    SampleColorStrip* colorStrip() const;

signals:
    void confirmClicked(PopupPanel* popup);
    void cancelClicked(PopupPanel* popup);

private slots:
    void onCancelClicked();
    void onConfirmClicked();

private:
    Ui::DeleteSamplePopup* ui;
};

#endif
