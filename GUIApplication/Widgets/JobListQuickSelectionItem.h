#ifndef JOBLISTQUICKSELECTIONITEM_H
#define JOBLISTQUICKSELECTIONITEM_H

#include "FlickButton.h"

namespace Ui {
class JobListQuickSelectionItem;
}

// The red "Delete All Completed Jobs" row at the head of the completed list.
class JobListQuickSelectionItem : public FlickButton
{
    Q_OBJECT
public:
    explicit JobListQuickSelectionItem(QWidget* parent = nullptr);
    ~JobListQuickSelectionItem() override;

protected:
    void changeEvent(QEvent* event) override;

private:
    Ui::JobListQuickSelectionItem* ui;
};

#endif
