#ifndef SAMPLELISTSELECTIONITEMCOMPLETE_H
#define SAMPLELISTSELECTIONITEMCOMPLETE_H

#include <QWidget>

namespace Ui {
class SampleListSelectionItemComplete;
}

// An informational row telling that the job needs more measurements.
class SampleListSelectionItemComplete : public QWidget
{
    Q_OBJECT
public:
    explicit SampleListSelectionItemComplete(QWidget* parent = nullptr);
    ~SampleListSelectionItemComplete() override;

private:
    Ui::SampleListSelectionItemComplete* ui;
};

#endif
