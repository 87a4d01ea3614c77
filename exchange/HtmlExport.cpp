#include "exchange/HtmlExport.h"

#include "core/AnsiLoss.h"
#include "core/Cp1252.h"
#include "core/FieldTables.h"
#include "core/TMovieList.h"
#include "exchange/ExportNaming.h"
#include "exchange/TBatchFileWriter.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QTime>

namespace {

const QString CrLf = QStringLiteral("\r\n");
const QString ColorStart = QStringLiteral("$$COLOR_ANFANG");
const QString ColorEnd = QStringLiteral("$$COLOR_ENDE");
const QString FilmStart = QStringLiteral("$$FILM_ANFANG");
const QString FilmEnd = QStringLiteral("$$FILM_ENDE");
const QString CoverPicture = QStringLiteral("$$FILM_COVERBILD");
const QString CoverFileName = QStringLiteral("$$FILM_COVERDATEINAME");

struct FilmField {
    const char *placeholder;
    int field;
    bool lineBreaks;
};
// In replacement order: a name that begins with another one comes first
// ("$$FILM_SPRACHEN" before "$$FILM_SPRACHE").
const FilmField FilmFields[] = {
    {"$$FILM_MEDIENLABEL", fieldMedienLabel, false},
    {"$$FILM_TITEL", fieldTitel, false},
    {"$$FILM_ORIGINALTITEL", fieldOriginalTitel, false},
    {"$$FILM_LAND", fieldLand, false},
    {"$$FILM_JAHR", fieldJahr, false},
    {"$$FILM_GROESSE", fieldGroesse, false},
    {"$$FILM_CODEC", fieldCodec, false},
    {"$$FILM_AUFLOESUNG", fieldAufloesung, false},
    {"$$FILM_DISKS", fieldDisks, false},
    {"$$FILM_SPRACHEN", fieldSprachen, false},
    {"$$FILM_SPRACHE", fieldSprache, false},
    {"$$FILM_LAENGE", fieldLaenge, false},
    {"$$FILM_REGIE", fieldRegie, false},
    {"$$FILM_DARSTELLER", fieldDarsteller, true},
    {"$$FILM_STAND", fieldStand, false},
    {"$$FILM_INFO", fieldInfo, false},
    {"$$FILM_GENRE", fieldGenre, false},
    {"$$FILM_VERLIEHENAN", fieldVerliehenAn, false},
    {"$$FILM_VERLIEHENSEIT", fieldVerliehenSeit, false},
    {"$$FILM_SCHONGESEHEN", fieldSchonGesehen, false},
    {"$$FILM_BILDQUALITAET", fieldBildQualitaet, false},
    {"$$FILM_TONQUALITAET", fieldTonQualitaet, false},
    {"$$FILM_FSK", fieldFSK, false},
    {"$$FILM_RATING", fieldRating, false},
    {"$$FILM_INHALT", fieldInhalt, true},
    {"$$FILM_KOMMENTAR", fieldKommentar, true},
    {"$$FILM_STATUS", fieldStatus, false},
    {"$$FILM_SERIENTITEL", fieldSerientitel, false},
    {"$$FILM_STAFFELNUMMER", fieldStaffelnummer, false},
    {"$$FILM_EPISODENTITEL", fieldEpisodentitel, false},
    {"$$FILM_EPISODENNUMMER", fieldEpisodennummer, false},
    {"$$FILM_UNTERTITEL", fieldUntertitel, false},
    {"$$FILM_BILDFORMATE", fieldBildformate, false},
    {"$$FILM_TONFORMATE", fieldTonformate, false},
    {"$$FILM_EXTRAS", fieldExtras, false},
    {"$$FILM_DREHBUCH", fieldDrehbuch, false},
    {"$$FILM_KAMERA", fieldKamera, false},
    {"$$FILM_STUDIO", fieldStudio, false},
    {"$$FILM_VERLEIH", fieldVerleih, false},
    {"$$FILM_MUSIK", fieldMusik, false},
    {"$$FILM_WEBSITE", fieldWebsite, false},
    {"$$FILM_EAN", fieldEAN, false},
    {"$$FILM_REGIONCODE", fieldRegionCode, false},
    {"$$FILM_TERMINKINO", fieldTerminKino, false},
    {"$$FILM_TERMINVERKAUF", fieldTerminVerkauf, false},
    {"$$FILM_TERMINVERLEIH", fieldTerminVerleih, false},
    {"$$FILM_CASE", fieldCase, false},
    {"$$FILM_ALTERNATIVTITEL", fieldAlternativTitel, false},
    {"$$FILM_MEDIENTYP", fieldMedientyp, false},
};

bool holdsText(const QString &text)
{
    for (QChar c : text) {
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            return true;
    }
    return false;
}

// Writes a page followed by CR LF; the old file stays until the batch is committed.
QString writePage(TBatchFileWriter &writer, const QString &fileName, const QString &page)
{
    QByteArray bytes = Cp1252::encode(page);
    bytes += "\r\n";
    return writer.Write(fileName, bytes);
}

// Characters the 8-bit page cannot hold go in as character references, so
// that a Polish or Japanese title reaches the browser instead of a "?".
QString withCharacterReferences(const QString &page)
{
    if (AnsiLoss::CanHold(page))
        return page;
    QString out;
    out.reserve(page.size() + 64);
    const QList<uint> codePoints = page.toUcs4();
    for (uint c : codePoints) {
        const QString one = QString::fromUcs4(reinterpret_cast<const char32_t *>(&c), 1);
        if (AnsiLoss::CanHold(one))
            out += one;
        else
            out += QStringLiteral("&#%1;").arg(c);
    }
    return out;
}

QString longTimeText(const QTime &time)
{
    // The locale's long form without its time-zone part.
    QString format = QLocale::system().timeFormat(QLocale::LongFormat);
    format.remove(QLatin1Char('t'));
    return QLocale::system().toString(time, format.trimmed());
}

} // namespace

QString HtmlExport::FieldPlaceholder(int fieldIndex)
{
    if (fieldIndex == fieldNummer)
        return QStringLiteral("$$FILM_NUMMER");
    for (const FilmField &f : FilmFields) {
        if (f.field == fieldIndex)
            return QLatin1String(f.placeholder);
    }
    return QString();
}

QString HtmlExport::PageText(const QString &value, bool replaceLineBreaks) const
{
    // Values go in as the user wrote them: comments and contents may hold
    // links or "<i>" on purpose, and the template decides what the page is.
    QString text = value;
    if (replaceLineBreaks && !LineBreak.isEmpty())
        text.replace(CrLf, LineBreak);
    return text;
}

qint64 HtmlExport::LengthMilliseconds(const QString &text)
{
    if (text.contains(QLatin1Char(':'))) {
        static const QRegularExpression clock(QStringLiteral("^\\s*(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?\\s*$"));
        const QRegularExpressionMatch m = clock.match(text);
        if (!m.hasMatch())
            return -1;
        const int h = m.captured(1).toInt();
        const int min = m.captured(2).toInt();
        const int s = m.captured(3).isEmpty() ? 0 : m.captured(3).toInt();
        if (h > 23 || min > 59 || s > 59)
            return -1;
        return ((h * 60LL + min) * 60 + s) * 1000;
    }
    bool ok = false;
    const int minutes = text.section(QLatin1Char(' '), 0, 0).toInt(&ok);
    // Read as a time of day: a day or more, or less than nothing, is none.
    if (!ok || minutes < 0 || minutes >= 24 * 60)
        return -1;
    return minutes * 60000LL;
}

QString HtmlExport::DurationText(qint64 milliseconds)
{
    const qint64 hours = milliseconds / 3600000;
    const qint64 rest = milliseconds % 3600000;
    return QStringLiteral("%1:%2:%3")
        .arg(hours, 2, 10, QLatin1Char('0'))
        .arg(rest / 60000, 2, 10, QLatin1Char('0'))
        .arg(rest % 60000 / 1000, 2, 10, QLatin1Char('0'));
}

void HtmlExport::CalcTotals(const TMovieList &movies, QString &duration, QString &size, QString &disks)
{
    qint64 ms = 0, totalSize = 0, totalDisks = 0;
    for (const TMoviePtr &m : movies) {
        const qint64 length = LengthMilliseconds(m->Laenge());
        if (length > 0)
            ms += length;
        // -1 stands for an unknown value, which adds nothing.
        if (m->Groesse > 0)
            totalSize += m->Groesse;
        if (m->Disks > 0)
            totalDisks += m->Disks;
    }
    duration = DurationText(ms);
    size = QString::number(totalSize);
    disks = QString::number(totalDisks);
}

void HtmlExport::Prepare()
{
    if (Movies)
        CalcTotals(*Movies, m_totalDuration, m_totalSize, m_totalDisks);
    else
        CalcTotals(TMovieList(), m_totalDuration, m_totalSize, m_totalDisks);
    // The short date of the German desktop, with four year digits as the
    // card and the loan window write it; Qt's own short form has two.
    m_date = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
    m_time = longTimeText(QTime::currentTime());
}

QString HtmlExport::ReplaceGlobalVars(QString text) const
{
    const TMovieProperties props = Movies ? Movies->Properties : TMovieProperties();
    const int count = Movies ? Movies->Count() : 0;
    text.replace(QStringLiteral("$$DATEINAME"), PageText(QFileInfo(CatalogFileName).fileName(), false));
    text.replace(QStringLiteral("$$DATEIPFAD"), PageText(CatalogFileName, false));
    text.replace(QStringLiteral("$$FILMEGESAMTDAUER"), m_totalDuration);
    text.replace(QStringLiteral("$$FILMEGESAMTMEDIEN"), m_totalDisks);
    text.replace(QStringLiteral("$$FILMEGESAMTGROESSE"), m_totalSize);
    text.replace(QStringLiteral("$$FILMEGESAMT"), QString::number(count));
    text.replace(QStringLiteral("$$DATUM"), m_date);
    text.replace(QStringLiteral("$$ZEIT"), m_time);
    text.replace(QStringLiteral("$$VERSION"), Version);
    text.replace(QStringLiteral("$$EIGNER_NAME"), PageText(props.OwnerName, false));
    text.replace(QStringLiteral("$$EIGNER_MAIL"), PageText(props.OwnerEmail, false));
    text.replace(QStringLiteral("$$EIGNER_ICQ"), PageText(props.OwnerICQ, false));
    text.replace(QStringLiteral("$$EIGNER_SITE"), PageText(props.OwnerWebsite, false));
    text.replace(QStringLiteral("$$EIGNER_BESCHREIBUNG"), PageText(props.Description, true));
    return text;
}

QString HtmlExport::ReplaceColors(QString text, const QList<THtmlColorRow> &colors)
{
    for (int i = 1; i <= 9; ++i) {
        const QString key = QStringLiteral("$$COLOR%1").arg(i);
        QString value;
        for (const THtmlColorRow &row : colors) {
            if (row.Name.compare(key, Qt::CaseInsensitive) == 0) {
                value = row.Value;
                break;
            }
        }
        text.replace(key, value);
    }
    return text;
}

QString HtmlExport::coverName(const TMovie &movie, bool copy)
{
    if (movie.PictureFile.isEmpty() || !Naming)
        return QString();
    const QString target = Naming->CoverFileName(movie);
    if (target.isEmpty())
        return QString();
    // A cover that cannot be written or copied leaves the page without it;
    // the export goes on. A linked file that is no picture is not linked
    // either.
    if (copy) {
        bool refused = false;
        CopyExportCover(movie, target, TCoverCopy::KeepExisting, Naming->CatalogFolder(), &refused);
        if (refused)
            return QString();
    }
    return QFileInfo(target).fileName();
}

QString HtmlExport::ReplaceMovieVars(QString text, const TMovie &movie, int recNr)
{
    text.replace(QStringLiteral("$$FILM_RECNR"), QString::number(recNr));
    const QString number = AddZeroes && Naming ? Naming->FormatNumber(movie.Nummer) : movie.GetField(fieldNummer);
    text.replace(QStringLiteral("$$FILM_NUMMER"), number);
    for (const FilmField &f : FilmFields)
        text.replace(QLatin1String(f.placeholder), PageText(movie.GetField(f.field), f.lineBreaks));
    if (text.contains(CoverPicture) || text.contains(CoverFileName)) {
        const QString cover = coverName(movie, CopyPictures);
        text.replace(CoverFileName, cover);
        text.replace(CoverPicture,
                     cover.isEmpty() ? QString() : QStringLiteral("<img src=\"%1\">").arg(cover));
    }
    const QString detail = Naming ? QFileInfo(Naming->DetailFileName(movie)).fileName() : QString();
    text.replace(QStringLiteral("$$FILM_DETAILDATEINAME"), detail);
    return text;
}

QString HtmlExport::RemoveColorBlock(QString &text)
{
    QString notes;
    while (!text.isEmpty()) {
        if (text.startsWith(ColorStart)) {
            text.remove(0, ColorStart.size());
            const qsizetype end = text.indexOf(ColorEnd);
            if (end < 0) {
                notes += QStringLiteral("<br> ACHTUNG: Keine Endmarkierung des Color-Setup-Bereiches gefunden!");
                text.clear();
            } else {
                text.remove(0, end + ColorEnd.size());
            }
            break;
        }
        const qsizetype start = text.indexOf(ColorStart);
        if (start < 0)
            break;
        text.remove(0, start);
        notes += QStringLiteral("<br> Zeilen vor Settings geloescht <br>");
    }
    return notes;
}

QString HtmlExport::BuildOverview(QString text)
{
    QString out = RemoveColorBlock(text);
    text = ReplaceColors(ReplaceGlobalVars(text), FullColors);
    while (!text.isEmpty()) {
        if (text.startsWith(FilmStart)) {
            text.remove(0, FilmStart.size());
            const qsizetype end = text.indexOf(FilmEnd);
            const QString block = end < 0 ? text : text.left(end);
            int recNr = 1;
            if (Movies) {
                for (const TMoviePtr &m : *Movies)
                    out += ReplaceMovieVars(block, *m, recNr++);
            }
            text.remove(0, end < 0 ? text.size() : end + FilmEnd.size());
        } else {
            const qsizetype next = text.indexOf(FilmStart);
            const qsizetype take = next < 0 ? text.size() : next;
            out += text.left(take);
            text.remove(0, take);
        }
    }
    return withCharacterReferences(out);
}

QString HtmlExport::BuildDetail(const TMovie &movie, int recNr)
{
    return withCharacterReferences(
        ReplaceColors(ReplaceMovieVars(ReplaceGlobalVars(DetailTemplate), movie, recNr), DetailColors));
}

QStringList HtmlExport::Run()
{
    Prepare();
    QStringList errors;
    TBatchFileWriter writer;
    if ((ExportSelect == Both || ExportSelect == OverviewOnly) && holdsText(FullTemplate)) {
        const QString error = writePage(writer, ExportFileName, BuildOverview(FullTemplate));
        if (!error.isEmpty())
            errors.append(error);
    }
    if ((ExportSelect == Both || ExportSelect == DetailsOnly) && holdsText(DetailTemplate) && Movies && Naming) {
        int recNr = 1;
        for (const TMoviePtr &m : *Movies) {
            const QString page = BuildDetail(*m, recNr++);
            const QString error = writePage(writer, Naming->DetailFileName(*m), page);
            if (!error.isEmpty())
                errors.append(error);
        }
    }
    errors += writer.Commit();
    return errors;
}
