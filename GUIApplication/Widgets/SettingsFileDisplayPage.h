#ifndef SETTINGSFILEDISPLAYPAGE_H
#define SETTINGSFILEDISPLAYPAGE_H

#include "SettingsPage.h"

// One text file of the licence tree, as UTF-8, in one scrolling label. A
// file larger than the limit is shown cut, and says so.
class SettingsFileDisplayPage : public SettingsPage
{
    Q_OBJECT
public:
    static constexpr qint64 kMaxBytes = 1024 * 1024;

    // root: the folder the file must lie in (links followed); empty: the file's own folder.
    SettingsFileDisplayPage(const QString& path, QWidget* parent, const QString& root = QString());

    QString shownText() const;
    // The text the viewer shows for the file, at most maxBytes of it read.
    static QString readText(const QString& path, const QString& root, qint64 maxBytes = kMaxBytes);

public slots:
    void onUpdatePage() override;

protected slots:
    virtual void onCreatePage();

private:
    QString m_filePath;
    QString m_root;
};

#endif
