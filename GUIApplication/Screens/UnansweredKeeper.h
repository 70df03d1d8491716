#ifndef UNANSWEREDKEEPER_H
#define UNANSWEREDKEEPER_H

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVector>

class DaddyPanel;
class PopupPanel;
class QWidget;
class TextMessageRelay;

// Everything the operator has still to read or answer (the service's text
// message, the screen manager's notices, the upload notice), held from its
// arrival until its OK. Each lies over the top screen, as that screen's
// message box or one of its popups, in the order they came: the newest is
// on top. The screen manager tells it the top screen whenever that changes,
// and everything goes on to it, so nothing waits on a screen that is gone,
// covered or not yet made. The one listener of the service's text message;
// a newer text takes the place of the one not yet answered. It knows the
// screens it lays items on, nothing of the screen manager.
class UnansweredKeeper : public QObject
{
    Q_OBJECT
public:
    enum Kind { TextMessage, Notice, UploadNotice };

    // Its items are children of window, beside the screens.
    UnansweredKeeper(QWidget* window, QObject* parent);
    ~UnansweredKeeper() override;

    // A new item with its OK, on the top screen (or on the next one, when
    // none takes it now). The object name, when given, names it in the log
    // and the tests.
    PopupPanel* add(Kind kind, const QString& headerText, const QString& messageText,
                    const QString& objectName = QString());
    // The newest item of that kind not yet answered, or null.
    PopupPanel* find(Kind kind) const;

    // The screens of the stack, the top one first, as they are now: every
    // item goes on to the highest that has not asked to leave, in the order
    // they came (and waits while there is none).
    void follow(const QVector<DaddyPanel*>& screensTopFirst);
    // The screen leaves the stack: it lets go of the items now, which wait
    // for the next top screen.
    void takeFrom(DaddyPanel* screen);

signals:
    // The item is no longer kept: its OK was tapped (answered), or it went
    // another way, unread (its screen closed it). Told once, before the
    // popup is deleted; when unread it may be on its way to deletion
    // already, so the pointer only tells which item it was.
    void gone(PopupPanel* popup, UnansweredKeeper::Kind kind, bool answered);

private slots:
    void onTextRead(const QString& headerText, const QString& messageText);
    void onAnswered();

private:
    struct Item {
        QPointer<PopupPanel> popup;
        // Which item it is, also once the popup is being deleted.
        PopupPanel* key;
        Kind kind;
        // The screen it lies on; null while it waits for one.
        QPointer<DaddyPanel> holder;
    };

    // The screen items go on to now, if any.
    DaddyPanel* top() const;
    // Not closed by the screen it lies on, nor deleted.
    static bool isKept(const Item& item);
    // Those that are not are no longer kept.
    void prune();
    // Every item on the top screen, in order.
    void lineUp();
    void attach(Item& item, DaddyPanel* screen);
    static void release(Item& item);
    int indexOf(const PopupPanel* popup) const;
    void onDestroyed(PopupPanel* popup);

    QWidget* m_window;
    QVector<QPointer<DaddyPanel>> m_screens;
    QVector<Item> m_items;
    // Lives in the data manager's thread.
    QPointer<TextMessageRelay> m_relay;
};

#endif
