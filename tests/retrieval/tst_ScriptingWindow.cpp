// The script window: the script list of the scripts folder, running scripts
// and chains, the results list with its ticks, and what "Übernehmen" and
// "Schließen" do to the film.
#include "ScriptingTestSupport.h"

#include "core/FieldTables.h"
#include "core/TFileManager.h"
#include "core/TMovie.h"
#include "pascal/TPascalScripter.h"
#include "retrieval/TDownloader.h"
#include "retrieval/TScriptList.h"
#include "retrieval/TScriptListPage.h"
#include "retrieval/TScriptResultsPage.h"
#include "retrieval/TfrmProgress.h"
#include "retrieval/TfrmScripting.h"
#include "kit/TCorelButton.h"
#include "kit/ZubCommon.h"

#include "core/TSettings.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QScrollBar>

#include <cmath>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <Qsci/qsciscintilla.h>
#include <gtest/gtest.h>

namespace {

// Builds a chain-step mask of ChainFieldCount characters: it starts all '1' and turns the
// character at each index in excluded into '0'. For example, if ChainFieldCount were 5, then {2}
// would give "11011", and an empty set gives all ones, so the step may set every field.
QString mask(const QSet<int> &excluded)
{
    QString digits(ChainFieldCount, QLatin1Char('1'));
    for (int i : excluded)
        digits[i] = QLatin1Char('0');
    return digits;
}

// Each test gets a fresh scripts folder and a film with known values. The tests write scripts into
// that folder before calling open(), because the window reads the folder only when its list is
// filled.
class ScriptingWindow : public ::testing::Test
{
protected:
    // The film's number, title, director, genre and year are the baseline that later expectations
    // compare against. Examples are the title that must stay "Alien" after Schließen or a failed
    // script, and "Ridley Scott" shown as the old director value.
    void SetUp() override
    {
        folder = freshScriptsFolder();
        film.Nummer = 3;
        film.SetTitel(QStringLiteral("Alien"));
        film.SetRegie(QStringLiteral("Ridley Scott"));
        film.SetGenre(QStringLiteral("Horror"));
        film.Jahr = 1979;
    }

    // A window for film over the scripts written so far.
    void open(QWidget *owner = nullptr, TfrmProgress *progress = nullptr)
    {
        // The fake box is registered globally and also handed to the window. The downloader's
        // messages are appended to box.texts directly, so every message from a run ends up in the
        // one list the tests inspect.
        SetFrmMessageBox(&box);
        window = std::make_unique<TfrmScripting>(owner, progress);
        window->SetMessageBox(&box);
        window->http->SetMessageFunction([this](const QString &text) { box.texts << text; });
        window->SetMovie(&film);
        // The movie is set before the list is filled, so the window starts with the fixture's film
        // as its subject.
        window->FillScriptList();
    }

    // Finds a script or chain row by its exact caption in the first column. It returns the first
    // match, or nullptr when no row carries that caption.
    QTreeWidgetItem *row(const QString &caption) const
    {
        const auto found = window->lstScripts->findItems(caption, Qt::MatchExactly, 0);
        return found.isEmpty() ? nullptr : found.first();
    }
    // Selects a script row as the user does, then runs it.
    void selectAndRun(const QString &caption)
    {
        // A missing row ends only this helper through the failed assertion. The calling test goes
        // on, and its later expectations then fail as well.
        QTreeWidgetItem *r = row(caption);
        ASSERT_NE(r, nullptr) << caption.toStdString();
        window->lstScripts->setCurrentItem(r);
        window->ActionAllRunExecute();
    }
    // Maps a field number to its row on the results page. Both helpers dereference the row, so
    // they expect every asked field to have one.
    QTreeWidgetItem *result(int field) const { return window->tsErgebnisse->RowOf(field); }
    // A tick is the check state of column 0; column 1 holds the film's current value and column 2
    // the script's new value.
    bool ticked(int field) const { return result(field)->checkState(0) == Qt::Checked; }

    QString folder;
    void TearDown() override
    {
        // The window is destroyed while the fake box is still registered, so messages raised
        // during teardown still have somewhere to go.
        window.reset();
        SetFrmMessageBox(nullptr);
    }

    FakeMessageBox box;
    TMovie film;
    std::unique_ptr<TfrmScripting> window;
};

TEST_F(ScriptingWindow, ListsScriptsAndChainsOfTheScriptsFolderSortedByTitle)
{
    // Two scripts are written out of title order, to show the list sorts by title and not by file
    // name.
    writeScript(folder, "b.qxs", "Zeta", "begin end.\r\n");
    writeScript(folder, "a.qxs", "Alpha", "begin end.\r\n");
    // The .qxv file is a chain and is listed beside the scripts.
    writeScript(folder, "k.qxv", "Kette", "");
    writeScript(folder, "G.QXS", "Gross", "begin ShowResults; end.\r\n");
    // This script is written without the helper. It is expected under its file name "Mitte.qxs",
    // so the list falls back to the file name for such a file.
    QFile plain(folder + "Mitte.qxs");
    plain.open(QIODevice::WriteOnly);
    plain.write("begin end.\r\n");
    plain.close();
    // A .txt file is not a script and must not appear in the list.
    writeScript(folder, "notiz.txt", "Notiz", "");
    open();

    QStringList captions;
    for (int i = 0; i < window->lstScripts->topLevelItemCount(); ++i)
        captions << window->lstScripts->topLevelItem(i)->text(0);
    EXPECT_EQ(captions, (QStringList{"Alpha", "Gross", "Kette", "Mitte.qxs", "Zeta"}));
    EXPECT_EQ(row("Zeta")->text(1), "Beschreibung von Zeta");
    EXPECT_EQ(row("Zeta")->toolTip(0), "Beschreibung von Zeta");
    EXPECT_EQ(window->lstScripts->statusTip(), "Zum Starten eines Skriptes doppelklicken");

    // A file whose extension is in capitals is listed, opens and runs like
    // any other script.
    window->lstScripts->setCurrentItem(row("Gross"));
    // Selecting the row loads the file under its name as written, capitals included.
    EXPECT_EQ(window->CurrentScript->FileName, "G.QXS");
    EXPECT_TRUE(window->memScript->text().contains("ShowResults"));
    window->ActionAllRunExecute();
    // The run reaches ShowResults, which sets the flag in the window's results.
    EXPECT_TRUE(window->Results.ShowResultsRequested);
}

// The user's word order, German where the system names no language (as
// under the tests' "C" locale): umlauts beside their base letters, and
// letter case counts, small before capital.
TEST_F(ScriptingWindow, ScriptTitlesAreSortedInTheWordOrderWithLetterCaseCounting)
{
    // Titles with and without umlauts and in both letter cases are mixed, so the expected order
    // below checks the collation and not byte order. Byte order would put "Ärzte" and "Öl" after
    // "Zeta".
    const QStringList titles = {"Zeta", "Ärzte", "Alpha", "alpha", "Öl", "ost"};
    for (int i = 0; i < titles.size(); ++i)
        writeScript(folder, QStringLiteral("s%1.qxs").arg(i), titles[i], "begin end.\r\n");
    open();

    QStringList captions;
    for (int i = 0; i < window->lstScripts->topLevelItemCount(); ++i)
        captions << window->lstScripts->topLevelItem(i)->text(0);
    EXPECT_EQ(captions, (QStringList{"alpha", "Alpha", "Ärzte", "Öl", "ost", "Zeta"}));
}

TEST_F(ScriptingWindow, WithoutAScriptsFolderTheListIsEmptyAndRunDoesNothing)
{
    // With the folder gone, filling the list must cope with a directory that does not exist.
    QDir(folder).removeRecursively();
    open();
    EXPECT_EQ(window->lstScripts->topLevelItemCount(), 0);
    // Running with no row selected shows no message and leaves "Übernehmen" disabled.
    window->ActionAllRunExecute();
    EXPECT_FALSE(window->btn3->isEnabled());
    EXPECT_TRUE(box.texts.isEmpty());
}

TEST_F(ScriptingWindow, SelectingAScriptLoadsItAndShowsItsInformation)
{
    writeScript(folder, "a.qxs", "Alpha", "begin\r\n  ShowResults;\r\nend.\r\n");
    open();
    // No script is current until a row is selected. The window opens on the selection page with
    // the run toolbar hidden.
    EXPECT_EQ(window->CurrentScript, nullptr);
    EXPECT_EQ(window->pgcKartei->currentWidget(), window->tsAuswahl);
    EXPECT_TRUE(window->tbAll->isHidden());

    window->lstScripts->setCurrentItem(row("Alpha"));
    ASSERT_NE(window->CurrentScript, nullptr);
    EXPECT_EQ(window->CurrentScript->Titel, "Alpha");
    // The file manager holds the full path of the selected file, so saving goes back to the same
    // file.
    EXPECT_EQ(window->FileManager->FileName(), folder + "a.qxs");
    EXPECT_EQ(window->memScript->text(), "begin\r\n  ShowResults;\r\nend.\r\n");
    const QString info = window->lblScriptInfo->text();
    // The author field is empty here, so the info begins with the bare label followed by a break.
    EXPECT_TRUE(info.startsWith("Autor <br>")) << info.toStdString();
    EXPECT_TRUE(info.contains("erfordert Reelstacker 2.0.0<br>Kommentar: "));

    window->ActionAnzeigeEditorExecute();
    EXPECT_EQ(window->pgcKartei->currentWidget(), window->tsEditor);
    EXPECT_FALSE(window->tbAll->isHidden());
}

TEST_F(ScriptingWindow, ScriptInformationIsShownAsText)
{
    // The info object is built directly, without a file on disk, so that only InfoText's
    // formatting is under test.
    TScriptInfo info(nullptr, folder, "x.qxs");
    info.Autor = "<img src=x>Mallory";
    info.Website = "www.example.org";
    info.Kommentar = "a<br>b";
    // Author and comment are HTML-escaped, so markup in a script's header shows as text. The
    // website is turned into a link whose href is only "#".
    EXPECT_EQ(TScriptListPage::InfoText(&info, false),
              "Autor &lt;img src=x&gt;Mallory<br>WebSite <a href=\"#\" style=\"color:blue; "
              "text-decoration:underline\">www.example.org</a><br>Version <br>erfordert Reelstacker 2.0.0");
    // The second argument adds the comment line at the end; with false the text stops at the
    // version requirement.
    EXPECT_TRUE(TScriptListPage::InfoText(&info, true).endsWith("<br>Kommentar: a&lt;br&gt;b"));
}

TEST_F(ScriptingWindow, ResultsPageBeforeAnyRunShowsNothing)
{
    open();
    window->ActionAnzeigeErgebnisseExecute();
    // There is one row per field plus one more at index FieldCount. The data stored on that last
    // row is checked against the value the page gives it.
    ASSERT_EQ(window->lstValues->topLevelItemCount(), FieldCount + 1);
    EXPECT_EQ(result(fieldTitel)->text(0), FieldList().at(fieldTitel));
    EXPECT_EQ(result(fieldTitel)->text(1), "");
    // Before any run the cover row has no caption; after a run the same row reads "Cover".
    EXPECT_EQ(result(fieldPicture)->text(0), "");
    EXPECT_EQ(TScriptResultsPage::RowData(window->lstValues->topLevelItem(FieldCount)), 99);
    EXPECT_FALSE(window->btn3->isEnabled());
}

TEST_F(ScriptingWindow, RunFillsTheResultsWhenTheScriptAsksForThem)
{
    writeScript(folder, "a.qxs", "Alpha",
                "begin SetField(fieldTitel, 'Alien - Das unheimliche Wesen'); SetField(fieldLand, 'USA'); "
                "ShowResults; end.\r\n");
    // This script sets a field but never calls ShowResults. Its value is kept in the results
    // without being shown.
    writeScript(folder, "s.qxs", "Still", "begin SetField(fieldKamera, 'Vanlint'); end.\r\n");
    open();

    // Without ShowResults nothing is shown and "Übernehmen" stays disabled.
    selectAndRun("Still");
    // The selection page stays in front because nothing asked for the results.
    EXPECT_FALSE(window->btn3->isEnabled());
    EXPECT_EQ(window->pgcKartei->currentWidget(), window->tsAuswahl);
    EXPECT_EQ(result(fieldPicture)->text(0), "");

    selectAndRun("Alpha");
    EXPECT_TRUE(window->btn3->isEnabled());
    EXPECT_EQ(window->pgcKartei->currentWidget(), window->tsErgebnisse);
    // Column 1 shows the film's current title and column 2 the script's new one; a changed value
    // comes ticked.
    EXPECT_EQ(result(fieldTitel)->text(1), "Alien");
    EXPECT_EQ(result(fieldTitel)->text(2), "Alien - Das unheimliche Wesen");
    EXPECT_TRUE(ticked(fieldTitel));
    EXPECT_TRUE(ticked(fieldLand));
    // Both runs add up: the first script's field is offered as well.
    EXPECT_TRUE(ticked(fieldKamera));
    EXPECT_EQ(result(fieldKamera)->text(2), "Vanlint");
    // A field no script set shows the old value with an empty new value, and it is not ticked.
    EXPECT_EQ(result(fieldRegie)->text(1), "Ridley Scott");
    EXPECT_EQ(result(fieldRegie)->text(2), "");
    EXPECT_FALSE(ticked(fieldRegie));
    EXPECT_EQ(result(fieldPicture)->text(0), "Cover");
    EXPECT_FALSE(ticked(fieldPicture));
    // Rows with nothing new are grey.
    EXPECT_NE(result(fieldRegie)->foreground(0), result(fieldTitel)->foreground(0));
    // Running alone never touches the film. Only applying the results changes it.
    EXPECT_EQ(film.Titel(), "Alien");

    // A double click toggles the tick of the selected row.
    window->lstValues->setCurrentItem(result(fieldRegie));
    // The double click handler acts on the current row, so the row is selected first.
    window->tsErgebnisse->lstValuesDblClick();
    EXPECT_TRUE(ticked(fieldRegie));
}

TEST_F(ScriptingWindow, ResultsOfAFurtherRunAreScrolledIntoView)
{
    writeScript(folder, "a.qxs", "Alpha", "begin SetField(fieldTitel, 'Alien 2'); ShowResults; end.\r\n");
    open();
    // The window must be shown and sized, so that the rows have real geometry and a partly hidden
    // list can be checked.
    window->show();
    window->resize(749, 550);
    selectAndRun("Alpha");
    // the user looks at the cover row, then runs again
    window->lstValues->scrollToBottom();
    QApplication::processEvents();
    const QRect titleRow = window->lstValues->visualItemRect(result(fieldTitel));
    // This assertion makes sure the title row really is out of view before the second run. Without
    // it, the final check could pass without testing anything.
    ASSERT_FALSE(window->lstValues->viewport()->rect().intersects(titleRow));
    selectAndRun("Alpha");
    QApplication::processEvents();
    // After the further run, the list scrolls back so that the title row is fully inside the
    // viewport.
    EXPECT_TRUE(window->lstValues->viewport()->rect().contains(window->lstValues->visualItemRect(result(fieldTitel))));
}

TEST_F(ScriptingWindow, FirstResultsOpenAtTheTopWithTheScrollBarInAgreement)
{
    writeScript(folder, "a.qxs", "Alpha",
                "begin SetField(fieldTitel, 'Alien 2'); SetField(fieldRegie, 'James Cameron'); ShowResults; end.\r\n");
    open();
    window->show();
    window->resize(749, 550);
    QApplication::processEvents();
    selectAndRun("Alpha");
    QApplication::processEvents();
    QTreeWidget *list = window->lstValues;
    const QRect view = list->viewport()->rect();
    // The first rows, from the number through the title, must be fully visible on the first
    // results.
    for (int field : {fieldNummer, fieldMedienLabel, fieldTitel})
        EXPECT_TRUE(view.contains(list->visualItemRect(result(field)))) << field;
    // The scroll bar must sit at its minimum, in agreement with the content drawn at the top, and
    // the pixel near the top-left corner must belong to row 0.
    EXPECT_EQ(list->verticalScrollBar()->value(), list->verticalScrollBar()->minimum());
    EXPECT_EQ(list->indexAt(QPoint(5, 2)).row(), 0);
}

TEST_F(ScriptingWindow, ScriptErrorsAreReportedAndTheFilmStays)
{
    // The invalid field number comes after ShowResults. The range error must still win, leaving
    // "Übernehmen" disabled even though results were requested.
    writeScript(folder, "f.qxs", "Fehler", "begin SetField(fieldTitel, 'x'); ShowResults; SetField(99, 'y'); end.\r\n");
    // The missing comma makes this a compile error, as opposed to the runtime error above.
    writeScript(folder, "c.qxs", "Kaputt", "begin SetField(fieldTitel 'x'); end.\r\n");
    open();
    // Compile errors are shown once the window is on screen.
    window->show();
    selectAndRun("Fehler");
    ASSERT_EQ(box.texts.size(), 1);
    // The runtime error text is followed by the script line it happened on.
    EXPECT_EQ(box.texts[0], "Fehler bei Bereichsprüfung\n\nZeile 1 des Skripts");
    EXPECT_FALSE(window->btn3->isEnabled());
    box.texts.clear();
    selectAndRun("Kaputt");
    ASSERT_EQ(box.texts.size(), 1);
    EXPECT_TRUE(box.texts[0].endsWith("\n\nZeile 1 des Skripts")) << box.texts[0].toStdString();
    EXPECT_FALSE(window->btn3->isEnabled());
    EXPECT_EQ(film.Titel(), "Alien");
}

// The script itself has a bound, as its units have: compiling costs a few
// hundred times the source and runs on the window's thread. A script over it
// is refused at once with a message naming its file, and the window goes on
// with the next script; one at the bound compiles and runs.
TEST_F(ScriptingWindow, ScriptOverItsSizeBoundIsRefusedNamingItsFile)
{
    // The script is the bound's worth of empty statements plus "begin" and " end.\r\n". That makes
    // the file 5 + 7 = 12 characters longer than the bound.
    const qint64 bound = PascalLimits().maxScriptBytes;
    const QByteArray empties(bound, ';');
    const QString large = writeScript(folder, "gross.qxs", "Gross", "begin" + QString::fromLatin1(empties) + " end.\r\n");
    writeScript(folder, "klein.qxs", "Klein", "begin SetField(fieldTitel, 'Neu'); ShowResults; end.\r\n");
    open();
    window->show();
    QElapsedTimer refused;
    refused.start();
    selectAndRun("Gross");
    // Refusal well under five seconds shows that the oversized source is rejected before any
    // compiling.
    EXPECT_LT(refused.elapsed(), 5000);
    ASSERT_EQ(box.texts.size(), 1);
    EXPECT_EQ(box.texts[0], QStringLiteral("Das Skript '%1' ist zu groß: ein Skript darf höchstens %2 KB haben")
                                .arg(QDir::toNativeSeparators(large))
                                .arg(bound / 1024));
    // A refused script must leave no scripter running; otherwise the next script could not start.
    EXPECT_FALSE(window->Scripter->isRunning());
    box.texts.clear();
    selectAndRun("Klein");
    EXPECT_TRUE(box.texts.isEmpty()) << box.texts.join('|').toStdString();
    EXPECT_EQ(window->Results.ResultMovie->Titel(), "Neu");

    // exactly at the bound: "begin", the empty statements and " ShowResults end."
    box.texts.clear();
    // "begin" is 5 characters and " ShowResults end." is 17, so bound − 22 semicolons make the
    // text exactly the bound long, as the next line asserts.
    window->memScript->setText("begin" + QString::fromLatin1(empties.left(bound - 22)) + " ShowResults end.");
    ASSERT_EQ(window->memScript->text().size(), bound);
    // RunStep is called directly on the editor's text, which reports success for a script at the
    // bound.
    EXPECT_TRUE(window->RunStep()) << box.texts.join('|').toStdString();
}

TEST_F(ScriptingWindow, UebernehmenCopiesTickedNonEmptyValuesAndTheCover)
{
    PageServer server;
    const QByteArray png = QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16);
    // The local server answers the cover path with these bytes. The film's picture must end up as
    // exactly these bytes.
    server.bodies["/cover.png"] = png;
    writeScript(folder, "a.qxs", "Alpha",
                QStringLiteral("begin SetField(fieldTitel, 'Alien 2'); SetField(fieldRegie, 'Cameron'); "
                               "SetField(fieldLand, '   '); SetField(fieldJahr, '1986'); GetPicture('%1'); "
                               "ShowResults; end.\r\n")
                    .arg(server.url("/cover.png")));
    open();
    int result = 0;
    // Execute runs a modal loop, so the user's steps are queued to run inside it. Clicking
    // "Übernehmen" there ends the loop with mrOk.
    QTimer::singleShot(0, window.get(), [&] {
        selectAndRun("Alpha");
        // Keep the director, tick a row no script set.
        window->tsErgebnisse->RowOf(fieldRegie)->setCheckState(0, Qt::Unchecked);
        // Ticking the genre, which no script set, must not clear the film's genre.
        window->tsErgebnisse->RowOf(fieldGenre)->setCheckState(0, Qt::Checked);
        EXPECT_TRUE(ticked(fieldPicture));
        // The cover is 16 bytes, which is 16 / 1024 ≈ 0.016 KB, shown with one decimal as 0.0.
        EXPECT_EQ(window->tsErgebnisse->RowOf(fieldPicture)->text(2), "Hier klicken ( 0.0 kb)");
        window->btn3->click();
    });
    result = window->Execute(film);
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(film.Titel(), "Alien 2");
    EXPECT_EQ(film.Jahr, 1986);
    // The unticked director keeps the film's own value, and the ticked empty genre leaves
    // "Horror".
    EXPECT_EQ(film.Regie(), "Ridley Scott");
    EXPECT_EQ(film.Genre(), "Horror");
    EXPECT_EQ(film.Land(), "");
    // The film number is not overwritten by applying the results.
    EXPECT_EQ(film.Nummer, 3);
    EXPECT_EQ(film.Picture, png);
    // The picture is stored as data, with its type kept in the extension.
    EXPECT_EQ(film.PictureFile, ".png");
    EXPECT_EQ(window->Results.SelectedFields.contains(fieldGenre), true);
}

TEST_F(ScriptingWindow, SchliessenAfterARunLeavesTheFilmUnchanged)
{
    writeScript(folder, "a.qxs", "Alpha", "begin SetField(fieldTitel, 'Anders'); ShowResults; end.\r\n");
    open();
    QTimer::singleShot(0, window.get(), [&] {
        selectAndRun("Alpha");
        EXPECT_TRUE(ticked(fieldTitel));
        // btn2 is "Schließen". It closes with mrCancel even though a changed value is ticked.
        window->btn2->click();
    });
    EXPECT_EQ(window->Execute(film), mrCancel);
    EXPECT_EQ(film.Titel(), "Alien");
}

// Escape in the code editor or the page memo closes the window as from any
// other control ("Schließen"), except while it closes a completion list.
TEST_F(ScriptingWindow, EscapeInTheEditorsClosesTheWindowUnlessItClosesACompletionList)
{
    writeScript(folder, "a.qxs", "Alpha", "begin end.\r\n");
    // The same sequence runs once for the code editor and once for the page memo, each with a
    // fresh window.
    for (const bool pageMemo : {false, true}) {
        SCOPED_TRACE(pageMemo ? "page memo" : "code editor");
        open();
        // This flag is true only if the first Escape closed the list and the window was still
        // visible.
        bool listClosedWindowOpen = false;
        QTimer::singleShot(0, window.get(), [&] {
            window->ActionAnzeigeEditorExecute();
            window->tbxPage->show();
            QsciScintilla *memo = pageMemo ? window->memPage : window->memScript;
            window->activateWindow();
            QTest::qWaitForWindowActive(window.get());
            memo->setFocus();
            // A user list is opened so that the first Escape has a completion list to close.
            memo->showUserList(1, {QStringLiteral("begin"), QStringLiteral("break")});
            const bool listShown = memo->isListActive();
            QTest::keyClick(memo, Qt::Key_Escape);
            listClosedWindowOpen = listShown && !memo->isListActive() && window->isVisible();
            // The second Escape, with no list open, is the one expected to close the window.
            QTest::keyClick(memo, Qt::Key_Escape);
            // Should Escape not close it, the test ends anyway.
            QTimer::singleShot(500, window.get(), [this] { window->done(-1); });
        });
        // If Escape did not close the window, the fallback's done(-1) ends Execute with −1 instead
        // of mrCancel, so the failure shows here instead of hanging.
        EXPECT_EQ(window->Execute(film), mrCancel);
        EXPECT_TRUE(listClosedWindowOpen);
        // The window is destroyed before the next round's open() creates a new one.
        window.reset();
    }
}

TEST_F(ScriptingWindow, TickedCoverRowWithoutANewCoverRemovesTheFilmsCover)
{
    open();
    film.PictureFile = ".jpg";
    film.Picture = QByteArray("\xFF\xD8\xFF\xE0\0\x10JFIF", 10);
    // The movie is set again after giving the film a cover, so the results start from the film
    // with its picture.
    window->SetMovie(&film);
    // The cover row is ticked without any script having fetched a new cover.
    window->Results.PictureSelected = true;
    window->ApplyResults(film);
    EXPECT_TRUE(film.PictureFile.isEmpty());
    EXPECT_TRUE(film.Picture.isEmpty());

    // A film without a cover must come through the same path unchanged, still without a picture
    // file.
    TMovie bare;
    window->SetMovie(&bare);
    window->Results.PictureSelected = true;
    window->ApplyResults(bare);
    EXPECT_TRUE(bare.PictureFile.isEmpty());
}

TEST_F(ScriptingWindow, CoverSizeText)
{
    TMovie movie;
    // A film with neither data nor file shows no cover text.
    EXPECT_EQ(TScriptResultsPage::CoverText(movie), "");
    movie.PictureFile = ".png";
    movie.Picture = QByteArray(512, 'x');
    // 512 bytes is 512 / 1024 = 0.5 KB; 20480 bytes is 20.0 KB. The field is padded to a width of
    // four, as in " 0.5".
    EXPECT_EQ(TScriptResultsPage::CoverText(movie), "Hier klicken ( 0.5 kb)");
    movie.Picture = QByteArray(20480, 'x');
    EXPECT_EQ(TScriptResultsPage::CoverText(movie), "Hier klicken (20.0 kb)");
    movie.Picture.clear();
    movie.PictureFile = folder + "fehlt.jpg";
    // A linked file that cannot be read is expected to show "-0.0 kb".
    EXPECT_EQ(TScriptResultsPage::CoverText(movie), "Hier klicken (-0.0 kb)");
}

TEST_F(ScriptingWindow, ChainRunsEveryStepWithItsOwnFields)
{
    // Both steps set the title and the camera, so the later step's values are seen to win over the
    // earlier ones.
    const QString first = writeScript(folder, "eins.qxs", "Eins",
                                      "begin SetField(fieldTitel, 'Eins'); SetField(fieldRegie, 'Regie Eins'); "
                                      "SetField(fieldKamera, 'Kamera Eins'); ShowResults; end.\r\n");
    const QString second = writeScript(folder, "zwei.qxs", "Zwei",
                                       "begin SetField(fieldTitel, 'Zwei'); SetField(fieldLand, 'Land Zwei'); "
                                       "SetField(fieldKamera, 'Kamera Zwei'); ShowResults; end.\r\n");
    // The last step line without its CR LF still counts.
    writeScript(folder, "kette.qxv", "Kette",
                first + "@" + mask({fieldTitel}) + "\r\n" + second + "@" + mask({fieldLand}));
    open();
    selectAndRun("Kette");
    EXPECT_EQ(window->Chain.Steps.size(), 2);
    ASSERT_TRUE(window->btn3->isEnabled());
    // The title comes from step two, because step one was not allowed it. The director comes from
    // step one, and the camera from step two, overriding step one.
    EXPECT_EQ(result(fieldTitel)->text(2), "Zwei");
    EXPECT_EQ(result(fieldRegie)->text(2), "Regie Eins");
    EXPECT_EQ(result(fieldKamera)->text(2), "Kamera Zwei");
    // Step two set a country, but its mask forbids it, so the row stays empty and unticked.
    EXPECT_FALSE(ticked(fieldLand));
    EXPECT_EQ(result(fieldLand)->text(2), "");
    // Loading the chain's step scripts into the editor must not mark the document as modified.
    EXPECT_FALSE(window->FileManager->Modified());

    // The document is now the last step's script; Run runs only that one.
    EXPECT_EQ(window->FileManager->FileName(), second);
    EXPECT_EQ(window->CurrentScript->FileName, "zwei.qxs");
    ASSERT_EQ(window->lstScripts->selectedItems().size(), 1);
    EXPECT_EQ(window->lstScripts->selectedItems().first()->text(0), "Zwei");
    // Running again runs only the loaded second script, without the chain's mask, so the country
    // is now offered and ticked.
    window->ActionAllRunExecute();
    EXPECT_TRUE(ticked(fieldLand));

    // Selecting the chain again loads its steps anew.
    selectAndRun("Kette");
    EXPECT_EQ(window->FileManager->FileName(), second);
    EXPECT_EQ(window->Chain.Steps.size(), 2);
}

TEST_F(ScriptingWindow, ChainStepMasks)
{
    // The script sets the title, FSK and field number 50, and it asks for results.
    const QString script = writeScript(folder, "s.qxs", "S",
                                       "begin SetField(fieldTitel, 'T'); SetField(fieldFSK, '12'); "
                                       "SetField(50, 'x'); ShowResults; end.\r\n");
    // No field allowed, yet the cover may be set; a short mask leaves the
    // fields after its end allowed.
    writeScript(folder, "keine.qxv", "Keine", script + "@" + QString(ChainFieldCount, QLatin1Char('0')) + "\r\n");
    // The step line has only three mask characters and is followed by a blank line. The blank line
    // must not count as a step.
    writeScript(folder, "kurz.qxv", "Kurz", script + "@000\r\n\r\n");
    open();
    selectAndRun("Keine");
    // With every field masked, no field change is recorded, yet the cover may still be set.
    EXPECT_TRUE(window->Results.ChangedFields.isEmpty());
    EXPECT_TRUE(window->Results.PictureAllowed);
    // A mask of 62 zeros excludes all FieldCount fields, and none beyond them.
    EXPECT_EQ(TScriptChain::ExcludedFields(script + "@00" + QString(60, QLatin1Char('0'))).size(), FieldCount);

    selectAndRun("Kurz");
    // The three leading zeros exclude exactly three fields, the title among them. Everything after
    // the mask's end stays allowed.
    EXPECT_EQ(window->Results.AllowedFields.size(), FieldCount - 3);
    // FSK is allowed and set. The cover-present field appears among the changes although the
    // script never set it.
    EXPECT_EQ(window->Results.ChangedFields, (QSet<int>{fieldFSK, fieldCoverVorhanden}));
}

TEST_F(ScriptingWindow, ChainStepWhoseScriptIsMissingIsReportedAndTheChainGoesOn)
{
    const QString script = writeScript(folder, "s.qxs", "S", "begin SetField(fieldTitel, 'T'); ShowResults; end.\r\n");
    // The first step names a file that does not exist; the second names a real script.
    writeScript(folder, "k.qxv", "K",
                folder + "fehlt.qxs@" + mask({}) + "\r\n" + script + "@" + mask({}) + "\r\n");
    open();
    selectAndRun("K");
    ASSERT_EQ(box.texts.size(), 1);
    // The missing step is reported once, with its file name. The next step still runs and delivers
    // its title.
    EXPECT_TRUE(box.texts[0].contains("fehlt.qxs")) << box.texts[0].toStdString();
    EXPECT_TRUE(ticked(fieldTitel));
}

TEST_F(ScriptingWindow, ClosingWhileAScriptRunsAsksFirst)
{
    writeScript(folder, "a.qxs", "Alpha", "begin ShowMessage('eins'); ShowMessage('zwei'); ShowMessage('drei'); end.\r\n");
    open();
    window->show();
    QStringList questions;
    // The first two messages make the user try to close the window during the run. The closing
    // question is answered 2 the first time and 1 the second time, which the test's later comment
    // reads as "&Nein" and then "&Ja".
    box.onExecute = [&](const QString &text) {
        if (text == "eins" || text == "zwei")
            window->reject();
        if (text == "Script Debug Session läuft. Beenden?") {
            questions << text;
            return questions.size() == 1 ? 2 : 1;
        }
        return 0;
    };
    selectAndRun("Alpha");
    // "&Nein" kept the window open; "&Ja" closed it and halted the script.
    EXPECT_EQ(questions.size(), 2);
    EXPECT_FALSE(window->isVisible());
    // After the closing was confirmed, the script must not reach its third message.
    EXPECT_FALSE(box.texts.contains("drei"));
    // The handler is removed because it refers to this test's local list.
    box.onExecute = nullptr;
}

TEST_F(ScriptingWindow, ClickOnTheCoverCellShowsThatCover)
{
    // A real PNG is encoded in memory, so that the viewer has an image it can decode.
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::red);
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    image.save(&png, "PNG");
    film.Picture = png.data();
    film.PictureFile = ".png";
    open();
    // The results list is filled without any run, so the result film is still the fixture's film.
    window->FillResultsList();
    QTreeWidgetItem *cover = result(fieldPicture);
    EXPECT_FALSE(ticked(fieldPicture));
    window->lstValues->setCurrentItem(cover);

    QString shown;
    QTimer::singleShot(0, window.get(), [&] {
        // The viewer is modal, so this queued check runs inside its loop. It records the title,
        // then closes the viewer so that the click call returns.
        if (QWidget *viewer = QApplication::activeModalWidget()) {
            shown = viewer->windowTitle();
            viewer->close();
        }
    });
    // The result film starts as a copy of the film, so its cell shows the
    // same cover.
    const int x = window->lstValues->header()->sectionViewportPosition(2) + 5;
    window->tsErgebnisse->lstValuesMouseUp(QPoint(x, 5));
    EXPECT_EQ(shown, "Alien");
    // The caption column shows nothing.
    window->tsErgebnisse->lstValuesMouseUp(QPoint(5, 5));
    // A click in the caption column opens no viewer, and the timer above has already fired.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // A linked picture that cannot be loaded: the click shows why.
    window->Results.ResultMovie->Picture.clear();
    window->Results.ResultMovie->PictureFile = folder + "fehlt.jpg";
    window->show();
    const QRect cell = window->lstValues->visualItemRect(cover);
    // This click is a real mouse click through the viewport, at the cover row's height. It reaches
    // the same handler as a user's click would.
    QTest::mouseClick(window->lstValues->viewport(), Qt::LeftButton, {}, QPoint(x, cell.center().y()));
    ASSERT_EQ(box.texts.size(), 1);
    EXPECT_TRUE(box.texts[0].contains("fehlt.jpg")) << box.texts[0].toStdString();
}

TEST_F(ScriptingWindow, EditorToolBarsShowEveryCommandWithItsPictureAtTheDesignedSize)
{
    open();
    window->show();
    window->resize(749, 550);
    window->ActionAnzeigeEditorExecute();
    QApplication::processEvents();
    int lastBottom = 0;
    // TBToolbar1 holds the page buttons; the other four are the editor's command bars.
    for (QToolBar *bar : {window->TBToolbar1, window->tbAll, window->tbFile, window->tbEdit, window->tbScript}) {
        ASSERT_TRUE(bar->isVisible()) << bar->objectName().toStdString();
        // inside the window, not cut off at its right edge
        const QRect r(bar->mapTo(window.get(), QPoint(0, 0)), bar->size());
        // The right edge at or inside the window's width means the bar is not cut off.
        EXPECT_LE(r.right(), window->width()) << bar->objectName().toStdString();
        lastBottom = qMax(lastBottom, r.bottom());
        for (QAction *a : bar->actions()) {
            if (a->isSeparator())
                continue;
            QWidget *button = bar->widgetForAction(a);
            // no command hidden behind the bar's extension button
            ASSERT_NE(button, nullptr) << a->objectName().toStdString();
            EXPECT_TRUE(button->isVisible()) << a->objectName().toStdString();
            if (bar != window->TBToolbar1) {
                // The page buttons on TBToolbar1 may be text-only, so only the editor commands
                // must have icons.
                EXPECT_FALSE(a->icon().isNull()) << a->objectName().toStdString();
            }
        }
    }
    // two lines of bars leave the editor its room
    EXPECT_LT(lastBottom, 80);
    // The page area must start below the last bar and not under it.
    EXPECT_GE(window->pgcKartei->mapTo(window.get(), QPoint(0, 0)).y(), lastBottom);

    // a smaller window wraps the bars into more lines; none is squeezed
    window->resize(520, 380);
    QApplication::processEvents();
    for (QToolBar *bar : {window->TBToolbar1, window->tbAll, window->tbFile, window->tbEdit, window->tbScript})
        EXPECT_GE(bar->height(), bar->minimumSizeHint().height()) << bar->objectName().toStdString();
}

TEST_F(ScriptingWindow, PlacementAndPanelsFromTheSettings)
{
    // The test installs its own settings object and removes it at the end, so that other tests see
    // no leftover placement.
    TSettings *settings = SetSettings(std::make_unique<TSettings>());
    // State 2 is expected to open the window maximized, ignoring the zero width and height.
    settings->ScriptsWindow = {2, 0, 0};
    settings->ShowPagePanel = false;
    open();
    EXPECT_TRUE(window->windowState() & Qt::WindowMaximized);
    EXPECT_TRUE(window->tbxPage->isHidden());
    window.reset();

    // With state 1, the stored width and height are applied as the window's size.
    settings->ScriptsWindow = {1, 640, 480};
    settings->ShowPagePanel = true;
    open();
    EXPECT_EQ(window->size(), QSize(640, 480));
    window->show();
    window->resize(700, 500);
    // Closing the window writes its current state, size and page-panel choice back into the
    // settings.
    window->reject();
    EXPECT_EQ(settings->ScriptsWindow.State, 1);
    EXPECT_EQ(settings->ScriptsWindow.Width, 700);
    EXPECT_EQ(settings->ScriptsWindow.Height, 500);
    EXPECT_TRUE(settings->ShowPagePanel);
    window.reset();
    SetSettings(nullptr);
}

} // namespace

// The script window is modal while a script runs in it; the progress window
// of a page that never comes must still take the user's Cancel and Esc, sent
// through the window system as a user's would be.
TEST_F(ScriptingWindow, CancelOfAHangingPageReachesTheProgressWindowOverTheModalWindow)
{
    // The server accepts connections but never sends a byte, so GetPage waits until it is
    // cancelled or times out.
    QTcpServer silent; // accepts and never answers
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    const QString url = QStringLiteral("http://127.0.0.1:%1/seite").arg(silent.serverPort());
    writeScript(folder, "h.qxs", "Haengt",
                "var s: string;\r\nbegin s := GetPage('" + url
                    + "'); if s = '' then SetField(fieldTitel, 'leer') else SetField(fieldTitel, 'voll'); "
                      "ShowResults; end.\r\n");

    // The same hanging page is cancelled once by the Esc key and once by a mouse click on the
    // Cancel button.
    for (const bool byKey : {true, false}) {
        SCOPED_TRACE(byKey ? "Esc" : "Abbrechen");
        QMainWindow main;
        main.setGeometry(50, 50, 900, 700);
        main.show();
        TfrmProgress progress(&main);
        // The progress window is given to the script window, so it is the one shown while the page
        // is awaited.
        open(&main, &progress);
        box.texts.clear();
        // Without a working Cancel the wait would end by this timeout, with
        // its message.
        window->http->http().Request.ReadTimeout = 4000;

        bool modalWasProgress = false, focusWasProgress = false, aboveScriptWindow = false;
        bool scriptWindowDisabled = false;
        QTimer poll;
        poll.setInterval(50);
        // The window system hands the focus over a moment after the window
        // shows, later on a loaded machine: a user's key comes after that.
        int waitedForFocus = 0;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            // The poll does nothing until the progress window appears.
            if (!progress.isVisible())
                return;
            QWindow *own = progress.windowHandle();
            // The poll waits up to 40 ticks for the window system to give the progress window
            // focus. After that it acts anyway, and the focus check below then records the
            // failure.
            if (QGuiApplication::focusWindow() != own && ++waitedForFocus < 40)
                return;
            poll.stop();
            modalWasProgress = QApplication::activeModalWidget() == &progress;
            focusWasProgress = QGuiApplication::focusWindow() == own;
            // The progress window must be transient for the script window, so that it stays above
            // it.
            aboveScriptWindow = own && own->transientParent() == window->windowHandle();
            scriptWindowDisabled = !window->isEnabled();
            if (byKey) {
                // The key is sent to whatever window has the focus, as a user's key would be, and
                // not straight to the progress widget.
                QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Escape);
            } else {
                // The button centre is mapped into the progress window's coordinates, because the
                // click goes through its native window.
                const QPoint at = progress.btnCancel->mapTo(&progress, progress.btnCancel->rect().center());
                QTest::mouseClick(own, Qt::LeftButton, {}, at);
            }
        });
        QTimer::singleShot(0, window.get(), [&] {
            poll.start();
            // The run blocks until the page wait ends. reject then closes the window, so exec
            // returns.
            selectAndRun(QStringLiteral("Haengt"));
            window->reject();
        });
        window->exec();

        EXPECT_TRUE(modalWasProgress);
        EXPECT_TRUE(focusWasProgress);
        EXPECT_TRUE(aboveScriptWindow);
        EXPECT_TRUE(scriptWindowDisabled);
        // The wait ended with no page and without the timeout's message.
        EXPECT_EQ(window->http->DownloadState(), 4);
        EXPECT_TRUE(box.texts.isEmpty()) << box.texts.join(QLatin1Char('|')).toStdString();
        // An empty page makes the script take its 'leer' branch.
        EXPECT_EQ(window->Results.ResultMovie->GetField(fieldTitel), QStringLiteral("leer"));
        EXPECT_FALSE(progress.isVisible());
        // The script window is enabled again once the progress window is gone.
        EXPECT_TRUE(window->isEnabled());
        window.reset();
    }
}

namespace {
double luminance(QRgb c)
{
    // Each 0–255 channel is scaled to 0–1 and linearised: values up to 0.03928 are divided by
    // 12.92, and larger ones use the 2.4 power curve.
    auto channel = [](int v) {
        const double x = v / 255.0;
        return x <= 0.03928 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
    };
    // The weights give green the most and blue the least; white gives 1.0 and black 0.0.
    return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
}

// The strongest contrast of anything drawn on a button against its most
// common colour, its background (1 = invisible, 21 = black on white).
double strongestContrast(QWidget *button)
{
    // The button's rendered pixels are taken as an image, which is then treated as a colour
    // histogram.
    const QImage image = button->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
    QRgb background = 0;
    int most = 0;
    // The colour with the highest count is taken as the background. On a tie the first one met in
    // hash order wins, because the comparison is strict.
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            background = it.key();
        }
    // The ratio starts at 1, so a button of a single colour scores 1.
    double best = 1.0;
    const double b = luminance(background);
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        const double l = luminance(it.key());
        // The ratio is (lighter + 0.05) / (darker + 0.05). Black on white gives 1.05 / 0.05 = 21.
        best = std::max(best, (std::max(l, b) + 0.05) / (std::min(l, b) + 0.05));
    }
    return best;
}
}

// With the dark skin the checked page button and the run commands stay
// readable.
TEST_F(ScriptingWindow, DarkSkinKeepsTheActiveButtonAndTheRunCommandsVisible)
{
    writeScript(folder, "a.qxs", "Alpha", "begin end.\r\n");
    // The skin file is read from the source tree and applied as a style sheet to an owner window.
    QFile skin(QStringLiteral(REEL_SOURCE_DIR "/resources/Skins/Nachtblau.skn"));
    ASSERT_TRUE(skin.open(QIODevice::ReadOnly));
    QMainWindow main;
    main.setStyleSheet(QString::fromUtf8(skin.readAll()));
    main.show();
    // The script window is given the skinned main window as its owner, so the style sheet reaches
    // it.
    open(&main);
    window->show();
    window->resize(749, 550);
    // Triggering the action checks the editor page button, which is the one measured below.
    window->ActionAnzeigeEditor->trigger();
    QApplication::processEvents();

    QWidget *active = window->TBToolbar1->widgetForAction(window->ActionAnzeigeEditor);
    ASSERT_NE(active, nullptr);
    ASSERT_TRUE(window->ActionAnzeigeEditor->isChecked());
    // A ratio of at least 3 is required for the checked page button.
    EXPECT_GE(strongestContrast(active), 3.0);
    for (QAction *a : {window->ActionAllRun, window->ActionAllPause, window->ActionAllStop}) {
        QWidget *button = window->tbAll->widgetForAction(a);
        ASSERT_NE(button, nullptr);
        // Each action's own enabled state is restored after both measurements.
        const bool wasEnabled = a->isEnabled();
        a->setEnabled(true);
        EXPECT_GE(strongestContrast(button), 3.0) << a->objectName().toStdString();
        // Greyed, yet still to be seen.
        a->setEnabled(false);
        // Disabled buttons may be dimmer, down to a ratio of 2.5, but must not vanish.
        EXPECT_GE(strongestContrast(button), 2.5) << a->objectName().toStdString();
        a->setEnabled(wasEnabled);
    }
    window.reset(); // before the main window that owns it
}
