#pragma once
#include "retrieval/TMemIniFile.h"
#include "retrieval/TScriptInfo.h"

#include <memory>
#include <vector>

// The script files ("*.qxs") and then the chain files ("*.qxv") of one
// folder, each with its header values, in the order the file system lists
// them. The list owns its entries and the header cache, which lives only in
// memory.
class TScriptList
{
public:
    // Reads the folder (which also becomes the process's current folder).
    // Files that cannot be read are left out without a message.
    explicit TScriptList(const QString &folder);
    ~TScriptList();
    TScriptList(const TScriptList &) = delete;
    TScriptList &operator=(const TScriptList &) = delete;

    TMemIniFile Cache;

    int Count() const { return int(m_items.size()); }
    TScriptInfo *Items(int index) const { return m_items.at(size_t(index)).get(); }

    // A new entry without folder and name (a script not yet saved).
    TScriptInfo *AddScript();
    // The first entry whose folder and name give name, letter case ignored;
    // null when none.
    TScriptInfo *FindByFileName(const QString &name) const;

private:
    void addFiles(const QString &folder, const QString &pattern);

    std::vector<std::unique_ptr<TScriptInfo>> m_items;
};
