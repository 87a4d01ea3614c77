/*
 * Compiles a filter condition into a list of parts and tests grid cells against it. The
 * constructor normalizes the text, cuts it at the join characters and compiles each piece into
 * either a comparison (<, <=, >, >= against a number, date or text) or a wildcard pattern, reduced
 * to a plain prefix or contains form where possible. Cells arrive as UTF-16 text, as Windows-1252
 * bytes, as already folded text or as GridText code bytes, and each form has its own matcher;
 * combine joins the part results. Literals are folded once at compile time, so only the cell is
 * folded while scanning.
 */
#include "window/grid/TFilterCondition.h"

#include "window/grid/GridText.h"
#include "window/grid/GridValues.h"

#include <bit>
#include <memory>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Both a comparison operand and the compared cell are cut to this many units, so two texts that
// differ only after 255 units compare equal.
constexpr qsizetype MaxCompareLength = 255;
// A literal no code byte equals.
constexpr char16_t NoCode = 0x100;

// Characters around which Normalize drops blanks.
bool isOperatorChar(QChar c)
{
    return c == u'&' || c == u';' || c == u'^' || c == u'|' || c == u'=';
}

// Characters that end one part and start the next: '&' joins with and, the other three with or.
// '=' is not among them, so "<=" stays inside its part.
bool isJoinChar(QChar c)
{
    return c == u'&' || c == u';' || c == u'^' || c == u'|';
}

// FoldChar of every UTF-16 unit, so scanning a long cell looks characters up
// instead of asking the Unicode tables one by one.
const char16_t *foldTable()
{
    // Built once on first use by a static local initialization and shared by every condition:
    // 65,536 two-byte entries.
    static const std::unique_ptr<char16_t[]> table = [] {
        auto t = std::make_unique<char16_t[]>(0x10000);
        for (char32_t c = 0; c < 0x10000; ++c)
            t[c] = TFilterCondition::FoldChar(char16_t(c));
        return t;
    }();
    return table.get();
}

struct Identity {
    char16_t operator()(char16_t c) const { return c; }
};

struct Folded {
    // The table pointer is fetched once when the functor is made, not once per character.
    const char16_t *table = foldTable();
    char16_t operator()(char16_t c) const { return table[c]; }
};

// A Windows-1252 byte as a condition compares it: a 256-entry table of
// characters (decoded, folded, or the characters GridText codes stand for).
struct ByteChars {
    const char16_t *table;
    char16_t operator()(uchar b) const { return table[b]; }
};

// Where the cell s[0..n) holds needle (already folded) first, at or after
// from, comparing fold(cell unit); -1 when nowhere. first and last list every
// unit whose fold is the needle's first and last character; with at most
// four of each, a block of positions is tested at once for both before a
// position is compared in full (eight UTF-16 units or sixteen bytes).
template<typename Unit, typename Fold, typename Set>
qsizetype findFolded(const Unit *s, qsizetype n, qsizetype from, QStringView needle, const Set &first,
                     const Set &last, Fold fold)
{
    const qsizetype m = needle.size();
    from = std::max<qsizetype>(from, 0);
    // A needle longer than the rest of the cell cannot fit. An empty needle is found at from
    // itself, so an empty contains text matches every cell.
    if (n - from < m)
        return -1;
    if (m == 0)
        return from;
    const char16_t *p = reinterpret_cast<const char16_t *>(needle.data());
    auto at = [&](qsizetype i) {
        for (qsizetype k = 0; k < m; ++k) {
            if (fold(s[i + k]) != p[k])
                return false;
        }
        return true;
    };
    // lastStart is the last position where the needle still fits. Every tested position, and every
    // vector load below, ends by it, so the load at s + start + m - 1 reaches unit n - 1 at most.
    const qsizetype lastStart = n - m;
    qsizetype i = from;
#if defined(__SSE2__)
    // The vector path needs both candidate sets. charsFoldingTo and bytesFoldingTo leave a set
    // empty when more than four units fold to the character, and the scalar loop then does all the
    // work.
    if (!first.isEmpty() && !last.isEmpty()) {
        constexpr bool narrow = sizeof(Unit) == 1;
        constexpr int unit = int(sizeof(Unit));
        constexpr qsizetype lanes = narrow ? 16 : 8;
        constexpr qsizetype halfLanes = lanes / 2;
        auto broadcast = [](auto u) { return narrow ? _mm_set1_epi8(char(u)) : _mm_set1_epi16(short(u)); };
        auto equal = [](__m128i a, __m128i b) { return narrow ? _mm_cmpeq_epi8(a, b) : _mm_cmpeq_epi16(a, b); };
        __m128i f[4], l[4];
        for (int k = 0; k < 4; ++k) {
            // Sets shorter than four repeat their first entry, so the extra compares only
            // duplicate a real one.
            f[k] = broadcast(first[k < first.size() ? k : 0]);
            l[k] = broadcast(last[k < last.size() ? k : 0]);
        }
        // The positions from start on (a block of lanes, or half of one
        // for a short cell) whose first and last unit may match.
        auto candidates = [&](qsizetype start, bool half) {
            const auto *pa = reinterpret_cast<const __m128i *>(s + start);
            const auto *pb = reinterpret_cast<const __m128i *>(s + start + m - 1);
            const __m128i a = half ? _mm_loadl_epi64(pa) : _mm_loadu_si128(pa);
            const __m128i b = half ? _mm_loadl_epi64(pb) : _mm_loadu_si128(pb);
            const __m128i ma = _mm_or_si128(_mm_or_si128(equal(a, f[0]), equal(a, f[1])),
                                            _mm_or_si128(equal(a, f[2]), equal(a, f[3])));
            const __m128i mb = _mm_or_si128(_mm_or_si128(equal(b, l[0]), equal(b, l[1])),
                                            _mm_or_si128(equal(b, l[2]), equal(b, l[3])));
            // A lane is set where the unit at the position is in the first set and the unit m - 1
            // further on is in the last set. movemask gives one bit per byte, so a 16-bit lane
            // owns two bits.
            const unsigned mask = unsigned(_mm_movemask_epi8(_mm_and_si128(ma, mb)));
            // A half block loads only 8 bytes, so only the low 8 mask bits are meaningful.
            return half ? mask & 0xFFu : mask;
        };
        auto firstOf = [&](qsizetype start, unsigned mask) -> qsizetype {
            while (mask) {
                // The lowest set bit divided by the unit size gives the lane. The line below
                // clears all of that lane's bits, e.g. bits 6 and 7 for lane 3 of 16-bit units.
                const int lane = std::countr_zero(mask) / unit;
                if (at(start + lane))
                    return start + lane;
                mask &= ~(((1u << unit) - 1) << (unit * lane));
            }
            return -1;
        };
        // The long scan spelled out, so that the compiler keeps it in
        // registers.
        for (; i + lanes - 1 <= lastStart; i += lanes) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + i));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + i + m - 1));
            const __m128i ma = _mm_or_si128(_mm_or_si128(equal(a, f[0]), equal(a, f[1])),
                                            _mm_or_si128(equal(a, f[2]), equal(a, f[3])));
            const __m128i mb = _mm_or_si128(_mm_or_si128(equal(b, l[0]), equal(b, l[1])),
                                            _mm_or_si128(equal(b, l[2]), equal(b, l[3])));
            unsigned mask = unsigned(_mm_movemask_epi8(_mm_and_si128(ma, mb)));
            while (mask) {
                const int lane = std::countr_zero(mask) / unit;
                if (at(i + lane))
                    return i + lane;
                mask &= ~(((1u << unit) - 1) << (unit * lane));
            }
        }
        // The rest as one block that ends at the last start, the positions
        // tested already left out; a cell too short for a block takes half
        // blocks the same way.
        for (const bool half : {false, true}) {
            const qsizetype width = half ? halfLanes : lanes;
            // A full block is skipped when nothing is left or the cell is shorter than a block,
            // and the half pass takes over. If even a half block does not fit, control falls to
            // the scalar loop.
            if (i > lastStart || lastStart < width - 1)
                continue;
            for (; half && i + width - 1 <= lastStart; i += width) {
                if (const qsizetype hit = firstOf(i, candidates(i, true)); hit >= 0)
                    return hit;
            }
            if (i > lastStart)
                return -1;
            // j starts the block that ends exactly at lastStart, and the shift drops lanes below
            // i. For 20 wide units and a 3-unit needle, lastStart is 17 and the main loop tests
            // 0..15, stopping at i = 16. That makes j = 10, and a 12-bit shift leaves lanes 6 and
            // 7, i.e. positions 16 and 17.
            const qsizetype j = lastStart - (width - 1);
            return firstOf(j, candidates(j, half) & (~0u << (unit * (i - j))));
        }
    }
#endif
    // Scalar path for cells too short for a half block, for an empty candidate set, or without
    // SSE2.
    for (; i <= lastStart; ++i) {
        if (fold(s[i]) == p[0] && at(i))
            return i;
    }
    return -1;
}

template<typename Unit, typename Fold>
bool startsWithFolded(const Unit *s, qsizetype n, QStringView prefix, Fold fold)
{
    if (n < prefix.size())
        return false;
    // The prefix is folded already; only the cell's units pass through fold.
    for (qsizetype k = 0; k < prefix.size(); ++k) {
        if (fold(s[k]) != prefix[k].unicode())
            return false;
    }
    return true;
}

const char16_t *units(QStringView text)
{
    return reinterpret_cast<const char16_t *>(text.data());
}

const uchar *bytes(QByteArrayView text)
{
    return reinterpret_cast<const uchar *>(text.data());
}

} // namespace

// Trims the condition and drops blanks before and after each operator character, keeping blanks
// elsewhere, then removes a leading '='. For "  = Foo &  bar " the result is "Foo&bar", while "Foo
// bar" keeps its blank.
QString TFilterCondition::Normalize(const QString &condition)
{
    const QString text = condition.trimmed();
    QString out;
    out.reserve(text.size());
    bool skipBlanks = false;
    for (const QChar c : text) {
        if (c == u' ' && skipBlanks)
            continue;
        if (isOperatorChar(c)) {
            while (out.endsWith(u' '))
                out.chop(1);
            skipBlanks = true;
        } else {
            skipBlanks = false;
        }
        out += c;
    }
    if (out.startsWith(u'='))
        out.remove(0, 1);
    return out;
}

// Each piece between join characters becomes one part, whose orWithPrevious says how it joins what
// came before; the loop runs to i == size so the last piece is compiled too. A backslash does not
// stop a join character from splitting. An empty piece, including the whole of an empty condition,
// becomes a pattern that matches only empty cells, so at least one part is always added.
TFilterCondition::TFilterCondition(const QString &condition, bool caseSensitive)
    : m_text(condition)
    , m_caseSensitive(caseSensitive)
{
    const QString text = Normalize(condition);
    qsizetype start = 0;
    bool orWithPrevious = false;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !isJoinChar(text[i]))
            continue;
        compilePart(QStringView(text).mid(start, i - start), orWithPrevious);
        if (i < text.size())
            orWithPrevious = text[i] != u'&';
        start = i + 1;
    }
}

char16_t TFilterCondition::fold(char16_t c) const
{
    // Identity when case-sensitive, else the shared fold table.
    return m_caseSensitive ? c : foldTable()[c];
}

// Lists every UTF-16 unit whose fold is c, for the vector pre-test. More than four such units give
// an empty list, which turns the pre-test off. When case-sensitive, the list is c alone.
QList<char16_t> TFilterCondition::charsFoldingTo(char16_t c) const
{
    if (m_caseSensitive)
        return {c};
    QList<char16_t> chars;
    const char16_t *table = foldTable();
    for (char32_t u = 0; u < 0x10000; ++u) {
        if (table[u] == c) {
            if (chars.size() == 4)
                return {};
            chars.append(char16_t(u));
        }
    }
    return chars;
}

const char16_t *TFilterCondition::byteTable() const
{
    // For each byte, the character a condition compares it as: GridText::Chars when
    // case-sensitive, FoldedChars otherwise.
    return m_caseSensitive ? GridText::Chars() : GridText::FoldedChars();
}

// Like charsFoldingTo but over the 256 byte characters, again with at most four results.
QByteArray TFilterCondition::bytesFoldingTo(char16_t c) const
{
    QByteArray found;
    const char16_t *table = byteTable();
    for (int b = 0; b < 256; ++b) {
        if (table[b] == c) {
            if (found.size() == 4)
                return {};
            found.append(char(b));
        }
    }
    return found;
}

void TFilterCondition::compilePart(QStringView text, bool orWithPrevious)
{
    Part part;
    part.orWithPrevious = orWithPrevious;

    // A '<' or '>' anywhere makes the part a comparison, and any text before it is ignored.
    qsizetype op = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'<' || text[i] == u'>') {
            op = i;
            break;
        }
    }

    if (op >= 0) {
        const bool greater = text[op] == u'>';
        qsizetype pos = op + 1;
        bool orEqual = false;
        if (pos < text.size() && text[pos] == u'=') {
            orEqual = true;
            ++pos;
        }
        part.kind = greater ? (orEqual ? Kind::GreaterEqual : Kind::Greater)
                            : (orEqual ? Kind::LessEqual : Kind::Less);
        while (pos < text.size() && text[pos] == u' ')
            ++pos;
        // The operand ends at the first blank after it, so anything further is dropped;
        // surrounding double quotes are then stripped.
        qsizetype end = text.indexOf(u' ', pos);
        if (end < 0)
            end = text.size();
        QStringView operand = text.mid(pos, end - pos);
        if (operand.startsWith(u'"'))
            operand = operand.mid(1);
        if (operand.endsWith(u'"'))
            operand.chop(1);
        // The operand may read both as a number and as a date; matchPart tries the number first.
        if (const auto n = GridValues::ReadNumber(operand)) {
            part.operandIsNumber = true;
            part.number = *n;
        }
        if (const auto d = GridValues::ReadDate(operand)) {
            part.operandIsDate = true;
            part.date = *d;
        }
        // Cut and folded the same way compareUnits treats the cell, so text compares see equal
        // lengths and case.
        operand = operand.left(MaxCompareLength);
        part.operand.reserve(operand.size());
        for (const QChar c : operand)
            part.operand += QChar(fold(c.unicode()));
    } else {
        qsizetype pos = 0;
        // A leading '!' inverts the part's result.
        if (pos < text.size() && text[pos] == u'!') {
            part.negate = true;
            ++pos;
        }
        for (; pos < text.size(); ++pos) {
            const char16_t c = text[pos].unicode();
            if (c == u'*') {
                // Runs of stars match the same as one.
                if (part.tokens.isEmpty() || part.tokens.last().kind != TokenKind::AnyRun)
                    part.tokens.append({c, TokenKind::AnyRun});
            } else if (c == u'?') {
                part.tokens.append({c, TokenKind::AnyChar});
            } else if (c == u'\\' && pos + 1 < text.size()) {
                ++pos;
                part.tokens.append({fold(text[pos].unicode()), TokenKind::Literal});
            } else {
                part.tokens.append({fold(c), TokenKind::Literal});
            }
        }
        // A part is plain when it ends in a star and every token between the optional leading star
        // and that last star is a literal. "*abc*" becomes Contains "abc" and "abc*" becomes
        // Prefix "abc". "abc" without a final star must equal the whole cell, and "a?c*" stays a
        // full pattern. A lone "*" gives Contains with empty text, which matches every cell.
        const bool leading = !part.tokens.isEmpty() && part.tokens.first().kind == TokenKind::AnyRun;
        const bool trailing = !part.tokens.isEmpty() && part.tokens.last().kind == TokenKind::AnyRun;
        bool literals = trailing;
        for (qsizetype i = leading ? 1 : 0; literals && i + 1 < part.tokens.size(); ++i) {
            literals = part.tokens[i].kind == TokenKind::Literal;
            part.plainText += QChar(part.tokens[i].ch);
        }
        if (literals)
            part.plain = leading ? Part::Plain::Contains : Part::Plain::Prefix;
        else
            part.plainText.clear();
        if (part.plain == Part::Plain::Contains && !part.plainText.isEmpty()) {
            part.firstChars = charsFoldingTo(part.plainText.front().unicode());
            part.lastChars = charsFoldingTo(part.plainText.back().unicode());
            part.firstBytes = bytesFoldingTo(part.plainText.front().unicode());
            part.lastBytes = bytesFoldingTo(part.plainText.back().unicode());
            // A character no byte stands for can be in no narrow cell; an
            // empty list would only make the scan slower, not wrong.
        }
        // Coded tokens carry GridText codes instead of characters. A literal with no code becomes
        // NoCode, so no coded cell can match it.
        part.codedTokens = part.tokens;
        for (Token &token : part.codedTokens) {
            if (token.kind == TokenKind::Literal) {
                const int code = GridText::CodeOf(token.ch);
                token.ch = code < 0 ? NoCode : char16_t(code);
            }
        }
        // plainCoded turns false when any plain character has no code; MatchesCoded then reports
        // no hit for the plain form.
        if (part.plain != Part::Plain::No) {
            part.plainCoded = true;
            for (const QChar c : std::as_const(part.plainText)) {
                const int code = GridText::CodeOf(c.unicode());
                if (code < 0) {
                    part.plainCoded = false;
                    break;
                }
                part.plainCodes.append(char(code));
            }
            if (part.plainCoded && !part.plainCodes.isEmpty()) {
                // One-code candidate sets for the vector pre-test on coded cells.
                part.firstCode = part.plainCodes.first(1);
                part.lastCode = part.plainCodes.last(1);
            }
        }
    }
    m_parts.append(std::move(part));
}

// Evaluates parts strictly left to right, with no precedence between and and or, so "a|b&c" means
// (a or b) and c. A part is tested only when it can change the result: an or-part only while the
// result is false, an and-part only while it is true.
template<typename MatchPart>
bool TFilterCondition::combine(MatchPart matchPart) const
{
    if (m_parts.isEmpty())
        return true;
    bool result = matchPart(m_parts.first());
    for (qsizetype i = 1; i < m_parts.size(); ++i) {
        const Part &part = m_parts[i];
        if (part.orWithPrevious) {
            if (!result)
                result = matchPart(part);
        } else if (result) {
            result = matchPart(part);
        }
    }
    return result;
}

bool TFilterCondition::Matches(QStringView cell) const
{
    return combine([&](const Part &part) { return matchPart(part, cell); });
}

// Wide cells go to the UTF-16 matcher. Narrow cells are matched on their bytes, and scratch is
// used only when a number or date has to be read.
bool TFilterCondition::Matches(const TFieldText &cell, QString &scratch) const
{
    if (!cell.isNarrow())
        return Matches(cell.wide());
    const QByteArrayView bytes = cell.narrow();
    return combine([&](const Part &part) { return matchNarrowPart(part, bytes, scratch); });
}

// Succeeds only for a single, non-negated pattern part in prefix or contains form, handing out its
// folded literal.
bool TFilterCondition::plainPattern(QString &literal, bool &contains) const
{
    if (m_parts.size() != 1)
        return false;
    const Part &part = m_parts.first();
    if (part.kind != Kind::Pattern || part.negate || part.plain == Part::Plain::No)
        return false;
    contains = part.plain == Part::Plain::Contains;
    literal = part.plainText;
    return true;
}

// True when every cell this condition matches also matches older, so the rows older kept can be
// filtered again instead of all rows. Both must be single plain patterns with the same case rule.
// Against an older contains, the new literal need only contain the old one; against an older
// prefix, the new one must be a prefix starting with it. Older "*ab*" with new "abc*" narrows;
// older "ab*" with new "*abc*" does not.
bool TFilterCondition::Narrows(const TFilterCondition &older) const
{
    if (m_caseSensitive != older.m_caseSensitive)
        return false;
    QString mine, theirs;
    bool myContains = false, theirContains = false;
    if (!plainPattern(mine, myContains) || !older.plainPattern(theirs, theirContains))
        return false;
    if (theirContains)
        return mine.contains(theirs);
    return !myContains && mine.startsWith(theirs);
}

// Pre-folded text serves only case-insensitive conditions whose parts are all patterns.
bool TFilterCondition::CanMatchFolded() const
{
    if (m_caseSensitive)
        return false;
    for (const Part &part : m_parts)
        if (part.kind != Kind::Pattern)
            return false;
    return true;
}

bool TFilterCondition::MatchesFolded(QStringView foldedCell) const
{
    // Both the cell and plainText are folded already, so exact QStringView searches suffice and
    // the token match skips folding.
    return combine([&](const Part &part) {
        bool hit = false;
        switch (part.plain) {
        case Part::Plain::Contains:
            hit = foldedCell.indexOf(part.plainText) >= 0;
            break;
        case Part::Plain::Prefix:
            hit = foldedCell.startsWith(part.plainText);
            break;
        case Part::Plain::No:
            hit = matchPattern(part.tokens, foldedCell, true);
            break;
        }
        return hit != part.negate;
    });
}

bool TFilterCondition::MatchesCoded(QByteArrayView codedCell) const
{
    // Cells in GridText code bytes. A contains search maps each code to its character through
    // CodeChars to compare it with plainText, using the single first and last codes as candidates.
    // Prefix and token matches compare codes directly.
    return combine([&](const Part &part) {
        bool hit = false;
        switch (part.plain) {
        case Part::Plain::Contains:
            hit = part.plainCoded
                  && findFolded(bytes(codedCell), codedCell.size(), 0, part.plainText, part.firstCode,
                                part.lastCode, ByteChars{GridText::CodeChars()})
                         >= 0;
            break;
        case Part::Plain::Prefix:
            hit = part.plainCoded && codedCell.startsWith(part.plainCodes);
            break;
        case Part::Plain::No:
            hit = matchTokens(part.codedTokens, bytes(codedCell), codedCell.size(),
                              [](uchar code) { return char16_t(code); });
            break;
        }
        return hit != part.negate;
    });
}

bool TFilterCondition::matchPlain(const Part &part, QStringView cell) const
{
    if (part.plain == Part::Plain::Prefix) {
        return m_caseSensitive ? startsWithFolded(units(cell), cell.size(), part.plainText, Identity())
                               : startsWithFolded(units(cell), cell.size(), part.plainText, Folded());
    }
    return findPlain(part, cell, 0) >= 0;
}

qsizetype TFilterCondition::findPlain(const Part &part, QStringView cell, qsizetype from) const
{
    return m_caseSensitive
               ? findFolded(units(cell), cell.size(), from, part.plainText, part.firstChars, part.lastChars, Identity())
               : findFolded(units(cell), cell.size(), from, part.plainText, part.firstChars, part.lastChars, Folded());
}

bool TFilterCondition::ContainsLiteral(QString &literal) const
{
    // True, with the literal, only for a single non-negated contains pattern.
    bool contains = false;
    return plainPattern(literal, contains) && contains;
}

qsizetype TFilterCondition::IndexIn(QStringView cell, qsizetype from) const
{
    // Searches with the first part's plain text and candidate sets; this is meaningful when
    // ContainsLiteral holds, as that part is then the whole condition.
    return findPlain(m_parts.first(), cell, from);
}

qsizetype TFilterCondition::IndexIn(const TFieldText &cell, qsizetype from) const
{
    if (!cell.isNarrow())
        return IndexIn(cell.wide(), from);
    const Part &part = m_parts.first();
    // On narrow cells the index counts bytes, one per character.
    return findFolded(bytes(cell.narrow()), cell.size(), from, part.plainText, part.firstBytes, part.lastBytes,
                      ByteChars{byteTable()});
}

bool TFilterCondition::matchNarrowPart(const Part &part, QByteArrayView cell, QString &scratch) const
{
    const ByteChars chars{byteTable()};
    if (part.kind == Kind::Pattern) {
        bool hit = false;
        switch (part.plain) {
        case Part::Plain::Contains:
            hit = findFolded(bytes(cell), cell.size(), 0, part.plainText, part.firstBytes, part.lastBytes, chars) >= 0;
            break;
        case Part::Plain::Prefix:
            hit = startsWithFolded(bytes(cell), cell.size(), part.plainText, chars);
            break;
        case Part::Plain::No:
            hit = matchTokens(part.tokens, bytes(cell), cell.size(), chars);
            break;
        }
        return hit != part.negate;
    }
    // Numbers and dates are read from the characters.
    if (part.operandIsNumber || part.operandIsDate)
        return matchPart(part, GridText::View(TFieldText(cell), scratch));
    // Other comparisons run on the bytes through the byte table, with the same 255-unit cut as
    // compareText.
    const int order = compareUnits(bytes(cell), cell.size(), part.operand, chars);
    switch (part.kind) {
    case Kind::Less: return order < 0;
    case Kind::LessEqual: return order <= 0;
    case Kind::Greater: return order > 0;
    case Kind::GreaterEqual: return order >= 0;
    case Kind::Pattern: break;
    }
    return false;
}

bool TFilterCondition::matchPart(const Part &part, QStringView cell) const
{
    if (part.kind == Kind::Pattern) {
        const bool hit = part.plain == Part::Plain::No ? matchPattern(part.tokens, cell) : matchPlain(part, cell);
        return hit != part.negate;
    }

    int order = 0;
    bool decided = false;
    // Number first, then date, then text. A cell that does not read as the operand's number or
    // date falls through to the next test, so a text cell against a numeric operand is compared as
    // text.
    if (part.operandIsNumber) {
        if (const auto n = GridValues::ReadNumber(cell)) {
            order = *n < part.number ? -1 : (*n > part.number ? 1 : 0);
            decided = true;
        }
    }
    if (!decided && part.operandIsDate) {
        if (const auto d = GridValues::ReadDate(cell)) {
            order = *d < part.date ? -1 : (*d > part.date ? 1 : 0);
            decided = true;
        }
    }
    if (!decided)
        order = compareText(cell, part.operand);

    switch (part.kind) {
    case Kind::Less: return order < 0;
    case Kind::LessEqual: return order <= 0;
    case Kind::Greater: return order > 0;
    case Kind::GreaterEqual: return order >= 0;
    case Kind::Pattern: break;
    }
    return false;
}

int TFilterCondition::compareText(QStringView cell, const QString &operand) const
{
    return m_caseSensitive ? compareUnits(units(cell), cell.size(), operand, Identity())
                           : compareUnits(units(cell), cell.size(), operand, Folded());
}

template<typename Unit, typename Fold>
int TFilterCondition::compareUnits(const Unit *s, qsizetype size, const QString &operand, Fold fold)
{
    // Compares unit values, not collation order, over at most 255 cell units. When one side is a
    // prefix of the other the shorter sorts first, so "ab" is less than "abc".
    size = std::min(size, MaxCompareLength);
    const qsizetype n = std::min(size, operand.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t a = fold(s[i]);
        const char16_t b = operand[i].unicode();
        if (a != b)
            return a < b ? -1 : 1;
    }
    if (size == operand.size())
        return 0;
    return size < operand.size() ? -1 : 1;
}

bool TFilterCondition::matchPattern(const QList<Token> &tokens, QStringView cell, bool cellFolded) const
{
    // cellFolded skips folding because tokens and cell are both folded already.
    if (cellFolded || m_caseSensitive)
        return matchTokens(tokens, units(cell), cell.size(), Identity());
    return matchTokens(tokens, units(cell), cell.size(), Folded());
}

template<typename Unit, typename Fold>
bool TFilterCondition::matchTokens(const QList<Token> &tokens, const Unit *s, qsizetype n, Fold fold)
{
    // A linear wildcard match that backtracks only to the last star. "a*c" against "abcbc" first
    // lets the star take "b" and matches 'c' at 2; units remain, so the star grows until 'c' meets
    // the final unit. With no star, every token must meet exactly one unit and the lengths must
    // agree, and empty tokens match only an empty cell.
    const qsizetype m = tokens.size();
    qsizetype p = 0, c = 0;
    qsizetype starP = -1, starC = 0;
    while (c < n) {
        if (p < m && tokens[p].kind == TokenKind::AnyRun) {
            starP = p++;
            starC = c;
        } else if (p < m && (tokens[p].kind == TokenKind::AnyChar || tokens[p].ch == fold(s[c]))) {
            ++p;
            ++c;
        } else if (starP >= 0) {
            // Let the last star swallow one more character and retry.
            p = starP + 1;
            c = ++starC;
        } else {
            return false;
        }
    }
    // Trailing stars match the empty rest of the cell.
    while (p < m && tokens[p].kind == TokenKind::AnyRun)
        ++p;
    return p == m;
}
