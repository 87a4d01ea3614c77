#pragma once
#include <QString>

#include <memory>

class QLockFile;

// Keeps a second copy of the program from starting while the first one runs.
//
// The guard is a lock file in the user's own runtime folder (the temporary
// folder where the system has none) named after the guard
// ("Reelstacker2.lock"), so each user of a machine may run one copy. It is held for as long as the guard object
// lives, which the main window keeps until the process ends. A lock left
// behind by a copy that crashed names a process that no longer runs; such a
// lock counts as stale and is taken over, so a crash never locks the user out.
class TInstanceGuard
{
public:
    // folder: where the lock file lives; empty = DefaultFolder().
    explicit TInstanceGuard(const QString &name, const QString &folder = QString());
    ~TInstanceGuard();

    // Tries to take the lock, waiting at most waitMs milliseconds. True when
    // this process now holds it (or already held it through this guard).
    bool Acquire(int waitMs = 100);
    bool IsHeld() const { return m_held; }
    void Release();

    // Where guards made without a folder keep their lock: the user's runtime
    // folder unless set otherwise (a test run keeps its own).
    static QString DefaultFolder();
    static void SetDefaultFolder(const QString &folder);

private:
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
    bool m_held = false;
};
