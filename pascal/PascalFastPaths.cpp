// Integer shortcuts of the interpreter. Expressions made only of integer
// literals, integer variables and arithmetic or comparison operators are
// computed in machine integers, without building variant values. Each
// shortcut gives exactly what the general variant rules give and declines
// (answers false) whenever an operand is no integer or the case needs the
// general rules, which then run as always (a division by zero raises its
// error there). Declining is safe: the operands read so far have no side
// effects.
#include "pascal/PascalInterpreter.h"

#include "pascal/PascalLexer.h"

namespace {

bool intOperation(int op, qint64 x, qint64 y, qint64 &out)
{
    switch (PTok(op)) {
    case PTok::Plus: out = qint64(quint64(x) + quint64(y)); return true;
    case PTok::Minus: out = qint64(quint64(x) - quint64(y)); return true;
    case PTok::Star: out = qint64(quint64(x) * quint64(y)); return true;
    case PTok::KwDiv:
    case PTok::KwMod:
        if (y == 0)
            return false;
        if (y == -1)
            out = PTok(op) == PTok::KwDiv ? qint64(0 - quint64(x)) : 0;
        else
            out = PTok(op) == PTok::KwDiv ? x / y : x % y;
        return true;
    case PTok::KwAnd: out = x & y; return true;
    case PTok::KwOr: out = x | y; return true;
    case PTok::KwXor: out = x ^ y; return true;
    case PTok::KwShl: out = y < 0 || y > 63 ? 0 : qint64(quint64(x) << y); return true;
    case PTok::KwShr: out = y < 0 || y > 63 ? 0 : qint64(quint64(x) >> y); return true;
    default: return false;
    }
}

bool intComparison(int op, qint64 x, qint64 y, bool &out)
{
    switch (PTok(op)) {
    case PTok::Eq: out = x == y; return true;
    case PTok::Ne: out = x != y; return true;
    case PTok::Lt: out = x < y; return true;
    case PTok::Gt: out = x > y; return true;
    case PTok::Le: out = x <= y; return true;
    case PTok::Ge: out = x >= y; return true;
    default: return false;
    }
}

} // namespace

// Literals and frame variables read inline; everything else through tryInt.
inline bool PascalInterpreter::intOperand(PNode *n, qint64 &out)
{
    const PValue *v;
    switch (n->kind) {
    case PK::Literal: v = &n->value; break;
    case PK::Local: v = &m_frame->vars[n->slot]; break;
    case PK::Global: v = &m_globals->vars[n->slot]; break;
    default: return tryInt(n, out);
    }
    if (v->type() != PValue::Int)
        return false;
    out = v->rawInt();
    return true;
}

bool PascalInterpreter::tryInt(PNode *n, qint64 &out)
{
    const PValue *v = nullptr;
    switch (n->kind) {
    case PK::Literal: v = &n->value; break;
    case PK::Local: v = &m_frame->vars[n->slot]; break;
    case PK::Global: v = &m_globals->vars[n->slot]; break;
    case PK::Outer:
    case PK::RefLocal:
    case PK::RefOuter: v = varPtr(n); break;
    case PK::Binary: {
        qint64 x, y;
        return intOperand(n->a, x) && intOperand(n->b, y) && intOperation(n->op, x, y, out);
    }
    default: return false;
    }
    if (v->type() != PValue::Int)
        return false;
    out = v->rawInt();
    return true;
}

bool PascalInterpreter::tryIntComparison(PNode *n, bool &out)
{
    qint64 x, y;
    return n->kind == PK::Binary && intOperand(n->a, x) && intOperand(n->b, y) && intComparison(n->op, x, y, out);
}

bool PascalInterpreter::condition(PNode *n)
{
    bool result;
    if (tryIntComparison(n, result))
        return result;
    return eval(n).toBool();
}
