/*
 * Shows a title on a cell background; the label holds both text and alignment, so the getters read
 * back what the setters put there.
 */
#include "SettingsListSelectionHeader.h"

#include "ui_SettingsListSelectionHeader.h"

SettingsListSelectionHeader::SettingsListSelectionHeader(const QString& text, QWidget* parent)
    : FlickButton(parent)
    , ui(new Ui::SettingsListSelectionHeader)
{
    ui->setupUi(this);
    // No setPressedBackground call goes with it, so the title looks the same when touched.
    setBackground(QStringLiteral(":/Assets/cell_62px.png"));
    setText(text);
}

SettingsListSelectionHeader::~SettingsListSelectionHeader()
{
    delete ui;
}

void SettingsListSelectionHeader::setText(const QString& text)
{
    ui->labelText->setText(text);
}

QString SettingsListSelectionHeader::text() const
{
    return ui->labelText->text();
}

void SettingsListSelectionHeader::setAlignment(Qt::Alignment alignment)
{
    ui->labelText->setAlignment(alignment);
}

Qt::Alignment SettingsListSelectionHeader::alignment() const
{
    return ui->labelText->alignment();
}
