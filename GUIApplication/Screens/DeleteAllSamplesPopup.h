#ifndef DELETEALLSAMPLESPOPUP_H
#define DELETEALLSAMPLESPOPUP_H

#include "RestoreFactorySettingsPopup.h"

// The full-screen confirmation of clearing the database: the drag asks the
// data manager to delete every job, the overlay stays until it answers, and
// then the screen closes, or, when the service refused, stays and says so.
class DeleteAllSamplesPopup : public RestoreFactorySettingsPopup
{
    Q_OBJECT
public:
    explicit DeleteAllSamplesPopup(QWidget* parent);

    bool isWipeRequested() const { return m_wipeRequested; }

protected slots:
    void onConfirmed() override;
    virtual void onDataBaseWiped(bool wiped);

private:
    // Only the answer to this screen's own request counts.
    bool m_wipeRequested = false;
};

#endif
