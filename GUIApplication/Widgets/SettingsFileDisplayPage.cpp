/*
 * Reads one text file and shows it in a single word-wrapped label. The constructor stores path and
 * root first, because onCreatePage passes both to readText. readText checks the location, reads a
 * bounded number of bytes and decodes them; a file that is refused or cannot be opened gives an
 * empty string, and so an empty label.
 */
#include "SettingsFileDisplayPage.h"

#include "FlickList.h"
#include "KLabel.h"
#include "SettingsDirectoryExplorerPage.h"

#include <QFile>
#include <QFileInfo>

SettingsFileDisplayPage::SettingsFileDisplayPage(const QString& path, QWidget* parent, const QString& root)
    : SettingsPage(parent)
    , m_filePath(path)
    , m_root(root.isEmpty() ? QFileInfo(path).absolutePath() : root)
{
    setTitle(QFileInfo(path).fileName());
    onCreatePage();
}

QString SettingsFileDisplayPage::readText(const QString& path, const QString& root, qint64 maxBytes)
{
    const QString rootPath = QFileInfo(root).canonicalFilePath();
    if (!SettingsDirectoryExplorerPage::isInside(rootPath, path))
        return QString();
    const QFileInfo target(QFileInfo(path).canonicalFilePath());
    if (!target.isFile())
        return QString();
    QFile file(target.absoluteFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    // One byte beyond the limit tells a longer file from one that ends exactly at maxBytes, which
    // is shown whole.
    QByteArray bytes = file.read(maxBytes + 1);
    const bool cut = bytes.size() > maxBytes;
    if (cut) {
        bytes.truncate(int(maxBytes));
        // Do not end inside a character: drop the trailing bytes of a cut sequence.
        int i = bytes.size() - 1;
        int continuation = 0;
        while (i >= 0 && (uchar(bytes.at(i)) & 0xC0) == 0x80 && continuation < 3) {
            --i;
            ++continuation;
        }
        // With a limit of 4, "abc€" is cut to a, b, c and 0xE2: the lead byte asks for 3 bytes but
        // only 1 is there, so the text ends at "abc". A sequence that is complete at the limit
        // stays.
        if (i >= 0 && uchar(bytes.at(i)) >= 0xC0) {
            const uchar lead = uchar(bytes.at(i));
            const int length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
            if (continuation + 1 < length)
                bytes.truncate(i);
        }
    }
    QString text = QString::fromUtf8(bytes);
    if (cut)
        text += QLatin1String("\n\n") + tr("[The file is longer than %1 KiB; the rest is not shown.]").arg(maxBytes / 1024);
    return text;
}

void SettingsFileDisplayPage::onCreatePage()
{
    FlickList* list = getSettingsList();
    list->clear();
    auto* label = new KLabel(this);
    label->setObjectName(QStringLiteral("labelFileText"));
    QFont font = label->font();
    font.setPointSize(10);
    font.setBold(false);
    font.setWeight(QFont::Normal);
    font.setStyleStrategy(QFont::PreferAntialias);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: rgb(45, 45, 45);\nbackground-color: rgb(245, 245, 245);"));
    // Markup in the file appears as typed instead of being rendered.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFixedWidth(320);
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    label->setText(readText(m_filePath, m_root));
    // Needs the fixed width and the text first, since the wrapped height follows from both.
    label->adjustSize();
    list->addWidget(label);
}

QString SettingsFileDisplayPage::shownText() const
{
    const auto* label = findChild<KLabel*>(QStringLiteral("labelFileText"));
    return label ? label->text() : QString();
}

void SettingsFileDisplayPage::onUpdatePage() {}
