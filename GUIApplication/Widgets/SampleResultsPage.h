#ifndef SAMPLERESULTSPAGE_H
#define SAMPLERESULTSPAGE_H

#include "SamplePage.h"

#include <QTimer>
#include <QVector>

class ClickableLabel;
class QLabel;
class QSignalMapper;

namespace Ui {
class SampleResultsPage;
}

// The first result page: the rainbow drawing and colour strip of the active
// sample, a zoom-in button and one camera thumbnail per image angle. The
// thumbnails accept taps once the sample's images are loaded, and a tap
// opens the image viewer on that angle.
class SampleResultsPage : public SamplePage
{
    Q_OBJECT
public:
    static constexpr int kDebounceMs = 200;
    static constexpr int kThumbnailGap = 7;
    // The angle the zoom-in button opens.
    static constexpr int kZoomImage = 2;

    explicit SampleResultsPage(QWidget* parent = nullptr);
    ~SampleResultsPage() override;

    void setRightButtonEnabled(bool enabled);

    // For tests and the page container.
    const QVector<ClickableLabel*>& thumbnails() const { return m_thumbnails; }
    const QVector<QLabel*>& thumbnailLabels() const { return m_thumbnailLabels; }
    const QTimer& debounceTimer() const { return m_debounceTimer; }

signals:
    void gotoImageViewScreen();

public slots:
    void onCreatePage();

private slots:
    void onThumbnailSelected(int thumbnail);
    void onLoadCurrentSamplesImagesComplete();
    void onDebounceTimeout();
    void on_BtnPageRight_clicked();
    void on_BtnZoomIn_clicked();

private:
    void setThumbnailsEnabled(bool enabled);

    Ui::SampleResultsPage* ui;
    QVector<ClickableLabel*> m_thumbnails;
    QVector<QLabel*> m_thumbnailLabels;
    QSignalMapper* m_signalMapper;
    QTimer m_debounceTimer;
};

#endif
