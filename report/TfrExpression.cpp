/*
 * Parses report expressions into a flat vector of nodes and evaluates them against a context.
 * TfrExpressionParser, a recursive-descent parser, fills the expression's m_nodes and m_root,
 * keeps only the first error, and bounds both text length and nesting. Aggregate calls are counted
 * but not computed here: the context answers them, fed by TfrAggregate, which accumulates values
 * row by row. Evaluation walks the nodes recursively from an index, taking variables, aggregates
 * and the current time from the context. Arithmetic tests for dates before numbers.
 */
#include "report/TfrExpression.h"

#include "core/RunningTime.h"

#include <cmath>

namespace {

// Ids of the plain functions. Aggregate rows in kFuncs put an AggregateKind value into the same id
// field, and the aggregate flag tells the two numberings apart, so equal ids may occur.
enum Func {
    FnIf, FnFormatFloat, FnFormatDateTime, FnStr, FnCopy, FnLength, FnUpper, FnLower, FnTrim, FnPos,
    FnDate, FnTime, FnVal, FnMinutes
};

struct FuncInfo {
    const char *name;
    int id;
    // Inclusive bounds on the argument count, checked only after the closing parenthesis has been
    // read.
    int minArgs, maxArgs;
    bool aggregate;
};

// Looked up by case-insensitive name; COUNT alone accepts zero or one argument.
const FuncInfo kFuncs[] = {
    {"IF", FnIf, 3, 3, false},
    {"FORMATFLOAT", FnFormatFloat, 2, 2, false},
    {"FORMATDATETIME", FnFormatDateTime, 2, 2, false},
    {"STR", FnStr, 1, 1, false},
    {"COPY", FnCopy, 3, 3, false},
    {"LENGTH", FnLength, 1, 1, false},
    {"UPPERCASE", FnUpper, 1, 1, false},
    {"LOWERCASE", FnLower, 1, 1, false},
    {"TRIM", FnTrim, 1, 1, false},
    {"POS", FnPos, 2, 2, false},
    {"DATE", FnDate, 0, 0, false},
    {"TIME", FnTime, 0, 0, false},
    {"VAL", FnVal, 1, 1, false},
    {"MINUTES", FnMinutes, 1, 1, false},
    {"SUM", int(TfrExpression::AggregateKind::Sum), 1, 1, true},
    {"COUNT", int(TfrExpression::AggregateKind::Count), 0, 1, true},
    {"AVG", int(TfrExpression::AggregateKind::Avg), 1, 1, true},
    {"MIN", int(TfrExpression::AggregateKind::Min), 1, 1, true},
    {"MAX", int(TfrExpression::AggregateKind::Max), 1, 1, true},
};

// Linear scan; for example "sum" finds the SUM row, and an unknown name gives nullptr.
const FuncInfo *findFunc(const QString &name)
{
    for (const FuncInfo &f : kFuncs)
        if (name.compare(QLatin1String(f.name), Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

bool isNameStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
// '#' is allowed inside a name but cannot start one, because a leading '#' opens a date literal in
// primary().
bool isNameChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('#'); }

} // namespace

// One parser function per grammar rule. Every way back into a rule from
// inside itself (parentheses, a sign, "not", a function's arguments) is one
// level of nesting: depth counts them, so a hostile "((((..." ends in an
// error, not in a stack overflow, and the bound is exactly the nesting a
// template author sees.
class TfrExpressionParser
{
public:
    using Op = TfrExpression::Op;
    using Node = TfrExpression::Node;

    // Keeps references to both the text and the target, so both must outlive the parser; Parse
    // passes the expression's own m_text for this reason.
    TfrExpressionParser(const QString &text, TfrExpression &out) : s(text), e(out) {}

    // Parses the whole text; the reason when it is no expression.
    Checked<void> run()
    {
        // Whitespace-only text fails here, before any rule runs.
        skip();
        if (pos >= s.size())
            return Checked<void>::Failed(QStringLiteral("Der Ausdruck ist leer."));
        e.m_root = orExpr();
        if (err.isEmpty()) {
            skip();
            // Text left after a complete expression is an error; for example "1 2" reports the
            // unexpected "2" at position 3.
            if (pos < s.size())
                unexpected();
        }
        return err.isEmpty() ? Checked<void>() : Checked<void>::Failed(err);
    }
    // After run: whether it stopped at the nesting bound.
    bool TooDeep() const { return tooDeep; }

private:
    const QString &s;
    TfrExpression &e;
    int pos = 0;
    int depth = 0; // levels of nesting entered, see enter()
    // Number of aggregate calls currently open, used to reject an aggregate nested inside another
    // one, such as SUM(COUNT(x)).
    int inAggregate = 0;
    bool tooDeep = false;
    QString err;

    // Returns -1, the index of no node, so a rule can return the error call directly as its failed
    // result.
    int error(const QString &msg)
    {
        if (err.isEmpty())
            err = msg;
        return -1;
    }
    int unexpected()
    {
        if (pos >= s.size())
            return error(QStringLiteral("Der Ausdruck endet zu früh."));
        return error(QStringLiteral("Unerwartetes Zeichen \"%1\" an Stelle %2.").arg(s.at(pos)).arg(pos + 1));
    }
    void skip()
    {
        while (pos < s.size() && s.at(pos).isSpace())
            ++pos;
    }
    // Skips spaces before comparing, case-sensitively, and leaves pos after those spaces even when
    // it answers false.
    bool peek(const char *tok)
    {
        skip();
        return QStringView(s).mid(pos).startsWith(QLatin1String(tok));
    }
    bool accept(const char *tok)
    {
        if (!peek(tok))
            return false;
        pos += int(qstrlen(tok));
        return true;
    }
    // A keyword operator: the word followed by no name character.
    bool acceptWord(const char *word)
    {
        skip();
        const int n = int(qstrlen(word));
        if (pos + n > s.size() || QStringView(s).mid(pos, n).compare(QLatin1String(word), Qt::CaseInsensitive) != 0)
            return false;
        if (pos + n < s.size() && isNameChar(s.at(pos + n)))
            return false;
        pos += n;
        return true;
    }
    // Each successful enter() is paired with a --depth by its caller once the nested rule has
    // returned.
    bool enter()
    {
        if (++depth > TfrExpression::MaxDepth) {
            tooDeep = true;
            error(QStringLiteral("Der Ausdruck ist zu tief verschachtelt."));
            return false;
        }
        return true;
    }
    // Children are always added before their parent, so a node's operands have smaller indices
    // than the node itself.
    int add(Node n)
    {
        e.m_nodes.push_back(std::move(n));
        return int(e.m_nodes.size()) - 1;
    }
    int binary(Op op, int a, int b)
    {
        // A failed operand (-1) makes the whole node fail, carrying the error up through every
        // enclosing rule.
        if (a < 0 || b < 0)
            return -1;
        Node n;
        n.op = op;
        n.a = a;
        n.b = b;
        return add(std::move(n));
    }

    // or := and { "or" and }
    int orExpr()
    {
        // Lowest precedence. Chains are built in a loop, so "a or b or c" gives Or(Or(a,b),c) and
        // adds no depth.
        int l = andExpr();
        while (err.isEmpty() && acceptWord("or"))
            l = binary(Op::Or, l, andExpr());
        return l;
    }
    // and := not { "and" not }
    int andExpr()
    {
        int l = notExpr();
        while (err.isEmpty() && acceptWord("and"))
            l = binary(Op::And, l, notExpr());
        return l;
    }
    // not := "not" not | comparison
    int notExpr()
    {
        if (acceptWord("not")) {
            if (!enter())
                return -1;
            Node n;
            n.op = Op::Not;
            n.a = notExpr();
            --depth;
            return n.a < 0 ? -1 : add(std::move(n));
        }
        return comparison();
    }
    // comparison := sum [ ("="|"<>"|"<="|">="|"<"|">") sum ]
    int comparison()
    {
        const int l = sum();
        // Two-character operators come before their one-character prefixes; otherwise "<=" would
        // be read as "<" followed by an unexpected "=".
        static const std::pair<const char *, Op> ops[] = {{"<>", Op::Ne}, {"<=", Op::Le}, {">=", Op::Ge},
                                                         {"=", Op::Eq},  {"<", Op::Lt},  {">", Op::Gt}};
        if (!err.isEmpty())
            return -1;
        // Only one comparison is read, so in "a < b < c" the second "<" is left over and reported
        // as unexpected.
        for (const auto &o : ops)
            if (accept(o.first))
                return binary(o.second, l, sum());
        return l;
    }
    // sum := term { ("+"|"-"|"&") term }
    int sum()
    {
        // "&" joins texts at the same precedence as "+" and "-", and all three associate to the
        // left.
        int l = term();
        while (err.isEmpty()) {
            if (accept("+"))
                l = binary(Op::Add, l, term());
            else if (accept("-"))
                l = binary(Op::Sub, l, term());
            else if (accept("&"))
                l = binary(Op::Concat, l, term());
            else
                break;
        }
        return l;
    }
    // term := unary { ("*"|"/"|"div"|"mod") unary }
    int term()
    {
        int l = unary();
        while (err.isEmpty()) {
            if (accept("*"))
                l = binary(Op::Mul, l, unary());
            else if (accept("/"))
                l = binary(Op::Div, l, unary());
            else if (acceptWord("div"))
                l = binary(Op::IntDiv, l, unary());
            else if (acceptWord("mod"))
                l = binary(Op::Mod, l, unary());
            else
                break;
        }
        return l;
    }
    // unary := ("-"|"+") unary | primary
    int unary()
    {
        if (accept("-") || accept("+")) {
            // Reads back the sign just accepted. A unary plus builds no node and returns its
            // operand, so "+5" is just 5 and "--5" becomes Neg(Neg(5)).
            const bool neg = s.at(pos - 1) == QLatin1Char('-');
            if (!enter())
                return -1;
            Node n;
            n.op = Op::Neg;
            n.a = unary();
            --depth;
            if (n.a < 0)
                return -1;
            return neg ? add(std::move(n)) : n.a;
        }
        return primary();
    }
    // primary := number | 'text' | #date# | [name] | name | name "(" args ")" | "(" or ")"
    int primary()
    {
        skip();
        if (pos >= s.size())
            return unexpected();
        const QChar c = s.at(pos);
        if (c == QLatin1Char('(')) {
            // Parentheses build no node and return the inner index; only the nesting costs depth.
            ++pos;
            if (!enter())
                return -1;
            const int inner = orExpr();
            --depth;
            // The missing ")" is reported only when the inner part parsed, so an earlier error is
            // kept.
            if (inner >= 0 && !accept(")"))
                return error(QStringLiteral("Eine schließende Klammer \")\" fehlt."));
            return inner;
        }
        if (c.isDigit())
            return number();
        if (c == QLatin1Char('\''))
            return text();
        if (c == QLatin1Char('#'))
            return date();
        if (c == QLatin1Char('['))
            return bracketName();
        if (isNameStart(c))
            return nameOrCall();
        return unexpected();
    }
    int number()
    {
        // Digits with an optional fraction that needs a digit after ".". So "12.50" gives 12.5,
        // while "3." gives 3 and leaves "." unexpected. There is no sign or exponent here.
        const int start = pos;
        while (pos < s.size() && s.at(pos).isDigit())
            ++pos;
        if (pos + 1 < s.size() && s.at(pos) == QLatin1Char('.') && s.at(pos + 1).isDigit()) {
            ++pos;
            while (pos < s.size() && s.at(pos).isDigit())
                ++pos;
        }
        Node n;
        n.value = TfrValue::FromNumber(s.mid(start, pos - start).toDouble());
        return add(std::move(n));
    }
    int text()
    {
        QString out;
        ++pos;
        while (pos < s.size()) {
            if (s.at(pos) == QLatin1Char('\'')) {
                // A doubled quote stands for one quote: 'it''s' yields it's.
                if (pos + 1 < s.size() && s.at(pos + 1) == QLatin1Char('\'')) {
                    out += QLatin1Char('\'');
                    pos += 2;
                    continue;
                }
                ++pos;
                Node n;
                n.value = TfrValue::FromText(out);
                return add(std::move(n));
            }
            out += s.at(pos++);
        }
        return error(QStringLiteral("Ein Text in ' ' ist nicht abgeschlossen."));
    }
    int date()
    {
        const int end = int(s.indexOf(QLatin1Char('#'), pos + 1));
        if (end < 0)
            return error(QStringLiteral("Ein Datum in # # ist nicht abgeschlossen."));
        // The text between the two '#' goes to ReadDateTime. A time part makes a DateTime literal,
        // otherwise a Date.
        const QString body = s.mid(pos + 1, end - pos - 1);
        QDateTime dt;
        bool hasTime = false;
        if (!TfrValue::ReadDateTime(body, dt, &hasTime))
            return error(QStringLiteral("\"%1\" ist kein gültiges Datum (erwartet: #TT.MM.JJJJ#).").arg(body));
        pos = end + 1;
        Node n;
        n.value = hasTime ? TfrValue::FromDateTime(dt) : TfrValue::FromDate(dt.date());
        return add(std::move(n));
    }
    int bracketName()
    {
        // Inner brackets are balanced, so "[a[1]]" names "a[1]". At the end j is one past the
        // closing "]": for "[ab]" at pos 0, j ends at 4 and the name is mid(1, 2) = "ab".
        int level = 1, j = pos + 1;
        for (; j < s.size() && level > 0; ++j) {
            if (s.at(j) == QLatin1Char('['))
                ++level;
            else if (s.at(j) == QLatin1Char(']'))
                --level;
        }
        if (level > 0)
            return error(QStringLiteral("Eine schließende Klammer \"]\" fehlt."));
        Node n;
        n.op = Op::Var;
        n.name = s.mid(pos + 1, j - pos - 2).trimmed();
        pos = j;
        return add(std::move(n));
    }
    int nameOrCall()
    {
        const int start = pos;
        while (pos < s.size() && isNameChar(s.at(pos)))
            ++pos;
        const QString name = s.mid(start, pos - start);
        // A name followed by "(", even after spaces, is a call; otherwise it is a variable.
        if (!peek("(")) {
            Node n;
            n.op = Op::Var;
            n.name = name;
            return add(std::move(n));
        }
        const FuncInfo *f = findFunc(name);
        if (!f)
            return error(QStringLiteral("Die Funktion \"%1\" gibt es nicht.").arg(name));
        accept("(");
        if (f->aggregate && inAggregate > 0)
            return error(QStringLiteral("%1 kann nicht innerhalb einer anderen Summenfunktion stehen.")
                             .arg(QLatin1String(f->name)));
        if (!enter())
            return -1;
        if (f->aggregate)
            ++inAggregate;
        Node n;
        n.op = f->aggregate ? Op::Aggregate : Op::Call;
        n.func = f->id;
        n.name = QLatin1String(f->name);
        if (!accept(")")) {
            // Arguments are full expressions separated by commas; "f()" takes the branch with zero
            // arguments.
            do {
                const int arg = orExpr();
                if (arg < 0)
                    return -1;
                n.args.push_back(arg);
            } while (accept(","));
            if (!accept(")"))
                return error(QStringLiteral("Nach den Argumenten von %1 fehlt \")\".").arg(n.name));
        }
        if (f->aggregate)
            --inAggregate;
        --depth;
        const int count = int(n.args.size());
        // Arity is checked after the whole call has been read. For example COPY('x', 1) gives
        // "COPY erwartet 3 Argument(e), nicht 2."
        if (count < f->minArgs || count > f->maxArgs) {
            const QString want = f->minArgs == f->maxArgs ? QString::number(f->minArgs)
                                                          : QStringLiteral("%1 bis %2").arg(f->minArgs).arg(f->maxArgs);
            return error(QStringLiteral("%1 erwartet %2 Argument(e), nicht %3.").arg(n.name, want).arg(count));
        }
        // Counts only aggregate calls that parsed completely.
        if (f->aggregate)
            ++e.m_aggregates;
        return add(std::move(n));
    }
};

namespace {

QString tooLong()
{
    return QStringLiteral("Der Ausdruck ist länger als %1 Zeichen.").arg(TfrExpression::MaxLength);
}

} // namespace

Checked<std::shared_ptr<const TfrExpression>> TfrExpression::Parse(const QString &text)
{
    using Result = Checked<std::shared_ptr<const TfrExpression>>;
    // The length bound is checked before any parsing. The text is stored in the expression first,
    // because the parser keeps a reference to it.
    if (text.size() > MaxLength)
        return Result::Failed(tooLong());
    auto e = std::make_shared<TfrExpression>();
    e->m_text = text;
    TfrExpressionParser p(e->m_text, *e);
    const Checked<void> parsed = p.run();
    if (!parsed)
        return Result::Failed(parsed.Reason());
    return Result(std::move(e));
}

// Reports only the length and nesting bounds; any other syntax error counts as success here. For
// example "1 +" passes this check but fails Check.
Checked<void> TfrExpression::CheckBounds(const QString &text)
{
    if (text.size() > MaxLength)
        return Checked<void>::Failed(tooLong());
    // The depth is only known by parsing; this runs for texts that did not
    // parse, so it costs nothing on the way of a good template.
    TfrExpression e;
    TfrExpressionParser p(text, e);
    const Checked<void> parsed = p.run();
    // A failure that did not come from the nesting bound is answered as success.
    return p.TooDeep() ? parsed : Checked<void>();
}

// Full parse with the result discarded; the reason comes from Parse.
Checked<void> TfrExpression::Check(const QString &text)
{
    const auto parsed = Parse(text);
    return parsed ? Checked<void>() : Checked<void>::Failed(parsed.Reason());
}

QString TfrExpression::SingleName() const
{
    // The variable name only when the whole expression is one variable: "[Name]" gives "Name",
    // while "[Name] & 'x'" gives an empty string.
    return m_root >= 0 && m_nodes[size_t(m_root)].op == Op::Var ? m_nodes[size_t(m_root)].name : QString();
}

TfrExpression::AggregateKind TfrExpression::AggregateOf(int node) const
{
    // The node must be an Aggregate node; its func holds the AggregateKind taken from kFuncs.
    return AggregateKind(m_nodes[size_t(node)].func);
}

int TfrExpression::AggregateArgument(int node) const
{
    const Node &n = m_nodes[size_t(node)];
    // -1 for COUNT written with no argument.
    return n.args.empty() ? -1 : n.args[0];
}

TfrValue TfrExpression::compare(Op op, const TfrValue &l, const TfrValue &r) const
{
    const int c = TfrValue::Compare(l, r);
    switch (op) {
    case Op::Eq: return TfrValue::FromBool(c == 0);
    case Op::Ne: return TfrValue::FromBool(c != 0);
    case Op::Lt: return TfrValue::FromBool(c < 0);
    case Op::Gt: return TfrValue::FromBool(c > 0);
    case Op::Le: return TfrValue::FromBool(c <= 0);
    // Only the six comparison operators reach this method, so the default case is Ge.
    default: return TfrValue::FromBool(c >= 0);
    }
}

namespace {

constexpr qint64 MsPerDay = 24 * 60 * 60 * 1000;

// A date moved by days (a fraction moves the clock), worked on the date and
// the time of day apart, so that a change to summer time does not shift
// the time by an hour. Invalid when the distance is beyond any calendar.
QDateTime shiftedByDays(const QDateTime &d, double days)
{
    // Written as a negated comparison so that NaN is rejected as well.
    if (!(std::fabs(days) < 1e8))
        return {};
    // Because whole is the floor, the fraction is in [0,1) and ms is never negative. For 20:00
    // plus 1.5 days, ms = 72,000,000 + 43,200,000 = 115,200,000, which gives 2 days later at
    // 08:00. For 12:00 minus 0.25 days, whole is -1 and ms is 43,200,000 + 64,800,000 =
    // 108,000,000, giving the same day at 06:00.
    const double whole = std::floor(days);
    const qint64 ms = d.time().msecsSinceStartOfDay() + std::llround((days - whole) * double(MsPerDay));
    return QDateTime(d.date().addDays(qint64(whole) + ms / MsPerDay), QTime::fromMSecsSinceStartOfDay(int(ms % MsPerDay)));
}

// The date, date and time, or time of day a value holds; kind is the type
// the result of moving it keeps (a text counts as what it is written as).
bool momentOf(const TfrValue &v, QDateTime &at, TfrValue::Type &kind)
{
    // A text is read as a date, and its kind depends on whether it carries a time.
    if (v.type() == TfrValue::Type::Text) {
        bool hasTime = false;
        if (!TfrValue::ReadDateTime(v.ToText(), at, &hasTime))
            return false;
        kind = hasTime ? TfrValue::Type::DateTime : TfrValue::Type::Date;
        return true;
    }
    kind = v.type();
    return v.ToDateTime(at);
}

TfrValue movedMoment(const QDateTime &at, TfrValue::Type kind, double days)
{
    // Truncation toward zero: a date plus 1.9 moves one day, and minus 1.9 moves back one day.
    if (kind == TfrValue::Type::Date) // whole days, as a calendar counts
        return TfrValue::FromDate(at.date().addDays(qint64(std::trunc(qBound(-1e8, days, 1e8)))));
    const QDateTime moved = shiftedByDays(at, days);
    // For example 23:00 plus 0.125 days (3 hours) gives 02:00.
    if (kind == TfrValue::Type::Time) // the clock goes round, the day is none
        return TfrValue::FromTime(moved.time());
    return TfrValue::FromDateTime(moved);
}

} // namespace

// ld and rd say whether each side is a date. Adding two dates, or a date and a non-numeric text,
// joins them as text, and an empty other side gives an empty result. Subtracting gives the
// distance in days, and a date minus a number moves it back. A number minus a date, and every
// other operator, gives an empty result.
TfrValue TfrExpression::dateArithmetic(Op op, const TfrValue &l, bool ld, const TfrValue &r, bool rd)
{
    QDateTime a, b;
    TfrValue::Type ka = TfrValue::Type::Date, kb = TfrValue::Type::Date;
    double days = 0;
    switch (op) {
    case Op::Add:
        if (ld && rd)
            break;
        if (ld ? r.IsEmpty() : l.IsEmpty())
            return {};
        if (ld && r.ToNumber(days) && momentOf(l, a, ka))
            return movedMoment(a, ka, days);
        if (rd && l.ToNumber(days) && momentOf(r, b, kb))
            return movedMoment(b, kb, days);
        break; // a date and a text without a number: joined
    case Op::Sub:
        // The distance counts fractions of a day: 03.01. 12:00 minus 01.01. 00:00 gives 2 +
        // 43,200,000 / 86,400,000 = 2.5.
        if (ld && rd && momentOf(l, a, ka) && momentOf(r, b, kb))
            return TfrValue::FromNumber(double(b.date().daysTo(a.date()))
                                        + double(a.time().msecsSinceStartOfDay() - b.time().msecsSinceStartOfDay())
                                              / double(MsPerDay));
        if (ld && !rd && r.ToNumber(days) && momentOf(l, a, ka))
            return movedMoment(a, ka, -days);
        return {};
    default: return {}; // a date has no number to multiply or divide
    }
    return TfrValue::FromText(l.ToText() + r.ToText());
}

TfrValue TfrExpression::EvaluateNode(int index, TfrExpressionContext &ctx) const
{
    const Node &n = m_nodes[size_t(index)];
    switch (n.op) {
    case Op::Literal: return n.value;
    case Op::Var: return ctx.Variable(n.name);
    case Op::Aggregate: return ctx.Aggregate(*this, index);
    case Op::Call: return call(n, ctx);
    // And and Or use C++ short-circuiting, so the right side, including its variable lookups, is
    // evaluated only when the left side does not decide the result.
    case Op::Not: return TfrValue::FromBool(!EvaluateNode(n.a, ctx).ToBool());
    case Op::And: return TfrValue::FromBool(EvaluateNode(n.a, ctx).ToBool() && EvaluateNode(n.b, ctx).ToBool());
    case Op::Or: return TfrValue::FromBool(EvaluateNode(n.a, ctx).ToBool() || EvaluateNode(n.b, ctx).ToBool());
    case Op::Neg: {
        const TfrValue v = EvaluateNode(n.a, ctx);
        double x = 0;
        // Negating a date or a non-number gives an empty value.
        return !v.IsDate() && v.ToNumber(x) ? TfrValue::FromNumber(-x) : TfrValue();
    }
    case Op::Concat: return TfrValue::FromText(EvaluateNode(n.a, ctx).ToText() + EvaluateNode(n.b, ctx).ToText());
    case Op::Eq:
    case Op::Ne:
    case Op::Lt:
    case Op::Gt:
    case Op::Le:
    case Op::Ge: return compare(n.op, EvaluateNode(n.a, ctx), EvaluateNode(n.b, ctx));
    default: break;
    }

    // Only Add, Sub, Mul, Div, IntDiv and Mod get here.
    const TfrValue l = EvaluateNode(n.a, ctx);
    const TfrValue r = EvaluateNode(n.b, ctx);
    // Dates before numbers: "31.12.2024" also starts with the number 31,12.
    const bool ld = l.IsDate(), rd = r.IsDate();
    if (ld || rd)
        return dateArithmetic(n.op, l, ld, r, rd);
    double x = 0, y = 0;
    if (n.op == Op::Add) {
        // The same reading of numbers as for the other operators, so that
        // "120 Min." + 10 is 130 just as "120 Min." * 2 is 240.
        const bool ln = l.ToNumber(x);
        const bool rn = r.ToNumber(y);
        if (ln && rn)
            return TfrValue::FromNumber(x + y);
        // A number plus nothing is unknown, as with every other operator;
        // only a text without a number is joined to.
        if (l.IsEmpty() ? (rn || r.IsEmpty()) : (ln && r.IsEmpty()))
            return {};
        return TfrValue::FromText(l.ToText() + r.ToText());
    }
    if (!l.ToNumber(x) || !r.ToNumber(y))
        return {};
    switch (n.op) {
    case Op::Sub: return TfrValue::FromNumber(x - y);
    case Op::Mul: return TfrValue::FromNumber(x * y);
    // Dividing by zero gives an empty value, not an infinity.
    case Op::Div: return y == 0 ? TfrValue() : TfrValue::FromNumber(x / y);
    // Both operands are truncated first. 7.9 div 2.5 is 7 div 2 = 3, and -7 div 2 is -3. A divisor
    // such as 0.5 truncates to zero and gives an empty value.
    case Op::IntDiv: return std::trunc(y) == 0 ? TfrValue() : TfrValue::FromNumber(std::trunc(std::trunc(x) / std::trunc(y)));
    // fmod keeps the sign of the dividend: -7 mod 2 is -1.
    case Op::Mod: return std::trunc(y) == 0 ? TfrValue() : TfrValue::FromNumber(std::fmod(std::trunc(x), std::trunc(y)));
    default: return {};
    }
}

TfrValue TfrExpression::call(const Node &n, TfrExpressionContext &ctx) const
{
    // IF evaluates only the chosen branch. DATE and TIME take the context's Now, so one run can
    // use a single moment throughout.
    if (n.func == FnIf)
        return EvaluateNode(n.args[0], ctx).ToBool() ? EvaluateNode(n.args[1], ctx) : EvaluateNode(n.args[2], ctx);
    if (n.func == FnDate)
        return TfrValue::FromDate(ctx.Now().date());
    if (n.func == FnTime)
        return TfrValue::FromTime(ctx.Now().time());

    // All other functions evaluate every argument, left to right, before the switch.
    std::vector<TfrValue> a;
    a.reserve(n.args.size());
    for (int arg : n.args)
        a.push_back(EvaluateNode(arg, ctx));
    double x = 0, y = 0;
    switch (n.func) {
    case FnFormatFloat:
        // The format comes first and the value second, as in FORMATFLOAT(format, value).
        return a[1].ToNumber(x) ? TfrValue::FromText(TfrValue::FormatFloat(a[0].ToText(), x)) : TfrValue();
    case FnFormatDateTime: {
        QDateTime d;
        return a[1].ToDateTime(d) ? TfrValue::FromText(TfrValue::FormatDateTime(a[0].ToText(), d)) : TfrValue();
    }
    case FnStr: return TfrValue::FromText(a[0].ToText());
    case FnVal: return a[0].ToNumber(x) ? TfrValue::FromNumber(x) : TfrValue();
    case FnMinutes: {
        const std::optional<qint64> ms = ReadRunningTimeMs(a[0].ToText());
        // Milliseconds become minutes: 90,000 ms gives 1.5.
        return ms ? TfrValue::FromNumber(double(*ms) / 60000.0) : TfrValue();
    }
    case FnCopy: {
        if (!a[1].ToNumber(x) || !a[2].ToNumber(y))
            return TfrValue::FromText(QString());
        const QString t = a[0].ToText();
        // COPY is 1-based. A start below 1 counts as 1, and the count is clamped to between 0 and
        // 1e9. For example COPY('Bericht', 2, 3) gives "eri", and a start past the end gives an
        // empty text.
        const qint64 from = qMax<qint64>(1, qint64(x));
        const qint64 count = qMax<qint64>(0, qint64(qMin(y, 1e9)));
        return TfrValue::FromText(from > t.size() ? QString() : t.mid(from - 1, count));
    }
    case FnLength: return TfrValue::FromNumber(double(a[0].ToText().size()));
    case FnUpper: return TfrValue::FromText(a[0].ToText().toUpper());
    case FnLower: return TfrValue::FromText(a[0].ToText().toLower());
    case FnTrim: return TfrValue::FromText(a[0].ToText().trimmed());
    // POS(needle, haystack) is 1-based, so a needle that is not found gives 0 (indexOf -1 plus 1).
    case FnPos: return TfrValue::FromNumber(double(a[1].ToText().indexOf(a[0].ToText()) + 1));
    default: return {};
    }
}

// COUNT counts every non-empty value. SUM and AVG use only values that read as numbers. MIN and
// MAX track dates, numbers and texts separately. Dates are tested before numbers, and the original
// value is kept so that the result keeps its Date or DateTime type.
void TfrAggregate::Add(const TfrValue &v)
{
    if (m_kind == TfrExpression::AggregateKind::Count) {
        if (!v.IsEmpty())
            ++m_count;
        return;
    }
    const bool extremes = m_kind == TfrExpression::AggregateKind::Min || m_kind == TfrExpression::AggregateKind::Max;
    if (extremes && v.IsDate()) {
        // Before numbers: "31.12.2024" starts with the number 31,12.
        QDateTime d;
        v.ToDateTime(d);
        if (m_dates == 0 || d < m_first) {
            m_first = d;
            m_firstDate = v;
        }
        if (m_dates == 0 || d > m_last) {
            m_last = d;
            m_lastDate = v;
        }
        ++m_dates;
        return;
    }
    double x = 0;
    if (!v.ToNumber(x)) {
        if (extremes && !v.IsEmpty()) {
            const QString t = v.ToText();
            // Texts are ordered by TfrValue::CompareText.
            if (m_texts == 0 || TfrValue::CompareText(t, m_firstText) < 0)
                m_firstText = t;
            if (m_texts == 0 || TfrValue::CompareText(t, m_lastText) > 0)
                m_lastText = t;
            ++m_texts;
        }
        return;
    }
    if (m_numbers == 0 || x < m_min)
        m_min = x;
    if (m_numbers == 0 || x > m_max)
        m_max = x;
    m_sum += x;
    ++m_numbers;
}

TfrValue TfrAggregate::Result() const
{
    // An empty COUNT gives 0 and an empty SUM gives 0, but an empty AVG gives an empty value. For
    // MIN and MAX, dates win over numbers and numbers over texts: a single date makes the result a
    // date even when numbers were also added.
    const bool min = m_kind == TfrExpression::AggregateKind::Min;
    switch (m_kind) {
    case TfrExpression::AggregateKind::Count: return TfrValue::FromNumber(double(m_count));
    case TfrExpression::AggregateKind::Sum: return TfrValue::FromNumber(m_sum);
    case TfrExpression::AggregateKind::Avg: return m_numbers ? TfrValue::FromNumber(m_sum / double(m_numbers)) : TfrValue();
    case TfrExpression::AggregateKind::Min:
    case TfrExpression::AggregateKind::Max:
        if (m_dates)
            return min ? m_firstDate : m_lastDate;
        if (m_numbers)
            return TfrValue::FromNumber(min ? m_min : m_max);
        if (m_texts)
            return TfrValue::FromText(min ? m_firstText : m_lastText);
        return {};
    }
    return {};
}
