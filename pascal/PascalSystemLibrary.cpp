// The system routines every script sees: strings, numbers, conversions,
// dates and the two dialogs (which go through the host's PascalUi).
#include "core/TTextCollation.h"
#include "pascal/PascalError.h"
#include "pascal/PascalFormatting.h"
#include "pascal/PascalInterpreter.h"
#include "pascal/PascalLibrary.h"
#include "pascal/PascalTextCopy.h"

#include <QDateTime>

#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

using Args = PValue **;

// Returns the argument's text form as a new QString; it is used where the result is changed or
// kept.
QString str(Args a, int i)
{
    return a[i]->toString();
}

// The argument's text: the string itself when it is one, else its conversion in tmp.
const QString &textOf(Args a, int i, QString &tmp)
{
    // A string argument is returned by reference to its own text with no copy; tmp must stay alive
    // for as long as the returned reference is used.
    if (a[i]->isString())
        return a[i]->rawString();
    tmp = a[i]->toString();
    return tmp;
}

// Position of needle in text from `from` on, -1 when absent. Scripts search
// pages for short markup patterns. A single character is Qt's vectorised
// scan; a longer needle is looked for eight places at a time by its first
// and its last character together, which markup rarely matches by chance,
// and only where both match is the middle compared.
qsizetype findText(const QString &text, const QString &needle, qsizetype from)
{
    // The needle must not be empty; the only caller (Pos) returns 0 before reaching here in that
    // case.
    const qsizetype m = needle.size();
    if (m == 1)
        return text.indexOf(needle.at(0), from);
    const char16_t *h = reinterpret_cast<const char16_t *>(text.constData());
    const char16_t *nd = reinterpret_cast<const char16_t *>(needle.constData());
    // Negative when the needle is longer than the text, so every loop below is skipped and -1
    // comes back; for example, a text of 10 and a needle of 3 give last = 7.
    const qsizetype last = text.size() - m; // the last place the needle can start
    // a plain loop: markup patterns are short, and a call to the library's
    // compare costs more than it
    const auto middleMatches = [&](qsizetype i) {
        // The callers have already matched the first and last characters, so only places 1..m-2
        // are compared; for m = 2 this range is empty and the lambda returns true.
        for (qsizetype k = 1; k < m - 1; ++k)
            if (h[i + k] != nd[k])
                return false;
        return true;
    };
    // Shared by the block loops and the scalar loop, so the scalar loop resumes where the blocks
    // stopped.
    qsizetype i = from;
#if defined(__SSE2__)
    // Eight 16-bit lanes, each holding the needle's first character.
    const __m128i first = _mm_set1_epi16(short(nd[0]));
    const __m128i lastChar = _mm_set1_epi16(short(nd[m - 1]));
    // the candidates among the eight starts from i on, two bits each; the
    // last load of a block ends at text[i + 7 + m - 1]
    const auto candidates = [&](qsizetype i) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(h + i));
        // Loaded m-1 places further on, so lane j of b holds the character that a match starting
        // at i+j needs to be the needle's last one.
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(h + i + m - 1));
        // cmpeq sets a matching lane to all ones and movemask takes one bit per byte, so a
        // candidate start at lane j sets bits 2j and 2j+1; a candidate at lane 3 gives mask 0xC0.
        return unsigned(_mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi16(a, first), _mm_cmpeq_epi16(b, lastChar))));
    };
    const auto firstMatch = [&](qsizetype i, unsigned mask) -> qsizetype {
        // Each step clears the two lowest set bits, which are the two bits of one lane; with mask
        // 0xC0, ctz gives 6, so bit / 2 is lane 3 and the start i+3 is checked.
        for (; mask; mask &= mask - 1, mask &= mask - 1) {
            const int bit = __builtin_ctz(mask);
            if (middleMatches(i + bit / 2))
                return i + bit / 2;
        }
        return -1;
    };
    // two blocks a round: long stretches without a candidate are the rule
    for (; i + 15 <= last; i += 16) {
        const unsigned lo = candidates(i), hi = candidates(i + 8);
        if ((lo | hi) == 0)
            continue;
        if (const qsizetype at = firstMatch(i, lo); at >= 0)
            return at;
        if (const qsizetype at = firstMatch(i + 8, hi); at >= 0)
            return at;
    }
    // A single block while at least eight starts remain.
    for (; i + 7 <= last; i += 8)
        if (const qsizetype at = firstMatch(i, candidates(i)); at >= 0)
            return at;
#endif
    // The last starts, fewer than eight, and the whole search when SSE2 is not available.
    for (; i <= last; ++i)
        if (h[i] == nd[0] && h[i + m - 1] == nd[m - 1] && middleMatches(i))
            return i;
    return -1;
}

// Delete(s, 1, n) only moves the start of the text, as Qt does for an
// unshared one; on a text shared with another variable (Rest := Page; then
// cutting Rest from the front) the rest keeps sharing the block instead of
// copying it, and is copied when either is changed. The variable holds the
// same one reference to the block all the while.
void dropFront(QString &s, qsizetype n)
{
    // Cutting the whole text or more goes through remove, which leaves it empty, rather than
    // moving the view past its end.
    if (n >= s.size()) {
        s.remove(0, n);
        return;
    }
    // Only the view's start and length change; the allocation stays as it is, so here n is always
    // below s.size().
    QString::DataPointer &d = s.data_ptr();
    d.ptr += n;
    d.size -= n;
}

qint64 num(Args a, int i)
{
    return a[i]->toInt();
}

bool isAsciiSpaceOrControl(QChar c)
{
    // Code 32 or below covers space, tab, CR, LF and every C0 control, but not U+00A0 or other
    // Unicode blanks.
    return c.unicode() <= 32;
}

QString asciiUpper(const QString &s)
{
    // Only a-z are changed; 'ä' and other non-ASCII letters keep their case.
    QString r = s;
    for (QChar &c : r)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 32);
    return r;
}

QString asciiLower(const QString &s)
{
    QString r = s;
    for (QChar &c : r)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + 32);
    return r;
}

int clampSign(int v)
{
    // QString::compare can return any signed difference; scripts receive only -1, 0 or 1.
    return v < 0 ? -1 : (v > 0 ? 1 : 0);
}

// Copy with the forgiving bounds of Pascal's Copy: start below 1 counts as 1,
// a count beyond the end stops at the end.
QString pascalCopy(const QString &s, qint64 index, qint64 count)
{
    // For example, Copy('Hello', 0, 3): index becomes 1, avail is 5, n is 3, and the result is
    // 'Hel'.
    if (index < 1)
        index = 1;
    // An index past the end, such as 6 for 'Hello', or a count of zero or less gives an empty
    // string.
    if (count <= 0 || index > s.size())
        return QString();
    // The characters from index to the end; Copy('Hello', 4, 10) gives avail = 2 and returns 'lo'.
    const qint64 avail = s.size() - index + 1;
    const qsizetype n = qsizetype(std::min(count, avail));
    // Allocated without filling, because copyChars then writes exactly n characters.
    QString r(n, Qt::Uninitialized);
    PText::copyChars(r.data(), s.constData() + (index - 1), n);
    return r;
}

std::vector<PValue> openArray(const PValue &v)
{
    // An array gives a copy of its items; any other value becomes a list of one, so a single
    // button can be passed where a set is expected.
    if (PArray *a = v.arrayPtr())
        return a->items;
    return {v};
}

// A text as StrToInt reads it into an Integer: blanks before it, a sign,
// then decimal digits, or hexadecimal ones after '$' or '0x', and nothing
// after the digits, not even a blank. The value has to fit 32 bits; a
// hexadecimal one is the bit pattern, so '$FFFFFFFF' is -1.
bool parseInteger32(const QString &s, qint64 &out)
{
    const qsizetype n = s.size();
    qsizetype i = 0;
    // Only ' ' is skipped; a leading tab is not skipped and fails as a bad digit.
    while (i < n && s.at(i) == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < n && (s.at(i) == QLatin1Char('-') || s.at(i) == QLatin1Char('+')))
        negative = s.at(i++) == QLatin1Char('-');
    int base = 10;
    if (i < n && s.at(i) == QLatin1Char('$')) {
        base = 16;
        ++i;
    } else if (i + 1 < n && s.at(i) == QLatin1Char('0') && (s.at(i + 1) == QLatin1Char('x') || s.at(i + 1) == QLatin1Char('X'))) {
        base = 16;
        i += 2;
    }
    // The negative decimal limit is one higher, so '-2147483648' is accepted while '2147483648' is
    // rejected.
    const quint64 limit = base == 16 ? 0xFFFFFFFFull : (negative ? 2147483648ull : 2147483647ull);
    // Nothing after the sign or prefix, as in '', '-', '$' or '0x', is rejected.
    if (i >= n)
        return false;
    quint64 value = 0;
    for (; i < n; ++i) {
        const char16_t c = s.at(i).unicode();
        int digit = -1;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (base == 16 && c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (base == 16 && c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        if (digit < 0)
            return false;
        value = value * quint64(base) + quint64(digit);
        // The check runs after every digit, so value never goes past limit * 16 + 15, which fits
        // quint64.
        if (value > limit)
            return false;
    }
    // A hexadecimal value is read as a signed 32-bit pattern before the sign is applied:
    // '$80000000' gives -2147483648, and '-$FFFFFFFF' gives 1.
    const qint64 magnitude = base == 16 ? qint64(qint32(quint32(value))) : qint64(value);
    out = negative ? -magnitude : magnitude;
    return true;
}

[[noreturn]] void convertError(PascalInterpreter &in, const QString &text, const char *what)
{
    // Raises EConvertError through the interpreter with the quoted text and the kind of value
    // expected; it is declared noreturn.
    in.fail(QStringLiteral("'%1' ist kein gültiger %2").arg(text, QString::fromUtf8(what)), QStringLiteral("EConvertError"));
}

void defineStrings(PascalLibrary &lib)
{
    lib.defineRoutine(QStringLiteral("Length"), 1, 1, true, [](PascalInterpreter &, Args a, int) {
        // An array gives its item count and a string its length; any other value gives the length
        // of its text form.
        if (PArray *arr = a[0]->arrayPtr())
            return PValue(qint64(arr->items.size()));
        if (a[0]->isString())
            return PValue(qint64(a[0]->rawString().size()));
        return PValue(qint64(a[0]->toString().size()));
    }).pure = true;
    lib.defineRoutine(QStringLiteral("Copy"), 2, 3, true, [](PascalInterpreter &in, Args a, int argc) {
        // Without a third argument the count is int's maximum, so Copy(S, I) runs to the end.
        const qint64 count = argc > 2 ? num(a, 2) : std::numeric_limits<int>::max();
        if (PArray *arr = a[0]->arrayPtr()) {
            auto out = std::make_shared<PArray>();
            // The element template goes with the copy, so a later SetLength on the result pads
            // with the same value.
            out->zero = arr->zero;
            // Array positions count from 0 and a negative start counts as 0, so Copy on five items
            // from 3 gives items 3 and 4; strings count from 1 in pascalCopy.
            qint64 from = std::max<qint64>(0, num(a, 1));
            for (qint64 i = from; i < qint64(arr->items.size()) && i - from < count; ++i)
                out->items.push_back(arr->items[size_t(i)]);
            return PValue::array(out);
        }
        QString tmp;
        return PValue(pascalCopy(textOf(a, 0, tmp), num(a, 1), count));
    }).pure = true;
    auto pos = [](PascalInterpreter &, Args a, int argc) {
        QString subText, sText;
        const QString &sub = textOf(a, 0, subText);
        const QString &s = textOf(a, 1, sText);
        // Only PosEx admits a third argument, since Pos and AnsiPos are registered with exactly
        // two, so for them the search starts at 1.
        qint64 from = argc > 2 ? num(a, 2) : 1;
        // An empty substring, or an offset before the first or after the last character, gives 0
        // without searching.
        if (sub.isEmpty() || from < 1 || from > s.size())
            return PValue(qint64(0));
        // Converts to 1-based: Pos('lo', 'Hello') finds index 3 and returns 4, and a miss (-1)
        // becomes 0.
        return PValue(qint64(findText(s, sub, qsizetype(from - 1)) + 1));
    };
    lib.defineRoutine(QStringLiteral("Pos"), 2, 2, true, pos).pure = true;
    lib.defineRoutine(QStringLiteral("AnsiPos"), 2, 2, true, pos).pure = true;
    lib.defineRoutine(QStringLiteral("PosEx"), 2, 3, true, pos).pure = true;
    lib.defineRoutine(QStringLiteral("Delete"), 3, 3, false, [](PascalInterpreter &, Args a, int) {
        // A non-string is first stored back as its text, so rawStringRef below always refers to a
        // string.
        if (!a[0]->isString())
            *a[0] = PValue(a[0]->toString());
        // in place: a string held only by this variable is not copied
        QString &s = a[0]->rawStringRef();
        const qint64 index = num(a, 1), count = num(a, 2);
        // Cutting from the front goes through dropFront, with the count limited to the length, so
        // Delete(S, 1, 100) on five characters empties S.
        if (index == 1 && count > 0)
            dropFront(s, qsizetype(std::min<qint64>(count, s.size())));
        else if (index >= 1 && index <= s.size() && count > 0)
            s.remove(int(index - 1), int(std::min<qint64>(count, s.size() - index + 1)));
        return PValue();
    }, 1u);
    lib.defineRoutine(QStringLiteral("Insert"), 3, 3, false, [](PascalInterpreter &in, Args a, int) {
        const QString src = str(a, 0);
        QString s = a[1]->toString();
        qint64 index = num(a, 2);
        // The length of the joined result is checked before any text is built.
        in.checkString(qint64(s.size()) + src.size());
        // A start below 1 prepends and one past the end appends; Insert('x', S, 99) on 'ab' gives
        // 'abx'.
        index = std::clamp<qint64>(index, 1, s.size() + 1);
        s.insert(int(index - 1), src);
        *a[1] = PValue(std::move(s));
        return PValue();
    }, 2u);
    lib.defineRoutine(QStringLiteral("Trim"), 1, 1, true, [](PascalInterpreter &, Args a, int) {
        const QString s = str(a, 0);
        // Control characters are trimmed as well as spaces: ' \tab\r\n' becomes 'ab'.
        int b = 0, e = int(s.size());
        while (b < e && isAsciiSpaceOrControl(s.at(b)))
            ++b;
        while (e > b && isAsciiSpaceOrControl(s.at(e - 1)))
            --e;
        return PValue(s.mid(b, e - b));
    }).pure = true;
    lib.defineRoutine(QStringLiteral("TrimLeft"), 1, 1, true, [](PascalInterpreter &, Args a, int) {
        const QString s = str(a, 0);
        int b = 0;
        while (b < s.size() && isAsciiSpaceOrControl(s.at(b)))
            ++b;
        return PValue(s.mid(b));
    }).pure = true;
    lib.defineRoutine(QStringLiteral("TrimRight"), 1, 1, true, [](PascalInterpreter &, Args a, int) {
        const QString s = str(a, 0);
        int e = int(s.size());
        while (e > 0 && isAsciiSpaceOrControl(s.at(e - 1)))
            --e;
        return PValue(s.left(e));
    }).pure = true;
    lib.defineRoutine(QStringLiteral("UpperCase"), 1, 1, true, [](PascalInterpreter &, Args a, int) {
        return PValue(asciiUpper(str(a, 0)));
    }).pure = true;
    lib.defineRoutine(QStringLiteral("LowerCase"), 1, 1, true, [](PascalInterpreter &, Args a, int) {
        return PValue(asciiLower(str(a, 0)));
    }).pure = true;
    lib.defineRoutine(QStringLiteral("AnsiUpperCase"), 1, 1, true, [](PascalInterpreter &, Args a, int) {
        QString t = str(a, 0); // per character, so the length never changes ('ß' stays)
        for (QChar &c : t)
            c = c.toUpper();
        return PValue(std::move(t));
    }).pure = true;
    lib.defineRoutine(QStringLiteral("AnsiLowerCase"), 1, 1, true, [](PascalInterpreter &, Args a, int) {
        QString t = str(a, 0);
        // Each character is lowered on its own, so the length stays the same, as with
        // AnsiUpperCase.
        for (QChar &c : t)
            c = c.toLower();
        return PValue(std::move(t));
    }).pure = true;
    lib.defineRoutine(QStringLiteral("CompareText"), 2, 2, true, [](PascalInterpreter &, Args a, int) {
        // Both sides are upper-cased in ASCII and then compared by code, so 'a' against 'B' gives
        // -1, and non-ASCII letters compare by their codes, case included.
        return PValue(qint64(clampSign(QString::compare(asciiUpper(str(a, 0)), asciiUpper(str(a, 1))))));
    });
    // The Ansi comparisons follow the desktop's order of words, the
    // program's one text order; CompareText and CompareStr stay ordinal.
    lib.defineRoutine(QStringLiteral("AnsiCompareText"), 2, 2, true, [](PascalInterpreter &, Args a, int) {
        return PValue(qint64(clampSign(TTextCollation::Compare(str(a, 0), str(a, 1), Qt::CaseInsensitive))));
    });
    lib.defineRoutine(QStringLiteral("AnsiCompareStr"), 2, 2, true, [](PascalInterpreter &, Args a, int) {
        return PValue(qint64(clampSign(TTextCollation::Compare(str(a, 0), str(a, 1), Qt::CaseSensitive))));
    });
    lib.defineRoutine(QStringLiteral("CompareStr"), 2, 2, true, [](PascalInterpreter &, Args a, int) {
        // Compares by code with case: 'a' (97) against 'B' (66) gives 1.
        return PValue(qint64(clampSign(QString::compare(str(a, 0), str(a, 1)))));
    });
    lib.defineRoutine(QStringLiteral("SameText"), 2, 2, true, [](PascalInterpreter &, Args a, int) {
        // Equality with case folded for a-z only; 'Ä' and 'ä' are different here.
        return PValue(asciiUpper(str(a, 0)) == asciiUpper(str(a, 1)));
    });
    lib.defineRoutine(QStringLiteral("AnsiSameText"), 2, 2, true, [](PascalInterpreter &, Args a, int) {
        // True when the collator ranks the two as equal ignoring case.
        return PValue(TTextCollation::Compare(str(a, 0), str(a, 1), Qt::CaseInsensitive) == 0);
    });
    lib.defineRoutine(QStringLiteral("QuotedStr"), 1, 1, true, [](PascalInterpreter &, Args a, int) {
        QString s = str(a, 0);
        // Every quote is doubled and the whole text is enclosed in quotes: O'Brien becomes
        // 'O''Brien'.
        s.replace(QLatin1Char('\''), QStringLiteral("''"));
        return PValue(QLatin1Char('\'') + s + QLatin1Char('\''));
    }).pure = true;
    lib.defineRoutine(QStringLiteral("StringOfChar"), 2, 2, true, [](PascalInterpreter &in, Args a, int) {
        QChar c;
        // A string gives its first character, and an empty one gives the null character.
        if (a[0]->isString())
            c = a[0]->rawString().isEmpty() ? QChar() : a[0]->rawString().at(0);
        else
            c = QChar(char16_t(num(a, 0)));
        const qint64 n = num(a, 1);
        if (n <= 0)
            return PValue(QString());
        // The length is checked before QString allocates n characters.
        in.checkString(n);
        return PValue(QString(int(n), c));
    }).pure = true;
    lib.defineRoutine(QStringLiteral("DupeString"), 2, 2, true, [](PascalInterpreter &in, Args a, int) {
        const QString s = str(a, 0);
        const qint64 n = num(a, 1);
        if (n <= 0)
            return PValue(QString());
        // The total length, the text's size times n, is checked before repeated() builds it.
        in.checkString(qint64(s.size()) * n);
        return PValue(s.repeated(int(n)));
    });
    lib.defineRoutine(QStringLiteral("Chr"), 1, 1, true, [](PascalInterpreter &, Args a, int) {
        return PValue(QString(PAnsi::fromCode(uint(num(a, 0)))));
    }).pure = true;
    lib.defineRoutine(QStringLiteral("Ord"), 1, 1, true, [](PascalInterpreter &in, Args a, int) {
        if (a[0]->isString()) {
            // Only a single character has a code; '' and 'ab' both fail.
            if (a[0]->rawString().size() != 1)
                in.fail(QStringLiteral("Ord erwartet ein einzelnes Zeichen"));
            return PValue(qint64(PAnsi::toCode(a[0]->rawString().at(0))));
        }
        // Any non-string returns its integer value unchanged.
        return PValue(num(a, 0));
    }).pure = true;
}

void defineNumbers(PascalLibrary &lib)
{
    lib.defineRoutine(QStringLiteral("IntToStr"), 1, 1, true, [](PascalInterpreter &, Args a, int) {
        // Decimal digits, with '-' for negative values.
        return PValue(QString::number(num(a, 0)));
    }).pure = true;
    lib.defineRoutine(QStringLiteral("StrToInt"), 1, 1, true, [](PascalInterpreter &in, Args a, int) {
        const QString s = str(a, 0);
        qint64 v = 0;
        // The rules are those of parseInteger32; a rejected text raises EConvertError and carries
        // the script's original text.
        if (!parseInteger32(s, v))
            convertError(in, s, "Integerwert");
        return PValue(v);
    });
    lib.defineRoutine(QStringLiteral("StrToIntDef"), 2, 2, true, [](PascalInterpreter &, Args a, int) {
        qint64 v = 0;
        // On any rejected text, such as '12 ' with its trailing blank, the second argument's
        // integer value is returned.
        return parseInteger32(str(a, 0), v) ? PValue(v) : PValue(num(a, 1));
    });
    // The type casts of Delphi. A one-character text is a Char there, so
    // Integer('A') is its code, 65; a cast to a smaller type keeps the low
    // bits (Byte(260) is 4, Integer($100000000) is 0).
    auto ordinal = [](Args a) {
        if (a[0]->isString() && a[0]->rawString().size() == 1)
            return qint64(PAnsi::toCode(a[0]->rawString().at(0)));
        return num(a, 0);
    };
    lib.defineRoutine(QStringLiteral("Integer"), 1, 1, true, [ordinal](PascalInterpreter &, Args a, int) {
        // Keeps the low 32 bits as a signed value: Integer(4294967295) is -1.
        return PValue(qint64(qint32(quint32(quint64(ordinal(a))))));
    }).pure = true;
    lib.defineRoutine(QStringLiteral("Int64"), 1, 1, true, [ordinal](PascalInterpreter &, Args a, int) {
        // No narrowing; only a one-character text is turned into its code.
        return PValue(ordinal(a));
    }).pure = true;
    lib.defineRoutine(QStringLiteral("Byte"), 1, 1, true, [ordinal](PascalInterpreter &, Args a, int) {
        // Keeps the low eight bits; Byte(-1) is 255.
        return PValue(qint64(quint64(ordinal(a)) & 0xFF));
    }).pure = true;
    lib.defineRoutine(QStringLiteral("Char"), 1, 1, true, [ordinal](PascalInterpreter &, Args a, int) {
        // The low eight bits are mapped to a character through PAnsi, so Char(321) is the same as
        // Char(65).
        return PValue(QString(PAnsi::fromCode(uint(quint64(ordinal(a)) & 0xFF))));
    }).pure = true;
    lib.defineRoutine(QStringLiteral("IntToHex"), 2, 2, true, [](PascalInterpreter &, Args a, int) {
        // Digits are limited to 0..32 and only pad, never cut; the value is printed as an unsigned
        // 64-bit number, so IntToHex(255, 4) is '00FF' and IntToHex(-1, 2) is sixteen 'F's.
        const qint64 digits = std::clamp<qint64>(num(a, 1), 0, 32);
        return PValue(QString::number(quint64(num(a, 0)), 16).toUpper().rightJustified(int(digits), QLatin1Char('0')));
    }).pure = true;
    lib.defineRoutine(QStringLiteral("FloatToStr"), 1, 1, true, [](PascalInterpreter &, Args a, int) {
        return PValue(PascalFormatting::floatToStr(a[0]->toDouble()));
    });
    lib.defineRoutine(QStringLiteral("StrToFloat"), 1, 1, true, [](PascalInterpreter &in, Args a, int) {
        const QString s = str(a, 0);
        QString t = s.trimmed();
        // A comma counts as the decimal mark only when there is no '.', so '3,5' reads as 3.5
        // while '1.234,5' keeps its comma and fails.
        if (!t.contains(QLatin1Char('.')))
            t.replace(QLatin1Char(','), QLatin1Char('.'));
        bool ok = false;
        const double d = t.toDouble(&ok);
        if (!ok)
            convertError(in, s, "Gleitkommawert");
        return PValue(d);
    });
    lib.defineRoutine(QStringLiteral("FormatFloat"), 2, 2, true, [](PascalInterpreter &, Args a, int) {
        return PValue(PascalFormatting::formatFloat(str(a, 0), a[1]->toDouble()));
    });
    lib.defineRoutine(QStringLiteral("Format"), 2, 2, true, [](PascalInterpreter &in, Args a, int) {
        const PArray *items = a[1]->arrayPtr();
        // The second argument is passed as an open array; the constant-item count is taken from it
        // when it is an array and is 0 otherwise.
        return PValue(PascalFormatting::format(in, str(a, 0), openArray(*a[1]), items ? items->constantItems : 0));
    });
    auto step = [](int dir) {
        return [dir](PascalInterpreter &, Args a, int argc) {
            // With one argument the step is 1.
            const qint64 by = argc > 1 ? num(a, 1) : 1;
            // A Double is stepped as a Double, so Inc on 1.5 gives 2.5.
            if (a[0]->type() == PValue::Double)
                *a[0] = PValue(a[0]->rawDouble() + dir * double(by));
            else if (a[0]->isString() && a[0]->rawString().size() == 1)
                *a[0] = PValue(QString(QChar(char16_t(a[0]->rawString().at(0).unicode() + dir * by))));
            else
                *a[0] = PValue(qint64(quint64(a[0]->toInt()) + quint64(dir * by)));
            return PValue();
        };
    };
    lib.defineRoutine(QStringLiteral("Inc"), 1, 2, false, step(1), 1u);
    lib.defineRoutine(QStringLiteral("Dec"), 1, 2, false, step(-1), 1u);
    auto succ = [](int dir) {
        return [dir](PascalInterpreter &, Args a, int) {
            // A single character steps by its code: Succ('a') is 'b'.
            if (a[0]->isString() && a[0]->rawString().size() == 1)
                return PValue(QString(QChar(char16_t(a[0]->rawString().at(0).unicode() + dir))));
            // Every other value is taken as an integer, plus or minus one.
            return PValue(num(a, 0) + dir);
        };
    };
    lib.defineRoutine(QStringLiteral("Pred"), 1, 1, true, succ(-1)).pure = true;
    lib.defineRoutine(QStringLiteral("Succ"), 1, 1, true, succ(1)).pure = true;
    lib.defineRoutine(QStringLiteral("Odd"), 1, 1, true, [](PascalInterpreter &, Args a, int) {
        // Tests the low bit, which is also set for odd negatives in two's complement, so Odd(-3)
        // is true.
        return PValue((num(a, 0) & 1) != 0);
    }).pure = true;
    lib.defineRoutine(QStringLiteral("Abs"), 1, 1, true, [](PascalInterpreter &, Args a, int) {
        if (a[0]->type() == PValue::Int)
            return PValue(qint64(a[0]->rawInt() < 0 ? 0 - quint64(a[0]->rawInt()) : a[0]->rawInt()));
        return PValue(std::fabs(a[0]->toDouble()));
    }).pure = true;
    auto toInteger = [](double (*f)(double)) {
        return [f](PascalInterpreter &in, Args a, int) {
            const double d = f(a[0]->toDouble());
            // Infinity, NaN and magnitudes past about 9.2e18 raise EInvalidOp before the cast,
            // keeping the cast within qint64.
            if (!std::isfinite(d) || std::fabs(d) > 9.2e18)
                in.fail(QStringLiteral("Ungültige Gleitkommaoperation"), QStringLiteral("EInvalidOp"));
            return PValue(qint64(d));
        };
    };
    // nearbyint follows the current rounding mode; with the default mode, halves go to the even
    // neighbour, so Round(2.5) is 2 and Round(3.5) is 4.
    lib.defineRoutine(QStringLiteral("Round"), 1, 1, true, toInteger([](double d) { return std::nearbyint(d); })).pure = true;
    lib.defineRoutine(QStringLiteral("Trunc"), 1, 1, true, toInteger([](double d) { return std::trunc(d); })).pure = true;
    lib.defineRoutine(QStringLiteral("Int"), 1, 1, true, [](PascalInterpreter &, Args a, int) {
        // Keeps the result a Double; Int(-2.75) is -2.0.
        return PValue(std::trunc(a[0]->toDouble()));
    }).pure = true;
    lib.defineRoutine(QStringLiteral("Frac"), 1, 1, true, [](PascalInterpreter &, Args a, int) {
        const double d = a[0]->toDouble();
        // Keeps the sign: Frac(-2.75) is -0.75.
        return PValue(d - std::trunc(d));
    }).pure = true;
    lib.defineRoutine(QStringLiteral("Sqrt"), 1, 1, true, [](PascalInterpreter &in, Args a, int) {
        const double d = a[0]->toDouble();
        // A negative argument raises EInvalidOp instead of returning NaN.
        if (d < 0)
            in.fail(QStringLiteral("Ungültige Gleitkommaoperation"), QStringLiteral("EInvalidOp"));
        return PValue(std::sqrt(d));
    }).pure = true;
    lib.defineRoutine(QStringLiteral("Max"), 2, 2, true, [](PascalInterpreter &, Args a, int) {
        bool c = false;
        // Returns one of the arguments as it is, without converting it; on a tie Max returns the
        // first.
        return pascalCompare(*a[0], *a[1], c) >= 0 ? *a[0] : *a[1];
    }).pure = true;
    lib.defineRoutine(QStringLiteral("Min"), 2, 2, true, [](PascalInterpreter &, Args a, int) {
        bool c = false;
        // On a tie Min also returns the first argument.
        return pascalCompare(*a[0], *a[1], c) <= 0 ? *a[0] : *a[1];
    }).pure = true;
    lib.defineRoutine(QStringLiteral("Pi"), 0, 0, true, [](PascalInterpreter &, Args, int) {
        // M_PI from <cmath>, returned as a Double.
        return PValue(M_PI);
    }).pure = true;
    lib.defineRoutine(QStringLiteral("Random"), 0, 1, true, [](PascalInterpreter &in, Args a, int argc) {
        // With no argument, a Double in [0, 1).
        if (argc == 0)
            return PValue(std::uniform_real_distribution<double>(0.0, 1.0)(in.random));
        const qint64 n = num(a, 0);
        // A range of zero or less gives 0 instead of an empty distribution.
        if (n <= 0)
            return PValue(qint64(0));
        // Random(6) gives 0..5, drawn from the interpreter's own generator.
        return PValue(std::uniform_int_distribution<qint64>(0, n - 1)(in.random));
    });
    lib.defineRoutine(QStringLiteral("Randomize"), 0, 0, false, [](PascalInterpreter &in, Args, int) {
        // Seeds from the low 32 bits of the current millisecond clock.
        in.random.seed(quint32(QDateTime::currentMSecsSinceEpoch()));
        return PValue();
    });
}

void defineArraysAndVariants(PascalLibrary &lib)
{
    lib.defineRoutine(QStringLiteral("SetLength"), 2, 2, false, [](PascalInterpreter &in, Args a, int) {
        const qint64 n = num(a, 1);
        // Strings go here; everything else is treated as an array.
        if (a[0]->isString()) {
            // a length below zero empties the string, as in Delphi
            in.checkString(std::max<qint64>(0, n));
            QString s = a[0]->rawString();
            // Grows by padding with spaces and shrinks by cutting from the end; SetLength(S, 3) on
            // 'a' gives 'a  '.
            s.resize(int(std::max<qint64>(0, n)), QLatin1Char(' '));
            *a[0] = PValue(std::move(s));
            return PValue();
        }
        // Arrays, unlike strings, reject a negative length with ERangeError.
        if (n < 0)
            in.fail(QStringLiteral("Fehler bei Bereichsprüfung: SetLength mit negativer Länge (%1)").arg(n),
                    QStringLiteral("ERangeError"));
        // The item count and the memory are checked before anything is allocated.
        in.checkItems(n);
        in.reserveMemory(n * qint64(sizeof(PValue)));
        auto old = a[0]->arrayShared();
        // Raises when the variable holds a static array.
        if (old && old->isStatic)
            in.fail(QStringLiteral("SetLength ist nur für dynamische Arrays erlaubt"));
        // A new array replaces the old one, so any other value that shares the old array keeps its
        // items.
        auto arr = std::make_shared<PArray>();
        if (old) {
            arr->zero = old->zero;
            // The first min(n, old size) items are kept; shrinking to 2 keeps items 0 and 1.
            arr->items.assign(old->items.begin(), old->items.begin() + std::min<qint64>(n, qint64(old->items.size())));
        }
        // each new element its own value: a static array element is copied
        arr->items.reserve(size_t(n));
        while (qint64(arr->items.size()) < n)
            arr->items.push_back(arr->zero.assignable());
        *a[0] = PValue::array(arr);
        return PValue();
    }, 1u);
    lib.defineRoutine(QStringLiteral("High"), 1, 1, true, [](PascalInterpreter &, Args a, int) {
        // The last index is low + count - 1, so an empty array with low 0 gives -1; a non-array
        // gives its text length, so High('abc') is 3.
        if (PArray *arr = a[0]->arrayPtr())
            return PValue(arr->low + qint64(arr->items.size()) - 1);
        return PValue(qint64(a[0]->toString().size()));
    }).pure = true;
    lib.defineRoutine(QStringLiteral("Low"), 1, 1, true, [](PascalInterpreter &, Args a, int) {
        if (PArray *arr = a[0]->arrayPtr())
            return PValue(arr->low);
        // Strings count from 1, so any non-array gives 1.
        return PValue(qint64(1));
    }).pure = true;
    lib.defineRoutine(QStringLiteral("VarToStr"), 1, 1, true, [](PascalInterpreter &, Args a, int) {
        return PValue(a[0]->toString());
    });
    lib.defineRoutine(QStringLiteral("VarIsNull"), 1, 1, true, [](PascalInterpreter &, Args a, int) {
        // Null and Empty are distinct types: an unassigned value is not Null.
        return PValue(a[0]->type() == PValue::Null);
    });
    lib.defineRoutine(QStringLiteral("VarIsEmpty"), 1, 1, true, [](PascalInterpreter &, Args a, int) {
        return PValue(a[0]->type() == PValue::Empty);
    });
    lib.defineRoutine(QStringLiteral("Null"), 0, 0, true, [](PascalInterpreter &, Args, int) {
        return PValue::null();
    });
    lib.defineRoutine(QStringLiteral("Assigned"), 1, 1, true, [](PascalInterpreter &, Args a, int) {
        PObject *o = a[0]->objectPtr();
        // False both for a value that holds no object and for an object that has been freed.
        return PValue(o != nullptr && !o->freed);
    });
}

void defineDates(PascalLibrary &lib)
{
    lib.defineRoutine(QStringLiteral("Now"), 0, 0, true, [](PascalInterpreter &, Args, int) {
        // The current local time, converted by PascalFormatting.
        return PValue::date(PascalFormatting::fromDateTime(QDateTime::currentDateTime()));
    });
    lib.defineRoutine(QStringLiteral("Date"), 0, 0, true, [](PascalInterpreter &, Args, int) {
        // Only the whole part of the value is kept.
        return PValue::date(std::trunc(PascalFormatting::fromDateTime(QDateTime::currentDateTime())));
    });
    lib.defineRoutine(QStringLiteral("Time"), 0, 0, true, [](PascalInterpreter &, Args, int) {
        const double d = PascalFormatting::fromDateTime(QDateTime::currentDateTime());
        // Only the fractional part is kept, so Date + Time is Now within the same moment.
        return PValue::date(d - std::trunc(d));
    });
    lib.defineRoutine(QStringLiteral("DateToStr"), 1, 1, true, [](PascalInterpreter &, Args a, int) {
        return PValue(PascalFormatting::dateToStr(a[0]->toDouble()));
    });
    lib.defineRoutine(QStringLiteral("TimeToStr"), 1, 1, true, [](PascalInterpreter &, Args a, int) {
        return PValue(PascalFormatting::timeToStr(a[0]->toDouble()));
    });
    lib.defineRoutine(QStringLiteral("DateTimeToStr"), 1, 1, true, [](PascalInterpreter &, Args a, int) {
        return PValue(PascalFormatting::dateTimeToStr(a[0]->toDouble()));
    });
    lib.defineRoutine(QStringLiteral("StrToDate"), 1, 1, true, [](PascalInterpreter &in, Args a, int) {
        double d = 0;
        // A text that strToDate rejects raises EConvertError naming that text.
        if (!PascalFormatting::strToDate(str(a, 0), d))
            in.fail(QStringLiteral("'%1' ist kein gültiges Datum").arg(str(a, 0)), QStringLiteral("EConvertError"));
        return PValue::date(d);
    });
    lib.defineRoutine(QStringLiteral("FormatDateTime"), 2, 2, true, [](PascalInterpreter &, Args a, int) {
        return PValue(PascalFormatting::formatDateTime(str(a, 0), a[1]->toDouble()));
    });
}

void defineDialogs(PascalLibrary &lib)
{
    lib.defineRoutine(QStringLiteral("ShowMessage"), 1, 1, false, [](PascalInterpreter &in, Args a, int) {
        // Without a host hook the message is dropped and the script carries on.
        if (in.ui().showMessage)
            in.ui().showMessage(str(a, 0));
        return PValue();
    });
    lib.defineRoutine(QStringLiteral("MessageDlg"), 4, 4, true, [](PascalInterpreter &in, Args a, int) {
        QList<int> buttons;
        // The buttons are read as an open array, so a set or a single button both work.
        for (const PValue &b : openArray(*a[2]))
            buttons << int(b.toInt());
        // Without a host hook the result is 0, which is mrNone below.
        if (!in.ui().messageDlg)
            return PValue(qint64(0));
        return PValue(qint64(in.ui().messageDlg(str(a, 0), int(num(a, 1)), buttons)));
    });
    // Each constant's value is its position: mtWarning 0 up to mtCustom 4.
    const char *types[] = {"mtWarning", "mtError", "mtInformation", "mtConfirmation", "mtCustom"};
    for (int i = 0; i < 5; ++i)
        lib.defineConstant(QString::fromLatin1(types[i]), PValue(qint64(i)));
    // mbYes is 0 up to mbHelp at 10; the sets below rely on these positions.
    const char *buttons[] = {"mbYes", "mbNo", "mbOK", "mbCancel", "mbAbort", "mbRetry",
                             "mbIgnore", "mbAll", "mbNoToAll", "mbYesToAll", "mbHelp"};
    for (int i = 0; i < 11; ++i)
        lib.defineConstant(QString::fromLatin1(buttons[i]), PValue(qint64(i)));
    // mrNone 0 up to mrYesToAll 10; a host's messageDlg result is read against these.
    const char *results[] = {"mrNone", "mrOk", "mrCancel", "mrAbort", "mrRetry", "mrIgnore",
                             "mrYes", "mrNo", "mrAll", "mrNoToAll", "mrYesToAll"};
    for (int i = 0; i < 11; ++i)
        lib.defineConstant(QString::fromLatin1(results[i]), PValue(qint64(i)));
    auto set = [](std::initializer_list<int> items) {
        auto arr = std::make_shared<PArray>();
        for (int i : items)
            arr->items.push_back(PValue(qint64(i)));
        return PValue::array(arr);
    };
    // By the positions above: mbYes 0, mbNo 1, mbCancel 3.
    lib.defineConstant(QStringLiteral("mbYesNoCancel"), set({0, 1, 3}));
    lib.defineConstant(QStringLiteral("mbYesNo"), set({0, 1}));
    // mbOK 2 and mbCancel 3; mbAbortRetryIgnore is mbAbort 4, mbRetry 5 and mbIgnore 6.
    lib.defineConstant(QStringLiteral("mbOKCancel"), set({2, 3}));
    lib.defineConstant(QStringLiteral("mbAbortRetryIgnore"), set({4, 5, 6}));
}

} // namespace

namespace PascalSystemLibrary {
// Registers each group of routines and constants into lib, then the four language constants.
void install(PascalLibrary &lib)
{
    defineStrings(lib);
    defineNumbers(lib);
    defineArraysAndVariants(lib);
    defineDates(lib);
    defineDialogs(lib);
    lib.defineConstant(QStringLiteral("True"), PValue(true));
    lib.defineConstant(QStringLiteral("False"), PValue(false));
    // The 32-bit maximum, the same limit StrToInt uses for positive decimals.
    lib.defineConstant(QStringLiteral("MaxInt"), PValue(qint64(2147483647)));
    // A default-constructed value.
    lib.defineConstant(QStringLiteral("Unassigned"), PValue());
}
} // namespace PascalSystemLibrary
