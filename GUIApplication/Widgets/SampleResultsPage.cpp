/*
 * Lays out the active sample's camera thumbnails with captions and turns a tap into a request for
 * the image viewer. The constructor builds them disabled; a load completion from DataManager
 * enables them and the zoom button. A tap runs through the signal mapper to onThumbnailSelected,
 * which sets the active image, emits gotoImageViewScreen and locks the thumbnails until the
 * debounce timer runs out.
 */
#include "SampleResultsPage.h"
#include "ui_SampleResultsPage.h"

#include "ClickableLabel.h"
#include "DataManager.h"
#include "StringTables.h"
#include "UserParams.h"

#include <QFontMetrics>
#include <QPixmap>
#include <QSignalMapper>

SampleResultsPage::SampleResultsPage(QWidget* parent)
    : SamplePage(parent)
    , ui(new Ui::SampleResultsPage)
    , m_signalMapper(new QSignalMapper(this))
{
    // The timer is a member, destroyed before the QObject base deletes its children, so having a
    // parent does not delete it twice.
    m_debounceTimer.setParent(this);
    m_debounceTimer.setSingleShot(true);
    m_debounceTimer.setInterval(kDebounceMs);
    ui->setupUi(this);
    onCreatePage();

    DataManager* data = DataManager::instance();
    connect(data, &DataManager::loadCurrentSamplesImagesComplete, this,
            &SampleResultsPage::onLoadCurrentSamplesImagesComplete);
    connect(data, &DataManager::loadCurrentSamplesTexturesAndImagesComplete, this,
            &SampleResultsPage::onLoadCurrentSamplesImagesComplete);
    connect(&m_debounceTimer, &QTimer::timeout, this, &SampleResultsPage::onDebounceTimeout);
}

SampleResultsPage::~SampleResultsPage()
{
    delete ui;
    // Deleting a child takes it out of its parent, so QWidget does not delete these again.
    qDeleteAll(m_thumbnails);
    qDeleteAll(m_thumbnailLabels);
}

void SampleResultsPage::onCreatePage()
{
    const Sample sample = DataManager::instance()->getActiveSampleObject();
    const QFont font;
    const int n = int(Instrument_Get_Num_Camera_Images());
    const int w = int(Instrument_Get_Sample_Thumbnail_Width());
    const int h = int(Instrument_Get_Sample_Thumbnail_Height());

    const QRect area = ui->labelBackgroundBottom->geometry();
    // Centres the row: six thumbnails 40 wide need 6 * 40 + 5 * 7 = 275, so in an area of 300 they
    // start at 12. A row wider than the area starts at 0.
    int x = qMax(0, (area.width() - (n * w + (n - 1) * kThumbnailGap)) / 2);
    const int y = ui->BtnZoomIn->geometry().bottom() + kThumbnailGap;

    m_thumbnails.resize(n);
    m_thumbnailLabels.reserve(n);
    const int lineHeight = QFontMetrics(font).height();
    for (int i = 0; i < n; ++i) {
        auto* thumbnail = new ClickableLabel(this);
        // The service's pictures are taller than the thumbnail: shown whole,
        // scaled into it, never cut.
        const QImage image = sample.isSampleValid() ? sample.getSampleThumbnailPicture(IMAGE_ANGLE_T(i)) : QImage();
        if (!image.isNull())
            thumbnail->setPixmap(
                QPixmap::fromImage(image.scaled(w, h, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        thumbnail->setAlignment(Qt::AlignCenter);
        thumbnail->setGeometry(x, y, w, h);
        thumbnail->raise();
        thumbnail->show();
        connect(thumbnail, &ClickableLabel::clicked, m_signalMapper, qOverload<>(&QSignalMapper::map));
        m_signalMapper->setMapping(thumbnail, i);
        thumbnail->setEnabled(false);
        m_thumbnails[i] = thumbnail;

        auto* caption = new QLabel(getStringFromList(i, IMAGE_ANGLE_TABLE), this);
        caption->setFont(font);
        // Starts 3 left of the thumbnail and is 7 wider, so neighbouring captions touch but do not
        // overlap.
        caption->setGeometry(x - 3, (y + h - 1) + 5, w + kThumbnailGap, lineHeight);
        caption->setAlignment(Qt::AlignCenter);
        caption->raise();
        caption->show();
        m_thumbnailLabels.append(caption);

        x += w + kThumbnailGap;
    }

    // Without the preview setting the mapper has no listener here, so taps open nothing even once
    // the thumbnails are enabled.
    const bool preview = UserParams::instance()->getDisplayPreviewImages();
    if (preview)
        connect(m_signalMapper, &QSignalMapper::mappedInt, this, &SampleResultsPage::onThumbnailSelected);
    ui->BtnZoomIn->setVisible(preview);
    ui->BtnZoomIn->setEnabled(false);
}

void SampleResultsPage::setRightButtonEnabled(bool enabled)
{
    ui->BtnPageRight->setEnabled(enabled);
    ui->BtnPageRight->setVisible(enabled);
}

void SampleResultsPage::setThumbnailsEnabled(bool enabled)
{
    for (ClickableLabel* thumbnail : qAsConst(m_thumbnails))
        thumbnail->setEnabled(enabled);
}

void SampleResultsPage::onThumbnailSelected(int thumbnail)
{
    playSoundButtonClick();
    setThumbnailsEnabled(false);
    // The image must be active before the signal goes out, since the signal itself does not carry
    // the angle.
    DataManager::instance()->setActiveImage(IMAGE_ANGLE_T(thumbnail));
    emit gotoImageViewScreen();
    m_debounceTimer.start();
}

void SampleResultsPage::onDebounceTimeout()
{
    setThumbnailsEnabled(true);
}

void SampleResultsPage::onLoadCurrentSamplesImagesComplete()
{
    setThumbnailsEnabled(true);
    ui->BtnZoomIn->setEnabled(true);
}

// setupUi connects this slot by its name, so renaming it or the button breaks the link.
void SampleResultsPage::on_BtnPageRight_clicked()
{
    playSoundButtonClick();
    emit gotoRightPage();
}

void SampleResultsPage::on_BtnZoomIn_clicked()
{
    playSoundButtonClick();
    onThumbnailSelected(kZoomImage);
}
