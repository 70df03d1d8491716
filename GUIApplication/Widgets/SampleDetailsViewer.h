#ifndef SAMPLEDETAILSVIEWER_H
#define SAMPLEDETAILSVIEWER_H

#include "Instrument.h"
#include "SamplePage.h"

class SampleDetailsPageContainer;

namespace Ui {
class SampleDetailsViewer;
}

// A result page with a header (title, a small grey label, page arrows) over
// one vertical tab container that it owns.
class SampleDetailsViewer : public SamplePage
{
    Q_OBJECT
public:
    explicit SampleDetailsViewer(QWidget* parent = nullptr);
    ~SampleDetailsViewer() override;

    virtual void addPageContainer(SampleDetailsPageContainer* container);
    void clearPageContainer();
    SampleDetailsPageContainer* pageContainer() const { return m_pageContainer; }

    void setTitle(const QString& title);
    void setIllumObs(COLOR_ILLUM_OBS_T illumObs);
    void setIllumObsText(const QString& text);
    void setLeftButtonEnabled(bool enabled);
    void setRightButtonEnabled(bool enabled);

private slots:
    void on_BtnPageRight_clicked();
    void on_BtnPageLeft_clicked();

protected:
    Ui::SampleDetailsViewer* ui;

private:
    SampleDetailsPageContainer* m_pageContainer = nullptr;
};

#endif
