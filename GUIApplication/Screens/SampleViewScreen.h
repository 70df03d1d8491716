#ifndef SAMPLEVIEWSCREEN_H
#define SAMPLEVIEWSCREEN_H

#include "DaddyPanel.h"
#include "Job.h"
#include "Sample.h"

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
    Ui::SampleViewScreen* ui;
    // The image viewer is open above: its closing brings the pages into
    // view again, which asks for a new load.
    bool m_coveredByImageView = false;
};

#endif
