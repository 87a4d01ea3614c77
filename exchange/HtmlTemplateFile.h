#pragma once
#include "core/TextFileEncoding.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

// One row of a template's colour table: "$$COLOR1" .. "$$COLOR9" and the
// HTML colour text it stands for.
struct THtmlColorRow {
    QString Name;
    QString Value;
    bool operator==(const THtmlColorRow &o) const { return Name == o.Name && Value == o.Value; }
};

// The HTML template file: a colour block, then the template text.
//
//   $$COLOR_ANFANG
//   $$COLOR1=#FFFFFF        (one line per row of the colour table)
//   ...
//   $$COLOR_ENDE
//   <html>...               (the template text, line by line)
//
// Written as 8-bit text (Windows-1252), lines ending CR LF, unless the
// template declares UTF-8 for its pages (see DeclaredEncoding); read as
// UTF-8 or Windows-1252, as TextFileEncoding tells them apart. The block may stand anywhere
// in a file written by hand. A template text in memory is its lines, each
// ending with CR LF (the last one too), as the file holds them after the
// block; the editor shows it without the break after the last line.
namespace HtmlTemplateFile {

// The nine rows of a new template, each "#FFFFFF".
QList<THtmlColorRow> DefaultRows();

// Takes the colour block out of a file's text: the rows of table named in
// the block get its values (names compared ignoring case; other lines are
// passed over); answers the rest, without the blank lines at its start.
// Without "$$COLOR_ENDE" after "$$COLOR_ANFANG", the block is the marker's
// line and the colour lines right after it.
QString Parse(const QString &fileText, QList<THtmlColorRow> &table);
// The file's text for a colour table and a template text.
QString Build(const QList<THtmlColorRow> &table, const QString &text);

// The encoding a template text declares for its pages, found as a browser
// finds it: the first <meta> tag that names a charset, as charset="..." or
// inside a content="text/html; charset=..." attribute. UTF-8 when that
// charset is UTF-8 (labels "utf-8", "utf8", "unicode-1-1-utf-8", any letter
// case); Windows-1252 for any other charset and when none is named, which
// is what browsers take for ISO-8859-1 as well. A browser reads the page's
// bytes in the declared charset, so a page declaring UTF-8 shows each
// umlaut written as Windows-1252 as a replacement mark: its pages, and the
// template file itself, are written in UTF-8.
TextFileEncoding::Encoding DeclaredEncoding(const QString &text);
// Text as bytes in an encoding.
QByteArray Encode(const QString &text, TextFileEncoding::Encoding encoding);

// Reading and writing the file; both throw Exception with a message for the
// user. Save replaces the file only once the new one is complete; it writes
// in the encoding the template text declares.
QString Load(const QString &fileName, QList<THtmlColorRow> &table);
void Save(const QString &fileName, const QList<THtmlColorRow> &table, const QString &text);

// Between a template text and its editor: the editor shows the lines
// without the break after the last one, and what it holds becomes lines
// each ending with CR LF.
QString EditorText(const QString &templateText);
QString TemplateText(const QString &editorText);

// Lines as a string list reads them (CR LF, LF or CR end a line; a break
// after the last line makes no further line) and back joined by CR LF.
QStringList SplitLines(const QString &text);
QString NormalizeLineEnds(const QString &text);

// A colour as a table value: the name of one of the sixteen basic colours
// (White, Black, Red, ...), which HTML knows by the same names, or #RRGGBB.
QString ColorToHtml(const QColor &color);
// A table value as a colour: #RRGGBB or a colour name (ignoring case).
// False for anything else.
bool HtmlToColor(const QString &value, QColor &color);

}
