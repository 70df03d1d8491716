#ifndef JOBMEASURELISTINGHEADER_H
#define JOBMEASURELISTINGHEADER_H

#include "Instrument.h"

#include <QWidget>

class WebSyncWidget;

namespace Ui {
class JobMeasureListingHeader;
}

// The thin header at the top of the job details list, with the active
// job's upload indicator at its right end.
class JobMeasureListingHeader : public QWidget
{
    Q_OBJECT
public:
    explicit JobMeasureListingHeader(QWidget* parent = nullptr);
    JobMeasureListingHeader(const QString& leftText, QWidget* parent);
    ~JobMeasureListingHeader() override;

    void Init();
    void setLeftText(const QString& text);
    QString leftText() const;
    WebSyncWidget* webSyncWidget() const;

public slots:
    // The Wi-Fi state handed on by the details screen, at the header's
    // making and at every change.
    void onWifiStateChanged(WIFI_STATUS_T status);
    // An upload report handed on by the details screen, for the indicator.
    void onSyncJobPercent(const QString& jobIdentifier, bool complete, int percentComplete);

private:
    Ui::JobMeasureListingHeader* ui;
};

#endif
