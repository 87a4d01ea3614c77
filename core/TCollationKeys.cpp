/*
 * Makes short ICU sort keys for many texts, all kept in one growing byte buffer, and compares
 * them. The constructor opens a collator with fixed attributes and decides whether long texts may
 * be cut. Add decodes a text, cuts it to PrefixChars characters where allowed, appends its key
 * bytes and records their offset, size and first-level length. CompareKeys and CompareHeads answer
 * from the keys where they can, and Compare runs the full collation on the texts where they
 * cannot.
 */
#include "core/TCollationKeys.h"

#include "core/TTextCollation.h"

#include <unicode/ucol.h>
#include <unicode/uset.h>

#include <algorithm>
#include <cstring>

namespace {

// Characters below the combining accents: letters, digits, signs and the
// spacing accents of Windows-1252. A text is cut only between two of them,
// so a cut never parts a letter from an accent that follows it.
constexpr char16_t FirstCombining = 0x0300;

// Whether one of the collation's contractions (letters it sorts as one)
// starts with a character a cut might fall after.
bool contractsCuttableLetters(const UCollator *collator)
{
    UErrorCode status = U_ZERO_ERROR;
    USet *contractions = uset_openEmpty();
    ucol_getContractionsAndExpansions(collator, contractions, nullptr, false, &status);
    // If the contractions cannot be listed, this counts as found, so texts are never cut.
    bool found = U_FAILURE(status);
    UChar buffer[64];
    for (int32_t i = 0, n = uset_getItemCount(contractions); !found && i < n; ++i) {
        UChar32 start = 0, end = 0;
        UErrorCode itemStatus = U_ZERO_ERROR;
        // A length of 0 means the item is a code-point range from start to end; otherwise buffer
        // holds a string item. A failed item also counts as found.
        const int32_t length = uset_getItem(contractions, i, &start, &end, buffer, 64, &itemStatus);
        if (U_FAILURE(itemStatus))
            found = true;
        else if (length == 0)
            found = start < FirstCombining;
        else
            found = buffer[0] < FirstCombining;
    }
    uset_close(contractions);
    return found;
}

int sign(int value)
{
    // Turns memcmp's arbitrary magnitudes into -1, 0 or 1.
    return (value > 0) - (value < 0);
}

} // namespace

TCollationKeys::TCollationKeys(Qt::CaseSensitivity caseSensitivity)
    : m_locale(TTextCollation::Locale())
    , m_caseSensitivity(caseSensitivity)
{
    open();
}

TCollationKeys::TCollationKeys(const TCollationKeys &other)
    : m_locale(other.m_locale)
    , m_caseSensitivity(other.m_caseSensitivity)
{
    // A copy opens its own collator and starts with no keys, so each thread can use one.
    open();
}

TCollationKeys::~TCollationKeys()
{
    if (m_collator)
        ucol_close(m_collator);
}

void TCollationKeys::open()
{
    // The settings QCollator makes, so the order is the same.
    UErrorCode status = U_ZERO_ERROR;
    // ICU wants underscores: "de-DE" becomes "de_DE".
    const QByteArray name = m_locale.bcp47Name().replace('-', '_').toLatin1();
    UCollator *collator = ucol_open(name.constData(), &status);
    if (U_FAILURE(status)) {
        if (collator)
            ucol_close(collator);
        return;
    }
    ucol_setAttribute(collator, UCOL_NORMALIZATION_MODE, UCOL_ON, &status);
    // Case-insensitive uses secondary strength, so accents still matter but case does not.
    ucol_setAttribute(collator, UCOL_STRENGTH,
                      m_caseSensitivity == Qt::CaseSensitive ? UCOL_DEFAULT_STRENGTH : UCOL_SECONDARY, &status);
    ucol_setAttribute(collator, UCOL_NUMERIC_COLLATION, UCOL_OFF, &status);
    ucol_setAttribute(collator, UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE, &status);
    // status gathers every setAttribute failure; on any failure the collator is closed and
    // m_collator stays null.
    if (U_FAILURE(status)) {
        ucol_close(collator);
        return;
    }
    m_collator = collator;
    m_cuts = !contractsCuttableLetters(collator);
}

void TCollationKeys::Add(const TFieldText &text)
{
    // One character more than the key holds, to see whether a cut falls
    // between two characters without accents.
    const qsizetype taken = std::min<qsizetype>(text.size(), PrefixChars + 1);
    const char16_t *chars = nullptr;
    if (text.isNarrow()) {
        m_chars.resize(size_t(taken));
        Cp1252::decodeInto(text.narrow().data(), taken, m_chars.data());
        chars = m_chars.data();
    } else {
        chars = text.wide().utf16();
    }
    qsizetype length = text.size();
    // The text is cut only if all of its first 33 characters are below the accents. That keeps
    // character 33 from being an accent on character 32. A 100-letter plain text gets length 32.
    if (m_cuts && text.size() > PrefixChars
        && std::all_of(chars, chars + taken, [](char16_t c) { return c < FirstCombining; }))
        length = PrefixChars;
    // An uncut narrow text longer than 33 characters had only 33 decoded, so it is decoded again
    // in full.
    if (length > PrefixChars && text.isNarrow()) {
        m_chars.resize(size_t(length));
        Cp1252::decodeInto(text.narrow().data(), length, m_chars.data());
        chars = m_chars.data();
    }
    TKey key;
    key.Start = quint32(m_bytes.size());
    key.Whole = length == text.size();
    key.Empty = text.isEmpty();
    size_t room = std::max<size_t>(64, size_t(length) * 4 + 16);
    // ucol_getSortKey answers the size it needs, including the closing zero. If that exceeds room,
    // room grows to it and the key is made again.
    for (;;) {
        m_bytes.resize(key.Start + room);
        const int32_t needed = ucol_getSortKey(m_collator, reinterpret_cast<const UChar *>(chars), int32_t(length),
                                               m_bytes.data() + key.Start, int32_t(room));
        if (size_t(needed) <= room) {
            // Without the closing zero byte.
            key.Size = quint32(std::max(needed - 1, 0));
            break;
        }
        room = size_t(needed);
    }
    m_bytes.resize(key.Start + key.Size);
    const uchar *begin = m_bytes.data() + key.Start;
    // In ICU sort keys byte 01 separates the levels, so the bytes before it form the first level.
    // With no 01, Primary equals Size.
    key.Primary = quint32(std::find(begin, begin + key.Size, uchar(1)) - begin);
    m_keys.push_back(key);
}

int TCollationKeys::CompareKeys(const TCollationKeys &a, qsizetype i, const TCollationKeys &b, qsizetype j)
{
    const TKey &x = a.m_keys[size_t(i)];
    const TKey &y = b.m_keys[size_t(j)];
    const uchar *p = a.m_bytes.data() + x.Start;
    const uchar *q = b.m_bytes.data() + y.Start;
    if (x.Empty || y.Empty)
        return int(y.Empty) - int(x.Empty);
    if (x.Whole && y.Whole) {
        const int order = std::memcmp(p, q, std::min(x.Size, y.Size));
        return order != 0 ? sign(order) : sign(int(x.Size) - int(y.Size));
    }
    // A cut key's first level begins the whole text's first level.
    const int order = std::memcmp(p, q, std::min(x.Primary, y.Primary));
    if (order != 0)
        return sign(order);
    // If equal up to the shorter first level and that one is whole, its text ends first and sorts
    // first. If the shorter one was cut, its text goes on, and the keys cannot tell.
    if (x.Primary < y.Primary && x.Whole)
        return -1;
    if (y.Primary < x.Primary && y.Whole)
        return 1;
    return Undecided;
}

TCollationKeys::THead TCollationKeys::Head(qsizetype i) const
{
    const TKey &key = m_keys[size_t(i)];
    THead head;
    // At most eight bytes are packed, first byte highest, zeros after Count. Comparing the
    // integers therefore compares the bytes in order.
    head.Count = int(std::min<quint32>(key.Primary, 8));
    const uchar *bytes = m_bytes.data() + key.Start;
    for (int k = 0; k < 8; ++k)
        head.Bytes = (head.Bytes << 8) | (k < head.Count ? bytes[k] : 0);
    return head;
}

int TCollationKeys::Compare(const TFieldText &a, const TFieldText &b) const
{
    // Same rule for empty text as CompareKeys, without opening the collator.
    if (a.isEmpty() || b.isEmpty())
        return int(!a.isEmpty()) - int(!b.isEmpty());
    std::vector<char16_t> decodedA, decodedB;
    auto charsOf = [](const TFieldText &text, std::vector<char16_t> &decoded) {
        if (!text.isNarrow())
            return reinterpret_cast<const UChar *>(text.wide().utf16());
        decoded.resize(size_t(text.size()));
        Cp1252::decodeInto(text.narrow().data(), text.size(), decoded.data());
        return reinterpret_cast<const UChar *>(decoded.data());
    };
    const UChar *x = charsOf(a, decodedA);
    const UChar *y = charsOf(b, decodedB);
    // ucol_strcoll answers -1, 0 or 1.
    return int(ucol_strcoll(m_collator, x, int32_t(a.size()), y, int32_t(b.size())));
}
