/*
 * Keeps one folder setting's kind and path, answers the folder a file dialog starts in, and reads
 * and writes the setting as a child of the folders XML element. SetKind and RememberPath change
 * Path according to the kind, while GetPath falls back to AppDir() whenever Path is empty or not
 * an existing folder.
 */
#include "core/TFolder.h"

#include "core/AppDir.h"
#include "core/FieldTables.h"
#include "core/SettingsXml.h"

#include <QFileInfo>

QString TFolder::GetPath() const
{
    if (!Path.isEmpty() && QFileInfo(Path).isDir())
        return Path;
    return AppDir();
}

void TFolder::RememberPath(const QString &path)
{
    if (Kind == fkRemember)
        Path = path;
}

void TFolder::SetKind(const QString &path, int kind)
{
    Kind = kind;
    if (kind == fkDefault)
        Path.clear();
    else if (kind == fkSpecified)
        Path = path;
}

void TFolder::LoadFromXml(const QDomElement &folders, int index)
{
    const QDomElement e = folders.firstChildElement(FolderNames().at(index));
    // A settings file without this folder's element gives a remembered folder with no path yet,
    // which GetPath answers with AppDir().
    if (e.isNull()) {
        Kind = fkRemember;
        Path.clear();
        return;
    }
    Kind = SettingsXml::readInt(e, QStringLiteral("Type"), fkRemember);
    Path = SettingsXml::readText(e, QStringLiteral("Path"), QString());
}

void TFolder::SaveToXml(XmlNode &folders, int index) const
{
    XmlNode &e = folders.AddChild(FolderNames().at(index));
    e.SetAttribute(QStringLiteral("Type"), QString::number(Kind));
    e.SetAttribute(QStringLiteral("Path"), Path);
}
