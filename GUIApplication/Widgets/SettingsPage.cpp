/*
 * Builds the shared frame of a settings page from its form and turns what happens on it into
 * signals. SettingsNavigator acts on previousPage and nextPage by sliding and stacking pages, and
 * relays the notices onward. Refused edits take one of two ways out: backUnlessRefused while the
 * page is still up, tellRefusalOnLeaving once it is being destroyed.
 */
#include "SettingsPage.h"

#include "EditRefusal.h"
#include "Logging.h"

#include "ui_SettingsPage.h"

#include <QFontMetrics>
#include <QIcon>
#include <QSignalMapper>

SettingsPage::SettingsPage(QWidget* parent)
    : VelmarinPanel(parent)
{
    init();
}

SettingsPage::SettingsPage(const QString& title, QWidget* parent)
    : VelmarinPanel(parent)
{
    init();
    setTitle(title);
}

SettingsPage::SettingsPage(const QString& title, const QString& iconPath, QWidget* parent)
    : VelmarinPanel(parent)
{
    // Before the form, which names the page only when it has no name yet.
    setObjectName(QStringLiteral("Settings") + title + QStringLiteral("Page"));
    init();
    setTitle(title);
    setIcon(iconPath);
}

SettingsPage::~SettingsPage()
{
    clearSignalMapper();
    delete ui;
}

// Runs from the constructors, so an override in a derived class is not reached; setTitle and
// setIcon need the widgets made here.
void SettingsPage::init()
{
    m_signalMapper = nullptr;
    ui = new Ui::SettingsPage;
    ui->setupUi(this);
    ui->labelSubHeader->setAutoSize(true);
}

void SettingsPage::setTitle(const QString& title)
{
    ui->labelSubHeader->setText(title);
    updateIconLocation();
}

void SettingsPage::setIcon(const QString& iconPath)
{
    ui->labelIcon->setPixmap(QPixmap(iconPath));
    updateIconLocation();
}

void SettingsPage::setBackIcon(const QString& iconPath)
{
    QIcon icon;
    const QPixmap image(iconPath);
    icon.addPixmap(image, QIcon::Normal, QIcon::Off);
    // Without its own disabled image the icon would be greyed by Qt whenever setEnabled(false)
    // holds the page during a slide.
    icon.addPixmap(image, QIcon::Disabled, QIcon::Off);
    ui->BtnBack->setIcon(icon);
}

void SettingsPage::setBackButtonVisible(bool visible)
{
    ui->BtnBack->setVisible(visible);
    ui->BtnBack->setEnabled(visible);
}

FlickList* SettingsPage::getSettingsList() const
{
    return ui->SettingsList;
}

void SettingsPage::gotoNextPage(SettingsPage* page)
{
    emit nextPage(page);
}

void SettingsPage::setEnabled(bool enabled)
{
    ui->BtnBack->setEnabled(enabled);
    ui->SettingsList->setEnabled(enabled);
}

void SettingsPage::updateIconLocation()
{
    const QFontMetrics metrics(ui->labelSubHeader->font());
    int widest = 0;
    const QStringList lines = ui->labelSubHeader->text().split(QStringLiteral("\n"));
    for (const QString& line : lines)
        widest = qMax(widest, metrics.horizontalAdvance(line));
    const QRect title = ui->labelSubHeader->geometry();
    const int centre = title.x() + title.width() / 2;
    const int x = centre - widest / 2 - 5 - ui->labelIcon->width();
    ui->labelIcon->move(x, 0);
}

void SettingsPage::onGotoScreen(SCREEN_ID_T screenId)
{
    emit GotoScreen(screenId);
}

void SettingsPage::on_BtnBack_clicked()
{
    playSoundButtonClick();
    // Only a request: the navigator ignores it on the bottom page or while a slide-in runs.
    emit previousPage();
}

void SettingsPage::clearSignalMapper()
{
    delete m_signalMapper;
    m_signalMapper = nullptr;
}

void SettingsPage::refreshSignalMapper()
{
    clearSignalMapper();
    m_signalMapper = new QSignalMapper(this);
}

void SettingsPage::backUnlessRefused(const QString& header, const QStringList& refusals)
{
    if (!refusals.isEmpty()) {
        onUpdatePage();
        tellRefusal(header, refusals.join(QLatin1Char(' ')));
        return;
    }
    // Qualified to bypass virtual dispatch; an override of the slot that ends in this method would
    // otherwise call itself endlessly.
    SettingsPage::on_BtnBack_clicked();
}

EditRefusal SettingsPage::writeUnsentEdits()
{
    return {};
}

void SettingsPage::tellRefusalOnLeaving(const EditRefusal& refusal)
{
    if (refusal.message.isEmpty())
        return;
    // Still relayed when the navigator is destroyed, because it deletes its pages inside its own
    // destructor body; after a finished Back the page is already disconnected.
    emit refusedOnLeaving(refusal.header, refusal.message);
}

void SettingsPage::tellRefusal(const QString& header, const QString& message)
{
    emit noticeForOperator(header, message);
}
