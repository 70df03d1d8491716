#ifndef SAMPLEVIEWSCREEN_H
#define SAMPLEVIEWSCREEN_H

#include "DaddyPanel.h"
#include "Job.h"
#include "Sample.h"

#include <optional>

class SampleViewPageContainer;

namespace Ui {
class SampleViewScreen;
}

// One measured sample of the active job: its number and time in the header
// and its result pages below. Opens the image viewer, deletes the sample
// after a confirmation, or goes back.
class SampleViewScreen : public DaddyPanel
{
    Q_OBJECT
public:
    explicit SampleViewScreen(QWidget* parent);
    ~SampleViewScreen() override;

    void setTitle(const QString& title);
    void createPopup();
    // For tests.
    SampleViewPageContainer* pageContainer() const;

public slots:
    void onUpdateScreen() override;
    void SetActiveStatus(bool active) override;
    // The sample the question was asked for, as it was then: its job, its
    // place in the job and the sample itself.
    void onDelete(const Job& job, unsigned int sampleIndex, const Sample& sample);
    void onGotoImageViewScreen();

protected:
    void changeEvent(QEvent* event) override;

private slots:
    void on_BtnBack_clicked();
    void on_BtnTrash_clicked();

private:
    // True while the data manager's selection is this view's sample (its job
    // and sample by database index); then the copies of them, if asked for.
    bool showsItsSample(Job* job, unsigned int* sampleIndex, Sample* sample) const;

    Ui::SampleViewScreen* ui;
    // The sample shown: its job's and its own database index, and whether it
    // is the job's averaged sample. No job when none was selected.
    std::optional<int> m_jobDBIndex;
    int m_sampleDBIndex = 0;
    bool m_averaged = false;
    // The image viewer is open above: its closing brings the pages into
    // view again, which asks for a new load.
    bool m_coveredByImageView = false;
};

#endif
