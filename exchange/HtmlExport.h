#pragma once
#include "exchange/HtmlTemplateFile.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class TBatchFileWriter;
class TExportNaming;
class TMovie;
class TMovieList;

// The HTML export: an overview page from the overview template and one
// detail page per film from the detail template, their "$$" placeholders
// replaced by catalogue data, film data and colours.
//
// Film and catalogue texts go into a page as they are stored, apart from
// line breaks in the multi-line fields: users keep links and markup in
// comments and contents, and the template decides the page. A page is
// written in the encoding its template declares (UTF-8 or Windows-1252, see
// HtmlTemplateFile::DeclaredEncoding), so that a browser reads it as
// written; characters an 8-bit page cannot hold become character
// references ("&#321;").
class HtmlExport
{
public:
    enum Select : int { Both = 0, OverviewOnly = 1, DetailsOnly = 2 };

    QString FullTemplate;
    QString DetailTemplate;
    QList<THtmlColorRow> FullColors;
    QList<THtmlColorRow> DetailColors;
    TMovieList *Movies = nullptr;
    QString CatalogFileName;
    QString ExportFileName;
    int ExportSelect = Both;
    QString LineBreak;
    bool AddZeroes = false;
    bool CopyPictures = true;
    QString Version;
    TExportNaming *Naming = nullptr;
    // Makes every page placeholder by placeholder, the slow way the one-pass
    // making must match byte for byte; for comparing the two.
    bool PassByPass = false;
    // Called on the calling thread before each detail page is made or
    // written, with the film's number (1 on): lets a test fail an export
    // half-way.
    std::function<void(int recNr)> BeforeDetailPage;

    // Writes the pages. Every page is tried; answers one message per page
    // that could not be written (empty when all went well). Anything else
    // that fails (memory running out) is thrown once no worker makes a page
    // any more; no page then replaces its old file.
    QStringList Run();

    // The steps, usable one by one.
    // Computes the totals and the date and time texts the catalogue
    // placeholders use; Run does it first.
    void Prepare();
    QString ReplaceGlobalVars(QString text) const;
    static QString ReplaceColors(QString text, const QList<THtmlColorRow> &colors);
    // Takes a leading colour block off an overview text; answers the notes
    // that go in front of the page.
    static QString RemoveColorBlock(QString &text);
    // The overview page for a template text (colour block, placeholders,
    // film blocks), without the final line break.
    QString BuildOverview(QString text);
    QString BuildDetail(const TMovie &movie, int recNr);

    // Totals over a list: running time as hh:mm:ss, summed size and disks.
    static void CalcTotals(const TMovieList &movies, QString &duration, QString &size, QString &disks);
    // Milliseconds of one running-time text ("1:30", "1:30:15" or "90 min");
    // -1 when it cannot be read as a time of day.
    static qint64 LengthMilliseconds(const QString &text);
    static QString DurationText(qint64 milliseconds);

    // The film placeholder of a field (0..49) for the placeholder box; empty
    // for a field without one.
    static QString FieldPlaceholder(int fieldIndex);
    // A film or catalogue text as it goes into a page.
    QString PageText(const QString &value, bool replaceLineBreaks) const;

private:
    struct CutTemplate;

    QString coverName(const TMovie &movie, bool copy);
    QString numberText(const TMovie &movie) const;
    QString detailName(const TMovie &movie) const;
    // knownCover: the cover name when it has been made (and copied) already.
    QString replaceMovieVars(QString text, const TMovie &movie, int recNr, const QString *knownCover);
    // Appends the film's text in one pass; false, appending nothing, when
    // the page must be made pass by pass. Sets cover once it is made.
    bool expandFilm(QString &out, const CutTemplate &cut, const TMovie &movie, int recNr,
                    const QList<THtmlColorRow> &colors, std::optional<QString> &cover);
    QString detailPage(const CutTemplate &cut, const QString &text, const TMovie &movie, int recNr);
    void writeOverview(TBatchFileWriter &writer, QStringList &errors);
    void writeDetails(TBatchFileWriter &writer, const CutTemplate &cut, const QString &text, bool withOverview,
                      QStringList &errors);

    // What the detail template declares; set by Prepare.
    TextFileEncoding::Encoding m_detailEncoding = TextFileEncoding::Encoding::Cp1252;
    QString m_totalDuration;
    QString m_totalSize;
    QString m_totalDisks;
    QString m_date;
    QString m_time;
};
