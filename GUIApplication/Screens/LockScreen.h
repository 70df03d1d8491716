#ifndef LOCKSCREEN_H
#define LOCKSCREEN_H

#include "DaddyPanel.h"

#include <QTimer>

namespace Ui {
class LockScreen;
}

// A full-screen title with a busy spinner, optionally closing itself after
// a time: the lock screen of the stack and the screens' overlays.
class LockScreen : public DaddyPanel
{
    Q_OBJECT
public:
    LockScreen(int ms, QWidget* parent);
    explicit LockScreen(QWidget* parent = nullptr);
    ~LockScreen() override;

    void setTitle(const QString& title);
    QString title() const;
    const QTimer* selfCloseTimer() const { return &killTimer; }

protected:
    QTimer killTimer;

private slots:
    void onKillTimeout();

private:
    void init();

    Ui::LockScreen* ui;
};

// The lock screen titled "Syncing Job Data" that closes itself, after
// 1500 ms unless told otherwise.
class SyncScreen : public LockScreen
{
    Q_OBJECT
public:
    static constexpr int kDefaultSelfCloseMs = 1500;

    SyncScreen(int ms, QWidget* parent);
    explicit SyncScreen(QWidget* parent = nullptr);
};

#endif
