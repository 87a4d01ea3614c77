/*
 * Converts script source text into a vector of tokens, each stamped with the row and column where
 * it starts. tokenize loops: it skips blanks and comments, records the position, then picks a
 * scanner by the first character (word, number, string or operator). Every scanner moves one
 * shared Scanner cursor forward, and that cursor tracks rows and line starts. Keywords are matched
 * without regard to case through a table built once, and tokenName also searches that table
 * backwards. Malformed input throws PascalCompileError at the start of the bad construct, and a
 * successful result always ends with one End token.
 */
#include "pascal/PascalLexer.h"

#include "pascal/PascalError.h"
#include "pascal/PascalValue.h"

#include <QHash>

namespace {

// Built on the first call as a function-local static. Keys are lower case, so scanWord lowers the
// word before looking it up.
const QHash<QString, PTok> &keywords()
{
    static const QHash<QString, PTok> k = {
        {QStringLiteral("and"), PTok::KwAnd},         {QStringLiteral("array"), PTok::KwArray},
        {QStringLiteral("begin"), PTok::KwBegin},     {QStringLiteral("case"), PTok::KwCase},
        {QStringLiteral("const"), PTok::KwConst},     {QStringLiteral("div"), PTok::KwDiv},
        {QStringLiteral("do"), PTok::KwDo},           {QStringLiteral("downto"), PTok::KwDownto},
        {QStringLiteral("else"), PTok::KwElse},       {QStringLiteral("end"), PTok::KwEnd},
        {QStringLiteral("except"), PTok::KwExcept},   {QStringLiteral("finally"), PTok::KwFinally},
        {QStringLiteral("for"), PTok::KwFor},         {QStringLiteral("forward"), PTok::KwForward},
        {QStringLiteral("function"), PTok::KwFunction}, {QStringLiteral("if"), PTok::KwIf},
        {QStringLiteral("in"), PTok::KwIn},           {QStringLiteral("is"), PTok::KwIs},
        {QStringLiteral("mod"), PTok::KwMod},         {QStringLiteral("nil"), PTok::KwNil},
        {QStringLiteral("not"), PTok::KwNot},         {QStringLiteral("of"), PTok::KwOf},
        {QStringLiteral("on"), PTok::KwOn},           {QStringLiteral("or"), PTok::KwOr},
        {QStringLiteral("procedure"), PTok::KwProcedure}, {QStringLiteral("program"), PTok::KwProgram},
        {QStringLiteral("raise"), PTok::KwRaise},     {QStringLiteral("repeat"), PTok::KwRepeat},
        {QStringLiteral("shl"), PTok::KwShl},         {QStringLiteral("shr"), PTok::KwShr},
        {QStringLiteral("then"), PTok::KwThen},       {QStringLiteral("to"), PTok::KwTo},
        {QStringLiteral("try"), PTok::KwTry},         {QStringLiteral("until"), PTok::KwUntil},
        {QStringLiteral("uses"), PTok::KwUses},       {QStringLiteral("var"), PTok::KwVar},
        {QStringLiteral("while"), PTok::KwWhile},     {QStringLiteral("with"), PTok::KwWith},
        {QStringLiteral("xor"), PTok::KwXor},         {QStringLiteral("type"), PTok::KwType},
        {QStringLiteral("as"), PTok::KwAs},           {QStringLiteral("out"), PTok::KwOut},
    };
    return k;
}

// A cursor over src, which is held by reference and must outlive the scanner. row is 1-based and
// lineStart is the index of the current line's first character, so col() is 1-based too.
struct Scanner
{
    const QString &src;
    int pos = 0;
    int row = 1;
    int lineStart = 0;

    // Past the end this answers a null QChar, so lookahead tests such as peek(1) == '*' simply
    // fail at the end instead of reading out of range.
    QChar peek(int ahead = 0) const
    {
        const int p = pos + ahead;
        return p < src.size() ? src.at(p) : QChar();
    }
    bool atEnd() const { return pos >= src.size(); }
    int col() const { return pos - lineStart + 1; }
    // Must only be called when not at the end, since src.at(pos) is read. Only '\n' starts a new
    // row, so a "\r\n" pair counts as one line.
    void advance()
    {
        if (src.at(pos) == QLatin1Char('\n')) {
            ++row;
            lineStart = pos + 1;
        }
        ++pos;
    }
    // Takes an explicit position so errors can point at the start of a comment, string or token
    // rather than where scanning stopped.
    [[noreturn]] void fail(const QString &msg, int r, int c) const { throw PascalCompileError{msg, r, c}; }
};

bool isIdentStart(QChar c)
{
    // QChar::isLetter is Unicode-aware, so non-ASCII letters may start identifiers.
    return c.isLetter() || c == QLatin1Char('_');
}

bool isIdentPart(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Blanks and the three comment forms: { }, (* *) and // to the line end.
void skipBlanksAndComments(Scanner &s)
{
    // Repeats until the next character is neither blank nor the start of a comment, so several
    // comments in a row are all skipped.
    while (!s.atEnd()) {
        const QChar c = s.peek();
        if (c.isSpace()) {
            s.advance();
        } else if (c == QLatin1Char('{')) {
            // The opening position is kept for the error message. Braces do not nest: the first
            // '}' ends the comment.
            const int r = s.row, cc = s.col();
            while (!s.atEnd() && s.peek() != QLatin1Char('}'))
                s.advance();
            if (s.atEnd())
                s.fail(QStringLiteral("Kommentar nicht abgeschlossen"), r, cc);
            s.advance();
        } else if (c == QLatin1Char('(') && s.peek(1) == QLatin1Char('*')) {
            const int r = s.row, cc = s.col();
            s.advance();
            s.advance();
            // Stops on the "*)" pair. The two advances below consume both of its characters.
            while (!s.atEnd() && !(s.peek() == QLatin1Char('*') && s.peek(1) == QLatin1Char(')')))
                s.advance();
            if (s.atEnd())
                s.fail(QStringLiteral("Kommentar nicht abgeschlossen"), r, cc);
            s.advance();
            s.advance();
        } else if (c == QLatin1Char('/') && s.peek(1) == QLatin1Char('/')) {
            // The '\n' itself is left for the blank branch on the next round.
            while (!s.atEnd() && s.peek() != QLatin1Char('\n'))
                s.advance();
        } else {
            return;
        }
    }
}

// An identifier or a keyword.
void scanWord(Scanner &s, PToken &t)
{
    const int start = s.pos;
    while (!s.atEnd() && isIdentPart(s.peek()))
        s.advance();
    // text keeps the spelling as written, for example "BEGIN" gives kind KwBegin with text
    // "BEGIN".
    t.text = s.src.mid(start, s.pos - start);
    auto it = keywords().constFind(t.text.toLower());
    t.kind = it == keywords().constEnd() ? PTok::Ident : *it;
}

// $hex, decimal integers, and floats with fraction or exponent; an integer
// too large for 64 bits becomes a float.
void scanNumber(Scanner &s, PToken &t)
{
    const QString &source = s.src;
    const int start = s.pos;
    if (s.peek() == QLatin1Char('$')) {
        s.advance();
        // Letters beyond A-F are consumed too, so "$1G" is taken whole and then fails the
        // conversion, rather than splitting into two tokens.
        while (!s.atEnd() && s.peek().isLetterOrNumber())
            s.advance();
        bool ok = false;
        // Parsed unsigned, then cast, so "$FFFFFFFFFFFFFFFF" yields -1. Seventeen or more
        // significant digits overflow and fail.
        t.intValue = qint64(source.mid(start + 1, s.pos - start - 1).toULongLong(&ok, 16));
        if (!ok)
            s.fail(QStringLiteral("Ungültige Hexadezimalzahl"), t.row, t.col);
        t.kind = PTok::Int;
        return;
    }
    while (!s.atEnd() && s.peek().isDigit())
        s.advance();
    bool isFloat = false;
    // A '.' is a fraction only when a digit follows, so "1..5" lexes as Int, DotDot, Int, and "3."
    // stays an Int followed by Dot.
    if (s.peek() == QLatin1Char('.') && s.peek(1).isDigit()) {
        isFloat = true;
        s.advance();
        while (!s.atEnd() && s.peek().isDigit())
            s.advance();
    }
    if ((s.peek() == QLatin1Char('e') || s.peek() == QLatin1Char('E'))
        && (s.peek(1).isDigit()
            || ((s.peek(1) == QLatin1Char('+') || s.peek(1) == QLatin1Char('-')) && s.peek(2).isDigit()))) {
        isFloat = true;
        // The two advances take the 'e' and then either the sign or the first digit. For "1e+5"
        // they take 'e' and '+', and the loop takes "5".
        s.advance();
        s.advance();
        while (!s.atEnd() && s.peek().isDigit())
            s.advance();
    }
    const QString num = source.mid(start, s.pos - start);
    bool ok = false;
    if (isFloat) {
        t.kind = PTok::Float;
        t.floatValue = num.toDouble(&ok);
    } else {
        t.kind = PTok::Int;
        // toLongLong fails on overflow, so for example 9223372036854775808 falls back to a float
        // of about 9.22e18.
        t.intValue = num.toLongLong(&ok);
        if (!ok) {
            t.kind = PTok::Float;
            t.floatValue = num.toDouble(&ok);
        }
    }
    if (!ok)
        s.fail(QStringLiteral("Ungültige Zahl"), t.row, t.col);
}

// One quoted part ('...' or "..."), a doubled quote standing for itself.
void scanQuoted(Scanner &s, PToken &t)
{
    // Only the same quote character closes the part, so an apostrophe inside "..." needs no
    // doubling.
    const QChar q = s.peek();
    const int r = s.row, cc = s.col();
    s.advance();
    while (true) {
        // A line break before the closing quote is an error, so one quoted part cannot span lines.
        if (s.atEnd() || s.peek() == QLatin1Char('\n') || s.peek() == QLatin1Char('\r'))
            s.fail(QStringLiteral("Zeichenkette nicht abgeschlossen"), r, cc);
        if (s.peek() == q) {
            // A doubled quote appends one quote and scanning goes on, for example 'it''s' gives
            // it's. Text is appended, so earlier parts of the same token are kept.
            if (s.peek(1) == q) {
                t.text += q;
                s.advance();
                s.advance();
                continue;
            }
            s.advance();
            return;
        }
        t.text += s.peek();
        s.advance();
    }
}

// One #nn or #$hh character code (Windows-1252).
void scanCharCode(Scanner &s, PToken &t)
{
    const QString &source = s.src;
    const int r = s.row, cc = s.col();
    // Consumes the '#'. start then points at the first character after it, which is '$' in the hex
    // form, hence start + 1 below.
    s.advance();
    const int start = s.pos;
    bool ok = false;
    uint code = 0;
    if (s.peek() == QLatin1Char('$')) {
        s.advance();
        while (!s.atEnd() && isIdentPart(s.peek()))
            s.advance();
        code = source.mid(start + 1, s.pos - start - 1).toUInt(&ok, 16);
    } else {
        while (!s.atEnd() && s.peek().isDigit())
            s.advance();
        code = source.mid(start, s.pos - start).toUInt(&ok, 10);
    }
    // Codes above 0xFFFF are rejected before they reach PAnsi::fromCode.
    if (!ok || code > 0xFFFF)
        s.fail(QStringLiteral("Ungültiges Zeichen nach '#'"), r, cc);
    t.text += PAnsi::fromCode(code);
}

// Adjacent quoted parts and character codes form one string token.
void scanString(Scanner &s, PToken &t)
{
    t.kind = PTok::Str;
    // The loop continues only while a quote or '#' follows at once, so 'a'#13#10'b' is one token.
    // A blank between parts ends the token.
    while (true) {
        const QChar q = s.peek();
        if (q == QLatin1Char('\'') || q == QLatin1Char('"'))
            scanQuoted(s, t);
        else if (q == QLatin1Char('#'))
            scanCharCode(s, t);
        else
            return;
    }
}

// Symbols of one or two characters.
void scanOperator(Scanner &s, PToken &t)
{
    const QChar c = s.peek();
    // The first character is consumed here. n is only looked at, and pair consumes it only when it
    // completes a two-character symbol.
    s.advance();
    const QChar n = s.peek();
    // the second character of a two-character symbol, when it follows
    auto pair = [&](char second, PTok two, PTok one) {
        if (n == QLatin1Char(second)) {
            s.advance();
            return two;
        }
        return one;
    };
    switch (c.unicode()) {
    case '+': t.kind = PTok::Plus; break;
    case '-': t.kind = PTok::Minus; break;
    case '*': t.kind = PTok::Star; break;
    case '/': t.kind = PTok::Slash; break;
    case '=': t.kind = PTok::Eq; break;
    case '(': t.kind = PTok::LParen; break;
    case ')': t.kind = PTok::RParen; break;
    case '[': t.kind = PTok::LBracket; break;
    case ']': t.kind = PTok::RBracket; break;
    case ',': t.kind = PTok::Comma; break;
    case ';': t.kind = PTok::Semi; break;
    case '^': t.kind = PTok::Caret; break;
    case '@': t.kind = PTok::At; break;
    case '<':
        // '<' has two possible partners, so the ternary chooses which pair to try: "<>" gives Ne,
        // "<=" gives Le, otherwise Lt.
        t.kind = n == QLatin1Char('>') ? pair('>', PTok::Ne, PTok::Lt) : pair('=', PTok::Le, PTok::Lt);
        break;
    case '>': t.kind = pair('=', PTok::Ge, PTok::Gt); break;
    case ':': t.kind = pair('=', PTok::Assign, PTok::Colon); break;
    case '.': t.kind = pair('.', PTok::DotDot, PTok::Dot); break;
    default:
        // The position is the token start set by tokenize, not the cursor, which has already
        // passed the character.
        s.fail(QStringLiteral("Unerwartetes Zeichen '%1'").arg(c), t.row, t.col);
    }
}

} // namespace

std::vector<PToken> PascalLexer::tokenize(const QString &source)
{
    std::vector<PToken> out;
    Scanner s{source};
    while (true) {
        skipBlanksAndComments(s);
        // Stamping happens after the skip, so row and col name the token's first character.
        PToken t;
        t.row = s.row;
        t.col = s.col();
        // On reaching the end, the End token carries the end position and is appended as the last
        // token.
        if (s.atEnd()) {
            t.kind = PTok::End;
            out.push_back(t);
            return out;
        }
        const QChar c = s.peek();
        // The order matters: '$' starts a number only when a letter or digit follows. A lone '$'
        // reaches scanOperator and fails as an unexpected character.
        if (isIdentStart(c))
            scanWord(s, t);
        else if (c.isDigit() || (c == QLatin1Char('$') && s.peek(1).isLetterOrNumber()))
            scanNumber(s, t);
        else if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('#'))
            scanString(s, t);
        else
            scanOperator(s, t);
        out.push_back(std::move(t));
    }
}

QString PascalLexer::tokenName(PTok kind)
{
    // Symbol and literal kinds have fixed names. Int and Float share one name.
    switch (kind) {
    case PTok::End: return QStringLiteral("Dateiende");
    case PTok::Ident: return QStringLiteral("Bezeichner");
    case PTok::Int:
    case PTok::Float: return QStringLiteral("Zahl");
    case PTok::Str: return QStringLiteral("Zeichenkette");
    case PTok::Plus: return QStringLiteral("'+'");
    case PTok::Minus: return QStringLiteral("'-'");
    case PTok::Star: return QStringLiteral("'*'");
    case PTok::Slash: return QStringLiteral("'/'");
    case PTok::Eq: return QStringLiteral("'='");
    case PTok::Ne: return QStringLiteral("'<>'");
    case PTok::Lt: return QStringLiteral("'<'");
    case PTok::Gt: return QStringLiteral("'>'");
    case PTok::Le: return QStringLiteral("'<='");
    case PTok::Ge: return QStringLiteral("'>='");
    case PTok::LParen: return QStringLiteral("'('");
    case PTok::RParen: return QStringLiteral("')'");
    case PTok::LBracket: return QStringLiteral("'['");
    case PTok::RBracket: return QStringLiteral("']'");
    case PTok::Comma: return QStringLiteral("','");
    case PTok::Semi: return QStringLiteral("';'");
    case PTok::Colon: return QStringLiteral("':'");
    case PTok::Dot: return QStringLiteral("'.'");
    case PTok::DotDot: return QStringLiteral("'..'");
    case PTok::Assign: return QStringLiteral("':='");
    case PTok::Caret: return QStringLiteral("'^'");
    case PTok::At: return QStringLiteral("'@'");
    default: break;
    }
    // Keywords are found by a linear scan of the keyword table and returned quoted in lower case.
    // A kind with no entry gives "?".
    for (auto it = keywords().constBegin(); it != keywords().constEnd(); ++it)
        if (it.value() == kind)
            return QLatin1Char('\'') + it.key() + QLatin1Char('\'');
    return QStringLiteral("?");
}
