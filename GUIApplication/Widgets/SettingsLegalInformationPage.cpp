/*
 * Builds a column of label pictures from the paths legalPictures() gives, each scaled to the page
 * width in a label of its own size. onUpdatePage does nothing, so the pictures stay as they were
 * read when the page was built.
 */
#include "SettingsLegalInformationPage.h"

#include "FlickList.h"
#include "KLabel.h"
#include "Logging.h"
#include "SettingsSystemAndDiagnosticsPage.h"

#include <QImageReader>
#include <QPixmap>

namespace {
// The picture at a width of 320, or none when it cannot or must not be read.
QPixmap labelPicture(const QString& path)
{
    QImageReader reader(path);
    // Asked before read(), so an oversized picture is turned away before its pixels are decoded;
    // an unknown size is turned away too.
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty() || size.width() > SettingsLegalInformationPage::kMaxPictureSide
        || size.height() > SettingsLegalInformationPage::kMaxPictureSide) {
        qCWarning(lcUi).noquote() << QStringLiteral("Label picture %1 skipped").arg(path);
        return QPixmap();
    }
    const QImage image = reader.read();
    if (image.isNull())
        return QPixmap();
    // The height follows the width: 640 by 400 becomes 320 by 200.
    return QPixmap::fromImage(image.scaledToWidth(320, Qt::FastTransformation));
}
} // namespace

SettingsLegalInformationPage::SettingsLegalInformationPage(QWidget* parent)
    : SettingsPage(tr("Legal Information"), parent)
{
    onCreatePage();
}

void SettingsLegalInformationPage::onCreatePage()
{
    FlickList* list = getSettingsList();
    list->clear();
    const QStringList pictures = SettingsSystemAndDiagnosticsPage::legalPictures();
    for (const QString& path : pictures) {
        const QPixmap picture = labelPicture(path);
        auto* label = new KLabel(this);
        label->setPixmap(picture);
        label->setGeometry(picture.rect());
        // A picture that was not read is a null pixmap, so its label stays in the list at size 0
        // by 0.
        label->setFixedSize(picture.size());
        list->addWidget(label);
    }
}

void SettingsLegalInformationPage::onUpdatePage() {}
