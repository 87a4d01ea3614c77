#pragma once
#include <QString>
#include <QStringList>

// The designer window's own settings file (INI): the recently used
// templates, newest first. Every change is written at once, so two designer
// windows share the list. A file that cannot be read or written leaves the
// list as it is in memory; nothing here is worth an error message.
class TfrDesignerSettings
{
public:
    static constexpr int MaxRecentFiles = 8;

    // The per-user file, "Designer.ini" in the program's configuration folder.
    static QString DefaultFileName();

    explicit TfrDesignerSettings(const QString &fileName = DefaultFileName());

    QString FileName() const { return m_fileName; }
    QStringList RecentFiles() const;
    // Puts a template first (once, by its absolute path) and drops the oldest.
    void AddRecentFile(const QString &fileName);
    void RemoveRecentFile(const QString &fileName);

private:
    void write(const QStringList &files);

    QString m_fileName;
};
