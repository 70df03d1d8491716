/*
 * Draws a strip candidate whose selected state lives solely in the dynamic property, so getter,
 * setter and style sheet read one value.
 */
#include "UimButton.h"

#include "ui_UimButton.h"

#include <QFontMetrics>
#include <QStyle>

UimButton::UimButton(QWidget* parent)
    : FlickButton(parent)
    , ui(new Ui::UimButton)
{
    ui->setupUi(this);
    setProperty("selected", false);
}

UimButton::~UimButton()
{
    delete ui;
}

int UimButton::GetTextWidth() const
{
    return QFontMetrics(font()).boundingRect(text()).width();
}

bool UimButton::isSelectedCandidate() const
{
    return property("selected").toBool();
}

void UimButton::setSelectedCandidate(bool selected)
{
    setProperty("selected", selected);
    // Qt does not re-evaluate property selectors by itself when a property changes.
    style()->unpolish(this);
    style()->polish(this);
    update();
}
