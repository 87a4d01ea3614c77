// Fuzz target of HTML templates: any template file is split into its colour
// block and text, and the "$$" placeholders of the overview and detail pages
// are expanded over a small catalogue whose texts hold markup characters.
#include "core/Cp1252.h"
#include "core/TMovieList.h"
#include "exchange/ExportNaming.h"
#include "exchange/HtmlExport.h"
#include "exchange/HtmlTemplateFile.h"

#include <cstdint>
#include <cstdlib>

namespace {
void fillCatalog(TMovieList &list)
{
    TMovie *a = list.AddNew();
    a->Nummer = 3;
    a->SetTitel(QStringLiteral("Tom & Jerry <Spezial>"));
    a->SetKommentar(QStringLiteral("Zeile eins\r\nZeile \"zwei\" $$FILM_TITEL"));
    a->SetLaenge(QStringLiteral("1:30"));
    a->Groesse = 700;
    a->Disks = 1;
    a->PictureFile = QStringLiteral("bilder/tom.jpg");
    TMovie *b = list.AddNew();
    b->Nummer = 1;
    b->SetTitel(QStringLiteral("Größe € $$COLOR1"));
    b->SetLaenge(QStringLiteral("45 min"));
    b->Groesse = -1;
    b->Disks = -1;
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static TMovieList movies;
    static TExportNaming naming;
    static const bool once = [] {
        fillCatalog(movies);
        movies.Properties.OwnerName = QStringLiteral("Anna & Ben");
        naming.Setup(TExportNaming::ChosenNameAndNumber, QStringLiteral("/export/Liste.html"),
                     QStringLiteral("/daten/Filme.qxc"), QStringLiteral(".html"), QStringLiteral("%d"));
        return true;
    }();
    (void)once;

    const QString fileText = Cp1252::decode(QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size)));
    QList<THtmlColorRow> rows = HtmlTemplateFile::DefaultRows();
    const QString text = HtmlTemplateFile::Parse(fileText, rows);
    if (rows.size() != HtmlTemplateFile::DefaultRows().size())
        std::abort();

    HtmlExport html;
    html.Movies = &movies;
    html.Naming = &naming;
    html.CatalogFileName = QStringLiteral("/daten/Filme.qxc");
    html.ExportFileName = QStringLiteral("/export/Liste.html");
    html.LineBreak = QStringLiteral("<br>");
    html.CopyPictures = false; // a page is built, no file is touched
    html.Version = QStringLiteral("2.0.0");
    html.FullColors = rows;
    html.DetailColors = rows;
    html.DetailTemplate = text;
    html.Prepare();
    (void)html.BuildOverview(fileText);
    int recNr = 1;
    for (const TMoviePtr &m : movies)
        (void)html.BuildDetail(*m, recNr++);
    (void)HtmlTemplateFile::Build(rows, text);
    return 0;
}
