// Fuzz target of the script file header: any file gives the seven values
// (or the file name as title), the header cache answers the same values as
// the file did, and a header written from them reads back to them (as far as
// Windows-1252 holds them) with the body intact. The body and chain-step
// helpers run over the same text.
#include "core/Cp1252.h"
#include "core/FieldTables.h"
#include "core/TextFileEncoding.h"
#include "retrieval/ScriptFiles.h"
#include "retrieval/TMemIniFile.h"
#include "retrieval/TScriptInfo.h"

#include "FuzzFiles.h"

#include <QDateTime>

#include <cstdint>
#include <cstdlib>

namespace {
QStringList values(const TScriptInfo &i)
{
    return {i.Autor, i.Titel, i.Beschreibung, i.Website, i.Version, i.Erfordert, i.Kommentar};
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    FuzzFiles::writeScratch(QStringLiteral("script.qxs"), bytes);
    const QDateTime date(QDate(2024, 5, 1), QTime(12, 0));

    TMemIniFile cache;
    TScriptInfo fromFile(&cache, FuzzFiles::scratchDir(), QStringLiteral("script.qxs"));
    fromFile.LoadInfo(date);
    TScriptInfo fromCache(&cache, FuzzFiles::scratchDir(), QStringLiteral("script.qxs"));
    fromCache.LoadInfo(date);
    if (values(fromCache) != values(fromFile))
        std::abort();

    const QString text = Cp1252::decode(bytes);
    const QString body = ScriptBody(text);
    const QByteArray written = Cp1252::encode(ScriptHeaderText(fromFile) + body);
    FuzzFiles::writeScratch(QStringLiteral("script.qxs"), written);
    TScriptInfo rewritten(nullptr, FuzzFiles::scratchDir(), QStringLiteral("script.qxs"));
    rewritten.LoadInfo(date);
    // Whatever the values hold ("*)" included), they read back unchanged
    // but for characters Windows-1252 cannot hold, which the header is
    // written in; and the body after the header is the body written (but for
    // line breaks at its start, which reading a body drops). Written bytes
    // that happen to form valid multi-byte UTF-8 read as UTF-8, as any file
    // of another program would, so only the other case is compared.
    if (TextFileEncoding::Detect(written) == TextFileEncoding::Encoding::Cp1252) {
        QStringList held;
        for (const QString &v : values(fromFile))
            held << Cp1252::decode(Cp1252::encode(v));
        if (values(rewritten) != held)
            std::abort();
    }
    QString expected = Cp1252::decode(Cp1252::encode(body));
    while (expected.startsWith(QStringLiteral("\r\n")))
        expected.remove(0, 2);
    if (ScriptBody(Cp1252::decode(written)) != expected)
        std::abort();

    QSet<int> all;
    for (int f = 0; f < FieldCount; ++f)
        all.insert(f);
    const QStringList steps = ChainSteps(body);
    for (int i = 0; i < steps.size() && i < 20; ++i) {
        (void)ChainScriptFile(steps.at(i));
        if (!all.contains(ChainAllowedFields(steps.at(i), all)))
            std::abort();
    }
    return 0;
}
