#include "window/TInstanceGuard.h"

#include <QDir>
#include <QLockFile>

namespace {
QString &defaultFolder()
{
    static QString folder;
    return folder;
}
}

QString TInstanceGuard::DefaultFolder()
{
    return defaultFolder().isEmpty() ? QDir::tempPath() : defaultFolder();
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
