#pragma once
#include "core/TFieldText.h"
#include "window/grid/TFilterCondition.h"

#include <QByteArrayView>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

// Short copies out of a column of long texts (the contents, say), so that a
// "*text*" search over every row seldom reads the films' own texts, whose
// scattered memory costs a keystroke more than the bytes searched: each
// row's first HeadBytes bytes, copied when the row is first searched from
// its start, and WindowBytes bytes from where the last search found its
// literal.
//
// A search of a new text starts in the head. A literal grown at its end can
// occur only where the shorter one did or after it, so it starts in the
// window and goes on in the head. Only where the copies end before the cell
// without an occurrence is the film's text read, from the first place they
// left open. Find() answers exactly what TFilterCondition::IndexIn answers
// on the whole cell.
//
// Only cells the film keeps as Windows-1252 bytes are copied; the others
// are always searched where they stand. The copies belong to the rows they
// were made from: Clear() when the rows change. Costs HeadBytes +
// WindowBytes + 4 bytes a row (16 MB for 100,000 films).
//
// Measured in one run of bench_GridFilter (BM_ContentsWindows, one thread,
// medians of two runs, load 10-12 on 8 shared cores), the contents of
// 100,000 films: a letter typed onto a word 1.5-1.8 ms through the copies
// against 15.1-19.6 ms on the films' own texts, the first letter of a word
// 5.5-7.1 ms against 21.7-27.9 ms. The grid spreads the search over the
// worker threads, so a keystroke waits a fraction of that, but the films'
// texts are read from scattered memory by every thread.
class TTextWindows
{
public:
    static constexpr qsizetype HeadBytes = 128;
    static constexpr qsizetype WindowBytes = 32;

    // Makes room for the copies of the column's rows, unless made for this
    // column and row count already.
    void Prepare(int column, int rows);
    void Clear();
    // The column copied (-1 when none).
    int Column() const { return m_column; }

    // Where the condition's literal (literalSize characters, a "*text*"
    // condition) first occurs in the row's cell at or after from, -1 when
    // nowhere. grownAtEnd: from is where the last search of the row found a
    // literal that this one begins with. cellOf(row) gives the film's cell,
    // asked only where the copies cannot decide. Rows may be searched side
    // by side.
    template<typename CellOf>
    qsizetype Find(const TFilterCondition &condition, qsizetype literalSize, int row, qsizetype from,
                   bool grownAtEnd, CellOf cellOf);

private:
    struct TCopy {
        const char *bytes;
        qsizetype size;
        // The copy reaches the end of the cell.
        bool whole;
    };
    static constexpr quint8 NotCopied = 0xFF;
    static constexpr quint8 NotRead = 0xFE;
    static_assert(HeadBytes < NotRead && WindowBytes < NotRead);

    static qsizetype search(const TFilterCondition &condition, TCopy copy)
    {
        return condition.IndexIn(TFieldText(QByteArrayView(copy.bytes, copy.size)), 0);
    }
    // Searches the film's cell from from on, and keeps the bytes of a find.
    template<typename CellOf>
    qsizetype searchCell(const TFilterCondition &condition, int row, qsizetype from, CellOf cellOf)
    {
        const TFieldText cell = cellOf(row);
        const qsizetype at = condition.IndexIn(cell, from);
        if (at >= 0 && cell.isNarrow() && size_t(row) < m_windowSize.size())
            keep(row, cell.narrow().data() + at, cell.size() - at, true);
        return at;
    }
    // Keeps bytes from a find on as the row's window.
    void keep(int row, const char *from, qsizetype size, bool whole)
    {
        const qsizetype n = std::min(size, WindowBytes);
        // A window moving along within itself overlaps its old place.
        if (n > 0)
            std::memmove(m_windows.get() + size_t(row) * WindowBytes, from, size_t(n));
        m_windowSize[size_t(row)] = quint8(n);
        m_windowWhole[size_t(row)] = whole && n == size;
    }

    // Reads the head of a row not read yet.
    template<typename CellOf>
    void readHead(int row, CellOf cellOf)
    {
        const TFieldText cell = cellOf(row);
        const size_t r = size_t(row);
        if (!cell.isNarrow()) {
            m_headSize[r] = NotCopied;
            return;
        }
        const qsizetype n = std::min(cell.size(), HeadBytes);
        if (n > 0)
            std::memcpy(m_heads.get() + r * HeadBytes, cell.narrow().data(), size_t(n));
        m_headSize[r] = quint8(n);
        m_headWhole[r] = n == cell.size();
    }

    int m_column = -1;
    qsizetype m_rows = 0;
    // Left uninitialised: only the bytes a size counts are read.
    std::unique_ptr<char[]> m_heads;
    std::vector<quint8> m_headSize; // NotRead, or NotCopied for a cell kept as UTF-16
    std::vector<quint8> m_headWhole;
    std::unique_ptr<char[]> m_windows;
    std::vector<quint8> m_windowSize; // NotCopied until a find in a copied cell
    std::vector<quint8> m_windowWhole;
};

template<typename CellOf>
qsizetype TTextWindows::Find(const TFilterCondition &condition, qsizetype literalSize, int row, qsizetype from,
                             bool grownAtEnd, CellOf cellOf)
{
    const size_t r = size_t(row);
    if (row < 0 || r >= m_headSize.size() || (from != 0 && !grownAtEnd))
        return searchCell(condition, row, from, cellOf);
    // Every start before open is decided: no literal begins there.
    qsizetype open = from;
    const quint8 windowSize = m_windowSize[r];
    if (grownAtEnd && windowSize != NotCopied) {
        const TCopy window{m_windows.get() + r * WindowBytes, windowSize, m_windowWhole[r] != 0};
        if (const qsizetype in = search(condition, window); in >= 0) {
            keep(row, window.bytes + in, window.size - in, window.whole);
            return from + in;
        }
        if (window.whole)
            return -1;
        open = from + std::max<qsizetype>(0, window.size - literalSize + 1);
    }
    if (m_headSize[r] == NotRead)
        readHead(row, cellOf);
    const quint8 headSize = m_headSize[r];
    if (headSize != NotCopied && open <= headSize) {
        const TCopy head{m_heads.get() + r * HeadBytes + open, headSize - open, m_headWhole[r] != 0};
        if (const qsizetype in = search(condition, head); in >= 0) {
            keep(row, head.bytes + in, head.size - in, head.whole);
            return open + in;
        }
        if (head.whole)
            return -1;
        open = std::max<qsizetype>(open, headSize - literalSize + 1);
    }
    return searchCell(condition, row, open, cellOf);
}
