#include "core/AppDir.h"
#include "core/FieldTables.h"
#include "core/IMessageBox.h"
#include "core/TMovieList.h"
#include "exchange/TfrmPrint.h"
#include "report/IReportErrorBox.h"
#include "report/TfrRenderer.h"
#include "report/TfrReport.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

// The report templates shipped with the program, printed through the print
// window over a small catalogue.
namespace {

struct Errors : IReportErrorBox {
    QStringList Messages;
    void ShowError(const QString &message) override { Messages << message; }
};

struct NoQuestions : IMessageBox {
    QStringList Texts;
    int Execute(const QString &text, int, const QList<QVariant> &) override
    {
        Texts << text;
        return 1;
    }
};

QString shipped() { return TestSupport::sourceDir() + QStringLiteral("/resources/Templates/"); }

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
    TMovieList catalog;
    Errors errors;
    NoQuestions box;
    std::unique_ptr<TfrmPrint> w;

    void SetUp() override
    {
        const QString dir = AppDir() + QStringLiteral("Templates/");
        QDir(dir).removeRecursively();
        QDir().mkpath(dir);
        for (const QString &name : QDir(shipped()).entryList({QStringLiteral("*.frf")}, QDir::Files))
            ASSERT_TRUE(QFile::copy(shipped() + name, dir + name));
        SetFrmMessageBox(&box);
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
        w->FillTemplateList();
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    }
    void TearDown() override { SetFrmMessageBox(nullptr); }
};

} // namespace

TEST_F(TemplatesFixture, BothTemplatesAreListed)
{
    ASSERT_EQ(w->LvScripts->topLevelItemCount(), 2);
    EXPECT_TRUE(w->SelectTemplate(QStringLiteral("Filmkarte")));
    EXPECT_TRUE(w->SelectTemplate(QStringLiteral("Filmliste")));
}

TEST_F(TemplatesFixture, FilmListPrintsEveryFilmAndTheCount)
{
    ASSERT_TRUE(w->SelectTemplate(QStringLiteral("Filmliste")));
    EXPECT_TRUE(errors.Messages.isEmpty()) << errors.Messages.join('\n').toStdString();
    EXPECT_TRUE(box.Texts.isEmpty());
    ASSERT_EQ(w->frReport1->PreparedPages().Count(), 1);
    const QString text = allText(*w->frReport1);
    for (int n = 1; n <= 3; ++n)
        EXPECT_TRUE(text.contains(QStringLiteral("Film Nummer %1").arg(n)));
    EXPECT_TRUE(text.contains(QStringLiteral("Filmliste")));
    EXPECT_TRUE(text.contains(QStringLiteral("Anzahl Filme: 3")));
    EXPECT_TRUE(text.contains(QStringLiteral("Seite 1 von 1")));
    EXPECT_FALSE(text.contains(QLatin1Char('['))) << "every variable is known";
}

TEST_F(TemplatesFixture, FilmCardPrintsOnePagePerFilm)
{
    ASSERT_TRUE(w->SelectTemplate(QStringLiteral("Filmkarte")));
    EXPECT_TRUE(errors.Messages.isEmpty()) << errors.Messages.join('\n').toStdString();
    EXPECT_EQ(w->frReport1->PreparedPages().Count(), 3);
    const QString text = allText(*w->frReport1);
    EXPECT_TRUE(text.contains(QStringLiteral("Eine Geschichte über Ärger und Glück.")));
    EXPECT_FALSE(text.contains(QLatin1Char('[')) && !text.contains(QStringLiteral("[Cover]")))
        << "only the cover marker stays";
    EXPECT_FALSE(TfrRenderer::RenderToImage(*w->frReport1->PreparedPages().Page(0), 30).isNull());
}

TEST_F(TemplatesFixture, TemplatesOfferTheFilmFields)
{
    for (const char *name : {"Filmliste.frf", "Filmkarte.frf"}) {
        TfrReport r;
        ASSERT_TRUE(r.LoadFromFile(shipped() + QLatin1String(name)));
        EXPECT_EQ(r.CategoryVariables(QStringLiteral("Movie-Felder")), FieldNames()) << name;
    }
}
