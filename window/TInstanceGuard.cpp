#include "window/TInstanceGuard.h"

#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

namespace {
QString &defaultFolder()
{
    static QString folder;
    return folder;
}
}

QString TInstanceGuard::DefaultFolder()
{
    if (!defaultFolder().isEmpty())
        return defaultFolder();
    // A folder of the user's own: in a temporary folder shared by all users a
    // running copy of one user would keep every other user out, and a lock
    // left behind could not even be taken over by them.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime.isEmpty() ? QDir::tempPath() : runtime;
}

void TInstanceGuard::SetDefaultFolder(const QString &folder)
{
    defaultFolder() = folder;
}

TInstanceGuard::TInstanceGuard(const QString &name, const QString &folder)
{
    const QString dir = folder.isEmpty() ? DefaultFolder() : folder;
    m_path = QDir(dir).filePath(name + QStringLiteral(".lock"));
    m_lock = std::make_unique<QLockFile>(m_path);
    // Age alone never makes the lock stale: the first copy may run for weeks.
    // Only a lock whose process is gone is taken over.
    m_lock->setStaleLockTime(0);
}

TInstanceGuard::~TInstanceGuard()
{
    Release();
}

bool TInstanceGuard::Acquire(int waitMs)
{
    if (m_held)
        return true;
    // tryLock removes a lock whose process is gone; a lock it keeps belongs
    // to a running copy (or cannot be created at all, which also refuses).
    m_held = m_lock->tryLock(waitMs);
    return m_held;
}

void TInstanceGuard::Release()
{
    if (m_held)
        m_lock->unlock();
    m_held = false;
}
