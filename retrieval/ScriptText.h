#pragma once
#include <QString>
#include <QStringList>

// Text helpers of the download scripts. Texts are 8-bit Windows-1252 as the
// scripts hold them: a character code 0..255 stands for the Windows-1252
// character of that byte.

// The names of the character codes 32 to 255 (entry i names code i + 32):
// "nbsp" (32), "quot", "amp", "lt", "gt" and the Latin-1 entity names of
// 161 to 255; every other entry is empty.
const QStringList &EntityNames();

// Text without its tags: each "<" and everything up to and including the
// next ">" is dropped; a "<" without a ">" after it drops the rest.
QString StripHtmlTags(const QString &text);
// Text with "&name;" and "&#number;" replaced by one character each: a
// number gives the character of its low 8 bits (0 when it is no number), a
// name its code from EntityNames (code 31 for an unknown name). An "&"
// without a ";" after it, with a blank before the ";", with nothing between
// the two, or among the last two characters stays as it is.
QString DecodeHtmlEntities(const QString &text);

// Every occurrence of oldText, found ignoring letter case, replaced by
// newText; an empty oldText leaves text as it is.
QString ScriptStringReplace(const QString &text, const QString &oldText, const QString &newText);
// Leading and trailing blanks and control characters removed.
QString TrimControl(const QString &text);
// The lines of a text, cut at CR LF, lone CR and lone LF; a text ending with
// a line break has no empty last line.
QStringList TextLines(const QString &text);
// Number of the first line from start on (at least 0) that contains search
// with exact letter case; -1 when none. An empty search is never found.
int FindLineIn(const QStringList &lines, const QString &search, int start);
