#ifndef JOBSUMMARYEDITSELECTIONITEM_H
#define JOBSUMMARYEDITSELECTIONITEM_H

#include "FlickButton.h"

namespace Ui {
class JobSummaryEditSelectionItem;
}

// One description and value row of the job details list (the name, a tag,
// the notes), with an edit icon while the value may be edited.
class JobSummaryEditSelectionItem : public FlickButton
{
    Q_OBJECT
public:
    JobSummaryEditSelectionItem(QString description, QString value, QWidget* parent, bool editable);
    ~JobSummaryEditSelectionItem() override;

    void setIsEditable(bool editable);
    bool isEditable() const { return m_editable; }
    void setDescription(QString description);
    void setValue(QString value);
    void setMaxTextLength(int length);
    void setAutoSize(bool on);
    QString description() const;
    QString value() const;

public slots:
    void sendClick() override;

private:
    Ui::JobSummaryEditSelectionItem* ui;
    bool m_editable = false;
};

#endif
