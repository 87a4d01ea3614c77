#include "core/Cp1252.h"
#include "core/Exception.h"
#include "core/TMovieList.h"
#include "exchange/CsvExport.h"
#include "exchange/CsvReader.h"
#include "exchange/ExportNaming.h"
#include "exchange/ImportMapping.h"
#include "TestSupport.h"
#include "ExportTestHelpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace TestSupport;

namespace {

QString native(const QString &path) { return QDir::toNativeSeparators(path); }

TEST(ExportNaming, NumberFormatCountsTheDigitsOfTheHighestNumber)
{
    EXPECT_EQ(QStringLiteral("%d"), TExportNaming::MakeNumberFormat(false, 1200));
    EXPECT_EQ(QStringLiteral("%.3d"), TExportNaming::MakeNumberFormat(true, 137));
    EXPECT_EQ(QStringLiteral("%.4d"), TExportNaming::MakeNumberFormat(true, 1200));
    EXPECT_EQ(QStringLiteral("%.1d"), TExportNaming::MakeNumberFormat(true, 0));
}

TEST(ExportNaming, DetailNamesByStyle)
{
    const QString dir = makeTempDir(QStringLiteral("Naming/Export Ordner"));
    const QString chosen = dir + QStringLiteral("Liste.HTML");
    TMovie film;
    film.Nummer = 7;
    film.SetTitel(QStringLiteral("Mr. Smith: Wer?"));
    struct Case {
        int style;
        QString numberFormat;
        QString ext;
        QString catalog;
        QString name;
    };
    const Case cases[] = {
        {0, "%d", ".html", "", "liste_7.html"},
        {0, "%.4d", ".htm", "", "liste_0007.htm"},
        {1, "%d", ".html", "/daten/Meine Filme.qxc", "meine filme_7.html"},
        {1, "%d", ".html", "", "_7.html"},
        {2, "%d", ".html", "", "mr. smith- wer..html"},
        {3, "%.4d", ".html", "", "0007.html"},
        {3, "%d", ".php", "", "7.php"},
        // A style only a hand-edited settings file can hold: the default one.
        {9, "%d", ".html", "", "liste_7.html"},
    };
    for (const Case &c : cases) {
        TExportNaming naming;
        naming.Setup(c.style, chosen, c.catalog, c.ext, c.numberFormat);
        // The folder keeps its case: on this platform it would not be found otherwise.
        EXPECT_EQ(native(dir + c.name), naming.DetailFileName(film)) << c.style << " " << c.name.toStdString();
    }
}

TEST(ExportNaming, NamesStayInsideTheFolder)
{
    const QString dir = makeTempDir(QStringLiteral("Naming/100%d"));
    TExportNaming naming;
    naming.Setup(TExportNaming::FilmTitle, dir + QStringLiteral("x.html"), QString(), QStringLiteral(".html"),
                 QStringLiteral("%d"));
    TMovie film;
    for (const char *title : {"../../etc/passwd", "..\\..\\boot", "a/b", "Zeile\r\nzwei", ".."}) {
        film.SetTitel(QString::fromLatin1(title));
        const QString name = naming.DetailFileName(film);
        EXPECT_EQ(QFileInfo(name).absolutePath() + QLatin1Char('/'), QDir::fromNativeSeparators(dir)) << title;
        EXPECT_FALSE(QFileInfo(name).fileName().contains(QLatin1Char('/'))) << title;
    }
    // A '%' in the folder is an ordinary character, not a format.
    film.Nummer = 5;
    naming.Setup(TExportNaming::ChosenNameAndNumber, dir + QStringLiteral("x.html"), QString(),
                 QStringLiteral(".html"), QStringLiteral("%d"));
    EXPECT_EQ(native(dir + QStringLiteral("x_5.html")), naming.DetailFileName(film));
}

TEST(ExportNaming, FilmWithoutTitleKeepsOneNamePerRun)
{
    TExportNaming naming;
    naming.Setup(TExportNaming::FilmTitle, makeTempDir(QStringLiteral("Naming/untitled")) + QStringLiteral("x.html"),
                 QString(), QStringLiteral(".html"), QStringLiteral("%d"));
    TMovie film;
    film.PictureFile = QStringLiteral(".jpg");
    film.Picture = QByteArray("JPEG");
    const QString page = naming.DetailFileName(film);
    EXPECT_EQ(page, naming.DetailFileName(film));
    EXPECT_EQ(TExportNaming::ChangeExt(page, QStringLiteral(".jpg")), naming.CoverFileName(film));
}

TEST(CsvExport, ValueReplacesDelimiterLineBreaksAndQuotes)
{
    struct Case {
        QString delimiter, replacement, in, out;
    };
    const Case cases[] = {
        {";", ",", "Alien; Teil 1", "Alien, Teil 1"},
        {";", ",", "eins\r\nzwei", "eins zwei"},
        {";", ",", "Er sagt \"Hallo\"", "Er sagt 'Hallo'"},
        {";", "", "a;b;c", "abc"},
        {"", ",", "a;b", "a;b"},
        {"\t", " ", "a\tb", "a b"},
        // A lone LF or CR breaks a line as CR LF does, and goes the same way.
        {";", ",", "a\nb", "a b"},
        {";", ",", "a\rb", "a b"},
        {";", ",", "a\n\r\r\nb", "a   b"},
    };
    for (const Case &c : cases) {
        CsvExport csv;
        csv.Delimiter = c.delimiter;
        csv.Replacement = c.replacement;
        EXPECT_EQ(c.out, csv.Value(c.in)) << c.in.toStdString();
    }
}

TEST(CsvExport, HeaderLine)
{
    CsvExport csv;
    csv.Delimiter = QStringLiteral(";");
    csv.Columns = QStringList{QStringLiteral("Nummer"), QStringLiteral("Titel")};
    EXPECT_EQ(QStringLiteral("Nummer;Titel"), csv.HeaderLine());
    csv.Covers = true;
    EXPECT_EQ(QStringLiteral("Nummer;Titel;Coverbild"), csv.HeaderLine());
    csv.Columns.clear();
    EXPECT_EQ(QStringLiteral(";Coverbild"), csv.HeaderLine());
}

class CsvFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dir = makeTempDir(QStringLiteral("csv"));
        ExportTest::fillCatalog(movies);
        csv.Delimiter = QStringLiteral(";");
        csv.Replacement = QStringLiteral(",");
        target = dir + QStringLiteral("Liste.csv");
        naming.Setup(0, target, QString(), QStringLiteral(".csv"), QStringLiteral("%d"));
    }
    QString dir, target;
    TMovieList movies;
    CsvExport csv;
    TExportNaming naming;
};

TEST_F(CsvFileTest, WritesLinesInListOrderAsWindowsText)
{
    csv.ColumnTitles = true;
    csv.Columns = QStringList{QStringLiteral("Nummer"), QStringLiteral("Titel"), QStringLiteral("Kommentar"),
                              QStringLiteral("Inhalt"), QStringLiteral("Groesse")};
    movies[0]->SetTitel(QStringLiteral("Zorro – Der Rächer"));
    csv.Write(target, movies, naming);
    const QByteArray expected = Cp1252::encode(QStringLiteral(
        "Nummer;Titel;Kommentar;Inhalt;Groesse\r\n"
        "3;Zorro – Der Rächer;;;700\r\n"
        "1;Alien, Teil 1;Zeile eins Zeile 'zwei';;1400\r\n"
        "2;Tom & Jerry <Spezial>;;Katz und Maus;\r\n"));
    EXPECT_EQ(expected, readFile(target));
}

TEST_F(CsvFileTest, EmptyCatalogGivesAtMostTheHeader)
{
    TMovieList none;
    csv.Columns = QStringList{QStringLiteral("Titel")};
    csv.Write(target, none, naming);
    EXPECT_EQ(QByteArray(), readFile(target));
    csv.ColumnTitles = true;
    csv.Write(target, none, naming);
    EXPECT_EQ(QByteArray("Titel\r\n"), readFile(target));
}

TEST_F(CsvFileTest, CoverColumnWritesAndCopiesCovers)
{
    const QString catalogDir = makeTempDir(QStringLiteral("csv-catalog"));
    const QByteArray png("\x89PNG\r\n\x1A\nDATA");
    writeFile(catalogDir + QStringLiteral("bild.PNG"), png);
    // A relative link is read against the catalogue's folder, not the
    // current one.
    naming.Setup(0, target, catalogDir + QStringLiteral("Filme.qxc"), QStringLiteral(".csv"), QStringLiteral("%d"));
    QDir::setCurrent(dir);
    movies[0]->PictureFile = QStringLiteral(".jpg"); // stored cover
    movies[0]->Picture = QByteArray("JPEGDATA");
    movies[1]->PictureFile = QStringLiteral("bild.PNG"); // linked, relative to the catalogue
    movies[2]->PictureFile = QStringLiteral("fehlt.gif"); // linked but missing
    writeFile(dir + QStringLiteral("liste_3.jpg"), QByteArray("OLD"));
    csv.Covers = true;
    csv.Columns = QStringList{QStringLiteral("Nummer")};
    csv.Write(target, movies, naming);
    EXPECT_EQ(QByteArray("3;liste_3.jpg\r\n1;liste_1.PNG\r\n2;liste_2.gif\r\n"), readFile(target));
    EXPECT_EQ(QByteArray("JPEGDATA"), readFile(dir + QStringLiteral("liste_3.jpg")));
    EXPECT_EQ(png, readFile(dir + QStringLiteral("liste_1.PNG")));
    EXPECT_FALSE(QFile::exists(dir + QStringLiteral("liste_2.gif")));

    // A film without cover gets an empty cover column.
    movies[0]->PictureFile.clear();
    movies[0]->Picture.clear();
    csv.Write(target, movies, naming);
    EXPECT_TRUE(readFile(target).startsWith("3;\r\n"));
}

// Two films with one number: each cover gets a file of its own, the later
// one named like its detail page ("_2"), and neither replaces the other.
TEST_F(CsvFileTest, CoversOfFilmsSharingANumberKeepTheirOwnFiles)
{
    movies[1]->Nummer = 3;
    movies[0]->PictureFile = QStringLiteral(".jpg");
    movies[0]->Picture = QByteArray("ZORRO");
    movies[1]->PictureFile = QStringLiteral(".jpg");
    movies[1]->Picture = QByteArray("ALIEN");
    csv.Covers = true;
    csv.Columns = QStringList{QStringLiteral("Nummer")};
    csv.Write(target, movies, naming);
    EXPECT_EQ(QByteArray("3;liste_3.jpg\r\n3;liste_3_2.jpg\r\n2;\r\n"), readFile(target));
    EXPECT_EQ(QByteArray("ZORRO"), readFile(dir + QStringLiteral("liste_3.jpg")));
    EXPECT_EQ(QByteArray("ALIEN"), readFile(dir + QStringLiteral("liste_3_2.jpg")));
}

TEST_F(CsvFileTest, AStoredCoverWithAForeignExtensionWritesNothingOutsideTheFolder)
{
    // A received catalogue: title ".", a shell script as picture, and an
    // extension that climbs out of the export folder.
    const QString victim = makeTempDir(QStringLiteral("csv-victim"));
    writeFile(victim + QStringLiteral(".bashrc"), QByteArray("alt"));
    const QString exportDir = makeTempDir(QStringLiteral("csv-victim/a/b"));
    const QString chosen = exportDir + QStringLiteral("Liste.csv");
    naming.Setup(TExportNaming::FilmTitle, chosen, QString(), QStringLiteral(".csv"), QStringLiteral("%d"));
    TMovieList crafted;
    TMovie *film = crafted.AddNew();
    film->SetTitel(QStringLiteral("."));
    film->Picture = QByteArray("#!/bin/sh\necho boese\n");
    // "<folder>/." plus this extension is the victim's file.
    film->PictureFile = QStringLiteral("/../../.bashrc");
    csv.Covers = true;
    csv.Columns = QStringList{QStringLiteral("Titel")};
    csv.Write(chosen, crafted, naming);
    EXPECT_EQ(QByteArray("alt"), readFile(victim + QStringLiteral(".bashrc")));
    EXPECT_EQ(QByteArray(".;\r\n"), readFile(chosen));
    EXPECT_EQ(QStringList{QStringLiteral("Liste.csv")}, QDir(exportDir).entryList(QDir::Files | QDir::Hidden));

    // Picture bytes under a foreign extension are written with the type they show.
    film->Picture = QByteArray("\xFF\xD8\xFF\xE0JPEG");
    csv.Write(chosen, crafted, naming);
    EXPECT_EQ(QByteArray(".;..jpg\r\n"), readFile(chosen));
    EXPECT_EQ(film->Picture, readFile(exportDir + QStringLiteral("..jpg")));
}

TEST_F(CsvFileTest, OnlyLinkedPicturesAreCopied)
{
    const QString home = makeTempDir(QStringLiteral("csv-home"));
    const QString catalogDir = makeTempDir(QStringLiteral("csv-home/Filme"));
    makeTempDir(QStringLiteral("csv-home/.ssh"));
    writeFile(home + QStringLiteral(".ssh/id_rsa"), QByteArray("-----BEGIN PRIVATE KEY-----"));
    writeFile(catalogDir + QStringLiteral("falsch.jpg"), QByteArray("-----BEGIN PRIVATE KEY-----"));
    QFile::link(home + QStringLiteral(".ssh/id_rsa"), catalogDir + QStringLiteral("verweis.jpg"));
    ASSERT_EQ(0, ::mkfifo(QFile::encodeName(catalogDir + QStringLiteral("rohr.jpg")).constData(), 0600));
    naming.Setup(0, target, catalogDir + QStringLiteral("Filme.qxc"), QStringLiteral(".csv"), QStringLiteral("%d"));
    TMovieList list;
    const char *links[] = {"../.ssh/id_rsa", "falsch.jpg", "verweis.jpg", "rohr.jpg"};
    int number = 1;
    for (const char *link : links) {
        TMovie *film = list.AddNew();
        film->Nummer = number++;
        film->PictureFile = QString::fromLatin1(link);
    }
    csv.Covers = true;
    csv.Columns = QStringList{QStringLiteral("Nummer")};
    csv.Write(target, list, naming);
    EXPECT_EQ(QByteArray("1;\r\n2;\r\n3;\r\n4;\r\n"), readFile(target));
    EXPECT_EQ(QStringList{QStringLiteral("Liste.csv")}, QDir(dir).entryList(QDir::Files | QDir::Hidden));
}

TEST_F(CsvFileTest, LinkedCoverThatIsTheTargetStaysIntact)
{
    // The catalogue's cover already lies under the name the export would give it.
    writeFile(dir + QStringLiteral("liste_1.png"), QByteArray("ORIGINAL"));
    QDir::setCurrent(dir);
    movies[1]->PictureFile = QStringLiteral("liste_1.png");
    csv.Covers = true;
    csv.Write(target, movies, naming);
    EXPECT_EQ(QByteArray("ORIGINAL"), readFile(dir + QStringLiteral("liste_1.png")));
}

TEST_F(CsvFileTest, UnwritableTargetThrowsAndKeepsTheOldFile)
{
    writeFile(target, QByteArray("alt\r\n"));
    const QString missing = dir + QStringLiteral("gibt-es-nicht/") + QStringLiteral("x.csv");
    csv.Columns = QStringList{QStringLiteral("Titel")};
    try {
        csv.Write(missing, movies, naming);
        FAIL() << "no error";
    } catch (const Exception &e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Die Datei \"%1\" kann nicht gespeichert werden: ")
                                               .arg(native(missing))))
            << e.Message().toStdString();
    }
    // A stored cover that cannot be written stops the export; the old file stays whole.
    movies[0]->PictureFile = QStringLiteral(".jpg");
    movies[0]->Picture = QByteArray("JPEG");
    QDir().mkpath(dir + QStringLiteral("liste_3.jpg")); // a folder where the cover should go
    csv.Covers = true;
    EXPECT_THROW(csv.Write(target, movies, naming), Exception);
    EXPECT_EQ(QByteArray("alt\r\n"), readFile(target));
}

}

// What the export writes, the import reads back as the same films: one line
// per film whatever line breaks its texts hold, each break one blank.
TEST_F(CsvFileTest, ExportedFilmsImportBackAsTheSameFilms)
{
    struct Case {
        const char *what;
        QString value, imported;
    };
    const Case cases[] = {
        {"CR LF", "eins\r\nzwei", "eins zwei"},
        {"a lone LF", "eins\nzwei", "eins zwei"},
        {"a lone CR", "eins\rzwei", "eins zwei"},
        {"LF CR, read as two breaks", "eins\n\rzwei", "eins  zwei"},
        {"a break at the end", "eins\n", "eins "},
        {"breaks of every kind", "\reins\n\nzwei\r\ndrei", " eins  zwei drei"},
        {"no break", "eins zwei", "eins zwei"},
    };
    csv.ColumnTitles = true;
    csv.Columns = QStringList{QStringLiteral("Nummer"), QStringLiteral("Titel"), QStringLiteral("Kommentar")};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TMovieList films;
        for (int number : {1, 2}) {
            TMovie *film = films.AddNew();
            film->Nummer = number;
            film->SetTitel(QStringLiteral("Film %1").arg(number));
            film->SetKommentar(c.value);
        }
        csv.Write(target, films, naming);

        const TCsvTable table = CsvReader::ReadFile(target);
        EXPECT_TRUE(table.Problem.isEmpty()) << table.Problem.toStdString();
        ASSERT_EQ(table.Rows.size(), 3) << "the column titles and one line per film";
        QList<int> fields;
        for (const QString &title : table.Rows.at(0))
            fields << ImportMapping::FieldOfChoice(title);
        for (int row = 1; row < table.Rows.size(); ++row) {
            TMovie film;
            ImportMapping::ApplyRow(film, fields, table.Rows.at(row));
            EXPECT_EQ(film.Nummer, row);
            EXPECT_EQ(film.Titel(), QStringLiteral("Film %1").arg(row));
            EXPECT_EQ(film.Kommentar(), c.imported);
        }
    }
}
