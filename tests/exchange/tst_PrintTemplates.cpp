/*
 * Tests for the report templates shipped in the source tree, printed through the print window. The
 * fixture copies every `.frf` file into the program's Templates folder, builds a three-film
 * catalogue, and opens `TfrmPrint` on it. Report errors go to `Errors` and questions go to
 * `NoQuestions`, so no dialog appears. Each test selects a template, which prepares the report,
 * and then checks the prepared pages: the text of their objects, the object geometry in
 * millimetres, or the text read back from a PDF export.
 */
#include "core/AppDir.h"
#include "core/FieldTables.h"
#include "core/IMessageBox.h"
#include "core/TMovieList.h"
#include "exchange/TfrmPrint.h"
#include "report/IReportErrorBox.h"
#include "report/TfrMemoView.h"
#include "report/TfrUnits.h"
#include "report/TfrRenderer.h"
#include "report/TfrReport.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QFontMetricsF>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <cmath>

// The report templates shipped with the program, printed through the print
// window over a small catalogue.
namespace {

// Records each error the report would show, so a test can require that none arose.
struct Errors : IReportErrorBox {
    QStringList Messages;
    void ShowError(const QString &message) override { Messages << message; }
};

// Stands in for the message box: it records each question and answers 1 to every one without
// showing anything.
struct NoQuestions : IMessageBox {
    QStringList Texts;
    int Execute(const QString &text, int, const QList<QVariant> &) override
    {
        Texts << text;
        return 1;
    }
};

// The templates folder in the source tree; the fixture copies from it and some tests load files
// from it directly.
QString shipped() { return TestSupport::sourceDir() + QStringLiteral("/resources/Templates/"); }

// The text of each page of the print window's report, printed to PDF and
// read back with pdftotext (rows kept on their lines); empty without it.
QStringList pdfPages(const TfrReport &report)
{
    // Without pdftotext the list is empty; the test that uses this function skips itself before
    // calling it.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        return {};
    const QString pdf = TestSupport::makeTempDir(QStringLiteral("pdf")) + QStringLiteral("vorlage.pdf");
    if (!report.ExportToPdf(pdf))
        return {};
    QStringList pages;
    // Pages are numbered from 1 for pdftotext. Each page is extracted alone to stdout ("-"), and
    // `-layout` keeps a row's cells on one line, so a pattern like "Drama +3 Filme\n" can match.
    for (int page = 1; page <= report.PreparedPages().Count(); ++page) {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(page),
                                             QStringLiteral("-l"), QString::number(page), pdf, QStringLiteral("-")});
        p.waitForFinished(30000);
        pages << QString::fromUtf8(p.readAllStandardOutput());
    }
    return pages;
}

// Gathers every memo line of every object on all prepared pages, one line per entry, so a test can
// search the whole printout at once.
QString allText(const TfrReport &report)
{
    QStringList out;
    const TfrPreparedPages &pages = report.PreparedPages();
    for (int i = 0; i < pages.Count(); ++i)
        for (const auto &v : pages.Page(i)->Objects)
            out << v->Memo;
    return out.join(QLatin1Char('\n'));
}

struct TemplatesFixture : ::testing::Test {
    // `catalog` is declared before `w`, so it is destroyed after the window that points at it
    // through `CatalogMovies`.
    TMovieList catalog;
    Errors errors;
    NoQuestions box;
    std::unique_ptr<TfrmPrint> w;

    void SetUp() override
    {
        // The Templates folder under `AppDir` is emptied and refilled for every test, so files
        // left by an earlier run or test are not listed.
        const QString dir = AppDir() + QStringLiteral("Templates/");
        QDir(dir).removeRecursively();
        QDir().mkpath(dir);
        // An `ASSERT` inside `SetUp` stops the fixture, and the test does not run with a partial
        // template set.
        for (const QString &name : QDir(shipped()).entryList({QStringLiteral("*.frf")}, QDir::Files))
            ASSERT_TRUE(QFile::copy(shipped() + name, dir + name));
        // Questions from the print window go to `box` until `TearDown` resets the pointer, so no
        // later test reaches this fixture's destroyed box.
        SetFrmMessageBox(&box);
        // Three films numbered 1 to 3, all of genre Drama, each with the same plot text containing
        // umlauts.
        for (int n = 1; n <= 3; ++n) {
            TMovie *m = catalog.AddNew();
            m->Nummer = n;
            m->SetTitel(QStringLiteral("Film Nummer %1").arg(n));
            m->SetGenre(QStringLiteral("Drama"));
            m->SetInhalt(QStringLiteral("Eine Geschichte über Ärger und Glück."));
        }
        w = std::make_unique<TfrmPrint>();
        w->frReport1->SetErrorBox(&errors);
        w->CatalogMovies = &catalog;
        // The template list is filled after the copy, so it shows exactly the shipped files.
        w->FillTemplateList();
        w->show();
        // The window must be exposed on screen before `SetUp` returns.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    }
    void TearDown() override { SetFrmMessageBox(nullptr); }
};

} // namespace

TEST_F(TemplatesFixture, TheShippedTemplatesAreListed)
{
    // Exactly three shipped templates; `SelectTemplate` returns true when it finds and prepares
    // the named one.
    ASSERT_EQ(w->LvScripts->topLevelItemCount(), 3);
    EXPECT_TRUE(w->SelectTemplate(QStringLiteral("Filmkarte")));
    EXPECT_TRUE(w->SelectTemplate(QStringLiteral("Filmliste")));
    EXPECT_TRUE(w->SelectTemplate(QStringLiteral("Genreliste")));
}

// The list by genre gathers the films of a genre whatever the sort order
// chosen in the window, with count and length per genre and in total; a
// length is read as the main window reads it, also as hours.
TEST_F(TemplatesFixture, GenreListGroupsTheFilmsWithTheirTotals)
{
    // Lengths are given in three forms: "95" is 95 minutes, "1:36:00" counts as 96 and "120 Min."
    // as 120. Drama, made up of films 2 and 3, therefore sums to 96 + 120 = 216, and Komödie to
    // 95.
    catalog.Items(0)->SetGenre(QStringLiteral("Komödie"));
    catalog.Items(0)->SetLaenge(QStringLiteral("95"));
    catalog.Items(1)->SetLaenge(QStringLiteral("1:36:00"));
    catalog.Items(2)->SetLaenge(QStringLiteral("120 Min."));
    // A fourth film with neither genre nor length counts as "(ohne Genre)" with 0 minutes. The
    // total is 4 films, 3 with a genre, and 311 minutes; 311 / 60 = 5.18, printed with a decimal
    // comma as "5,2 Std.".
    TMovie *none = catalog.AddNew();
    none->Nummer = 4;
    none->SetTitel(QStringLiteral("Ohne Angaben"));
    ASSERT_TRUE(w->SelectTemplate(QStringLiteral("Genreliste")));
    EXPECT_TRUE(errors.Messages.isEmpty()) << errors.Messages.join('\n').toStdString();
    ASSERT_EQ(w->frReport1->PreparedPages().Count(), 1);
    // The memo texts of page 1 in object order, each memo's lines joined, so headings and counts
    // can be found by position.
    QStringList lines;
    for (const auto &v : w->frReport1->PreparedPages().Page(0)->Objects)
        if (v->Kind() == TfrViewKind::Memo)
            lines << v->Memo.join(QLatin1Char('\n'));
    // The lines from the first occurrence of a heading on, used to check that its film count
    // follows it directly.
    const auto after = [&](const QString &first) { return lines.mid(lines.indexOf(first)); };
    // "(ohne Genre)" sorts before the letters; Drama before Komödie.
    EXPECT_EQ(after(QStringLiteral("(ohne Genre)")).mid(0, 2), (QStringList{"(ohne Genre)", "1 Film"}));
    EXPECT_TRUE(lines.contains(QStringLiteral("Summe (ohne Genre): 1 Film, 0 Min.")));
    // Comparing list positions checks the print order of the two genre headings.
    EXPECT_LT(lines.indexOf(QStringLiteral("Drama")), lines.indexOf(QStringLiteral("Komödie")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Summe Drama: 2 Filme, 216 Min.")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Summe Komödie: 1 Film, 95 Min.")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Gesamt: 4 Filme (3 mit Genre), 311 Min. (5,2 Std.)")))
        << lines.join(QLatin1Char('|')).toStdString();
}

// Printed and read back: one film is "1 Film", and a genre heading that
// would end page 1 with its first film on page 2 goes to page 2 with it.
TEST_F(TemplatesFixture, GenreListOnPaperKeepsHeadingsWithTheirFilms)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    // Page 1: 15 mm margin, title 16, column heads 7.5, then Abenteuer:
    // heading 10 + 37 lines of 5.5 + footer 8 end at 260 mm; the Drama
    // heading would end at 270 mm, its first line at 275.5 mm, past the
    // page footer at 274 mm.
    for (int i = 1; i <= 37; ++i) {
        TMovie *m = catalog.AddNew();
        m->Nummer = 100 + i;
        m->SetTitel(QStringLiteral("Abenteuer %1").arg(i));
        m->SetGenre(QStringLiteral("Abenteuer"));
    }
    TMovie *one = catalog.AddNew();
    one->Nummer = 200;
    one->SetTitel(QStringLiteral("Einzelstück"));
    one->SetGenre(QStringLiteral("Krimi"));
    one->SetLaenge(QStringLiteral("90"));
    ASSERT_TRUE(w->SelectTemplate(QStringLiteral("Genreliste")));
    EXPECT_TRUE(errors.Messages.isEmpty()) << errors.Messages.join('\n').toStdString();
    const QStringList pages = pdfPages(*w->frReport1);
    // The Drama heading does not fit on page 1, so the printout runs to exactly two pages.
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Abenteuer 37")));
    EXPECT_FALSE(pages[0].contains(QStringLiteral("Drama"))) << pages[0].toStdString();
    EXPECT_TRUE(pages[1].contains(QRegularExpression(QStringLiteral("Drama +3 Filme\n"))));
    EXPECT_TRUE(pages[1].contains(QRegularExpression(QStringLiteral("Krimi +1 Film\n")))) << pages[1].toStdString();
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Summe Krimi: 1 Film, 90 Min.")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Gesamt: 41 Filme (41 mit Genre)")));
    // `\b` keeps the pattern from matching inside "41 Filme": it fails only if a count of one is
    // ever written in the plural.
    EXPECT_FALSE(pages[1].contains(QRegularExpression(QStringLiteral("\\b1 Filme"))));
}

// In the designer a field shows its name, "[Nummer]": each column of the
// shipped lists is wide enough for it.
TEST_F(TemplatesFixture, ListColumnsShowTheirFieldNamesWhole)
{
    // Both list templates are loaded straight from the source tree, not through the print window.
    for (const char *name : {"Filmliste.frf", "Genreliste.frf"}) {
        TfrReport r;
        ASSERT_TRUE(r.LoadFromFile(shipped() + QLatin1String(name)));
        for (int b = 0; b < r.Page(0)->BandCount(); ++b)
            for (int i = 0; i < r.Page(0)->Band(b)->ObjectCount(); ++i) {
                const TfrView *v = r.Page(0)->Band(b)->Object(i);
                // One field alone: a line that cannot wrap at a blank.
                static const QRegularExpression oneField(QStringLiteral("^\\[[^\\[\\] ]+\\]$"));
                if (v->Kind() != TfrViewKind::Memo || v->Memo.size() != 1 || !oneField.match(v->Memo[0]).hasMatch())
                    continue;
                const auto *memo = static_cast<const TfrMemoView *>(v);
                // The text width in the memo's layout font is converted from report units to
                // millimetres before it is compared with the box width.
                const double width = TfrUnits::unitsToMm(QFontMetricsF(memo->LayoutFont()).horizontalAdvance(v->Memo[0]));
                EXPECT_LE(width, v->Rect.width()) << name << ": " << v->Memo[0].toStdString();
            }
    }
}

TEST_F(TemplatesFixture, FilmListPrintsEveryFilmAndTheCount)
{
    ASSERT_TRUE(w->SelectTemplate(QStringLiteral("Filmliste")));
    EXPECT_TRUE(errors.Messages.isEmpty()) << errors.Messages.join('\n').toStdString();
    // No question was asked while preparing the list.
    EXPECT_TRUE(box.Texts.isEmpty());
    ASSERT_EQ(w->frReport1->PreparedPages().Count(), 1);
    const QString text = allText(*w->frReport1);
    for (int n = 1; n <= 3; ++n)
        EXPECT_TRUE(text.contains(QStringLiteral("Film Nummer %1").arg(n)));
    EXPECT_TRUE(text.contains(QStringLiteral("Filmliste")));
    EXPECT_TRUE(text.contains(QStringLiteral("Anzahl Filme: 3")));
    EXPECT_TRUE(text.contains(QStringLiteral("Seite 1 von 1")));
    // Any '[' left in the output would be a variable that was not replaced.
    EXPECT_FALSE(text.contains(QLatin1Char('['))) << "every variable is known";
}

TEST_F(TemplatesFixture, FilmCardPrintsOnePagePerFilm)
{
    ASSERT_TRUE(w->SelectTemplate(QStringLiteral("Filmkarte")));
    EXPECT_TRUE(errors.Messages.isEmpty()) << errors.Messages.join('\n').toStdString();
    // Three films give three pages, one card per film.
    EXPECT_EQ(w->frReport1->PreparedPages().Count(), 3);
    const QString text = allText(*w->frReport1);
    EXPECT_TRUE(text.contains(QStringLiteral("Eine Geschichte über Ärger und Glück.")));
    // This fails only when some '[' appears and "[Cover]" does not; once "[Cover]" is present, no
    // other bracket is checked.
    EXPECT_FALSE(text.contains(QLatin1Char('[')) && !text.contains(QStringLiteral("[Cover]")))
        << "only the cover marker stays";
    // Rendering the first card, with 30 as the second argument, must give an image.
    EXPECT_FALSE(TfrRenderer::RenderToImage(*w->frReport1->PreparedPages().Page(0), 30).isNull());
}

TEST_F(TemplatesFixture, TemplatesOfferTheFilmFields)
{
    for (const char *name : {"Filmliste.frf", "Filmkarte.frf", "Genreliste.frf"}) {
        TfrReport r;
        ASSERT_TRUE(r.LoadFromFile(shipped() + QLatin1String(name)));
        // Each template offers the film fields under "Movie-Felder", by the same names and in the
        // same order as `FieldNames`.
        EXPECT_EQ(r.CategoryVariables(QStringLiteral("Movie-Felder")), FieldNames()) << name;
    }
}

// A film with far more text than the card has room for: every box keeps to
// its place, nothing runs into the page footer or off the paper, and a box
// that cuts its text off shows no sliver of a half line.
TEST_F(TemplatesFixture, LongTextsStayInsideTheirBoxes)
{
    // Only film 2 gets the long texts; films 1 and 3 keep the fixture's short ones, so each page
    // mixes both kinds.
    TMovie *m = catalog.Items(1);
    m->SetTitel(QStringLiteral("Der Herr der Ringe: Die Rückkehr des Königs – Special Extended Edition"));
    m->SetOriginalTitel(QStringLiteral("The Lord of the Rings: The Return of the King (Special Extended Edition)"));
    m->SetLand(QStringLiteral("Neuseeland, Vereinigte Staaten von Amerika, Großbritannien"));
    // The film is never marked as lent, so this date must not appear in any printout; the last
    // check of each template verifies that.
    m->SetVerliehenSeit(QStringLiteral("30.12.1899"));
    const QString sentence = QStringLiteral("Frodo und Sam nähern sich dem Schicksalsberg, während Aragorn zieht. ");
    m->SetInhalt(sentence.repeated(60));
    m->SetKommentar(sentence.repeated(40));
    m->SetDarsteller(QStringLiteral("Elijah Wood, Ian McKellen, Viggo Mortensen, ").repeated(30));

    for (const char *name : {"Filmkarte", "Filmliste", "Genreliste"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(w->SelectTemplate(QLatin1String(name)));
        EXPECT_TRUE(errors.Messages.isEmpty()) << errors.Messages.join('\n').toStdString();
        const TfrPreparedPages &pages = w->frReport1->PreparedPages();
        ASSERT_GT(pages.Count(), 0);
        for (int p = 0; p < pages.Count(); ++p) {
            const TfrPreparedPage &page = *pages.Page(p);
            // The printable area is the page less 15 mm on each side; a 0.01 mm tolerance allows
            // for rounding.
            const QRectF paper(QPointF(15, 15), page.Size() - QSizeF(30, 30));
            std::vector<const TfrView *> memos;
            for (const auto &v : page.Objects) {
                const QRectF r = v->Rect.normalized();
                // Every object is checked, not only memos, so pictures and lines must also stay on
                // the paper.
                EXPECT_TRUE(r.left() > paper.left() - 0.01 && r.top() > paper.top() - 0.01 &&
                            r.right() < paper.right() + 0.01 && r.bottom() < paper.bottom() + 0.01)
                    << "page " << p + 1 << ": " << v->Memo.join(' ').left(40).toStdString();
                if (v->Kind() == TfrViewKind::Memo)
                    memos.push_back(v.get());
            }
            // Each pair of memos is compared once. The first box is shrunk by 0.01 mm on every
            // side, so boxes that only share an edge do not count as overlapping.
            for (size_t i = 0; i < memos.size(); ++i)
                for (size_t j = i + 1; j < memos.size(); ++j)
                    EXPECT_FALSE(memos[i]->Rect.adjusted(0.01, 0.01, -0.01, -0.01).intersects(memos[j]->Rect))
                        << "page " << p + 1 << ": " << memos[i]->Memo.join(' ').left(30).toStdString() << " / "
                        << memos[j]->Memo.join(' ').left(30).toStdString();
            // Only a word-wrapping memo whose text is taller than its box cuts lines off; the
            // others are skipped.
            for (const TfrView *v : memos) {
                const auto *memo = static_cast<const TfrMemoView *>(v);
                if (!memo->WordWrap || memo->TextHeight() <= memo->Rect.height())
                    continue;
                const double line = TfrUnits::unitsToMm(QFontMetricsF(memo->LayoutFont()).lineSpacing());
                // The box height should be a whole number of lines. For example, a 4.5 mm line in
                // a 13.6 mm box leaves 0.1 mm and passes, while a 15 mm box leaves 1.5 mm, a
                // visible half line.
                const double sliver = std::fmod(memo->Rect.height(), line);
                EXPECT_LT(sliver, 0.3) << memo->Memo.join(' ').left(30).toStdString() << ": line " << line;
            }
        }
        EXPECT_FALSE(allText(*w->frReport1).contains(QStringLiteral("30.12.1899"))) << "no date of a film never lent";
    }
}
