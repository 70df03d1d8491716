#ifndef SETTINGSPAGE_H
#define SETTINGSPAGE_H

#include "Instrument.h"
#include "ScreenIds.h"
#include "VelmarinPanel.h"

#include <QPointer>
#include <QStringList>

class FlickList;
class PopupPanel;
class QSignalMapper;
struct EditRefusal;

namespace Ui {
class SettingsPage;
}

// One page of the settings screen: a header with the back button, the
// page's icon and title over a list of rows. Pages only ask, through their
// signals, for sub-pages, popups and other screens; whoever stacks the pages
// owns all of those.
class SettingsPage : public VelmarinPanel
{
    Q_OBJECT
public:
    explicit SettingsPage(QWidget* parent = nullptr);
    SettingsPage(const QString& title, QWidget* parent);
    // The page is named "Settings" + title + "Page", the title as given.
    SettingsPage(const QString& title, const QString& iconPath, QWidget* parent);
    ~SettingsPage() override;

    void setTitle(const QString& title);
    void setIcon(const QString& iconPath);
    void setBackIcon(const QString& iconPath);
    void setBackButtonVisible(bool visible);
    FlickList* getSettingsList() const;
    void gotoNextPage(SettingsPage* page);
    // Writes what the operator changed on the page and has not sent yet
    // (the instrument is about to go down). What the service did not take,
    // as its notice says it; an empty message when everything went, or for a
    // page without such edits.
    virtual EditRefusal writeUnsentEdits();

signals:
    void GotoScreen(SCREEN_ID_T screenID);
    void nextPage(SettingsPage* page);
    void displayPopup(PopupPanel* popup);
    void closePopup(PopupPanel* popup);
    void previousPage();
    // The page went without Back with edits the service did not take (see
    // tellRefusalOnLeaving): its owner has the screen on top say so.
    void refusedOnLeaving(const QString& header, const QString& message);
    // The service refused a power command asked for on the page: its owner
    // has the instrument's notice of it said.
    void powerNotDone(POWER_T action);
    // A notice with only an OK for the operator (a change the service did
    // not take, a failed join): its owner has the screen manager keep it
    // until read, wherever the operator goes.
    void noticeForOperator(const QString& header, const QString& message);

public slots:
    // The back button and the list only; the page widget keeps its state.
    virtual void setEnabled(bool enabled);
    virtual void onUpdatePage() = 0;

protected slots:
    virtual void updateIconLocation();
    virtual void onGotoScreen(SCREEN_ID_T screenId);
    virtual void on_BtnBack_clicked();

protected:
    virtual void init();
    virtual void clearSignalMapper();
    virtual void refreshSignalMapper();
    // The notice that the service did not take a change (noticeForOperator);
    // a newer one replaces the one on the settings screen.
    void tellRefusal(const QString& header, const QString& message);
    // Back once the page's edits were written: with refusals (one sentence
    // each) the page stays, showing what the instrument holds under the
    // notice; without, it goes back.
    void backUnlessRefused(const QString& header, const QStringList& refusals);
    // For a page that goes without Back (its screen closed under it by the
    // go-home corner, the lock, the service's calibration request or online
    // mode): nothing of the page is left to show a refusal, so the screen on
    // top says it (refusedOnLeaving). Called from the page's destructor.
    void tellRefusalOnLeaving(const EditRefusal& refusal);

    QSignalMapper* m_signalMapper = nullptr;

private:
    Ui::SettingsPage* ui = nullptr;
};

#endif
