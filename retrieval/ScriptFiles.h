#pragma once
#include <QSet>
#include <QString>
#include <QStringList>

class QIODevice;
class TScriptInfo;

// Script files ("*.qxs") and chain files ("*.qxv"): written as Windows-1252
// text with CR LF line ends (read as UTF-8 too, see TextFileEncoding), a header comment "(* ... *)" with an "[Infos]" section of
// seven values, then the body (the script source, or one chain line per
// step).

// Number of field digits in a chain line.
constexpr int ChainFieldCount = 51;

// Writes the 16 header lines with info's values at the stream's position.
void WriteScriptHeader(const TScriptInfo &info, QIODevice &stream);
// The header as text (what WriteScriptHeader writes, before encoding).
QString ScriptHeaderText(const TScriptInfo &info);

// The lines of one "[Section]" of a header text (section name with exact
// letter case), from the line after the section name up to the first line
// without "=".
void ReadHeaderSection(QStringList &list, const QString &section, const QString &text);
// The value of key in key=value lines: letter case of the key ignored, the
// first matching line wins, the value is all after the first "=".
QString HeaderValue(const QStringList &list, const QString &key);
// Whether the values of an "[Infos]" section were written masked, because
// one of them held the comment end "*)"; read them through UnmaskHeaderValue
// then.
bool HeaderValuesMasked(const QStringList &section);
QString UnmaskHeaderValue(const QString &value);

// The body of a file's text: with a header ("(*" at the start and a "*)"),
// everything after the first "*)" without the CR LF pairs that follow it;
// else the whole text.
QString ScriptBody(const QString &fileText);

// What a document file holds by its extension: a script (".qxs"), a chain
// (".qxv") or neither. The letter case of the extension does not count: the
// script list and the open dialog offer "X.QXS" beside "x.qxs", and compared
// exactly such a listed script opened empty and never ran.
enum class ScriptDocumentKind { Other, Script, Chain };
ScriptDocumentKind DocumentKindOf(const QString &fileName);
// The step lines of a chain body: cut at each CR LF; the text after the last
// CR LF is a step only when it is longer than 10 characters.
QStringList ChainSteps(const QString &body);

// A chain line: the script's full path, "@", and one digit per film field,
// "1" where the step may set the field.
QString MakeChainLine(const QString &scriptPath, const QSet<int> &allowedFields);
// The script file of a chain line: the text before the first "@".
QString ChainScriptFile(const QString &line);
// The fields a chain step may set: all of allFields except those whose digit
// is "0"; other characters and digits past the last field change nothing.
QSet<int> ChainAllowedFields(const QString &line, const QSet<int> &allFields);
