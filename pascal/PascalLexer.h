#pragma once
#include <QString>

#include <vector>

enum class PTok {
    End, Ident, Int, Float, Str,
    // symbols
    Plus, Minus, Star, Slash, Eq, Ne, Lt, Gt, Le, Ge, LParen, RParen, LBracket, RBracket,
    Comma, Semi, Colon, Dot, DotDot, Assign, Caret, At,
    // keywords
    KwAnd, KwArray, KwBegin, KwCase, KwConst, KwDiv, KwDo, KwDownto, KwElse, KwEnd, KwExcept,
    KwFinally, KwFor, KwForward, KwFunction, KwIf, KwIn, KwIs, KwMod, KwNil, KwNot, KwOf, KwOn, KwOr,
    KwProcedure, KwProgram, KwRaise, KwRepeat, KwShl, KwShr, KwThen, KwTo, KwTry, KwUntil, KwUses,
    KwVar, KwWhile, KwWith, KwXor, KwType, KwAs, KwOut
};

struct PToken
{
    PTok kind = PTok::End;
    int row = 1;
    int col = 1;
    QString text;     // identifier as written, string value
    qint64 intValue = 0;
    double floatValue = 0;
};

// Turns script source into tokens; comments { } (* *) // are skipped,
// adjacent quoted strings and #nn characters form one string token.
class PascalLexer
{
public:
    // Throws PascalCompileError on a malformed token.
    static std::vector<PToken> tokenize(const QString &source);
    static QString tokenName(PTok kind);
};
