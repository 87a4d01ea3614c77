/*
 * Tests how TForm1 hosts the report designer: its variable list, how command-line arguments pick a
 * folder or template, and how loading, saving, preview and help behave once the designer is open.
 * Most tests go through runDesigner or a similar zero-delay timer callback. RunDesigner opens the
 * designer as a modal window, whose event loop fires that callback. The callback reads what the
 * window shows into variables captured by reference, then rejects the window so that RunDesigner
 * returns and the test can check the results.
 */
#include "core/FieldTables.h"
#include "designer/TForm1.h"
#include "designer/TfrDesignDocument.h"
#include "designer/TfrDesignerForm.h"
#include "kit/THelpWindow.h"
#include "report/IReportErrorBox.h"
#include "report/TfrMemoView.h"
#include "report/TfrReport.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// Collects error messages in a list instead of showing them, so a test can count them without a
// box blocking the run.
struct QuietErrors : IReportErrorBox {
    QStringList Messages;
    void ShowError(const QString &message) override { Messages << message; }
};

// Expected variable layout: the category heading, then each field name with a leading space, the
// same form in which TForm1 fills Variables and in which runDesigner reads the designer's tree.
QStringList movieVariables()
{
    QStringList v{QStringLiteral("Movie-Felder")};
    for (const QString &n : FieldNames())
        v << QLatin1Char(' ') + n;
    return v;
}

// A template with one memo whose text tells the files apart.
void writeTemplate(const QString &fileName, const QString &text, const QStringList &variables)
{
    // Saves a report with one page, one master-data band 10 high and one memo 50 x 5 at its top
    // left, together with the given variables, so a test can see whether loading replaces them.
    TfrReport r;
    r.Variables = variables;
    auto *band = r.AddPage()->AddBand(TfrBandType::MasterData, 10);
    auto m = std::make_unique<TfrMemoView>();
    m->Rect = QRectF(0, 0, 50, 5);
    m->Memo = QStringList{text};
    band->AddObject(std::move(m));
    r.SaveToFile(fileName);
}

QString memoText(const TfrReport &r)
{
    // Any missing page, band or object gives an empty string, so a failed load shows as a mismatch
    // instead of a crash.
    if (r.PageCount() == 0 || r.Page(0)->BandCount() == 0 || r.Page(0)->Band(0)->ObjectCount() == 0)
        return {};
    return r.Page(0)->Band(0)->Object(0)->Memo.value(0);
}

// What the designer window showed when it came up; it is closed at once.
struct Shown {
    bool Visible = false;
    int Pages = 0;
    QStringList Variables;
    QString InitialDir;
    QStringList PreviewTexts; // the first prepared page of the preview
};

Shown runDesigner(TForm1 &form, const QStringList &args)
{
    Shown s;
    // A zero-delay timer only fires once an event loop runs; here that is the designer's modal
    // loop, so the designer is the active modal widget. Without one the callback returns and Shown
    // keeps its defaults, with Visible false.
    QTimer::singleShot(0, [&] {
        auto *designer = qobject_cast<TfrDesignerForm *>(QApplication::activeModalWidget());
        if (!designer)
            return;
        s.Visible = designer->isVisible();
        s.Pages = designer->Report()->PageCount();
        // Reads the first category and its children into the same space-prefixed form as
        // movieVariables, so the two lists compare directly.
        QTreeWidgetItem *cat = designer->VariableTree()->topLevelItem(0);
        s.Variables << cat->text(0);
        for (int i = 0; i < cat->childCount(); ++i)
            s.Variables << QLatin1Char(' ') + cat->child(i)->text(0);
        s.InitialDir = designer->InitialDir();
        // Prepares the preview into a separate report and keeps the memo texts of its first
        // prepared page, lines joined by newlines.
        TfrReport preview;
        if (designer->PreparePreview(preview) && !preview.PreparedPages().IsEmpty())
            for (const auto &o : preview.PreparedPages().Page(0)->Objects)
                s.PreviewTexts << o->Memo.join(QLatin1Char('\n'));
        // Closing the modal window lets RunDesigner return.
        designer->reject();
    });
    form.RunDesigner(args);
    return s;
}

} // namespace

TEST(TForm1, VariableListIsTheFiftyOneFieldNames)
{
    TForm1 form;
    form.SetReportVariables(form.frReport1);
    const QStringList &v = form.frReport1->Variables;
    // 52 entries: the "Movie-Felder" heading plus 51 field names, so the field at index i of
    // FieldNames sits at 1 + i.
    ASSERT_EQ(v.size(), 52);
    EXPECT_EQ(v.first(), "Movie-Felder");
    EXPECT_EQ(v.at(1), " Nummer");
    EXPECT_EQ(v.at(1 + 24), " Inhalt");
    EXPECT_EQ(v.at(1 + 45), " TerminVerkauf");
    EXPECT_EQ(v.last(), " Cover vorhanden");
    // The category's own list holds the names without the leading space.
    EXPECT_EQ(form.frReport1->CategoryVariables(QStringLiteral("Movie-Felder")), FieldNames());
    EXPECT_EQ(form.windowTitle(), "Form1");
    EXPECT_EQ(TForm1::ApplicationTitle(), "Reelstacker Report Designer");
}

TEST(TForm1, NoArgumentDesignsAnEmptyReportWithTheVariables)
{
    TForm1 form;
    const Shown s = runDesigner(form, {});
    EXPECT_TRUE(s.Visible);
    EXPECT_EQ(s.Pages, 1);
    EXPECT_EQ(s.Variables, movieVariables());
    EXPECT_TRUE(s.InitialDir.isEmpty());
}

TEST(TForm1, FolderArgumentGivesTheInitialFolder)
{
    const QString dir = TestSupport::makeTempDir(QStringLiteral("vorlagen"));
    // Both forms of the folder, with and without its final character as made by makeTempDir, must
    // open the designer in that folder. DesignInitialDir keeps the argument exactly as given.
    for (const QString &arg : {dir, dir.chopped(1)}) {
        TForm1 form;
        const Shown s = runDesigner(form, {arg});
        EXPECT_EQ(form.frReport1->DesignInitialDir, arg);
        EXPECT_EQ(QDir(s.InitialDir), QDir(dir));
        EXPECT_EQ(s.Pages, 1);
        EXPECT_EQ(s.Variables, movieVariables());
    }
}

TEST(TForm1, TemplatesAreLoadedInTurnAndTheLastIsDesigned)
{
    const QString a = TestSupport::makeTempDir(QStringLiteral("a")), b = TestSupport::makeTempDir(QStringLiteral("b"));
    writeTemplate(a + QStringLiteral("eins.FRF"), QStringLiteral("eins"), {QStringLiteral("Andere"), QStringLiteral(" X")});
    writeTemplate(b + QStringLiteral("zwei.frf"), QStringLiteral("zwei"), {});
    TForm1 form;
    // ProcessArguments alone returns true once a template was loaded.
    EXPECT_TRUE(form.ProcessArguments({a + QStringLiteral("eins.FRF")}));
    EXPECT_EQ(memoText(*form.frReport1), "eins");

    TForm1 run;
    // The unknown option is skipped, the second template replaces the first, and the initial
    // folder follows the last template loaded.
    const Shown s = runDesigner(run, {a + QStringLiteral("eins.FRF"), QStringLiteral("--unbekannt"),
                                      b + QStringLiteral("zwei.frf")});
    EXPECT_EQ(memoText(*run.frReport1), "zwei");
    EXPECT_EQ(QDir(run.frReport1->DesignInitialDir), QDir(b));
    // The folder taken from a template path keeps a trailing '/'.
    EXPECT_TRUE(run.frReport1->DesignInitialDir.endsWith(QLatin1Char('/')));
    EXPECT_EQ(QDir(s.InitialDir), QDir(b));
    EXPECT_EQ(s.Variables, movieVariables());
}

TEST(TForm1, LoadedTemplateOffersOnlyTheMovieFields)
{
    const QString dir = TestSupport::makeTempDir(QStringLiteral("alt"));
    // The template carries its own variables; loading it must leave only the movie fields.
    writeTemplate(dir + QStringLiteral("alt.frf"), QStringLiteral("alt"),
                  {QStringLiteral("Alte Felder"), QStringLiteral(" Titel"), QStringLiteral(" Preis")});
    TForm1 form;
    const Shown s = runDesigner(form, {dir + QStringLiteral("alt.frf")});
    EXPECT_EQ(s.Variables, movieVariables());
    EXPECT_EQ(form.frReport1->Variables, movieVariables());
}

TEST(TForm1, UnreadableTemplateStillGetsTheVariablesAndTheDesigner)
{
    const QString dir = TestSupport::makeTempDir(QStringLiteral("kaputt"));
    // Text that is no template: the load reports exactly one error, yet the designer still opens
    // with one page and the movie fields.
    TestSupport::writeFile(dir + QStringLiteral("kaputt.frf"), "kein Bericht");
    TForm1 form;
    QuietErrors errors;
    form.frReport1->SetErrorBox(&errors);
    const Shown s = runDesigner(form, {dir + QStringLiteral("kaputt.frf")});
    EXPECT_EQ(errors.Messages.size(), 1);
    EXPECT_TRUE(s.Visible);
    EXPECT_EQ(s.Pages, 1);
    EXPECT_EQ(s.Variables, movieVariables());
}

TEST(TForm1, MissingTemplateEndsBeforeTheDesigner)
{
    TForm1 form;
    bool designerShown = false;
    QTimer::singleShot(0, [&] {
        if (auto *d = qobject_cast<TfrDesignerForm *>(QApplication::activeModalWidget())) {
            designerShown = true;
            d->reject();
        }
    });
    // A template path that does not exist throws out of RunDesigner. processEvents then fires the
    // pending timer, and designerShown staying false shows that no designer was ever opened.
    EXPECT_THROW(form.RunDesigner({TestSupport::testAppDir() + QStringLiteral("fehlt.frf")}), std::exception);
    QApplication::processEvents();
    EXPECT_FALSE(designerShown);
}

TEST(TForm1, OtherArgumentsAreIgnored)
{
    TForm1 form;
    // An option, a path that is not there, a file that is no template and an empty string: none is
    // taken, so no folder is set and no page is created.
    EXPECT_FALSE(form.ProcessArguments({QStringLiteral("-x"), QStringLiteral("/gibt/es/nicht"),
                                        TestSupport::testAppDir() + QStringLiteral("datei.txt"), QString()}));
    EXPECT_TRUE(form.frReport1->DesignInitialDir.isEmpty());
    EXPECT_EQ(form.frReport1->PageCount(), 0);
}

TEST(TForm1, OpeningFromTheDesignerWindowReplacesTheVariablesToo)
{
    const QString dir = TestSupport::makeTempDir(QStringLiteral("offen"));
    writeTemplate(dir + QStringLiteral("fremd.frf"), QStringLiteral("fremd"),
                  {QStringLiteral("Fremd"), QStringLiteral(" Preis")});
    TForm1 form;
    QStringList categories;
    QTimer::singleShot(0, [&] {
        auto *designer = qobject_cast<TfrDesignerForm *>(QApplication::activeModalWidget());
        if (!designer)
            return;
        // Opening a file from inside the designer window must also swap the file's own variables
        // for the movie fields, in the report and in the tree.
        designer->OpenFile(dir + QStringLiteral("fremd.frf"));
        for (int i = 0; i < designer->VariableTree()->topLevelItemCount(); ++i)
            categories << designer->VariableTree()->topLevelItem(i)->text(0);
        designer->reject();
    });
    form.RunDesigner({});
    EXPECT_EQ(memoText(*form.frReport1), "fremd");
    EXPECT_EQ(form.frReport1->Variables, movieVariables());
    EXPECT_EQ(categories.value(0), "Movie-Felder");
    EXPECT_FALSE(categories.contains(QStringLiteral("Fremd")));
}

// The template the program was started on is the designer's document:
// "Speichern" writes it back without asking for a name.
TEST(TForm1, TemplateFromTheCommandLineIsSavedInPlace)
{
    const QString dir = TestSupport::makeTempDir(QStringLiteral("designer-save"));
    const QString file = dir + QStringLiteral("Liste.frf");
    writeTemplate(file, QStringLiteral("alt"), {});
    TForm1 form;
    QString title, docFile;
    bool saved = false;
    QTimer::singleShot(0, [&] {
        auto *designer = qobject_cast<TfrDesignerForm *>(QApplication::activeModalWidget());
        if (!designer)
            return;
        title = designer->windowTitle();
        docFile = designer->Document()->FileName();
        // Changes the memo so that the file read back later differs from the "alt" written at the
        // start.
        designer->Report()->Page(0)->Band(0)->Object(0)->Memo = QStringList{QStringLiteral("neu")};
        if (!docFile.isEmpty()) // else the save dialog would block the test
            saved = designer->FileSave();
        designer->reject();
    });
    form.RunDesigner({file});
    EXPECT_EQ(docFile, file);
    EXPECT_TRUE(title.contains(QStringLiteral("Liste.frf"))) << title.toStdString();
    ASSERT_TRUE(saved);
    TfrReport reread;
    // Reading the file from disk again proves that FileSave wrote to the command-line path itself.
    ASSERT_TRUE(reread.LoadFromFile(file));
    EXPECT_EQ(memoText(reread), QStringLiteral("neu"));
}


TEST(TForm1, ThePreviewFillsTheTemplateWithSampleFilms)
{
    TForm1 form;
    const QString dir = TestSupport::makeTempDir(QStringLiteral("preview"));
    TfrReport report;
    TfrPage *page = report.AddPage();
    auto memo = std::make_unique<TfrMemoView>();
    memo->Rect = QRectF(0, 0, 150, 5);
    // Bracketed names are filled from the sample films; the expected texts show three films in
    // order: Metropolis, Nosferatu, Caligari.
    memo->Memo = QStringList{QStringLiteral("[Titel] ([Jahr], [Regie])")};
    page->AddBand(TfrBandType::MasterData, 5)->AddObject(std::move(memo));
    report.SaveToFile(dir + QStringLiteral("liste.frf"));

    const Shown s = runDesigner(form, {dir + QStringLiteral("liste.frf")});
    EXPECT_EQ(s.PreviewTexts, QStringList({"Metropolis (1927, Fritz Lang)", "Nosferatu (1922, F. W. Murnau)",
                                           "Das Cabinet des Dr. Caligari (1920, Robert Wiene)"}));
}

#ifdef REEL_HELP_COLLECTION
TEST(TForm1, TheDesignersHelpCommandOpensThePageOnReportTemplates)
{
    // The collection is used from a copy: opening it writes its search index
    // beside it.
    const QString dir = TestSupport::makeTempDir(QStringLiteral("help"));
    for (const QString &f : {QStringLiteral("vividReelstacker.qhc"), QStringLiteral("vividReelstacker.qch")})
        ASSERT_TRUE(QFile::copy(QFileInfo(QStringLiteral(REEL_HELP_COLLECTION)).path() + '/' + f, dir + f));
    TForm1 form;
    form.HelpCollection = dir + QStringLiteral("vividReelstacker.qhc");
    bool offered = false;
    QUrl shown, expected;
    QString text;
    QTimer::singleShot(0, [&] {
        auto *designer = qobject_cast<TfrDesignerForm *>(QApplication::activeModalWidget());
        if (!designer)
            return;
        // Help counts as offered only when the action is visible and bound to the standard
        // help-contents key.
        offered = designer->ActionHelp->isVisible() && designer->ActionHelp->shortcut() == QKeySequence::HelpContents;
        designer->ActionHelp->trigger();
        // The help window is deleted here so that no window is left over after the test.
        if (THelpWindow *h = THelpWindow::Current()) {
            shown = h->Browser->source();
            expected = h->PageForContext(TForm1::HelpContext);
            text = h->Browser->toPlainText();
            delete h;
        }
        designer->reject();
    });
    form.RunDesigner({});
    EXPECT_TRUE(offered) << "menu Hilfe with F1";
    EXPECT_FALSE(expected.isEmpty()) << "the collection has a page for the designer";
    EXPECT_EQ(shown, expected);
    EXPECT_TRUE(text.startsWith(QStringLiteral("Berichtsvorlagen"))) << text.left(80).toStdString();
}
#endif

TEST(TForm1, AnEngineDesignerWithoutHostOffersNoHelp)
{
    TfrReport report;
    report.AddPage();
    // A designer made straight on a report, with no TForm1 behind it, has nothing to show help
    // from and hides the action.
    TfrDesignerForm designer(&report);
    EXPECT_FALSE(designer.ActionHelp->isVisible());
}
