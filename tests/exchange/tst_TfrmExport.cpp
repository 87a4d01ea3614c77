/*
 * Checks the export window TfrmExport on a small catalogue. It covers stored settings, the column
 * picker buttons, CSV export with sorting and the warning about lost text, error reports, HTML
 * export from the template editors, the colour panel size and a modal run. The fixture installs
 * fresh settings and a dialog whose save dialogs answer with the path in answer and log into
 * record, and whose message boxes go to a recording box. A test sets answer and the chosen
 * columns, calls btn3Click to export, and then checks the returned flag, the written file, the
 * catalogue order and the recorded messages.
 */
#include "core/Cp1252.h"
#include "core/FieldTables.h"
#include "core/TMovieList.h"
#include "core/TSettings.h"
#include "exchange/HtmlColorTable.h"
#include "exchange/TfrmExport.h"
#include "exchange/TfrmHtmlTemplate.h"
#include "kit/TColumnPicker.h"
#include "kit/TCorelButton.h"

#include "ExportTestHelpers.h"
#include "TestSupport.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <Qsci/qsciscintilla.h>
#include <gtest/gtest.h>

using namespace TestSupport;
using ExportTest::DialogRecord;
using ExportTest::ScriptedDialog;

namespace {

class ExportWindowTest : public ::testing::Test
{
protected:
    // Settings are installed before the dialog is made, because the window reads its size and
    // values from them at construction. Folder slot 2 remembers dir, and the save dialog starts
    // there.
    void SetUp() override
    {
        settings = SetSettings(std::make_unique<TSettings>());
        settings->CsvDelimiter = QStringLiteral("|");
        settings->CsvReplaceDelimiter = QStringLiteral("/");
        settings->CsvColumnTitles = true;
        settings->CopyPictures = false;
        settings->ExportWindow = TWindowSetting{1, 700, 500};
        settings->LineBreak = QStringLiteral("<br>");
        dir = makeTempDir(QStringLiteral("window"));
        settings->Folders[2].Kind = fkRemember;
        settings->Folders[2].Path = dir;
        ExportTest::fillCatalog(movies);
        dlg = std::make_unique<TfrmExport>();
        dlg->SetMessageBox(&box);
        dlg->CatalogMovies = &movies;
        // The lambda reads answer each time a save dialog is requested, so a test can change it
        // between exports. An empty answer cancels the dialog.
        dlg->SaveDialogFactory = [this] { return std::make_unique<ScriptedDialog>(answer, &record); };
    }
    void TearDown() override
    {
        // The dialog is destroyed while the settings it was built from are still installed.
        dlg.reset();
        SetSettings(nullptr);
    }
    // ClearAndSelect leaves exactly this one row selected, because the picker buttons act on the
    // selection.
    void select(QListWidget *list, int row) { list->setCurrentRow(row, QItemSelectionModel::ClearAndSelect); }
    // Adds fields by name, looking each one up in the current available list, because indexes
    // shift after every add.
    void choose(const QStringList &names)
    {
        for (const QString &n : names) {
            select(dlg->lbAllColumns, int(dlg->Picker->Available().indexOf(n)));
            dlg->sbAddClick();
        }
    }

    TSettings *settings = nullptr;
    QString dir;
    TMovieList movies;
    std::unique_ptr<TfrmExport> dlg;
    ExportTest::RecordingBox box;
    DialogRecord record;
    QString answer;
};

TEST_F(ExportWindowTest, OpensWithStoredSettingsAndStoresThemOnClose)
{
    EXPECT_EQ(QStringLiteral("Export"), dlg->windowTitle());
    EXPECT_EQ(QStringLiteral("Hilfe"), dlg->btn1->text());
    EXPECT_EQ(QStringLiteral("Schliessen"), dlg->btn2->text());
    EXPECT_EQ(QStringLiteral("Exportieren"), dlg->btn3->text());
    EXPECT_EQ(7000, dlg->property("HelpContext").toInt());
    EXPECT_EQ(dlg->tsCSVExport, dlg->pgcExport->currentWidget());
    EXPECT_EQ(QSize(700, 500), dlg->size());
    EXPECT_EQ(FieldNames(), dlg->Picker->Available());
    EXPECT_EQ(0, dlg->lbSelectedColumns->count());
    EXPECT_EQ(QStringLiteral("|"), dlg->edtCSVDelimiter->text());
    EXPECT_EQ(QStringLiteral("/"), dlg->edtCSVReplaceDelimiter->text());
    EXPECT_TRUE(dlg->cbCSVColumnTitles->isChecked());
    EXPECT_FALSE(dlg->cbSaveCover->isChecked());
    EXPECT_EQ(0, dlg->ExportSelectIndex());
    EXPECT_EQ(0, dlg->SortierungIndex());

    dlg->edtCSVDelimiter->setText(QStringLiteral(";"));
    dlg->cbCSVColumnTitles->setChecked(false);
    dlg->cbSaveCover->setChecked(true);
    dlg->resize(640, 480);
    // FormClose writes the edited values and the window size back to the settings. State stays 1
    // as given in SetUp.
    dlg->FormClose();
    EXPECT_EQ(QStringLiteral(";"), settings->CsvDelimiter);
    EXPECT_FALSE(settings->CsvColumnTitles);
    EXPECT_FALSE(settings->CopyPictures); // the cover box is not stored
    EXPECT_EQ(1, settings->ExportWindow.State);
    EXPECT_EQ(640, settings->ExportWindow.Width);
    EXPECT_EQ(480, settings->ExportWindow.Height);
}

TEST_F(ExportWindowTest, ColumnLists)
{
    // Adding takes the selected field and selects the one now at its place.
    select(dlg->lbAllColumns, 2);
    dlg->sbAddClick();
    EXPECT_EQ(QStringList{QStringLiteral("Titel")}, dlg->Picker->Chosen());
    EXPECT_EQ(2, TColumnPicker::SelectedRow(dlg->lbAllColumns));
    EXPECT_EQ(QStringLiteral("Originaltitel"), dlg->lbAllColumns->item(2)->text());
    // The last field: the new last one is selected.
    select(dlg->lbAllColumns, dlg->lbAllColumns->count() - 1);
    // The click adds the selected last field, Cover vorhanden, and the new last row becomes
    // selected.
    dlg->lbAllColumnsClick();
    EXPECT_EQ(dlg->lbAllColumns->count() - 1, TColumnPicker::SelectedRow(dlg->lbAllColumns));
    EXPECT_EQ(QStringLiteral("Cover vorhanden"), dlg->lbSelectedColumns->item(1)->text());
    // Without a selection nothing moves.
    dlg->lbAllColumns->clearSelection();
    dlg->sbAddClick();
    EXPECT_EQ(2, dlg->lbSelectedColumns->count());

    select(dlg->lbAllColumns, 0); // Nummer
    dlg->sbAddClick();
    select(dlg->lbSelectedColumns, 2);
    // Nummer joined at row 2. Two moves up take it to row 0, and the third move does nothing.
    dlg->spUpClick();
    dlg->spUpClick();
    dlg->spUpClick(); // already first
    EXPECT_EQ((QStringList{"Nummer", "Titel", "Cover vorhanden"}), dlg->Picker->Chosen());
    EXPECT_EQ(0, TColumnPicker::SelectedRow(dlg->lbSelectedColumns));
    // Moving down swaps Nummer with Titel, and the selection follows Nummer to row 1.
    dlg->sbDownClick();
    EXPECT_EQ((QStringList{"Titel", "Nummer", "Cover vorhanden"}), dlg->Picker->Chosen());
    EXPECT_EQ(1, TColumnPicker::SelectedRow(dlg->lbSelectedColumns));

    // Removing goes to the end of the available fields, not to the old place.
    dlg->sbRemoveClick();
    EXPECT_EQ(QStringLiteral("Nummer"), dlg->Picker->Available().last());
    // Remove all and add all move every one of the FieldCount fields across.
    dlg->sbRemoveAllClick();
    EXPECT_EQ(0, dlg->lbSelectedColumns->count());
    EXPECT_EQ(FieldCount, dlg->lbAllColumns->count());
    dlg->sbAddAllClick();
    EXPECT_EQ(0, dlg->lbAllColumns->count());
    EXPECT_EQ(FieldCount, dlg->lbSelectedColumns->count());
}

TEST_F(ExportWindowTest, CsvExportSortsTheCatalogueInPlace)
{
    choose({QStringLiteral("Nummer"), QStringLiteral("Titel")});
    // Sort index 1 puts the catalogue in the order Alien, Tom & Jerry, Zorro before writing.
    dlg->SetSortierungIndex(1);
    answer = dir + QStringLiteral("sub/") + QStringLiteral("liste.csv");
    QDir().mkpath(dir + QStringLiteral("sub"));
    EXPECT_TRUE(dlg->btn3Click());
    EXPECT_EQ(1, record.runs);
    EXPECT_EQ(QStringLiteral("als CSV exportieren"), record.title);
    EXPECT_EQ(QStringLiteral("CSV Datei (*.csv, *.txt)|*.csv;*.txt"), record.filter);
    EXPECT_EQ(QStringLiteral("csv"), record.defaultExt);
    EXPECT_EQ(dir, record.initialDir);
    // The folder of the chosen file is remembered.
    EXPECT_EQ(QDir(dir + QStringLiteral("sub")).absolutePath(), settings->Folders[2].Path);
    EXPECT_EQ(answer, dlg->ExportFileName);
    // The column titles come first, then one row per film, each ended by CRLF. The ';' in a title
    // stays as it is because '|' is the delimiter.
    EXPECT_EQ(QByteArray("Nummer|Titel\r\n1|Alien; Teil 1\r\n2|Tom & Jerry <Spezial>\r\n3|Zorro\r\n"),
              readFile(answer));
    // The catalogue keeps the order of the export.
    EXPECT_EQ((QStringList{"Alien; Teil 1", "Tom & Jerry <Spezial>", "Zorro"}), ExportTest::titles(movies));

    dlg->SetSortierungIndex(0);
    // Alien, now first, gets number 9. Sorting by index 0 then gives Tom & Jerry (2), Zorro (3),
    // Alien (9), which puts Nummer 9 at index 2.
    movies[0]->Nummer = 9;
    EXPECT_TRUE(dlg->btn3Click());
    EXPECT_EQ(QStringLiteral("Tom & Jerry <Spezial>"), movies[0]->Titel());
    EXPECT_EQ(9, movies[2]->Nummer);
    EXPECT_TRUE(box.texts.isEmpty());
}

TEST_F(ExportWindowTest, CsvExportAsksBeforeLosingTextOfTheChosenColumns)
{
    // Cyrillic text has no Windows-1252 form, so exporting it loses characters.
    movies[1]->SetInhalt(QString::fromUtf8("Москва"));
    answer = dir + QStringLiteral("liste.csv");
    // A column without such text asks nothing.
    choose({QStringLiteral("Nummer"), QStringLiteral("Titel")});
    EXPECT_TRUE(dlg->btn3Click());
    EXPECT_TRUE(box.texts.isEmpty());

    // With Inhalt chosen, the dialog asks first. Answer 2 (Nein) cancels, and no file is written.
    choose({QStringLiteral("Inhalt")});
    QFile::remove(answer);
    box.answer = 2;
    EXPECT_FALSE(dlg->btn3Click());
    ASSERT_EQ(1, box.texts.size());
    EXPECT_EQ(3, box.kinds.first());
    EXPECT_EQ((QList<QVariant>{QStringLiteral("&Ja"), QStringLiteral("&Nein")}), box.lastButtons);
    EXPECT_TRUE(box.texts.first().contains(QStringLiteral("Film 1 \"Alien; Teil 1\": Inhalt")))
        << box.texts.first().toStdString();
    EXPECT_TRUE(box.texts.first().endsWith(QStringLiteral("Trotzdem exportieren?")));
    EXPECT_FALSE(QFile::exists(answer));

    // Answer 1 (Ja) exports anyway, and each of the six lost characters becomes '?'.
    box.answer = 1;
    EXPECT_TRUE(dlg->btn3Click());
    EXPECT_TRUE(readFile(answer).contains("??????"));
}

TEST_F(ExportWindowTest, CancelledDialogExportsNothing)
{
    // An empty answer cancels the save dialog. The catalogue is not re-sorted, so Zorro stays
    // first.
    answer.clear();
    EXPECT_FALSE(dlg->btn3Click());
    EXPECT_EQ(1, record.runs);
    EXPECT_EQ(QStringLiteral("Zorro"), movies[0]->Titel());
}

TEST_F(ExportWindowTest, UnwritableTargetIsReported)
{
    choose({QStringLiteral("Titel")});
    // The folder does not exist, so writing fails, and an error box with one OK button reports the
    // native path.
    answer = dir + QStringLiteral("fehlt/liste.csv");
    EXPECT_FALSE(dlg->btn3Click());
    ASSERT_EQ(1, box.texts.size());
    EXPECT_EQ(1, box.kinds.first());
    EXPECT_EQ(QList<QVariant>{QStringLiteral("&OK")}, box.lastButtons);
    EXPECT_TRUE(box.texts.first().startsWith(
        QStringLiteral("Die Datei \"%1\" kann nicht gespeichert werden: ").arg(QDir::toNativeSeparators(answer))));

    // The HTML page fails the same way with the same answer and adds a second message.
    dlg->pgcExport->setCurrentWidget(dlg->tsHTMLExport);
    dlg->HtmlTemplate->amGesamt->setText(QStringLiteral("<p>x</p>"));
    EXPECT_FALSE(dlg->btn3Click());
    EXPECT_EQ(2, box.texts.size());
}

TEST_F(ExportWindowTest, HtmlExportUsesTheEditorsAsTheyStand)
{
    settings->AddZeroes = true;
    settings->ExpFileStyle = 3;
    settings->ExpFileExt = QStringLiteral(".htm");
    // The dialog is made again so that it picks up AddZeroes, file style 3 and ".htm".
    dlg = std::make_unique<TfrmExport>(); // the name style is taken when the window is made
    dlg->SetMessageBox(&box);
    dlg->CatalogMovies = &movies;
    dlg->CatalogFileName = dir + QStringLiteral("Filme.qxc");
    dlg->SaveDialogFactory = [this] { return std::make_unique<ScriptedDialog>(answer, &record); };
    // Zorro becomes 120, so the detail names pad the shorter numbers with zeroes: 001.htm,
    // 002.htm, 120.htm.
    movies[0]->Nummer = 120;

    dlg->pgcExport->setCurrentWidget(dlg->tsHTMLExport);
    TfrmHtmlTemplate *page = dlg->HtmlTemplate;
    page->ActionFileNewExecute();
    // Colour 1 of the new template is set to Red, which is what $$COLOR1 turns into.
    page->ValueListEditorFull->SetValue(0, QStringLiteral("Red"));
    // $$DATEINAME gives the catalogue's file name. The part between $$FILM_ANFANG and $$FILM_ENDE
    // repeats once per film and links its detail file.
    page->amGesamt->setText(QStringLiteral("<h1 style=\"color:$$COLOR1\">$$DATEINAME</h1>\r\n"
                                           "$$FILM_ANFANG<a href=\"$$FILM_DETAILDATEINAME\">$$FILM_TITEL</a>\r\n"
                                           "$$FILM_ENDE"));
    page->amDetail->setText(QStringLiteral("$$FILM_NUMMER $$FILM_KOMMENTAR"));
    answer = dir + QStringLiteral("Index.html");
    EXPECT_TRUE(dlg->btn3Click());
    EXPECT_EQ(QStringLiteral("als HTML exportieren"), record.title);
    EXPECT_EQ(QStringLiteral("%.3d"), dlg->NumberFormat());
    EXPECT_EQ(QDir::toNativeSeparators(dir) + QStringLiteral("%.3d.htm"), dlg->DetailNamePattern());
    // The overview file is written as Windows-1252 and decoded for the comparison. Films follow
    // number order: 1, 2, 120.
    EXPECT_EQ(QStringLiteral("<h1 style=\"color:Red\">Filme.qxc</h1>\r\n"
                             "<a href=\"001.htm\">Alien; Teil 1</a>\r\n"
                             "<a href=\"002.htm\">Tom & Jerry <Spezial></a>\r\n"
                             "<a href=\"120.htm\">Zorro</a>\r\n\r\n\r\n"),
              Cp1252::decode(readFile(answer)));
    // Every line of the editor ends with its break, the last one too.
    EXPECT_EQ(QByteArray("001 Zeile eins<br>Zeile \"zwei\"\r\n\r\n"), readFile(dir + QStringLiteral("001.htm")));

    // "nur Gesamtliste"
    QFile::remove(dir + QStringLiteral("001.htm"));
    // Export choice 1 writes only the overview, so 001.htm is not created again.
    dlg->SetExportSelectIndex(1);
    EXPECT_TRUE(dlg->btn3Click());
    EXPECT_FALSE(QFile::exists(dir + QStringLiteral("001.htm")));
    EXPECT_TRUE(box.texts.isEmpty());
}

// At the window's first size the colour panel shows all nine colours of a
// new template without scrolling.
TEST_F(ExportWindowTest, NineColoursFitTheColourPanel)
{
    dlg->resize(675, 475);
    dlg->pgcExport->setCurrentWidget(dlg->tsHTMLExport);
    dlg->show();
    // The window must be shown and exposed, and events processed after the new template, before
    // the table's layout and scroll range are final.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));
    dlg->HtmlTemplate->ActionFileNewExecute();
    QApplication::processEvents();
    HtmlColorTable *table = dlg->HtmlTemplate->ValueListEditorFull;
    ASSERT_EQ(table->rowCount(), 9);
    // A scroll range maximum of 0 means all nine rows fit without scrolling.
    EXPECT_EQ(table->verticalScrollBar()->maximum(), 0);
    EXPECT_FALSE(table->verticalScrollBar()->isVisible());
}

TEST_F(ExportWindowTest, ModalRunClosesWithSchliessen)
{
    // The click is queued so that it runs inside Execute's modal loop, where Schliessen ends the
    // run with result 1.
    QTimer::singleShot(0, dlg.get(), [this] { dlg->btn2->click(); });
    // Execute also keeps the catalogue and its file name, and it stores the window state on close.
    EXPECT_EQ(1, dlg->Execute(&movies, QStringLiteral("/x/Filme.qxc")));
    EXPECT_EQ(&movies, dlg->CatalogMovies);
    EXPECT_EQ(QStringLiteral("/x/Filme.qxc"), dlg->CatalogFileName);
    EXPECT_EQ(1, settings->ExportWindow.State);
}

}
