#include "window/grid/TColumnSortKeys.h"

#include "window/grid/GridValues.h"

namespace {

// The user's collation; where the system names no language (the "C" locale),
// German, the language of the program and its catalogues.
QLocale collationLocale()
{
    const QLocale locale;
    if (locale.language() == QLocale::C)
        return QLocale(QLocale::German, QLocale::Germany);
    return locale;
}

} // namespace

QCollator &TColumnSortKeys::Collator(TGridSortKind kind)
{
    static QCollator noCase = [] {
        QCollator c(collationLocale());
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    static QCollator withCase = [] {
        QCollator c(collationLocale());
        c.setCaseSensitivity(Qt::CaseSensitive);
        return c;
    }();
    return kind == TGridSortKind::TextCase ? withCase : noCase;
}

void TColumnSortKeys::Clear()
{
    m_column = -1;
    m_values.clear();
    m_valid.clear();
    m_keys.clear();
}

void TColumnSortKeys::Build(int column, TGridSortKind kind, int rowCount, const CellText &cellText)
{
    Clear();
    m_column = column;
    m_kind = kind;
    if (kind == TGridSortKind::TextCase || kind == TGridSortKind::TextNoCase) {
        const QCollator &collator = Collator(kind);
        m_keys.reserve(rowCount);
        for (int r = 0; r < rowCount; ++r)
            m_keys.push_back(collator.sortKey(cellText(r)));
        return;
    }
    m_values.resize(rowCount);
    m_valid.resize(rowCount);
    for (int r = 0; r < rowCount; ++r) {
        const QString text = cellText(r);
        std::optional<double> value;
        if (kind == TGridSortKind::Numeric) {
            value = GridValues::ReadNumber(text);
        } else if (kind == TGridSortKind::Date) {
            if (const auto d = GridValues::ReadDate(text))
                value = double(*d);
        } else if (const auto ms = GridValues::TryParseDurationMs(text)) {
            value = double(*ms);
        }
        m_valid[r] = value.has_value();
        m_values[r] = value.value_or(0);
    }
}

int TColumnSortKeys::Compare(int rowA, int rowB) const
{
    if (!m_keys.empty())
        return m_keys[rowA].compare(m_keys[rowB]);
    const bool va = m_valid[rowA], vb = m_valid[rowB];
    if (!va || !vb)
        return int(va) - int(vb);
    const double a = m_values[rowA], b = m_values[rowB];
    return a < b ? -1 : (b < a ? 1 : 0);
}
