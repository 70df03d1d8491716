#include "JobSummaryEditSelectionItem.h"

#include "ui_JobSummaryEditSelectionItem.h"

namespace {
const QString kBackground = QStringLiteral(":/Assets/cell_62px.png");
const QString kPressed = QStringLiteral(":/Assets/cell_62px_hit.png");
} // namespace

JobSummaryEditSelectionItem::JobSummaryEditSelectionItem(QString description, QString value, QWidget* parent,
                                                         bool editable)
    : FlickButton(parent)
    , ui(new Ui::JobSummaryEditSelectionItem)
{
    ui->setupUi(this);
    // A description wider than its column (a tag filter's name, "Colour
    // Group:") would run off the screen's left edge, the label being
    // right-aligned: it wraps at its blanks, and a word still too wide is
    // set in a smaller face.
    ui->labelDescription->setWordWrap(true);
    ui->labelDescription->setAutoSize(true);
    setBackground(kBackground);
    setPressedBackground(kPressed);
    if (value.isEmpty())
        value = QStringLiteral("-");
    setDescription(description);
    setValue(value);
    setIsEditable(editable);
}

JobSummaryEditSelectionItem::~JobSummaryEditSelectionItem()
{
    delete ui;
}

void JobSummaryEditSelectionItem::setIsEditable(bool editable)
{
    m_editable = editable;
    // A row that cannot be edited shows no highlight when tapped.
    setPressedBackground(editable ? kPressed : kBackground);
    ui->labelEditIcon->setVisible(editable);
}

void JobSummaryEditSelectionItem::setDescription(QString description)
{
    ui->labelDescription->setText(description);
}

void JobSummaryEditSelectionItem::setValue(QString value)
{
    ui->labelValue->setText(value);
}

void JobSummaryEditSelectionItem::setMaxTextLength(int length)
{
    ui->labelValue->setMaxTextLength(length);
}

void JobSummaryEditSelectionItem::setAutoSize(bool on)
{
    ui->labelValue->setAutoSize(on);
}

QString JobSummaryEditSelectionItem::description() const
{
    return ui->labelDescription->text();
}

QString JobSummaryEditSelectionItem::value() const
{
    return ui->labelValue->text();
}

void JobSummaryEditSelectionItem::sendClick()
{
    if (m_editable)
        FlickButton::sendClick();
}
