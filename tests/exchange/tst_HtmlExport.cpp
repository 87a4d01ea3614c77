#include "core/Cp1252.h"
#include "core/TMovieList.h"
#include "exchange/ExportNaming.h"
#include "exchange/HtmlExport.h"

#include "ExportTestHelpers.h"
#include "TestSupport.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace TestSupport;

namespace {

class HtmlExportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dir = makeTempDir(QStringLiteral("html"));
        ExportTest::fillCatalog(movies);
        movies.Properties.OwnerName = QStringLiteral("Anna & Ben");
        movies.Properties.OwnerEmail = QStringLiteral("anna@example.org");
        movies.Properties.Description = QStringLiteral("Zeile 1\r\nZeile 2");
        html.Movies = &movies;
        html.CatalogFileName = QStringLiteral("/daten/Filme.qxc");
        html.ExportFileName = dir + QStringLiteral("Liste.html");
        html.LineBreak = QStringLiteral("<br>");
        html.Version = QStringLiteral("2.0.0");
        html.Naming = &naming;
        html.FullColors = HtmlTemplateFile::DefaultRows();
        html.FullColors[0].Value = QStringLiteral("Navy");
        html.DetailColors = HtmlTemplateFile::DefaultRows();
        html.DetailColors[1].Value = QStringLiteral("#102030");
        setupNaming(TExportNaming::ChosenNameAndNumber, QStringLiteral("%d"));
    }
    void setupNaming(int style, const QString &format)
    {
        naming.Setup(style, html.ExportFileName, html.CatalogFileName, QStringLiteral(".html"), format);
    }
    QString page(const QString &file) { return Cp1252::decode(readFile(file)); }

    QString dir;
    TMovieList movies;
    TExportNaming naming;
    HtmlExport html;
};

TEST_F(HtmlExportTest, OverviewOfASmallCatalogue)
{
    html.FullTemplate = QStringLiteral(
        "<h1 style=\"color:$$COLOR1\">$$DATEINAME ($$DATEIPFAD) von $$EIGNER_NAME</h1>\r\n"
        "<p>$$EIGNER_BESCHREIBUNG</p>\r\n"
        "<p>$$FILMEGESAMT Filme, $$FILMEGESAMTDAUER, $$FILMEGESAMTMEDIEN Medien, $$FILMEGESAMTGROESSE MB, "
        "Version $$VERSION, $$COLOR2</p>\r\n"
        "$$FILM_ANFANG<a href=\"$$FILM_DETAILDATEINAME\">$$FILM_RECNR. $$FILM_NUMMER $$FILM_TITEL</a> "
        "$$FILM_KOMMENTAR|$$FILMEGESAMT\r\n$$FILM_ENDE</html>");
    EXPECT_TRUE(html.Run().isEmpty());
    EXPECT_EQ(QStringLiteral(
                  "<h1 style=\"color:Navy\">Filme.qxc (/daten/Filme.qxc) von Anna & Ben</h1>\r\n"
                  "<p>Zeile 1<br>Zeile 2</p>\r\n"
                  "<p>3 Filme, 02:45:00, 3 Medien, 2100 MB, Version 2.0.0, #FFFFFF</p>\r\n"
                  "<a href=\"liste_3.html\">1. 3 Zorro</a> |3\r\n"
                  "<a href=\"liste_1.html\">2. 1 Alien; Teil 1</a> Zeile eins<br>Zeile \"zwei\"|3\r\n"
                  "<a href=\"liste_2.html\">3. 2 Tom & Jerry <Spezial></a> |3\r\n"
                  "</html>\r\n"),
              page(html.ExportFileName));
    // No detail template, no detail pages.
    EXPECT_FALSE(QFile::exists(dir + QStringLiteral("liste_3.html")));
}

TEST_F(HtmlExportTest, FilmBlocks)
{
    html.Prepare();
    struct Case {
        const char *what;
        QString tpl;
        QString out;
    };
    const Case cases[] = {
        {"two blocks each number from 1", "$$FILM_ANFANG$$FILM_RECNR$$FILM_ENDE-$$FILM_ANFANG[$$FILM_RECNR]$$FILM_ENDE",
         "123-[1][2][3]"},
        {"missing end repeats the rest", "a$$FILM_ANFANG<$$FILM_NUMMER>b", "a<3>b<1>b<2>b"},
        {"film placeholders outside a block stay", "$$FILM_TITEL", "$$FILM_TITEL"},
        {"misspelt placeholders stay", "$$FILM_ANFANG$$FILM_TITLE;$$FILM_ENDE", "$$FILM_TITLE;$$FILM_TITLE;$$FILM_TITLE;"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.out, html.BuildOverview(c.tpl)) << c.what;
}

TEST_F(HtmlExportTest, ColourBlockOfTheOverview)
{
    struct Case {
        const char *what;
        QString tpl;
        QString out;
    };
    const Case cases[] = {
        {"leading block goes", "$$COLOR_ANFANG\r\n$$COLOR1=Red\r\n$$COLOR_ENDE\r\n<p>", "\r\n<p>"},
        {"text before the block goes with a note", "alt\r\n$$COLOR_ANFANG x $$COLOR_ENDE<p>",
         "<br> Zeilen vor Settings geloescht <br><p>"},
        {"missing end leaves only the warning", "$$COLOR_ANFANG\r\n$$COLOR1=Red\r\n<p>$$FILM_ANFANG",
         "<br> ACHTUNG: Keine Endmarkierung des Color-Setup-Bereiches gefunden!"},
        {"no block", "<p>$$COLOR1</p>", "<p>Navy</p>"},
    };
    for (const Case &c : cases) {
        html.FullTemplate = c.tpl;
        ASSERT_TRUE(html.Run().isEmpty());
        EXPECT_EQ(c.out + QStringLiteral("\r\n"), page(html.ExportFileName)) << c.what;
    }
}

TEST_F(HtmlExportTest, DetailPages)
{
    html.DetailTemplate = QStringLiteral(
        "<title>$$FILM_TITEL</title><body bgcolor=\"$$COLOR2\">$$FILM_RECNR/$$FILMEGESAMT $$FILM_INHALT "
        "$$FILM_SPRACHEN|$$FILM_SPRACHE $$COLOR_ANFANG</body>");
    movies[2]->SetSprachen(QStringLiteral("de, en"));
    movies[2]->SetSprache(QStringLiteral("deutsch"));
    movies[2]->SetInhalt(QStringLiteral("<script>alert(1)</script>"));
    html.ExportSelect = HtmlExport::DetailsOnly;
    html.FullTemplate = QStringLiteral("<p>Gesamt</p>");
    EXPECT_TRUE(html.Run().isEmpty());
    // "nur Detailseiten" writes no overview, but the names still come from the chosen file.
    EXPECT_FALSE(QFile::exists(html.ExportFileName));
    EXPECT_EQ(QStringLiteral("<title>Zorro</title><body bgcolor=\"#102030\">1/3  | $$COLOR_ANFANG</body>\r\n"),
              page(dir + QStringLiteral("liste_3.html")));
    EXPECT_EQ(QStringLiteral("<title>Tom & Jerry <Spezial></title><body bgcolor=\"#102030\">3/3 "
                             "<script>alert(1)</script> de, en|deutsch $$COLOR_ANFANG</body>\r\n"),
              page(dir + QStringLiteral("liste_2.html")));

    html.ExportSelect = HtmlExport::OverviewOnly;
    QFile::remove(dir + QStringLiteral("liste_3.html"));
    EXPECT_TRUE(html.Run().isEmpty());
    EXPECT_TRUE(QFile::exists(html.ExportFileName));
    EXPECT_FALSE(QFile::exists(dir + QStringLiteral("liste_3.html")));
}

// Pages are made in one pass where that cannot differ from replacing one
// placeholder after the other; the templates and values here are those where
// the order of the passes shows: values holding placeholders, a removed
// placeholder joining two halves of another, a name growing into a longer
// one, stray "$" signs.
TEST_F(HtmlExportTest, OnePassPagesEqualPlaceholderByPlaceholder)
{
    TMovie *odd = movies.AddNew();
    odd->Nummer = 7;
    odd->SetTitel(QStringLiteral("$$FILM_JAHR kostet $$COLOR2 $"));
    odd->Jahr = 1999;
    odd->SetSprache(QStringLiteral("Deutsch"));
    odd->SetSprachen(QStringLiteral("de"));
    TMovie *grows = movies.AddNew();
    grows->Nummer = 8;
    grows->SetTitel(QStringLiteral("N"));
    grows->Jahr = 2001;
    grows->SetSprachen(QStringLiteral("en, fr"));
    grows->SetKommentar(QStringLiteral("Erste\r\nZweite $$FILM_TITEL"));
    TMovie *empty = movies.AddNew();
    empty->Nummer = 9;
    empty->Jahr = 1950;
    empty->SetInhalt(QStringLiteral("Łódź & 東京"));
    movies.Properties.OwnerName = QStringLiteral("Geld $$FILM_TITEL");

    const QString templates[] = {
        QStringLiteral("<title>$$FILM_TITEL</title><body bgcolor=\"$$COLOR2\">$$FILM_RECNR/$$FILMEGESAMT "
                       "$$FILM_INHALT $$FILM_SPRACHEN|$$FILM_SPRACHE $$FILM_KOMMENTAR $$FILM_NUMMER "
                       "<a href=\"$$FILM_DETAILDATEINAME\">$$FILM_JAHR</a></body>"),
        QStringLiteral("$$FILM_SPRACHE$$FILM_TITEL"),
        QStringLiteral("$$FILM_SPRACHE $$FILM_TITEL$$FILM_SPRACHE"),
        QStringLiteral("$$FILM_$$FILM_TITELJAHR"),
        QStringLiteral("$$$FILM_JAHR$$$$FILM_TITEL$"),
        QStringLiteral("$$COLOR_ANFANG $$COLOR1=Navy $$COLOR_ENDE                        $$FILM_JAHR"),
        QStringLiteral("$$EIGNER_NAME $$FILM_TITEL $$COLOR2"),
        QStringLiteral("$$film_titel $$FILM_TITELX $$FILM_ $$"),
        QStringLiteral("$$FILM_SPRACHEN$$FILM_SPRACHE$$FILM_SPRACHEN"),
        QStringLiteral("$$FILM_COVERBILD|$$FILM_COVERDATEINAME|$$DATEINAME"),
        QString(),
    };
    for (const QString &tpl : templates) {
        for (const bool zeroes : {false, true}) {
            html.AddZeroes = zeroes;
            html.DetailTemplate = tpl;
            html.Prepare();
            for (int i = 0; i < movies.Count(); ++i) {
                html.PassByPass = true;
                const QString slow = html.BuildDetail(*movies[i], i + 1);
                html.PassByPass = false;
                EXPECT_EQ(slow, html.BuildDetail(*movies[i], i + 1)) << qPrintable(tpl) << " film " << i;
            }
            const QString overview = QStringLiteral("<p>$$FILM_ANFANG") + tpl + QStringLiteral("$$FILM_ENDE</p>");
            html.PassByPass = true;
            const QString slow = html.BuildOverview(overview);
            html.PassByPass = false;
            EXPECT_EQ(slow, html.BuildOverview(overview)) << qPrintable(tpl);
        }
    }
}

TEST_F(HtmlExportTest, DateHasFourYearDigits)
{
    html.Prepare();
    const QString before = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
    const QString date = html.ReplaceGlobalVars(QStringLiteral("$$DATUM"));
    const QString after = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
    EXPECT_TRUE(date == before || date == after) << date.toStdString();
}

TEST_F(HtmlExportTest, CharactersThePageCannotHoldBecomeReferences)
{
    movies[0]->SetTitel(QString::fromUtf8("Łódź – 東京 \xF0\x9F\x8E\xAC"));
    html.FullTemplate = QStringLiteral("$$FILM_ANFANG$$FILM_TITEL|$$FILM_ENDE");
    EXPECT_TRUE(html.Run().isEmpty());
    EXPECT_TRUE(readFile(html.ExportFileName)
                    .startsWith(QByteArray("&#321;\xF3" "d&#378; \x96 &#26481;&#20140; &#127916;|")))
        << readFile(html.ExportFileName).toStdString();
}

// A browser reads a page in the charset the page declares: Windows-1252
// bytes under a UTF-8 declaration would show every umlaut as a replacement
// mark. Pages of a template that declares UTF-8 are written in UTF-8, every
// character as it is; other pages stay Windows-1252.
TEST_F(HtmlExportTest, PagesAreWrittenInTheEncodingTheirTemplateDeclares)
{
    movies[0]->SetTitel(QString::fromUtf8("Größe – Łódź"));
    struct Case {
        const char *what;
        QString head;
        QByteArray title; // the first film's title as the page's bytes hold it
    };
    const Case cases[] = {
        {"UTF-8 declared", "<meta charset=\"utf-8\">", QByteArray("Gr\xC3\xB6\xC3\x9F" "e \xE2\x80\x93 \xC5\x81\xC3\xB3" "d\xC5\xBA")},
        {"UTF-8 declared in a content type",
         "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UTF-8\">",
         QByteArray("Gr\xC3\xB6\xC3\x9F" "e \xE2\x80\x93 \xC5\x81\xC3\xB3" "d\xC5\xBA")},
        {"Windows-1252 declared", "<meta charset=\"windows-1252\">",
         QByteArray("Gr\xF6\xDF" "e \x96 &#321;\xF3" "d&#378;")},
        {"nothing declared", "<title>Filme</title>", QByteArray("Gr\xF6\xDF" "e \x96 &#321;\xF3" "d&#378;")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        html.FullTemplate = c.head + QStringLiteral("\r\n$$FILM_ANFANG$$FILM_TITEL|$$FILM_ENDE\r\n");
        html.DetailTemplate = c.head + QStringLiteral("\r\n<h1>$$FILM_TITEL</h1>\r\n");
        EXPECT_TRUE(html.Run().isEmpty());
        const QByteArray overview = readFile(html.ExportFileName);
        const QByteArray detail = readFile(dir + QStringLiteral("liste_3.html"));
        EXPECT_TRUE(overview.contains(c.title + '|')) << overview.toStdString();
        EXPECT_TRUE(detail.contains("<h1>" + c.title + "</h1>")) << detail.toStdString();
    }
}

TEST_F(HtmlExportTest, BlankTemplatesWriteNothing)
{
    html.FullTemplate = QStringLiteral(" \t\r\n");
    html.DetailTemplate = QString();
    EXPECT_TRUE(html.Run().isEmpty());
    EXPECT_TRUE(QDir(dir).entryList(QDir::Files).isEmpty());
}

TEST_F(HtmlExportTest, LineBreaksAndLeadingZeros)
{
    html.DetailTemplate = QStringLiteral("$$FILM_NUMMER:$$FILM_KOMMENTAR");
    html.LineBreak.clear();
    html.AddZeroes = true;
    setupNaming(TExportNaming::FilmNumber, TExportNaming::MakeNumberFormat(true, 1200));
    html.Run();
    EXPECT_EQ(QStringLiteral("0001:Zeile eins\r\nZeile \"zwei\"\r\n"), page(dir + QStringLiteral("0001.html")));
}

// Films that share a number (the card takes any number by hand) or a title
// get a detail page each: the first keeps the pattern's name, the later ones
// the name with "_2", "_3", ... that no other film of the export has, and
// the overview links each film to its own page.
TEST_F(HtmlExportTest, FilmsSharingANameGetPagesOfTheirOwn)
{
    struct Case {
        const char *what;
        int style;
        // number and title of the three films, in list order
        int numbers[3];
        const char *titles[3];
        const char *pages[3];
    };
    const Case cases[] = {
        {"one number twice", TExportNaming::ChosenNameAndNumber, {1, 1, 2}, {"Das Boot", "Der Himmel", "Zorro"},
         {"liste_1.html", "liste_1_2.html", "liste_2.html"}},
        {"one number three times", TExportNaming::FilmNumber, {7, 7, 7}, {"A", "B", "C"},
         {"7.html", "7_2.html", "7_3.html"}},
        {"one title twice, and one like the made-up name", TExportNaming::FilmTitle, {1, 2, 3},
         {"Zorro", "Zorro", "Zorro_2"}, {"zorro.html", "zorro_3.html", "zorro_2.html"}},
    };
    for (const Case &c : cases) {
        const QString out = makeTempDir(QStringLiteral("html-twins"));
        html.ExportFileName = out + QStringLiteral("Liste.html");
        setupNaming(c.style, QStringLiteral("%d"));
        for (int i = 0; i < 3; ++i) {
            movies[i]->Nummer = c.numbers[i];
            movies[i]->SetTitel(QString::fromUtf8(c.titles[i]));
        }
        html.FullTemplate = QStringLiteral("$$FILM_ANFANG$$FILM_DETAILDATEINAME;$$FILM_ENDE");
        html.DetailTemplate = QStringLiteral("$$FILM_TITEL");
        EXPECT_TRUE(html.Run().isEmpty()) << c.what;

        QStringList links;
        for (int i = 0; i < 3; ++i) {
            const QString name = QString::fromUtf8(c.pages[i]);
            links << name;
            EXPECT_EQ(QString::fromUtf8(c.titles[i]) + QStringLiteral("\r\n"), page(out + name)) << c.what;
        }
        EXPECT_EQ(links.join(QLatin1Char(';')) + QStringLiteral(";\r\n"), page(html.ExportFileName)) << c.what;
        EXPECT_EQ(4, QDir(out).entryList(QDir::Files).size()) << c.what;
    }
}

// The numbers the film placeholder shows stay the films' own.
TEST_F(HtmlExportTest, ASecondFilmOfANumberKeepsItsNumberOnItsPage)
{
    movies[1]->Nummer = 3;
    setupNaming(TExportNaming::FilmNumber, QStringLiteral("%d"));
    html.DetailTemplate = QStringLiteral("$$FILM_NUMMER $$FILM_TITEL");
    html.Run();
    EXPECT_EQ(QStringLiteral("3 Zorro\r\n"), page(dir + QStringLiteral("3.html")));
    EXPECT_EQ(QStringLiteral("3 Alien; Teil 1\r\n"), page(dir + QStringLiteral("3_2.html")));
}

TEST_F(HtmlExportTest, Covers)
{
    const QString catalogDir = makeTempDir(QStringLiteral("html-catalog"));
    const QByteArray png("\x89PNG\r\n\x1A\nNEW");
    writeFile(catalogDir + QStringLiteral("zorro.png"), png);
    // A relative link is read against the catalogue's folder, not the
    // current one.
    html.CatalogFileName = catalogDir + QStringLiteral("Filme.qxc");
    setupNaming(TExportNaming::ChosenNameAndNumber, QStringLiteral("%d"));
    QDir::setCurrent(dir);
    movies[0]->PictureFile = QStringLiteral("zorro.png");
    movies[1]->PictureFile = QStringLiteral(".jpg");
    movies[1]->Picture = QByteArray("JPEG");
    writeFile(dir + QStringLiteral("liste_3.png"), QByteArray("OLD"));
    writeFile(dir + QStringLiteral("liste_1.jpg"), QByteArray("OLD"));
    html.FullTemplate = QStringLiteral("$$FILM_ANFANG[$$FILM_COVERBILD|$$FILM_COVERDATEINAME]$$FILM_ENDE");
    html.Run();
    EXPECT_EQ(QStringLiteral("[<img src=\"liste_3.png\">|liste_3.png][<img src=\"liste_1.jpg\">|liste_1.jpg][|]\r\n"),
              page(html.ExportFileName));
    // A linked cover does not replace a file already there; a stored one does.
    EXPECT_EQ(QByteArray("OLD"), readFile(dir + QStringLiteral("liste_3.png")));
    EXPECT_EQ(QByteArray("JPEG"), readFile(dir + QStringLiteral("liste_1.jpg")));

    QFile::remove(dir + QStringLiteral("liste_3.png"));
    html.CopyPictures = false;
    html.Run();
    EXPECT_FALSE(QFile::exists(dir + QStringLiteral("liste_3.png")));
    html.CopyPictures = true;
    html.Run();
    EXPECT_EQ(png, readFile(dir + QStringLiteral("liste_3.png")));
}

TEST_F(HtmlExportTest, CoversThatAreNoPicturesAreNeitherCopiedNorLinked)
{
    const QString home = makeTempDir(QStringLiteral("html-home"));
    const QString catalogDir = makeTempDir(QStringLiteral("html-home/Filme"));
    writeFile(home + QStringLiteral("id_rsa"), QByteArray("-----BEGIN PRIVATE KEY-----"));
    html.CatalogFileName = catalogDir + QStringLiteral("Filme.qxc");
    setupNaming(TExportNaming::FilmTitle, QStringLiteral("%d"));
    movies[0]->PictureFile = QStringLiteral("../id_rsa");
    movies[1]->PictureFile = QStringLiteral("/../../.config/autostart/x.desktop");
    movies[1]->Picture = QByteArray("[Desktop Entry]\nExec=boese\n");
    movies[2]->PictureFile = QStringLiteral("../id_rsa.jpg");
    QFile::copy(home + QStringLiteral("id_rsa"), home + QStringLiteral("id_rsa.jpg"));
    html.FullTemplate = QStringLiteral("$$FILM_ANFANG[$$FILM_COVERBILD|$$FILM_COVERDATEINAME]$$FILM_ENDE");
    EXPECT_TRUE(html.Run().isEmpty());
    EXPECT_EQ(QStringLiteral("[|][|][|]\r\n"), page(html.ExportFileName));
    EXPECT_EQ(QStringList{QStringLiteral("Liste.html")}, QDir(dir).entryList(QDir::Files | QDir::Hidden));
}

TEST_F(HtmlExportTest, UnwritablePagesAreReportedAndTheRestIsWritten)
{
    html.ExportFileName = dir + QStringLiteral("fehlt/Liste.html");
    setupNaming(TExportNaming::FilmNumber, QStringLiteral("%d"));
    naming.Setup(TExportNaming::FilmNumber, dir + QStringLiteral("x.html"), QString(), QStringLiteral(".html"),
                 QStringLiteral("%d"));
    QDir().mkpath(dir + QStringLiteral("1.html")); // a folder where film 1's page should go
    html.FullTemplate = QStringLiteral("x");
    html.DetailTemplate = QStringLiteral("$$FILM_TITEL");
    const QStringList errors = html.Run();
    ASSERT_EQ(2, errors.size());
    EXPECT_TRUE(errors[0].startsWith(QStringLiteral("Die Datei \"%1\" kann nicht gespeichert werden: ")
                                         .arg(QDir::toNativeSeparators(html.ExportFileName))));
    EXPECT_TRUE(errors[1].contains(QDir::toNativeSeparators(dir + QStringLiteral("1.html"))));
    EXPECT_EQ(QStringLiteral("Zorro\r\n"), page(dir + QStringLiteral("3.html")));
    EXPECT_TRUE(QFile::exists(dir + QStringLiteral("2.html")));
}

// A catalogue of many chunks of pages, made on worker threads, gives the
// same files and the same messages in the same order as the pages made one
// after the other: values that need the slow making, a number given twice
// (the later film's page wins) and pages that cannot be written among them.
TEST_F(HtmlExportTest, ManyPagesComeOutAsMadeOneAfterTheOther)
{
    movies.Clear();
    for (int i = 0; i < 700; ++i) {
        TMovie *m = movies.AddNew();
        m->Nummer = i % 250 == 249 ? 17 : i + 1;
        m->SetTitel(i % 97 == 5 ? QStringLiteral("Preis $$FILM_JAHR $") : QStringLiteral("Film %1").arg(i));
        m->Jahr = 1950 + i % 60;
        m->SetInhalt(i % 41 == 0 ? QStringLiteral("Łódź") : QStringLiteral("Inhalt\r\n%1").arg(i));
    }
    html.FullTemplate = QStringLiteral("$$FILM_ANFANG$$FILM_NUMMER $$FILM_TITEL\r\n$$FILM_ENDE");
    html.DetailTemplate = QStringLiteral("<title>$$FILM_TITEL</title>$$FILM_RECNR $$FILM_INHALT "
                                         "<a href=\"$$FILM_DETAILDATEINAME\">$$FILM_JAHR</a> $$COLOR2");
    const auto exportInto = [&](const QString &folder, bool oneByOne) {
        QDir().mkpath(folder + QStringLiteral("liste_30.html"));
        QDir().mkpath(folder + QStringLiteral("liste_600.html"));
        html.ExportFileName = folder + QStringLiteral("Liste.html");
        setupNaming(TExportNaming::ChosenNameAndNumber, QStringLiteral("%d"));
        html.PassByPass = oneByOne;
        QStringList errors = html.Run();
        html.PassByPass = false;
        errors.replaceInStrings(QDir::toNativeSeparators(folder), QString());
        return errors;
    };
    const QString slowDir = makeTempDir(QStringLiteral("html-slow"));
    const QStringList slowErrors = exportInto(slowDir, true);
    const QStringList errors = exportInto(dir, false);
    EXPECT_EQ(2, errors.size());
    EXPECT_EQ(slowErrors, errors);
    const QStringList names = QDir(slowDir).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(names, QDir(dir).entryList(QDir::Files, QDir::Name));
    EXPECT_GT(names.size(), 690);
    for (const QString &name : names)
        EXPECT_EQ(readFile(slowDir + name), readFile(dir + name)) << qPrintable(name);
    // Films 17, 250 and 500 share the number 17: a page each.
    EXPECT_TRUE(page(dir + QStringLiteral("liste_17.html")).startsWith(QStringLiteral("<title>Film 16</title>17 ")));
    EXPECT_TRUE(page(dir + QStringLiteral("liste_17_2.html")).startsWith(QStringLiteral("<title>Film 249</title>250 ")));
    EXPECT_TRUE(page(dir + QStringLiteral("liste_17_3.html")).startsWith(QStringLiteral("<title>Film 499</title>500 ")));
}

// Memory running out on the writing thread while workers make pages comes
// back to the caller once they stopped, instead of ending the program: in
// the first chunk, while the workers are far ahead, and near the end. No
// page is put in place, and no temporary file stays behind.
TEST_F(HtmlExportTest, AFailureWhileWorkersMakePagesIsThrownAndLeavesNoFiles)
{
    movies.Clear();
    for (int i = 0; i < 700; ++i) {
        TMovie *m = movies.AddNew();
        m->Nummer = i + 1;
        m->SetTitel(QStringLiteral("Film %1").arg(i));
    }
    html.FullTemplate = QStringLiteral("$$FILM_ANFANG$$FILM_TITEL\r\n$$FILM_ENDE");
    html.DetailTemplate = QStringLiteral("<title>$$FILM_TITEL</title>$$FILM_RECNR");
    for (const int failAt : {1, 40, 690}) {
        html.BeforeDetailPage = [failAt](int recNr) {
            if (recNr == failAt)
                throw std::bad_alloc();
        };
        EXPECT_THROW(html.Run(), std::bad_alloc) << "film " << failAt;
        EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList()) << "film " << failAt;
    }
    html.BeforeDetailPage = nullptr;
    EXPECT_TRUE(html.Run().isEmpty());
    EXPECT_EQ(QDir(dir).entryList(QDir::Files).size(), 701);
}

TEST(HtmlExportTotals, RunningTimes)
{
    struct Case {
        QString text;
        qint64 ms;
    };
    const Case cases[] = {
        {"1:30", 5400000}, {"0:30:15", 1815000}, {"45", 2700000}, {"90 min", 5400000}, {"1439", 86340000},
        {"1440", -1},      {"24:00", -1},        {"abc", -1},     {"", -1},            {"-5", -1},
        {"1:75", -1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.ms, HtmlExport::LengthMilliseconds(c.text)) << c.text.toStdString();

    EXPECT_EQ(QStringLiteral("26:30:00"), HtmlExport::DurationText(95400000));
    EXPECT_EQ(QStringLiteral("00:00:00"), HtmlExport::DurationText(0));
    EXPECT_EQ(QStringLiteral("123:00:01"), HtmlExport::DurationText(442801000));

    TMovieList list;
    for (const char *length : {"1:00", "1:00", "unbekannt"})
        list.AddNew()->SetLaenge(QString::fromLatin1(length));
    QString duration, size, disks;
    HtmlExport::CalcTotals(list, duration, size, disks);
    EXPECT_EQ(QStringLiteral("02:00:00"), duration);
    EXPECT_EQ(QStringLiteral("0"), size);
    TMovieList none;
    HtmlExport::CalcTotals(none, duration, size, disks);
    EXPECT_EQ(QStringLiteral("00:00:00"), duration);
}

}
