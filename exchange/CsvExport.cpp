#include "exchange/CsvExport.h"

#include "core/Cp1252.h"
#include "core/Exception.h"
#include "core/FieldTables.h"
#include "core/TMovieList.h"
#include "exchange/ExportNaming.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

namespace {
QString saveError(const QString &fileName, const QString &cause)
{
    return QStringLiteral("Die Datei \"%1\" kann nicht gespeichert werden: %2")
        .arg(QDir::toNativeSeparators(fileName), cause);
}
}

QString CsvExport::Value(const QString &text) const
{
    QString v = text;
    if (!Delimiter.isEmpty())
        v.replace(Delimiter, Replacement);
    // A lone CR or LF ends a line for every CSV reader as CR LF does, so it
    // goes the same way, or the film's line would split in two.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    v.replace(lineBreak, QStringLiteral(" "));
    v.replace(QLatin1Char('"'), QLatin1Char('\''));
    return v;
}

QString CsvExport::HeaderLine() const
{
    QString line = Columns.join(Delimiter);
    if (Covers)
        line += Delimiter + QStringLiteral("Coverbild");
    return line;
}

QString CsvExport::MovieLine(const TMovie &movie, TExportNaming &naming) const
{
    QString line;
    for (int i = 0; i < Columns.size(); ++i) {
        if (i > 0)
            line += Delimiter;
        line += Value(movie.GetField(FieldIndexOfStoredName(Columns.at(i))));
    }
    if (Covers) {
        line += Delimiter;
        const QString cover = naming.CoverFileName(movie);
        if (!cover.isEmpty()) {
            bool refused = false;
            const QString error =
                CopyExportCover(movie, cover, TCoverCopy::Replace, naming.CatalogFolder(), &refused);
            // Only a stored cover stops the export; a linked file that is
            // missing is simply not there, its name still goes in. A linked
            // file that is no picture goes neither into the folder nor into
            // the line.
            if (!error.isEmpty() && movie.HasPicture())
                throw Exception(saveError(cover, error));
            if (!refused)
                line += QFileInfo(cover).fileName();
        }
    }
    return line;
}

void CsvExport::Write(const QString &fileName, const TMovieList &movies, TExportNaming &naming) const
{
    // Opened first, so that an unwritable target stops the export before any
    // cover is copied.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw Exception(saveError(fileName, file.errorString()));
    // Covers of films sharing a number or a title get names of their own.
    if (Covers)
        naming.AssignNames(movies);
    QByteArray bytes;
    if (ColumnTitles) {
        Cp1252::encodeAppend(HeaderLine(), bytes);
        bytes += "\r\n";
    }
    for (const TMoviePtr &movie : movies) {
        Cp1252::encodeAppend(MovieLine(*movie, naming), bytes);
        bytes += "\r\n";
    }
    if (file.write(bytes) != bytes.size() || !file.commit())
        throw Exception(saveError(fileName, file.errorString()));
}
