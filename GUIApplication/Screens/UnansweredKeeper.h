#ifndef UNANSWEREDKEEPER_H
#define UNANSWEREDKEEPER_H

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVector>

class DaddyPanel;
class PopupPanel;
class ScreenMaster;
class TextMessageRelay;

// Everything the operator has still to read or answer (the service's text
// message, the screen manager's notices, the upload notice, the notice that
// a job does not exist), held from its arrival until its OK. Each lies over
// the top screen of the stack, as that screen's message box or one of its
// popups, in the order they came: the newest is on top. Whenever the top
// screen changes they go on to the new one, so nothing waits on a screen
// that is gone, covered or not yet made. The one listener of the service's
// text message; a newer text takes the place of the one not yet answered.
class UnansweredKeeper : public QObject
{
    Q_OBJECT
public:
    enum Kind { TextMessage, Notice, UploadNotice, JobGoneNotice };

    explicit UnansweredKeeper(ScreenMaster* master);
    ~UnansweredKeeper() override;

    // A new item with its OK, on the top screen (or on the next one, when
    // none takes it now). The object name, when given, names it in the log
    // and the tests. saidBy: the screen whose refreshes wait for a job-gone
    // notice (holdsJobGoneNoticeOf), told of its OK.
    PopupPanel* add(Kind kind, const QString& headerText, const QString& messageText,
                    const QString& objectName = QString(), DaddyPanel* saidBy = nullptr);
    // The newest item of that kind not yet answered, or null.
    PopupPanel* find(Kind kind) const;
    // A notice that its job does not exist, said by this screen, is not answered.
    bool holdsJobGoneNoticeOf(const DaddyPanel* screen) const;
    // Oldest first.
    QVector<PopupPanel*> items() const;

    // The top screen may have changed: every item goes on to it, in the
    // order they came.
    void follow();
    // The screen leaves the stack: it lets go of the items now, which wait
    // for the next top screen.
    void takeFrom(DaddyPanel* screen);

signals:
    // Its OK was tapped; the item is no longer kept.
    void answered(PopupPanel* popup, UnansweredKeeper::Kind kind);

private slots:
    void onTextRead(const QString& headerText, const QString& messageText);
    void onAnswered();

private:
    struct Item {
        QPointer<PopupPanel> popup;
        Kind kind;
        // The screen it lies on; null while it waits for one.
        QPointer<DaddyPanel> holder;
        QPointer<DaddyPanel> saidBy;
    };

    // Not closed by the screen it lies on, nor deleted.
    static bool isKept(const Item& item);
    // Those that are not are no longer kept.
    void prune();
    void attach(Item& item, DaddyPanel* screen);
    static void release(Item& item);
    int indexOf(const PopupPanel* popup) const;

    ScreenMaster* m_master;
    QVector<Item> m_items;
    // Lives in the data manager's thread.
    QPointer<TextMessageRelay> m_relay;
};

#endif
