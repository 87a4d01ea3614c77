/*
 * Reads the script text up to the cursor to find the call whose arguments are being typed, picks
 * one parameter out of a signature, and finds web addresses in a line. CallAtCursor scans the text
 * once, skipping quoted texts and comments while keeping a stack of unclosed brackets with their
 * comma counts. It then walks that stack from the innermost bracket outwards and asks the lookup
 * for a signature. The argument index it finds is what ParameterSpan takes to locate the matching
 * parameter in that signature.
 */
#include "retrieval/ScriptCodeHints.h"

#include <QRegularExpression>

namespace {
bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

// The word that ends just before end (blanks before end skipped); its start
// in start.
QString wordBefore(const QString &text, qsizetype end, qsizetype &start)
{
    // Blanks between a name and its "(" are skipped, so "Foo (x" still yields "Foo"; wordEnd keeps
    // where the name stops.
    qsizetype i = end;
    while (i > 0 && text.at(i - 1).isSpace())
        --i;
    const qsizetype wordEnd = i;
    while (i > 0 && isWordChar(text.at(i - 1)))
        --i;
    start = i;
    return text.mid(i, wordEnd - i);
}
} // namespace

TCallAtCursor CallAtCursor(const QString &text, const TSignatureLookup &lookup)
{
    struct Open {
        qsizetype paren;
        int commas;
    };
    // One entry per unclosed "(", with the commas seen at its own level; commas inside a nested
    // bracket go to the inner entry, which is dropped again at its ")".
    QList<Open> open;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        const QChar next = i + 1 < n ? text.at(i + 1) : QChar();
        if (c == u'\'' || c == u'"') {
            // A quote without its end reaches the cursor: the call around it
            // still counts.
            const qsizetype close = text.indexOf(c, i + 1);
            if (close < 0)
                break;
            i = close;
        } else if (c == u'{') {
            // A "{" comment, "(*" comment or "//" line that runs on to the end of the text means
            // the cursor stands inside a comment, so no call is reported. "(*" is tested before a
            // plain "(" so that a comment start is never pushed as a bracket.
            const qsizetype close = text.indexOf(u'}', i + 1);
            if (close < 0)
                return {};
            i = close;
        } else if (c == u'(' && next == u'*') {
            const qsizetype close = text.indexOf(QStringLiteral("*)"), i + 2);
            if (close < 0)
                return {};
            i = close + 1;
        } else if (c == u'/' && next == u'/') {
            const qsizetype close = text.indexOf(u'\n', i + 2);
            if (close < 0)
                return {};
            i = close;
        } else if (c == u'(') {
            open.append({i, 0});
        } else if (c == u')') {
            if (!open.isEmpty())
                open.removeLast();
        } else if (c == u',') {
            if (!open.isEmpty())
                ++open.last().commas;
        } else if (c == u';') {
            // A ";" ends the statement, so every bracket still open before it is forgotten.
            open.clear();
        }
    }
    // Inner brackets without a name before them ("(1 + ") belong to the
    // call around them.
    for (qsizetype k = open.size() - 1; k >= 0; --k) {
        TCallAtCursor call;
        call.Name = wordBefore(text, open[k].paren, call.NameStart);
        // A bracket after something that is not a name (an operator, or a word starting with a
        // digit) is passed over and the next outer bracket is tried.
        if (call.Name.isEmpty() || (!call.Name.at(0).isLetter() && call.Name.at(0) != u'_'))
            continue;
        // Only the word directly before the "." is the qualifier: for "a.b.Foo(" it is "b".
        if (call.NameStart > 0 && text.at(call.NameStart - 1) == u'.') {
            qsizetype qualifierStart = 0;
            call.Qualifier = wordBefore(text, call.NameStart - 1, qualifierStart);
        }
        call.Signature = lookup(call.Qualifier, call.Name);
        if (call.Signature.isEmpty())
            continue;
        // The commas at this bracket's level give the argument index: "Foo(a, b, " yields 2.
        call.Argument = open[k].commas;
        return call;
    }
    return {};
}

QPair<qsizetype, qsizetype> ParameterSpan(const QString &signature, int n)
{
    const qsizetype open = signature.indexOf(u'(');
    if (open < 0 || n < 0)
        return {-1, -1};
    // Depth counting finds the ")" that matches the first "(", so brackets inside the parameter
    // list do not end it.
    int depth = 0;
    qsizetype close = -1;
    for (qsizetype i = open; i < signature.size(); ++i) {
        if (signature.at(i) == u'(')
            ++depth;
        else if (signature.at(i) == u')' && --depth == 0) {
            close = i;
            break;
        }
    }
    if (close < 0)
        return {-1, -1};
    // Parameters are cut at ";" up to the closing bracket: for "Foo(a: Integer; b: String)" and n
    // = 1, the first segment ends at ";", the second at ")", and the span covers "b: String".
    qsizetype start = open + 1;
    for (int k = 0;; ++k) {
        qsizetype end = signature.indexOf(u';', start);
        if (end < 0 || end > close)
            end = close;
        if (k == n) {
            while (start < end && signature.at(start).isSpace())
                ++start;
            qsizetype last = end;
            while (last > start && signature.at(last - 1).isSpace())
                --last;
            // A blank parameter, as in "Foo()" for n = 0, counts as no parameter.
            if (last == start)
                return {-1, -1};
            return {start, last};
        }
        if (end == close)
            return {-1, -1};
        start = end + 1;
    }
}

QList<QPair<qsizetype, qsizetype>> WebAddressSpans(const QString &line)
{
    static const QRegularExpression address(
        QStringLiteral("(?:\\b(?:https?|ftp)://|\\bwww\\.)[^\\s'\"<>(){}\\[\\]]+"),
        QRegularExpression::CaseInsensitiveOption);
    QList<QPair<qsizetype, qsizetype>> spans;
    auto it = address.globalMatch(line);
    while (it.hasNext()) {
        const auto m = it.next();
        qsizetype end = m.capturedEnd();
        while (end > m.capturedStart() && QStringLiteral(".,;:!?").contains(line.at(end - 1)))
            --end;
        if (end > m.capturedStart())
            spans.append({m.capturedStart(), end});
    }
    return spans;
}
