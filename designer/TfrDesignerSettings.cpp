/*
 * Keeps the recent-template list in an INI file and reads it again on every query, so nothing is
 * cached. AddRecentFile and RemoveRecentFile each read the stored list, change it and write it
 * straight back.
 */
#include "designer/TfrDesignerSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace {
const QString kRecentKey = QStringLiteral("Designer/RecentFiles");
}

QString TfrDesignerSettings::DefaultFileName()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QStringLiteral("/Designer.ini");
}

TfrDesignerSettings::TfrDesignerSettings(const QString &fileName)
    : m_fileName(fileName)
{
}

QStringList TfrDesignerSettings::RecentFiles() const
{
    const QSettings ini(m_fileName, QSettings::IniFormat);
    return ini.value(kRecentKey).toStringList().mid(0, MaxRecentFiles);
}

void TfrDesignerSettings::write(const QStringList &files)
{
    // Creates the folder of the settings file before QSettings writes into it.
    QDir().mkpath(QFileInfo(m_fileName).absolutePath());
    QSettings ini(m_fileName, QSettings::IniFormat);
    ini.setValue(kRecentKey, files);
}

void TfrDesignerSettings::AddRecentFile(const QString &fileName)
{
    const QString path = QFileInfo(fileName).absoluteFilePath();
    QStringList files = RecentFiles();
    // An older entry of the same path is dropped first, so a reopened template moves to the front
    // instead of appearing twice. With eight entries and a new one, the cut removes the ninth.
    files.removeAll(path);
    files.prepend(path);
    write(files.mid(0, MaxRecentFiles));
}

void TfrDesignerSettings::RemoveRecentFile(const QString &fileName)
{
    QStringList files = RecentFiles();
    files.removeAll(QFileInfo(fileName).absoluteFilePath());
    write(files);
}
