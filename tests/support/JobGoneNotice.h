#ifndef JOBGONENOTICE_H
#define JOBGONENOTICE_H

// A screen that was asked to act on a job gone since it was shown says so:
// it is the top screen and shows one popup, the notice that the job does
// not exist, shown and what a tap at its centre reaches.

#include "CoverCheck.h"
#include "DaddyPanel.h"
#include "NotificationPopup.h"
#include "ScreenMaster.h"

namespace TestSupport {

// Empty when it holds, with the notice in *notice; else what is wrong.
inline QString jobGoneNoticeFault(const ScreenMaster& master, const DaddyPanel* screen, NotificationPopup** notice)
{
    *notice = nullptr;
    if (!screen || master.currentScreen() != screen)
        return QStringLiteral("the screen is not the top one");
    const QVector<PopupPanel*> popups = screen->popups();
    if (popups.size() != 1)
        return QStringLiteral("%1 popups instead of the notice alone").arg(popups.size());
    auto* shown = qobject_cast<NotificationPopup*>(popups.first());
    if (!shown)
        return QStringLiteral("the popup is no notice");
    if (shown->messageText() != QLatin1String("The job does not exist"))
        return QStringLiteral("the notice says \"%1\"").arg(shown->messageText());
    const QString cover = coverFault(master);
    if (!cover.isEmpty())
        return cover;
    *notice = shown;
    return QString();
}

} // namespace TestSupport

#endif
