/*
 * Shows a titled screen that can close itself. Constructors given a time start the shared timer
 * after init has connected it, while the plain LockScreen constructor leaves it stopped, so that
 * screen stays until something else closes it.
 */
#include "LockScreen.h"

#include "ui_LockScreen.h"

LockScreen::LockScreen(int ms, QWidget* parent)
    : DaddyPanel(parent)
    , ui(new Ui::LockScreen)
{
    init();
    killTimer.start(ms);
}

LockScreen::LockScreen(QWidget* parent)
    : DaddyPanel(parent)
    , ui(new Ui::LockScreen)
{
    init();
}

LockScreen::~LockScreen()
{
    delete ui;
}

void LockScreen::init()
{
    killTimer.setParent(this);
    connect(&killTimer, &QTimer::timeout, this, &LockScreen::onKillTimeout);
    ui->setupUi(this);
}

// The timer repeats; later timeouts find the screen closing and do nothing.
void LockScreen::onKillTimeout()
{
    CloseScreen();
}

void LockScreen::setTitle(const QString& title)
{
    ui->labelTextTitle->setText(title);
}

QString LockScreen::title() const
{
    return ui->labelTextTitle->text();
}

// Builds on the untimed base constructor and starts the inherited timer itself.
SyncScreen::SyncScreen(int ms, QWidget* parent)
    : LockScreen(parent)
{
    killTimer.start(ms);
    setTitle(tr("Syncing Job Data"));
}

SyncScreen::SyncScreen(QWidget* parent)
    : SyncScreen(kDefaultSelfCloseMs, parent)
{
}
