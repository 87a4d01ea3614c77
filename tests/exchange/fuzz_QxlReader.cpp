// Fuzz target: any bytes read as an older-version film list give films or a
// problem text without crashing.
#include "core/TMovieList.h"
#include "exchange/QxlReader.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    TMovieList list;
    const QxlReader::TResult result = QxlReader::ReadData(bytes, list, QStringLiteral("fuzz.qxl"));
    if (result.Films != list.Count())
        std::abort();
    for (const TMoviePtr &movie : list)
        for (int token = 1; token <= QxlReader::TokenCount; ++token)
            (void)QxlReader::ColumnText(*movie, token);
    return 0;
}
