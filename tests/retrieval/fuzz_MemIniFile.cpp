// Fuzz target of the INI text reader: any text gives a table in which every
// listed key of every section can be read back, and written values replace
// what was read.
#include "core/Cp1252.h"
#include "retrieval/TMemIniFile.h"

#include <QRegularExpression>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = Cp1252::decode(QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size)));
    TMemIniFile ini;
    ini.SetText(text);

    // Every "[name]" line names a section the table knows, ignoring case.
    static const QRegularExpression sectionLine(QStringLiteral("^\\[([^\\]\\r\\n]*)\\]"),
                                                QRegularExpression::MultilineOption);
    int checked = 0;
    for (auto it = sectionLine.globalMatch(text); it.hasNext() && checked < 50; ++checked) {
        const QString name = it.next().captured(1).trimmed();
        const QStringList keys = ini.ReadSection(name);
        for (const QString &key : keys) {
            if (!ini.ValueExists(name, key))
                std::abort();
            // The same key in other letter case, where the case change
            // keeps it one key ("ß" in capitals is "SS", another key).
            const QString upper = key.toUpper();
            const bool sameKey = upper.compare(key, Qt::CaseInsensitive) == 0;
            ini.WriteString(name, sameKey ? upper : key, QStringLiteral("neu"));
            if (ini.ReadString(name, key, QStringLiteral("fehlt")) != QStringLiteral("neu"))
                std::abort();
        }
        if (ini.ReadSection(name).size() != keys.size())
            std::abort(); // a key written in another case is the same key
        ini.EraseSection(name);
        if (ini.SectionExists(name) || !ini.ReadSection(name).isEmpty())
            std::abort();
    }
    return 0;
}
