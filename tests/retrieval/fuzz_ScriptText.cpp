// Fuzz target of the HTML entity and tag helpers and the other text helpers
// the download scripts call on web pages: any page text gives an answer, and
// the answers keep their documented shape.
#include "core/Cp1252.h"
#include "retrieval/ScriptText.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = Cp1252::decode(QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size)));

    const QString stripped = StripHtmlTags(text);
    if (stripped.contains(QLatin1Char('<')) || stripped.size() > text.size())
        std::abort();

    const QString decoded = DecodeHtmlEntities(text);
    if (decoded.size() > text.size())
        std::abort();

    // The first line as search text and the rest as the haystack, as the
    // scripts use these helpers.
    const QStringList lines = TextLines(text);
    const QString needle = lines.value(0).left(8);
    const QString replaced = ScriptStringReplace(text, needle, QStringLiteral("&amp;"));
    if (needle.isEmpty() && replaced != text)
        std::abort();
    const int found = FindLineIn(lines, needle, 1);
    if (found != -1 && (found < 1 || found >= lines.size() || !lines.at(found).contains(needle)))
        std::abort();

    const QString trimmed = TrimControl(decoded);
    if (!trimmed.isEmpty() && (trimmed.front().unicode() <= 32 || trimmed.back().unicode() <= 32))
        std::abort();
    return 0;
}
