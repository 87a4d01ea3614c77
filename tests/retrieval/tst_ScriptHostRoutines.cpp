// The routines download scripts call, run through small scripts in the
// script window: fields of the result film, pages and pictures from a local
// server, the pick list, text helpers and the page memo.
#include "ScriptingTestSupport.h"

#include "core/FieldTables.h"
#include "core/TMovie.h"
#include "pascal/TPascalScripter.h"
#include "retrieval/ScriptHostRoutines.h"
#include "retrieval/ScriptText.h"
#include "retrieval/TDownloadThread.h"
#include "retrieval/TDownloader.h"
#include "retrieval/TScriptResultsPage.h"
#include "retrieval/TfrmProgress.h"
#include "retrieval/TfrmPicktree.h"
#include "retrieval/TfrmScripting.h"
#include "retrieval/UriEncoding.h"
#include "kit/TCorelButton.h"

#include <QAction>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <Qsci/qsciscintilla.h>
#include <gtest/gtest.h>

namespace {

class ScriptHost : public ::testing::Test
{
protected:
    void SetUp() override
    {
        freshScriptsFolder();
        SetFrmMessageBox(&box);
        window = std::make_unique<TfrmScripting>();
        window->SetMessageBox(&box);
        window->http->SetMessageFunction([this](const QString &text) { box.texts << text; });
        film.Nummer = 7;
        film.SetTitel(QStringLiteral("Alter Titel"));
        film.Jahr = 1979;
        window->SetMovie(&film);
        window->PrepareRun(TScriptResults::AllFieldSet(), true);
    }

    // Runs a script; the ShowMessage texts, or "ERROR: " and the message
    // box's text when the run failed.
    QString run(const QString &source)
    {
        box.texts.clear();
        window->memScript->setText(source);
        if (!window->RunStep())
            return QStringLiteral("ERROR: ") + box.texts.join(QLatin1Char('|'));
        return box.texts.join(QLatin1Char('|'));
    }

    void TearDown() override
    {
        window.reset();
        SetFrmMessageBox(nullptr);
    }

    FakeMessageBox box;
    TMovie film;
    std::unique_ptr<TfrmScripting> window;
};

TEST_F(ScriptHost, SetFieldTrimsAndGetFieldReadsTheResultFilm)
{
    EXPECT_EQ(run("begin ShowMessage(GetField(fieldTitel)); SetField(fieldTitel, '  Alien  '#9); "
                  "ShowMessage(GetField(fieldTitel)); SetField(fieldJahr, '1986'); "
                  "ShowMessage(GetField(fieldJahr) + '/' + GetField(fieldNummer)); end."),
              "Alter Titel|Alien|1986/7");
    EXPECT_EQ(window->Results.ResultMovie->Titel(), "Alien");
    EXPECT_EQ(window->Results.ChangedFields, (QSet<int>{fieldTitel, fieldJahr}));
    // The film itself is untouched until the user takes the results.
    EXPECT_EQ(film.Titel(), "Alter Titel");
    EXPECT_EQ(film.Jahr, 1979);
}

TEST_F(ScriptHost, SetFieldOutsideTheFieldsIsARangeErrorThatEndsTheRun)
{
    for (const char *field : {"fieldPicture", "51", "-1"}) {
        const QString result = run(QStringLiteral("begin SetField(%1, 'x'); ShowMessage('weiter'); end.").arg(field));
        EXPECT_TRUE(result.startsWith("ERROR: ")) << field;
        EXPECT_TRUE(result.contains("Fehler bei Bereichsprüfung")) << result.toStdString();
        EXPECT_FALSE(result.contains("weiter"));
    }
    EXPECT_TRUE(run("begin SetField('zwei', 'x'); end.").startsWith("ERROR: "));
}

TEST_F(ScriptHost, FieldsOutsideTheAllowedSetAreIgnored)
{
    window->PrepareRun({fieldRegie}, false);
    EXPECT_EQ(run("begin SetField(fieldTitel, 'Neu'); SetField(fieldRegie, 'Scott'); "
                  "ShowMessage(GetField(fieldTitel)); end."),
              "Alter Titel");
    EXPECT_EQ(window->Results.ChangedFields, QSet<int>{fieldRegie});
}

TEST_F(ScriptHost, FieldConstantsNameTheFieldIndices)
{
    EXPECT_EQ(TScriptHost::FieldConstants().size(), 50);
    EXPECT_EQ(run("begin ShowMessage(IntToStr(fieldNummer) + ',' + IntToStr(fieldVerliehenAn) + ',' + "
                  "IntToStr(fieldSchonGesehen) + ',' + IntToStr(fieldMedientyp) + ',' + IntToStr(fieldPicture)); end."),
              "0,17,19,49,99");
    // No constants for "Verliehen seit" and "Cover vorhanden".
    EXPECT_TRUE(run("begin ShowMessage(IntToStr(fieldVerliehenSeit)); end.").startsWith("ERROR: "));
}

TEST_F(ScriptHost, ShowResultsOnlyRaisesTheRequest)
{
    EXPECT_FALSE(window->Results.ShowResultsRequested);
    run("begin ShowResults; end.");
    EXPECT_TRUE(window->Results.ShowResultsRequested);
    // Compiling another script forgets it.
    run("begin end.");
    EXPECT_FALSE(window->Results.ShowResultsRequested);
}

TEST_F(ScriptHost, GetPageFetchesWithCrLfAndFillsThePageMemo)
{
    PageServer server;
    server.bodies["/film"] = "<h1>Alien</h1>\nJahr: 1979\rRegie: Scott";
    server.bodies["/leer"] = "";
    const QString script = QStringLiteral(
        "var s; begin s := GetPage('%1'); ShowMessage(IntToStr(Length(s))); "
        "ShowMessage(IntToStr(memPage.Lines.Count) + ':' + memPage.Lines[1]); "
        "ShowMessage(IntToStr(FindLine('Regie', s, 0))); end.");
    EXPECT_EQ(run(script.arg(server.url("/film"))), "42|3:Jahr: 1979|2");
    EXPECT_EQ(window->memPage->text(), "<h1>Alien</h1>\r\nJahr: 1979\r\nRegie: Scott\r\n");
    // An empty page is one empty line.
    EXPECT_EQ(run(QStringLiteral("begin ShowMessage(IntToStr(Length(GetPage('%1')))); end.").arg(server.url("/leer"))),
              "2");
}

TEST_F(ScriptHost, FailedPageGivesTheMessageAndAnEmptyTextAndTheScriptGoesOn)
{
    PageServer server;
    const QString result =
        run(QStringLiteral("begin ShowMessage('[' + GetPage('%1') + ']'); end.").arg(server.url("/fehlt")));
    const QStringList parts = result.split(QLatin1Char('|'));
    ASSERT_EQ(parts.size(), 2) << result.toStdString();
    EXPECT_TRUE(parts[0].startsWith("OnThreadEnd: ")) << parts[0].toStdString();
    EXPECT_EQ(parts[1], "[]");
    EXPECT_EQ(window->memPage->text(), "");
}

TEST_F(ScriptHost, GetPictureStoresARecognisedCoverInTheResultFilm)
{
    PageServer server;
    const QByteArray png = QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16);
    server.bodies["/cover.png"] = png;
    server.bodies["/exif.jpg"] = QByteArray("\xFF\xD8\xFF\xE1\0\x10" "Exif\0\0", 12);
    server.bodies["/text"] = "kein Bild";

    run(QStringLiteral("begin GetPicture('%1'); end.").arg(server.url("/text")));
    EXPECT_FALSE(window->Results.PictureReceived);

    run(QStringLiteral("begin GetPicture('%1'); ShowMessage(GetField(fieldPicture)); end.").arg(server.url("/cover.png")));
    EXPECT_EQ(box.texts, QStringList{".png"});
    EXPECT_TRUE(window->Results.PictureReceived);
    EXPECT_EQ(window->Results.ResultMovie->Picture, png);
    EXPECT_EQ(window->Results.PictureURL, server.url("/cover.png"));
    EXPECT_TRUE(film.Picture.isEmpty());

    // A JPEG with only an Exif header is recognised by the shared picture
    // test as well.
    run(QStringLiteral("begin GetPicture('%1'); end.").arg(server.url("/exif.jpg")));
    EXPECT_EQ(window->Results.ResultMovie->PictureFile, ".jpg");
}

TEST_F(ScriptHost, GetPictureStoresNothingWhenTheCoverIsNotAllowedOrMissing)
{
    PageServer server;
    server.bodies["/cover.gif"] = "GIF89a\x01\0\x01\0";
    window->PrepareRun(TScriptResults::AllFieldSet(), false);
    run(QStringLiteral("begin GetPicture('%1'); end.").arg(server.url("/cover.gif")));
    EXPECT_FALSE(window->Results.PictureReceived);
    window->PrepareRun(TScriptResults::AllFieldSet(), true);
    box.texts.clear();
    run(QStringLiteral("begin GetPicture('%1'); end.").arg(server.url("/fehlt")));
    EXPECT_FALSE(window->Results.PictureReceived);
    run(QStringLiteral("begin GetPicture('%1'); end.").arg(server.url("/cover.gif")));
    EXPECT_EQ(window->Results.ResultMovie->PictureFile, ".gif");
}

// Every way of ending a run while a download waits cancels the transfer, so
// the run ends at once instead of when the server gives up (a silent server
// after the read time-out, a trickling one after the overall limit).
TEST_F(ScriptHost, StoppingTheRunEndsAWaitingDownloadAtOnce)
{
    PageServer server;
    server.silent.insert("/stumm");
    server.trickling.insert("/tropfen");
    // Far beyond the bound below: a run that ends here was not cancelled.
    window->http->http().Request.ReadTimeout = 5000;
    window->http->http().Request.TotalTimeout = 5000;
    const QString question = QStringLiteral("Script Debug Session läuft. Beenden?");
    box.onExecute = [&](const QString &text) { return text == question ? 1 : 0; };

    struct Way {
        const char *what;
        std::function<void()> stop;
    };
    QElapsedTimer sinceStop;
    const Way ways[] = {
        {"Stop", [&] { sinceStop.start(); window->ActionAllStop->trigger(); }},
        {"Pause, then Stop",
         [&] {
             window->ActionAllPause->trigger();
             QTimer::singleShot(100, window.get(), [&] { sinceStop.start(); window->ActionAllStop->trigger(); });
         }},
        {"closing the script window", [&] { sinceStop.start(); window->reject(); }},
    };
    for (const Way &way : ways) {
        for (const char *routine : {"GetPage", "GetPicture"}) {
            for (const char *path : {"/stumm", "/tropfen"}) {
                SCOPED_TRACE(std::string(way.what) + " " + routine + " " + path);
                window->show();
                sinceStop.invalidate();
                QTimer::singleShot(200, window.get(), way.stop);
                const QString result =
                    run(QStringLiteral("begin %1('%2'); ShowMessage('weiter'); end.").arg(routine, server.url(path)));
                ASSERT_TRUE(sinceStop.isValid()) << "the run ended before it was stopped: " << result.toStdString();
                EXPECT_LT(sinceStop.elapsed(), 2000);
                EXPECT_TRUE(window->Scripter->lastRunHalted());
                EXPECT_FALSE(window->Scripter->isRunning());
                EXPECT_EQ(window->http->DownloadState(), 4);
                // No failure message, and nothing after the download ran.
                EXPECT_EQ(result, "ERROR: " + QStringList(box.texts.filter(question)).join(QLatin1Char('|')));
                // The cancelled transfer's thread is gone soon after.
                QTRY_VERIFY_WITH_TIMEOUT(window->http->findChildren<TDownloadThread *>().isEmpty(), 2000);
            }
        }
    }
    box.onExecute = nullptr;
}

// What the host keeps of the scripts' texts counts against the run's one
// memory budget: each routine fed huge texts in a loop ends the run with the
// budget's message long before the loop's end, and the host then holds about
// the budget, not the loop's sum.
TEST_F(ScriptHost, TextsKeptByTheHostCountAgainstTheMemoryBudget)
{
    // A small budget keeps the test light; the rule is the same at 512 MB.
    constexpr qint64 Budget = 64 * 1024 * 1024;
    window->Scripter->limits().maxTotalBytes = Budget;
    struct Case {
        const char *routine;
        const char *call;
    } cases[] = {
        {"PickTreeAdd", "PickTreeAdd('Film ' + IntToStr(i), s + IntToStr(i))"},
        {"SetField", "SetField(i mod 51, s + IntToStr(i))"},
        {"memPage.Lines", "memPage.Lines.Add(s + IntToStr(i))"},
    };
    // 4 million characters are 8 MB; 200 of them would be 1.6 GB.
    const QString script = QStringLiteral("var s: string; i: Integer; begin s := StringOfChar('x', 4000000); "
                                          "for i := 1 to 200 do %1; ShowMessage('fertig'); end.");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.routine);
        window->SetMovie(&film);
        window->Host->Picktree().Clear();
        window->PageMemo.SetPage(QString());
        const QString result = run(script.arg(QString::fromLatin1(c.call)));
        EXPECT_TRUE(result.startsWith("ERROR: Speichergrenze überschritten: das Skript belegt mehr als 64 MB"))
            << result.left(200).toStdString();
        EXPECT_FALSE(result.contains("fertig"));
        EXPECT_LT(window->Host->HeldBytes(), Budget);
    }
}

// Many tiny entries count with what each costs besides its text: a tree
// item of the pick list several hundred bytes, a line of the page a block of
// its own. A loop adding millions of them ends with the budget's message
// when what it made reaches the budget (not at several times the budget), and
// the window serves its events and runs the next script at once.
TEST_F(ScriptHost, ManyTinyEntriesCountAgainstTheMemoryBudget)
{
    constexpr qint64 Budget = 32 * 1024 * 1024;
    window->Scripter->limits().maxTotalBytes = Budget;
    struct Case
    {
        const char *routine;
        const char *loop;
        std::function<qint64()> entries;
        qint64 realBytesPerEntry; // what an entry of this loop costs, at least
    } cases[] = {
        // 592 bytes were measured for an item of two such short texts
        {"PickTreeAdd", "for i := 1 to 3000000 do PickTreeAdd('Titel ' + IntToStr(i), 'http://x/' + IntToStr(i))",
         [this] { return qint64(window->Host->Picktree().Values.size()); }, 530},
        // a list slot (24 bytes) and a text block of its own: header and two characters (32)
        {"memPage.Lines.Add", "for i := 1 to 1000000 do memPage.Lines.Add('x' + IntToStr(i mod 10))",
         [this] { return qint64(window->PageMemo.Lines().size()); }, 56},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.routine);
        window->SetMovie(&film);
        window->Host->Picktree().Clear();
        window->PageMemo.SetPage(QString());
        const QString result =
            run(QStringLiteral("var i: Integer; begin %1; ShowMessage('fertig'); end.").arg(QLatin1String(c.loop)));
        EXPECT_TRUE(result.startsWith("ERROR: Speichergrenze überschritten: das Skript belegt mehr als 32 MB"))
            << result.left(200).toStdString();
        // what the entries really hold stays near the budget
        EXPECT_LT(c.entries() * c.realBytesPerEntry, Budget + Budget / 4);
        EXPECT_FALSE(window->Scripter->isRunning());
        QElapsedTimer served;
        served.start();
        QCoreApplication::processEvents();
        EXPECT_LT(served.elapsed(), 1000);
        window->Host->Picktree().Clear();
        window->PageMemo.SetPage(QString());
        EXPECT_EQ(run(QStringLiteral("begin ShowMessage('weiter'); end.")), "weiter");
    }
}

// Dialogs show a script's huge text cut short: laying out millions of
// characters would take gigabytes.
TEST_F(ScriptHost, HugeTextsReachDialogsCutShort)
{
    const QString big = QStringLiteral("var s: string; begin s := StringOfChar('y', 3000000); ");
    EXPECT_EQ(run(big + "ShowMessage(s); end."), QString(TScriptHost::MaxDialogText, QLatin1Char('y')) + "…");
    const QString error = run(big + "raise Exception.Create(s); end.");
    EXPECT_TRUE(error.startsWith("ERROR: " + QString(TScriptHost::MaxDialogText, QLatin1Char('y')) + "…"));
    EXPECT_LT(error.size(), TScriptHost::MaxDialogText + 100);

    // So does the results list; the result film keeps the whole text.
    run(big + "SetField(fieldInhalt, s); end.");
    window->FillResultsList();
    EXPECT_EQ(window->tsErgebnisse->RowOf(fieldInhalt)->text(2).size(), TScriptHost::MaxDialogText + 1);
    EXPECT_EQ(window->Results.ResultMovie->GetField(fieldInhalt).size(), 3000000);
}

TEST_F(ScriptHost, OnlyWebAddressesAreFetched)
{
    const QString result = run("begin ShowMessage('[' + GetPage('file:///etc/passwd') + ']'); end.");
    EXPECT_TRUE(result.endsWith("|[]")) << result.toStdString();
    EXPECT_TRUE(window->memPage->text().isEmpty());
}

TEST_F(ScriptHost, PickTreeOfferedItemsAndTheChosenValue)
{
    EXPECT_EQ(run("var v; begin PickTreeClear; if not PickTreeExec(v) then ShowMessage('nichts:' + v); end."),
              "No movie found|nichts:");
    TfrmPicktree &tree = window->Host->Picktree();
    // The run hands the event loop a turn now and then, before the pick list
    // shows: act once it is on screen, as the user would.
    auto *poll = new QTimer(&tree);
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, &tree, [&tree, poll] {
        if (!tree.isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        // The first node is the group: OK stays disabled until an item is chosen.
        EXPECT_FALSE(tree.btn3->isEnabled());
        QTreeWidgetItem *second = tree.TreeView1->topLevelItem(0)->child(1);
        tree.TreeView1->setCurrentItem(second);
        EXPECT_TRUE(tree.btn3->isEnabled());
        tree.btn3->click();
    });
    poll->start();
    EXPECT_EQ(run("var v; begin PickTreeClear; PickTreeAdd('Treffer', ''); PickTreeAdd('Alien (1979)', 'a1'); "
                  "PickTreeAdd('Aliens (1986)', 'a2'); if PickTreeExec(v) then ShowMessage(v); end."),
              "a2");
}

TEST_F(ScriptHost, PickTreeItemBeforeAnyGroupStandsAtTheTop)
{
    TfrmPicktree &tree = window->Host->Picktree();
    tree.Clear();
    tree.AddItem(QStringLiteral("Einzeln"), QStringLiteral("x"));
    tree.AddItem(QStringLiteral("Gruppe"), QString());
    tree.AddItem(QStringLiteral("Darunter"), QStringLiteral("y"));
    ASSERT_TRUE(tree.PrepareShow());
    EXPECT_EQ(tree.TreeView1->topLevelItemCount(), 2);
    EXPECT_TRUE(tree.btn3->isEnabled());
    EXPECT_EQ(tree.SelectedValue(), "x");
    EXPECT_EQ(tree.TreeView1->topLevelItem(1)->childCount(), 1);
}

TEST_F(ScriptHost, InputHandsTheTextBack)
{
    window->Host->InputQuery = [](const QString &caption, const QString &prompt, QString &value) {
        value = caption + '/' + prompt + '/' + value;
        return true;
    };
    EXPECT_EQ(run("var v; begin v := 'alt'; if Input('Titel', 'Suche', v) then ShowMessage(v); end."),
              "Titel/Suche/alt");
    EXPECT_TRUE(run("begin Input('a', 'b', 'c'); end.").startsWith("ERROR: "));
}

TEST_F(ScriptHost, MessageDlgAnswersWithTheResultOfThePressedButton)
{
    // ShowMessage takes an answer as well.
    box.answers = {2, 0, 0, 0, 1};
    EXPECT_EQ(run("begin ShowMessage(IntToStr(MessageDlg('Frage', mtConfirmation, mbYesNoCancel, 0))); "
                  "ShowMessage(IntToStr(MessageDlg('Frage', mtWarning, mbYesNo, 0))); "
                  "ShowMessage(IntToStr(MessageDlg('Info', mtInformation, [mbOK], 0))); end."),
              "Frage|7|Frage|2|Info|1");
}

TEST_F(ScriptHost, TextRoutinesInScripts)
{
    EXPECT_EQ(run("var t; begin t := '<b>Tom &amp; Jerry</b>'; HTMLRemoveTags(t); ShowMessage(t); "
                  "ShowMessage(URLEncode('Der Pate')); ShowMessage(StringReplace('Star Wars', 'WARS', 'Trek')); "
                  "end."),
              "Tom & Jerry|Der+Pate|Star Trek");
    EXPECT_EQ(run("var L; begin L := TStringList.Create; L.CommaText := 'a,b,c'; ShowMessage(IntToStr(Test(L, 'B'))); "
                  "ShowMessage(IntToStr(Test(L, 'x'))); L.Free; end."),
              "1|-1");
    EXPECT_TRUE(run("begin Test('kein', 'x'); end.").startsWith("ERROR: "));
    // By-reference arguments must be variables.
    EXPECT_TRUE(run("begin HTMLRemoveTags('<b>x</b>'); end.").startsWith("ERROR: "));
}

// The text routines of the host obey the engine's string limit before they
// build anything: a small text times a long replacement, or encoding that
// triples the text, must not slip past it.
TEST_F(ScriptHost, TextRoutinesObeyTheStringLimit)
{
    window->Scripter->limits().maxStringLength = 1000;
    EXPECT_EQ(run("begin ShowMessage(IntToStr(Length(StringReplace(StringOfChar('a', 10), 'A', "
                  "StringOfChar('b', 100))))); end."),
              "1000");
    EXPECT_EQ(run("begin\n  StringReplace(StringOfChar('a', 11), 'A', StringOfChar('b', 100));\nend."),
              "ERROR: Speichergrenze überschritten: Zeichenkette zu lang\n\nZeile 2 des Skripts");
    EXPECT_EQ(run("begin ShowMessage(IntToStr(Length(URLEncode(StringOfChar('-', 333))))); end."), "999");
    EXPECT_EQ(run("begin\n  URLEncode(StringOfChar('-', 334));\nend."),
              "ERROR: Speichergrenze überschritten: Zeichenkette zu lang\n\nZeile 2 des Skripts");
}

TEST_F(ScriptHost, ShowPatternAndMarkTextSelectInThePageMemoOnTheEditorPage)
{
    window->show();
    window->ActionAnzeigeEditorExecute();
    window->PageMemo.SetPage(QStringLiteral("erste\r\nzweite Zeile\r\n"));
    run("begin ShowPattern('Zeile', 1); end.");
    EXPECT_EQ(window->memPage->selectedText(), "Zeile");
    run("begin MarkText(0, 2, 5); end.");
    EXPECT_EQ(window->memPage->selectedText(), "rst");
    // Lines outside the page and texts not in the line change nothing.
    run("begin ShowPattern('fehlt', 1); ShowPattern('x', 7); MarkText(9, 1, 2); end.");
    EXPECT_EQ(window->memPage->selectedText(), "rst");
    // Offsets count characters, also after umlauts.
    window->PageMemo.SetPage(QString::fromUtf8("Größe: 12\r\nÄrger über x\r\n"));
    run("begin ShowPattern('x', 1); end.");
    EXPECT_EQ(window->memPage->selectedText(), "x");
    run("begin MarkText(1, 7, 11); end.");
    EXPECT_EQ(window->memPage->selectedText(), QString::fromUtf8("über"));
    // Elsewhere than on the editor page nothing is marked.
    window->ActionAnzeigeAuswahlExecute();
    run("begin ShowPattern('Ärger', 1); end.");
    EXPECT_EQ(window->memPage->selectedText(), QString::fromUtf8("über"));
    window->hide();
}

struct TextCase {
    const char *input;
    QString expected;
};

TEST(ScriptText, HtmlHelpers)
{
    EXPECT_EQ(EntityNames().size(), 224);
    EXPECT_EQ(EntityNames().at(0), "nbsp");
    EXPECT_EQ(EntityNames().at(160 - 32), "");
    EXPECT_EQ(EntityNames().at(255 - 32), "yuml");

    const QList<TextCase> removeTags = {
        {"<b>Tom &amp; Jerry</b>", QStringLiteral("Tom & Jerry")},
        {"a &nbsp;b", QStringLiteral("a  b")},
        {"AT&T rocks; ok", QStringLiteral("AT&T rocks; ok")},
        {"&Auml;&auml;", QString::fromUtf8("Ää")},
        {"&AUML;", QString(QChar(31))},
        {"&#65;&#x41;&#8364;", QStringLiteral("A") + QChar(0) + QString::fromUtf8("¬")},
        {"&#150;", QString::fromUtf8("–")},
        {"&#;", QString(QChar(0))},
        {"&;x", QStringLiteral("&;x")},
        {"ab&", QStringLiteral("ab&")},
        {"a&b", QStringLiteral("a&b")},
        {"1 < 2", QStringLiteral("1 ")},
        {"a>b", QStringLiteral("a>b")},
    };
    for (const TextCase &c : removeTags)
        EXPECT_EQ(DecodeHtmlEntities(StripHtmlTags(QString::fromUtf8(c.input))), c.expected) << c.input;
    EXPECT_EQ(StripHtmlTags("a&amp;<i>b</i>"), "a&amp;b");
}

TEST(ScriptText, EncodingReplacingAndLines)
{
    EXPECT_EQ(FormEncode("Der Pate"), "Der+Pate");
    EXPECT_EQ(FormEncode("a-b"), "a%2Db");
    EXPECT_EQ(FormEncode(QString::fromUtf8("ä")), "%E4");
    EXPECT_EQ(ScriptStringReplace("Star Wars", "WARS", "Trek"), "Star Trek");
    EXPECT_EQ(ScriptStringReplace("aAa", "a", "aa"), "aaaaaa");
    EXPECT_EQ(ScriptStringReplace("abc", "", "x"), "abc");
    EXPECT_EQ(TrimControl(" \t\r\nAlien \x01"), "Alien");

    const QStringList lines = TextLines("eins\r\nzwei\nDrei\rvier\r\n");
    EXPECT_EQ(lines, (QStringList{"eins", "zwei", "Drei", "vier"}));
    EXPECT_EQ(FindLineIn(lines, "ei", -5), 0);
    EXPECT_EQ(FindLineIn(lines, "ei", 1), 1);
    EXPECT_EQ(FindLineIn(lines, "drei", 0), -1);
    EXPECT_EQ(FindLineIn(lines, "vier", 4), -1);
    EXPECT_EQ(FindLineIn(lines, "", 0), -1);
}

} // namespace
