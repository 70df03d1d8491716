/*
 * Asks for the whole database to be cleared and waits for the result. Confirming sets
 * m_wipeRequested, raises the sync overlay and emits the delete-all request; the data manager's
 * DataBaseWiped signal ends the wait with success or failure.
 */
#include "DeleteAllSamplesPopup.h"

#include "DataManager.h"
#include "GUIAPI.h"

#include <QPointer>

DeleteAllSamplesPopup::DeleteAllSamplesPopup(QWidget* parent)
    : RestoreFactorySettingsPopup(parent)
{
    setObjectName(QStringLiteral("DeleteAllSamplesPopup"));
    setTitle(tr("Clear Database"));
    setDescription(tr("Are you sure you want to clear the database, this will delete all samples and jobs from the "
                      "instrument?"));
    connect(DataManager::instance(), &DataManager::DataBaseWiped, this, &DeleteAllSamplesPopup::onDataBaseWiped);
}

void DeleteAllSamplesPopup::onConfirmed()
{
    if (m_wipeRequested)
        return;
    m_wipeRequested = true;
    // The overlay processes events while it comes up.
    QPointer<DeleteAllSamplesPopup> self(this);
    onShowSyncScreen();
    if (!self)
        return;
    API_SignalMaster::instance()->emitJobDeleteAll();
}

void DeleteAllSamplesPopup::onDataBaseWiped(bool wiped)
{
    if (!m_wipeRequested)
        return;
    // Reset before the result is handled, so that after a failure the operator can confirm again
    // on the same screen.
    m_wipeRequested = false;
    onCloseSyncScreen();
    if (!wiped) {
        showFailure(tr("Clear Database Failed"), tr("The database could not be cleared."));
        return;
    }
    CloseScreen();
}
