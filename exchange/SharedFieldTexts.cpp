#include "exchange/SharedFieldTexts.h"

#include "core/TMovie.h"

namespace {
// Once a field has been asked this often, it stops sharing while more than
// half of its texts were new: a table would cost more than it saves.
constexpr int kTrial = 1024;
} // namespace

QString SharedFieldTexts::Text(const TMovie &movie, int field)
{
    if (field < 0 || field >= FieldCount)
        return QString();
    Table &table = m_tables[size_t(field)];
    if (table.plain)
        return movie.GetField(field);
    // The key is what the film stores: the number's bytes, the text's
    // Windows-1252 bytes.
    std::string_view key;
    qint32 number = 0;
    if (IsIntegerField(field)) {
        number = movie.GetIntField(field);
        key = std::string_view(reinterpret_cast<const char *>(&number), sizeof number);
    } else {
        const TFieldText text = movie.TextField(field);
        if (!text.isNarrow())
            return text.toString();
        key = std::string_view(text.narrow().data(), size_t(text.size()));
    }
    ++table.asked;
    if (const auto it = table.texts.find(key); it != table.texts.end())
        return it->second;
    QString made = movie.GetField(field);
    if (table.asked >= kTrial && (table.texts.size() + 1) * 2 > size_t(table.asked)) {
        table.plain = true;
        table.texts = {};
    } else {
        table.texts.emplace(std::string(key), made);
    }
    return made;
}

void SharedFieldTexts::Clear()
{
    for (Table &table : m_tables)
        table = Table();
}
