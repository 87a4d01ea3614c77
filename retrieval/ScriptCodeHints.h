#pragma once
#include <QList>
#include <QPair>
#include <QString>

#include <functional>

// What the script editor reads from the text around the cursor: the call
// whose arguments are being typed, and the web addresses it marks.

// The call the cursor stands in: its routine, the object before a "."
// (empty for a plain routine), which argument (0 for the first) and where
// the routine's name starts in the text examined.
struct TCallAtCursor {
    QString Qualifier;
    QString Name;
    int Argument = -1;
    qsizetype NameStart = -1;
    QString Signature;
    bool Valid() const { return !Signature.isEmpty(); }
};

// Signature of qualifier.name, empty when unknown.
using TSignatureLookup = std::function<QString(const QString &qualifier, const QString &name)>;

// The innermost open call in text (the script up to the cursor) for which
// lookup knows a signature: "SetField(fieldTitel, (1 + " stands in argument
// 1 of SetField. Texts in quotes and comments do not count; a ";" outside
// them ends every call. Invalid outside a known call.
TCallAtCursor CallAtCursor(const QString &text, const TSignatureLookup &lookup);

// Where argument n stands in a signature: its parameters lie between the
// first "(" and the matching ")" and are separated by ";". The span is
// [first, second) without surrounding blanks; (-1, -1) when there is no
// such parameter.
QPair<qsizetype, qsizetype> ParameterSpan(const QString &signature, int n);

// The web addresses in one line of script text ("http://", "https://",
// "ftp://" or "www." up to a blank, a quote or a bracket; a closing
// punctuation mark is not part of it), as [start, end) spans.
QList<QPair<qsizetype, qsizetype>> WebAddressSpans(const QString &line);
