#pragma once
#include <QByteArray>
#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

// A CSV file read into rows of cells, one row a record.
struct TCsvTable {
    QList<QStringList> Rows;
    // Cells of the widest row; every row may be shorter.
    int ColumnCount = 0;
    // The delimiter chosen for the file; a null QChar when no candidate
    // occurs in the first two lines (every line is then one cell).
    QChar Delimiter;
    // Empty when the file read cleanly; otherwise a German sentence for the
    // user saying what is wrong with it (what could be read is in Rows).
    QString Problem;
    // Set with Problem when the file holds no text at all (binary data);
    // Rows is then empty.
    bool NotText = false;
};

// Reading of CSV files with delimiter detection, as the import offers it.
//
// Text: UTF-16 when the file starts with a UTF-16 byte order mark (as
// spreadsheet programs write it); otherwise UTF-8 or Windows-1252 as
// TextFileEncoding tells them apart. A byte order mark is dropped.
//
// Delimiter: chosen per file from its first two lines among , ; # tab | @ *
// - + & (see DetectDelimiter).
//
// Cells: a cell that begins with a double quote runs to its closing quote;
// a doubled quote inside stands for one quote, delimiters inside do not
// split. A quoted cell may hold line breaks when its closing quote is
// followed by a delimiter or the end of a line; a quote that is never closed
// in that way ends with its line, and the file is reported as damaged. In
// the last cell of a line a stray trailing quote is dropped. The character
// with code 11 stands for a line break. Line breaks inside cells are given
// back as CR LF.
namespace CsvReader {

// Cells a file may hold; a file with more is not read (Problem says so).
inline constexpr qint64 MaxCells = 5000000;

// The candidates in the order in which they win ties.
const QString &DelimiterCandidates();

// Decodes a CSV file's bytes (see above).
QString DecodeText(const QByteArray &bytes);

// The delimiter for a file whose first two lines are given (line2 empty for
// a file of one line): a candidate that occurs equally often, and at least
// once, in both lines wins, the highest count first, the earlier candidate on
// a tie; this is tried counting only runs of odd length (a doubled delimiter
// of an empty cell does not count), then counting every occurrence. Failing
// both, the candidate occurring most often in either line wins. A null QChar
// when none occurs.
QChar DetectDelimiter(const QString &line1, const QString &line2);

// Splits decoded text into records. fileName only names the file in Problem.
TCsvTable Parse(const QString &text, const QString &fileName = QString());

// Reads and parses a file. Throws Exception "Cannot open file <name>" when
// it cannot be opened.
TCsvTable ReadFile(const QString &fileName);

// Decodes and parses bytes held in memory.
TCsvTable ParseData(const QByteArray &bytes, const QString &fileName = QString());

} // namespace CsvReader
