/*
 * Builds the folded, coded copy of one grid column in two passes: a parallel pass sums the cells'
 * lengths and lets chunks stop early once the sum passes the limit, then a serial pass codes every
 * cell into one byte array and records where each row ends. A row holding a character without a
 * code is cut back out and flagged. The members change only when the whole pass succeeds.
 */
#include "window/grid/TFoldedColumn.h"

#include "window/grid/GridText.h"
#include "window/grid/TMovieGridModel.h"

#include "core/ParallelWork.h"

#include <algorithm>
#include <atomic>

void TFoldedColumn::Clear()
{
    m_column = -1;
    m_folded = QByteArray();
    m_end = {};
    m_uncoded = {};
    m_tooLong.clear();
}

void TFoldedColumn::Fold(const TMovieGridModel &model, int column)
{
    // Nothing is refolded until Clear() forgets both the folded column and the too-long ones.
    if (m_column == column || std::find(m_tooLong.begin(), m_tooLong.end(), column) != m_tooLong.end())
        return;
    const int rows = model.rowCount();
    // Sizes first, side by side: a column of long texts is found too long
    // without folding any of it, and a short one is folded in one go.
    std::atomic<qsizetype> total{0};
    ParallelWork::Chunks(rows, ParallelWork::SliceCount(rows, 8192), 4096, [&](int from, int to) {
        // Once other chunks have pushed the sum past the limit, this chunk skips its rows, so the
        // total is then only known to exceed it.
        if (total.load(std::memory_order_relaxed) > m_maxChars)
            return;
        QString cellBuffer;
        qsizetype sum = 0;
        for (int row = from; row < to; ++row)
            sum += model.CellField(row, column, cellBuffer).size();
        total.fetch_add(sum, std::memory_order_relaxed);
    });
    if (total > m_maxChars) {
        // Long texts are searched where they stand; the column folded so
        // far stays for its next search.
        m_tooLong.push_back(column);
        return;
    }
    QString buffer;
    QByteArray folded;
    std::vector<qsizetype> ends;
    std::vector<quint8> uncoded;
    folded.reserve(total.load());
    ends.reserve(size_t(rows));
    const qint16 *byteCodes = GridText::ByteCodes();
    const qint16 *unitCodes = GridText::UnitCodes();
    for (int row = 0; row < rows; ++row) {
        const TFieldText cell = model.CellField(row, column, buffer);
        const qsizetype at = folded.size();
        // The slot is sized to one byte a character before it is known whether every character has
        // a code.
        folded.resize(at + cell.size());
        char *out = folded.data() + at;
        bool coded = true;
        if (cell.isNarrow()) {
            const uchar *in = reinterpret_cast<const uchar *>(cell.narrow().data());
            for (qsizetype i = 0; i < cell.size(); ++i) {
                const qint16 code = byteCodes[in[i]];
                coded = coded && code >= 0;
                out[i] = char(code);
            }
        } else {
            const char16_t *in = cell.wide().utf16();
            for (qsizetype i = 0; i < cell.size(); ++i) {
                const qint16 code = unitCodes[in[i]];
                coded = coded && code >= 0;
                out[i] = char(code);
            }
        }
        if (!coded) {
            // For example, a five-character cell with one uncoded character loses its five bytes,
            // so its end equals the previous row's end.
            folded.truncate(at);
            if (uncoded.empty())
                uncoded.resize(size_t(rows), 0);
            uncoded[size_t(row)] = 1;
        }
        ends.push_back(folded.size());
    }
    m_column = column;
    m_folded = std::move(folded);
    m_end = std::move(ends);
    m_uncoded = std::move(uncoded);
}
