#include "pascal/PascalLexer.h"

#include "pascal/PascalError.h"
#include "pascal/PascalValue.h"

#include <QHash>

namespace {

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

struct Scanner
{
    const QString &src;
    int pos = 0;
    int row = 1;
    int lineStart = 0;

    QChar peek(int ahead = 0) const
    {
        const int p = pos + ahead;
        return p < src.size() ? src.at(p) : QChar();
    }
    bool atEnd() const { return pos >= src.size(); }
    int col() const { return pos - lineStart + 1; }
    void advance()
    {
        if (src.at(pos) == QLatin1Char('\n')) {
            ++row;
            lineStart = pos + 1;
        }
        ++pos;
    }
    [[noreturn]] void fail(const QString &msg, int r, int c) const { throw PascalCompileError{msg, r, c}; }
};

bool isIdentStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

bool isIdentPart(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

} // namespace

std::vector<PToken> PascalLexer::tokenize(const QString &source)
{
    std::vector<PToken> out;
    Scanner s{source};
    while (true) {
        // white space and comments
        while (!s.atEnd()) {
            const QChar c = s.peek();
            if (c.isSpace()) {
                s.advance();
            } else if (c == QLatin1Char('{')) {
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
                while (!s.atEnd() && !(s.peek() == QLatin1Char('*') && s.peek(1) == QLatin1Char(')')))
                    s.advance();
                if (s.atEnd())
                    s.fail(QStringLiteral("Kommentar nicht abgeschlossen"), r, cc);
                s.advance();
                s.advance();
            } else if (c == QLatin1Char('/') && s.peek(1) == QLatin1Char('/')) {
                while (!s.atEnd() && s.peek() != QLatin1Char('\n'))
                    s.advance();
            } else {
                break;
            }
        }
        PToken t;
        t.row = s.row;
        t.col = s.col();
        if (s.atEnd()) {
            t.kind = PTok::End;
            out.push_back(t);
            return out;
        }
        const QChar c = s.peek();
        if (isIdentStart(c)) {
            const int start = s.pos;
            while (!s.atEnd() && isIdentPart(s.peek()))
                s.advance();
            t.text = source.mid(start, s.pos - start);
            auto it = keywords().constFind(t.text.toLower());
            t.kind = it == keywords().constEnd() ? PTok::Ident : *it;
        } else if (c.isDigit() || (c == QLatin1Char('$') && s.peek(1).isLetterOrNumber())) {
            const int start = s.pos;
            if (c == QLatin1Char('$')) {
                s.advance();
                while (!s.atEnd() && s.peek().isLetterOrNumber())
                    s.advance();
                bool ok = false;
                t.intValue = qint64(source.mid(start + 1, s.pos - start - 1).toULongLong(&ok, 16));
                if (!ok)
                    s.fail(QStringLiteral("Ungültige Hexadezimalzahl"), t.row, t.col);
                t.kind = PTok::Int;
            } else {
                while (!s.atEnd() && s.peek().isDigit())
                    s.advance();
                bool isFloat = false;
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
                    t.intValue = num.toLongLong(&ok);
                    if (!ok) {
                        t.kind = PTok::Float;
                        t.floatValue = num.toDouble(&ok);
                    }
                }
                if (!ok)
                    s.fail(QStringLiteral("Ungültige Zahl"), t.row, t.col);
            }
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('#')) {
            t.kind = PTok::Str;
            while (true) {
                const QChar q = s.peek();
                if (q == QLatin1Char('\'') || q == QLatin1Char('"')) {
                    const int r = s.row, cc = s.col();
                    s.advance();
                    while (true) {
                        if (s.atEnd() || s.peek() == QLatin1Char('\n') || s.peek() == QLatin1Char('\r'))
                            s.fail(QStringLiteral("Zeichenkette nicht abgeschlossen"), r, cc);
                        if (s.peek() == q) {
                            if (s.peek(1) == q) {
                                t.text += q;
                                s.advance();
                                s.advance();
                                continue;
                            }
                            s.advance();
                            break;
                        }
                        t.text += s.peek();
                        s.advance();
                    }
                } else if (q == QLatin1Char('#')) {
                    const int r = s.row, cc = s.col();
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
                    if (!ok || code > 0xFFFF)
                        s.fail(QStringLiteral("Ungültiges Zeichen nach '#'"), r, cc);
                    t.text += PAnsi::fromCode(code);
                } else {
                    break;
                }
            }
        } else {
            s.advance();
            const QChar n = s.peek();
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
                if (n == QLatin1Char('>')) {
                    t.kind = PTok::Ne;
                    s.advance();
                } else if (n == QLatin1Char('=')) {
                    t.kind = PTok::Le;
                    s.advance();
                } else {
                    t.kind = PTok::Lt;
                }
                break;
            case '>':
                if (n == QLatin1Char('=')) {
                    t.kind = PTok::Ge;
                    s.advance();
                } else {
                    t.kind = PTok::Gt;
                }
                break;
            case ':':
                if (n == QLatin1Char('=')) {
                    t.kind = PTok::Assign;
                    s.advance();
                } else {
                    t.kind = PTok::Colon;
                }
                break;
            case '.':
                if (n == QLatin1Char('.')) {
                    t.kind = PTok::DotDot;
                    s.advance();
                } else {
                    t.kind = PTok::Dot;
                }
                break;
            default:
                s.fail(QStringLiteral("Unerwartetes Zeichen '%1'").arg(c), t.row, t.col);
            }
        }
        out.push_back(std::move(t));
    }
}

QString PascalLexer::tokenName(PTok kind)
{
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
    for (auto it = keywords().constBegin(); it != keywords().constEnd(); ++it)
        if (it.value() == kind)
            return QLatin1Char('\'') + it.key() + QLatin1Char('\'');
    return QStringLiteral("?");
}
