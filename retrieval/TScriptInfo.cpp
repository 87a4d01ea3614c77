#include "retrieval/TScriptInfo.h"

#include "core/TextFileEncoding.h"
#include "core/Exception.h"
#include "retrieval/ScriptFiles.h"
#include "retrieval/TMemIniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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
    return TextFileEncoding::Decode(marked ? bom + header : header);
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
