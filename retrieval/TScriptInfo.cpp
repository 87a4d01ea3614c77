#include "retrieval/TScriptInfo.h"

#include "core/TextFileEncoding.h"
#include "core/Cp1252.h"
#include "core/Exception.h"
#include "retrieval/ScriptFiles.h"
#include "retrieval/TMemIniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {
const QString KeyDate = QStringLiteral("Infos.Date");

struct ValueSlot {
    const char *key;
    QString TScriptInfo::*member;
};
const ValueSlot Values[] = {
    {"Autor", &TScriptInfo::Autor},         {"Titel", &TScriptInfo::Titel},
    {"Beschreibung", &TScriptInfo::Beschreibung}, {"Website", &TScriptInfo::Website},
    {"Version", &TScriptInfo::Version},     {"Erfordert", &TScriptInfo::Erfordert},
    {"Kommentar", &TScriptInfo::Kommentar},
};

QString cacheKey(const char *key)
{
    return QStringLiteral("Infos.") + QLatin1String(key);
}
}

TScriptInfo::TScriptInfo(TMemIniFile *cache, const QString &folder, const QString &fileName)
    : Cache(cache), Folder(folder), FileName(fileName), Erfordert(DefaultErfordert()),
      Options(std::make_unique<TScriptOptions>()), Fields(std::make_unique<TScriptFields>())
{
}

TScriptInfo::~TScriptInfo() = default;

QString TScriptInfo::DateToText(const QDateTime &date)
{
    return date.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss.zzz"));
}

QString TScriptInfo::ReadHeaderText(const QString &path, bool &hasHeader)
{
    hasHeader = false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden: %2")
                            .arg(path, file.errorString()));
    // Byte by byte up to the end of the comment: the body is not read. A
    // header is a few hundred bytes; a file that holds no end of its comment
    // within MaxHeaderSize is not read further for a listing.
    // A UTF-8 byte order mark (an editor's) stands before the comment; it
    // tells how the header reads.
    const QByteArray bom("\xEF\xBB\xBF");
    const bool marked = file.peek(bom.size()) == bom;
    if (marked)
        file.skip(bom.size());
    QByteArray header;
    char c;
    while (header.size() < MaxHeaderSize && file.getChar(&c)) {
        header += c;
        if (header.size() == 2 && header != "(*")
            return QString();
        if (header.size() >= 2 && header.endsWith("*)"))
            break;
    }
    if (file.error() != QFileDevice::NoError)
        throw Exception(QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden: %2")
                            .arg(path, file.errorString()));
    // A file without "*)" is all header; one of fewer than two characters
    // counts as its own header text.
    hasHeader = true;
    // The header reads in the whole file's encoding, as the script window
    // reads it: a header that alone passes for UTF-8 may stand before a body
    // that does not, and would list other characters than the editor shows
    // (and than a header written back gives). Only a header beyond plain
    // ASCII needs the rest of the file for that.
    const bool ascii = std::all_of(header.cbegin(), header.cend(), [](char ch) { return uchar(ch) < 0x80; });
    if (ascii && !marked)
        return QString::fromLatin1(header);
    const QByteArray whole = (marked ? bom : QByteArray()) + header + file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw Exception(QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden: %2")
                            .arg(path, file.errorString()));
    return TextFileEncoding::Detect(whole) == TextFileEncoding::Encoding::Utf8 ? QString::fromUtf8(header)
                                                                              : Cp1252::decode(header);
}

void TScriptInfo::LoadInfo(const QDateTime &fileDate)
{
    DateText = DateToText(fileDate);
    if (Cache && Cache->ReadString(FileName, KeyDate) == DateText) {
        for (const ValueSlot &v : Values) {
            const QString fallback = v.member == &TScriptInfo::Titel ? FileName : QString();
            this->*v.member = Cache->ReadString(FileName, cacheKey(v.key), fallback);
        }
        return;
    }
    if (Cache) {
        Cache->EraseSection(FileName);
        Cache->WriteString(FileName, KeyDate, DateText);
    }

    bool hasHeader = false;
    const QString header = ReadHeaderText(GetFileName(), hasHeader);
    if (hasHeader) {
        QStringList section;
        ReadHeaderSection(section, QStringLiteral("Infos"), header);
        const bool masked = HeaderValuesMasked(section);
        for (const ValueSlot &v : Values) {
            const QString value = HeaderValue(section, QLatin1String(v.key));
            this->*v.member = masked ? UnmaskHeaderValue(value) : value;
        }
        if (Titel.isEmpty())
            Titel = FileName;
        if (Erfordert.isEmpty())
            Erfordert = DefaultErfordert();
    } else {
        Titel = FileName;
    }
    SaveInfo();
}

void TScriptInfo::SaveInfo(const QString &fullName)
{
    if (!fullName.isEmpty()) {
        const QFileInfo info(fullName);
        Folder = QDir::toNativeSeparators(info.path());
        if (!Folder.endsWith(QDir::separator()))
            Folder += QDir::separator();
        FileName = info.fileName();
    }
    if (!Cache)
        return;
    Cache->WriteString(FileName, KeyDate, DateText);
    for (const ValueSlot &v : Values)
        Cache->WriteString(FileName, cacheKey(v.key), this->*v.member);
}
