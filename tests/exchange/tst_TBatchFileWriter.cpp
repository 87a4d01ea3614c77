/*
 * Checks TBatchFileWriter, which stages content with Write and replaces the target files only on
 * Commit. Write returns an error text for a file it cannot stage, Commit returns a list of
 * per-file errors, and an uncommitted writer leaves no file behind when destroyed. Each test works
 * in its own temporary folder and checks contents, permissions, symbolic links and that no
 * temporary file remains.
 */
#include "exchange/TBatchFileWriter.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <csignal>

#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif

namespace {

// Each call yields a new folder named with a counter that grows over the process, so tests never
// share files. The trailing '/' lets file names be appended directly.
QString freshDir()
{
    static int n = 0;
    return TestSupport::makeTempDir(u"batch%1"_qs.arg(++n)) + u"/"_qs;
}

// Lists files and folders sorted by name, without "." and "..", so a folder's whole content can be
// compared at once.
QStringList entries(const QString &dir)
{
    return QDir(dir).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

TEST(TBatchFileWriter, OldFilesStayUntilTheBatchIsCommitted)
{
    const QString dir = freshDir();
    TestSupport::writeFile(dir + u"a.html"_qs, "alt");
    // Owner read/write plus group read makes the kept permissions distinguishable from those a new
    // file would get.
    QFile::setPermissions(dir + u"a.html"_qs, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
    TBatchFileWriter writer;
    // Write only stages the content: a.html keeps "alt" and b.html does not exist until Commit.
    EXPECT_TRUE(writer.Write(dir + u"a.html"_qs, "neu A").isEmpty());
    EXPECT_TRUE(writer.Write(dir + u"b.html"_qs, "neu B").isEmpty());
    // A name written twice ends with the second content.
    EXPECT_TRUE(writer.Write(dir + u"b.html"_qs, "neu B2").isEmpty());
    EXPECT_EQ(TestSupport::readFile(dir + u"a.html"_qs), QByteArray("alt"));
    EXPECT_FALSE(QFile::exists(dir + u"b.html"_qs));

    // Commit moves both staged files into place and reports no error.
    EXPECT_TRUE(writer.Commit().isEmpty());
    EXPECT_EQ(TestSupport::readFile(dir + u"a.html"_qs), QByteArray("neu A"));
    EXPECT_EQ(TestSupport::readFile(dir + u"b.html"_qs), QByteArray("neu B2"));
    EXPECT_EQ(entries(dir), (QStringList{u"a.html"_qs, u"b.html"_qs})) << "no temporary file is left";
    // A replaced file keeps its permissions; a new one gets those of any new file.
    EXPECT_EQ(QFileInfo(dir + u"a.html"_qs).permissions() & QFileDevice::Permissions(0x7077),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
    TestSupport::writeFile(dir + u"plain.html"_qs, "x");
    // b.html is compared with a file written plainly in the same folder, so the check does not
    // depend on the process's default for new files.
    EXPECT_EQ(QFileInfo(dir + u"b.html"_qs).permissions(), QFileInfo(dir + u"plain.html"_qs).permissions());
}

TEST(TBatchFileWriter, FailuresAreReportedPerFileAndTheRestIsWritten)
{
    const QString dir = freshDir();
    // A folder has the target's name. Write can still stage the content, but Commit cannot put a
    // file in its place.
    QDir().mkpath(dir + u"ordner.html"_qs);
    TBatchFileWriter writer;
    const QString missing = dir + u"fehlt/x.html"_qs;
    // A missing parent folder fails already at Write, and the message carries the native path.
    const QString error = writer.Write(missing, "x");
    EXPECT_TRUE(error.startsWith(u"Die Datei \"%1\" kann nicht gespeichert werden: "_qs.arg(QDir::toNativeSeparators(missing))))
        << error.toStdString();
    EXPECT_TRUE(writer.Write(dir + u"ordner.html"_qs, "y").isEmpty());
    EXPECT_TRUE(writer.Write(dir + u"gut.html"_qs, "z").isEmpty());
    // Only the folder target fails at Commit. gut.html is still written, and the folder stays as
    // it was.
    const QStringList errors = writer.Commit();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith(u"Die Datei \"%1\" kann nicht gespeichert werden: "_qs.arg(
        QDir::toNativeSeparators(dir + u"ordner.html"_qs))));
    EXPECT_EQ(TestSupport::readFile(dir + u"gut.html"_qs), QByteArray("z"));
    EXPECT_EQ(entries(dir), (QStringList{u"gut.html"_qs, u"ordner.html"_qs}));
}

TEST(TBatchFileWriter, AnUncommittedBatchLeavesNothingBehind)
{
    const QString dir = freshDir();
    TestSupport::writeFile(dir + u"a.html"_qs, "alt");
    {
        // The writer goes out of scope without Commit, so neither a staged file nor b.html
        // remains, and a.html keeps "alt".
        TBatchFileWriter writer;
        EXPECT_TRUE(writer.Write(dir + u"a.html"_qs, "neu").isEmpty());
        EXPECT_TRUE(writer.Write(dir + u"b.html"_qs, "neu").isEmpty());
    }
    EXPECT_EQ(entries(dir), QStringList{u"a.html"_qs});
    EXPECT_EQ(TestSupport::readFile(dir + u"a.html"_qs), QByteArray("alt"));
}

TEST(TBatchFileWriter, ALinkKeepsPointingAtTheFileThatGetsTheNewContent)
{
    const QString dir = freshDir();
    const QString elsewhere = freshDir();
    TestSupport::writeFile(elsewhere + u"echt.html"_qs, "alt");
    QFile::setPermissions(elsewhere + u"echt.html"_qs, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // a.html is a symbolic link into the other folder, and its target has owner-only permissions.
    ASSERT_TRUE(QFile::link(elsewhere + u"echt.html"_qs, dir + u"a.html"_qs));
    // A link to nothing is replaced by the file itself.
    ASSERT_TRUE(QFile::link(elsewhere + u"fehlt.html"_qs, dir + u"b.html"_qs));
    const QString here = QDir::currentPath();
    // The current folder is shared by the whole process. It is switched before the Write of the
    // relative name and restored right after Commit.
    QDir::setCurrent(elsewhere);
    TBatchFileWriter writer;
    EXPECT_TRUE(writer.Write(dir + u"a.html"_qs, "neu A").isEmpty());
    EXPECT_TRUE(writer.Write(dir + u"b.html"_qs, "neu B").isEmpty());
    EXPECT_TRUE(writer.Write(u"relativ.html"_qs, "hier").isEmpty()) << "a name without folder lies in the current one";
    EXPECT_TRUE(writer.Commit().isEmpty());
    QDir::setCurrent(here);

    // The link stays a link, and its target receives the new content while keeping its
    // permissions.
    EXPECT_TRUE(QFileInfo(dir + u"a.html"_qs).isSymLink());
    EXPECT_EQ(TestSupport::readFile(elsewhere + u"echt.html"_qs), QByteArray("neu A"));
    EXPECT_EQ(QFileInfo(elsewhere + u"echt.html"_qs).permissions() & QFileDevice::Permissions(0x7077),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_FALSE(QFileInfo(dir + u"b.html"_qs).isSymLink());
    EXPECT_EQ(TestSupport::readFile(dir + u"b.html"_qs), QByteArray("neu B"));
    // Writing through the dangling link does not create the file it pointed to.
    EXPECT_FALSE(QFile::exists(elsewhere + u"fehlt.html"_qs));
    // The other folder holds both the link's target and the relative file, so it is the one
    // checked for leftovers.
    EXPECT_EQ(entries(elsewhere), (QStringList{u"echt.html"_qs, u"relativ.html"_qs})) << "no temporary file is left";
    EXPECT_EQ(TestSupport::readFile(elsewhere + u"relativ.html"_qs), QByteArray("hier"));
}

#ifdef Q_OS_UNIX
TEST(TBatchFileWriter, AWriteThatFailsHalfWayIsReportedAndLeavesTheOldFile)
{
    // A file-size limit stops the writing part of the way, as a full disk
    // does.
    const QString dir = freshDir();
    TestSupport::writeFile(dir + u"a.html"_qs, "alt");
    TBatchFileWriter writer;
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    // SIGXFSZ is ignored first, so crossing the size limit makes the write fail with an error
    // instead of ending the process.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = before;
    // 4096 bytes is well below the 10000 written, so writing stops part of the way.
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const QString error = writer.Write(dir + u"a.html"_qs, QByteArray(10000, 'x'));
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_TRUE(error.startsWith(u"Die Datei \"%1\" kann nicht gespeichert werden: "_qs.arg(
        QDir::toNativeSeparators(dir + u"a.html"_qs))))
        << error.toStdString();
    // The failed file is not committed: Commit reports nothing, a.html keeps "alt", and only
    // b.html is added.
    EXPECT_TRUE(writer.Write(dir + u"b.html"_qs, "neu B").isEmpty());
    EXPECT_TRUE(writer.Commit().isEmpty());
    EXPECT_EQ(TestSupport::readFile(dir + u"a.html"_qs), QByteArray("alt"));
    EXPECT_EQ(entries(dir), (QStringList{u"a.html"_qs, u"b.html"_qs})) << "no temporary file is left";
}
#endif
