#pragma once
#include "core/FieldTables.h"

#include <QString>

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

class TMovie;

// The texts of film fields as a print run hands them to the report engine,
// one shared QString per distinct text of a field. A list of 100,000 films
// repeats the same year, genre, length or medium thousands of times; decoded
// one by one, every copy is an allocation of its own and, once the pages go,
// a hole in the heap that the next report's objects do not fit.
//
// A field whose texts hardly repeat (title, number) shows it within its
// first texts and is then decoded plainly, without a table. The tables are
// keyed by the stored text itself, so a text handed out is never stale;
// Clear() frees them. Texts of films holding characters Windows-1252 lacks
// are decoded plainly too (rare, and kept apart from the byte keys).
class SharedFieldTexts
{
public:
    // The field's text as TMovie::GetField gives it.
    QString Text(const TMovie &movie, int field);
    void Clear();

private:
    struct ViewHash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const { return std::hash<std::string_view>()(key); }
    };
    struct Table {
        std::unordered_map<std::string, QString, ViewHash, std::equal_to<>> texts;
        int asked = 0;
        bool plain = false; // its texts hardly repeat
    };
    std::array<Table, FieldCount> m_tables;
};
