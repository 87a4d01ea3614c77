/*
 * Tests the import window, the column-to-field mapping and cover handling. The fixture builds
 * fresh settings, a temporary folder and a form whose message box and error display are swapped
 * for recorders. Each test drives the form through the same slots a user triggers (file name
 * typed, column mapped, import clicked), then checks the grids, the imported films and the
 * recorded messages. The cover tests build a small cover folder with awkward entries and call
 * ImportCover one film at a time in each cover mode. Settings must exist before a form is built
 * and be cleared only after it is freed.
 */
#include "core/Exception.h"
#include "core/IFileDialog.h"
#include "core/IMessageBox.h"
#include "core/TMovieList.h"
#include "core/TSettings.h"
#include "exchange/ImportCovers.h"
#include "exchange/ImportMapping.h"
#include "exchange/TCellTableModel.h"
#include "exchange/TfrmImport.h"
#include "kit/TCorelButton.h"
#include "kit/TZubButtonEdit.h"

#include "TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Expected strings hold umlauts; decoding the UTF-8 source literal makes them compare as text
// rather than as raw bytes.
QString s(const char *utf8) { return QString::fromUtf8(utf8); }

// Stands in for the dialog box: keeps every text, kind and button list so tests can assert on
// them, and always answers 1 without showing anything.
struct RecordingBox : IMessageBox {
    struct Call {
        QString text;
        int kind;
        QList<QVariant> buttons;
    };
    QList<Call> calls;
    int Execute(const QString &text, int kind, const QList<QVariant> &buttons) override
    {
        calls.append({text, kind, buttons});
        return 1;
    }
};

// An empty answer makes Execute return false, as a cancelled dialog would; otherwise the answer
// becomes FileName.
struct ScriptedFileDialog : IFileDialog {
    QString answer;
    bool Execute() override
    {
        if (answer.isEmpty())
            return false;
        FileName = answer;
        return true;
    }
};

class ImportTest : public ::testing::Test
{
protected:
    // Settings come first because the form's constructor reads them, for example the stored window
    // size checked in WindowPlacementIsRemembered.
    void SetUp() override
    {
        SetSettings(std::make_unique<TSettings>());
        dir = TestSupport::makeTempDir(QStringLiteral("import"));
        form = std::make_unique<TfrmImport>();
        form->MessageBox = &box;
        // Errors the form would show are only collected, so a test can check that none were
        // raised.
        form->ShowError = [this](const QString &text) { errors.append(text); };
    }
    void TearDown() override
    {
        // The form is freed while the settings it was built with still exist; the order is kept by
        // every test here.
        form.reset();
        SetSettings(nullptr);
    }

    // Writes a file below dir and reads it on the given tab as the user
    // would: tab chosen, name typed into the file edit.
    void load(const QString &name, const QByteArray &bytes, int tab)
    {
        // The file is written before the name is set, so the read that SetText starts finds the
        // new bytes.
        TestSupport::writeFile(dir + name, bytes);
        form->pcImport->setCurrentIndex(tab);
        if (form->feImportFile->Text() == dir + name)
            form->btnRefreshClick(); // the same name again changes no text
        else
            form->feImportFile->SetText(dir + name);
    }
    // Calls the handler behind the mapping drop-down directly, as if the user had picked that
    // field for the zero-based column.
    void map(int column, const QString &choice) { form->asgImportCSVComboChange(column, choice); }
    // setChecked alone does not run the click handler that hides or shows the title line, so it is
    // called explicitly.
    void tickTitleLine(bool on)
    {
        form->cbTitelZeile->setChecked(on);
        form->cbTitelZeileClick();
    }
    // No range check: callers assert the film count first.
    TMovie &imported(int i) { return *form->ImportedMovies().Items(i); }

    QString dir;
    RecordingBox box;
    QStringList errors;
    std::unique_ptr<TfrmImport> form;
};

TEST_F(ImportTest, WindowAtStart)
{
    EXPECT_EQ(s("Import"), form->windowTitle());
    EXPECT_EQ(6000, form->property("HelpContext").toInt());
    EXPECT_EQ(s("Hilfe"), form->btn1->text());
    EXPECT_EQ(s("Schließen"), form->btn2->text());
    EXPECT_EQ(s("Importieren"), form->btn3->text());
    // With nothing read there is nothing to import, so the import button starts disabled.
    EXPECT_FALSE(form->btn3->isEnabled());
    EXPECT_TRUE(form->rbCoverImport->isChecked());
    EXPECT_EQ(s("CSV"), form->pcImport->tabText(0));
    EXPECT_EQ(s("Reelstacker"), form->pcImport->tabText(1));
    EXPECT_EQ(22, form->ListGrid->columnCount());
    // The header of column 7 changes once a list is read; see OldListIsShownInItsGrid, where it
    // reads "Disk".
    EXPECT_EQ(s("CDs"), form->ListGrid->headerData(7, Qt::Horizontal).toString());
    // 53 choices: an empty one meaning no field, then the fields, with "Cover" last.
    EXPECT_EQ(53, ImportMapping::Choices().size());
    EXPECT_EQ(QString(), ImportMapping::Choices().first());
    EXPECT_EQ(s("Cover"), ImportMapping::Choices().last());
}

// Run once without and once with a catalogue file name.
TEST_F(ImportTest, ExecuteWithoutCatalogueFileDisablesCatalogueFolderCovers)
{
    for (const QString &catalog : {QString(), dir + QStringLiteral("k.qxc")}) {
        form->rbCoverKatalog->setChecked(true);
        bool enabledWhileShown = false;
        // Execute runs a modal loop; a zero-delay timer fires inside it, samples the radio button
        // while the window is shown and closes it with the close button, whose result is 2.
        QTimer::singleShot(0, form.get(), [&] {
            enabledWhileShown = form->rbCoverKatalog->isEnabled();
            form->btn2->click();
        });
        EXPECT_EQ(2, form->Execute(catalog));
        // Without a catalogue there is no catalogue folder, so that option is disabled and its
        // check does not survive; with a name it stays enabled and checked.
        EXPECT_EQ(!catalog.isEmpty(), enabledWhileShown);
        EXPECT_EQ(catalog, form->CatalogFileName);
        EXPECT_EQ(!catalog.isEmpty(), form->rbCoverKatalog->isChecked());
    }
}

TEST_F(ImportTest, TwoLineCsvWithAndWithoutTitleLine)
{
    for (bool title : {true, false}) {
        // The list and the modal result are reset each pass so the second pass sees only its own
        // import.
        form->ImportedMovies().Clear();
        load(QStringLiteral("zwei.csv"), "a;b\r\n1;2\r\n", TfrmImport::TabCsv);
        // CsvGrid's Cell takes column then row; row 0 is the mapping row, so "a" is Cell(0, 1).
        EXPECT_EQ(3, form->CsvGrid->rowCount()); // mapping row + two lines
        EXPECT_EQ(s("a"), form->CsvGrid->Cell(0, 1));
        EXPECT_EQ(s("2"), form->CsvGrid->Cell(1, 2));
        EXPECT_TRUE(form->btn3->isEnabled());
        tickTitleLine(title);
        map(0, QStringLiteral("Nummer"));
        form->btn3Click();
        EXPECT_EQ(1, form->ModalResult());
        if (title) {
            ASSERT_EQ(1, form->ImportedMovies().Count());
            EXPECT_EQ(1, imported(0).Nummer);
        } else {
            ASSERT_EQ(2, form->ImportedMovies().Count());
            // Without a title line the header "a;b" is imported too, and its non-numeric number
            // becomes 0.
            EXPECT_EQ(0, imported(0).Nummer); // "a" is no number
            EXPECT_EQ(1, imported(1).Nummer);
        }
        form->SetModalResult(0);
    }
    EXPECT_TRUE(box.calls.isEmpty());
}

// Columns take the width of what was read, up to a limit that keeps a long
// description from pushing the other columns out of sight.
TEST_F(ImportTest, ColumnsFitWhatWasRead)
{
    // The title's é needs Latin-1, which toLatin1 below keeps as one byte.
    const QString title = QStringLiteral("Die fabelhafte Welt der Amélie");
    const QString longText = QStringLiteral("Eine lange Beschreibung des Films. ").repeated(20);
    // The first CSV line has four fields: 1, the title, about 700 characters of text and X; the
    // long text lands in column 2 and must be capped.
    load(QStringLiteral("breit.csv"), (QStringLiteral("1;") + title + u';' + longText + QStringLiteral(";X\r\n2;a;b;Y\r\n")).toLatin1(),
         TfrmImport::TabCsv);
    // List records are "$&$NN:value" pairs; field 02 carries the title into column 1 of the list
    // grid.
    load(QStringLiteral("breit.qxl"), (QStringLiteral("$&$01:1$&$02:") + title + QStringLiteral("\r\n$&$01:2\r\n")).toLatin1(),
         TfrmImport::TabList);
    const struct {
        QTableView *grid;
        int titleColumn;
    } grids[] = {{form->asgImportCSV, 1}, {form->asgImportMML, 1}};
    for (const auto &g : grids) {
        SCOPED_TRACE(g.grid->objectName().toStdString());
        const QHeaderView *h = g.grid->horizontalHeader();
        EXPECT_GE(h->sectionSize(g.titleColumn), g.grid->fontMetrics().horizontalAdvance(title));
        for (int c = 0; c < h->count(); ++c) {
            EXPECT_LE(h->sectionSize(c), 250) << c;
            EXPECT_GE(h->sectionSize(c), h->defaultSectionSize()) << c << ": room for a field name";
        }
    }
    // Exactly the limit, showing the long column was cut to 250 rather than left at its text
    // width.
    EXPECT_EQ(form->asgImportCSV->horizontalHeader()->sectionSize(2), 250);
}

// Enter ends the edit of a cell; it must not re-read the file over the
// user's edits and column choices.
TEST_F(ImportTest, EnterInAnEditedCellKeepsTheEdit)
{
    load(QStringLiteral("zwei.csv"), "a;b\r\n1;2\r\n", TfrmImport::TabCsv);
    map(0, QStringLiteral("Nummer"));
    form->show();
    form->activateWindow();
    // The cell editor only takes focus in an active window, and the test finds it through the
    // focus widget.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    // The model index takes row then column, so index(2, 1) is Cell(1, 2): the "2" of the second
    // line.
    const QModelIndex cell = form->CsvGrid->index(2, 1);
    form->asgImportCSV->setCurrentIndex(cell);
    form->asgImportCSV->edit(cell);
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("neu"));
    QTest::keyClick(editor, Qt::Key_Return);
    // Processing events lets a re-read, if Enter started one, happen before the checks.
    QApplication::processEvents();
    EXPECT_EQ(s("neu"), form->CsvGrid->Cell(1, 2));
    EXPECT_EQ(s("Nummer"), form->CsvGrid->Cell(0, 0));

    // Enter on the grid itself, and in the cover folder edit, likewise.
    for (QWidget *w : {static_cast<QWidget *>(form->asgImportCSV), static_cast<QWidget *>(form->deCoverpfad->Edit())}) {
        w->setFocus();
        QTest::keyClick(w, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(s("neu"), form->CsvGrid->Cell(1, 2)) << w->metaObject()->className();
        EXPECT_EQ(s("Nummer"), form->CsvGrid->Cell(0, 0)) << w->metaObject()->className();
    }
}

// The window opens in the file box; leaving it for the grid must not read
// the file again over the column choices and cell edits.
TEST_F(ImportTest, LeavingTheFileBoxKeepsTheEdits)
{
    load(QStringLiteral("drei.csv"), "a;b\r\n1;2\r\n", TfrmImport::TabCsv);
    map(1, QStringLiteral("Titel"));
    form->CsvGrid->SetCell(1, 2, s("geaendert"));
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    // Focus enters the file edit and then leaves it for the grid; a focus-out reload would wipe
    // the mapping and the edited cell.
    form->feImportFile->Edit()->setFocus();
    form->asgImportCSV->setFocus();
    // Delivers the queued focus events before checking.
    QApplication::processEvents();
    EXPECT_EQ(s("Titel"), form->CsvGrid->Cell(1, 0));
    EXPECT_EQ(s("geaendert"), form->CsvGrid->Cell(1, 2));
}

TEST_F(ImportTest, TitleLineStaysHiddenForTheNextFile)
{
    tickTitleLine(true);
    load(QStringLiteral("a.csv"), "x;y\n1;2\n", TfrmImport::TabCsv);
    // Ticked before any file was read, the choice still hides row 1, the first line, of the file
    // read afterwards.
    EXPECT_TRUE(form->asgImportCSV->isRowHidden(1));
    tickTitleLine(false);
    EXPECT_FALSE(form->asgImportCSV->isRowHidden(1));
}

TEST_F(ImportTest, FieldMapping)
{
    load(QStringLiteral("m.csv"),
         "Nr;Titel;Inhalt;Bild;Titel2;Jahr\r\n"
         "5;Alien;Ein Schiff;alien.jpg;Alien - Director's Cut;neunzehn\r\n"
         "6;Brazil\r\n",
         TfrmImport::TabCsv);
    tickTitleLine(true);
    map(0, QStringLiteral("Nummer"));
    map(1, QStringLiteral("Titel"));
    map(2, QStringLiteral("Inhalt"));
    map(3, QStringLiteral("Cover"));
    map(4, QStringLiteral("Titel")); // the right one of two wins
    map(5, QStringLiteral("Jahr"));
    form->btn3Click();
    ASSERT_EQ(2, form->ImportedMovies().Count());
    const TMovie &a = imported(0);
    EXPECT_EQ(5, a.Nummer);
    EXPECT_EQ(s("Alien - Director's Cut"), a.Titel());
    EXPECT_EQ(s("Ein Schiff"), a.GetField(24));
    // No cover folder is set, so the cover name is kept as a link rather than loaded.
    EXPECT_EQ(s("alien.jpg"), a.PictureFile); // no cover folder: stays linked
    // "neunzehn" does not parse as a number, so the year stays 0.
    EXPECT_EQ(0, a.Jahr);                     // no number
    // "6;Brazil" has two cells; the mapped columns beyond it give empty fields.
    const TMovie &b = imported(1);            // short row: missing cells empty
    EXPECT_EQ(6, b.Nummer);
    EXPECT_TRUE(b.Titel().isEmpty());
    EXPECT_TRUE(b.PictureFile.isEmpty());
}

TEST_F(ImportTest, MappingCellIsChosenFromTheDropDown)
{
    load(QStringLiteral("d.csv"), "a;b\n1;2\n", TfrmImport::TabCsv);
    form->show();
    // Column 1, row 0 is a mapping cell, so a click opens the field drop-down there.
    form->asgImportCSVClickCell(1, 0);
    auto *combo = form->asgImportCSV->findChild<QComboBox *>(QStringLiteral("cbMapping"));
    ASSERT_NE(nullptr, combo);
    EXPECT_EQ(53, combo->count());
    combo->setCurrentIndex(combo->findText(QStringLiteral("Titel")));
    // Setting the index alone is not a user choice; the activated signal is what writes the field
    // into the mapping row.
    emit combo->activated(combo->currentIndex());
    EXPECT_EQ(s("Titel"), form->CsvGrid->Cell(1, 0));
    EXPECT_EQ(s("a"), form->CsvGrid->Cell(0, 1)); // the first line keeps its text
    // After the choice the current cell is the mapping cell, model index row 0, column 1.
    EXPECT_EQ(form->CsvGrid->index(0, 1), form->asgImportCSV->currentIndex());
    // The closed combo is deleted later; flushing deferred deletes lets the lookup below prove it
    // is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the closed editor
    form->asgImportCSVClickCell(0, 2); // a data cell opens no drop-down
    // Cell (0, 2) is a data cell, which gets the plain text editor instead.
    EXPECT_EQ(nullptr, form->asgImportCSV->findChild<QComboBox *>(QStringLiteral("cbMapping")));
    form->hide();
}

// The arrow keys step through the fields as in any drop-down list, each
// step taken into the mapping row; the editor stays open for the next one.
TEST_F(ImportTest, ArrowKeysStepThroughTheFieldsOfAMappingCell)
{
    load(QStringLiteral("d.csv"), "a;b\n1;2\n", TfrmImport::TabCsv);
    form->show();
    form->asgImportCSVClickCell(1, 0);
    auto *combo = form->asgImportCSV->findChild<QComboBox *>(QStringLiteral("cbMapping"));
    ASSERT_NE(nullptr, combo);
    ASSERT_EQ(0, combo->currentIndex());
    const QStringList choices = ImportMapping::Choices();
    for (int step = 1; step <= 3; ++step) {
        QTest::keyClick(combo, Qt::Key_Down);
        // Flushing deletions after each key shows that the same combo survives, so the editor was
        // not closed and reopened.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(combo, form->asgImportCSV->findChild<QComboBox *>(QStringLiteral("cbMapping"))) << step;
        // Choice 0 is the empty entry, so three Down presses write choices 1, 2 and 3 in turn.
        EXPECT_EQ(choices.at(step), form->CsvGrid->Cell(1, 0)) << step;
    }
    QTest::keyClick(combo, Qt::Key_Up);
    // Up moves back one entry, from 3 to 2, and writes it at once as well.
    EXPECT_EQ(choices.at(2), form->CsvGrid->Cell(1, 0));
    EXPECT_EQ(form->CsvGrid->index(0, 1), form->asgImportCSV->currentIndex()) << "the table stays on the cell";
    form->hide();
}

TEST(ImportMappingTest, NumbersAndTexts)
{
    struct Case {
        const char *cell;
        int number;
    };
    // Whitespace is trimmed and a sign accepted, while thousands dots, decimal commas, text, empty
    // cells and values beyond the int range all give 0.
    for (const Case &c : {Case{"12", 12}, Case{" 7 ", 7}, Case{"-3", -3}, Case{"1.000", 0}, Case{"1,5", 0},
                          Case{"abc", 0}, Case{"", 0}, Case{"99999999999", 0}}) {
        TMovie m;
        // Preset to 5 so a failed parse shows as 0 rather than as the untouched old value.
        m.Groesse = 5;
        // The same cell goes to a numeric field and a text field, so one row shows both rules.
        ImportMapping::ApplyRow(m, {fieldGroesse, fieldTitel}, {s(c.cell), s(c.cell)});
        EXPECT_EQ(c.number, m.Groesse) << c.cell;
        EXPECT_EQ(s(c.cell), m.Titel()) << c.cell; // text fields take the cell as it is
    }
    EXPECT_EQ(-1, ImportMapping::FieldOfChoice(QString()));
    EXPECT_EQ(fieldPicture, ImportMapping::FieldOfChoice(QStringLiteral("Cover")));
    EXPECT_EQ(fieldInhalt, ImportMapping::FieldOfChoice(QStringLiteral("Inhalt")));
    // Choices map to field numbers; the empty choice gives -1, meaning the column is not imported.
    EXPECT_EQ(50, ImportMapping::FieldOfChoice(QStringLiteral("Cover vorhanden")));
}

TEST_F(ImportTest, CsvImportTakesNoFilmsOfAListReadBefore)
{
    load(QStringLiteral("alt.qxl"), "$&$01:7\r\n$&$01:8\r\n", TfrmImport::TabList);
    ASSERT_EQ(2, form->ImportedMovies().Count());
    // The CSV import replaces the two films of the list read first rather than adding to them.
    load(QStringLiteral("neu.csv"), "1;A\n2;B\n", TfrmImport::TabCsv);
    map(0, QStringLiteral("Nummer"));
    form->btn3Click();
    ASSERT_EQ(2, form->ImportedMovies().Count());
    EXPECT_EQ(1, imported(0).Nummer);
    EXPECT_EQ(2, imported(1).Nummer);
}

TEST_F(ImportTest, NoMappedColumnShowsMessageAndStaysOpen)
{
    load(QStringLiteral("n.csv"), "a;b\n1;2\n3;4\n", TfrmImport::TabCsv);
    form->btn3Click();
    ASSERT_EQ(1, box.calls.size());
    EXPECT_EQ(s("Es wurde keiner Spalte ein Datenfeld zugewiesen!"), box.calls[0].text);
    EXPECT_EQ(1, box.calls[0].kind);
    // A single OK button; the window is not closed with result 1 and nothing is imported.
    EXPECT_EQ((QList<QVariant>{QStringLiteral("&OK")}), box.calls[0].buttons);
    EXPECT_EQ(0, form->ImportedMovies().Count());
    EXPECT_NE(1, form->ModalResult());
}

TEST_F(ImportTest, ImportedListGoesToTheCatalogueRenumbered)
{
    TMovieList catalogue;
    // A catalogue numbered 1 to 10, so imported films must be numbered from 11 on.
    for (int n = 1; n <= 10; ++n)
        catalogue.AddNew()->Nummer = n;
    load(QStringLiteral("r.csv"), "1;Eins\n2;Zwei\n0;Null\n", TfrmImport::TabCsv);
    map(0, QStringLiteral("Nummer"));
    map(1, QStringLiteral("Titel"));
    form->btn3Click();
    ASSERT_EQ(1, form->ModalResult());

    // The imported films get numbers after the catalogue's highest, in the order of their own
    // numbers: 0 becomes 11, 1 becomes 12, 2 becomes 13.
    catalogue.AddFromList(&form->ImportedMovies());
    ASSERT_EQ(13, catalogue.Count());
    EXPECT_EQ(s("Null"), catalogue.FindByNumber(11)->Titel());
    EXPECT_EQ(s("Eins"), catalogue.FindByNumber(12)->Titel());
    EXPECT_EQ(s("Zwei"), catalogue.FindByNumber(13)->Titel());
    // Copies: freeing the window leaves the catalogue's films intact.
    TMovie *copy = catalogue.FindByNumber(12);
    // The catalogue holds a copy rather than the form's own film, so freeing the form below leaves
    // it readable.
    EXPECT_EQ(-1, form->ImportedMovies().IndexOf(copy));
    form.reset();
    EXPECT_EQ(s("Eins"), copy->Titel());
}

TEST_F(ImportTest, ImportButtonNeedsTwoRowsBesidesTheHeader)
{
    // One CSV line leaves only the mapping row and one data row, too few to enable importing.
    load(QStringLiteral("eins.csv"), "1;2\n", TfrmImport::TabCsv);
    EXPECT_FALSE(form->btn3->isEnabled());
    load(QStringLiteral("eins.qxl"), "$&$01:1\r\n", TfrmImport::TabList);
    EXPECT_EQ(1, form->ImportedMovies().Count());
    EXPECT_FALSE(form->btn3->isEnabled());
    load(QStringLiteral("zwei.qxl"), "$&$01:1\r\n$&$01:2\r\n", TfrmImport::TabList);
    EXPECT_TRUE(form->btn3->isEnabled());
    // The button is judged by the grid of the tab shown, so switching back disables it again.
    form->pcImport->setCurrentIndex(TfrmImport::TabCsv); // the CSV grid holds one line
    EXPECT_FALSE(form->btn3->isEnabled());
}

TEST_F(ImportTest, MissingFileReadsNothing)
{
    form->pcImport->setCurrentIndex(TfrmImport::TabCsv);
    // The name is wrapped in double quotes, as a pasted path can be; a missing file sets no import
    // name and shows no error.
    form->feImportFile->SetText(QStringLiteral("\"") + dir + QStringLiteral("fehlt.csv\""));
    EXPECT_TRUE(form->ImportFileName.isEmpty());
    EXPECT_TRUE(errors.isEmpty());
    load(QStringLiteral("da.csv"), "a;b\n1;2\n", TfrmImport::TabCsv);
    EXPECT_EQ(dir + QStringLiteral("da.csv"), form->ImportFileName); // quotes removed
}

TEST_F(ImportTest, CsvThatCannotBeOpened)
{
    form->ImportFileName = dir + QStringLiteral("weg.csv");
    try {
        // Called directly, the CSV reader throws for a file it cannot open instead of reporting
        // it.
        form->LoadCsvFile();
        FAIL() << "no exception";
    } catch (const Exception &e) {
        EXPECT_EQ(QStringLiteral("Cannot open file ") + dir + QStringLiteral("weg.csv"), e.Message());
    }
}

TEST_F(ImportTest, BrokenCsvIsShownWithAMessage)
{
    load(QStringLiteral("kaputt.csv"), "a;b\n1;\"offen\n2;3\n", TfrmImport::TabCsv);
    ASSERT_EQ(1, box.calls.size());
    EXPECT_EQ(1, box.calls[0].kind);
    EXPECT_TRUE(box.calls[0].text.contains(s("Zeile 2"))) << box.calls[0].text.toStdString();
    // Mapping row plus three lines: the open quote ends at its line end, so "2;3" is still read as
    // its own line.
    EXPECT_EQ(4, form->CsvGrid->rowCount());
    EXPECT_EQ(s("offen"), form->CsvGrid->Cell(1, 2));
    EXPECT_EQ(s("3"), form->CsvGrid->Cell(1, 3));
    EXPECT_TRUE(form->isEnabled());
    // After the error the form is enabled again and no busy cursor is left behind.
    EXPECT_EQ(nullptr, QApplication::overrideCursor());
}

TEST_F(ImportTest, OldListIsShownInItsGrid)
{
    load(QStringLiteral("alt.qxl"), "$&$01:7$&$02:Alien$&$09:USA, 1979$&$08:2\r\n$&$01:8$&$02:Brazil\r\n",
         TfrmImport::TabList);
    ASSERT_EQ(2, form->ImportedMovies().Count());
    ASSERT_EQ(2, form->ListGrid->rowCount());
    EXPECT_EQ(s("7"), form->ListGrid->Cell(0, 0));
    EXPECT_EQ(s("Alien"), form->ListGrid->Cell(1, 0));
    // Field 09 "USA, 1979" shows only the part before the comma in column 8.
    EXPECT_EQ(s("USA"), form->ListGrid->Cell(8, 0));
    EXPECT_EQ(s("Disk"), form->ListGrid->headerData(7, Qt::Horizontal).toString());
    EXPECT_TRUE(form->btn3->isEnabled());
    form->btn3Click();
    EXPECT_EQ(1, form->ModalResult());
    // A read list is imported as it stands, with no mapping step.
    EXPECT_EQ(2, form->ImportedMovies().Count()); // used as read

    // A second list replaces the first.
    load(QStringLiteral("neu.qxl"), "$&$01:9\r\n", TfrmImport::TabList);
    EXPECT_EQ(1, form->ImportedMovies().Count());
    EXPECT_TRUE(box.calls.isEmpty());
}

TEST_F(ImportTest, DamagedOldListKeepsWhatWasReadAndSaysSo)
{
    // The explicit length keeps the trailing zero bytes, which a plain C string would cut off.
    load(QStringLiteral("kaputt.qxl"), QByteArray("$&$01:1$&$02:A\r\n$&$01:2$&$02:B\x00\x00", 32),
         TfrmImport::TabList);
    // Both records read before the damage are kept and the user is told.
    EXPECT_EQ(2, form->ImportedMovies().Count());
    ASSERT_EQ(1, box.calls.size());
    EXPECT_EQ(1, box.calls[0].kind);
    EXPECT_TRUE(box.calls[0].text.contains(s("beschädigt")));

    box.calls.clear();
    // A file that starts like a picture yields no films and a message that it is no film list.
    load(QStringLiteral("bild.qxl"), QByteArray("\x89PNG\r\n\x00\x00", 8), TfrmImport::TabList);
    EXPECT_EQ(0, form->ImportedMovies().Count());
    ASSERT_EQ(1, box.calls.size());
    EXPECT_TRUE(box.calls[0].text.contains(s("keine Filmliste")));
}

TEST_F(ImportTest, CoverFolderGuess)
{
    QDir(dir).mkpath(QStringLiteral("Daten/LISTEN"));
    QDir(dir).mkpath(QStringLiteral("Daten/Cover"));
    // A list inside a LISTEN folder gives the Cover folder beside that folder, with native
    // separators.
    EXPECT_EQ(QDir::toNativeSeparators(dir + QStringLiteral("Daten/Cover")),
              TfrmImport::GuessCoverFolder(dir + QStringLiteral("Daten/LISTEN/a.qxl")));
    // Without that layout the guess falls back to Cover under the file system root.
    EXPECT_EQ(QDir::toNativeSeparators(QDir::rootPath() + QStringLiteral("Cover")),
              TfrmImport::GuessCoverFolder(dir + QStringLiteral("b.qxl")));

    load(QStringLiteral("Daten/LISTEN/a.qxl"), "$&$01:1\r\n", TfrmImport::TabList);
    // Reading the list fills the empty cover folder field with the guess, since that folder
    // exists.
    EXPECT_EQ(QDir::toNativeSeparators(dir + QStringLiteral("Daten/Cover")), form->deCoverpfad->Text());

    // No guess over a folder the user chose, and none that does not exist.
    form->deCoverpfad->SetText(QStringLiteral("/eigener/Ordner"));
    load(QStringLiteral("Daten/LISTEN/b.qxl"), "$&$01:1\r\n", TfrmImport::TabList);
    EXPECT_EQ(s("/eigener/Ordner"), form->deCoverpfad->Text());
    form->deCoverpfad->SetText(QString());
    QDir(dir).mkpath(QStringLiteral("Andere/Listen"));
    load(QStringLiteral("Andere/Listen/c.qxl"), "$&$01:1\r\n", TfrmImport::TabList);
    // The guess for this list, a Cover folder under Andere, does not exist, so the field stays
    // empty.
    EXPECT_TRUE(form->deCoverpfad->Text().isEmpty());
}

TEST_F(ImportTest, FileDialogPerTabAndRememberedFolder)
{
    TSettings *settings = Settings();
    // With the remember kind, folder 4 supplies the dialog's start folder.
    settings->Folders[4].Kind = fkRemember;
    settings->Folders[4].Path = dir;
    ScriptedFileDialog csv;
    form->pcImport->setCurrentIndex(TfrmImport::TabCsv);
    // Only prepares the dialog: filter, default extension, title and start folder differ by tab.
    form->feImportFileBeforeDialog(csv);
    EXPECT_EQ(s("CSV Datei (*.csv, *.txt)|*.csv;*.txt"), csv.Filter);
    EXPECT_EQ(s("csv"), csv.DefaultExt);
    EXPECT_EQ(s("CSV-Import"), csv.Title);
    EXPECT_EQ(dir, csv.InitialDir);
    EXPECT_TRUE(csv.FileName.isEmpty());

    ScriptedFileDialog list;
    form->pcImport->setCurrentIndex(TfrmImport::TabList);
    form->feImportFileBeforeDialog(list);
    EXPECT_EQ(s("Reelstacker 1.4 Datenbank (*.qxl)|*.qxl"), list.Filter);
    EXPECT_EQ(s("qxl"), list.DefaultExt);
    EXPECT_EQ(s("Import einer Reelstacker 1.x Datenbank"), list.Title);

    // A file chosen in another folder becomes the remembered import folder.
    const QString other = TestSupport::makeTempDir(QStringLiteral("import-other"));
    TestSupport::writeFile(other + QStringLiteral("x.qxl"), "$&$01:1\r\n$&$01:2\r\n");
    // The form builds its dialog through this factory, so the button click below runs the scripted
    // one.
    form->CreateFileDialog = [&]() {
        auto d = std::make_unique<ScriptedFileDialog>();
        d->answer = other + QStringLiteral("x.qxl");
        return d;
    };
    form->feImportFile->Button()->click();
    EXPECT_EQ(other + QStringLiteral("x.qxl"), form->feImportFile->Text());
    EXPECT_EQ(2, form->ImportedMovies().Count());
    // cleanPath hides the trailing separator that makeTempDir's path carries.
    EXPECT_EQ(QDir::cleanPath(other), QDir::cleanPath(settings->Folders[4].GetPath()));
}

TEST_F(ImportTest, WindowPlacementIsRemembered)
{
    // The fixture's form is freed so only the window built here uses the stored placement.
    form.reset();
    // The three values are state, width and height, as the checks after StoreSettings show.
    Settings()->ImportWindow = {1, 640, 480};
    TfrmImport again;
    EXPECT_EQ(QSize(640, 480), again.size());
    again.resize(700, 500);
    again.StoreSettings();
    EXPECT_EQ(1, Settings()->ImportWindow.State);
    EXPECT_EQ(700, Settings()->ImportWindow.Width);
    EXPECT_EQ(500, Settings()->ImportWindow.Height);
}

// --- covers ---

class ImportCoverTest : public ::testing::Test
{
protected:
    // The cover folder holds a picture, an upper-case name, a picture in a subfolder, a text file
    // and an empty file; geheim.jpg lies outside it.
    void SetUp() override
    {
        dir = TestSupport::makeTempDir(QStringLiteral("covers"));
        QDir(dir).mkpath(QStringLiteral("Cover/sub"));
        QDir(dir).mkpath(QStringLiteral("Katalog"));
        TestSupport::writeFile(dir + QStringLiteral("Cover/alien.jpg"), jpeg);
        TestSupport::writeFile(dir + QStringLiteral("Cover/BRAZIL.PNG"), "\x89PNG-data");
        TestSupport::writeFile(dir + QStringLiteral("Cover/sub/tief.gif"), "GIF89a");
        TestSupport::writeFile(dir + QStringLiteral("Cover/notiz.txt"), "kein Bild");
        TestSupport::writeFile(dir + QStringLiteral("Cover/leer.jpg"), QByteArray());
        TestSupport::writeFile(dir + QStringLiteral("geheim.jpg"), "outside");
        covers.CoverFolder = dir + QStringLiteral("Cover");
        covers.CatalogFileName = dir + QStringLiteral("Katalog/filme.qxc");
    }
    QString dir;
    const QByteArray jpeg = QByteArray("\xFF\xD8\xFF\xE0JFIF-bytes");
    TImportCovers covers;
};

TEST_F(ImportCoverTest, StoreInCatalogue)
{
    TMovie a;
    a.PictureFile = QStringLiteral("alien.jpg");
    covers.ImportCover(a);
    // In the default mode the file's bytes move into the film and only the lower-cased extension
    // stays as the name.
    EXPECT_EQ(s(".jpg"), a.PictureFile);
    EXPECT_EQ(jpeg, a.Picture);

    TMovie b;
    b.PictureFile = QStringLiteral("BRAZIL.PNG");
    covers.ImportCover(b);
    EXPECT_EQ(s(".png"), b.PictureFile); // lower case

    TMovie c;
    // Backslashes are taken as folder separators.
    c.PictureFile = QStringLiteral("sub\\tief.gif"); // Windows separators
    covers.ImportCover(c);
    EXPECT_EQ(s(".gif"), c.PictureFile);
    EXPECT_EQ(QByteArray("GIF89a"), c.Picture);

    TMovie empty;
    // An empty file counts as unreadable, so both name and picture are dropped.
    empty.PictureFile = QStringLiteral("leer.jpg"); // unreadable: no cover at all
    covers.ImportCover(empty);
    EXPECT_TRUE(empty.PictureFile.isEmpty());
    EXPECT_FALSE(empty.HasPicture());

    TMovie text;
    text.PictureFile = QStringLiteral("notiz.txt"); // no picture: stays linked by its path
    covers.ImportCover(text);
    EXPECT_EQ(dir + QStringLiteral("Cover/notiz.txt"), text.PictureFile);
    EXPECT_FALSE(text.HasPicture());
}

TEST_F(ImportCoverTest, NamesWithoutAFileBelowTheCoverFolderStayLinked)
{
    // A missing file, an absolute path, names climbing out with "..", a drive path and a folder
    // name all fail to resolve to a file below the cover folder, so each is kept unchanged.
    for (const QString &name : {QStringLiteral("fehlt.jpg"), dir + QStringLiteral("Cover/alien.jpg"),
                                QStringLiteral("../geheim.jpg"), QStringLiteral("sub/../../geheim.jpg"),
                                QStringLiteral("C:\\Filme\\alien.jpg"), QStringLiteral("sub")}) {
        TMovie m;
        m.PictureFile = name;
        covers.ImportCover(m);
        EXPECT_EQ(name, m.PictureFile);
        EXPECT_FALSE(m.HasPicture()) << name.toStdString();
    }
    // A link below the cover folder that leads out of it is no cover there.
    ASSERT_TRUE(QFile::link(dir + QStringLiteral("geheim.jpg"), dir + QStringLiteral("Cover/link.jpg")));
    TMovie linked;
    linked.PictureFile = QStringLiteral("link.jpg");
    covers.ImportCover(linked);
    EXPECT_EQ(s("link.jpg"), linked.PictureFile);
    EXPECT_FALSE(linked.HasPicture());

    // With no cover folder set the name is never resolved.
    TImportCovers none; // no cover folder
    TMovie m;
    m.PictureFile = QStringLiteral("alien.jpg");
    none.ImportCover(m);
    EXPECT_EQ(s("alien.jpg"), m.PictureFile);
}

TEST_F(ImportCoverTest, CopyBesideTheCatalogue)
{
    // In this mode the file is copied beside the catalogue file, keeping its path below the cover
    // folder.
    covers.CoverMode = TImportCovers::CatalogFolder;
    TestSupport::writeFile(dir + QStringLiteral("Katalog/BRAZIL.PNG"), "schon da");
    TMovie a;
    a.PictureFile = QStringLiteral("alien.jpg");
    a.Picture = "alt";
    covers.ImportCover(a);
    EXPECT_EQ(dir + QStringLiteral("Katalog/alien.jpg"), a.PictureFile);
    // The copy is linked by its path, so the picture bytes held before are dropped.
    EXPECT_FALSE(a.HasPicture());
    EXPECT_EQ(jpeg, TestSupport::readFile(dir + QStringLiteral("Katalog/alien.jpg")));

    TMovie b;
    b.PictureFile = QStringLiteral("BRAZIL.PNG");
    covers.ImportCover(b);
    EXPECT_EQ(dir + QStringLiteral("Katalog/BRAZIL.PNG"), b.PictureFile);
    // An existing file of that name is linked to, not overwritten.
    EXPECT_EQ(QByteArray("schon da"), TestSupport::readFile(b.PictureFile)); // not overwritten

    TMovie c;
    c.PictureFile = QStringLiteral("sub/tief.gif");
    covers.ImportCover(c);
    EXPECT_EQ(dir + QStringLiteral("Katalog/sub/tief.gif"), c.PictureFile);
    EXPECT_TRUE(QFileInfo::exists(c.PictureFile));
}

TEST_F(ImportCoverTest, CopyIntoAFolderResolvedWithoutChangingTheCurrentFolder)
{
    const QString before = QDir::currentPath();
    covers.CoverMode = TImportCovers::Folder;
    covers.BaseFolder = dir;
    // Both the cover folder and the target folder are relative and resolved against BaseFolder.
    covers.CoverFolder = QStringLiteral("Cover"); // relative to the imported file
    covers.SaveFolder = QStringLiteral("Ziel");
    TMovie a;
    a.PictureFile = QStringLiteral("alien.jpg");
    covers.ImportCover(a);
    EXPECT_EQ(dir + QStringLiteral("Ziel/alien.jpg"), a.PictureFile);
    EXPECT_EQ(jpeg, TestSupport::readFile(a.PictureFile));
    // The relative paths are resolved without changing the process's current folder.
    EXPECT_EQ(before, QDir::currentPath());

    covers.SaveFolder.clear(); // nowhere to copy to
    TMovie b;
    b.PictureFile = QStringLiteral("BRAZIL.PNG");
    covers.ImportCover(b);
    // With no target folder nothing is copied and the name stays as it was.
    EXPECT_EQ(s("BRAZIL.PNG"), b.PictureFile);
}

TEST_F(ImportCoverTest, WindowHandsItsChoicesToEveryImportedFilm)
{
    // The form needs settings; the block below frees it before they are cleared.
    SetSettings(std::make_unique<TSettings>());
    RecordingBox box;
    {
        TfrmImport form;
        form.MessageBox = &box;
        TestSupport::writeFile(dir + QStringLiteral("liste.csv"), "1;alien.jpg\n2;fehlt.jpg\n");
        form.deCoverpfad->SetText(dir + QStringLiteral("Cover"));
        // The CSV tab is the one shown at start, so setting the name reads the file as CSV.
        form.feImportFile->SetText(dir + QStringLiteral("liste.csv"));
        form.asgImportCSVComboChange(0, QStringLiteral("Nummer"));
        form.asgImportCSVComboChange(1, QStringLiteral("Cover"));
        form.CatalogFileName = covers.CatalogFileName;
        // With a catalogue name set, the catalogue folder mode is used for every film imported.
        form.rbCoverKatalog->setChecked(true);
        form.btn3Click();
        ASSERT_EQ(2, form.ImportedMovies().Count());
        EXPECT_EQ(dir + QStringLiteral("Katalog/alien.jpg"), form.ImportedMovies()[0]->PictureFile);
        // The second film's cover file does not exist, so its name stays linked unchanged.
        EXPECT_EQ(s("fehlt.jpg"), form.ImportedMovies()[1]->PictureFile);
    }
    SetSettings(nullptr);
}

} // namespace
