// Operators of the variant value type, following the usual Pascal variant
// arithmetic: strings that hold numbers take part in arithmetic,
// two strings concatenate, '/' always gives a floating-point value.
#include "pascal/PascalError.h"
#include "pascal/PascalInterpreter.h"
#include "pascal/PascalLexer.h"
#include "pascal/PascalTextCopy.h"

#include <cmath>

namespace {

// Empty counts as text, so an Empty paired with a string is concatenated and compared as text
// rather than as a number.
bool isTextLike(const PValue &v)
{
    return v.type() == PValue::String || v.type() == PValue::Empty;
}

// Whether arithmetic on the two values stays in integers.
bool integerArithmetic(const PValue &a, const PValue &b)
{
    // A string counts as an integer only when its whole trimmed text parses as a 64-bit integer. '
    // 12 ' qualifies, but '1.5' or '12a' sends the arithmetic to doubles.
    auto intLike = [](const PValue &v) {
        switch (v.type()) {
        case PValue::Int:
        case PValue::Bool:
        case PValue::Empty:
            return true;
        case PValue::String: {
            bool ok = false;
            v.rawString().trimmed().toLongLong(&ok);
            return ok;
        }
        default:
            return false;
        }
    };
    return intLike(a) && intLike(b);
}

int sign(double d)
{
    return d < 0 ? -1 : (d > 0 ? 1 : 0);
}

} // namespace

// Returns a negative, zero or positive result and sets comparable. The order of the checks decides
// which rule applies to a pair of types.
int pascalCompare(const PValue &a, const PValue &b, bool &comparable)
{
    comparable = true;
    const PValue::Type ta = a.type(), tb = b.type();
    // Null equals only Null. Against any other value it is incomparable, so every relational
    // operator except <> yields false.
    if (ta == PValue::Null || tb == PValue::Null) {
        comparable = ta == tb;
        return 0;
    }
    if (ta == PValue::Int && tb == PValue::Int)
        return a.rawInt() < b.rawInt() ? -1 : (a.rawInt() > b.rawInt() ? 1 : 0);
    // Text is compared by QString::compare, case-sensitive and by code unit. So '10' < '9' holds
    // for strings, whereas 10 > 9 holds for Int values.
    if (isTextLike(a) && isTextLike(b)) {
        const int c = QString::compare(a.rawString(), b.rawString());
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    // Objects compare by identity only. The same object gives 0 and different objects give 1
    // whichever side each is on, so there is no order between them.
    if (ta == PValue::Object || tb == PValue::Object || ((ta == PValue::Empty) != (tb == PValue::Empty) && (ta == PValue::Object || tb == PValue::Object))) {
        const bool same = a.objectPtr() == b.objectPtr();
        return same ? 0 : 1;
    }
    if (ta == PValue::Empty && tb == PValue::Empty)
        return 0;
    // Arrays are incomparable, so every relational test on them except <> is false.
    if (ta == PValue::Array || tb == PValue::Array) {
        comparable = false;
        return 0;
    }
    // For booleans, false orders below true.
    if (ta == PValue::Bool && tb == PValue::Bool)
        return int(a.rawInt()) - int(b.rawInt());
    // Mixed Int, Bool and numeric-string pairs compare as integers: 10 against '9' gives 1.
    // Everything else compares by the sign of the difference of their doubles.
    if (integerArithmetic(a, b)) {
        const qint64 x = a.toInt(), y = b.toInt();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    return sign(a.toDouble() - b.toDouble());
}

PValue PascalInterpreter::binary(PTok op, const PValue &a, const PValue &b)
{
    switch (op) {
    case PTok::Plus: {
        // Int + Int is added as unsigned and converted back, so INT64_MAX + 1 wraps to INT64_MIN
        // instead of overflowing.
        if (a.type() == PValue::Int && b.type() == PValue::Int)
            return PValue(qint64(quint64(a.rawInt()) + quint64(b.rawInt())));
        if (isTextLike(a) && isTextLike(b)) {
            // The combined length is checked against the string limit before any copy is made.
            checkString(qint64(a.rawString().size()) + b.rawString().size());
            // The callback lets the interpreter count the copying of a long concatenation toward
            // its turns.
            return PValue(PText::concat(a.rawString(), b.rawString(), [this] { copyTurn(); }));
        }
        // A Date on either side makes the sum a Date: the two operands' double values are added.
        if (a.type() == PValue::Date || b.type() == PValue::Date)
            return PValue::date(a.toDouble() + b.toDouble());
        if (integerArithmetic(a, b))
            return PValue(qint64(quint64(a.toInt()) + quint64(b.toInt())));
        return PValue(a.toDouble() + b.toDouble());
    }
    case PTok::Minus:
        if (a.type() == PValue::Int && b.type() == PValue::Int)
            return PValue(qint64(quint64(a.rawInt()) - quint64(b.rawInt())));
        // Only Date minus a non-Date stays a Date. Date minus Date falls through and gives a plain
        // number.
        if (a.type() == PValue::Date && b.type() != PValue::Date)
            return PValue::date(a.toDouble() - b.toDouble());
        if (integerArithmetic(a, b))
            return PValue(qint64(quint64(a.toInt()) - quint64(b.toInt())));
        return PValue(a.toDouble() - b.toDouble());
    case PTok::Star:
        if (integerArithmetic(a, b))
            return PValue(qint64(quint64(a.toInt()) * quint64(b.toInt())));
        return PValue(a.toDouble() * b.toDouble());
    case PTok::Slash: {
        // '/' always divides as double: 7 / 2 gives 3.5. A zero divisor raises EZeroDivide, while
        // div and mod raise EDivByZero.
        const double d = b.toDouble();
        if (d == 0.0)
            fail(QStringLiteral("Division durch Null"), QStringLiteral("EZeroDivide"));
        return PValue(a.toDouble() / d);
    }
    case PTok::KwDiv:
    case PTok::KwMod: {
        const qint64 x = a.toInt(), y = b.toInt();
        if (y == 0)
            fail(QStringLiteral("Division durch Null"), QStringLiteral("EDivByZero"));
        if (y == -1) // avoids the overflow trap of INT64_MIN / -1
            return PValue(op == PTok::KwDiv ? qint64(0 - quint64(x)) : qint64(0));
        // C++ truncating division is used: -7 div 2 is -3 and -7 mod 2 is -1, so the remainder
        // takes the sign of the dividend.
        return PValue(op == PTok::KwDiv ? x / y : x % y);
    }
    case PTok::KwAnd:
        // With a Bool on either side, and, or and xor are logical. Otherwise they are bitwise on
        // integers: 6 and 3 gives 2.
        if (a.type() == PValue::Bool || b.type() == PValue::Bool)
            return PValue(a.toBool() && b.toBool());
        return PValue(a.toInt() & b.toInt());
    case PTok::KwOr:
        if (a.type() == PValue::Bool || b.type() == PValue::Bool)
            return PValue(a.toBool() || b.toBool());
        return PValue(a.toInt() | b.toInt());
    case PTok::KwXor:
        if (a.type() == PValue::Bool || b.type() == PValue::Bool)
            return PValue(a.toBool() != b.toBool());
        return PValue(a.toInt() ^ b.toInt());
    case PTok::KwShl: {
        // Shift counts outside 0..63 give 0. Both shifts work on the unsigned value, so shr is
        // logical: -1 shr 60 gives 15.
        const qint64 s = b.toInt();
        return PValue(s < 0 || s > 63 ? qint64(0) : qint64(quint64(a.toInt()) << s));
    }
    case PTok::KwShr: {
        const qint64 s = b.toInt();
        return PValue(s < 0 || s > 63 ? qint64(0) : qint64(quint64(a.toInt()) >> s));
    }
    case PTok::Eq:
    case PTok::Ne:
    case PTok::Lt:
    case PTok::Gt:
    case PTok::Le:
    case PTok::Ge: {
        // An incomparable pair makes every test false except <>, which is true.
        bool comparable = false;
        const int c = pascalCompare(a, b, comparable);
        switch (op) {
        case PTok::Eq: return PValue(comparable && c == 0);
        case PTok::Ne: return PValue(!(comparable && c == 0));
        case PTok::Lt: return PValue(comparable && c < 0);
        case PTok::Gt: return PValue(comparable && c > 0);
        case PTok::Le: return PValue(comparable && c <= 0);
        default: return PValue(comparable && c >= 0);
        }
    }
    case PTok::KwIn: {
        // 'in' requires an array on the right and tests equality with each item through
        // pascalCompare.
        PArray *arr = b.arrayPtr();
        if (!arr)
            fail(QStringLiteral("Menge oder Array nach 'in' erwartet"));
        for (const PValue &item : arr->items) {
            bool comparable = false;
            if (pascalCompare(a, item, comparable) == 0 && comparable)
                return PValue(true);
        }
        return PValue(false);
    }
    default:
        fail(QStringLiteral("Unbekannter Operator"));
    }
}
