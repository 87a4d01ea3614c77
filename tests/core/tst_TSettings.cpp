/*
 * Tests for TSettings, which loads the program's settings from an XML file beside the executable
 * and saves them back in Windows-1252. Each test gives a settings object its own file in a fresh
 * temporary folder through settingsIn, writes or builds the contents, calls Load and/or Save, and
 * then checks the members, the bytes written, or the saved file parsed again. writeSettings wraps
 * a "Settings" body in the program's root, and parsed and at read a saved file back and walk it by
 * a slash path. Further tests cover the reader's depth and node limits with the LoadProblem
 * message, the toolbar position helpers, starting a help viewer with a fallback handler, and the
 * global Settings() pointer.
 */
#include "core/AppDir.h"
#include "core/Cp1252.h"
#include "core/FieldTables.h"
#include "core/SettingsXml.h"
#include "core/TSettings.h"

#include "tests/support/TestSupport.h"

#include <QDir>
#include <QDomDocument>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QRegularExpression>
#include <QThread>
#include <gtest/gtest.h>

using namespace TestSupport;

namespace {

// A settings object on a file of its own in a fresh folder.
std::unique_ptr<TSettings> settingsIn(const QString &dirName)
{
    // FileName is replaced before any Load or Save, so the default path beside the program is
    // never touched by these tests.
    auto s = std::make_unique<TSettings>();
    s->FileName = makeTempDir(dirName) + "test.dat";
    return s;
}

// Writes a settings file whose "Settings" element holds body.
void writeSettings(const TSettings &s, const QByteArray &body, const QByteArray &root = "Reelstacker")
{
    // body is pasted in as raw bytes, so any markup in it becomes part of the tree, and any byte
    // above 0x7F is read under the iso-8859-1 declaration.
    writeFile(s.FileName, "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\n<" + root + " Format=\"20\">"
                              "<Settings>" + body + "</Settings></" + root + ">");
}

QDomDocument parsed(const QString &fileName)
{
    QDomDocument doc;
    // Decoding as Windows-1252 matches how Save writes the file. A parse failure marks the test
    // failed, but the possibly empty document is still returned.
    EXPECT_TRUE(doc.setContent(Cp1252::decode(readFile(fileName))));
    return doc;
}

QDomElement at(const QDomDocument &doc, const QString &path)
{
    // Each step takes the first child element with that name. A missing step gives a null element,
    // and later steps on a null element stay null, so callers can test the result with isNull.
    QDomElement e = doc.documentElement();
    for (const QString &name : path.split('/'))
        e = e.firstChildElement(name);
    return e;
}

TEST(TSettings, FileIsBesideTheProgramWithTheExtensionDat)
{
    TSettings s;
    // Together these three checks pin the file directly into AppDir, in no subfolder, with the
    // .dat extension.
    EXPECT_TRUE(s.FileName.startsWith(AppDir()));
    EXPECT_TRUE(s.FileName.endsWith(".dat"));
    EXPECT_FALSE(s.FileName.mid(AppDir().size()).contains('/'));
}

TEST(TSettings, DefaultsWithoutAFile)
{
    auto s = settingsIn("defaults");
    // No file exists at this path, so Load leaves the values a first start sees. The checks below
    // list them.
    s->Load();
    EXPECT_EQ(s->MainWindow.Width, 900);
    EXPECT_EQ(s->MainWindow.Height, 670);
    EXPECT_EQ(s->MainWindow.State, 1);
    EXPECT_EQ(s->Skin, "mxskin24.skn");
    for (int n = 0; n < ColumnCount; ++n) {
        EXPECT_EQ(s->Columns[n].Title, DefaultColumnTitles().at(n));
        EXPECT_EQ(s->Columns[n].Pos, 0);
        EXPECT_EQ(s->Columns[n].Width, 64);
    }
    const QString app = AppDir();
    // Default path of each of the FolderCount folders in index order. Index 3 (Templates) and 7
    // (Scripts) have their own subfolders, and 5 and 6 are the program folder itself.
    const QStringList folderPaths = {app + "Catalogs/", app + "Catalogs/", app + "Catalogs/", app + "Templates/",
                                     app + "Catalogs/", app, app, app + "Scripts/"};
    for (int i = 0; i < FolderCount; ++i) {
        EXPECT_EQ(s->Folders[i].Kind, fkRemember) << i;
        EXPECT_EQ(s->Folders[i].Path, folderPaths[i]) << i;
    }
    for (int w : s->LoanColWidths)
        EXPECT_EQ(w, 64);
    for (const TListSetting &l : s->Lists) {
        EXPECT_TRUE(l.Items.isEmpty());
        EXPECT_FALSE(l.AutoAdd);
        EXPECT_TRUE(l.Sorted);
        EXPECT_TRUE(l.AutoComplete);
        EXPECT_FALSE(l.UseCatalogValues);
    }
    EXPECT_EQ(s->ExportWindow.Width, 675);
    EXPECT_EQ(s->ImportWindow.Width, 600);
    EXPECT_EQ(s->PrintWindow.Width, 750);
    EXPECT_EQ(s->PrintWindow.Height, 480);
    EXPECT_EQ(s->ScriptsWindow.Height, 550);
    EXPECT_EQ(s->ReportsListWidth, 175);
    EXPECT_EQ(s->LoanListHeight, 220);
    EXPECT_EQ(s->PropertiesWidth, 400);
    EXPECT_EQ(s->OptionsHeight, 450);
    EXPECT_EQ(s->CsvDelimiter, ";");
    EXPECT_EQ(s->CsvReplaceDelimiter, ",");
    EXPECT_EQ(s->ImportCsvDelimiter, ";");
    EXPECT_EQ(s->LineBreak, "<br>");
    EXPECT_TRUE(s->Backup);
    EXPECT_EQ(s->RecentFiles, 5);
    EXPECT_FALSE(s->AutoLoadEnabled);
    EXPECT_TRUE(s->ConfirmDeleteLinkedCover);
    EXPECT_TRUE(s->ImportInfoVideoCodec);
    EXPECT_FALSE(s->ImportInfoLength);
    EXPECT_TRUE(s->CopyPictures);
    EXPECT_FALSE(s->ObsoletJedeCD);
    EXPECT_TRUE(s->MRUFiles.isEmpty());
    EXPECT_FALSE(s->MainToolbars.hasChildNodes());
    EXPECT_TRUE(s->HelpViewer.isEmpty()) << "the program's own help window by default";
}

// Every member away from its default, with texts the file must carry.
void setEverything(TSettings &s)
{
    // The second name mixes markup characters, quotes, umlauts and Ω, which Windows-1252 lacks, so
    // saving must both escape and write a character reference.
    s.MRUFiles = {"/data/Filme.qxc", QString::fromUtf8("/data/Größe & \"Ω\".qxc")};
    s.MainWindow = {2, 1024, 768};
    // Toolbar layouts are filled through the same helpers the toolbars use. The Button child added
    // by hand shows that arbitrary content under a toolbar element is kept.
    XmlWritePositionInt("MainBar", "DockPos", 3, s.MainToolbars);
    XmlWritePositionString("MainBar", "Dock", "Top", s.MainToolbars);
    QDomElement button = s.MainToolbars.firstChildElement("MainBar")
                             .appendChild(s.MainToolbars.ownerDocument().createElement("Button")).toElement();
    button.setAttribute("Name", "actNew");
    button.setAttribute("Visible", "0");
    s.ShowShortCut = false;
    s.ShowSuche = false;
    s.ShowIndex = false;
    // Window settings are in {State, Width, Height} order, as the reads below show: ExportWindow
    // here comes back with State 0 and Height 2.
    s.ExportWindow = {0, 1, 2};
    s.CsvDelimiter = "\t";
    // An empty text must come back empty rather than falling back to the default ",".
    s.CsvReplaceDelimiter = "";
    s.CsvColumnTitles = true;
    s.ImportWindow = {2, 3, 4};
    s.ImportCsvDelimiter = "|";
    s.PrintWindow = {1, 5, 6};
    s.ReportsListWidth = 333;
    s.ScriptsWindow = {1, 7, 8};
    XmlWritePositionInt("tbFile", "Row", 2, s.ScriptToolbars);
    s.ShowWatchViewer = false;
    s.ShowPagePanel = false;
    s.ColumnsWindow = {1, 9, 10};
    for (int n = 0; n < ColumnCount; ++n)
        s.Columns[n] = {QString::fromUtf8("Spalte ä%1").arg(n), n % 2 ? -1 : n, n};
    s.LoanWindow = {1, 11, 12};
    s.LoanListHeight = 13;
    s.LoanNamesWidth = 14;
    for (int i = 0; i < LoanColWidthCount; ++i)
        s.LoanColWidths[i] = 100 + i;
    s.FilmDBWindow = {2, 15, 16};
    s.PropertiesWidth = 17;
    s.PropertiesHeight = 18;
    s.OptionsWidth = 19;
    s.OptionsHeight = 20;
    s.Skin = "-- keins --";
    s.ShowTipsOnStartup = false;
    s.CheckUpdates = false;
    s.Backup = false;
    s.RecentFiles = 9;
    s.AutoLoadEnabled = true;
    s.AutoLoadFile = "/data/auto.qxc";
    s.AutoLoadLast = true;
    s.ConfirmDelete = false;
    s.ConfirmDeleteLinkedCover = false;
    s.Filmnummerierung = 2;
    s.FirstAvailable = true;
    s.ImportInfoSize = false;
    s.ImportInfoSizeString = false;
    s.ImportInfoSizeUnit = 2;
    s.ImportInfoResolution = false;
    s.ImportInfoLength = true;
    s.ImportInfoFileName = true;
    s.ImportInfoVideoCodec = false;
    s.SearchSites = {"IMDb=https://www.imdb.com/find?q=%s&s=tt", "OFDb=http://ofdb.de/"};
    s.ListsSameForAll = true;
    for (int i = 0; i < ListCount; ++i)
        s.Lists[i] = {{QString("Eintrag %1").arg(i), QString::fromUtf8("Zweiter €")}, true, false, false, true};
    s.LineBreak = "\n";
    s.ExpFileStyle = 1;
    s.ExpFileExt = ".htm";
    s.AddZeroes = true;
    s.CopyPictures = false;
    s.FoldersSameForAll = true;
    for (int i = 0; i < FolderCount; ++i)
        s.Folders[i].SetKind(QString("/pfad/%1/").arg(i), i % 3);
    s.HelpViewer = "myviewer %s";
}

TEST(TSettings, SaveAndLoadRoundTripEveryMember)
{
    auto a = settingsIn("roundtrip");
    // Loading first starts a from the defaults of a missing file, as a real start does, before
    // every member is changed.
    a->Load();
    setEverything(*a);
    a->Save();

    // A separate object reads the file, so nothing can carry over in memory from a.
    TSettings b;
    b.FileName = a->FileName;
    b.Load();
    EXPECT_EQ(b.MRUFiles, a->MRUFiles);
    EXPECT_EQ(b.MainWindow.State, 2);
    EXPECT_EQ(b.MainWindow.Width, 1024);
    EXPECT_EQ(b.MainWindow.Height, 768);
    // The fallbacks -5 and "" differ from the stored values, so a match proves each value came
    // from the file.
    EXPECT_EQ(XmlReadPositionInt("MainBar", "DockPos", -5, b.MainToolbars), 3);
    EXPECT_EQ(XmlReadPositionString("MainBar", "Dock", "", b.MainToolbars), "Top");
    const QDomElement button = b.MainToolbars.firstChildElement("MainBar").firstChildElement("Button");
    EXPECT_EQ(button.attribute("Name"), "actNew");
    EXPECT_EQ(button.attribute("Visible"), "0");
    EXPECT_EQ(XmlReadPositionInt("tbFile", "Row", -5, b.ScriptToolbars), 2);
    EXPECT_FALSE(b.ShowShortCut || b.ShowSuche || b.ShowIndex);
    EXPECT_EQ(b.ExportWindow.State, 0);
    EXPECT_EQ(b.ExportWindow.Height, 2);
    EXPECT_EQ(b.CsvDelimiter, "\t");
    EXPECT_EQ(b.CsvReplaceDelimiter, "");
    EXPECT_TRUE(b.CsvColumnTitles);
    EXPECT_EQ(b.ImportWindow.Width, 3);
    EXPECT_EQ(b.ImportCsvDelimiter, "|");
    EXPECT_EQ(b.PrintWindow.Height, 6);
    EXPECT_EQ(b.ReportsListWidth, 333);
    EXPECT_EQ(b.ScriptsWindow.Width, 7);
    EXPECT_FALSE(b.ShowWatchViewer || b.ShowPagePanel);
    EXPECT_EQ(b.ColumnsWindow.Height, 10);
    for (int n = 0; n < ColumnCount; ++n) {
        EXPECT_EQ(b.Columns[n].Title, a->Columns[n].Title);
        EXPECT_EQ(b.Columns[n].Pos, a->Columns[n].Pos);
        EXPECT_EQ(b.Columns[n].Width, n);
    }
    EXPECT_EQ(b.LoanWindow.Width, 11);
    EXPECT_EQ(b.LoanListHeight, 13);
    EXPECT_EQ(b.LoanNamesWidth, 14);
    EXPECT_EQ(b.LoanColWidths, a->LoanColWidths);
    EXPECT_EQ(b.FilmDBWindow.State, 2);
    EXPECT_EQ(b.PropertiesWidth, 17);
    EXPECT_EQ(b.PropertiesHeight, 18);
    EXPECT_EQ(b.OptionsWidth, 19);
    EXPECT_EQ(b.OptionsHeight, 20);
    EXPECT_EQ(b.Skin, "-- keins --");
    EXPECT_FALSE(b.ShowTipsOnStartup || b.CheckUpdates || b.Backup);
    EXPECT_EQ(b.RecentFiles, 9);
    EXPECT_TRUE(b.AutoLoadEnabled && b.AutoLoadLast);
    EXPECT_EQ(b.AutoLoadFile, "/data/auto.qxc");
    EXPECT_FALSE(b.ConfirmDelete || b.ConfirmDeleteLinkedCover);
    EXPECT_EQ(b.Filmnummerierung, 2);
    EXPECT_TRUE(b.FirstAvailable);
    EXPECT_FALSE(b.ImportInfoSize || b.ImportInfoSizeString || b.ImportInfoResolution || b.ImportInfoVideoCodec);
    EXPECT_TRUE(b.ImportInfoLength && b.ImportInfoFileName);
    EXPECT_EQ(b.ImportInfoSizeUnit, 2);
    EXPECT_EQ(b.SearchSites, a->SearchSites);
    EXPECT_TRUE(b.ListsSameForAll);
    for (int i = 0; i < ListCount; ++i) {
        EXPECT_EQ(b.Lists[i].Items, a->Lists[i].Items);
        EXPECT_TRUE(b.Lists[i].AutoAdd);
        EXPECT_FALSE(b.Lists[i].Sorted);
        EXPECT_FALSE(b.Lists[i].AutoComplete);
        EXPECT_TRUE(b.Lists[i].UseCatalogValues);
    }
    EXPECT_EQ(b.LineBreak, "\n");
    EXPECT_EQ(b.ExpFileStyle, 1);
    EXPECT_EQ(b.ExpFileExt, ".htm");
    EXPECT_TRUE(b.AddZeroes);
    EXPECT_FALSE(b.CopyPictures);
    EXPECT_TRUE(b.FoldersSameForAll);
    for (int i = 0; i < FolderCount; ++i) {
        EXPECT_EQ(b.Folders[i].Kind, a->Folders[i].Kind) << i;
        EXPECT_EQ(b.Folders[i].Path, a->Folders[i].Path) << i;
    }
    EXPECT_EQ(b.HelpViewer, "myviewer %s");

    // Saving what was loaded gives the same file (apart from the date).
    const QString second = makeTempDir("roundtrip2") + "test.dat";
    // A second file holds what b saved. Equal bytes apart from the date show that loading and
    // saving again changes nothing.
    b.FileName = second;
    b.Save();
    auto withoutDate = [](QByteArray bytes) {
        // The cut runs from the start of `Date="` to just before its closing quote. from + 6 skips
        // the six characters of `Date="` so the search finds the closing quote, not the opening
        // one.
        const qsizetype from = bytes.indexOf("Date=\"");
        const qsizetype to = bytes.indexOf('"', from + 6);
        return bytes.remove(from, to - from);
    };
    // Comparing as std::string makes gtest print both texts when they differ.
    EXPECT_EQ(withoutDate(readFile(second)).toStdString(), withoutDate(readFile(a->FileName)).toStdString());
}

TEST(TSettings, TheFileIsWindows1252WithTheKeysInTableOrder)
{
    auto s = settingsIn("layout");
    s->Load();
    // "Größe €" fits Windows-1252 and is written as the raw bytes F6 DF … 80. Ω is U+03A9, decimal
    // 937, and is written as a reference.
    s->MRUFiles = {QString::fromUtf8("Größe €.qxc"), QString::fromUtf8("Ω.qxc")};
    s->Save();
    const QByteArray bytes = readFile(s->FileName);
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>")) << bytes.left(60).toStdString();
    EXPECT_TRUE(bytes.contains("Name=\"Gr\xF6\xDF" "e \x80.qxc\""));
    EXPECT_TRUE(bytes.contains("Name=\"&#937;.qxc\""));
    // The root carries Format, then a Version with a trailing space, then Date, in that order.
    EXPECT_TRUE(bytes.contains("<Reelstacker Format=\"20\" Version=\"2.0.0 \" Date=\""));
    // A true Boolean is written as "-1". Attributes follow the settings table, not the alphabet:
    // WindowWidth comes before WindowHeight.
    EXPECT_TRUE(bytes.contains("<Main WindowWidth=\"900\" WindowHeight=\"670\" WindowState=\"1\" "
                               "ShowShortCut=\"-1\" ShowSuche=\"-1\" ShowIndex=\"-1\">"));
    EXPECT_TRUE(bytes.contains("<Column7 Title=\"Codec\" Pos=\"0\" Width=\"64\"/>"));
    EXPECT_TRUE(bytes.contains("<Catalogs Type=\"1\" Path=\""));
    // The obsolete value is read (see the BadValues case) but never written.
    EXPECT_FALSE(bytes.contains("Obsolet"));

    const QDomDocument doc = parsed(s->FileName);
    // Only element children count, in document order. Text and comments are skipped.
    auto childNames = [](const QDomElement &e) {
        QStringList names;
        for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
            names << c.tagName();
        return names;
    };
    EXPECT_EQ(childNames(at(doc, "Settings")),
              (QStringList{"Main", "Export", "Import", "Print", "Scripts", "Columns", "Loan", "FilmDB",
                           "Properties", "Options", "Help"}));
    EXPECT_EQ(childNames(at(doc, "Settings/Main")), (QStringList{"MRU", "Toolbars"}));
    EXPECT_EQ(childNames(at(doc, "Settings/Options")),
              (QStringList{"Display", "Files", "MovieList", "MovieInfo", "Export", "Folders"}));
    EXPECT_EQ(childNames(at(doc, "Settings/Options/MovieList")), QStringList{"TitleDisplay"});
    EXPECT_EQ(childNames(at(doc, "Settings/Options/MovieInfo/Lists")), ListNames());
    EXPECT_EQ(childNames(at(doc, "Settings/Options/Folders")), FolderNames());
    EXPECT_EQ(at(doc, "Settings/Loan").attributes().count(), 3 + 2 + 11);
    // An untouched loan column width is written with its default of 64.
    EXPECT_EQ(at(doc, "Settings/Loan").attribute("ColWidthAusgeliehen3"), "64");
}

TEST(TSettings, BadValuesFollowTheReadRules)
{
    // Each case is a Settings body together with a check run on the object loaded from it. Every
    // case gets a fresh folder.
    struct Case {
        const char *what;
        QByteArray body;
        std::function<void(const TSettings &)> check;
    };
    const std::vector<Case> cases = {
        {"letters in an integer read as -1", "<Main WindowWidth=\"abc\" WindowHeight=\"\"/>",
         [](const TSettings &s) {
             // Both "abc" and an empty value read as -1 rather than the default 900. State, which
             // is absent, keeps its default of 1.
             EXPECT_EQ(s.MainWindow.Width, -1);
             EXPECT_EQ(s.MainWindow.Height, -1);
             EXPECT_EQ(s.MainWindow.State, 1);
         }},
        {"a word other than True is false", "<Options><Files Backup=\"Yes\"/></Options>",
         [](const TSettings &s) { EXPECT_FALSE(s.Backup); }},
        {"an empty Boolean is the default", "<Options><Files Backup=\"\"/></Options>",
         [](const TSettings &s) { EXPECT_TRUE(s.Backup); }},
        {"-1 is true", "<Options><Files Backup=\"-1\"/></Options>",
         [](const TSettings &s) { EXPECT_TRUE(s.Backup); }},
        {"any number but 0 is true", "<Options><Files Backup=\"7\"/><Display CheckUpdates=\"0\"/></Options>",
         [](const TSettings &s) {
             // The Boolean read takes any nonzero number as true, and 0 as false.
             EXPECT_TRUE(s.Backup);
             EXPECT_FALSE(s.CheckUpdates);
         }},
        {"True and False in any case",
         "<Options><Files Backup=\"fALSE\"/><Export AddZeroes=\"TRUE\"/></Options>",
         [](const TSettings &s) {
             // "fALSE" and "TRUE" are matched without regard to case.
             EXPECT_FALSE(s.Backup);
             EXPECT_TRUE(s.AddZeroes);
         }},
        {"ReportsListWidth 0 reads as 175", "<Print ReportsListWidth=\"0\"/>",
         [](const TSettings &s) { EXPECT_EQ(s.ReportsListWidth, 175); }},
        {"ReportsListWidth with letters reads as 175", "<Print ReportsListWidth=\"x\"/>",
         [](const TSettings &s) { EXPECT_EQ(s.ReportsListWidth, 175); }},
        {"an empty text stays empty", "<Options><Display Skin=\"\"/></Options>",
         [](const TSettings &s) { EXPECT_EQ(s.Skin, ""); }},
        {"list children of any name count, one without the attribute is skipped",
         "<Main><MRU><File Name=\"a\"/><Other Name=\"b\"/><File/><File Name=\"\"/></MRU></Main>",
         [](const TSettings &s) { EXPECT_EQ(s.MRUFiles, (QStringList{"a", "b", ""})); }},
        {"the first of two elements counts", "<Main WindowWidth=\"1\"/><Main WindowWidth=\"2\"/>",
         [](const TSettings &s) { EXPECT_EQ(s.MainWindow.Width, 1); }},
        {"the obsolete element is read", "<Obsolet JedeCD=\"-1\"/>",
         [](const TSettings &s) { EXPECT_TRUE(s.ObsoletJedeCD); }},
        {"a folder of a bad kind takes no default path",
         "<Options><Folders><Templates Type=\"z\"/><Scripts Type=\"0\"/><Export Type=\"2\"/></Folders></Options>",
         [](const TSettings &s) {
             // Templates with Type "z" gets Kind -1 and no path. Scripts with Type 0 becomes
             // fkDefault, and Export with Type 2 becomes fkSpecified, both with empty paths
             // because no Path attribute is given. Catalogs is absent and keeps fkRemember with
             // its default path.
             EXPECT_EQ(s.Folders[3].Kind, -1);
             EXPECT_EQ(s.Folders[3].Path, "");
             EXPECT_EQ(s.Folders[7].Kind, fkDefault);
             EXPECT_EQ(s.Folders[7].Path, "");
             EXPECT_EQ(s.Folders[2].Kind, fkSpecified);
             EXPECT_EQ(s.Folders[2].Path, "");
             EXPECT_EQ(s.Folders[0].Kind, fkRemember);
             EXPECT_EQ(s.Folders[0].Path, AppDir() + "Catalogs/");
         }},
        {"a folder without Type remembers", "<Options><Folders><Graphic Path=\"\"/></Folders></Options>",
         [](const TSettings &s) {
             // Without a Type the folder remembers, and the empty Path attribute gives way to the
             // default program folder.
             EXPECT_EQ(s.Folders[6].Kind, fkRemember);
             EXPECT_EQ(s.Folders[6].Path, AppDir());
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        auto s = settingsIn("bad");
        // Each case writes its file, loads it and runs its check on the result.
        writeSettings(*s, c.body);
        s->Load();
        c.check(*s);
    }
}

TEST(TSettings, DamagedFilesGiveTheDefaults)
{
    // The inputs are: empty, not XML, an unclosed element, a root without Settings, and bytes
    // beginning with the UTF-16 little-endian byte order mark. Each must give the defaults.
    const std::vector<QByteArray> files = {
        "", "not xml at all", "<Reelstacker><Settings><Main WindowWidth=\"5\"></Settings>",
        "<?xml version=\"1.0\"?><Reelstacker/>", QByteArray("\xFF\xFE\x00\x01", 4)};
    for (const QByteArray &bytes : files) {
        auto s = settingsIn("damaged");
        // Setting a non-default width beforehand shows that Load resets members, rather than
        // leaving the old values in place.
        s->MainWindow.Width = 1;
        writeFile(s->FileName, bytes);
        s->Load();
        EXPECT_EQ(s->MainWindow.Width, 900) << bytes.toStdString();
        EXPECT_EQ(s->Skin, "mxskin24.skn");
    }
}

// A file whose root holds, next to "Settings", a foreign element nested
// depth levels deep.
QByteArray nestedFile(int depth)
{
    // "<a>" is 3 bytes and "</a>" is 4, so the reservations match the final sizes exactly, even
    // for a million levels.
    QByteArray open, close;
    open.reserve(depth * 3);
    close.reserve(depth * 4);
    for (int i = 0; i < depth; ++i) {
        open += "<a>";
        close += "</a>";
    }
    // The foreign chain follows Settings inside the root, so the Main width of 55 shows whether
    // Settings was taken from a file that was read.
    return "<Reelstacker><Settings><Main WindowWidth=\"55\"/></Settings>" + open + close + "</Reelstacker>";
}

TEST(TSettings, AFileFarTooDeepGivesTheDefaultsAndSaysSo)
{
    // A million levels used to hold up the start for good.
    auto s = settingsIn("deep");
    // A million levels lies far past SettingsXml::MaxDepth. Load must stop and fall back to the
    // defaults.
    writeFile(s->FileName, nestedFile(1000000));
    s->Load();
    EXPECT_EQ(s->MainWindow.Width, 900);
    // The message is German. The test checks for the words for "nested" and "default settings" in
    // it.
    EXPECT_TRUE(s->LoadProblem.contains("verschachtelt")) << s->LoadProblem.toStdString();
    EXPECT_TRUE(s->LoadProblem.contains("Standardeinstellungen"));

    // A damaged file stays silent as before; a good one clears the message.
    writeFile(s->FileName, "not xml at all");
    // A plain parse failure leaves LoadProblem empty, so Load clears a message left by an earlier
    // load.
    s->Load();
    EXPECT_TRUE(s->LoadProblem.isEmpty());
}

TEST(TSettings, AFileOfTooManyElementsGivesTheDefaultsAndSaysSo)
{
    auto s = settingsIn("wide");
    QByteArray items;
    // The loop runs MaxNodes + 1 times (i from 0 through MaxNodes), so the <i/> elements alone
    // pass the node limit, before the other elements are counted.
    for (qint64 i = 0; i <= SettingsXml::MaxNodes; ++i)
        items += "<i/>";
    writeSettings(*s, "<Main WindowWidth=\"55\"/><X>" + items + "</X>");
    s->Load();
    EXPECT_EQ(s->MainWindow.Width, 900);
    // "zu groß" is the German "too large" in the message.
    EXPECT_TRUE(s->LoadProblem.contains(QString::fromUtf8("zu groß"))) << s->LoadProblem.toStdString();
}

TEST(TSettings, DeepForeignElementsWithinTheBoundsSurviveSavingAtTheirSize)
{
    auto s = settingsIn("deepkept");
    const int depth = SettingsXml::MaxDepth - 1;
    // depth - 1 = MaxDepth - 2 nested "a" elements under the root put the deepest at level
    // MaxDepth - 1, counting the root, which is one short of the limit.
    writeFile(s->FileName, nestedFile(depth - 1));
    s->Load();
    EXPECT_TRUE(s->LoadProblem.isEmpty());
    EXPECT_EQ(s->MainWindow.Width, 55);
    s->Save();
    // Indentation would grow with the square of the depth.
    EXPECT_LT(QFileInfo(s->FileName).size(), 20000);
    // Counting down the "a" chain shows that saving kept every level.
    QDomElement e = parsed(s->FileName).documentElement().firstChildElement("a");
    int levels = 0;
    for (; !e.isNull(); e = e.firstChildElement("a"))
        ++levels;
    EXPECT_EQ(levels, depth - 1);
    // The file just written must load again without a problem and with the same width.
    s->Load();
    EXPECT_EQ(s->MainWindow.Width, 55);
}

TEST(TSettings, WritingADeepTreeTakesSpaceInProportionToIt)
{
    // Trees handed to the writer are not bounded by the reader's limit.
    QDomDocument doc;
    // The chain of 10000 elements is built in memory, far deeper than the reader would accept, and
    // handed to the writer through AddDom.
    QDomElement top = doc.createElement("a");
    doc.appendChild(top);
    QDomElement e = top;
    for (int i = 1; i < 10000; ++i)
        e = e.appendChild(doc.createElement("a")).toElement();
    XmlNode root("Reelstacker");
    root.AddDom(top);
    const QByteArray bytes = SettingsXml::toFileBytes(root);
    // "<a>" plus "</a>" is 7 bytes, so 8 per level leaves about one byte per level for line breaks
    // and none for indentation that grows with depth. The 200 covers the declaration and the root.
    EXPECT_LT(bytes.size(), 10000 * 8 + 200);
}

TEST(TSettings, ReadsUmlautsInWindows1252AndUtf8Files)
{
    auto s = settingsIn("encodings");
    // Under the iso-8859-1 label the bytes FC 80 read as ü and €: 0x80 is taken as Windows-1252's
    // euro sign, not as a Latin-1 control character.
    writeFile(s->FileName, "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?><Reelstacker><Settings>"
                           "<Options><Display Skin=\"Gr\xFC\x80n\"/></Options></Settings></Reelstacker>");
    s->Load();
    EXPECT_EQ(s->Skin, QString::fromUtf8("Grü€n"));
    // Here the declaration says UTF-8, so the two bytes C3 BC read as one ü.
    writeFile(s->FileName, "<?xml version='1.0' encoding='UTF-8'?><Reelstacker><Settings>"
                           "<Options><Display Skin=\"Gr\xC3\xBCn\"/></Options></Settings></Reelstacker>");
    s->Load();
    EXPECT_EQ(s->Skin, QString::fromUtf8("Grün"));
}

TEST(TSettings, AFileWithAnotherRootIsReadAndSavedUnderOurRoot)
{
    auto s = settingsIn("foreignroot");
    // The foreign root's Settings is still read. Its attribute and its sibling Foo do not survive
    // saving.
    writeFile(s->FileName, "<Other A=\"1\"><Foo/><Settings><Main WindowWidth=\"123\"/></Settings></Other>");
    s->Load();
    EXPECT_EQ(s->MainWindow.Width, 123);
    s->Save();
    const QDomDocument doc = parsed(s->FileName);
    const QDomElement root = doc.documentElement();
    EXPECT_EQ(root.tagName(), "Reelstacker");
    EXPECT_FALSE(root.hasAttribute("A"));
    EXPECT_TRUE(root.firstChildElement("Foo").isNull());
    EXPECT_EQ(at(doc, "Settings/Main").attribute("WindowWidth"), "123");
}

TEST(TSettings, OtherChildrenOfOurRootSurviveButOldSettingsAndAttributesGo)
{
    auto s = settingsIn("ownroot");
    // The root's foreign attribute X and its old Format should be replaced. Foo, the comment and
    // Baz are foreign children that should be kept. Settings contains the obsolete element.
    writeFile(s->FileName, "<Reelstacker X=\"1\" Format=\"10\"><Foo Bar=\"b\"><Inner>text</Inner></Foo>"
                           "<Settings><Obsolet JedeCD=\"-1\"/><Main WindowWidth=\"55\"/></Settings>"
                           "<!-- note --><Baz/></Reelstacker>");
    s->Load();
    s->Save();
    const QDomDocument doc = parsed(s->FileName);
    const QDomElement root = doc.documentElement();
    EXPECT_FALSE(root.hasAttribute("X"));
    EXPECT_EQ(root.attribute("Format"), "20");
    EXPECT_EQ(root.attribute("Version"), "2.0.0 ");
    EXPECT_FALSE(root.attribute("Date").isEmpty());
    EXPECT_EQ(root.firstChildElement("Foo").attribute("Bar"), "b");
    EXPECT_EQ(root.firstChildElement("Foo").firstChildElement("Inner").text(), "text");
    EXPECT_FALSE(root.firstChildElement("Baz").isNull());
    // The rewritten Settings comes after every kept child.
    EXPECT_EQ(root.lastChildElement().tagName(), "Settings");
    EXPECT_EQ(root.elementsByTagName("Settings").count(), 1);
    EXPECT_TRUE(at(doc, "Settings/Obsolet").isNull());
    EXPECT_EQ(at(doc, "Settings/Main").attribute("WindowWidth"), "55");
    // Loaded once more, the obsolete value is gone with its element.
    s->Load();
    // After one save the obsolete element is gone, so its value reads as false.
    EXPECT_FALSE(s->ObsoletJedeCD);
}

TEST(TSettings, WhatIsSavedIsWhatTheNextStartReadsAlsoWithTwoSettingsInTheFile)
{
    // Loading reads the first "Settings"; a second one left in the file
    // used to become the first after saving, so the next start read it
    // instead of the values just saved.
    auto s = settingsIn("twosettings");
    // Load takes the first Settings (700). Saving must leave only one Settings, holding the new
    // value, and keep Extra.
    writeFile(s->FileName, "<Reelstacker><Settings><Main WindowWidth=\"700\"/></Settings><Extra Keep=\"1\"/>"
                           "<Settings><Main WindowWidth=\"555\"/></Settings></Reelstacker>");
    s->Load();
    EXPECT_EQ(s->MainWindow.Width, 700);
    s->MainWindow.Width = 810;
    s->Save();
    const QDomDocument doc = parsed(s->FileName);
    EXPECT_EQ(doc.documentElement().elementsByTagName("Settings").count(), 1);
    EXPECT_FALSE(doc.documentElement().firstChildElement("Extra").isNull());
    TSettings again;
    again.FileName = s->FileName;
    again.Load();
    EXPECT_EQ(again.MainWindow.Width, 810);
}

TEST(TSettings, NamesTheFileCannotHoldLeaveTheSavedFileReadable)
{
    // A name with a character Windows-1252 cannot hold was written with a
    // character reference in it, which no name may hold: the next start
    // found the file damaged and every setting was gone.
    auto s = settingsIn("unwritablenames");
    // Ł and U+FEFF are not in Windows-1252. They appear in attribute names, in an element name
    // (Łódź, which holds its own Settings), in a look-alike SettingsŁ, and in a processing
    // instruction.
    writeFile(s->FileName, u"<?xml version=\"1.0\" encoding=\"UTF-8\"?><Reelstacker>"
                           u"<Fremd Fen\u0141ster=\"1\" \u01412=\"2\" Breite\uFEFF=\"3\"><Kind/></Fremd>"
                           u"<\u0141\u00f3d\u017a a=\"1\"><Settings><Main WindowWidth=\"555\"/></Settings></\u0141\u00f3d\u017a>"
                           u"<Settings\u0141><Main WindowWidth=\"444\"/></Settings\u0141><?zi\u0107 x?>"
                           u"<Settings><Main WindowWidth=\"700\"/></Settings></Reelstacker>"_qs.toUtf8());
    s->Load();
    EXPECT_EQ(s->MainWindow.Width, 700);
    s->MainWindow.Width = 810;
    s->Save();
    const QDomDocument doc = parsed(s->FileName);
    // Attributes lose what the file cannot hold, and one that would no
    // longer begin like a name goes; elements and instructions whose names
    // cannot be written go whole, as a shortened name could be one of ours.
    const QDomElement kept = doc.documentElement().firstChildElement("Fremd");
    ASSERT_FALSE(kept.isNull());
    // "FenŁster" loses Ł and becomes Fenster. "Breite" loses U+FEFF. "Ł2" would become "2", which
    // cannot begin a name, so it goes: two attributes remain.
    EXPECT_EQ(kept.attribute("Fenster"), "1");
    EXPECT_EQ(kept.attribute("Breite"), "3");
    EXPECT_EQ(kept.attributes().count(), 2);
    EXPECT_FALSE(kept.firstChildElement("Kind").isNull());
    EXPECT_EQ(doc.documentElement().elementsByTagName("Settings").count(), 1);
    // The root ends with two children, Fremd and Settings. The Łódź element with its inner
    // Settings, SettingsŁ, and the instruction are all dropped.
    EXPECT_EQ(doc.documentElement().childNodes().count(), 2);

    TSettings again;
    again.FileName = s->FileName;
    again.Load();
    EXPECT_EQ(again.MainWindow.Width, 810);
    // The pattern removes the space and the whole Date attribute, so two saves can be compared as
    // text.
    static const QRegularExpression date(u" Date=\"[^\"]*\""_qs);
    const QString first = Cp1252::decode(readFile(s->FileName)).remove(date);
    again.Save();
    EXPECT_EQ(Cp1252::decode(readFile(s->FileName)).remove(date), first);
}

TEST(TSettings, KeptAttributesAreOrderedByTheNameTheFileGets)
{
    // A name holding a character XML does not allow is written without it;
    // ordered by the name it had, it moved to another place once read back.
    QDomDocument doc;
    // The names below hold U+001B, U+0001 and U+0002, which XML does not allow in names.
    QDomElement e = doc.createElement(u"Main"_qs);
    e.setAttribute(u"WindowState"_qs, u"1"_qs);
    e.setAttribute(u"W\u001BndHeight"_qs, u"670"_qs);
    e.setAttribute(u"Wnd\u0001Height"_qs, u"2"_qs); // the same name once written
    e.setAttribute(u"\u0002"_qs, u"x"_qs); // no name at all once written
    e.setAttribute(u"ShowIndex"_qs, u"-1"_qs);
    const QList<std::pair<QString, QString>> expected{
        {u"ShowIndex"_qs, u"-1"_qs}, {u"WindowState"_qs, u"1"_qs}, {u"WndHeight"_qs, u"2"_qs}};
    EXPECT_EQ(SettingsXml::sortedAttributes(e), expected);
}

TEST(TSettings, AFailedSaveIsSilentAndKeepsTheOldFile)
{
    auto s = settingsIn("failsave");
    // The subfolders do not exist. Save does not create them, so no file appears and nothing is
    // thrown.
    s->FileName = makeTempDir("failsave") + "missing/dir/test.dat";
    s->Save();
    EXPECT_FALSE(QFile::exists(s->FileName));

    auto t = settingsIn("failsave2");
    writeSettings(*t, "<Main WindowWidth=\"77\"/>");
    const QByteArray before = readFile(t->FileName);
    // Without write permission on the folder, no new file can be created there. Permission is
    // restored right after Save so the file can be read and the folder cleaned up.
    QFile::setPermissions(QFileInfo(t->FileName).absolutePath(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    t->Save();
    QFile::setPermissions(QFileInfo(t->FileName).absolutePath(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // (Running as root writes anyway; either way the file is whole.)
    const QByteArray after = readFile(t->FileName);
    // Either the old bytes are untouched, or a whole new file was written. It must never be a
    // cut-off one.
    EXPECT_TRUE(after == before || after.contains("</Reelstacker>"));
}

TEST(TSettings, ToolbarCallbacks)
{
    TSettings s;
    // QDomElement is a handle, so e works directly on s.ScriptToolbars.
    QDomElement e = s.ScriptToolbars;
    // When nothing has been stored for a toolbar, each read returns the caller's fallback.
    EXPECT_EQ(XmlReadPositionInt("tbFile", "Row", 42, e), 42);
    EXPECT_EQ(XmlReadPositionString("tbFile", "Dock", "def", e), "def");
    XmlWritePositionInt("tbFile", "Row", 1, e);
    XmlWritePositionString("tbFile", "Dock", "Left", e);
    XmlWritePositionString("tbDebug", "Bad", "xyz", e);
    EXPECT_EQ(XmlReadPositionInt("tbFile", "Row", 42, e), 1);
    EXPECT_EQ(XmlReadPositionString("tbFile", "Dock", "def", e), "Left");
    EXPECT_EQ(XmlReadPositionInt("tbFile", "Missing", 42, e), 42);
    EXPECT_EQ(XmlReadPositionString("tbFile", "Missing", "def", e), "def");
    // "xyz" read as an integer gives -1, like letters in the settings file. An integer stored as
    // text reads back as "1".
    EXPECT_EQ(XmlReadPositionInt("tbDebug", "Bad", 42, e), -1);
    EXPECT_EQ(XmlReadPositionString("tbFile", "Row", "", e), "1");

    // A second save of the layout in one run: one attribute, newest value.
    XmlWritePositionInt("tbFile", "Row", 3, e);
    XmlWritePositionString("tbFile", "Dock", "Right", e);
    // Rewriting keeps one element per toolbar and one attribute per key, with the newest value.
    EXPECT_EQ(e.childNodes().count(), 2);
    EXPECT_EQ(e.firstChildElement("tbFile").attributes().count(), 2);
    EXPECT_EQ(XmlReadPositionInt("tbFile", "Row", 42, e), 3);

    // A name XML cannot hold is not stored, so the file stays readable.
    XmlWritePositionInt("Tool bar", "Row", 1, e);
    XmlWritePositionInt("tbFile", "1st", 1, e);
    EXPECT_EQ(e.childNodes().count(), 2);
    EXPECT_FALSE(e.firstChildElement("tbFile").hasAttribute("1st"));

    // XmlEmptyElement removes both the children and the attributes of the layout element.
    XmlEmptyElement(s.MainToolbars);
    s.MainToolbars.setAttribute("A", "1");
    XmlWritePositionInt("Main", "Visible", 0, s.MainToolbars);
    XmlEmptyElement(s.MainToolbars);
    EXPECT_FALSE(s.MainToolbars.hasChildNodes());
    EXPECT_FALSE(s.MainToolbars.hasAttributes());
}

TEST(TSettings, ToolbarLayoutsSurviveSaveAndLoadAndALoadWithoutThemEmptiesThem)
{
    auto s = settingsIn("toolbars");
    s->Load();
    // An attribute on the layout root, a key written twice, and an ä in a value must all survive
    // saving.
    s->MainToolbars.setAttribute("Version", "2");
    XmlWritePositionInt("tbMain", "Row", 1, s->MainToolbars);
    XmlWritePositionInt("tbMain", "Row", 2, s->MainToolbars);
    XmlWritePositionString("tbScript", "Dock", QString::fromUtf8("Oben ä"), s->ScriptToolbars);
    s->Save();
    const QByteArray bytes = readFile(s->FileName);
    // The second write of Row replaced the first, so the file holds Row= only once.
    EXPECT_EQ(bytes.count("Row="), 1);

    TSettings t;
    t.FileName = s->FileName;
    t.Load();
    EXPECT_EQ(t.MainToolbars.attribute("Version"), "2");
    EXPECT_EQ(XmlReadPositionInt("tbMain", "Row", 0, t.MainToolbars), 2);
    EXPECT_EQ(XmlReadPositionString("tbScript", "Dock", "", t.ScriptToolbars), QString::fromUtf8("Oben ä"));

    // A file whose Main has no toolbar layout must empty both layouts rather than keep what was
    // loaded before.
    writeSettings(t, "<Main/>");
    t.Load();
    EXPECT_FALSE(t.MainToolbars.hasChildNodes());
    EXPECT_FALSE(t.MainToolbars.hasAttributes());
    EXPECT_FALSE(t.ScriptToolbars.hasChildNodes());
}

// Waits until a file appears that a detached process writes.
QByteArray waitForFile(const QString &path)
{
    // The file is polled every 20 ms for up to 10 seconds. Only content ending in a newline
    // counts, because the script writes to a .tmp file and moves it into place once complete. A
    // timeout returns empty bytes.
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 10000) {
        QFile f(path);
        if (f.exists() && f.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = f.readAll();
            if (bytes.endsWith('\n'))
                return bytes;
        }
        QThread::msleep(20);
    }
    return {};
}

TEST(TSettings, HelpStartsTheViewerWithContextAndHelpFile)
{
    const QString dir = makeTempDir("help");
    const QString script = dir + "viewer.sh";
    const QString out = dir + "args.txt";
    // The script prints each argument inside brackets, ends the line, then renames the .tmp file,
    // so one bracket pair shows one argument.
    writeFile(script, "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]' \"$a\"; done > \"" + out.toUtf8()
                          + ".tmp\"\necho >> \"" + out.toUtf8() + ".tmp\"\nmv \"" + out.toUtf8() + ".tmp\" \""
                          + out.toUtf8() + "\"\n");
    TSettings s;
    // %d is replaced by the context and %s by the help file. The space in the help file's folder
    // must still arrive as one argument, as the single bracket pair in the expected output shows.
    s.HelpViewer = "/bin/sh \"" + script + "\" -mapid %d %s";
    s.HelpFile = dir + "mit Leerzeichen/vividReelstacker.chm";
    s.ShowHelpContext(1000);
    EXPECT_EQ(waitForFile(out), "[-mapid][1000][" + s.HelpFile.toUtf8() + "]\n");

    // Removing the output file first ensures the second wait sees only what the second start
    // writes.
    QFile::remove(out);
    QObject form;
    // ShowFormHelp takes the context from the form's HelpContext property, so 7000 arrives in
    // place of %d.
    form.setProperty("HelpContext", 7000);
    s.ShowFormHelp(&form);
    EXPECT_EQ(waitForFile(out), "[-mapid][7000][" + s.HelpFile.toUtf8() + "]\n");
}

TEST(TSettings, WithoutAStartableViewerTheProgramsOwnHelpTakesOver)
{
    TSettings s;
    s.HelpFile = "/x/help.qhc";
    s.HelpViewer = makeTempDir("noviewer") + "no-such-viewer %d %s";
    // The viewer cannot be started and no handler is set, so ShowHelpContext reports failure. An
    // empty viewer does the same, and a null form is accepted without effect.
    EXPECT_FALSE(s.ShowHelpContext(1)) << "nothing to fall back on";
    s.HelpViewer.clear();
    EXPECT_FALSE(s.ShowHelpContext(1));
    s.ShowFormHelp(nullptr);

    QList<QPair<int, QString>> calls;
    // The handler is static, shared by every TSettings. It receives the context and HelpFile, and
    // returning true reports that help was shown.
    TSettings::SetHelpHandler([&](int context, const QString &file) {
        calls.append({context, file});
        return true;
    });
    // With an empty HelpViewer the handler is used. Below, an unstartable viewer falls back to it
    // as well.
    EXPECT_TRUE(s.ShowHelpContext(1000));
    s.HelpViewer = makeTempDir("noviewer2") + "no-such-viewer %d %s";
    QObject form;
    form.setProperty("HelpContext", 6000);
    s.ShowFormHelp(&form);
    // Clearing the static handler keeps it from reaching later tests.
    TSettings::SetHelpHandler(nullptr);
    EXPECT_EQ(calls, (QList<QPair<int, QString>>{{1000, "/x/help.qhc"}, {6000, "/x/help.qhc"}}));
}

TEST(TSettings, TheGlobalSettingsObject)
{
    // This assumes no earlier test left a global object. SetSettings returns the object it now
    // holds, and passing null clears it again.
    EXPECT_EQ(Settings(), nullptr);
    TSettings *s = SetSettings(std::make_unique<TSettings>());
    EXPECT_EQ(Settings(), s);
    SetSettings(nullptr);
    EXPECT_EQ(Settings(), nullptr);
}

} // namespace

TEST(TSettings, WritesEachCharacterAsWindows1252OrAsAReference)
{
    // What the file's code page cannot hold is written as a character
    // reference, characters XML forbids are left out, a half surrogate pair
    // becomes the replacement character.
    struct Case { QString text; QByteArray expected; };
    // Markup characters are escaped. ü and € become the bytes FC 80. Ł and ź become references
    // around the byte F3 for ó. An emoji outside the first plane becomes one reference of its full
    // code point. A lone U+D800 becomes 65533, the replacement character U+FFFD. U+0001 is
    // dropped. A literal "?" is written as itself.
    const Case cases[] = {
        {QStringLiteral("Film 1 <&>"), "Film 1 &lt;&amp;&gt;"},
        {QString::fromUtf8("Gr\xC3\xBC\xE2\x82\xACn"), "Gr\xFC\x80n"},
        {QString::fromUtf8("\xC5\x81\xC3\xB3" "d\xC5\xBA"), "&#321;\xF3" "d&#378;"},
        {QString::fromUtf8("a\xF0\x9F\x98\x80z"), "a&#128512;z"},
        {QStringLiteral("a") + QChar(0xD800) + QStringLiteral("z"), "a&#65533;z"},
        {QStringLiteral("a") + QChar(0x01) + QStringLiteral("z"), "az"},
        {QStringLiteral("?"), "?"},
    };
    for (const Case &c : cases) {
        XmlNode root("Reelstacker");
        root.SetAttribute(QStringLiteral("V"), c.text);
        const QByteArray bytes = SettingsXml::toFileBytes(root);
        // Checking for V="…" makes sure the attribute's whole value matches, not just part of it.
        EXPECT_TRUE(bytes.contains("V=\"" + c.expected + "\"")) << bytes.toStdString();
    }
}

TEST(TSettings, KeptForeignElementsWriteTheirAttributesInOneOrder)
{
    // Kept elements come back from the DOM, which holds attributes in a hash:
    // the order they were read in used to decide the order they were written
    // in, so saving the saved file changed it.
    auto s = settingsIn("attributeorder");
    // The attributes run from z down to a, with values 25 down to 0, so the order in which they
    // were read is the reverse of name order.
    QByteArray extra = "<Extra";
    for (char c = 'z'; c >= 'a'; --c)
        extra += ' ' + QByteArray(1, c) + "=\"" + QByteArray::number(c - 'a') + '"';
    extra += "/>";
    writeFile(s->FileName, "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?><Reelstacker>" + extra + "</Reelstacker>");
    s->Load();
    s->Save();
    const QByteArray first = readFile(s->FileName);
    QByteArray sorted = "<Extra";
    for (char c = 'a'; c <= 'z'; ++c)
        sorted += ' ' + QByteArray(1, c) + "=\"" + QByteArray::number(c - 'a') + '"';
    // The first save already writes a through z in ascending order, each with its value.
    EXPECT_TRUE(first.contains(sorted + "/>")) << first.toStdString();

    // Loading the saved file and saving again must give the same bytes apart from the date.
    s->Load();
    s->Save();
    const QByteArray second = readFile(s->FileName);
    const auto withoutDate = [](QByteArray bytes) {
        const qsizetype from = bytes.indexOf("Date=\"");
        return bytes.remove(from, bytes.indexOf('"', from + 6) - from);
    };
    EXPECT_EQ(withoutDate(second).toStdString(), withoutDate(first).toStdString());
}
