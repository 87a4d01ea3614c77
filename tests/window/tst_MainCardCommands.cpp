// The film card's commands as the user reaches them in the running main
// window: the four cover buttons, the cover click, the new-number button,
// adding and deleting through the tool bar and the grid's popup menu, and the
// column editor behind the grid's header.
#include "MainWindowFixture.h"
#include "card/CardFixture.h"

#include "core/FieldTables.h"
#include "window/TMainActions.h"
#include "window/TMainCardCommands.h"
#include "window/card/TMovieFrame.h"
#include "kit/TColumnPicker.h"
#include "kit/TfrmCover.h"
#include "window/dialogs/TfrmColumns.h"
#include "kit/TCorelButton.h"
#include "window/grid/TListGrid.h"

#include <QAction>
#include <QBuffer>
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>

using TestSupport::readFile;
using TestSupport::writeFile;

namespace {

// Runs f on the next modal window that opens while the caller's command runs.
void onNextModal(std::function<void(QWidget *)> f)
{
    // A zero timeout only queues the call, so it runs once an event loop handles events, here the
    // loop of the modal dialog the command opens. If no modal window is open at that moment, f is
    // never called.
    QTimer::singleShot(0, [f = std::move(f)] {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal)
            f(modal);
    });
}

// Adds to the main window fixture a catalogue written for each test and file dialogs scripted for
// the cover commands.
class MainCardTest : public MainWindowTest
{
protected:
    // Opens a catalogue and scripts the cover commands' file dialogs: each
    // dialog takes the next of picks (an empty entry cancels).
    TfrmMain *startWith(const QList<Film> &films)
    {
        catalog = writeCatalog(QStringLiteral("karten.qxc"), films);
        TfrmMain *m = start();
        m->FileManager->Open(catalog);
        // Replaces the factory the card commands use for their file dialogs. Each new dialog takes
        // at most one pick from the front of coverPicks, so three commands in a row consume three
        // picks in order. Ownership of the dialog goes to the caller.
        m->CardCommands->Context.CreateFileDialog = [this](TCardContext::DialogMode) {
            auto d = std::make_unique<FakeFileDialog>();
            if (!coverPicks.empty()) {
                d->picks.push_back(coverPicks.front());
                coverPicks.pop_front();
            }
            dialogs.append(d.get());
            return std::unique_ptr<IFileDialog>(std::move(d));
        };
        return m;
    }
    QSize coverSize() const { return w->MovieFrame->imgCover->size(); }

    QString catalog;
    std::deque<QString> coverPicks;
    // Holds raw pointers to dialogs that the card commands own and destroy once they are done with
    // them.
    QList<FakeFileDialog *> dialogs; // valid only while the command runs
};

} // namespace

TEST_F(MainCardTest, CoverButtonsOnTheCardRunTheCoverCommands)
{
    TfrmMain *m = startWith({{1, "Alien", ""}, {2, "Brazil", ""}});
    const QString cover = dir + QStringLiteral("Cover.JPG");
    writeFile(cover, encodedPicture(600, 300, "JPEG"));
    // Index 1 of the notebook is the card page, where the cover buttons sit.
    m->pgcKartei->setCurrentIndex(1);
    TMovie *film = m->CurrentMovie();
    ASSERT_TRUE(film);
    ASSERT_EQ(film->Nummer, 1);

    // "Importieren"
    coverPicks = {cover};
    m->FileManager->SetModified(false);
    ASSERT_TRUE(m->MovieFrame->BitBtn1->isEnabled());
    QTest::mouseClick(m->MovieFrame->BitBtn1, Qt::LeftButton);
    // Importing stores the file's bytes in the film, and PictureFile keeps only the extension in
    // lower case, so "Cover.JPG" gives ".jpg".
    EXPECT_EQ(film->PictureFile, ".jpg");
    EXPECT_EQ(film->Picture, readFile(cover));
    EXPECT_EQ(film->CoverVorhanden(), "ja");
    EXPECT_TRUE(m->FileManager->Modified());
    // Fitted into the card's cover panel as it stands in the window.
    const QSize panel = m->MovieFrame->Panel5->size();
    const QRect fitted = m->MovieFrame->imgCover->geometry();
    // A landscape cover is fitted to the panel's width less 10 and centred with a margin of 5. For
    // example, a panel 410 wide gives a width of 400 and a height of 400 * 300 / 600 = 200.
    EXPECT_EQ(fitted.width(), panel.width() - 10);
    EXPECT_EQ(fitted.height(), (panel.width() - 10) * 300 / 600);
    EXPECT_EQ(fitted.left(), 5);

    // A click on the cover opens the viewer with the film's title.
    QString caption;
    onNextModal([&](QWidget *modal) {
        auto *viewer = qobject_cast<TfrmCover *>(modal);
        if (!viewer)
            return;
        caption = viewer->windowTitle();
        QTest::mouseClick(viewer->imgCover, Qt::LeftButton);
    });
    // The scripted click on the viewer's own image closes it, which the check on the next line
    // confirms, so no modal window is left afterwards.
    QTest::mouseClick(m->MovieFrame->imgCover, Qt::LeftButton);
    EXPECT_EQ(caption, "Alien");
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // "Speichern als" proposes the title and writes the stored bytes.
    const QString copy = dir + QStringLiteral("kopie.jpg");
    coverPicks = {copy};
    // "Speichern als" writes the stored bytes unchanged to the picked path.
    QTest::mouseClick(m->MovieFrame->BitBtn3, Qt::LeftButton);
    EXPECT_EQ(readFile(copy), film->Picture);

    // "Verlinken" replaces the stored cover by a link.
    coverPicks = {copy};
    QTest::mouseClick(m->MovieFrame->BitBtn2, Qt::LeftButton);
    EXPECT_TRUE(film->Picture.isEmpty());
    // After linking, the film holds no bytes, only the picked path with native separators, and the
    // cover is still shown from that file.
    EXPECT_EQ(film->PictureFile, QDir::toNativeSeparators(copy));
    EXPECT_FALSE(coverSize().isEmpty());

    // "Löschen" asks about the linked file; "&Nein" keeps it on disk.
    box.answers = {2};
    // The answer 2 is the "&Nein" button, so the cover is removed from the film while the linked
    // file stays on disk, and the cover label shrinks to nothing.
    QTest::mouseClick(m->MovieFrame->BitBtn4, Qt::LeftButton);
    ASSERT_EQ(box.calls.size(), 1);
    EXPECT_EQ(box.calls[0].text, QStringLiteral("Soll die Cover-Datei %1 auch gelöscht werden?")
                                     .arg(QDir::toNativeSeparators(copy)));
    EXPECT_TRUE(film->PictureFile.isEmpty());
    EXPECT_EQ(film->CoverVorhanden(), "nein");
    EXPECT_TRUE(QFile::exists(copy));
    EXPECT_EQ(coverSize(), QSize(0, 0));

    // The cover area without a cover: a click opens nothing.
    QTest::mouseClick(m->MovieFrame->Panel5, Qt::LeftButton);
    // A click on the empty cover panel opens no viewer and raises no warning.
    EXPECT_TRUE(warnings.isEmpty());
}

TEST_F(MainCardTest, SelectingAFilmShowsItsLinkedCoverFromTheCatalogueFolder)
{
    const QString covers = dir + QStringLiteral("covers/");
    QDir().mkpath(covers);
    writeFile(covers + QStringLiteral("b.png"), encodedPicture(300, 600, "PNG"));
    // Written on Windows: a relative link with a backslash.
    TMovieList list;
    TMovie *a = list.AddNew();
    a->Nummer = 1;
    a->SetTitel("Alien");
    TMovie *b = list.AddNew();
    b->Nummer = 2;
    b->SetTitel("Brazil");
    // The backslash is resolved against the catalogue's folder: the check on the panel height
    // proves that the file under covers/ was found and shown.
    b->PictureFile = QStringLiteral("covers\\b.png");
    b->SetCoverVorhanden("ja");
    const QString path = dir + QStringLiteral("links.qxc");
    list.SaveToFile(path);

    TfrmMain *m = start();
    m->FileManager->Open(path);
    // Row 0 is the header, so row 2 is the second film.
    m->asgListeClickCell(2, 0);
    ASSERT_EQ(m->CurrentMovie()->Titel(), "Brazil");
    m->pgcKartei->setCurrentIndex(1);
    const QSize panel = m->MovieFrame->Panel5->size();
    // A portrait cover of 300 by 600 is fitted to the panel's height less 10 instead of its width.
    EXPECT_EQ(coverSize().height(), panel.height() - 10);
    // Showing the cover leaves the stored link text untouched, backslash included.
    EXPECT_EQ(m->CurrentMovie()->PictureFile, "covers\\b.png");

    EXPECT_EQ(m->asgListe->Cells(m->ColumnOf("Cover vorhanden"), 2), "ja");
    // The film without a cover shows none.
    m->asgListeClickCell(1, 0);
    EXPECT_EQ(coverSize(), QSize(0, 0));
}

TEST_F(MainCardTest, ClickingTheSecondOfTwoFilmsWithOneNumberShowsAndEditsThatFilm)
{
    // Numbers given by hand can repeat; each row still stands for its own film.
    TfrmMain *m = startWith({{7, "Erster", ""}, {7, "Zweiter", ""}});
    // With two films sharing number 7, the row and not the number decides which film goes on the
    // card.
    m->asgListeClickCell(2, 0);
    ASSERT_NE(m->CurrentMovie(), nullptr);
    EXPECT_EQ(m->CurrentMovie()->Titel(), "Zweiter");
    EXPECT_EQ(m->MovieFrame->edtTitel->text(), "Zweiter");
    m->MovieFrame->edtTitel->setText(QStringLiteral("Zweiter, geändert"));
    m->asgListeClickCell(1, 0);
    EXPECT_EQ(m->CurrentMovie()->Titel(), "Erster");
    // The edit made on the card is stored into the second film when another row is clicked, and
    // the first film with the same number keeps its title.
    EXPECT_EQ(m->MovieList->Items(0)->Titel(), "Erster");
    EXPECT_EQ(m->MovieList->Items(1)->Titel(), "Zweiter, geändert");
}

TEST_F(MainCardTest, CoverThatCannotBeLoadedInTheViewerIsReported)
{
    TfrmMain *m = startWith({{1, "Alien", ""}});
    const QString cover = dir + QStringLiteral("weg.png");
    writeFile(cover, encodedPicture(40, 40, "PNG"));
    coverPicks = {cover};
    m->pgcKartei->setCurrentIndex(1);
    QTest::mouseClick(m->MovieFrame->BitBtn2, Qt::LeftButton);
    ASSERT_FALSE(coverSize().isEmpty());
    QFile::remove(cover);

    QTest::mouseClick(m->MovieFrame->imgCover, Qt::LeftButton);
    // The linked file has been removed, so the click reports one warning that names the file and
    // opens no viewer.
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].contains("weg.png")) << qPrintable(warnings[0]);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(MainCardTest, NewNumberButtonDrawsTheNextFreeNumber)
{
    TfrmMain *m = startWith({{1, "Alien", ""}, {2, "Brazil", ""}, {5, "Casablanca", ""}});
    Settings()->FirstAvailable = true;
    m->pgcKartei->setCurrentIndex(1);
    m->MovieFrame->cbManuell->setChecked(true);
    // With FirstAvailable set, the button takes the lowest gap in 1, 2 and 5, which is 3, then
    // locks the number box and clears the manual check box.
    QTest::mouseClick(m->MovieFrame->bbtNeueNummer, Qt::LeftButton);
    EXPECT_EQ(m->MovieFrame->edtFilmnummer->text(), "3");
    EXPECT_FALSE(m->MovieFrame->edtFilmnummer->isEnabled());
    EXPECT_FALSE(m->MovieFrame->cbManuell->isChecked());

    // A disk box without a number in the disk-run search is reported.
    Settings()->Filmnummerierung = 1;
    Settings()->ObsoletJedeCD = true;
    m->MovieFrame->edtDisks->setText("zwei");
    // With these two settings the number is drawn from the disk box, and its text "zwei" holds no
    // number. The result is one warning, and the number stays 3.
    QTest::mouseClick(m->MovieFrame->bbtNeueNummer, Qt::LeftButton);
    EXPECT_EQ(warnings.size(), 1);
    EXPECT_EQ(m->MovieFrame->edtFilmnummer->text(), "3");
}

TEST_F(MainCardTest, DeleteFromTheToolBarAsksAndSelectsTheFirstRow)
{
    TfrmMain *m = startWith({{1, "Alien", ""}, {2, "Brazil", ""}, {3, "Casablanca", ""}});
    Settings()->ConfirmDelete = true;
    // Selecting the row and clicking it both happen, so that the grid row and the card agree on
    // Brazil before deleting.
    m->asgListe->SelectRow(2);
    m->asgListeClickCell(2, 0);
    ASSERT_EQ(m->CurrentMovie()->Titel(), "Brazil");

    // "No" keeps the film.
    QString question;
    onNextModal([&](QWidget *modal) {
        auto *mb = qobject_cast<QMessageBox *>(modal);
        if (!mb)
            return;
        question = mb->text();
        mb->button(QMessageBox::No)->click();
    });
    m->Actions->Action("ActionMovieDelete")->trigger();
    // The confirmation names the film's number and title. Answering No leaves all three films.
    EXPECT_EQ(question, "Diesen Filmeintrag löschen?\n\nFilmnummer: 2\nFilmtitel: Brazil");
    EXPECT_EQ(m->MovieList->Count(), 3);

    // "Yes" through the grid's popup entry deletes it.
    m->asgListe->SelectRow(2);
    onNextModal([](QWidget *modal) {
        if (auto *mb = qobject_cast<QMessageBox *>(modal))
            mb->button(QMessageBox::Yes)->click();
    });
    // The popup menu has its own action, named with the prefix "pop". Triggering it deletes just
    // as the tool bar action does.
    QAction *popupDelete = m->Actions->popListe->findChild<QAction *>("popActionMovieDelete");
    ASSERT_TRUE(popupDelete);
    popupDelete->trigger();
    EXPECT_EQ(m->MovieList->Count(), 2);
    EXPECT_EQ(m->MovieList->FindByNumber(2), nullptr);
    EXPECT_TRUE(m->FileManager->Modified());
    EXPECT_EQ(m->asgListe->FilmRowCount(), 2);
    ASSERT_TRUE(m->CurrentMovie());
    // After the delete the grid holds two rows, and the first row's film, Alien, is put on the
    // card.
    EXPECT_EQ(m->CurrentMovie()->Titel(), "Alien");
    EXPECT_EQ(m->MovieFrame->edtTitel->text(), "Alien");
}

// Two films with one number: the selected row's film goes, whichever row
// it is, and the other one stays.
TEST_F(MainCardTest, DeleteTakesTheSelectedFilmWhenTwoShareItsNumber)
{
    TfrmMain *m = startWith({{1, "Das Boot", ""}, {1, "Der Himmel", ""}, {2, "Zorro", ""}});
    Settings()->ConfirmDelete = false;
    // The row is looked up by title, because the grid's order of the two films numbered 1 is not
    // fixed by the test.
    int row = 0;
    for (int r = 1; r <= m->asgListe->FilmRowCount(); ++r)
        if (m->asgListe->MovieOfRow(r)->Titel() == "Der Himmel")
            row = r;
    ASSERT_GT(row, 0);
    m->asgListe->SelectRow(row);
    m->Actions->Action("ActionMovieDelete")->trigger();
    ASSERT_EQ(m->MovieList->Count(), 2);
    // Only "Der Himmel" went, so the film left with number 1 is "Das Boot".
    EXPECT_EQ(m->MovieList->FindByNumber(1)->Titel(), "Das Boot");
}

TEST_F(MainCardTest, DeleteKeepsTheIndexFilterOnTheRefilledGrid)
{
    TfrmMain *m = startWith({{1, "Alien", ""}, {2, "Brazil", ""}, {3, "bambi", ""}, {4, "Batman", ""}});
    Settings()->ConfirmDelete = false;
    // The filter ignores case, so "B" keeps Brazil, bambi and Batman: three rows.
    m->Actions->IndexButtons.at(3)->trigger(); // "B"
    ASSERT_EQ(m->asgListe->FilmRowCount(), 3);
    m->asgListe->SelectRow(1);
    // The number is read from the grid before deleting, because the test does not fix which of the
    // three films sorts first.
    const int deleted = m->asgListe->Cells(m->ColumnOf("Nummer"), 1).toInt();
    m->Actions->Action("ActionMovieDelete")->trigger();
    EXPECT_EQ(m->MovieList->FindByNumber(deleted), nullptr);
    // Refilling after the delete applies the filter again: two of the three B films remain, and
    // Alien does not come back.
    EXPECT_EQ(m->asgListe->FilmRowCount(), 2) << "the filter applies to the refilled rows";
    for (int row = 1; row <= 2; ++row)
        EXPECT_TRUE(m->asgListe->Cells(m->ColumnOf("Titel"), row).startsWith("B", Qt::CaseInsensitive));
    EXPECT_TRUE(m->CurrentMovie()->Titel().startsWith("B", Qt::CaseInsensitive));
}

TEST_F(MainCardTest, AddFromTheMenuNumbersAfterTheHighest)
{
    TfrmMain *m = startWith({{2, "Alien", ""}, {3, "Brazil", ""}});
    Settings()->FirstAvailable = false;
    QAction *add = m->Actions->Action("ActionMovieAdd");
    ASSERT_TRUE(m->Actions->mnuFilm->actions().contains(add));
    add->trigger();
    ASSERT_TRUE(m->CurrentMovie());
    // Without FirstAvailable the new film gets the highest number plus one, here 3 + 1 = 4. It is
    // shown on the card page and dated today.
    EXPECT_EQ(m->CurrentMovie()->Nummer, 4);
    EXPECT_EQ(m->MovieFrame->edtFilmnummer->text(), "4");
    EXPECT_EQ(m->pgcKartei->currentIndex(), 1);
    EXPECT_EQ(m->MovieFrame->dtpStand->date(), QDate::currentDate());
    Settings()->FirstAvailable = true;
    add->trigger();
    // With FirstAvailable the lowest free number is used, and 1 is free.
    EXPECT_EQ(m->CurrentMovie()->Nummer, 1);
}

TEST_F(MainCardTest, AfterAddingTheTypedTextGoesIntoTheNewFilmsFirstField)
{
    TfrmMain *m = startWith({{1, "Alien", ""}});
    m->activateWindow();
    // The window must be active so that focus changes and key clicks reach its widgets.
    ASSERT_TRUE(QTest::qWaitForWindowActive(m));
    QAction *add = m->Actions->Action("ActionMovieAdd");
    // Without manual numbering the number box is locked, so "Titel" is the
    // first field; with it, the number comes first.
    const struct {
        bool manual;
        QLineEdit *field;
        const char *typed;
    } cases[] = {{false, m->MovieFrame->edtTitel, "Brazil"}, {true, m->MovieFrame->edtFilmnummer, "77"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.manual);
        // Each case starts from the list page with the focus in the grid, as a user reaching the
        // add command from the list would.
        m->pgcKartei->setCurrentIndex(0);
        m->asgListe->setFocus();
        m->MovieFrame->cbManuell->setChecked(c.manual);
        add->trigger();
        ASSERT_EQ(m->pgcKartei->currentIndex(), 1);
        EXPECT_EQ(QApplication::focusWidget(), c.field);
        QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(c.typed));
        // Every typed character must land in the field, not be swallowed while the card page comes
        // up.
        EXPECT_EQ(c.field->text(), QString::fromLatin1(c.typed)) << "nothing typed is lost";
    }
}

TEST_F(MainCardTest, ColumnEditorFromTheHeaderRebuildsTheGridOnOk)
{
    TfrmMain *m = startWith({{1, "Alien", ""}});
    // Titel starts at a column other than 0, so moving it to the front can be seen.
    ASSERT_NE(m->ColumnOf("Titel"), 0);
    bool ran = false;
    onNextModal([&](QWidget *modal) {
        auto *editor = qobject_cast<TfrmColumns *>(modal);
        if (!editor)
            return;
        ran = true;
        const auto items = editor->lbSelectedColumns->findItems("Titel", Qt::MatchExactly);
        if (items.size() != 1)
            return;
        editor->lbSelectedColumns->setCurrentItem(items.first());
        // Moves Titel up one place per click until it is the first selected column. btn3 then
        // accepts the editor.
        while (editor->lbSelectedColumns->currentRow() > 0)
            editor->Picker->spUp->click();
        editor->btn3->click();
    });
    // Emitting the header's context menu signal opens the column editor as a right click would,
    // and the queued script runs inside its modal loop.
    emit m->asgListe->horizontalHeader()->customContextMenuRequested(QPoint(5, 5));
    EXPECT_TRUE(ran);
    EXPECT_EQ(m->ColumnOf("Titel"), 0);
    // After accepting, the rebuilt grid shows Titel first: its header in row 0 and the film's
    // title in row 1.
    EXPECT_EQ(m->asgListe->Cells(0, 0), "Titel");
    EXPECT_EQ(m->asgListe->Cells(0, 1), "Alien");

    // Cancel stores the lists, but the grid keeps its columns for now.
    onNextModal([](QWidget *modal) {
        auto *editor = qobject_cast<TfrmColumns *>(modal);
        if (!editor)
            return;
        // Removes the first selected column, which is now Titel, and btn2 leaves the editor
        // without accepting.
        editor->lbSelectedColumns->setCurrentRow(0);
        editor->Picker->sbRemove->click();
        editor->btn2->click();
    });
    emit m->asgListe->horizontalHeader()->customContextMenuRequested(QPoint(5, 5));
    // Settings()->Columns is indexed by the column's place in DefaultColumnTitles, and a width of
    // 0 marks the column as hidden.
    EXPECT_EQ(Settings()->Columns[DefaultColumnTitles().indexOf("Titel")].Width, 0) << "Titel is hidden in the model";
    EXPECT_EQ(m->asgListe->Cells(0, 0), "Titel") << "the grid is not rebuilt";
}

TEST_F(MainCardTest, RenamedTitleColumnStaysTheTitleColumnOfIndexAndSearch)
{
    TfrmMain *m = startWith({{1, "Alien", ""}, {2, "Brazil", ""}});
    onNextModal([](QWidget *modal) {
        auto *editor = qobject_cast<TfrmColumns *>(modal);
        if (!editor)
            return;
        const auto items = editor->lbSelectedColumns->findItems("Titel", Qt::MatchExactly);
        if (items.size() != 1)
            return;
        editor->lbSelectedColumns->setCurrentItem(items.first());
        // sbEdit starts the rename, sbOK confirms the new heading, and btn3 accepts the editor.
        editor->sbEdit->click();
        editor->edtNewTitle->setText("Filmtitel");
        editor->sbOK->click();
        editor->btn3->click();
    });
    emit m->asgListe->horizontalHeader()->customContextMenuRequested(QPoint(5, 5));
    // ColumnOf still finds the column by its default name, while the header shows the new heading.
    const int titel = m->ColumnOf("Titel");
    EXPECT_EQ(m->asgListe->Cells(titel, 0), "Filmtitel");

    // The "A" index button and the search box both still filter on the renamed title column: "A"
    // keeps Alien and "raz" keeps Brazil.
    m->Actions->IndexButtons.at(2)->trigger(); // "A"
    ASSERT_EQ(m->asgListe->FilmRowCount(), 1);
    EXPECT_EQ(m->asgListe->Cells(titel, 1), "Alien");
    m->Actions->edtFilter->setText("raz");
    ASSERT_EQ(m->asgListe->FilmRowCount(), 1);
    EXPECT_EQ(m->asgListe->Cells(titel, 1), "Brazil");
}

TEST_F(MainCardTest, RemovingEveryColumnLeavesNumberAndTitleInTheGrid)
{
    TfrmMain *m = startWith({{1, "Alien", ""}});
    onNextModal([](QWidget *modal) {
        if (auto *editor = qobject_cast<TfrmColumns *>(modal)) {
            editor->Picker->sbRemoveAll->click();
            editor->btn3->click();
        }
    });
    emit m->asgListe->horizontalHeader()->customContextMenuRequested(QPoint(5, 5));
    QHeaderView *header = m->asgListe->horizontalHeader();
    const int nummer = DefaultColumnTitles().indexOf("Nummer");
    const int titel = DefaultColumnTitles().indexOf("Titel");
    // Although every column was removed, two sections stay visible: number at 30 and title at 200.
    // Their widths in the settings are still 0.
    EXPECT_EQ(header->count() - header->hiddenSectionCount(), 2);
    EXPECT_EQ(header->sectionSize(nummer), 30);
    EXPECT_EQ(header->sectionSize(titel), 200);
    EXPECT_EQ(Settings()->Columns[nummer].Width, 0);
    EXPECT_EQ(Settings()->Columns[titel].Width, 0);
}
