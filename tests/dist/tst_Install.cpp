// Installing the build into a temporary prefix and packaging it: the files
// land where an installed program and the desktop look for them, the desktop
// entries and file types are valid, the installed program starts without
// writing into its folder, and the Debian package names its dependencies.
#include "TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

using namespace TestSupport;

namespace {

struct ProcessRun {
    int code = -1;
    QString output;
};

ProcessRun run(const QString &program, const QStringList &arguments, int timeoutMs = 90000)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, arguments);
    ProcessRun r;
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        r.output = "timed out";
        return r;
    }
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.output = QString::fromLocal8Bit(p.readAll());
    return r;
}

QStringList snapshot(const QString &dir)
{
    QStringList out;
    QDirIterator it(dir, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo f(it.next());
        out << f.filePath() + '|' + QString::number(f.size()) + '|' + f.lastModified().toString(Qt::ISODateWithMs);
    }
    out.sort();
    return out;
}

class Install : public ::testing::Test
{
protected:
    // One installation for the whole suite: installing copies the programs.
    static void SetUpTestSuite()
    {
        s_root = new QTemporaryDir;
        s_prefix = s_root->path() + "/usr";
        s_install = run(REEL_CMAKE_COMMAND, {"--install", REEL_BINARY_DIR, "--prefix", s_prefix});
    }
    static void TearDownTestSuite()
    {
        delete s_root;
        s_root = nullptr;
    }
    void SetUp() override { ASSERT_EQ(s_install.code, 0) << s_install.output.toStdString(); }

    static QTemporaryDir *s_root;
    static QString s_prefix;
    static ProcessRun s_install;
};
QTemporaryDir *Install::s_root = nullptr;
QString Install::s_prefix;
ProcessRun Install::s_install;

} // namespace

TEST_F(Install, ProgramsSharedFilesAndHelpLandInTheirPlaces)
{
    const QString share = s_prefix + "/share/vividReelstacker/";
    for (const QString &f : {s_prefix + "/bin/vividReelstacker", s_prefix + "/bin/QXReport"}) {
        EXPECT_TRUE(QFileInfo(f).isExecutable()) << f.toStdString();
    }
    for (const QString &f : {share + "Codecs.ini", share + "Templates/Filmliste.frf", share + "Templates/Filmkarte.frf",
                             share + "Scripts/Vorlage.qxs", share + "help/vividReelstacker.qhc",
                             share + "help/vividReelstacker.qch"}) {
        EXPECT_TRUE(QFileInfo(f).isFile()) << f.toStdString();
    }
    EXPECT_FALSE(QDir(share + "Skins").entryList({"*.skn"}, QDir::Files).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(s_prefix + "/bin/Templates")) << "nothing beside the installed programs";
    EXPECT_FALSE(QFileInfo::exists(s_prefix + "/bin/help"));
}

TEST_F(Install, DesktopEntriesIconsAndFileTypesAreValid)
{
    const QString share = s_prefix + "/share/";
    const QString validator = QStandardPaths::findExecutable("desktop-file-validate");
    ASSERT_FALSE(validator.isEmpty()) << "desktop-file-utils is needed";
    for (const char *p : {"vividReelstacker", "QXReport"}) {
        SCOPED_TRACE(p);
        const QString entry = share + "applications/" + p + ".desktop";
        ASSERT_TRUE(QFileInfo(entry).isFile());
        const ProcessRun v = run(validator, {entry});
        EXPECT_EQ(v.code, 0) << v.output.toStdString();
        EXPECT_TRUE(v.output.trimmed().isEmpty()) << "no hints either: " << v.output.toStdString();
        EXPECT_TRUE(QFileInfo(share + "icons/hicolor/scalable/apps/" + p + ".svg").isFile());
        const QString text = QString::fromUtf8(readFile(entry));
        EXPECT_TRUE(text.contains(QString("\nExec=") + p + " %f\n"));
        EXPECT_TRUE(text.contains(QString("\nIcon=") + p + "\n"));
    }

    // The file types as the desktop's MIME database sees them.
    const QString updater = QStandardPaths::findExecutable("update-mime-database");
    ASSERT_FALSE(updater.isEmpty()) << "shared-mime-info is needed";
    const QString mime = makeTempDir("mime") + "mime";
    ASSERT_TRUE(QDir().mkpath(mime + "/packages"));
    ASSERT_TRUE(QFile::copy(share + "mime/packages/vividReelstacker-mime.xml", mime + "/packages/vividReelstacker-mime.xml"));
    const ProcessRun u = run(updater, {mime});
    ASSERT_EQ(u.code, 0) << u.output.toStdString();
    const QString globs = QString::fromUtf8(readFile(mime + "/globs2"));
    EXPECT_TRUE(globs.contains("application/x-vividreelstacker-catalog:*.qxc"));
    EXPECT_TRUE(globs.contains("application/x-vividreelstacker-script:*.qxs"));
    EXPECT_TRUE(globs.contains("application/x-vividreelstacker-report:*.frf"));

    // Each type opens in the program meant for it.
    const QString main = QString::fromUtf8(readFile(share + "applications/vividReelstacker.desktop"));
    const QString designer = QString::fromUtf8(readFile(share + "applications/QXReport.desktop"));
    EXPECT_TRUE(main.contains("application/x-vividreelstacker-catalog;"));
    EXPECT_TRUE(main.contains("application/x-vividreelstacker-script;"));
    EXPECT_FALSE(main.contains("report"));
    EXPECT_TRUE(designer.contains("MimeType=application/x-vividreelstacker-report;"));
}

// As root the installed folder is writable, so this checks the program's
// decision, not the file permissions.
TEST_F(Install, InstalledProgramStartsAndWritesOnlyIntoTheUsersFolders)
{
    const QStringList before = snapshot(s_prefix);
    const QString home = makeTempDir("home");
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home);
    env.insert("XDG_CONFIG_HOME", home + ".config");
    env.insert("XDG_DATA_HOME", home + ".local/share");
    env.insert("XDG_CACHE_HOME", home + ".cache");
    env.insert("XDG_RUNTIME_DIR", home);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("QTWEBENGINE_DISABLE_SANDBOX", "1");
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(home);
    p.start(s_prefix + "/bin/vividReelstacker", {});
    ASSERT_TRUE(p.waitForStarted(10000));
    const QString user = home + ".local/share/vividReelstacker/";
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 30000 && p.state() == QProcess::Running
           && !QFileInfo::exists(user + "Scripts/Vorlage.qxs"))
        QThread::msleep(100);
    EXPECT_EQ(p.state(), QProcess::Running) << p.readAll().toStdString();
    p.kill();
    p.waitForFinished();

    EXPECT_TRUE(QFileInfo(user + "Templates/Filmliste.frf").isFile()) << "the user's templates, seeded";
    EXPECT_TRUE(QFileInfo(user + "Scripts/Vorlage.qxs").isFile());
    EXPECT_TRUE(QFileInfo(user + "Skins").isDir());
    EXPECT_TRUE(QFileInfo(home + ".config/vividReelstacker").isDir()) << "ready for the settings file";
    EXPECT_EQ(snapshot(s_prefix), before) << "nothing is written into the installation";
}

TEST_F(Install, DebianPackageNamesItsDependencies)
{
    const QString out = makeTempDir("deb");
    // Compressing the programs takes a while: minutes for a sanitizer build
    // on a busy machine.
    const ProcessRun c = run(REEL_CPACK_COMMAND,
                             {"-G", "DEB", "--config", QString(REEL_BINARY_DIR) + "/CPackConfig.cmake", "-B", out}, 300000);
    ASSERT_EQ(c.code, 0) << c.output.toStdString();
    const QStringList debs = QDir(out).entryList({"*.deb"}, QDir::Files);
    ASSERT_EQ(debs.size(), 1) << c.output.toStdString();
    const QString deb = out + debs.first();
    EXPECT_TRUE(debs.first().startsWith("vividreelstacker_2.0.0"));

    const ProcessRun depends = run("dpkg-deb", {"-f", deb, "Depends"});
    ASSERT_EQ(depends.code, 0);
    for (const char *d : {"libqt6widgets6", "libqt6help6", "libqt6webenginewidgets6", "libqscintilla2-qt6",
                          "libc6", "libqt6sql6-sqlite", "libmediainfo0v5"})
        EXPECT_TRUE(depends.output.contains(d)) << d << " in " << depends.output.toStdString();

    const ProcessRun contents = run("dpkg-deb", {"-c", deb});
    ASSERT_EQ(contents.code, 0);
    for (const char *f : {"./usr/bin/vividReelstacker", "./usr/bin/QXReport",
                          "./usr/share/vividReelstacker/help/vividReelstacker.qhc",
                          "./usr/share/vividReelstacker/Templates/Filmliste.frf",
                          "./usr/share/applications/vividReelstacker.desktop",
                          "./usr/share/applications/QXReport.desktop",
                          "./usr/share/mime/packages/vividReelstacker-mime.xml",
                          "./usr/share/icons/hicolor/scalable/apps/vividReelstacker.svg"})
        EXPECT_TRUE(contents.output.contains(QString(f) + "\n")) << f;
}
