/*
 * Draws a settings row whose check mark is an icon shown or hidden along with m_checked. Both
 * constructors call init() before they set anything, because the setters write to labels that
 * init() creates. A tap arrives in sendClick, which changes the mark and then lets FlickButton
 * report the click.
 */
#include "SettingsListSelectionCheckableItem.h"

#include "ui_SettingsListSelectionCheckableItem.h"

SettingsListSelectionCheckableItem::SettingsListSelectionCheckableItem(QWidget* parent)
    : FlickButton(parent)
{
    init();
}

SettingsListSelectionCheckableItem::SettingsListSelectionCheckableItem(int param, const QString& text, bool checked,
                                                                       QWidget* parent)
    : FlickButton(parent)
{
    init();
    setText(text);
    setChecked(checked);
    setParam(param);
}

SettingsListSelectionCheckableItem::~SettingsListSelectionCheckableItem()
{
    // Frees the struct of pointers; the labels themselves are children of the row and go with it.
    delete ui;
}

void SettingsListSelectionCheckableItem::init()
{
    ui = new Ui::SettingsListSelectionCheckableItem;
    ui->setupUi(this);
    setBackground(QStringLiteral(":/Assets/cell_62px.png"));
    setPressedBackground(QStringLiteral(":/Assets/cell_62px_hit.png"));
    // Hides the icon, so that it agrees with m_checked from the start.
    setChecked(false);
}

void SettingsListSelectionCheckableItem::setText(const QString& text)
{
    ui->labelSetting->setText(text);
}

QString SettingsListSelectionCheckableItem::getText() const
{
    return ui->labelSetting->text();
}

void SettingsListSelectionCheckableItem::setFont(const QFont& font)
{
    FlickButton::setFont(font);
    QFont labelFont(font);
    labelFont.setPointSize(15);
    labelFont.setBold(true);
    labelFont.setWeight(QFont::Bold);
    labelFont.setItalic(false);
    labelFont.setKerning(true);
    labelFont.setStyleStrategy(QFont::PreferAntialias);
    ui->labelSetting->setFont(labelFont);
}

void SettingsListSelectionCheckableItem::setChecked(bool checked)
{
    m_checked = checked;
    ui->labelIcon->setVisible(checked);
}

void SettingsListSelectionCheckableItem::sendClick()
{
    // Flipped first, so a slot on the click reads the new state: for a row that was unchecked,
    // getChecked() is already true.
    setChecked(!getChecked());
    FlickButton::sendClick();
}
