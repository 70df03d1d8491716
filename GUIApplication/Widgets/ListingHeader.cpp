/*
 * Keeps a header's two texts in the labels of its generated form, so the getters read back what
 * the labels show.
 */
#include "ListingHeader.h"

#include "ui_ListingHeader.h"

ListingHeader::ListingHeader(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::ListingHeader)
{
    ui->setupUi(this);
}

// Delegating builds the form first, as the setters need its labels. Called from a constructor, the
// virtual setters run this class's versions even for a subclass.
ListingHeader::ListingHeader(const QString& leftText, QWidget* parent)
    : ListingHeader(parent)
{
    setLeftText(leftText);
    setRightText(QString());
}

ListingHeader::ListingHeader(const QString& leftText, const QString& rightText, QWidget* parent)
    : ListingHeader(parent)
{
    setLeftText(leftText);
    setRightText(rightText);
}

ListingHeader::~ListingHeader()
{
    delete ui;
}

QString ListingHeader::leftText() const
{
    return ui->labelLeftText->text();
}

QString ListingHeader::rightText() const
{
    return ui->labelRightText->text();
}

void ListingHeader::setLeftText(const QString& text)
{
    ui->labelLeftText->setText(text);
}

void ListingHeader::setRightText(const QString& text)
{
    ui->labelRightText->setText(text);
}
