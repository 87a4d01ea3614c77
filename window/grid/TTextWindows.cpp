/*
 * Sizes and resets the per-row head and window copies that Find fills as rows are searched.
 * Prepare marks every row NotRead and NotCopied, so the first search reads from the films. Clear
 * drops all the buffers and the column.
 */
#include "window/grid/TTextWindows.h"

void TTextWindows::Clear()
{
    m_column = -1;
    m_rows = 0;
    m_heads.reset();
    m_headSize = {};
    m_headWhole = {};
    m_windows.reset();
    m_windowSize = {};
    m_windowWhole = {};
}

void TTextWindows::Prepare(int column, int rows)
{
    if (m_column == column && m_rows == rows)
        return;
    m_column = column;
    m_rows = rows;
    m_heads.reset(new char[size_t(rows) * HeadBytes]);
    m_headSize.assign(size_t(rows), NotRead);
    m_headWhole.assign(size_t(rows), 0);
    m_windows.reset(new char[size_t(rows) * WindowBytes]);
    m_windowSize.assign(size_t(rows), NotCopied);
    m_windowWhole.assign(size_t(rows), 0);
}
