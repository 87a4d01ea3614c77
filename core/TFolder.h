#pragma once
#include <QDomElement>
#include <QString>

struct XmlNode;

// How a folder setting chooses the initial folder of a file dialog.
enum TFolderKind : int {
    fkDefault = 0,   // the program folder
    fkRemember = 1,  // the folder of the last file chosen
    fkSpecified = 2, // the fixed Path
};

// One folder setting (TSettings::Folders, index = FolderNames() index).
// Kind is kept as a plain integer because a damaged settings file may hold
// any number there; only the three TFolderKind values mean something.
class TFolder
{
public:
    TFolder() = default;

    QString Path;
    int Kind = fkDefault;

    // Path when it names an existing folder, else AppDir(). Does not look at
    // Kind: a folder read with kind fkDefault and an existing Path answers
    // that Path until SetKind empties it.
    QString GetPath() const;
    // Takes path only for kind fkRemember.
    void RememberPath(const QString &path);
    // fkDefault empties Path, fkSpecified takes path, fkRemember keeps Path.
    void SetKind(const QString &path, int kind);

    // The folder's child of the folders element, named by FolderNames()[index]:
    // attributes "Type" (the kind) and "Path".
    void LoadFromXml(const QDomElement &folders, int index);
    void SaveToXml(XmlNode &folders, int index) const;
};
