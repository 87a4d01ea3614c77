// Fuzz target: any bytes read as a CSV file give rows without crashing, and
// the table's column count covers every row.
#include "exchange/CsvReader.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const TCsvTable table = CsvReader::ParseData(bytes, QStringLiteral("fuzz.csv"));
    for (const QStringList &row : table.Rows)
        if (row.size() > table.ColumnCount || row.isEmpty())
            std::abort();
    if (table.NotText && !table.Rows.isEmpty())
        std::abort();
    return 0;
}
