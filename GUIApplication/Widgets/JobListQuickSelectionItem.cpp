/*
 * Sets up a list row with fixed normal and pressed backgrounds, and renews its form's texts when
 * the language changes.
 */
#include "JobListQuickSelectionItem.h"

#include "ui_JobListQuickSelectionItem.h"

#include <QEvent>

JobListQuickSelectionItem::JobListQuickSelectionItem(QWidget* parent)
    : FlickButton(parent)
    , ui(new Ui::JobListQuickSelectionItem)
{
    ui->setupUi(this);
    setBackground(QStringLiteral(":/Assets/cell_red_85px.png"));
    setPressedBackground(QStringLiteral(":/Assets/cell_85px_hit.png"));
}

JobListQuickSelectionItem::~JobListQuickSelectionItem()
{
    delete ui;
}

void JobListQuickSelectionItem::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
    // Passed on for every event type, so the base class sees language changes too.
    FlickButton::changeEvent(event);
}
