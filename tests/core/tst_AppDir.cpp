// Where the program's files live: beside a portable program, in the user's
// folders for an installed one, and never written into an installation.
#include "core/AppDir.h"
#include "core/FieldTables.h"
#include "core/TSettings.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// One row of the decision table: the inputs programDir, writable and installedShare, followed by
// the folders expected from them.
struct LocationCase {
    const char *name;
    QString programDir;
    bool writable;
    bool installedShare;
    bool portable;
    QString shipped;
    QString user;
    QString settings;
    QString catalogs; // where the catalogue dialogs start
};

// Fixture that saves AppDir() before each test and gives it back to SetAppDir afterwards, so a
// test that moves the locations does not change them for the next one.
class RestoreLocations : public ::testing::Test
{
protected:
    void TearDown() override { SetAppDir(m_saved); }
    QString m_saved = AppDir();
};

// Every file below dir with its size and time, to see that nothing changed.
QStringList snapshot(const QString &dir)
{
    QStringList out;
    // Hidden entries and subfolders are included, so a change anywhere below dir shows up.
    QDirIterator it(dir, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo f(it.next());
        // Path, size and modification time to the millisecond, joined by '|'; sorting makes the
        // list independent of iteration order.
        out << f.filePath() + '|' + QString::number(f.size()) + '|' + f.lastModified().toString(Qt::ISODateWithMs);
    }
    out.sort();
    return out;
}

void writeFile(const QString &path, const QByteArray &data)
{
    // Creates any missing parent folders first.
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    // ASSERT_TRUE inside a void helper returns only from this helper, not from the calling test.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

} // namespace

TEST(AppLocations, DecisionForPortableAndInstalledFolders)
{
    const QString cfg = "/home/u/.config";
    const QString data = "/home/u/.local/share";
    const QString documents = "/home/u/Dokumente";
    // A writable folder without a share folder means portable, with everything beside the program.
    // A share folder, or a read-only program folder, means installed. Shipped files then come from
    // ../share/<name>/, and user files go under the data, config and documents folders passed in.
    const LocationCase cases[] = {
        {"build folder", "/src/build/bin", true, false, true, "/src/build/bin/", "/src/build/bin/",
         "/src/build/bin/vividReelstacker.dat", "/src/build/bin/Catalogs/"},
        {"copied portable folder", "/media/stick/reel/", true, false, true, "/media/stick/reel/",
         "/media/stick/reel/", "/media/stick/reel/vividReelstacker.dat", "/media/stick/reel/Catalogs/"},
        {"installed, read-only", "/usr/bin", false, true, false, "/usr/share/vividReelstacker/",
         "/home/u/.local/share/vividReelstacker/", "/home/u/.config/vividReelstacker/vividReelstacker.dat",
         "/home/u/Dokumente/"},
        {"installed, writable for root", "/usr/local/bin", true, true, false,
         "/usr/local/share/vividReelstacker/", "/home/u/.local/share/vividReelstacker/",
         "/home/u/.config/vividReelstacker/vividReelstacker.dat", "/home/u/Dokumente/"},
        {"read-only folder without share", "/opt/reel/bin", false, false, false,
         "/opt/reel/share/vividReelstacker/", "/home/u/.local/share/vividReelstacker/",
         "/home/u/.config/vividReelstacker/vividReelstacker.dat", "/home/u/Dokumente/"},
    };
    for (const LocationCase &c : cases) {
        // SCOPED_TRACE adds the case name to every failure reported in this iteration.
        SCOPED_TRACE(c.name);
        const TAppLocations l = DecideAppLocations(c.programDir, c.writable, c.installedShare, cfg, data,
                                                   "vividReelstacker", documents);
        EXPECT_EQ(l.Portable, c.portable);
        // ProgramDir is expected to end in exactly one '/': "/src/build/bin" becomes
        // "/src/build/bin/".
        EXPECT_EQ(l.ProgramDir, QDir::fromNativeSeparators(c.programDir).endsWith('/')
                                    ? c.programDir : c.programDir + '/');
        EXPECT_EQ(l.ShippedDir, c.shipped);
        EXPECT_EQ(l.UserDir, c.user);
        EXPECT_EQ(l.SettingsFile, c.settings);
        EXPECT_EQ(l.CatalogDir, c.catalogs);
    }
}

TEST_F(RestoreLocations, BothProgramsShareTheUserFoldersButNotTheSettingsFile)
{
    // Same inputs with different program names: the user and shipped folders match, and only the
    // settings file name follows the name.
    const TAppLocations main = DecideAppLocations("/usr/bin", false, true, "/c", "/d", "vividReelstacker");
    const TAppLocations designer = DecideAppLocations("/usr/bin", false, true, "/c", "/d", "QXReport");
    EXPECT_EQ(main.UserDir, designer.UserDir);
    EXPECT_EQ(main.ShippedDir, designer.ShippedDir);
    SetAppLocations(main);
    EXPECT_EQ(SettingsFilePath("QXReport"), "/c/vividReelstacker/QXReport.dat");
    // For an installed program, AppDir is the user's data folder, not the program folder.
    EXPECT_EQ(AppDir(), "/d/vividReelstacker/");
    EXPECT_EQ(ProgramDir(), "/usr/bin/");
    EXPECT_EQ(ShippedDir(), "/usr/share/vividReelstacker/");
}

// An installation in a temporary prefix whose program and share folders are
// marked read-only: the settings and the user's folders go elsewhere, the
// user's folders are seeded once, and the installation stays untouched.
TEST_F(RestoreLocations, InstalledProgramWritesOnlyIntoTheUserFolders)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString prefix = root.path() + "/usr";
    writeFile(prefix + "/bin/vividReelstacker", "binary");
    writeFile(prefix + "/share/vividReelstacker/Templates/Filmliste.frf", "template");
    writeFile(prefix + "/share/vividReelstacker/Scripts/Beispiel.qxs", "script");
    writeFile(prefix + "/share/vividReelstacker/Codecs.ini", "[x]");
    // Owner, group and others keep read and execute but lose write, so writes into the
    // installation would fail.
    for (const QString &d : {prefix + "/share/vividReelstacker/Templates", prefix + "/share/vividReelstacker/Scripts",
                             prefix + "/share/vividReelstacker", prefix + "/bin"})
        QFile::setPermissions(d, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                                     | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther);
    const QFileInfo bin(prefix + "/bin");
    const QStringList before = snapshot(prefix);

    // The inputs come from the real folders: the read-only bin gives writable false, and the
    // existing share gives installedShare true.
    const TAppLocations l = DecideAppLocations(bin.filePath(), bin.isWritable(),
                                               QFileInfo(prefix + "/share/vividReelstacker").isDir(),
                                               root.path() + "/home/.config", root.path() + "/home/.local/share",
                                               "vividReelstacker");
    ASSERT_FALSE(l.Portable);
    SetAppLocations(l);

    // Templates and Scripts are copied from the shipped folder; Skins has no shipped folder and is
    // still created.
    for (const char *name : {"Templates", "Scripts", "Skins"})
        EXPECT_TRUE(PrepareUserFolder(name)) << name;
    const QString user = root.path() + "/home/.local/share/vividReelstacker/";
    EXPECT_EQ(AppDir(), user);
    QFile seeded(user + "Templates/Filmliste.frf");
    // Opening for ReadWrite shows that the seeded copy is writable although its source folder is
    // not.
    ASSERT_TRUE(seeded.open(QIODevice::ReadWrite)) << "the user's copy is writable";
    EXPECT_EQ(seeded.readAll(), "template");
    seeded.close();
    EXPECT_TRUE(QFileInfo::exists(user + "Scripts/Beispiel.qxs"));
    EXPECT_TRUE(QFileInfo(user + "Skins").isDir());

    // A deleted template does not come back on the next start.
    ASSERT_TRUE(QFile::remove(user + "Templates/Filmliste.frf"));
    // The folder exists now, and a second call must leave its contents as they are.
    EXPECT_TRUE(PrepareUserFolder("Templates"));
    EXPECT_FALSE(QFileInfo::exists(user + "Templates/Filmliste.frf"));

    TSettings s;
    // Named after the running program, in the shared configuration folder.
    EXPECT_EQ(QFileInfo(s.FileName).path(), root.path() + "/home/.config/vividReelstacker");
    EXPECT_EQ(QFileInfo(s.FileName).suffix(), "dat");
    // Save writes into this folder, so the test creates it first.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(s.FileName).path()));
    s.RecentFiles = 7;
    s.Save();
    TSettings back;
    back.Load();
    EXPECT_EQ(back.RecentFiles, 7);

    // Compares the full snapshot, so any new, changed or removed file under the prefix fails the
    // test.
    EXPECT_EQ(snapshot(prefix), before) << "nothing is written into the installation";
    // Gives the owner write permission back so that QTemporaryDir can delete the tree.
    for (const QString &d : {prefix + "/share/vividReelstacker/Templates", prefix + "/share/vividReelstacker/Scripts",
                             prefix + "/share/vividReelstacker", prefix + "/bin"})
        QFile::setPermissions(d, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST_F(RestoreLocations, PortableFolderKeepsEverythingBesideTheProgram)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    writeFile(dir.path() + "/Templates/a.frf", "t");
    // Given without a trailing slash; AppDir returns it with a '/' added.
    SetAppDir(dir.path());
    EXPECT_EQ(AppDir(), dir.path() + '/');
    EXPECT_EQ(ShippedDir(), AppDir());
    EXPECT_EQ(ProgramDir(), AppDir());
    // Existing folder contents are kept, and the missing Scripts folder is created.
    EXPECT_TRUE(PrepareUserFolder("Templates"));
    EXPECT_TRUE(PrepareUserFolder("Scripts"));
    EXPECT_TRUE(QFileInfo(dir.path() + "/Scripts").isDir());
    EXPECT_EQ(QDir(dir.path() + "/Templates").entryList(QDir::Files), QStringList{"a.frf"});
    TSettings s;
    // A portable settings file sits directly in the program folder.
    EXPECT_EQ(QFileInfo(s.FileName).path() + '/', AppDir());
}

// The data folder of an installed program is hidden; with no folder chosen
// yet, the dialogs for catalogues, covers, exports and imports start in the
// user's documents instead.
TEST_F(RestoreLocations, InstalledProgramStartsTheCatalogueDialogsInTheDocumentsFolder)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString documents = root.path() + "/Dokumente/";
    ASSERT_TRUE(QDir().mkpath(documents));
    SetAppLocations(DecideAppLocations("/usr/bin", false, true, root.path() + "/config", root.path() + "/data",
                                       "vividReelstacker", documents));
    TSettings settings; // its file does not exist: a first start
    settings.Load();
    // Folder slots 0, 1, 2 and 4 start in the documents folder passed to DecideAppLocations; on
    // failure, FolderNames names the slot.
    for (int folder : {0, 1, 2, 4})
        EXPECT_EQ(settings.Folders[folder].GetPath(), documents) << FolderNames().at(folder).toStdString();
}
