/*
 * Builds the names an export gives the files next to the chosen one. Setup fixes the folder,
 * prefix, number format and suffix for one run, and empties the per-run maps. AssignNames then
 * gives each film a distinct lower-case detail name, which DetailFileName and CoverFileName read
 * back; a film that was not assigned falls back to the bare pattern. CopyExportCover writes a
 * stored cover, or copies a linked one through QSaveFile, and takes a linked file only when both
 * its extension and its first bytes show a picture.
 */
#include "exchange/ExportNaming.h"

#include "core/FileHelpers.h"
#include "core/StringHelpers.h"
#include "core/TMovieList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSaveFile>
#include <QSet>

QString TExportNaming::MakeNumberFormat(bool addZeroes, qint32 maxNumber)
{
    if (!addZeroes)
        return QStringLiteral("%d");
    // The width is the digit count of maxNumber. With maxNumber 1234 this gives "%.4d", so film 7
    // becomes "0007".
    return QStringLiteral("%.%1d").arg(QString::number(maxNumber).size());
}

QString TExportNaming::FormatNumber(qint32 number) const
{
    // Only ever "%d" or "%.Nd", built by MakeNumberFormat.
    return QString::asprintf(m_numberFormat.toLatin1().constData(), int(number));
}

QString TExportNaming::ExtractExt(const QString &fileName)
{
    // Only the file part is searched, so a dot in a folder name is never taken as the extension.
    // "archive.tar.gz" gives ".gz".
    const QString name = QFileInfo(fileName).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot);
}

QString TExportNaming::ChangeExt(const QString &name, const QString &ext)
{
    // Both separators count, and a dot counts only after the last one. "C:\dir.x\list" gets ext
    // appended rather than losing ".x\list". With ext "_", "Filme.html" becomes the prefix
    // "Filme_", and an empty name becomes "_".
    const qsizetype slash = qMax(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot > slash)
        return name.left(dot) + ext;
    return name + ext;
}

void TExportNaming::Setup(int style, const QString &chosenFile, const QString &catalogFile,
                          const QString &detailExt, const QString &numberFormat)
{
    m_numberFormat = numberFormat.isEmpty() ? QStringLiteral("%d") : numberFormat;
    m_untitled.clear();
    m_assigned.clear();
    // The folder is absolute and ends in a separator, so the names below only need concatenating.
    QString folder = QFileInfo(chosenFile).absolutePath();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    m_folder = QDir::toNativeSeparators(folder);
    m_catalogFolder = catalogFile.isEmpty() ? QString() : QFileInfo(catalogFile).absolutePath();
    m_suffix = detailExt;
    // Every style but FilmTitle names pages by number, so the kind is reset before the switch.
    m_kind = Kind::Number;
    switch (style) {
    case CatalogNameAndNumber:
        m_prefix = ChangeExt(QFileInfo(catalogFile).fileName(), QStringLiteral("_"));
        break;
    case FilmTitle:
        m_prefix.clear();
        m_kind = Kind::Title;
        break;
    case FilmNumber:
        m_prefix.clear();
        break;
    case ChosenNameAndNumber:
    default:
        m_prefix = ChangeExt(QFileInfo(chosenFile).fileName(), QStringLiteral("_"));
        break;
    }
}

QString TExportNaming::DetailNamePattern() const
{
    // Folder "C:\Export\", prefix "liste_", format "%.3d" and suffix ".html" give
    // "C:\Export\liste_%.3d.html". Unlike real names, this pattern is not lowercased.
    return m_folder + m_prefix + (m_kind == Kind::Title ? QStringLiteral("%s") : m_numberFormat) + m_suffix;
}

QString TExportNaming::titlePart(const TMovie &movie)
{
    const QString title = movie.Titel();
    if (title.isEmpty()) {
        // The cache is keyed by the film's address and cleared by Setup, so every call within one
        // run answers the same string.
        auto it = m_untitled.constFind(&movie);
        if (it != m_untitled.constEnd())
            return it.value();
        const QString made = MakeSafeFileName(title);
        m_untitled.insert(&movie, made);
        return made;
    }
    QString safe = MakeSafeFileName(title);
    // Control characters (a line break taken over from a web page) are no
    // part of a usable file name either.
    for (QChar &c : safe) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = QLatin1Char('-');
    }
    return safe;
}

QString TExportNaming::patternName(const TMovie &movie)
{
    const QString middle = m_kind == Kind::Title ? titlePart(movie) : FormatNumber(movie.Nummer);
    // Prefix and suffix are lowercased too, which is why AssignNames can strip the lowercased
    // suffix.
    return (m_prefix + middle + m_suffix).toLower();
}

void TExportNaming::AssignNames(const TMovieList &movies)
{
    m_assigned.clear();
    // Every pattern name is reserved before any numbering. For titles "a", "a" and "a_2", the
    // second film tries "a_2.html", finds it taken, and gets "a_3.html", while the third keeps
    // "a_2.html".
    QSet<QString> taken; // every film's own name is kept free for it
    QList<QString> names;
    names.reserve(movies.Count());
    for (const TMoviePtr &movie : movies) {
        names.append(patternName(*movie));
        taken.insert(names.last());
    }
    QSet<QString> given;
    const QString suffix = m_suffix.toLower();
    for (int i = 0; i < movies.Count(); ++i) {
        QString name = names.at(i);
        if (given.contains(name)) {
            // The name ends in the lowercased suffix, so removing that many characters leaves the
            // stem.
            const QString stem = name.left(name.size() - suffix.size());
            for (int n = 2;; ++n) {
                name = stem + QLatin1Char('_') + QString::number(n) + suffix;
                if (!taken.contains(name))
                    break;
            }
            // The new name is reserved so that a third duplicate moves on to the next number.
            taken.insert(name);
        }
        given.insert(name);
        m_assigned.insert(movies[i], name);
    }
}

QString TExportNaming::DetailFileName(const TMovie &movie)
{
    const auto it = m_assigned.constFind(&movie);
    // A film that AssignNames did not see gets its pattern name, which may clash with an assigned
    // one.
    return m_folder + (it != m_assigned.constEnd() ? it.value() : patternName(movie));
}

QString TExportNaming::CoverExt(const TMovie &movie)
{
    if (movie.PictureFile.isEmpty())
        return QString();
    if (movie.HasPicture())
        return IsPictureExtension(movie.PictureFile) ? movie.PictureFile : PictureTypeOfBytes(movie.Picture);
    const QString ext = ExtractExt(movie.PictureFile);
    return IsPictureExtension(ext) ? ext : QString();
}

bool TExportNaming::IsInExportFolder(const QString &fileName) const
{
    const QFileInfo info(fileName);
    const QString name = info.fileName();
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    // ChangeExt only appends the extension text. This comparison of cleaned absolute folders is
    // what keeps a cover name from an unusual extension inside the export folder. A relative name
    // is resolved against the current folder.
    return QDir::cleanPath(info.absolutePath()) == QDir::cleanPath(QDir::fromNativeSeparators(m_folder));
}

QString TExportNaming::CoverFileName(const TMovie &movie)
{
    // The extension comes from the catalogue, which may come from anyone:
    // only a picture extension makes a name, and only one in the export
    // folder.
    const QString ext = CoverExt(movie);
    if (ext.isEmpty())
        return QString();
    const QString name = ChangeExt(DetailFileName(movie), ext);
    return IsInExportFolder(name) ? name : QString();
}

QString CopyExportCover(const TMovie &movie, const QString &target, TCoverCopy mode,
                        const QString &catalogueFolder, bool *refused)
{
    // The flag is reset first, so every return other than refuse leaves it false.
    if (refused)
        *refused = false;
    if (movie.PictureFile.isEmpty() || target.isEmpty())
        return QString();
    if (movie.HasPicture()) {
        // QSaveFile writes to a temporary file and renames it only on commit. The size check
        // catches a short write.
        QSaveFile file(target);
        if (!file.open(QIODevice::WriteOnly) || file.write(movie.Picture) != movie.Picture.size()
            || !file.commit())
            return file.errorString();
        return QString();
    }
    const QFileInfo source(ResolveLinkedPath(movie.PictureFile, catalogueFolder));
    const QFileInfo dest(target);
    // A missing source is reported as an error, not as a refusal.
    if (!source.exists())
        return QStringLiteral("Die Datei \"%1\" fehlt.").arg(QDir::toNativeSeparators(source.absoluteFilePath()));
    const QString shownSource = QDir::toNativeSeparators(source.absoluteFilePath());
    auto refuse = [&] {
        if (refused)
            *refused = true;
        return QStringLiteral("Die Datei \"%1\" ist kein Bild.").arg(shownSource);
    };
    // A link may name any file; only a picture leaves the computer with an
    // export, whatever the link or the file system link behind it says.
    if (!IsPictureExtension(TExportNaming::ExtractExt(source.fileName())) || !source.isFile())
        return refuse();
    if (dest.exists()) {
        // Replacing a file by itself would first delete the only copy.
        if (source.canonicalFilePath() == dest.canonicalFilePath())
            return QString();
        if (mode == TCoverCopy::KeepExisting)
            return QString();
    }
    // Through a temporary file: a failed copy leaves an older cover intact.
    QFile in(source.absoluteFilePath());
    if (!in.open(QIODevice::ReadOnly))
        return in.errorString();
    // A sequential device is refused. peek reads the first 16 bytes without consuming them, so the
    // copy below still starts at byte 0.
    if (in.isSequential() || PictureTypeOfBytes(in.peek(16)).isEmpty())
        return refuse();
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return out.errorString();
    char buffer[64 * 1024];
    for (;;) {
        // A negative count is a read error and 0 is the end of the file; the copy runs in 64 KiB
        // pieces.
        const qint64 n = in.read(buffer, sizeof buffer);
        if (n < 0)
            return in.errorString();
        if (n == 0)
            break;
        if (out.write(buffer, n) != n)
            return out.errorString();
    }
    // An early return destroys out without committing it, which discards the temporary file and
    // leaves any existing target intact.
    if (!out.commit())
        return out.errorString();
    return QString();
}
