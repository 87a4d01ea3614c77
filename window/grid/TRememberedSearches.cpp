/*
 * Keeps a short list of filter results, newest first. Find scans it linearly for a match on
 * column, case flag, text and row count. Remember drops the oldest entry once Kept are held, then
 * pushes the new one to the front.
 */
#include "window/grid/TRememberedSearches.h"

#include "window/grid/TFilterCondition.h"

const std::vector<quint8> *TRememberedSearches::Find(int column, const TFilterCondition &condition,
                                                     size_t rowCount) const
{
    for (const TResult &r : m_results) {
        if (r.Column == column && r.CaseSensitive == condition.CaseSensitive() && r.Text == condition.Text()
            && r.Accepted.size() == rowCount)
            return &r.Accepted;
    }
    return nullptr;
}

void TRememberedSearches::Remember(int column, const TFilterCondition &condition, const std::vector<quint8> &accepted)
{
    if (m_results.size() == Kept)
        m_results.pop_back();
    m_results.push_front({column, condition.Text(), condition.CaseSensitive(), accepted});
}
