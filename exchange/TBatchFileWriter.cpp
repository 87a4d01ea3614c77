#include "exchange/TBatchFileWriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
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
    for (const Pending &p : m_pending) {
#ifdef Q_OS_UNIX
        ::unlinkat(p.folder, p.temporary.constData(), 0);
#else
        QFile::remove(QFile::decodeName(p.temporary));
#endif
    }
    closeFolders();
}

#ifdef Q_OS_UNIX

void TBatchFileWriter::closeFolders()
{
    for (const Folder &f : m_folders)
        ::close(f.handle);
    m_folders.clear();
}

// The folder a file goes in, opened once for the batch: the files are then
// named by their own names alone, which spares the system walking the whole
// path again for every look-up, creation and renaming. -1 with errno set
// when it cannot be opened.
int TBatchFileWriter::folderHandle(const QByteArray &path)
{
    for (const Folder &f : m_folders) {
        if (f.path == path)
            return f.handle;
    }
#ifdef O_PATH
    // Opened only as a place, which needs no right to read the folder.
    const int flags = O_PATH | O_DIRECTORY | O_CLOEXEC;
#else
    const int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
#endif
    const int fd = ::open(path.isEmpty() ? "." : path.constData(), flags);
    if (fd >= 0)
        m_folders.append({path, fd});
    return fd;
}

// The file's calls straight to the system: for a page of a few kilobytes the
// look-ups and buffers of a QFile cost as much as the writing.
QString TBatchFileWriter::Write(const QString &fileName, const QByteArray &bytes)
{
    QByteArray target = QFile::encodeName(fileName);
    qsizetype slash = target.lastIndexOf('/');
    int folder = folderHandle(target.left(slash + 1));
    if (folder < 0)
        return saveError(fileName, qt_error_string(errno));
    QByteArray name = target.mid(slash + 1);
    struct stat old;
    bool replaces = ::fstatat(folder, name.constData(), &old, AT_SYMLINK_NOFOLLOW) == 0;
    // A link is followed: the file it points to gets the new content.
    if (replaces && S_ISLNK(old.st_mode)) {
        replaces = ::fstatat(folder, name.constData(), &old, 0) == 0;
        if (replaces) {
            target = QFile::encodeName(QFileInfo(fileName).canonicalFilePath());
            slash = target.lastIndexOf('/');
            folder = folderHandle(target.left(slash + 1));
            if (folder < 0)
                return saveError(fileName, qt_error_string(errno));
            name = target.mid(slash + 1);
        }
    }

    static std::atomic<unsigned> counter = 0;
    const QByteArray stem = name + '.' + QByteArray::number(QCoreApplication::applicationPid()) + '-';
    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; fd < 0; ++attempt) {
        temporary = stem + QByteArray::number(++counter) + ".tmp";
        fd = ::openat(folder, temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && (errno != EEXIST || attempt > 100))
            return saveError(fileName, qt_error_string(errno));
    }
    if (replaces)
        ::fchmod(fd, old.st_mode & 0777);
    int error = 0;
    for (qsizetype done = 0; done < bytes.size() && !error;) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n > 0)
            done += n;
        else if (n == 0)
            error = ENOSPC;
        else if (errno != EINTR)
            error = errno;
    }
    if (::close(fd) != 0 && !error)
        error = errno;
    if (error) {
        ::unlinkat(folder, temporary.constData(), 0);
        return saveError(fileName, qt_error_string(error));
    }
    m_pending.append({folder, temporary, name, fileName});
    return QString();
}

#else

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
    m_pending.append({-1, QFile::encodeName(file.fileName()), QFile::encodeName(target), fileName});
    return QString();
}

void TBatchFileWriter::closeFolders()
{
}

#endif

QStringList TBatchFileWriter::Commit()
{
    QStringList errors;
    if (m_pending.isEmpty()) {
        closeFolders();
        return errors;
    }
#ifdef Q_OS_UNIX
    QStringList folders, files;
    for (const Folder &f : m_folders)
        folders.append(QFileInfo(QFile::decodeName(f.path.isEmpty() ? QByteArray(".") : f.path)).absoluteFilePath());
#else
    QStringList folders, files;
    for (const Pending &p : m_pending)
        files.append(QFile::decodeName(p.temporary));
#endif
    syncToDisk(folders, files);
    for (const Pending &p : m_pending) {
        // rename replaces the old file in one step; it is never missing.
#ifdef Q_OS_UNIX
        const bool renamed = ::renameat(p.folder, p.temporary.constData(), p.folder, p.target.constData()) == 0;
#else
        const bool renamed = std::rename(p.temporary.constData(), p.target.constData()) == 0;
#endif
        if (!renamed) {
            const QString cause = QString::fromLocal8Bit(std::strerror(errno));
#ifdef Q_OS_UNIX
            ::unlinkat(p.folder, p.temporary.constData(), 0);
#else
            std::remove(p.temporary.constData());
#endif
            errors.append(saveError(p.shownName, cause));
        }
    }
    m_pending.clear();
    closeFolders();
    return errors;
}
