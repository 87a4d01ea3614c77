// Installing the build into a temporary prefix: the files land where an
// installed program and the desktop look for them, the desktop entries, file
// types and AppStream metadata are valid, and the installed program starts
// without writing into its folder.
#include "ProcessRun.h"
#include "TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QImageReader>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace TestSupport;

namespace {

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
        s_install = RunProcess(REEL_CMAKE_COMMAND, {"--install", REEL_BINARY_DIR, "--prefix", s_prefix});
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
        const ProcessRun v = RunProcess(validator, {entry});
        EXPECT_EQ(v.code, 0) << v.output.toStdString();
        EXPECT_TRUE(v.output.trimmed().isEmpty()) << "no hints either: " << v.output.toStdString();
        EXPECT_TRUE(QFileInfo(share + "icons/hicolor/scalable/apps/" + p + ".svg").isFile());
        // Renderings in the sizes task bars and menus ask for, for desktops
        // (and Qt without its SVG plug-in) that draw no SVG icons.
        for (int size : {16, 32, 48, 64, 128, 256}) {
            const QString png = share + QStringLiteral("icons/hicolor/%1x%1/apps/").arg(size) + p + ".png";
            EXPECT_EQ(QImageReader(png).size(), QSize(size, size)) << png.toStdString();
        }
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
    const ProcessRun u = RunProcess(updater, {mime});
    ASSERT_EQ(u.code, 0) << u.output.toStdString();
    const QString globs = QString::fromUtf8(readFile(mime + "/globs2"));
    EXPECT_TRUE(globs.contains("application/x-vividreelstacker-catalog:*.qxc"));
    EXPECT_TRUE(globs.contains("application/x-vividreelstacker-script:*.qxs"));
    EXPECT_TRUE(globs.contains("application/x-vividreelstacker-chain:*.qxv"));
    EXPECT_TRUE(globs.contains("application/x-vividreelstacker-report:*.frf"));

    // Each type opens in the program meant for it.
    const QString main = QString::fromUtf8(readFile(share + "applications/vividReelstacker.desktop"));
    const QString designer = QString::fromUtf8(readFile(share + "applications/QXReport.desktop"));
    EXPECT_TRUE(main.contains("application/x-vividreelstacker-catalog;"));
    EXPECT_TRUE(main.contains("application/x-vividreelstacker-script;"));
    EXPECT_TRUE(main.contains("application/x-vividreelstacker-chain;"));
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
    // A runtime folder of its own, private as Qt requires (else Qt falls back
    // to one shared by the user's programs): the single-instance lock lives
    // there, so a copy of the program open on this machine does not keep the
    // installed one out.
    const QString runtime = home + "runtime";
    ASSERT_TRUE(QDir().mkpath(runtime));
    ASSERT_TRUE(QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    env.insert("XDG_RUNTIME_DIR", runtime);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("QTWEBENGINE_DISABLE_SANDBOX", "1");
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(home);
    p.start(s_prefix + "/bin/vividReelstacker", {});
    ASSERT_TRUE(p.waitForStarted(10000));
    const QString user = home + ".local/share/vividReelstacker/";
    // Until the program has seeded the user's folders or has ended; the
    // timeout is a safety net only.
    QTest::qWaitFor([&] { return p.state() != QProcess::Running || QFileInfo::exists(user + "Scripts/Vorlage.qxs"); },
                    60000);
    EXPECT_EQ(p.state(), QProcess::Running) << p.readAll().toStdString();
    p.kill();
    p.waitForFinished();

    EXPECT_TRUE(QFileInfo(user + "Templates/Filmliste.frf").isFile()) << "the user's templates, seeded";
    EXPECT_TRUE(QFileInfo(user + "Scripts/Vorlage.qxs").isFile());
    EXPECT_TRUE(QFileInfo(user + "Skins").isDir());
    EXPECT_TRUE(QFileInfo(home + ".config/vividReelstacker").isDir()) << "ready for the settings file";
    EXPECT_EQ(snapshot(s_prefix), before) << "nothing is written into the installation";
}

// What a software centre reads: both programs' components pass the
// validator, are offered in German and English, start through the installed
// desktop entries, and claim the file types those entries open.
TEST_F(Install, AppStreamMetadataIsValidAndMatchesTheDesktopEntries)
{
    const QString share = s_prefix + "/share/";
    const QString validator = QStandardPaths::findExecutable("appstreamcli");
    if (validator.isEmpty())
        GTEST_SKIP() << "appstream is not installed";
    struct Component {
        const char *id;
        const char *desktop;
    };
    for (const Component &c : {Component{"de.vividreelstacker.vividreelstacker", "vividReelstacker"},
                               Component{"de.vividreelstacker.qxreport", "QXReport"}}) {
        SCOPED_TRACE(c.id);
        const QString file = share + "metainfo/" + c.id + ".metainfo.xml";
        ASSERT_TRUE(QFileInfo(file).isFile());
        const ProcessRun v = RunProcess(validator, {"validate", "--no-net", "--pedantic", file});
        EXPECT_EQ(v.code, 0) << v.output.toStdString();
        const QString text = QString::fromUtf8(readFile(file));
        EXPECT_TRUE(text.contains(QString("<id>") + c.id + "</id>"));
        EXPECT_TRUE(text.contains("<summary>")) << "English";
        EXPECT_TRUE(text.contains("<summary xml:lang=\"de\">"));
        EXPECT_TRUE(text.contains("<p xml:lang=\"de\">"));
        EXPECT_TRUE(text.contains("<content_rating type=\"oars-1.1\""));

        const QString entryName = QString(c.desktop) + ".desktop";
        EXPECT_TRUE(text.contains("<launchable type=\"desktop-id\">" + entryName + "</launchable>"));
        const QString entry = QString::fromUtf8(readFile(share + "applications/" + entryName));
        const QRegularExpression mimeLine("\nMimeType=([^\n]*)\n");
        QStringList opened = mimeLine.match(entry).captured(1).split(';', Qt::SkipEmptyParts);
        QStringList provided;
        const QRegularExpression mediatype("<mediatype>([^<]+)</mediatype>");
        for (auto it = mediatype.globalMatch(text); it.hasNext();)
            provided << it.next().captured(1);
        opened.sort();
        provided.sort();
        EXPECT_EQ(provided, opened);
    }

    // The project has no web address, so the metadata names none, and no
    // screenshot (the validator takes one only from a web address).
    const QString main = QString::fromUtf8(readFile(share + "metainfo/de.vividreelstacker.vividreelstacker.metainfo.xml"));
    EXPECT_FALSE(main.contains("http://") || main.contains("https://"));
    EXPECT_FALSE(main.contains("<screenshot"));
    EXPECT_FALSE(QFileInfo::exists(share + "doc/vividreelstacker/screenshots"));
}

// The catalogue program asks a server for the newest version by default, so
// its rating says so as AppStream defines that; the designer goes online
// for nothing.
TEST_F(Install, ContentRatingDeclaresTheVersionCheck)
{
    const QString share = s_prefix + "/share/metainfo/";
    const QString main = QString::fromUtf8(readFile(share + "de.vividreelstacker.vividreelstacker.metainfo.xml"));
    EXPECT_TRUE(main.contains("<content_attribute id=\"social-info\">mild</content_attribute>")) << main.toStdString();
    const QString designer = QString::fromUtf8(readFile(share + "de.vividreelstacker.qxreport.metainfo.xml"));
    EXPECT_TRUE(designer.contains("<content_rating type=\"oars-1.1\"/>"));
}

TEST_F(Install, ManualPagesCopyrightAndChangeLogAreInstalled)
{
    const QString share = s_prefix + "/share/";
    for (const QString &f : {share + "man/man1/vividReelstacker.1.gz", share + "man/man1/QXReport.1.gz",
                             share + "doc/vividreelstacker/copyright",
                             share + "doc/vividreelstacker/changelog.Debian.gz"}) {
        EXPECT_TRUE(QFileInfo(f).isFile()) << f.toStdString();
    }
    const QString copyright = QString::fromUtf8(readFile(share + "doc/vividreelstacker/copyright"));
    EXPECT_TRUE(copyright.startsWith("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"));
}
