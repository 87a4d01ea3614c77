// The search box over the running main window's grid while films change:
// what the grid keeps between keystrokes (earlier results, sort keys) must
// never outlive a stored card or a deleted film.
#include "MainWindowFixture.h"

#include "core/TMovieList.h"
#include "window/TMainActions.h"
#include "window/card/TMovieFrame.h"
#include "window/grid/TListGrid.h"

#include <QAction>
#include <QLineEdit>

namespace {

// Fixture that opens a small catalogue and drives the search box and the grid by their names, so
// each test reads like a sequence of keystrokes and clicks.
class MainGridSearchTest : public MainWindowTest
{
protected:
    TfrmMain *startWith(const QList<Film> &films)
    {
        // The catalogue is written to disk and opened through the file manager, the same path a
        // user's open takes, so the grid starts from a loaded file and not from films injected
        // into it.
        const QString catalog = writeCatalog(QStringLiteral("suche.qxc"), films);
        TfrmMain *m = start();
        m->FileManager->Open(catalog);
        return m;
    }
    // setText replaces the whole box content, so successive calls such as "s", "st", "ster" act as
    // typing, and a shorter text afterwards acts as erasing.
    void type(const QString &text) { w->findChild<QLineEdit *>(QStringLiteral("edtFilter"))->setText(text); }
    QStringList shownTitles() const
    {
        QStringList titles;
        // Grid rows count from 1 up to FilmRowCount; row 0 is never read, so the list holds film
        // titles only.
        for (int row = 1; row <= w->asgListe->FilmRowCount(); ++row)
            titles.append(w->asgListe->Cells(w->ColumnOf("Titel"), row));
        return titles;
    }
    void selectTitle(const QString &title)
    {
        // indexOf gives -1 for a missing title, which turns into row 0 and fails the next
        // assertion with the title printed; a found title at list index 2 becomes grid row 3.
        const int row = int(shownTitles().indexOf(title)) + 1;
        ASSERT_GE(row, 1) << title.toStdString();
        w->asgListe->SelectRow(row);
        // Selecting the row alone is not relied on: the cell click is what the next line checks,
        // namely that the card now shows that film.
        w->asgListeClickCell(row, 0);
        ASSERT_EQ(w->CurrentMovie()->Titel(), title);
    }
};

// "ster" matches Sternstunde and Stern. Once Stern is stored as Mond, no result kept from "s" or
// "st" may bring the old title back. "n" matches all three: Sternstunde, Nacht and Mond.
TEST_F(MainGridSearchTest, StoredCardChangesWhatTypingAndErasingShow)
{
    TfrmMain *m = startWith({{1, "Sternstunde", ""}, {2, "Nacht", ""}, {3, "Stern", ""}});
    type("s");
    type("st");
    type("ster");
    EXPECT_EQ(shownTitles(), QStringList({"Sternstunde", "Stern"}));

    selectTitle("Stern");
    m->MovieFrame->edtTitel->setText(QStringLiteral("Mond"));
    m->StoreCurrentMovie(m->CurrentMovie());
    EXPECT_EQ(shownTitles(), QStringList({"Sternstunde"}));
    // Erasing asks again for texts searched before the card was stored.
    type("st");
    EXPECT_EQ(shownTitles(), QStringList({"Sternstunde"}));
    type("");
    EXPECT_EQ(shownTitles(), QStringList({"Sternstunde", "Nacht", "Mond"}));
    type("n");
    EXPECT_EQ(shownTitles(), QStringList({"Sternstunde", "Nacht", "Mond"}));
    type("na");
    EXPECT_EQ(shownTitles(), QStringList({"Nacht"}));

    // Sorting by title uses the stored title.
    type("");
    // Clicking the title header sorts alphabetically on the stored titles, giving Mond, Nacht,
    // Sternstunde; with the old "Stern" key the order would be Nacht, Stern..., Sternstunde.
    m->asgListe->ClickSort(m->ColumnOf("Titel"));
    EXPECT_EQ(shownTitles(), QStringList({"Mond", "Nacht", "Sternstunde"}));
}

TEST_F(MainGridSearchTest, DeletedFilmLeavesEveryKeptResult)
{
    TfrmMain *m = startWith({{1, "Sternstunde", ""}, {2, "Nacht", ""}, {3, "Stern", ""}});
    // With the confirmation off, triggering the delete action removes the film without a question
    // box, so nothing has to answer it.
    Settings()->ConfirmDelete = false;
    type("s");
    type("st");
    type("sterns");
    ASSERT_EQ(shownTitles(), QStringList({"Sternstunde"}));
    selectTitle("Sternstunde");
    m->Actions->Action("ActionMovieDelete")->trigger();
    EXPECT_EQ(m->MovieList->Count(), 2);
    // "sterns" matched only the deleted film, so the grid is empty; the later "st" and empty texts
    // must not show it from their kept results either.
    EXPECT_EQ(shownTitles(), QStringList());
    type("st");
    EXPECT_EQ(shownTitles(), QStringList({"Stern"}));
    type("");
    EXPECT_EQ(shownTitles(), QStringList({"Nacht", "Stern"}));
}

} // namespace
