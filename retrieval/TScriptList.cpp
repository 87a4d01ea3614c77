/*
 * Builds the list from one folder: the constructor normalises the folder, makes it the current one
 * and adds the matching script files and then the chain files. Each file gets a TScriptInfo that
 * reads its header through the list's shared cache. Files whose header cannot be read are dropped
 * without a message. AddScript appends an entry without a name, and FindByFileName searches by
 * full path.
 */
#include "retrieval/TScriptList.h"

#include <QDir>
#include <QFileInfo>

TScriptList::TScriptList(const QString &folder)
{
    QString dir = folder;
    // A folder such as "C:/Scripts" gets a separator added, so Folder + FileName in GetFileName
    // gives a full path; an empty folder stays empty.
    if (!dir.isEmpty() && !dir.endsWith(u'/') && !dir.endsWith(QDir::separator()))
        dir += QDir::separator();
    QDir::setCurrent(dir);
    addFiles(dir, QStringLiteral("*.qxs"));
    addFiles(dir, QStringLiteral("*.qxv"));
}

TScriptList::~TScriptList() = default;

void TScriptList::addFiles(const QString &folder, const QString &pattern)
{
    const QDir dir(folder);
    // Ordinary files only (no hidden ones, no folders), in the file system's
    // own order; the pattern ignores letter case.
    const QFileInfoList files =
        dir.entryInfoList({pattern}, QDir::Files | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QFileInfo &file : files) {
        auto info = std::make_unique<TScriptInfo>(&Cache, folder, file.fileName());
        try {
            info->LoadInfo(file.lastModified());
        } catch (...) {
            // A file LoadInfo cannot read is left out, and its entry is freed when info goes out
            // of scope.
            continue;
        }
        m_items.push_back(std::move(info));
    }
}

TScriptInfo *TScriptList::AddScript()
{
    m_items.push_back(std::make_unique<TScriptInfo>(&Cache, QString(), QString()));
    return m_items.back().get();
}

TScriptInfo *TScriptList::FindByFileName(const QString &name) const
{
    for (const auto &item : m_items)
        if (item->GetFileName().compare(name, Qt::CaseInsensitive) == 0)
            return item.get();
    return nullptr;
}
