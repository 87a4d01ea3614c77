// The single-instance lock: a running copy keeps a second one out; a lock
// left behind by a copy that crashed does not.
#include "TestSupport.h"
#include "window/TInstanceGuard.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

#include <unistd.h>

// The first guard takes the lock and leaves a file named after the guard's name, with ".lock"
// added, in the given folder.
TEST(InstanceGuard, SecondGuardIsRefusedWhileFirstHoldsTheLock)
{
    const QString dir = TestSupport::makeTempDir(QStringLiteral("guard1"));
    TInstanceGuard first(QStringLiteral("Reelstacker2"), dir);
    ASSERT_TRUE(first.Acquire(100));
    EXPECT_TRUE(QFile::exists(dir + QStringLiteral("Reelstacker2.lock")));

    TInstanceGuard second(QStringLiteral("Reelstacker2"), dir);
    // A second guard with the same name and folder is refused while the first one holds the lock,
    // and a refused guard reports that it holds nothing.
    EXPECT_FALSE(second.Acquire(100));
    EXPECT_FALSE(second.IsHeld());

    first.Release();
    // After the first guard releases the lock, the same guard object that was refused can take it,
    // so a failed Acquire leaves the guard usable.
    EXPECT_TRUE(second.Acquire(100));
}

TEST(InstanceGuard, LockEndsWithTheGuard)
{
    const QString dir = TestSupport::makeTempDir(QStringLiteral("guard2"));
    {
        TInstanceGuard first(QStringLiteral("Reelstacker2"), dir);
        ASSERT_TRUE(first.Acquire());
    }
    // Leaving the scope destroys the guard, and that removes the lock file, so a new guard gets
    // the lock without an explicit Release.
    EXPECT_FALSE(QFile::exists(dir + QStringLiteral("Reelstacker2.lock")));
    TInstanceGuard again(QStringLiteral("Reelstacker2"), dir);
    EXPECT_TRUE(again.Acquire());
}

TEST(InstanceGuard, LockOfACrashedCopyIsTakenOver)
{
    const QString dir = TestSupport::makeTempDir(QStringLiteral("guard3"));
    const QString lockFile = dir + QStringLiteral("Reelstacker2.lock");

    // A real lock, then rewritten as if a process that has ended held it.
    QByteArray content;
    {
        TInstanceGuard first(QStringLiteral("Reelstacker2"), dir);
        ASSERT_TRUE(first.Acquire());
        content = TestSupport::readFile(lockFile);
    }
    // Runs the `true` command to its end, so its process id belongs to a process that no longer
    // runs. The id must be above zero to stand for a real process.
    QProcess p;
    p.start(QStringLiteral("true"));
    ASSERT_TRUE(p.waitForStarted());
    const qint64 deadPid = p.processId();
    ASSERT_TRUE(p.waitForFinished());
    ASSERT_GT(deadPid, 0);
    // Only the first line of the guard's own lock file is replaced, by the ended process's id. The
    // test relies on that line naming the owner, and the other lines stay as the guard wrote them.
    QList<QByteArray> lines = content.split('\n');
    ASSERT_FALSE(lines.isEmpty());
    lines[0] = QByteArray::number(deadPid);
    TestSupport::writeFile(lockFile, lines.join('\n'));

    TInstanceGuard next(QStringLiteral("Reelstacker2"), dir);
    // The new guard treats the lock of the ended process as stale and takes it over.
    EXPECT_TRUE(next.Acquire(100));
}

TEST(InstanceGuard, LockLivesInAFolderOfTheUser)
{
    // Setting an empty folder first makes the test read the default folder rather than any folder
    // an earlier test set.
    TInstanceGuard::SetDefaultFolder(QString());
    const QFileInfo folder(TInstanceGuard::DefaultFolder());
    ASSERT_TRUE(folder.isDir());
    EXPECT_EQ(folder.ownerId(), uint(getuid())) << "a folder shared by all users would lock the others out";
    // Neither the group nor other users may write into the lock folder.
    EXPECT_FALSE(folder.permissions() & (QFile::WriteOther | QFile::WriteGroup));
}
