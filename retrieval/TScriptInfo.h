#pragma once
#include <QDateTime>
#include <QSet>
#include <QString>

#include <memory>

class TMemIniFile;

// What a run of a script may set: Fields is kept for the file's sake but not
// consulted; Picture says whether the script may set the cover.
class TScriptFields
{
public:
    QSet<int> Fields;
    bool Picture = true;
};

// Options of a script. Nothing adds any yet; the list exists so that a
// script's information has the same parts wherever it comes from.
class TScriptOptions
{
public:
    int Count() const { return 0; }
};

// One script or chain file of the scripts folder with the seven values of
// its header, kept in (and read from) the header cache of the list that made
// it while the file's last-write time is unchanged.
class TScriptInfo
{
public:
    TScriptInfo(TMemIniFile *cache, const QString &folder, const QString &fileName);
    ~TScriptInfo();

    TMemIniFile *Cache;
    QString Folder;   // with trailing separator; empty for a new script
    QString FileName; // without folder; also the cache section
    QString Autor;
    QString Titel;
    QString Beschreibung;
    QString Website;
    QString Version;
    QString Erfordert;
    QString Kommentar;
    std::unique_ptr<TScriptOptions> Options;
    std::unique_ptr<TScriptFields> Fields;
    QString DateText;

    QString GetFileName() const { return Folder + FileName; }

    // Fills the seven values for a file last written at fileDate: from the
    // cache when it holds that date, else from the file's header comment
    // (read only up to its end). Throws Exception when the file cannot be
    // read.
    void LoadInfo(const QDateTime &fileDate);
    // Stores the values in the cache; with fullName the entry first takes its
    // folder and name from it.
    void SaveInfo(const QString &fullName = QString());

    // The text form of a last-write time in DateText.
    static QString DateToText(const QDateTime &date);
    static QString DefaultErfordert() { return QStringLiteral("2.0.0"); }

    // The header comment of a file: up to and including the first "*)" when
    // the file starts with "(*" (after a UTF-8 byte order mark, if any),
    // decoded as TextFileEncoding says; empty for a file without one (hasHeader
    // false). A comment without its end is read up to MaxHeaderSize bytes.
    // Throws Exception when the file cannot be read.
    static QString ReadHeaderText(const QString &path, bool &hasHeader);
    static constexpr qsizetype MaxHeaderSize = 1 << 20;
};
