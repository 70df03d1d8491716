#ifndef SETTINGSDIRECTORYEXPLOREREXPLORERPAGE_H
#define SETTINGSDIRECTORYEXPLOREREXPLORERPAGE_H

#include "SettingsPage.h"

#include <QDir>

class QSignalMapper;

// A folder of the licence tree: its sub-folders first, then its files, each
// opening its own page. Nothing outside the tree's root is listed or opened,
// whatever a name or a link says.
class SettingsDirectoryExplorerPage : public SettingsPage
{
    Q_OBJECT
public:
    // root: the folder the browsing may not leave; empty: dir itself.
    SettingsDirectoryExplorerPage(const QDir& dir, QWidget* parent, const QString& root = QString());
    ~SettingsDirectoryExplorerPage() override;

    // True when path, with every link followed, lies within root (both canonical).
    static bool isInside(const QString& root, const QString& path);

public slots:
    void onUpdatePage() override;

protected slots:
    virtual void onCreatePage();
    virtual void onDirectoryClicked(QString directory);
    virtual void onFileClicked(QString file);

private:
    QDir m_dir;
    QString m_root;
    QSignalMapper* m_signalMapper2 = nullptr;
};

#endif
