#pragma once
#include "core/Checked.h"
#include "report/TfrValue.h"

#include <QString>

#include <memory>
#include <vector>

class TfrExpression;

// What an expression needs from the report while it runs.
class TfrExpressionContext
{
public:
    virtual ~TfrExpressionContext() = default;
    // A name's value (host first, then the engine's own names); empty when
    // nobody knows it. Names are case-sensitive.
    virtual TfrValue Variable(const QString &name) = 0;
    // SUM/COUNT/AVG/MIN/MAX at node: the context walks the records of the
    // current group, page or report, evaluates expr.AggregateArgument(node)
    // on each with EvaluateNode and feeds the values to a TfrAggregate.
    virtual TfrValue Aggregate(const TfrExpression &expr, int node) = 0;
    // The moment the preparation started, for DATE and TIME.
    virtual QDateTime Now() = 0;
};

// A compiled report expression. The language, in order of binding (loosest
// first):
//   or; and; not; = <> < > <= >=; + - & (join texts); * / div mod; unary -
//   primary: number 3 or 3.5 ('.' is the point here), text 'it''s',
//            date #31.12.2024#, name, [name with blanks], f(args), (expr)
// Names are letters, digits, '_' and '#' (PAGE#); a name with blanks or
// other characters is written in brackets. Keywords and function names
// ignore case, variable names do not. Arithmetic reads numbers by one rule,
// TfrValue::ReadNumber: a text that starts with a number is that number
// ("120 Min." is 120), except a date (TfrValue::IsDate), which has none:
// date + n and n + date are the date n days later, date - n the date n days
// before, date - date the days between (a number); a time of day moved by
// days stays a time (the clock goes round); any other arithmetic with a
// date is empty. '+' adds when both sides have a number; a side that is
// empty makes the result empty when the other side has a number or is empty
// too, as for every operator; otherwise '+' joins the texts. A division by
// zero gives an empty value. Comparisons follow TfrValue::Compare (numbers
// as numbers, dates as dates, texts in German order). MINUTES reads a
// film's running time by the main window's rule (core/RunningTime.h).
//
// Parsing is bounded: at most MaxLength characters, and at most MaxDepth
// levels of nesting, each pair of parentheses, sign, "not" and function
// call one level. Evaluation, which recurses along the parsed tree, is
// bounded with it.
class TfrExpression
{
public:
    static constexpr int MaxLength = 4000;
    static constexpr int MaxDepth = 64;

    enum class AggregateKind { Sum, Count, Avg, Min, Max };

    // The compiled expression, or a German reason (without the text itself)
    // on a fault.
    static Checked<std::shared_ptr<const TfrExpression>> Parse(const QString &text);
    // Fails, with Parse's reason, only when text breaks the length or the
    // nesting bound, whether or not it is otherwise an expression.
    static Checked<void> CheckBounds(const QString &text);
    // Passes when text is a valid expression, else fails with Parse's reason.
    static Checked<void> Check(const QString &text);

    const QString &Text() const { return m_text; }
    TfrValue Evaluate(TfrExpressionContext &ctx) const { return EvaluateNode(m_root, ctx); }
    TfrValue EvaluateNode(int node, TfrExpressionContext &ctx) const;
    // The name when the whole expression is one variable, else empty.
    QString SingleName() const;
    bool HasAggregates() const { return m_aggregates > 0; }

    AggregateKind AggregateOf(int node) const;
    // The argument node of an aggregate; -1 for COUNT().
    int AggregateArgument(int node) const;

private:
    friend class TfrExpressionParser;
    enum class Op : unsigned char {
        Literal, Var, Neg, Not, Add, Sub, Mul, Div, IntDiv, Mod, Concat,
        Eq, Ne, Lt, Gt, Le, Ge, And, Or, Call, Aggregate
    };
    struct Node {
        Op op = Op::Literal;
        int func = 0;          // function or aggregate id
        int a = -1, b = -1;    // operands
        std::vector<int> args; // call arguments
        QString name;
        TfrValue value;
    };
    TfrValue call(const Node &n, TfrExpressionContext &ctx) const;
    TfrValue compare(Op op, const TfrValue &l, const TfrValue &r) const;
    // l op r where ld or rd tells that side is a date.
    [[gnu::noinline]] static TfrValue dateArithmetic(Op op, const TfrValue &l, bool ld, const TfrValue &r, bool rd);

    QString m_text;
    std::vector<Node> m_nodes;
    int m_root = -1;
    int m_aggregates = 0;
};

// Combines the values an aggregate collects. Values without a number (an
// empty field, "unbekannt") are left out, so they count neither as 0 in a
// sum nor in an average; COUNT counts values that are not empty (COUNT()
// counts records). MIN and MAX take the earliest and latest date when any
// value is a date, else the smallest and largest number when any value has
// one, else the first and last text in German order.
class TfrAggregate
{
public:
    explicit TfrAggregate(TfrExpression::AggregateKind kind) : m_kind(kind) {}
    void Add(const TfrValue &v);
    void AddRecord() { ++m_count; }
    TfrValue Result() const;

private:
    TfrExpression::AggregateKind m_kind;
    double m_sum = 0, m_min = 0, m_max = 0;
    long long m_count = 0;
    long long m_numbers = 0;
    long long m_dates = 0, m_texts = 0;
    TfrValue m_firstDate, m_lastDate;
    QDateTime m_first, m_last; // of m_firstDate, m_lastDate
    QString m_firstText, m_lastText;
};
