#pragma once
#include "pascal/PascalLexer.h"

#include <QtGlobal>

// Integer arithmetic and comparison of the interpreter's shortcuts, in
// machine integers with the script's rules: + - * wrap around, div and mod
// truncate, shifts beyond the width give 0. Each answers false when the
// operator is none of its own or the case needs the general rules (a
// division by zero raises its error there).
namespace PIntOps {

inline bool operation(PTok op, qint64 x, qint64 y, qint64 &out)
{
    switch (op) {
    case PTok::Plus: out = qint64(quint64(x) + quint64(y)); return true;
    case PTok::Minus: out = qint64(quint64(x) - quint64(y)); return true;
    case PTok::Star: out = qint64(quint64(x) * quint64(y)); return true;
    case PTok::KwDiv:
    case PTok::KwMod:
        if (y == 0)
            return false;
        if (y == -1) {
            out = op == PTok::KwDiv ? qint64(0 - quint64(x)) : 0;
        } else if (x == qint32(x) && y == qint32(y)) {
            // a 32-bit division is several times faster than a 64-bit one
            // and gives the same result for operands of that size
            const qint32 a = qint32(x), b = qint32(y);
            out = op == PTok::KwDiv ? a / b : a % b;
        } else {
            out = op == PTok::KwDiv ? x / y : x % y;
        }
        return true;
    case PTok::KwAnd: out = x & y; return true;
    case PTok::KwOr: out = x | y; return true;
    case PTok::KwXor: out = x ^ y; return true;
    case PTok::KwShl: out = y < 0 || y > 63 ? 0 : qint64(quint64(x) << y); return true;
    case PTok::KwShr: out = y < 0 || y > 63 ? 0 : qint64(quint64(x) >> y); return true;
    default: return false;
    }
}

inline bool comparison(PTok op, qint64 x, qint64 y, bool &out)
{
    switch (op) {
    case PTok::Eq: out = x == y; return true;
    case PTok::Ne: out = x != y; return true;
    case PTok::Lt: out = x < y; return true;
    case PTok::Gt: out = x > y; return true;
    case PTok::Le: out = x <= y; return true;
    case PTok::Ge: out = x >= y; return true;
    default: return false;
    }
}

} // namespace PIntOps
