// Integer shortcuts of the interpreter. Expressions made only of integer
// literals, integer variables and arithmetic or comparison operators are
// computed in machine integers, without building variant values. Each
// shortcut gives exactly what the general variant rules give and declines
// (answers false) whenever an operand is no integer or the case needs the
// general rules, which then run as always (a division by zero raises its
// error there). Declining is safe: the operands read so far have no side
// effects. The common shapes (a variable or literal, or one operator on
// two of them) are handled inline in PascalInterpreter.h; deeper ones here.
#include "pascal/PascalInterpreter.h"

bool PascalInterpreter::tryInt(PNode *n, qint64 &out)
{
    const PValue *v = nullptr;
    if (n->kind == PK::Binary) {
        qint64 x, y;
        return intOperand(n->a, x) && intOperand(n->b, y) && PIntOps::operation(n->op, x, y, out);
    }
    if (n->kind == PK::Literal)
        v = &n->value;
    else if (!(v = varPtr(n)))
        return false;
    if (v->type() != PValue::Int)
        return false;
    out = v->rawInt();
    return true;
}

// A pure library routine (Length, Pos, Ord ...) on variables and literals
// has no side effects at all, so declining after the call is safe too: the
// general rules then call it again. Arguments that may have side effects
// (script functions, other calls) go to the general rules at once.
bool PascalInterpreter::tryIntPure(PNode *n, qint64 &out)
{
    for (PNode *arg : n->list)
        if (!isPlain(arg))
            return false;
    const PValue v = callNative(n);
    if (v.type() != PValue::Int)
        return false;
    out = v.rawInt();
    return true;
}

bool PascalInterpreter::conditionSlow(PNode *n)
{
    return eval(n).toBool();
}
