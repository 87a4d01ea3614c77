/*
 * Tests of the print window. Each test starts with an emptied Templates folder under AppDir, a
 * fresh settings object, and a message box and report error box that record what they are asked to
 * show. It also gets a catalogue of three films numbered 3, 1, 2 and titled "Film C", "Film A",
 * "Film B". writeListTemplate saves a small report through the engine itself, and open() wires a
 * window to the catalogue and shows it without a modal loop. preparedTexts then reads the memo
 * texts off the prepared pages, so each test can check which records the selected template
 * produced, and in which order.
 */
#include "core/AppDir.h"
#include "core/IMessageBox.h"
#include "core/TMovieList.h"
#include "core/TSettings.h"
#include "exchange/TfrmPrint.h"
#include "kit/TCorelButton.h"
#include "preview/TfrPreview.h"
#include "report/IReportErrorBox.h"
#include "report/TfrMemoView.h"
#include "report/TfrPictureView.h"
#include "report/TfrReport.h"
#include "tests/support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QRadioButton>
#include <QSplitter>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Keeps every text and kind passed to Execute and answers 1 each time, so tests can count and read
// the window's messages without a dialog.
struct RecordingBox : IMessageBox {
    QStringList Texts;
    QList<int> Kinds;
    int Execute(const QString &text, int kind, const QList<QVariant> &) override
    {
        Texts << text;
        Kinds << kind;
        return 1;
    }
};

// Collects the report engine's error messages. Tests compare their count with the message box's to
// tell whether the engine or the window reported a failure.
struct RecordingErrors : IReportErrorBox {
    QStringList Messages;
    void ShowError(const QString &message) override { Messages << message; }
};

// The trailing slash lets file names be appended directly, as the expected window titles and
// designer arguments assume.
QString templates() { return AppDir() + QStringLiteral("Templates/"); }

// A list template: "[_Titel]" in the page header, "[Titel] [DiskNr]" per
// record, optionally a cover picture per record.
void writeListTemplate(const QString &fileName, bool withCover = false)
{
    // The template is built and saved by the engine itself, so the file is one the engine can read
    // back; the failed-load test spoils copies of these saved bytes.
    TfrReport r;
    TfrPage *page = r.AddPage();
    // Printed once per page; the tests expect "[_Titel]" to give the first printed record's title,
    // e.g. "Erster: Film A" when sorted by number.
    TfrBand *header = page->AddBand(TfrBandType::PageHeader, 10);
    auto head = std::make_unique<TfrMemoView>();
    head->Rect = QRectF(0, 0, 100, 8);
    head->Memo = QStringList{QStringLiteral("Erster: [_Titel]")};
    header->AddObject(std::move(head));
    // One band per record: "[Titel] [DiskNr]" gives "Film A 0" for a film printed whole and "Film
    // A 1", "Film A 2" for each disk of a two-disk film.
    TfrBand *data = page->AddBand(TfrBandType::MasterData, 6);
    auto m = std::make_unique<TfrMemoView>();
    m->Rect = QRectF(0, 0, 100, 6);
    m->Memo = QStringList{QStringLiteral("[Titel] [DiskNr]")};
    data->AddObject(std::move(m));
    if (withCover) {
        auto p = std::make_unique<TfrPictureView>();
        p->Rect = QRectF(110, 0, 20, 6);
        // The picture takes the record's cover, which the cover tests expect to be read from the
        // film's PictureFile in the catalogue's folder.
        p->Memo = QStringList{QStringLiteral("[Cover]")};
        data->AddObject(std::move(p));
    }
    r.SaveToFile(fileName);
}

// Walks every prepared page in order and keeps only memo objects, joining multi-line memos with
// newlines; pictures are skipped, so the list is the header text followed by one entry per record.
QStringList preparedTexts(const TfrReport &report)
{
    QStringList out;
    const TfrPreparedPages &pages = report.PreparedPages();
    for (int i = 0; i < pages.Count(); ++i)
        for (const auto &v : pages.Page(i)->Objects)
            if (v->Kind() == TfrViewKind::Memo)
                out << v->Memo.join(QLatin1Char('\n'));
    return out;
}

// Only column 0, the caption; column 1 holds the template's full path.
QStringList captions(const QTreeWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        out << list->topLevelItem(i)->text(0);
    return out;
}

struct PrintFixture : ::testing::Test {
    RecordingBox box;
    RecordingErrors errors;
    TMovieList catalog;
    // Filling the template list makes the Templates folder current (checked below), so TearDown
    // restores the directory the test started in.
    QString before = QDir::currentPath();

    void SetUp() override
    {
        QDir(templates()).removeRecursively();
        QDir().mkpath(templates());
        // No designer beside the program unless a test writes one, so the missing-designer case
        // sees none.
        QFile::remove(AppDir() + QStringLiteral("QXReport"));
        // The box lives in the fixture, so TearDown unsets it before the fixture is destroyed.
        SetFrmMessageBox(&box);
        SetSettings(std::make_unique<TSettings>());
        // Added out of number order, so a print sorted by number (choice 0) differs from catalogue
        // order; 'A' + n - 1 titles number 1 "Film A".
        for (int n : {3, 1, 2}) {
            TMovie *m = catalog.AddNew();
            m->Nummer = n;
            m->SetTitel(QStringLiteral("Film %1").arg(QChar(u'A' + n - 1)));
        }
    }
    void TearDown() override
    {
        SetFrmMessageBox(nullptr);
        SetSettings(nullptr);
        QDir::setCurrent(before);
    }

    // A print window shown without its modal loop, as Execute would show it.
    std::unique_ptr<TfrmPrint> open(const QString &catalogFile = QString())
    {
        // The error box is set before any template loads, so engine failures land in errors;
        // waiting for exposure gives the widgets real visibility and geometry.
        auto w = std::make_unique<TfrmPrint>();
        w->frReport1->SetErrorBox(&errors);
        w->CatalogMovies = &catalog;
        w->CatalogFileName = catalogFile;
        w->FillTemplateList();
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        return w;
    }
};

} // namespace

TEST_F(PrintFixture, TemplateListHoldsPlainReportFilesSortedByCaption)
{
    // Expected to be listed: only regular files with the suffix frf in any case, captioned without
    // the suffix. Hidden ".versteckt.frf", "notiz.txt" and the folder "ordner.frf" are dropped.
    for (const char *name : {"b.frf", "Adressen.frf", "c.FRF", "notiz.txt", ".versteckt.frf"})
        TestSupport::writeFile(templates() + QLatin1String(name), "x");
    QDir().mkpath(templates() + QStringLiteral("ordner.frf"));

    TfrmPrint w;
    w.FillTemplateList();
    EXPECT_EQ(captions(w.LvScripts), QStringList({"Adressen", "b", "c"}));
    EXPECT_EQ(w.LvScripts->topLevelItem(0)->text(1), templates() + QStringLiteral("Adressen.frf"));
    // Filling the list leaves the Templates folder as the current directory.
    EXPECT_EQ(QDir::current().absolutePath() + QLatin1Char('/'), QDir(templates()).absolutePath() + QLatin1Char('/'));
    EXPECT_EQ(w.LvScripts->headerItem()->text(0), QStringLiteral("Verfügbare Templates"));
}

// Umlauts sort beside their base letters also where the system names no
// language (the tests run under the "C" locale).
TEST_F(PrintFixture, TemplateListSortsUmlautsBesideTheirBaseLetters)
{
    // A plain code-point order would put "adressen" after the capitals and "Ärger" and "Übersicht"
    // after "Zettel"; the expected order ignores case and files umlauts with their base letters.
    for (const char *name : {"Zettel.frf", "Übersicht.frf", "adressen.frf", "Ärger.frf", "Verleih.frf"})
        TestSupport::writeFile(templates() + QString::fromUtf8(name), "x");
    TfrmPrint w;
    w.FillTemplateList();
    EXPECT_EQ(captions(w.LvScripts), QStringList({"adressen", "Ärger", "Übersicht", "Verleih", "Zettel"}));
}

TEST_F(PrintFixture, ShowingWithoutSelectionPreparesNoRecords)
{
    writeListTemplate(templates() + QStringLiteral("Liste.frf"));
    auto w = open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Drucken - <keine Vorlage gewählt>"));
    EXPECT_EQ(w->property("HelpContext").toInt(), 2000);
    EXPECT_EQ(w->edtZoom->text(), QStringLiteral("100 %"));
    EXPECT_DOUBLE_EQ(w->frPreview1->Zoom(), 100.0);
    EXPECT_TRUE(w->btn3->isVisible());
    EXPECT_EQ(w->btn3->text(), QStringLiteral("Drucken"));
    EXPECT_EQ(w->btn2->text(), QStringLiteral("Schliessen"));
    // With no template chosen nothing is prepared: neither the print list nor the dataset holds a
    // record.
    EXPECT_TRUE(w->PrintMovies->IsEmpty());
    EXPECT_EQ(w->frUserDataset1.RecordCount(), 0);
    // Both choice groups start on their first option: which films, and sorting by number.
    EXPECT_EQ(w->MovieIncludeIndex(), 0);
    EXPECT_EQ(w->SortByIndex(), 0);
}

TEST_F(PrintFixture, SelectingATemplatePreparesTheFilmsInTheChosenOrder)
{
    writeListTemplate(templates() + QStringLiteral("Liste.frf"));
    auto w = open();
    // Sorting by number gives 1 "Film A", 2 "Film B", 3 "Film C", though the catalogue holds C, A,
    // B; the title shows the template's full path.
    ASSERT_TRUE(w->SelectTemplate(QStringLiteral("Liste")));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Drucken - %1Liste.frf").arg(templates()));
    EXPECT_EQ(preparedTexts(*w->frReport1),
              QStringList({"Erster: Film A", "Film A 0", "Film B 0", "Film C 0"}));

    // A click on a sort choice refreshes; the catalogue keeps its order.
    catalog.Items(0)->SetTitel(QStringLiteral("Aaa"));
    // Item 0 is number 3, now "Aaa", so sorting by title puts it first and shifts "Film C" off the
    // end of the expected list.
    w->SetSortByIndex(1);
    w->ActionPreviewRefresh->trigger();
    EXPECT_EQ(preparedTexts(*w->frReport1), QStringList({"Erster: Aaa", "Aaa 0", "Film A 0", "Film B 0"}));
    // Sorting reorders only the films being printed; catalogue item 0 is still number 3.
    EXPECT_EQ(catalog.Items(0)->Nummer, 3);
}

// "Sortieren nach Titel" in the order every other text list follows: the
// user's, German where the system names none (the tests run under "C").
TEST_F(PrintFixture, SortingByTitlePutsUmlautsBesideTheirBaseLetters)
{
    writeListTemplate(templates() + QStringLiteral("Liste.frf"));
    // The first three films are renamed, three more are added with numbers 4 to 6; "Öl" sorts as
    // "ol", so it comes before "oma".
    const QStringList titles = {"Zorro", "Ärger", "apfel", "Öl", "oma", "Birne"};
    for (int i = 0; i < 3; ++i)
        catalog.Items(i)->SetTitel(titles[i]);
    for (int i = 3; i < titles.size(); ++i) {
        TMovie *m = catalog.AddNew();
        m->Nummer = i + 1;
        m->SetTitel(titles[i]);
    }
    auto w = open();
    // Set before selecting, so the very first preparation already sorts by title.
    w->SetSortByIndex(1);
    ASSERT_TRUE(w->SelectTemplate(QStringLiteral("Liste")));
    EXPECT_EQ(preparedTexts(*w->frReport1), QStringList({"Erster: apfel", "apfel 0", "Ärger 0", "Birne 0", "Öl 0",
                                                         "oma 0", "Zorro 0"}));
}

TEST_F(PrintFixture, SingleFilmWithDisksPrintsOneRecordPerDisk)
{
    writeListTemplate(templates() + QStringLiteral("Liste.frf"));
    // Item 1 is number 1, "Film A"; choice 1 prints only the current film, as one record per disk
    // numbered from 1, while the catalogue keeps its three films.
    catalog.Items(1)->IsCurrent = true;
    catalog.Items(1)->Disks = 2;
    auto w = open();
    w->SetMovieIncludeIndex(1);
    w->SelectTemplate(QStringLiteral("Liste"));
    EXPECT_EQ(preparedTexts(*w->frReport1), QStringList({"Erster: Film A", "Film A 1", "Film A 2"}));
    EXPECT_EQ(w->PrintMovies->Count(), 2);
    EXPECT_EQ(catalog.Count(), 3);
}

TEST_F(PrintFixture, TemplateThatCannotBeOpenedIsDeselected)
{
    writeListTemplate(templates() + QStringLiteral("Liste.frf"));
    auto w = open();
    // Removed after the list was filled, so the entry exists but the file cannot be opened; the
    // window reports through its own box with kind 1.
    QFile::remove(templates() + QStringLiteral("Liste.frf"));
    w->SelectTemplate(QStringLiteral("Liste"));
    ASSERT_EQ(box.Texts.size(), 1);
    EXPECT_TRUE(box.Texts.first().startsWith(QStringLiteral("Template zur Vorschau konnte nicht geladen werden: ")))
        << box.Texts.first().toStdString();
    EXPECT_EQ(box.Kinds.first(), 1);
    EXPECT_EQ(w->SelectedTemplate(), nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Drucken - <keine Vorlage gewählt>"));
    EXPECT_TRUE(w->PrintMovies->IsEmpty());
}

// A template that fails to load, in any way, leaves the window with no
// template at all: not the one shown before under the failed one's name.
// Picking a good template afterwards works as before.
TEST_F(PrintFixture, FailedLoadLeavesNoTemplateToShowOrPrint)
{
    // The first three cases spoil the content, so the engine reports through its error box; the
    // last two leave nothing readable, so the window's box reports. Every case shows the good
    // template first, so any leftover of it would show.
    const QString good = templates() + QStringLiteral("Liste.frf");
    const QString bad = templates() + QStringLiteral("Kaputt.frf");
    writeListTemplate(good);
    const QByteArray goodBytes = TestSupport::readFile(good);
    const struct {
        const char *what;
        std::function<void()> spoil; // after the list was filled
        bool engineReports;          // the engine's box, else the window's
    } cases[] = {
        {"no template at all", [&] { TestSupport::writeFile(bad, "kein Bericht"); }, true},
        {"XML cut off", [&] { TestSupport::writeFile(bad, goodBytes.left(goodBytes.size() / 2)); }, true},
        {"band type that does not exist",
         [&] {
             QByteArray bytes = goodBytes;
             bytes.replace("type=\"MasterData\"", "type=\"Gibtsnicht\"");
             // The replacement must change the bytes, or this case would load a valid template.
             ASSERT_NE(bytes, goodBytes);
             TestSupport::writeFile(bad, bytes);
         },
         true},
        {"missing", [&] { QFile::remove(bad); }, false},
        {"not a file", [&] { QFile::remove(bad); QDir().mkpath(bad); }, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(bad);
        QDir(bad).removeRecursively();
        // A plain file under the bad name before open() puts "Kaputt" in the list; each case's
        // spoil runs afterwards.
        TestSupport::writeFile(bad, "x");
        box.Texts.clear();
        errors.Messages.clear();
        auto w = open();
        c.spoil();

        ASSERT_TRUE(w->SelectTemplate(QStringLiteral("Liste")));
        // The preview really had pages before the failed load, so the zero checks below are
        // meaningful.
        ASSERT_GT(w->frPreview1->AllPages(), 0);
        // SelectTemplate returns true here although the load fails; selection, title, report,
        // prepared pages and preview are then all expected to be empty.
        ASSERT_TRUE(w->SelectTemplate(QStringLiteral("Kaputt")));

        EXPECT_EQ(errors.Messages.size(), c.engineReports ? 1 : 0);
        EXPECT_EQ(box.Texts.size(), c.engineReports ? 0 : 1);
        EXPECT_EQ(w->SelectedTemplate(), nullptr);
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Drucken - <keine Vorlage gewählt>"));
        EXPECT_EQ(w->frReport1->PageCount(), 0);
        EXPECT_EQ(w->frReport1->PreparedPages().Count(), 0);
        EXPECT_EQ(w->frPreview1->AllPages(), 0);
        EXPECT_TRUE(w->PrintMovies->IsEmpty());

        // "Drucken" opens no print dialog, and there is nothing for a PDF.
        bool dialogShown = false;
        // A zero-delay timer also fires inside any modal loop the print command opens, so it
        // records and closes a dialog if one appears; otherwise it runs at processEvents.
        QTimer::singleShot(0, [&] {
            if (QWidget *dlg = QApplication::activeModalWidget()) {
                dialogShown = true;
                dlg->close();
            }
        });
        w->ActionPrint->trigger();
        QApplication::processEvents();
        EXPECT_FALSE(dialogShown);
        // The job title is set only when printing starts (see the later print test), so an empty
        // title shows no print began.
        EXPECT_TRUE(w->frReport1->Title.isEmpty());
        const QString pdf = TestSupport::makeTempDir(QStringLiteral("pdf")) + QStringLiteral("leer.pdf");
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        // Both printing the preview and exporting a PDF are expected to refuse with nothing
        // loaded.
        EXPECT_FALSE(w->frPreview1->PrintTo(printer));
        EXPECT_FALSE(w->frReport1->ExportToPdf(pdf));

        ASSERT_TRUE(w->SelectTemplate(QStringLiteral("Liste")));
        EXPECT_EQ(preparedTexts(*w->frReport1),
                  QStringList({"Erster: Film A", "Film A 0", "Film B 0", "Film C 0"}));
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Drucken - %1").arg(good));
        // Picking the good template raises no new message: exactly one report, from the failed
        // load, stays counted.
        EXPECT_EQ(errors.Messages.size() + box.Texts.size(), 1);
    }
}

TEST_F(PrintFixture, LinkedCoversResolveAgainstTheCatalogueFolder)
{
    writeListTemplate(templates() + QStringLiteral("Cover.frf"), true);
    // Covers are relative names ("a.png") in the catalogue's folder; an 8 × 4 picture on each of
    // the three records shows they were read from there.
    const QString folder = TestSupport::makeTempDir(QStringLiteral("katalog"));
    QImage image(8, 4, QImage::Format_RGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(folder + QStringLiteral("a.png")));
    for (const TMoviePtr &m : catalog)
        m->PictureFile = QStringLiteral("a.png");
    auto w = open(folder + QStringLiteral("filme.qxc"));
    w->SelectTemplate(QStringLiteral("Cover"));
    EXPECT_TRUE(errors.Messages.isEmpty()) << errors.Messages.join('\n').toStdString();
    int pictures = 0;
    for (const auto &v : w->frReport1->PreparedPages().Page(0)->Objects)
        if (v->Kind() == TfrViewKind::Picture) {
            EXPECT_EQ(static_cast<TfrPictureView *>(v.get())->Picture.size(), QSize(8, 4));
            ++pictures;
        }
    EXPECT_EQ(pictures, 3);

    // A missing cover fails the preparation in the engine's error box.
    catalog.Items(0)->PictureFile = QStringLiteral("fehlt.png");
    w->ActionPreviewRefresh->trigger();
    EXPECT_EQ(errors.Messages.size(), 1);
    EXPECT_EQ(w->frReport1->PreparedPages().Count(), 0);
}

// The window works the catalogue's folder out once, and again for a
// catalogue under another name.
TEST_F(PrintFixture, LinkedCoversFollowTheCatalogueToAnotherFolder)
{
    writeListTemplate(templates() + QStringLiteral("Cover.frf"), true);
    const QString first = TestSupport::makeTempDir(QStringLiteral("katalog1"));
    const QString second = TestSupport::makeTempDir(QStringLiteral("katalog2"));
    QImage image(8, 4, QImage::Format_RGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(first + QStringLiteral("a.png")));
    // The second folder holds a 6 × 2 picture under the same name, so the picture sizes show which
    // folder was used after the catalogue name changes.
    ASSERT_TRUE(image.scaled(6, 2).save(second + QStringLiteral("a.png")));
    for (const TMoviePtr &m : catalog)
        m->PictureFile = QStringLiteral("a.png");
    auto w = open(first + QStringLiteral("filme.qxc"));
    const auto pictureSizes = [&w] {
        QList<QSize> sizes;
        for (const auto &v : w->frReport1->PreparedPages().Page(0)->Objects)
            if (v->Kind() == TfrViewKind::Picture)
                sizes << static_cast<TfrPictureView *>(v.get())->Picture.size();
        return sizes;
    };
    w->SelectTemplate(QStringLiteral("Cover"));
    EXPECT_EQ(pictureSizes(), QList<QSize>(3, QSize(8, 4)));
    w->CatalogFileName = second + QStringLiteral("filme.qxc");
    w->ActionPreviewRefresh->trigger();
    EXPECT_TRUE(errors.Messages.isEmpty()) << errors.Messages.join('\n').toStdString();
    EXPECT_EQ(pictureSizes(), QList<QSize>(3, QSize(6, 2)));
}

TEST_F(PrintFixture, ZoomCommands)
{
    auto w = open();
    const struct {
        const char *text;
        int change;
        const char *expected;
    } cases[] = {
        {"abc", 10, "110 %"}, {"5 %", -10, "1 %"}, {"100 %", -10, "90 %"}, {"250", 0, "250 %"}, {"10", -10, "1 %"},
    };
    for (const auto &c : cases) {
        w->ChangeZoom(QString::fromLatin1(c.text), c.change);
        EXPECT_EQ(w->edtZoom->text(), QString::fromLatin1(c.expected)) << c.text;
    }
    w->edtZoom->setText(QStringLiteral("50 %"));
    // The zoom commands step by 10 from the field's text: 50 to 60, then 60 to 50 to 40.
    w->ActionPreviewZoomIn->trigger();
    EXPECT_EQ(w->edtZoom->text(), QStringLiteral("60 %"));
    w->ActionPreviewZoomOut->trigger();
    w->ActionPreviewZoomOut->trigger();
    EXPECT_EQ(w->edtZoom->text(), QStringLiteral("40 %"));
    w->ActionPreviewPageWidth->trigger();
    EXPECT_EQ(w->edtZoom->text(), w->ZoomText());
    // Page width switches the preview's zoom mode, and the field shows ZoomText() for it.
    EXPECT_EQ(w->frPreview1->ZoomMode(), TfrPreview::TZoomMode::PageWidth);
}

// Under a larger system font the zoom field still shows the zoom whole:
// with the cursor after the text, the field has not scrolled its start away.
TEST_F(PrintFixture, ZoomFieldShowsTheWholeZoomInALargerFont)
{
    // Puts the application font back when the test ends, for every font size tried.
    struct KeepFont {
        QFont font = QApplication::font();
        ~KeepFont() { QApplication::setFont(font); }
    } keep;
    // The cursor rectangle's x after a repaint is where that text position is drawn, after any
    // scrolling the field did.
    const auto cursorX = [](QLineEdit *edit, int position) {
        edit->setCursorPosition(position);
        edit->repaint(); // the field scrolls to its cursor while it paints
        return edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().x();
    };
    for (int points : {9, 14, 20}) {
        QFont font = keep.font;
        font.setPointSize(points);
        QApplication::setFont(font);
        auto w = open();
        for (const char *zoom : {"100", "2000"}) {
            w->ChangeZoom(QLatin1String(zoom), 0);
            const int start = cursorX(w->edtZoom, 0);
            const int end = cursorX(w->edtZoom, int(w->edtZoom->text().size()));
            // If the field were too narrow it would scroll between the two cursor positions, and
            // the span from start to end would be shorter than the text's width; 1 pixel of slack
            // is allowed.
            EXPECT_GE(end - start, QFontMetrics(w->edtZoom->font()).horizontalAdvance(w->edtZoom->text()) - 1)
                << points << " pt, " << w->edtZoom->text().toStdString();
            EXPECT_LT(end, w->edtZoom->width()) << points << " pt";
        }
    }
}

TEST_F(PrintFixture, RefreshKeepsTheZoomAndPagingStaysInRange)
{
    writeListTemplate(templates() + QStringLiteral("Liste.frf"));
    // 120 films fill more than one page, so paging has somewhere to go.
    for (int n = 4; n <= 120; ++n)
        catalog.AddNew()->Nummer = n;
    auto w = open();
    // Zoom set before the first preparation must survive it.
    w->ChangeZoom(QStringLiteral("70"), 0);
    w->SelectTemplate(QStringLiteral("Liste"));
    EXPECT_DOUBLE_EQ(w->frPreview1->Zoom(), 70.0);
    const int pages = w->frPreview1->AllPages();
    ASSERT_GT(pages, 1);
    // Pages count from 1; Previous on the first page and Next on the last one stay where they are.
    w->ActionPreviewPagePrevious->trigger();
    EXPECT_EQ(w->frPreview1->Page(), 1);
    w->ActionPreviewPageLast->trigger();
    EXPECT_EQ(w->frPreview1->Page(), pages);
    w->ActionPreviewPageNext->trigger();
    EXPECT_EQ(w->frPreview1->Page(), pages);
    w->ActionPreviewPageFirst->trigger();
    w->ActionPreviewPageNext->trigger();
    EXPECT_EQ(w->frPreview1->Page(), 2);
}

TEST_F(PrintFixture, MissingDesignerIsReported)
{
    auto w = open();
    int started = 0;
    // StartProgram is replaced so a launch is recorded instead of run; with no QXReport beside the
    // program nothing starts and the box shows the kind-1 message.
    w->StartProgram = [&](const QString &, const QString &, const QString &) { ++started; };
    w->ActionDesigner->trigger();
    EXPECT_EQ(started, 0);
    ASSERT_EQ(box.Texts.size(), 1);
    EXPECT_EQ(box.Texts.first(), QStringLiteral("Report Designer nicht gefunden! QXReport muss sich im selben "
                                                "Verzeichnis befinden wie vividReelstacker."));
    EXPECT_EQ(box.Kinds.first(), 1);
}

TEST_F(PrintFixture, DesignerStartsOnTheSelectionOrTheFolder)
{
    writeListTemplate(templates() + QStringLiteral("Liste.frf"));
    // A file named QXReport in AppDir is enough for the window to find the designer.
    TestSupport::writeFile(AppDir() + QStringLiteral("QXReport"), "#!/bin/sh\n");
    auto w = open();
    QStringList calls;
    w->StartProgram = [&](const QString &file, const QString &params, const QString &dir) {
        calls << file << params << dir;
    };
    w->ActionDesigner->trigger();
    // With no selection the designer gets the quoted Templates folder, trailing slash included,
    // and runs in that folder; with a selection it gets the quoted full file name.
    EXPECT_EQ(calls, QStringList({AppDir() + "QXReport", '"' + templates() + '"', templates()}));
    EXPECT_TRUE(calls.value(1).endsWith(QStringLiteral("/\"")));

    calls.clear();
    w->SelectTemplate(QStringLiteral("Liste"));
    w->ActionDesigner->trigger();
    EXPECT_EQ(calls.value(1), '"' + templates() + QStringLiteral("Liste.frf\""));
    EXPECT_TRUE(box.Texts.isEmpty());
}

TEST_F(PrintFixture, DesignerArgumentKeepsQuotesInsideTheName)
{
    const QString name = templates() + QStringLiteral("Mit \"Zitat\".frf");
    writeListTemplate(name);
    auto w = open();
    w->SelectTemplate(QStringLiteral("Mit \"Zitat\""));
    // Splitting the argument back as a command line must give the exact name, quotes and space
    // included.
    EXPECT_EQ(QProcess::splitCommand(w->DesignerArgument()), QStringList({name}));
}

TEST_F(PrintFixture, PrintNamesTheJobAndEnablesThePrintCommandAgain)
{
    writeListTemplate(templates() + QStringLiteral("Liste.frf"));
    auto w = open(QStringLiteral("/daten/Filme.qxc"));
    // Without a template nothing is printed and no print dialog comes up.
    w->ActionPrint->trigger();
    EXPECT_TRUE(w->frReport1->Title.isEmpty());
    w->SelectTemplate(QStringLiteral("Liste"));
    // Starts true so the check fails if the timer never ran inside the print dialog's loop.
    bool enabledDuring = true;
    QTimer::singleShot(0, [&] {
        enabledDuring = w->ActionPrint->isEnabled();
        if (QWidget *dlg = QApplication::activeModalWidget())
            dlg->close();
    });
    w->ActionPrint->trigger();
    // Print is disabled while its dialog is open and enabled again once it closes; the job title
    // joins the program, the catalogue's file name and the template caption.
    EXPECT_FALSE(enabledDuring);
    EXPECT_TRUE(w->ActionPrint->isEnabled());
    EXPECT_EQ(w->frReport1->Title, QStringLiteral("vividReelstacker - Filme.qxc - Liste"));
}

TEST(PrintJobTitle, NamesCatalogueAndTemplateWithoutAGapForAnUnsavedCatalogue)
{
    // Without a catalogue name the middle part and its separator are left out.
    EXPECT_EQ(TfrmPrint::PrintJobTitle(QStringLiteral("/daten/Filme.qxc"), QStringLiteral("Filmkarte")),
              QStringLiteral("vividReelstacker - Filme.qxc - Filmkarte"));
    EXPECT_EQ(TfrmPrint::PrintJobTitle(QString(), QStringLiteral("Filmkarte")),
              QStringLiteral("vividReelstacker - Filmkarte"));
}

TEST_F(PrintFixture, WholeToolBarAndRadioCaptionsFitTheFirstWindowSize)
{
    auto w = open();
    // With the left pane collapsed the window must stay 750 wide; every toolbar item must be
    // visible inside the toolbar, and all eight radio buttons at least their preferred width.
    w->resize(750, 480);
    // Dragging the splitter as far left as it goes must not cut the captions.
    w->Splitter1->setSizes({0, 1000});
    QApplication::processEvents();
    EXPECT_LE(w->width(), 750);
    for (QAction *a : w->ToolPrint->actions()) {
        if (a->isSeparator())
            continue;
        QWidget *item = w->ToolPrint->widgetForAction(a);
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(item->isVisible()) << a->text().toStdString();
        EXPECT_LE(item->geometry().right(), w->ToolPrint->contentsRect().right()) << a->text().toStdString();
    }
    const QList<QRadioButton *> radios = w->pnlLeft->findChildren<QRadioButton *>();
    ASSERT_EQ(radios.size(), 8);
    for (QRadioButton *r : radios)
        EXPECT_GE(r->width(), r->sizeHint().width()) << r->text().toStdString();
}

TEST_F(PrintFixture, PlacementAndListWidthAreRestoredAndStored)
{
    // Fields are State, Width and Height; state 1 is normal, as in the placement tests. The stored
    // list width becomes the splitter's first size, and closing stores the new width and the
    // placement.
    Settings()->PrintWindow = {1, 700, 500};
    Settings()->ReportsListWidth = 240;
    auto w = open();
    EXPECT_EQ(w->Splitter1->sizes().value(0), 240);
    w->Splitter1->setSizes({260, 400});
    w->done(1);
    EXPECT_EQ(Settings()->ReportsListWidth, 260);
    EXPECT_EQ(Settings()->PrintWindow.State, 1);
    EXPECT_GT(Settings()->PrintWindow.Width, 0);
}

TEST_F(PrintFixture, ExecuteListsTheTemplatesAndCloses)
{
    writeListTemplate(templates() + QStringLiteral("Liste.frf"));
    TfrmPrint w;
    w.frReport1->SetErrorBox(&errors);
    QStringList seen;
    // Execute runs a modal loop; this callback runs inside it, reads the list Execute filled, and
    // closes with "Schliessen", whose result 1 Execute returns.
    QTimer::singleShot(0, [&] {
        seen = captions(w.LvScripts);
        w.btn2->click();
    });
    EXPECT_EQ(w.Execute(QStringLiteral("/daten/Filme.qxc"), &catalog), 1);
    EXPECT_EQ(seen, QStringList({"Liste"}));
    EXPECT_EQ(w.CatalogMovies, &catalog);
    EXPECT_EQ(w.CatalogFileName, QStringLiteral("/daten/Filme.qxc"));
}
