#pragma once
#include "core/TFieldText.h"

#include <QLocale>

#include <bit>
#include <vector>

struct UCollator;

// Short sort keys of many texts in the program's text order (TTextCollation,
// with the same case sensitivity), for sorting a whole column.
//
// A full collation key grows with its text: a film's contents of 1,000
// characters make a key of some 2,500 bytes, and a million of them neither
// fit in memory nor are quick to make. A key here is made from at most
// PrefixChars characters. The first level of a collation key (the letters
// without accents and case) of a text's beginning is the beginning of that
// of the whole text, so two keys whose first levels differ within both tell
// the order of the whole texts; keys of texts that were not cut are full
// keys and tell it always. Where the keys cannot tell (the beginnings are
// the same as far as a cut one goes), Compare() on the texts decides: that
// is rare with real texts.
//
// As QCollator, an empty text comes before every other, even one of
// characters the collation ignores.
//
// Costs about two bytes a character of a key. One object belongs to one
// thread; a copy has a collator of its own and no keys.
//
// Gain, measured in the same run (bench_MovieSort, 100,000 films' contents
// of 500 to 1,500 characters, one thread, five runs at a load of 9 to 18 on
// 8 cores): ordered by these keys in a median of 160 ms (worst 347 ms, CPU
// 153 ms) against 889 ms (worst 1,101 ms, CPU 837 ms) by whole collation
// keys, which by the sizes above also take some 250 MB against 8 MB here.
// The grid's first sort of 1,000,000 films by contents, on several
// threads, takes about 3 s with them (bench_GridFilter, target 5 s).
class TCollationKeys
{
public:
    static constexpr int PrefixChars = 32;

    explicit TCollationKeys(Qt::CaseSensitivity caseSensitivity);
    TCollationKeys(const TCollationKeys &other);
    TCollationKeys &operator=(const TCollationKeys &) = delete;
    ~TCollationKeys();

    // Whether the collation opened and keys can be made.
    bool IsValid() const { return m_collator != nullptr; }
    // Whether long texts are cut (false where the locale joins letters into
    // one, as "ch" in Czech: a cut could fall between them).
    bool CutsLongTexts() const { return m_cuts; }

    // Makes the key of a text as the next one (index Count() - 1).
    void Add(const TFieldText &text);
    qsizetype Count() const { return qsizetype(m_keys.size()); }

    // The order of key i of a and key j of b: -1, 0 (equal texts) or 1 where
    // the keys tell it, else Undecided.
    static constexpr int Undecided = 2;
    static int CompareKeys(const TCollationKeys &a, qsizetype i, const TCollationKeys &b, qsizetype j);
    // The first eight bytes of a key's first level, for a sort that keeps
    // them beside the row: most pairs differ there, and comparing two of
    // them needs no walk to the keys.
    struct THead {
        quint64 Bytes = 0; // big-endian, zeros after Count
        int Count = 0;
    };
    THead Head(qsizetype i) const;
    // The order of two keys by their heads alone, or Undecided.
    static int CompareHeads(const THead &a, const THead &b)
    {
        if (a.Bytes == b.Bytes)
            return Undecided;
        // Bytes beyond a head's Count are no part of its key.
        const int at = std::countl_zero(a.Bytes ^ b.Bytes) / 8;
        if (at >= a.Count || at >= b.Count)
            return Undecided;
        return a.Bytes < b.Bytes ? -1 : 1;
    }
    // The order of two texts by the collation: negative, 0 or positive.
    int Compare(const TFieldText &a, const TFieldText &b) const;

private:
    struct TKey {
        quint32 Start = 0;
        quint32 Size = 0;    // bytes of the key
        quint32 Primary = 0; // bytes of its first level
        bool Whole = false;  // made from the whole text
        bool Empty = false;
    };
    QLocale m_locale;
    Qt::CaseSensitivity m_caseSensitivity;
    UCollator *m_collator = nullptr;
    bool m_cuts = false;
    std::vector<uchar> m_bytes;
    std::vector<TKey> m_keys;
    std::vector<char16_t> m_chars;

    void open();
};
