#pragma once
#include <QByteArray>
#include <QByteArrayView>

#include <vector>

class TMovieGridModel;

// The cells of one grid column put through TFilterCondition::FoldChar and
// coded a byte a character (GridText), one after another: made on the first
// search of the column after a refill, it spares every later keystroke the
// folding and the walk through 100,000 films' memory.
//
// Only for columns of short texts, the titles, names and the like: a column
// whose cells together exceed the limit is noted as too long and never
// folded, and the column folded before stays. A cell holding a character
// without a code (Cyrillic, say) is left out; Holds() is false for its row,
// which is then tested on the film's own text.
//
// The copy belongs to the rows it was made from: Clear() after the model's
// rows change. Costs one byte a character plus eight bytes a row.
class TFoldedColumn
{
public:
    // The limit of folded characters, 16 million by default.
    explicit TFoldedColumn(qsizetype maxChars = 16 << 20) : m_maxChars(maxChars) {}

    // Folds the column's cells, unless they are folded already or were found
    // too long since the last Clear().
    void Fold(const TMovieGridModel &model, int column);
    void Clear();

    // The column folded (-1 when none).
    int Column() const { return m_column; }
    // Whether the row's cell of the column is in the copy.
    bool Holds(int column, int row) const
    {
        return column == m_column && column >= 0 && (m_uncoded.empty() || !m_uncoded[size_t(row)]);
    }
    // The folded cell of a row the copy holds.
    QByteArrayView Cell(int row) const
    {
        const qsizetype start = row == 0 ? 0 : m_end[size_t(row - 1)];
        return QByteArrayView(m_folded.constData() + start, m_end[size_t(row)] - start);
    }

private:
    qsizetype m_maxChars;
    int m_column = -1;
    // Row r ends at m_end[r].
    QByteArray m_folded;
    std::vector<qsizetype> m_end;
    // Empty while every row is coded.
    std::vector<quint8> m_uncoded;
    std::vector<int> m_tooLong;
};
