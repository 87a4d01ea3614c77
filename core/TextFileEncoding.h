#pragma once
#include <QByteArray>
#include <QString>

// Which encoding a text file holds that the user wrote with some other
// program: a CSV list, an HTML template, a script, the codec table. Editors
// on Linux write UTF-8; files from Windows and from this program itself are
// Windows-1252. The program's own files (catalogue, settings, old lists) are
// always Windows-1252 and never come here.
//
// A file is UTF-8 when it starts with the UTF-8 byte order mark, or when it
// holds multi-byte UTF-8 sequences and is valid UTF-8 as a whole; otherwise
// it is Windows-1252. Plain ASCII reads the same either way. A Windows-1252
// text with umlauts is practically never valid UTF-8 (an umlaut byte would
// have to be followed by just the right continuation bytes), so the guess
// does not turn old files into other characters.
//
// Costs one pass over the bytes before decoding.
namespace TextFileEncoding {

enum class Encoding { Cp1252, Utf8 };

// Whether bytes are valid UTF-8 as a whole: no stray or missing
// continuation bytes, no overlong forms, no surrogates, nothing above
// U+10FFFF.
bool IsValidUtf8(const char *data, qsizetype size);
// The encoding the rule above gives for a file's bytes.
Encoding Detect(const QByteArray &bytes);
// The file's text by the rule above; a byte order mark is dropped. A file
// that starts with the mark but is no valid UTF-8 behind it reads as
// Windows-1252 (without the mark) rather than losing characters to
// replacement marks.
QString Decode(const QByteArray &bytes);

} // namespace TextFileEncoding
