#include "exchange/HtmlExport.h"

#include "core/AnsiLoss.h"
#include "core/Cp1252.h"
#include "core/FieldTables.h"
#include "core/ParallelWork.h"
#include "core/TMovieList.h"
#include "exchange/ExportNaming.h"
#include "exchange/TBatchFileWriter.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QTime>

#include <algorithm>
#include <array>
#include <iterator>
#include <vector>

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

// A page's bytes, in the encoding its template declares: the text followed
// by CR LF.
QByteArray pageBytes(const QString &page, TextFileEncoding::Encoding encoding)
{
    QByteArray bytes;
    if (encoding == TextFileEncoding::Encoding::Utf8) {
        bytes = page.toUtf8();
    } else {
        bytes.reserve(page.size() + 2);
        Cp1252::encodeAppend(page, bytes);
    }
    bytes += "\r\n";
    return bytes;
}

// Characters the 8-bit page cannot hold go in as character references, so
// that a Polish or Japanese title reaches the browser instead of a "?".
QString withCharacterReferences(const QString &page, TextFileEncoding::Encoding encoding)
{
    if (encoding == TextFileEncoding::Encoding::Utf8 || AnsiLoss::CanHold(page))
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

QString colorValue(const QList<THtmlColorRow> &colors, int number)
{
    const QString key = QStringLiteral("$$COLOR%1").arg(number);
    for (const THtmlColorRow &row : colors) {
        if (row.Name.compare(key, Qt::CaseInsensitive) == 0)
            return row.Value;
    }
    return QString();
}

// The film placeholders, and after them the colours of a detail page, in the
// order the pass-by-pass replacement takes them.
enum : int { SlotRecNr, SlotNummer, SlotFirstField };
constexpr int FieldSlots = int(std::size(FilmFields));
enum : int {
    SlotCoverFileName = SlotFirstField + FieldSlots,
    SlotCoverPicture,
    SlotDetailName,
    SlotFirstColor,
    SlotCount = SlotFirstColor + 9
};

const QStringList &slotNames()
{
    static const QStringList names = [] {
        QStringList n{QStringLiteral("$$FILM_RECNR"), QStringLiteral("$$FILM_NUMMER")};
        for (const FilmField &f : FilmFields)
            n.append(QLatin1String(f.placeholder));
        n << CoverFileName << CoverPicture << QStringLiteral("$$FILM_DETAILDATEINAME");
        for (int i = 1; i <= 9; ++i)
            n.append(QStringLiteral("$$COLOR%1").arg(i));
        return n;
    }();
    return names;
}

} // namespace

// A template cut at its placeholders once, so that each page is one pass of
// appends instead of a pass over the whole text per placeholder.
//
// The passes can interact: a value may hold a placeholder the next pass
// replaces, a removed placeholder may join two halves of another, and
// "$$FILM_SPRACHE" may grow into "$$FILM_SPRACHEN" when the value after it
// begins with "N". The cut form is used only where none of that can happen
// (no "$" in a value, no "$" in the text near a placeholder, no
// placeholder that is the start of a longer one right before another); in
// every other case the page is made pass by pass as before.
struct HtmlExport::CutTemplate {
    QStringList literals; // one more than holes
    QList<int> holes;
    bool usable = false;
    bool usesCover = false;

    CutTemplate(const QString &text, int slotCount)
    {
        const QStringList &names = slotNames();
        qsizetype maxLength = 0;
        for (int s = 0; s < slotCount; ++s)
            maxLength = std::max(maxLength, names[s].size());
        qsizetype pos = 0, literalStart = 0;
        for (qsizetype at = text.indexOf(QLatin1String("$$")); at >= 0; at = text.indexOf(QLatin1String("$$"), pos)) {
            // The first name in pass order wins, as it does pass by pass.
            int found = -1;
            for (int s = 0; s < slotCount && found < 0; ++s) {
                if (QStringView(text).mid(at).startsWith(names[s]))
                    found = s;
            }
            if (found < 0) {
                pos = at + 1;
                continue;
            }
            literals.append(text.mid(literalStart, at - literalStart));
            holes.append(found);
            usesCover = usesCover || found == SlotCoverFileName || found == SlotCoverPicture;
            pos = literalStart = at + names[found].size();
        }
        literals.append(text.mid(literalStart));

        usable = true;
        for (qsizetype k = 0; k + 1 < literals.size(); ++k) {
            const QString &literal = literals[k];
            // A "$" close enough to the next placeholder may start a name
            // once that placeholder is replaced.
            for (qsizetype j = literal.indexOf(QLatin1Char('$')); j >= 0; j = literal.indexOf(QLatin1Char('$'), j + 1)) {
                if (literal.size() - j < maxLength)
                    usable = false;
            }
        }
        // A name that begins a longer one, followed too closely by another
        // placeholder, may grow into the longer one.
        for (qsizetype k = 0; k + 2 < literals.size(); ++k) {
            const QString &name = names[holes[k]];
            for (int s = 0; s < slotCount; ++s) {
                if (names[s].size() > name.size() && names[s].startsWith(name)
                    && literals[k + 1].size() < names[s].size() - name.size())
                    usable = false;
            }
        }
    }
};

namespace {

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
    m_detailEncoding = HtmlTemplateFile::DeclaredEncoding(DetailTemplate);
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
    for (int i = 1; i <= 9; ++i)
        text.replace(QStringLiteral("$$COLOR%1").arg(i), colorValue(colors, i));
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

QString HtmlExport::numberText(const TMovie &movie) const
{
    return AddZeroes && Naming ? Naming->FormatNumber(movie.Nummer) : movie.GetField(fieldNummer);
}

QString HtmlExport::detailName(const TMovie &movie) const
{
    return Naming ? QFileInfo(Naming->DetailFileName(movie)).fileName() : QString();
}

static QString coverPictureText(const QString &cover)
{
    return cover.isEmpty() ? QString() : QStringLiteral("<img src=\"%1\">").arg(cover);
}

QString HtmlExport::replaceMovieVars(QString text, const TMovie &movie, int recNr, const QString *knownCover)
{
    text.replace(QStringLiteral("$$FILM_RECNR"), QString::number(recNr));
    text.replace(QStringLiteral("$$FILM_NUMMER"), numberText(movie));
    for (const FilmField &f : FilmFields)
        text.replace(QLatin1String(f.placeholder), PageText(movie.GetField(f.field), f.lineBreaks));
    if (text.contains(CoverPicture) || text.contains(CoverFileName)) {
        const QString cover = knownCover ? *knownCover : coverName(movie, CopyPictures);
        text.replace(CoverFileName, cover);
        text.replace(CoverPicture, coverPictureText(cover));
    }
    text.replace(QStringLiteral("$$FILM_DETAILDATEINAME"), detailName(movie));
    return text;
}

bool HtmlExport::expandFilm(QString &out, const CutTemplate &cut, const TMovie &movie, int recNr,
                            const QList<THtmlColorRow> &colors, std::optional<QString> &cover)
{
    std::array<QString, SlotCount> values;
    std::array<bool, SlotCount> known{};
    qsizetype length = 0;
    for (const int s : cut.holes) {
        if (known[s] || s == SlotCoverFileName || s == SlotCoverPicture)
            continue;
        known[s] = true;
        if (s == SlotRecNr)
            values[s] = QString::number(recNr);
        else if (s == SlotNummer)
            values[s] = numberText(movie);
        else if (s == SlotDetailName)
            values[s] = detailName(movie);
        else if (s >= SlotFirstColor)
            values[s] = colorValue(colors, s - SlotFirstColor + 1);
        else {
            const FilmField &f = FilmFields[s - SlotFirstField];
            values[s] = PageText(movie.GetField(f.field), f.lineBreaks);
        }
        if (values[s].contains(QLatin1Char('$')))
            return false;
    }
    // Last, so that a page made pass by pass after all does not copy the
    // cover a second time.
    if (cut.usesCover) {
        if (!cover)
            cover = coverName(movie, CopyPictures);
        if (cover->contains(QLatin1Char('$')))
            return false;
        values[SlotCoverFileName] = *cover;
        values[SlotCoverPicture] = coverPictureText(*cover);
    }
    for (const QString &literal : cut.literals)
        length += literal.size();
    for (const int s : cut.holes)
        length += values[s].size();
    out.reserve(out.size() + length);
    for (qsizetype k = 0; k < cut.holes.size(); ++k) {
        out += cut.literals[k];
        out += values[cut.holes[k]];
    }
    out += cut.literals.last();
    return true;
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
    const TextFileEncoding::Encoding encoding = HtmlTemplateFile::DeclaredEncoding(text);
    QString out = RemoveColorBlock(text);
    text = ReplaceColors(ReplaceGlobalVars(text), FullColors);
    while (!text.isEmpty()) {
        if (text.startsWith(FilmStart)) {
            text.remove(0, FilmStart.size());
            const qsizetype end = text.indexOf(FilmEnd);
            const QString block = end < 0 ? text : text.left(end);
            int recNr = 1;
            if (Movies) {
                const CutTemplate cut(block, SlotFirstColor);
                for (const TMoviePtr &m : *Movies) {
                    std::optional<QString> cover;
                    if (PassByPass || !cut.usable || !expandFilm(out, cut, *m, recNr, {}, cover))
                        out += replaceMovieVars(block, *m, recNr, cover ? &*cover : nullptr);
                    ++recNr;
                }
            }
            text.remove(0, end < 0 ? text.size() : end + FilmEnd.size());
        } else {
            const qsizetype next = text.indexOf(FilmStart);
            const qsizetype take = next < 0 ? text.size() : next;
            out += text.left(take);
            text.remove(0, take);
        }
    }
    return withCharacterReferences(out, encoding);
}

QString HtmlExport::BuildDetail(const TMovie &movie, int recNr)
{
    const QString text = ReplaceGlobalVars(DetailTemplate);
    return detailPage(CutTemplate(text, SlotCount), text, movie, recNr);
}

QString HtmlExport::detailPage(const CutTemplate &cut, const QString &text, const TMovie &movie, int recNr)
{
    std::optional<QString> cover;
    QString out;
    if (PassByPass || !cut.usable || !expandFilm(out, cut, movie, recNr, DetailColors, cover))
        out = ReplaceColors(replaceMovieVars(text, movie, recNr, cover ? &*cover : nullptr), DetailColors);
    return withCharacterReferences(out, m_detailEncoding);
}

void HtmlExport::writeOverview(TBatchFileWriter &writer, QStringList &errors)
{
    const QString error = writer.Write(
        ExportFileName, pageBytes(BuildOverview(FullTemplate), HtmlTemplateFile::DeclaredEncoding(FullTemplate)));
    if (!error.isEmpty())
        errors.append(error);
}

QStringList HtmlExport::Run()
{
    Prepare();
    // Films sharing a number or a title get pages of their own.
    if (Movies && Naming)
        Naming->AssignNames(*Movies);
    QStringList errors;
    TBatchFileWriter writer;
    bool overview = (ExportSelect == Both || ExportSelect == OverviewOnly) && holdsText(FullTemplate);
    if ((ExportSelect == Both || ExportSelect == DetailsOnly) && holdsText(DetailTemplate) && Movies && Naming) {
        // The catalogue placeholders are the same on every page.
        const QString text = ReplaceGlobalVars(DetailTemplate);
        const CutTemplate cut(text, SlotCount);
        // The overview copies its covers before the detail pages do.
        if (overview && (PassByPass || !cut.usable || cut.usesCover)) {
            writeOverview(writer, errors);
            overview = false;
        }
        if (PassByPass || !cut.usable) {
            int recNr = 1;
            for (const TMoviePtr &m : *Movies) {
                if (BeforeDetailPage)
                    BeforeDetailPage(recNr);
                const QString page = detailPage(cut, text, *m, recNr++);
                const QString error = writer.Write(Naming->DetailFileName(*m), pageBytes(page, m_detailEncoding));
                if (!error.isEmpty())
                    errors.append(error);
            }
        } else {
            writeDetails(writer, cut, text, overview, errors);
        }
    } else if (overview) {
        writeOverview(writer, errors);
    }
    errors += writer.Commit();
    return errors;
}

// The detail pages are independent: worker threads make and encode them a
// chunk at a time while this thread writes the overview (when asked) and
// then the finished pages in film order, so that messages and a name given
// twice come out as they always did, and the file system sees one writer
// (several creating files in one folder only wait for each other).
void HtmlExport::writeDetails(TBatchFileWriter &writer, const CutTemplate &cut, const QString &text,
                              bool withOverview, QStringList &errors)
{
    const TMovieList &movies = *Movies;
    const int count = movies.Count();
    // On this thread first, in film order: the naming makes up a name for
    // each untitled film once (after that it only reads, from any thread),
    // and covers are copied in the order they always were, which decides
    // between films whose covers get the same name.
    QStringList files;
    files.reserve(count);
    std::vector<std::optional<QString>> covers(count);
    for (int i = 0; i < count; ++i) {
        files.append(Naming->DetailFileName(*movies[i]));
        if (cut.usesCover)
            covers[i] = coverName(*movies[i], CopyPictures);
    }

    constexpr int ChunkSize = 32;
    // Chunks made ahead of the writing at most, to bound the memory.
    constexpr int Ahead = 64;
    const int chunkCount = (count + ChunkSize - 1) / ChunkSize;
    // The pages of each chunk; a null one is made on this thread.
    std::vector<std::vector<QByteArray>> chunks(static_cast<size_t>(chunkCount));
    const auto make = [&](int c) {
        std::vector<QByteArray> pages(size_t(std::min(ChunkSize, count - c * ChunkSize)));
        for (int k = 0; k < int(pages.size()); ++k) {
            const int i = c * ChunkSize + k;
            QString page;
            std::optional<QString> cover = covers[size_t(i)];
            // A page a value makes unfit for the one-pass making is left
            // to the writing thread: made pass by pass it may copy a cover.
            if (expandFilm(page, cut, *movies[i], i + 1, DetailColors, cover))
                pages[size_t(k)] = pageBytes(withCharacterReferences(page, m_detailEncoding), m_detailEncoding);
        }
        chunks[size_t(c)] = std::move(pages);
    };
    // Making a page costs about what writing it does: a few workers keep
    // well ahead of the writing, more would only take its processor.
    const int threads = std::clamp(std::min(ParallelWork::Threads() - 1, chunkCount), 1, 3);
    // Declared after all the chunks use: a failure here leaves only once
    // no worker makes a page any more.
    ParallelWork work(threads);
    int started = 0;
    const auto startNext = [&] {
        const int c = started++;
        work.Start([&make, c] { make(c); });
    };
    while (started < std::min(chunkCount, Ahead))
        startNext();
    // Made here while the first detail pages are; the naming only reads by
    // now, and no detail page copies a cover on the workers.
    if (withOverview)
        writeOverview(writer, errors);

    for (int c = 0; c < chunkCount; ++c) {
        work.Finish(c);
        std::vector<QByteArray> pages = std::move(chunks[size_t(c)]);
        for (int k = 0; k < int(pages.size()); ++k) {
            const int i = c * ChunkSize + k;
            if (BeforeDetailPage)
                BeforeDetailPage(i + 1);
            if (pages[size_t(k)].isNull()) {
                const QString *cover = covers[size_t(i)] ? &*covers[size_t(i)] : nullptr;
                const QString page = ReplaceColors(replaceMovieVars(text, *movies[i], i + 1, cover), DetailColors);
                pages[size_t(k)] = pageBytes(withCharacterReferences(page, m_detailEncoding), m_detailEncoding);
            }
            const QString error = writer.Write(files[i], pages[size_t(k)]);
            if (!error.isEmpty())
                errors.append(error);
        }
        if (started < chunkCount)
            startNext();
    }
}
