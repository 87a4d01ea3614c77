#pragma once
#include <QHash>
#include <QString>

class TMovie;
class TMovieList;

// The names an export gives the files it writes besides the chosen one: the
// detail page of each film and the film's cover file, both in the folder of
// the chosen file.
//
// A name is built from pieces, never by running a format over a path, so a
// '%' in a folder or file name is just a character.
class TExportNaming
{
public:
    // The detail-name styles of the options dialog.
    enum Style : int {
        ChosenNameAndNumber = 0, // "Exportierter Dateiname + Filmnummer"
        CatalogNameAndNumber = 1, // "Katalogname + Filmnummer"
        FilmTitle = 2,            // "Filmtitel"
        FilmNumber = 3,           // "Filmnummer"
    };

    // "%d", or "%.Nd" with N the digit count of maxNumber when addZeroes.
    static QString MakeNumberFormat(bool addZeroes, qint32 maxNumber);

    // Sets the names up for one export run. A style outside 0..3 is taken as
    // style 0. detailExt is the extension with its dot.
    void Setup(int style, const QString &chosenFile, const QString &catalogFile, const QString &detailExt,
               const QString &numberFormat);

    const QString &NumberFormat() const { return m_numberFormat; }
    // The catalogue's folder, against which relative cover links are read;
    // empty for a catalogue without a file name.
    const QString &CatalogFolder() const { return m_catalogFolder; }
    // A film number as the number format writes it.
    QString FormatNumber(qint32 number) const;

    // The pattern the names follow, as a format text ("%d", "%.4d" or "%s"
    // standing for the film): for display and tests.
    QString DetailNamePattern() const;

    // Gives every film of the export its own detail page name, in list
    // order: the first film of a name keeps it; a later film that would get
    // the same name (a number or a title given twice) gets the name with
    // "_2", "_3", ... before the extension, the first such name that no
    // film of the list has. Without this step films sharing a name share a
    // page, and the later one overwrites the earlier. Setup forgets the
    // names given.
    void AssignNames(const TMovieList &movies);
    // Full file name of a film's detail page. The file name (not the folder,
    // which must keep its case to be found) is in lower case. Always inside
    // the chosen file's folder.
    QString DetailFileName(const TMovie &movie);
    // Full file name of a film's cover copy: the detail name with the
    // extension of the cover. Empty when the film has no cover, or none with
    // a picture extension (see CoverExt), or when the name would not lie in
    // the export folder.
    QString CoverFileName(const TMovie &movie);
    // The extension a film's cover takes in an export: a stored cover's
    // PictureFile when that is a picture extension, else the type its bytes
    // show; a linked cover's extension when it is a picture extension.
    // Empty otherwise.
    static QString CoverExt(const TMovie &movie);
    // Whether a file name lies directly in the export folder.
    bool IsInExportFolder(const QString &fileName) const;

    // Replaces the extension of a file name (without folder) by ext; a name
    // without extension gets ext appended.
    static QString ChangeExt(const QString &name, const QString &ext);
    // The extension of a file name with its dot; empty when it has none.
    static QString ExtractExt(const QString &fileName);

private:
    enum class Kind { Number, Title };
    QString titlePart(const TMovie &movie);
    // The name by the pattern alone, without folder.
    QString patternName(const TMovie &movie);

    QString m_folder; // with trailing separator
    QString m_catalogFolder;
    QString m_prefix;
    QString m_suffix;
    Kind m_kind = Kind::Number;
    QString m_numberFormat = QStringLiteral("%d");
    // A film without title gets a made-up name once per run, so that its
    // page, its cover and the links to them agree.
    QHash<const TMovie *, QString> m_untitled;
    // The names AssignNames gave (without folder).
    QHash<const TMovie *, QString> m_assigned;
};

// How a cover reaches the export folder.
enum class TCoverCopy {
    Replace,     // a stored cover is written, a linked one copied, replacing what is there
    KeepExisting // a linked cover is copied only when no file of that name exists yet
};

// Writes or copies a film's cover to target (nothing for an empty target).
// A relative linked cover is read against catalogueFolder, or the current
// folder when that is empty (see ResolveLinkedPath). Answers an empty text
// on success, else the reason. A linked cover that already is the target
// file is left alone. A linked file is copied only when it is a picture by
// its extension and by its first bytes, and a regular file; otherwise
// nothing is copied and refused (when given) is set.
QString CopyExportCover(const TMovie &movie, const QString &target, TCoverCopy mode,
                        const QString &catalogueFolder = QString(), bool *refused = nullptr);
