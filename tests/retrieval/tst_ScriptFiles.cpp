// Script and chain files: the header comment written and read back, the
// folder listing with its header cache, bodies and chain lines, and the
// script properties dialog.
#include "core/Cp1252.h"
#include "core/Exception.h"
#include "retrieval/ScriptFiles.h"
#include "retrieval/TScriptInfo.h"
#include "retrieval/TScriptList.h"
#include "retrieval/TfrmScriptProperties.h"
#include "kit/TCorelButton.h"
#include "pascal/TPascalScripter.h"

#include "TestSupport.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QScrollBar>
#include <gtest/gtest.h>

using namespace TestSupport;

namespace {
// Turns LF into CR LF and encodes the text as Windows-1252, the form in which these tests store
// script files.
QByteArray crlf(const QString &text)
{
    QString t = text;
    t.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return Cp1252::encode(t);
}

// Writes a header for info into an in-memory buffer and returns its bytes, so tests can inspect or
// prepend the exact file header.
QByteArray headerBytes(const TScriptInfo &info)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    WriteScriptHeader(info, buffer);
    return buffer.data();
}

// Each test gets a fresh temporary "Scripts" folder whose path ends in a slash. Listing a folder
// makes it the current directory, so TearDown resets the current directory to the temp path.
class ScriptFilesTest : public ::testing::Test
{
protected:
    void SetUp() override { dir = makeTempDir(QStringLiteral("Scripts")); }
    void TearDown() override { QDir::setCurrent(QDir::tempPath()); }
    QString write(const QString &name, const QByteArray &bytes)
    {
        writeFile(dir + name, bytes);
        return dir + name;
    }
    // The entry of one file listed alone.
    std::unique_ptr<TScriptList> listOf(const QString &name, const QByteArray &bytes)
    {
        write(name, bytes);
        // The listing takes every script in the folder, so it holds a single entry only if earlier
        // files of the test were removed first.
        return std::make_unique<TScriptList>(dir);
    }

    QString dir;
};
}

TEST_F(ScriptFilesTest, HeaderLayout)
{
    TMemIniFile cache;
    TScriptInfo info(&cache, QString(), QString());
    info.Autor = QStringLiteral("Jürgen");
    info.Titel = QStringLiteral("Beispiel");
    const QByteArray bytes = headerBytes(info);
    const QList<QByteArray> lines = bytes.split('\n');
    // Sixteen lines that each end in CR LF split at LF into seventeen parts, the last of them
    // empty.
    ASSERT_EQ(lines.size(), 17); // 16 lines, each ending in CR LF
    for (int i = 0; i < 16; ++i)
        EXPECT_TRUE(lines[i].endsWith('\r')) << i;
    EXPECT_EQ(lines[0], "(" + QByteArray(51, '*') + "\r");
    EXPECT_EQ(lines[2], "Reelstacker Import Script\r");
    EXPECT_EQ(lines[5], "[Infos]\r");
    // The umlaut is written as the single Windows-1252 byte 0xFC, not as UTF-8.
    EXPECT_EQ(lines[6], "Autor=J\xFCrgen\r"); // Windows-1252
    EXPECT_EQ(lines[7], "Titel=Beispiel\r");
    // Erfordert is written with its default "2.0.0", and Kommentar is written even when empty.
    EXPECT_EQ(lines[11], "Erfordert=2.0.0\r");
    EXPECT_EQ(lines[12], "Kommentar=\r");
    EXPECT_EQ(lines[13], "\r");
    EXPECT_EQ(lines[14], QByteArray(51, '*') + ")\r");
    EXPECT_EQ(lines[15], "\r");
    EXPECT_TRUE(lines[16].isEmpty());
}

TEST_F(ScriptFilesTest, HeaderValuesReadBack)
{
    TMemIniFile cache;
    TScriptInfo empty(&cache, QString(), QString());
    // Even with Erfordert cleared before writing, the entry reads back as "2.0.0", and an empty
    // title reads back as the file name.
    empty.Erfordert.clear();
    auto list = listOf(QStringLiteral("leer.qxs"), headerBytes(empty) + "begin end.\r\n");
    ASSERT_EQ(list->Count(), 1);
    const TScriptInfo *read = list->Items(0);
    EXPECT_EQ(read->Titel, QStringLiteral("leer.qxs"));
    EXPECT_EQ(read->Erfordert, QStringLiteral("2.0.0"));
    EXPECT_TRUE(read->Autor.isEmpty() && read->Beschreibung.isEmpty() && read->Website.isEmpty()
                && read->Version.isEmpty() && read->Kommentar.isEmpty());
    EXPECT_EQ(read->Folder, dir);
    EXPECT_EQ(read->GetFileName(), dir + QStringLiteral("leer.qxs"));

    TScriptInfo full(&cache, QString(), QString());
    full.Autor = QStringLiteral("Änne");
    // A title with several "=" is split only at the first one, so the value keeps "b=c"; the
    // spaces around Kommentar are kept as well.
    full.Titel = QStringLiteral("a=b=c");
    full.Beschreibung = QStringLiteral("Holt nichts");
    full.Website = QStringLiteral("http://example.org/?x=1");
    full.Version = QStringLiteral("1.2");
    full.Erfordert = QStringLiteral("2.1.0");
    full.Kommentar = QStringLiteral(" mit Leerzeichen ");
    // The first file is removed so that the new listing again holds one entry.
    QFile::remove(dir + QStringLiteral("leer.qxs"));
    list = listOf(QStringLiteral("voll.qxs"), headerBytes(full) + "\r\n\r\nbegin end.");
    ASSERT_EQ(list->Count(), 1);
    read = list->Items(0);
    EXPECT_EQ(read->Autor, full.Autor);
    EXPECT_EQ(read->Titel, full.Titel);
    EXPECT_EQ(read->Beschreibung, full.Beschreibung);
    EXPECT_EQ(read->Website, full.Website);
    EXPECT_EQ(read->Version, full.Version);
    EXPECT_EQ(read->Erfordert, full.Erfordert);
    EXPECT_EQ(read->Kommentar, full.Kommentar);
}

TEST_F(ScriptFilesTest, HeaderSectionRules)
{
    struct Case {
        const char *name;
        QString text;
        QString autor, titel, erfordert;
    } cases[] = {
        {"key in small letters", QStringLiteral("(*\n[Infos]\nautor=klein\nAutor=gross\n*)\nbody"),
         QStringLiteral("klein"), QStringLiteral("t.qxs"), QStringLiteral("2.0.0")},
        {"section in small letters", QStringLiteral("(*\n[infos]\nAutor=x\nTitel=y\n*)"), QString(),
         QStringLiteral("t.qxs"), QStringLiteral("2.0.0")},
        {"star line ends the section",
         QStringLiteral("(*\n[Infos]\nAutor=a\nTitel=b\n") + QString(51, u'*') + QStringLiteral(")\nTitel=c"),
         QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("2.0.0")},
        {"empty line ends the section", QStringLiteral("(*\n[Infos]\nAutor=a\n\nTitel=b\n*)"), QStringLiteral("a"),
         QStringLiteral("t.qxs"), QStringLiteral("2.0.0")},
        {"no header", QStringLiteral("begin\n[Infos]\nAutor=a\nend."), QString(), QStringLiteral("t.qxs"),
         QStringLiteral("2.0.0")},
        {"no closing", QStringLiteral("(*\n[Infos]\nAutor=a\nErfordert=3.0"), QStringLiteral("a"),
         QStringLiteral("t.qxs"), QStringLiteral("3.0")},
        {"header only past the body start", QStringLiteral("(*\n*)\n(*\n[Infos]\nAutor=a\n*)"), QString(),
         QStringLiteral("t.qxs"), QStringLiteral("2.0.0")},
        {"one character", QStringLiteral("("), QString(), QStringLiteral("t.qxs"), QStringLiteral("2.0.0")},
        {"empty file", QString(), QString(), QStringLiteral("t.qxs"), QStringLiteral("2.0.0")},
    };
    // Every case rewrites the same t.qxs, so each listing holds exactly one entry, whose default
    // title is "t.qxs".
    for (const Case &c : cases) {
        auto list = listOf(QStringLiteral("t.qxs"), crlf(c.text));
        ASSERT_EQ(list->Count(), 1) << c.name;
        EXPECT_EQ(list->Items(0)->Autor, c.autor) << c.name;
        EXPECT_EQ(list->Items(0)->Titel, c.titel) << c.name;
        EXPECT_EQ(list->Items(0)->Erfordert, c.erfordert) << c.name;
    }
}

TEST_F(ScriptFilesTest, ACommentEndInAValueSurvivesSavingAndTheScriptStaysIntact)
{
    TMemIniFile cache;
    TScriptInfo info(&cache, QString(), QString());
    // Both values contain "*)", which would close the comment early if written unchanged;
    // Kommentar also already holds backslashes, which must come back unchanged.
    info.Beschreibung = QStringLiteral("Liest Filme (*) aus *)");
    info.Kommentar = QStringLiteral("*\\) und *\\\\) bleiben, \\*) auch");
    const QByteArray bytes = headerBytes(info) + "begin end.\r\n";
    // The header ends at its own closing line, not inside a value.
    const QByteArray closing = QByteArray(51, '*') + ")\r\n";
    // The first "*)" in the bytes is the one in the closing line, at offset 50: the last of its 51
    // stars followed by ")".
    EXPECT_EQ(bytes.indexOf("*)"), bytes.indexOf(closing) + 50);
    EXPECT_EQ(ScriptBody(Cp1252::decode(bytes)), QStringLiteral("begin end.\r\n"));
    auto list = listOf(QStringLiteral("stern.qxs"), bytes);
    ASSERT_EQ(list->Count(), 1);
    const TScriptInfo *read = list->Items(0);
    EXPECT_EQ(read->Beschreibung, info.Beschreibung);
    EXPECT_EQ(read->Kommentar, info.Kommentar);
    EXPECT_EQ(read->Autor, QString());
    // The masked values read back exactly, and the keys left unset keep their defaults.
    EXPECT_EQ(read->Erfordert, info.Erfordert);

    // Files of the usual form read as ever: without the marker a backslash
    // after a "*" is the value's own.
    list.reset();
    QFile::remove(dir + QStringLiteral("stern.qxs"));
    // This header has no masking marker, so "a*\)b" is read literally.
    list = listOf(QStringLiteral("alt.qxs"), crlf(QStringLiteral("(*\n[Infos]\nAutor=a*\\)b\n\n*)\nbegin end.\n")));
    ASSERT_EQ(list->Count(), 1);
    EXPECT_EQ(list->Items(0)->Autor, QStringLiteral("a*\\)b"));
    // Nor does a header without "*)" in a value change by a byte.
    TScriptInfo plain(&cache, QString(), QString());
    plain.Kommentar = QStringLiteral("a*\\)b (* c");
    // A value whose backslashes do not come before a comment end needs no masking, so the header
    // gains no "Maskiert" marker and writes the value unchanged.
    EXPECT_FALSE(headerBytes(plain).contains("Maskiert"));
    EXPECT_TRUE(headerBytes(plain).contains("Kommentar=a*\\)b (* c\r\n"));
}

TEST_F(ScriptFilesTest, AHeaderWithoutItsEndIsReadOnlyUpToABound)
{
    // A comment that never ends: listing reads a bounded part of the file,
    // whose values still count.
    QByteArray bytes = crlf(QStringLiteral("(*\n[Infos]\nAutor=a\n"));
    // The comment opens but never closes, and three times MaxHeaderSize bytes follow its one
    // value.
    bytes += QByteArray(3 * TScriptInfo::MaxHeaderSize, 'x');
    const QString path = write(QStringLiteral("lang.qxs"), bytes);
    bool hasHeader = false;
    const QString header = TScriptInfo::ReadHeaderText(path, hasHeader);
    EXPECT_TRUE(hasHeader);
    // The read stops at exactly MaxHeaderSize characters and still reports a header, whose Autor
    // then counts in the listing.
    EXPECT_EQ(header.size(), TScriptInfo::MaxHeaderSize);
    auto list = std::make_unique<TScriptList>(dir);
    ASSERT_EQ(list->Count(), 1);
    EXPECT_EQ(list->Items(0)->Autor, QStringLiteral("a"));
}

TEST_F(ScriptFilesTest, FolderListsScriptsBeforeChains)
{
    write(QStringLiteral("a.qxs"), "(*\r\n[Infos]\r\nTitel=A\r\n*)");
    write(QStringLiteral("b.qxv"), "(*\r\n[Infos]\r\nTitel=B\r\n*)");
    // Only non-hidden files ending in .qxs, in any case, or in .qxv are listed; the dot file, the
    // .txt file and the folder named "ordner.qxs" are all left out.
    write(QStringLiteral("c.QXS"), "begin end.");
    write(QStringLiteral(".versteckt.qxs"), "x");
    write(QStringLiteral("d.txt"), "x");
    QDir(dir).mkdir(QStringLiteral("ordner.qxs"));

    const TScriptList list(dir);
    ASSERT_EQ(list.Count(), 3);
    // The two scripts come before the chain, but their order among themselves is not fixed, so
    // they are sorted before the comparison.
    QStringList scripts = {list.Items(0)->FileName, list.Items(1)->FileName};
    scripts.sort();
    EXPECT_EQ(scripts, (QStringList{QStringLiteral("a.qxs"), QStringLiteral("c.QXS")}));
    EXPECT_EQ(list.Items(2)->FileName, QStringLiteral("b.qxv"));
    // Listing a folder makes it the current directory.
    EXPECT_EQ(QDir::currentPath() + u'/', dir);

    const int a = list.Items(0)->FileName == QStringLiteral("a.qxs") ? 0 : 1;
    // FindByFileName matches the full path without regard to case, and a bare file name without
    // its folder finds nothing.
    EXPECT_EQ(list.FindByFileName(dir + QStringLiteral("A.QXS")), list.Items(a));
    EXPECT_EQ(list.Items(a)->Titel, QStringLiteral("A"));
    EXPECT_EQ(list.FindByFileName(QStringLiteral("a.qxs")), nullptr);
}

TEST_F(ScriptFilesTest, CacheAnswersWhileTheFileDateIsUnchanged)
{
    const QString path = write(QStringLiteral("s.qxs"), "(*\r\n[Infos]\r\nAutor=alt\r\n*)");
    const QDateTime date = QFileInfo(path).lastModified();
    TMemIniFile cache;
    TScriptInfo info(&cache, dir, QStringLiteral("s.qxs"));
    // Loading fills the cache section named after the file with each value under "Infos." plus the
    // file date as DateText.
    info.LoadInfo(date);
    EXPECT_EQ(info.Autor, QStringLiteral("alt"));
    EXPECT_EQ(cache.ReadString(QStringLiteral("s.qxs"), QStringLiteral("Infos.Autor")), QStringLiteral("alt"));
    EXPECT_EQ(cache.ReadString(QStringLiteral("s.qxs"), QStringLiteral("Infos.Date")), info.DateText);

    write(QStringLiteral("s.qxs"), "(*\r\n[Infos]\r\nAutor=neu\r\n*)");
    TScriptInfo again(&cache, dir, QStringLiteral("s.qxs"));
    // With the same date the cache answers, so the changed file still reads "alt"; Titel, never
    // set in the header, falls back to the file name.
    again.LoadInfo(date);
    EXPECT_EQ(again.Autor, QStringLiteral("alt"));
    EXPECT_EQ(again.Titel, QStringLiteral("s.qxs"));

    // A later date makes LoadInfo read the file again.
    again.LoadInfo(date.addSecs(5));
    EXPECT_EQ(again.Autor, QStringLiteral("neu"));

    // A file that cannot be read leaves LoadInfo with the failure.
    TScriptInfo missing(&cache, dir, QStringLiteral("fehlt.qxs"));
    EXPECT_THROW(missing.LoadInfo(date), Exception);
}

TEST_F(ScriptFilesTest, SaveInfoTakesTheNewNameAndAddScriptStartsEmpty)
{
    TScriptList list(dir);
    // A new entry has no folder or file name yet, the default Erfordert, and the Picture field
    // switched on.
    TScriptInfo *info = list.AddScript();
    EXPECT_TRUE(info->Folder.isEmpty() && info->FileName.isEmpty());
    EXPECT_EQ(info->Erfordert, QStringLiteral("2.0.0"));
    EXPECT_TRUE(info->Fields->Picture);
    info->Titel = QStringLiteral("Neu");
    // Saving under a path takes over its folder and file name and writes the values into the
    // list's cache under the new name, where a case-insensitive search then finds the entry.
    info->SaveInfo(dir + QStringLiteral("neu.qxs"));
    EXPECT_EQ(info->Folder, dir);
    EXPECT_EQ(info->FileName, QStringLiteral("neu.qxs"));
    EXPECT_EQ(list.Cache.ReadString(QStringLiteral("neu.qxs"), QStringLiteral("Infos.Titel")), QStringLiteral("Neu"));
    EXPECT_EQ(list.FindByFileName(dir + QStringLiteral("NEU.qxs")), info);
}

TEST(ScriptBodies, BodyAfterTheHeader)
{
    struct Case {
        const char *text, *body;
    } cases[] = {
        {"(*\r\nkopf\r\n*)\r\n\r\n\r\nbegin\r\nend.", "begin\r\nend."}, // leading empty lines go
        {"(*x*)\n\r\nbegin", "\n\r\nbegin"},                            // only CR LF pairs are removed
        {"(* a *) b *) c", " b *) c"},
        {"begin (* x *) end.", "begin (* x *) end."},
        {"(* ohne Ende", "(* ohne Ende"},
        {"", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ScriptBody(QLatin1String(c.text)), QLatin1String(c.body)) << c.text;
}

TEST(ScriptBodies, ChainStepsAndLines)
{
    const QString line1 = QStringLiteral("/s/a.qxs@") + QString(51, u'1');
    const QString line2 = QStringLiteral("/s/b.qxs@") + QString(51, u'0');
    EXPECT_EQ(ChainSteps(line1 + QStringLiteral("\r\n") + line2), (QStringList{line1, line2}));
    EXPECT_EQ(ChainSteps(line1 + QStringLiteral("\r\n") + line2 + QStringLiteral("\r\n")), (QStringList{line1, line2}));
    // Lines are split at CR LF, a trailing line break adds no step, and lines shorter than 11
    // characters are dropped: "0123456789" has 10 and goes, "0123456789A" has 11 and stays.
    EXPECT_EQ(ChainSteps(line1 + QStringLiteral("\r\nkurz")), QStringList{line1});
    EXPECT_EQ(ChainSteps(QStringLiteral("0123456789")), QStringList());
    EXPECT_EQ(ChainSteps(QStringLiteral("0123456789A")), QStringList{QStringLiteral("0123456789A")});

    // The chain line is the script path, "@" and 51 digits, one for each field from 0 to 50, where
    // "1" means the field is on. Fields 0, 2 and 50 give "101", 47 zeros and a final "1"; 51 and
    // 99 lie outside the digits and are dropped.
    const QString made = MakeChainLine(QStringLiteral("/s/a.qxs"), {0, 2, 50, 51, 99});
    EXPECT_EQ(made, QStringLiteral("/s/a.qxs@101") + QString(47, u'0') + u'1');
    EXPECT_EQ(ChainScriptFile(made), QStringLiteral("/s/a.qxs"));

    QSet<int> all;
    for (int i = 0; i < 56; ++i)
        all.insert(i);
    // The digits here are "0x1", 47 ones and "0000". Only a "0" within positions 0 to 50 removes a
    // field, so field 0 and field 50 go. The "x" at position 1 and the zeros past position 50
    // remove nothing, and fields 54 and 55 have no digit at all and stay allowed.
    const QSet<int> allowed = ChainAllowedFields(QStringLiteral("x@0x1") + QString(47, u'1') + QStringLiteral("0000"),
                                                 all);
    QSet<int> expected = all;
    expected.remove(0);
    expected.remove(50); // position 50 is the last field digit
    EXPECT_EQ(allowed, expected);
}

TEST(ScriptPropertiesDialog, RowsAndConfirmation)
{
    TfrmScriptProperties dlg;
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Skripteigenschaften"));
    EXPECT_EQ(dlg.lstProperties->horizontalHeaderItem(0)->text(), QStringLiteral("Eigenschaft"));
    EXPECT_EQ(dlg.lstProperties->horizontalHeaderItem(1)->text(), QStringLiteral("Wert"));
    // btn3 is OK, btn2 is Cancel, and btn1 is hidden.
    EXPECT_EQ(dlg.btn3->text(), QStringLiteral("OK"));
    EXPECT_EQ(dlg.btn2->text(), QStringLiteral("Cancel"));
    EXPECT_TRUE(dlg.btn1->isHidden());
    ASSERT_EQ(dlg.lstProperties->rowCount(), 7);
    for (int row = 0; row < 7; ++row) {
        EXPECT_EQ(dlg.lstProperties->item(row, 0)->text(), TfrmScriptProperties::RowNames()[row]);
        // The name column cannot be edited; only values can.
        EXPECT_FALSE(dlg.lstProperties->item(row, 0)->flags() & Qt::ItemIsEditable);
    }

    TMemIniFile cache;
    TScriptInfo info(&cache, QString(), QString());
    info.Autor = QStringLiteral("A");
    info.Kommentar = QStringLiteral("K");

    // Typing into the open value editor and pressing OK.
    QTimer::singleShot(0, &dlg, [&] {
        dlg.lstProperties->setCurrentCell(1, 1);
        dlg.lstProperties->editItem(dlg.lstProperties->item(1, 1));
        auto *editor = dlg.lstProperties->findChild<QLineEdit *>();
        ASSERT_NE(editor, nullptr);
        editor->setText(QStringLiteral("Neuer Titel"));
        // The text is still in the open cell editor when OK is clicked; it must be committed into
        // row 1, the title, while the other values stay unchanged.
        QTest::mouseClick(dlg.btn3, Qt::LeftButton);
    });
    ASSERT_TRUE(dlg.Execute(info));
    EXPECT_EQ(info.Titel, QStringLiteral("Neuer Titel"));
    EXPECT_EQ(info.Autor, QStringLiteral("A"));
    EXPECT_EQ(info.Erfordert, QStringLiteral("2.0.0"));
    EXPECT_EQ(info.Kommentar, QStringLiteral("K"));

    // Cancel discards the edit in row 0, so Autor keeps "A" and Execute returns false.
    QTimer::singleShot(0, &dlg, [&] {
        dlg.lstProperties->item(0, 1)->setText(QStringLiteral("verworfen"));
        dlg.btn2->click();
    });
    EXPECT_FALSE(dlg.Execute(info));
    EXPECT_EQ(info.Autor, QStringLiteral("A"));
}

TEST(ScriptPropertiesDialog, AllRowsAndBothColumnsVisibleWhileEditing)
{
    TfrmScriptProperties dlg;
    TMemIniFile cache;
    TScriptInfo info(&cache, QString(), QString());
    // An 80-character description could widen the value column beyond the view.
    info.Beschreibung = QString(80, QLatin1Char('x'));
    QTimer::singleShot(0, &dlg, [&] {
        QTableWidget *t = dlg.lstProperties;
        // Processing events first lets the table finish its layout before it is measured.
        QApplication::processEvents();
        // the value cell is current: the names stay in view
        EXPECT_EQ(t->columnViewportPosition(0), 0);
        EXPECT_FALSE(t->horizontalScrollBar()->isVisible());
        const int last = t->rowCount() - 1;
        EXPECT_LE(t->rowViewportPosition(last) + t->rowHeight(last), t->viewport()->height());
        EXPECT_GE(t->rowViewportPosition(0), 0);
        // Neither a horizontal scroll bar nor any clipped row or column may appear while the value
        // cell is current.
        EXPECT_LE(t->columnViewportPosition(1) + t->columnWidth(1), t->viewport()->width());
        dlg.btn2->click();
    });
    EXPECT_FALSE(dlg.Execute(info));
}

TEST(ShippedScripts, TemplateIsListedAndRuns)
{
    const TScriptList list(sourceDir() + QStringLiteral("/resources/Scripts/"));
    // Listing the shipped folder made it the current directory, so the current directory goes back
    // to the temp path.
    QDir::setCurrent(QDir::tempPath());
    const TScriptInfo *info = nullptr;
    for (int i = 0; i < list.Count(); ++i)
        if (list.Items(i)->FileName == QStringLiteral("Vorlage.qxs"))
            info = list.Items(i);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->Titel, QStringLiteral("Vorlage für eigene Skripte"));
    EXPECT_EQ(info->Erfordert, QStringLiteral("2.0.0"));

    // The body runs with the host routines a script sees (here stand-ins).
    using K = TPascalScripter::ArgKind;
    TPascalScripter engine;
    QMap<int, QString> set;
    engine.defineConstant(QStringLiteral("fieldTitel"), PValue(2));
    engine.defineConstant(QStringLiteral("fieldLaenge"), PValue(11));
    // GetField answers "Alien" for any field, and SetField records each value by field number, so
    // the script's writes can be checked afterwards.
    engine.defineRoutine(QStringLiteral("GetField"), {K::Integer}, true,
                         [](PascalInterpreter &, PValue **, int) { return PValue(QStringLiteral("Alien")); });
    engine.defineRoutine(QStringLiteral("SetField"), {K::Integer, K::String}, false,
                         [&](PascalInterpreter &, PValue **a, int) {
                             set[int(a[0]->toString().toInt())] = a[1]->toString();
                             return PValue();
                         });
    engine.defineRoutine(QStringLiteral("Input"), {K::String, K::String, K::Any}, true,
                         [](PascalInterpreter &, PValue **, int) { return PValue(true); }, {2});
    // FindLine gives the index of the first CR LF line containing the search text, or -1.
    engine.defineRoutine(QStringLiteral("FindLine"), {K::String, K::String, K::Integer}, true,
                         [](PascalInterpreter &, PValue **a, int) {
                             const QStringList lines = a[1]->toString().split(QStringLiteral("\r\n"));
                             for (int i = 0; i < lines.size(); ++i)
                                 if (lines[i].contains(a[0]->toString()))
                                     return PValue(i);
                             return PValue(-1);
                         });
    engine.defineRoutine(QStringLiteral("GetPage"), {K::String}, true,
                         [](PascalInterpreter &, PValue **, int) { return PValue(QString()); });
    engine.defineRoutine(QStringLiteral("URLEncode"), {K::String}, true,
                         [](PascalInterpreter &, PValue **a, int) { return PValue(a[0]->toString()); });
    bool shown = false;
    engine.defineRoutine(QStringLiteral("ShowResults"), {}, false, [&](PascalInterpreter &, PValue **, int) {
        shown = true;
        return PValue();
    });
    // Only the body after the header is compiled; a failure to compile or run prints the engine's
    // last error.
    engine.setSourceCode(ScriptBody(Cp1252::decode(readFile(info->GetFileName()))));
    ASSERT_TRUE(engine.compile()) << engine.lastError().toStdString();
    ASSERT_TRUE(engine.execute()) << engine.lastError().toStdString();
    EXPECT_EQ(set.value(2), QStringLiteral("Alien"));
    // The script must copy the title field into field 2, set field 11 to "90", and finally call
    // ShowResults.
    EXPECT_EQ(set.value(11), QStringLiteral("90"));
    EXPECT_TRUE(shown);
}
