/*
 * Combines a flick row with a switch of its own. Both constructors go through init(), which
 * creates the form that every other method reaches into. The switch holds the only copy of the
 * on/off state, and its clicked() signal is passed on as checkedStateChanged().
 */
#include "SettingsListSelectionToggleItem.h"

#include "ui_SettingsListSelectionToggleItem.h"

SettingsListSelectionToggleItem::SettingsListSelectionToggleItem(QWidget* parent)
    : FlickButton(parent)
{
    init();
}

SettingsListSelectionToggleItem::SettingsListSelectionToggleItem(const QString& text, bool checked, QWidget* parent)
    : FlickButton(parent)
{
    init();
    setText(text);
    setButtonChecked(checked);
}

SettingsListSelectionToggleItem::~SettingsListSelectionToggleItem()
{
    delete ui;
}

// Must run before any other method, since they all use ui. Called from a constructor, this virtual
// runs in this class's version even for a subclass.
void SettingsListSelectionToggleItem::init()
{
    ui = new Ui::SettingsListSelectionToggleItem;
    ui->setupUi(this);
    setBackground(QStringLiteral(":/Assets/cell_62px.png"));
    setButtonChecked(false);
}

void SettingsListSelectionToggleItem::setText(const QString& text)
{
    ui->labelText->setText(text);
}

QString SettingsListSelectionToggleItem::text() const
{
    return ui->labelText->text();
}

XPushButton* SettingsListSelectionToggleItem::switchButton() const
{
    return ui->pushButton;
}

void SettingsListSelectionToggleItem::setButtonChecked(bool checked)
{
    // setChecked emits toggled() only; the handler listens to clicked().
    ui->pushButton->setChecked(checked);
}

bool SettingsListSelectionToggleItem::isChecked() const
{
    return ui->pushButton->isChecked();
}

// QWidget::setEnabled() is not virtual, so a call through a QWidget pointer passes this by and
// disables the whole row.
void SettingsListSelectionToggleItem::setEnabled(bool enabled)
{
    ui->pushButton->setEnabled(enabled);
}

// Joined to the switch by setupUi() through its name, so the slot and the button must be renamed
// together.
void SettingsListSelectionToggleItem::on_pushButton_clicked(bool checked)
{
    emit checkedStateChanged(checked);
}
