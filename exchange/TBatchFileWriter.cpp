#include "exchange/TBatchFileWriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <cerrno>
#include <cstdio>
#include <cstring>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

QString saveError(const QString &fileName, const QString &cause)
{
    return QStringLiteral("Die Datei \"%1\" kann nicht gespeichert werden: %2")
        .arg(QDir::toNativeSeparators(fileName), cause);
}

// Puts everything written so far in the folders on disk: one call per file
// system where the platform has it, else one per file.
void syncToDisk(const QStringList &folders, const QStringList &files)
{
#if defined(Q_OS_LINUX)
    Q_UNUSED(files);
    for (const QString &folder : folders) {
        const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd >= 0) {
            ::syncfs(fd);
            ::close(fd);
        }
    }
#else
    Q_UNUSED(folders);
    for (const QString &name : files) {
        QFile file(name);
        if (file.open(QIODevice::ReadWrite)) {
#ifdef Q_OS_UNIX
            ::fsync(file.handle());
#endif
        }
    }
#endif
}

} // namespace

TBatchFileWriter::~TBatchFileWriter()
{
    for (const Pending &p : m_pending)
        QFile::remove(p.temporary);
}

QString TBatchFileWriter::Write(const QString &fileName, const QByteArray &bytes)
{
    // A link is followed: the file it points to gets the new content.
    QString target = fileName;
    const QFileInfo info(fileName);
    // The file's own look-up serves for its permissions too, unless it is a link.
    QFileInfo old = info;
    if (info.isSymLink() && info.exists()) {
        target = info.canonicalFilePath();
        old = QFileInfo(target);
    }

    static unsigned counter = 0;
    QFile file;
    for (int attempt = 0;; ++attempt) {
        file.setFileName(u"%1.%2-%3.tmp"_qs.arg(target).arg(QCoreApplication::applicationPid()).arg(++counter));
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            break;
        if (file.error() != QFileDevice::OpenError || attempt > 100 || !QFile::exists(file.fileName()))
            return saveError(fileName, file.errorString());
    }
    if (old.exists())
        file.setPermissions(old.permissions());
    const bool written = file.write(bytes) == bytes.size() && file.flush();
    const QString cause = file.errorString();
    file.close();
    if (!written || file.error() != QFileDevice::NoError) {
        QFile::remove(file.fileName());
        return saveError(fileName, written ? file.errorString() : cause);
    }
    m_pending.append({file.fileName(), target, fileName});
    return QString();
}

QStringList TBatchFileWriter::Commit()
{
    QStringList errors;
    if (m_pending.isEmpty())
        return errors;
    QSet<QString> seen;
    QStringList folders, files;
    for (const Pending &p : m_pending) {
        files.append(p.temporary);
        const QString folder = QFileInfo(p.temporary).absolutePath();
        if (!seen.contains(folder)) {
            seen.insert(folder);
            folders.append(folder);
        }
    }
    syncToDisk(folders, files);
    for (const Pending &p : m_pending) {
        // rename replaces the old file in one step; it is never missing.
        if (std::rename(QFile::encodeName(p.temporary).constData(), QFile::encodeName(p.target).constData()) != 0) {
            const QString cause = QString::fromLocal8Bit(std::strerror(errno));
            QFile::remove(p.temporary);
            errors.append(saveError(p.shownName, cause));
        }
    }
    m_pending.clear();
    return errors;
}
