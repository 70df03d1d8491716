#ifndef SAMPLELISTSELECTIONITEM_H
#define SAMPLELISTSELECTIONITEM_H

#include "FlickButton.h"

#include <optional>

class SampleColorStrip;

namespace Ui {
class SampleListSelectionItem;
}

// One sample of the job details list: its number, its time stamp and its
// colours. A tap makes the sample the active one before the row reports it:
// the sample the row was built for, by database index.
class SampleListSelectionItem : public FlickButton
{
    Q_OBJECT
public:
    SampleListSelectionItem(int sampleIndex, QWidget* parent, bool clickable);
    ~SampleListSelectionItem() override;

    void updateFields();
    void setClickable(bool clickable);
    bool isClickable() const { return m_clickable; }
    int sampleIndex() const { return m_sampleIndex; }
    SampleColorStrip* colorStrip() const;

public slots:
    void sendClick() override;

private:
    Ui::SampleListSelectionItem* ui;
    // 255 for the job's averaged sample.
    int m_sampleIndex = 0;
    // The database indexes of the job and the sample shown when the row was
    // built; no job when there was no sample to show.
    std::optional<int> m_jobDBIndex;
    int m_sampleDBIndex = 0;
    bool m_clickable = false;
};

#endif
