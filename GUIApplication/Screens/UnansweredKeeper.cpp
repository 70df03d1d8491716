#include "UnansweredKeeper.h"

#include "ConnectByName.h"
#include "DaddyPanel.h"
#include "DataManager.h"
#include "Logging.h"
#include "TextMessageRelay.h"

#include <QCoreApplication>

UnansweredKeeper::UnansweredKeeper(QWidget* window, QObject* parent)
    : QObject(parent)
    , m_window(window)
    , m_relay(new TextMessageRelay(DataManager::instance()))
{
    connect(m_relay, &TextMessageRelay::textRead, this, &UnansweredKeeper::onTextRead);
}

UnansweredKeeper::~UnansweredKeeper()
{
    if (m_relay)
        m_relay->deleteLater();
}

void UnansweredKeeper::onTextRead(const QString& headerText, const QString& messageText)
{
    add(TextMessage, headerText, messageText);
}

PopupPanel* UnansweredKeeper::add(Kind kind, const QString& headerText, const QString& messageText,
                                  const QString& objectName)
{
    // Older texts are let go only once the new one lies over the screen: a
    // screen uncovered between them would decide to run.
    QVector<Item> older;
    if (kind == TextMessage) {
        for (int i = m_items.size() - 1; i >= 0; --i) {
            if (m_items.at(i).kind == TextMessage)
                older.append(m_items.takeAt(i));
        }
    }
    auto letOlderGo = [this, &older] {
        for (Item& old : older) {
            release(old);
            if (old.popup)
                old.popup->deleteLater();
        }
    };
    // Texts as the screens' own: in their translation context.
    const QString ok = QCoreApplication::translate("DaddyPanel", "OK");
    // A notice named as the notification popup looks as one (a warning's
    // information icon); every other notice is an error.
    const bool notification = kind == TextMessage || objectName == QLatin1String("NotificationPopup");
    PopupPanel* popup = DaddyPanel::popupFactory().notificationPopup(
        m_window, notification ? DaddyPanelPopupFactory::Notification : DaddyPanelPopupFactory::Error, ok,
        headerText, messageText);
    if (!popup) {
        letOlderGo();
        return nullptr;
    }
    if (!objectName.isEmpty())
        popup->setObjectName(objectName);
    // Before the screen's own joining, so the item is let go before its screen closes it.
    ByName::connect(popup, "btnClicked()", this, "onAnswered()");
    // Deleted unread (its screen closed it): no longer kept, and told so.
    connect(popup, &QObject::destroyed, this, [this, popup] { onDestroyed(popup); });
    popup->hide();
    // It came now, whichever screen it is shown on.
    DaddyPanel::stampCover(popup);
    // Everything kept lies on one screen, in order, before the new one comes over it.
    lineUp();
    m_items.append(Item{popup, popup, kind, nullptr});
    if (DaddyPanel* screen = top())
        attach(m_items.last(), screen);
    letOlderGo();
    return popup;
}

bool UnansweredKeeper::isKept(const Item& item)
{
    if (!item.popup)
        return false;
    if (!item.holder)
        return true;
    return item.kind == TextMessage ? item.holder->messageBox() == item.popup
                                    : item.holder->popups().contains(item.popup.data());
}

PopupPanel* UnansweredKeeper::find(Kind kind) const
{
    for (int i = m_items.size() - 1; i >= 0; --i) {
        if (m_items.at(i).kind == kind && isKept(m_items.at(i)))
            return m_items.at(i).popup;
    }
    return nullptr;
}

int UnansweredKeeper::indexOf(const PopupPanel* popup) const
{
    for (int i = 0; i < m_items.size(); ++i) {
        if (m_items.at(i).popup == popup)
            return i;
    }
    return -1;
}

void UnansweredKeeper::prune()
{
    QVector<Item> dropped;
    for (int i = m_items.size() - 1; i >= 0; --i) {
        if (isKept(m_items.at(i)))
            continue;
        dropped.prepend(m_items.takeAt(i));
        if (dropped.first().popup)
            dropped.first().popup->deleteLater();
    }
    // Told once the list is whole again: a listener may ask it anything.
    for (const Item& item : qAsConst(dropped))
        emit gone(item.key, item.kind, false);
}

void UnansweredKeeper::onDestroyed(PopupPanel* popup)
{
    for (int i = 0; i < m_items.size(); ++i) {
        if (m_items.at(i).key != popup)
            continue;
        const Item item = m_items.takeAt(i);
        emit gone(item.key, item.kind, false);
        return;
    }
}

DaddyPanel* UnansweredKeeper::top() const
{
    for (const QPointer<DaddyPanel>& screen : m_screens) {
        if (screen && !screen->isCloseRequested())
            return screen;
    }
    return nullptr;
}

void UnansweredKeeper::attach(Item& item, DaddyPanel* screen)
{
    item.holder = screen;
    if (item.kind == TextMessage)
        screen->adoptMessageBox(item.popup);
    else
        screen->onAddPopup(item.popup);
}

void UnansweredKeeper::release(Item& item)
{
    DaddyPanel* holder = item.holder;
    item.holder = nullptr;
    if (!holder || !item.popup)
        return;
    if (item.kind == TextMessage) {
        if (holder->messageBox() == item.popup)
            holder->releaseMessageBox();
    } else {
        holder->releasePopup(item.popup);
    }
}

void UnansweredKeeper::follow(const QVector<DaddyPanel*>& screensTopFirst)
{
    m_screens.clear();
    for (DaddyPanel* screen : screensTopFirst)
        m_screens.append(screen);
    lineUp();
}

void UnansweredKeeper::lineUp()
{
    prune();
    DaddyPanel* top = this->top();
    if (!top)
        return;
    bool allOnTop = true;
    for (const Item& item : qAsConst(m_items))
        allOnTop = allOnTop && item.holder == top;
    if (allOnTop)
        return;
    // By pointer: a screen's reaction to its new cover may answer or add one.
    QVector<QPointer<PopupPanel>> order;
    for (const Item& item : qAsConst(m_items))
        order.append(item.popup);
    for (const QPointer<PopupPanel>& popup : qAsConst(order)) {
        const int i = indexOf(popup);
        if (!popup || i < 0)
            continue;
        if (m_items.at(i).holder == top)
            continue;
        const Kind kind = m_items.at(i).kind;
        release(m_items[i]);
        if (kind == TextMessage) {
            qCDebug(lcUi).noquote() << QStringLiteral("Message goes on to %1")
                                           .arg(QString::fromLatin1(top->metaObject()->className()));
        }
        const int at = indexOf(popup);
        if (at >= 0 && top == this->top())
            attach(m_items[at], top);
    }
}

void UnansweredKeeper::takeFrom(DaddyPanel* screen)
{
    for (Item& item : m_items) {
        if (screen && item.holder == screen)
            release(item);
    }
}

void UnansweredKeeper::onAnswered()
{
    auto* popup = qobject_cast<PopupPanel*>(sender());
    const int i = indexOf(popup);
    if (!popup || i < 0)
        return;
    Item item = m_items.takeAt(i);
    // Its screen closes it as any popup of its own, and decides again what
    // it runs; the text's box its screen closes by its own joining.
    if (item.kind != TextMessage) {
        if (item.holder && item.holder->popups().contains(popup)) {
            item.holder->onClosePopup(popup);
        } else {
            popup->hide();
            popup->deleteLater();
        }
    } else if (!item.holder || item.holder->messageBox() != popup) {
        popup->hide();
        popup->deleteLater();
    }
    emit gone(popup, item.kind, true);
}
