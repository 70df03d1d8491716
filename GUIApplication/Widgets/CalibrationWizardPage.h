#ifndef CALIBRATIONWIZARDPAGE_H
#define CALIBRATIONWIZARDPAGE_H

#include "SamplePage.h"

namespace Ui {
class CalibrationWizardPage;
}

// One step of the calibration wizard's instructions: a sub-header with the
// step title and its arrows, and one contents widget below it.
class CalibrationWizardPage : public SamplePage
{
    Q_OBJECT
public:
    explicit CalibrationWizardPage(QWidget* parent);
    ~CalibrationWizardPage() override;

    void setTitle(const QString& title);
    QString title() const;
    void setLeftButtonEnabled(bool enabled);
    void setRightButtonEnabled(bool enabled);

    virtual void addPageContents(QWidget* contents);
    virtual void clearPageContents();
    QWidget* pageContents() const { return m_pageContents; }

private slots:
    void on_BtnPageRight_clicked();
    void on_BtnPageLeft_clicked();

private:
    Ui::CalibrationWizardPage* ui;
    QWidget* m_pageContents = nullptr;
};

#endif
