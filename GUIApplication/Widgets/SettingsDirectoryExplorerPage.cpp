/*
 * Lists one directory as settings rows, folders before files, and opens a new page for the one
 * tapped. A root directory bounds the browsing: isInside checks each entry when the list is built
 * and again when its row is tapped, and the root is passed on to the page opened. Two signal
 * mappers carry the bare names, one to onDirectoryClicked and one to onFileClicked, which rebuild
 * the path from m_dir.
 */
#include "SettingsDirectoryExplorerPage.h"

#include "FlickList.h"
#include "SettingsFileDisplayPage.h"
#include "SettingsListSelectionItem.h"
#include "SettingsListSelectionSubMenuItem.h"

#include <QFileInfo>
#include <QLabel>
#include <QSignalMapper>

namespace {
// A file name is shown as it is, never as markup.
void plainTexts(QWidget* row)
{
    // Reaches only labels that exist already, so call it once the row is complete.
    const QList<QLabel*> labels = row->findChildren<QLabel*>();
    for (QLabel* label : labels)
        label->setTextFormat(Qt::PlainText);
}
} // namespace

// Without a root, the opened directory becomes the root. It is kept in canonical form because
// isInside compares it as text.
SettingsDirectoryExplorerPage::SettingsDirectoryExplorerPage(const QDir& dir, QWidget* parent, const QString& root)
    : SettingsPage(dir.dirName(), parent)
    , m_dir(dir)
    , m_root(root.isEmpty() ? dir.canonicalPath() : QFileInfo(root).canonicalFilePath())
{
    onCreatePage();
}

SettingsDirectoryExplorerPage::~SettingsDirectoryExplorerPage()
{
    delete m_signalMapper2;
}

bool SettingsDirectoryExplorerPage::isInside(const QString& root, const QString& path)
{
    if (root.isEmpty())
        return false;
    // Resolves links and dot-dot parts; a path that does not exist gives an empty string and
    // counts as outside.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (canonical.isEmpty())
        return false;
    // The slash keeps siblings out: with root /a/log, /a/log/x is inside and /a/logs is not.
    return canonical == root || canonical.startsWith(root + QLatin1Char('/'));
}

void SettingsDirectoryExplorerPage::onCreatePage()
{
    refreshSignalMapper();
    FlickList* list = getSettingsList();
    list->clear();
    // A folder that is itself outside the root (a link followed there) shows nothing.
    const bool inside = isInside(m_root, m_dir.absolutePath());

    const QFileInfoList folders =
        inside ? m_dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase) : QFileInfoList();
    for (const QFileInfo& folder : folders) {
        if (!isInside(m_root, folder.absoluteFilePath()))
            continue;
        auto* row = new SettingsListSelectionItem(this);
        row->setBtnSettingText(folder.fileName());
        row->setBtnStatusText(QString());
        row->setBtnIcon(QString());
        plainTexts(row);
        list->addWidget(row);
        connect(row, &SettingsListSelectionItem::clicked, m_signalMapper, qOverload<>(&QSignalMapper::map));
        m_signalMapper->setMapping(row, folder.fileName());
    }

    // A new mapper drops the old one's mappings and connections, so rebuilding the list cannot
    // deliver a file tap twice.
    delete m_signalMapper2;
    m_signalMapper2 = new QSignalMapper(this);
    const QFileInfoList files =
        inside ? m_dir.entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase) : QFileInfoList();
    for (const QFileInfo& file : files) {
        // Regular files of the tree only: no device, pipe or link out.
        if (!isInside(m_root, file.absoluteFilePath()) || !QFileInfo(file.canonicalFilePath()).isFile())
            continue;
        auto* row = new SettingsListSelectionSubMenuItem(file.fileName(), this);
        plainTexts(row);
        list->addWidget(row);
        connect(row, &SettingsListSelectionSubMenuItem::clicked, m_signalMapper2, qOverload<>(&QSignalMapper::map));
        m_signalMapper2->setMapping(row, file.fileName());
    }

    connect(m_signalMapper, &QSignalMapper::mappedString, this, &SettingsDirectoryExplorerPage::onDirectoryClicked);
    connect(m_signalMapper2, &QSignalMapper::mappedString, this, &SettingsDirectoryExplorerPage::onFileClicked);
}

// The list is read when the page is built; an update does not read it again.
void SettingsDirectoryExplorerPage::onUpdatePage() {}

void SettingsDirectoryExplorerPage::onDirectoryClicked(QString directory)
{
    const QString path = m_dir.absolutePath() + QLatin1Char('/') + directory;
    // The name must be a single path step, and the root check is repeated because the directory
    // may have changed since it was listed.
    if (directory.contains(QLatin1Char('/')) || !isInside(m_root, path))
        return;
    gotoNextPage(new SettingsDirectoryExplorerPage(QDir(path), this, m_root));
}

void SettingsDirectoryExplorerPage::onFileClicked(QString file)
{
    const QString path = m_dir.absolutePath() + QLatin1Char('/') + file;
    if (file.contains(QLatin1Char('/')) || !isInside(m_root, path))
        return;
    gotoNextPage(new SettingsFileDisplayPage(path, this, m_root));
}
