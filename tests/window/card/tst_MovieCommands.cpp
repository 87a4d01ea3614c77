/*
 * Tests TMovieCommands, which adds films to the catalogue and deletes them, together with a linked
 * cover file. Each case builds a CardFixture that provides the film list, the current film, the
 * card, the settings and a file manager. Its context callables (storing the card, giving the row's
 * film, refilling the grid, clicking the first row, setting the current film) can be replaced by a
 * test. Counters record how often the card was stored, the grid refilled, the card page shown and
 * the first row clicked. Queued answers are handed out to yes/no and message-box questions, and
 * the questions asked are recorded for comparison.
 */
#include "CardFixture.h"

#include "TestSupport.h"
#include "core/Exception.h"

#include <QDate>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

using TestSupport::makeTempDir;
using TestSupport::writeFile;

namespace {

// Film titles in list order, used to compare what is left after a delete.
QStringList titlesOf(const TMovieList &list)
{
    QStringList out;
    for (const TMoviePtr &m : list)
        out << m->Titel();
    return out;
}

} // namespace

TEST(MovieCommands, AddMovieAppendsANumberedEmptyFilmAndShowsIt)
{
    // Both numbering modes must behave the same on an empty catalogue: the first film gets number
    // 1.
    for (bool firstAvailable : {false, true}) {
        CardFixture f;
        f.settings.FirstAvailable = firstAvailable;
        // Title and date left from a previous film must be replaced when the new film is shown.
        f.card.edtTitel->setText(QStringLiteral("vom letzten Film"));
        f.card.dtpStand->setDate(QDate(2001, 2, 3));

        const TMoviePtr added = f.movies.AddMovie();

        ASSERT_TRUE(added);
        EXPECT_EQ(added->Nummer, 1);
        EXPECT_EQ(f.list.Count(), 1);
        EXPECT_EQ(f.list.Shared(0), added);
        EXPECT_EQ(f.current, added);
        // The card is stored exactly once, for the previous film, before the new one is shown.
        EXPECT_EQ(f.cardStores, 1);
        EXPECT_EQ(f.gridFills, 0); // shows up with the next refill
        EXPECT_EQ(f.card.edtFilmnummer->text(), QStringLiteral("1"));
        EXPECT_TRUE(f.card.edtTitel->text().isEmpty());
        // A fresh film shows today's date, not the 2001 date that was on the card before.
        EXPECT_EQ(f.card.dtpStand->date(), QDate::currentDate());
        // The cover image is emptied to a zero size.
        EXPECT_EQ(f.card.imgCover->size(), QSize(0, 0));
        EXPECT_TRUE(f.fileManager.Modified());
        EXPECT_EQ(added->Jahr, 0);
        EXPECT_TRUE(added->PictureFile.isEmpty());
    }
}

TEST(MovieCommands, AddMovieNumbersByTheSettings)
{
    for (bool firstAvailable : {false, true}) {
        CardFixture f;
        f.settings.FirstAvailable = firstAvailable;
        for (int n : {1, 2, 5})
            f.addFilm(n);
        // With numbers 1, 2 and 5 taken, FirstAvailable gives the lowest free number, 3; otherwise
        // the highest plus one, 6.
        EXPECT_EQ(f.movies.AddMovie()->Nummer, firstAvailable ? 3 : 6);
        EXPECT_EQ(f.list.Count(), 4);
    }
}

TEST(MovieCommands, TheCardIsStoredBeforeTheNumberIsDrawn)
{
    CardFixture f;
    f.current = f.addFilm(1);
    // Storing the card gives the current film the number typed on it.
    f.context.StoreCurrentMovie = [&f] { f.current->Nummer = 10; };
    // The result 11 proves the card is stored before the next number is drawn; drawing first would
    // have given 2.
    EXPECT_EQ(f.movies.AddMovie()->Nummer, 11);
}

TEST(MovieCommands, AddCommandShowsTheCard)
{
    CardFixture f;
    f.movies.ActionMovieAddExecute();
    EXPECT_EQ(f.list.Count(), 1);
    // The menu command adds the film and also brings the card page forward once.
    EXPECT_EQ(f.cardPageShows, 1);

    CardFixture none;
    // With no film list, AddMovie returns nullptr instead of adding anything.
    none.context.MovieList = [] { return static_cast<TMovieList *>(nullptr); };
    EXPECT_EQ(none.movies.AddMovie(), nullptr);
}

TEST(MovieCommands, DeleteQuestionText)
{
    // The question uses \r\r\n after the first line and \r\n between the number and title lines.
    EXPECT_EQ(TMovieCommands::DeleteQuestion(12, QStringLiteral("Metropolis")),
              QStringLiteral("Diesen Filmeintrag löschen?\r\r\nFilmnummer: 12\r\nFilmtitel: Metropolis"));
    // A title containing %1 comes out unchanged, so the title is not run through a second
    // placeholder substitution.
    EXPECT_EQ(TMovieCommands::DeleteQuestion(3, QStringLiteral("100%1")),
              QStringLiteral("Diesen Filmeintrag löschen?\r\r\nFilmnummer: 3\r\nFilmtitel: 100%1"));
}

// Two films may share a number ("manuell" on the card): the command deletes
// the film of the row, whichever of the two that is, and asks about it alone.
TEST(MovieCommands, DeleteTakesTheFilmOfTheRowWhenNumbersRepeat)
{
    // Each row names the film of the current grid row, the queued yes/no answers, and the expected
    // titles left, questions asked and modified flag.
    struct Case {
        const char *name;
        bool confirm;
        int row; // index of the row's film: 1 "B1", 2 "B2"
        std::deque<bool> answers;
        QStringList remaining;
        QStringList questions;
        bool modified;
    };
    // Whichever B film the row holds, the question names that film's own title with the shared
    // number 2, and only that film is removed; answering no leaves all three films and the
    // catalogue unmodified.
    const Case cases[] = {
        {"WithoutConfirmationFirst", false, 1, {}, {"A", "B2"}, {}, true},
        {"WithoutConfirmationSecond", false, 2, {}, {"A", "B1"}, {}, true},
        {"YesToTheSecond", true, 2, {true}, {"A", "B1"}, {TMovieCommands::DeleteQuestion(2, "B2")}, true},
        {"NoToTheSecond", true, 2, {false}, {"A", "B1", "B2"}, {TMovieCommands::DeleteQuestion(2, "B2")}, false},
        {"YesToTheFirst", true, 1, {true}, {"A", "B2"}, {TMovieCommands::DeleteQuestion(2, "B1")}, true},
    };
    for (const Case &c : cases) {
        CardFixture f;
        f.settings.ConfirmDelete = c.confirm;
        f.addFilm(1, QStringLiteral("A"));
        // Two films share number 2, so deleting by number could not tell them apart; the command
        // has to use the row's film object.
        const TMoviePtr films[] = {f.list.Shared(0), f.addFilm(2, QStringLiteral("B1")),
                                   f.addFilm(2, QStringLiteral("B2"))};
        f.rowMovie = films[c.row];
        f.yesNoAnswers = c.answers;

        f.movies.ActionMovieDeleteExecute();

        EXPECT_EQ(titlesOf(f.list), c.remaining) << c.name;
        EXPECT_EQ(f.yesNoQuestions, c.questions) << c.name;
        EXPECT_EQ(f.fileManager.Modified(), c.modified) << c.name;
        // In every case the first row's film becomes the current one.
        EXPECT_EQ(f.firstRowClicks, 1) << c.name;
        EXPECT_EQ(f.current->Titel(), QStringLiteral("A")) << c.name;
    }
}

TEST(MovieCommands, RowWithoutAFilmOnlyReselectsTheFirstRow)
{
    CardFixture f;
    f.settings.ConfirmDelete = false;
    f.addFilm(12, QStringLiteral("Zwölf"));
    // No row, and a row whose film is no longer in the catalogue.
    for (TMoviePtr row : {TMoviePtr(), std::make_shared<TMovie>()}) {
        f.rowMovie = row;
        f.movies.ActionMovieDeleteExecute();
        EXPECT_EQ(f.list.Count(), 1);
        EXPECT_FALSE(f.fileManager.Modified());
    }
    // Nothing was deleted, yet each of the two attempts still clicked the first row.
    EXPECT_EQ(f.firstRowClicks, 2);
}

TEST(MovieCommands, AnErrorWhileDeletingStillReselectsTheFirstRow)
{
    CardFixture f;
    f.settings.ConfirmDelete = false;
    f.addFilm(1, QStringLiteral("Eins"));
    f.addFilm(2, QStringLiteral("Zwei"));
    // Refilling the grid throws, which happens after the film has already been removed.
    f.context.FillGrid = [] { throw Exception(QStringLiteral("Raster kaputt")); };
    f.rowMovie = f.list.Shared(0);
    // The command catches the exception: the film stays gone, the catalogue counts as modified and
    // the first row is still clicked.
    EXPECT_NO_THROW(f.movies.ActionMovieDeleteExecute());
    EXPECT_EQ(titlesOf(f.list), QStringList{QStringLiteral("Zwei")});
    EXPECT_TRUE(f.fileManager.Modified());
    EXPECT_EQ(f.firstRowClicks, 1);
}

TEST(MovieCommands, DeletingTheCurrentFilmDropsItBeforeItGoes)
{
    CardFixture f;
    f.settings.ConfirmDelete = false;
    f.addFilm(1, QStringLiteral("Erster"));
    // The weak pointer only watches the film; once every shared owner lets go, it expires.
    std::weak_ptr<TMovie> doomed = f.current = f.addFilm(2, QStringLiteral("Zweiter"));
    bool clearedWhileListed = false;
    // Notes whether the current film was set to null while both films were still in the list, that
    // is, before the removal.
    f.context.SetCurrentMovie = [&f, &clearedWhileListed](TMoviePtr m) {
        if (!m && f.list.Count() == 2)
            clearedWhileListed = true;
        f.current = std::move(m);
    };
    f.context.ClickFirstRow = [&f] {
        // Storing the card now must not reach the deleted film.
        EXPECT_TRUE(!f.current || f.current->Titel() != QStringLiteral("Zweiter"));
        f.current = f.list.Shared(0);
    };
    // Asked for, as the grid answers, without keeping the film.
    f.context.CurrentRowMovie = [&f] { return f.list.Shared(1); };

    f.movies.ActionMovieDeleteExecute();

    EXPECT_TRUE(clearedWhileListed);
    // The film is destroyed, so neither the command nor the current-film slot kept a reference to
    // it.
    EXPECT_TRUE(doomed.expired());
    EXPECT_EQ(f.current->Titel(), QStringLiteral("Erster"));
}

TEST(MovieCommands, DeleteMovieEntryAsksAboutALinkedCoverInTheCatalogueFolder)
{
    // answer is the value queued for the cover question; fileDeleted and asked give the expected
    // outcome.
    struct Case {
        const char *name;
        bool confirm;
        int answer;
        bool fileDeleted;
        bool asked;
    };
    // Only the answer 1 deletes the cover; with ConfirmDeleteLinkedCover off the file is deleted
    // without asking.
    const Case cases[] = {
        {"Ja", true, 1, true, true},
        {"Nein", true, 2, false, true},
        {"Escape", true, 0, false, true},
        {"NoQuestion", false, 0, true, false},
    };
    for (const Case &c : cases) {
        CardFixture f;
        f.settings.ConfirmDeleteLinkedCover = c.confirm;
        const QString catalogDir = makeTempDir(QStringLiteral("andere"));
        const QString cover = catalogDir + QStringLiteral("titel.jpg");
        writeFile(cover, QByteArray("jpg"));
        // The catalogue folder must not be the working directory, so the relative cover name can
        // only resolve against the catalogue file's folder.
        ASSERT_NE(QDir::currentPath() + QLatin1Char('/'), catalogDir);
        f.fileManager.SetFileName(catalogDir + QStringLiteral("filme.qxc"));
        const TMoviePtr film = f.addFilm(4, QStringLiteral("Mit Link"));
        // A relative name with no stored picture bytes, so the cover counts as linked.
        film->PictureFile = QStringLiteral("titel.jpg");
        f.box.answers = {c.answer};
        const QString cwd = QDir::currentPath();

        f.movies.DeleteMovieEntry(film.get());

        EXPECT_TRUE(f.list.IsEmpty()) << c.name;
        EXPECT_EQ(f.gridFills, 1) << c.name;
        EXPECT_EQ(QFile::exists(cover), !c.fileDeleted) << c.name;
        // Resolving the cover path must not change the process's working directory.
        EXPECT_EQ(QDir::currentPath(), cwd);
        if (c.asked) {
            ASSERT_EQ(f.box.asked.size(), 1) << c.name;
            // The question shows the full path with native separators.
            EXPECT_EQ(f.box.asked[0].text,
                      QStringLiteral("Soll die Cover-Datei %1 auch gelöscht werden?")
                          .arg(QDir::toNativeSeparators(cover)));
            EXPECT_EQ(f.box.asked[0].kind, 3);
            EXPECT_EQ(f.box.asked[0].buttons, (QList<QVariant>{0, 1}));
        } else {
            EXPECT_TRUE(f.box.asked.isEmpty()) << c.name;
        }
    }
}

TEST(MovieCommands, DeleteMovieEntryFindsALinkWithWindowsSeparators)
{
    CardFixture f;
    f.settings.ConfirmDeleteLinkedCover = true;
    const QString catalogDir = makeTempDir(QStringLiteral("windows"));
    QDir(catalogDir).mkdir(QStringLiteral("covers"));
    const QString cover = catalogDir + QStringLiteral("covers/x.jpg");
    writeFile(cover, QByteArray("jpg"));
    f.fileManager.SetFileName(catalogDir + QStringLiteral("filme.qxc"));
    const TMoviePtr film = f.addFilm(4, QStringLiteral("Mit Link"));
    // A Windows backslash in the stored link must still lead to covers/x.jpg, whatever the
    // platform's separator.
    film->PictureFile = QStringLiteral("covers\\x.jpg");
    f.box.answers = {1};

    f.movies.DeleteMovieEntry(film.get());

    ASSERT_EQ(f.box.asked.size(), 1);
    EXPECT_EQ(f.box.asked[0].text, QStringLiteral("Soll die Cover-Datei %1 auch gelöscht werden?")
                                       .arg(QDir::toNativeSeparators(cover)));
    EXPECT_FALSE(QFile::exists(cover));
    EXPECT_TRUE(f.list.IsEmpty());
}

TEST(MovieCommands, DeleteMovieEntryWithStoredOrMissingCover)
{
    CardFixture f;
    const QString dir = makeTempDir(QStringLiteral("gespeichert"));
    // A file named .png in the catalogue folder, matching the stored film's PictureFile.
    const QString decoy = dir + QStringLiteral(".png");
    writeFile(decoy, QByteArray("x"));
    f.fileManager.SetFileName(dir + QStringLiteral("k.qxc"));
    const TMoviePtr stored = f.addFilm(1);
    // With picture bytes stored, PictureFile is not treated as a link: no question is asked and
    // the matching file survives.
    stored->Picture = encodedPicture(2, 2, "PNG");
    stored->PictureFile = QStringLiteral(".png");
    const TMoviePtr vanished = f.addFilm(2);
    vanished->PictureFile = QStringLiteral("gibtsnicht.png");
    f.box.answers = {1};

    f.movies.DeleteMovieEntry(stored.get());
    EXPECT_TRUE(f.box.asked.isEmpty());
    EXPECT_TRUE(QFile::exists(decoy));

    // A linked file that is already gone: asked, then nothing to delete.
    f.movies.DeleteMovieEntry(vanished.get());
    // A link to a missing file is still asked about; the entry goes, and the grid is refilled once
    // per deletion, two in total.
    EXPECT_EQ(f.box.asked.size(), 1);
    EXPECT_TRUE(f.list.IsEmpty());
    EXPECT_EQ(f.gridFills, 2);
}
