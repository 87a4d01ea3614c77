// Files given on the command line, as a file manager hands over a document
// opened with the program: the start-up opens them as the Open commands do.
#include "MainWindowFixture.h"

#include "retrieval/TfrmScripting.h"
#include "window/TRecentFiles.h"

#include <QDir>
#include <QTest>

namespace {

QString abs(const QString &name) { return QDir::current().absoluteFilePath(name); }

}

TEST(StartupFiles, TheFirstCatalogueAndTheFirstScriptAreTaken)
{
    struct Case {
        const char *what;
        QStringList arguments; // after the program's name
        QString catalogue;
        QString script;
    };
    const Case cases[] = {
        {"none", {}, QString(), QString()},
        {"a catalogue", {"/k/Filme.qxc"}, "/k/Filme.qxc", QString()},
        {"upper-case extension", {"/k/FILME.QXC"}, "/k/FILME.QXC", QString()},
        {"a script", {"/s/imdb.qxs"}, QString(), "/s/imdb.qxs"},
        {"a chain in capitals", {"/s/KETTE.QXV"}, QString(), "/s/KETTE.QXV"},
        {"both, script first", {"/s/a.qxs", "/k/b.qxc"}, "/k/b.qxc", "/s/a.qxs"},
        {"the first of each", {"/k/1.qxc", "/k/2.qxc", "/s/1.qxs", "/s/2.qxs"}, "/k/1.qxc", "/s/1.qxs"},
        // Anything else is taken for a catalogue; the reader judges it.
        {"another file", {"/k/liste.txt"}, "/k/liste.txt", QString()},
        {"options are passed over", {"-style", "", "/k/a.qxc"}, "/k/a.qxc", QString()},
        {"a relative name becomes absolute", {"Filme.qxc"}, abs("Filme.qxc"), QString()},
    };
    for (const Case &c : cases) {
        const TStartupFiles files = StartupFilesOf(QStringList{QStringLiteral("vividReelstacker")} + c.arguments);
        EXPECT_EQ(files.Catalogue, c.catalogue) << c.what;
        EXPECT_EQ(files.Script, c.script) << c.what;
    }
}

// The catalogue replaces the auto-load file and goes where the Open command
// puts a catalogue: the recent files and a remembering catalogue folder.
TEST_F(MainWindowTest, CatalogueGivenOnTheCommandLineOpensAtStart)
{
    const QString given = writeCatalog("kommando.qxc", {{1, "Alien", ""}, {2, "Brazil", ""}});
    const QString autoLoad = writeCatalog("auto.qxc", {{7, "Zardoz", ""}});
    TfrmMain *m = start(false);
    Settings()->AutoLoadEnabled = true;
    Settings()->AutoLoadFile = autoLoad;
    Settings()->Folders[0].Kind = fkRemember;
    Settings()->Folders[0].Path.clear();

    OpenStartupFiles(m, StartupFilesOf({QStringLiteral("vividReelstacker"), given}));
    m->show();

    EXPECT_EQ(m->FileManager->FileName(), given);
    ASSERT_TRUE(m->MovieList);
    EXPECT_EQ(m->MovieList->Count(), 2);
    EXPECT_EQ(m->CurrentMovie()->Titel(), "Alien");
    EXPECT_TRUE(m->windowTitle().endsWith(given));
    EXPECT_EQ(m->TBMRUList1->Items().value(0), given);
    EXPECT_EQ(QDir(Settings()->Folders[0].Path), QDir(dir));
    EXPECT_TRUE(box.calls.isEmpty());
}

// A file that cannot be read gets the Open command's message, and the
// window holds an empty catalogue, as after that command.
TEST_F(MainWindowTest, UnreadableCatalogueOnTheCommandLineGetsTheOpenCommandsMessage)
{
    const QString missing = dir + "fehlt.qxc";
    const QString foreign = dir + "liste.txt";
    TestSupport::writeFile(foreign, "Titel;Jahr\r\n");
    for (const QString &file : {missing, foreign}) {
        TfrmMain *m = start(false);
        OpenStartupFiles(m, StartupFilesOf({QStringLiteral("vividReelstacker"), file}));
        m->show();
        ASSERT_EQ(box.calls.size(), 1) << file.toStdString();
        const FakeMessageBox::Call atStart = box.calls.takeFirst();
        EXPECT_EQ(atStart.kind, int(MessageKind::Error));
        EXPECT_TRUE(atStart.text.startsWith("Die Datei \"" + file + "\" kann nicht geladen werden: "))
            << atStart.text.toStdString();
        EXPECT_TRUE(m->FileManager->FileName().isEmpty());
        EXPECT_EQ(m->MovieList->Count(), 0);

        // The same file through the Open command: the same message.
        openDlg->picks = {file};
        m->ActionCatalogOpenExecute();
        ASSERT_EQ(box.calls.size(), 1);
        EXPECT_EQ(box.calls.takeFirst().text, atStart.text);
        w->close();
        w.reset();
    }
}

// A script opens in the script window, over the main window, once the
// message loop runs.
TEST_F(MainWindowTest, ScriptGivenOnTheCommandLineOpensInTheScriptWindow)
{
    const QString script = dir + "Kommando.qxs";
    TestSupport::writeFile(script, "program Kommando;\r\nbegin\r\nend.\r\n");
    TfrmMain *m = start(false);
    OpenStartupFiles(m, StartupFilesOf({QStringLiteral("vividReelstacker"), script}));
    QString shownFile, shownText;
    bool done = false;
    whenModal<TfrmScripting>([&](TfrmScripting *window) {
        shownFile = window->ScriptFileName();
        shownText = window->EditorText();
        window->reject();
        done = true;
    });
    m->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 15000));
    EXPECT_EQ(shownFile, script);
    EXPECT_EQ(shownText, "program Kommando;\r\nbegin\r\nend.\r\n");
    // Closed without taking anything: the film made for the window is gone.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !QApplication::activeModalWidget() && m->MovieList->Count() == 0; }, 5000));
    EXPECT_TRUE(box.calls.isEmpty());
}

// A second copy started with a file says only that the program runs
// already, as it always did, and opens nothing.
TEST_F(MainWindowTest, ASecondCopyGivenAFileOnlySaysItRunsAlready)
{
    TInstanceGuard first(QStringLiteral("Reelstacker2"), dir);
    ASSERT_TRUE(first.Acquire(100));
    const QString given = writeCatalog("zweite.qxc", {{1, "Alien", ""}});
    EXPECT_EQ(RunProgram({QStringLiteral("vividReelstacker"), given}), 0);
    EXPECT_EQ(warnings, QStringList{QString::fromUtf8("Achtung: Das Programm [REELSTACKER] läuft bereits\n"
                                                      "und kann nicht ein weiteres Mal gestartet werden.")});
    EXPECT_TRUE(box.calls.isEmpty());
}
