#pragma once
#include <QString>

#include <deque>
#include <vector>

class TFilterCondition;

// The results of the last single-condition searches, newest first: erasing a
// search text letter by letter asks for them again, and they come back
// without a test of any row.
//
// A result belongs to the rows it was worked out on: Find() gives only a
// result of as many rows as asked for, and the owner calls Clear() when the
// rows change. At most Kept results are held; 32 results of 100,000 rows
// take about 3 MB.
class TRememberedSearches
{
public:
    static constexpr size_t Kept = 32;

    // Whether each row passed the condition on the column, as remembered for
    // rowCount rows; nullptr when not remembered.
    const std::vector<quint8> *Find(int column, const TFilterCondition &condition, size_t rowCount) const;
    // Remembers a result as the newest, dropping the oldest beyond Kept.
    void Remember(int column, const TFilterCondition &condition, const std::vector<quint8> &accepted);
    void Clear() { m_results.clear(); }
    size_t Count() const { return m_results.size(); }

private:
    struct TResult {
        int Column = 0;
        QString Text;
        bool CaseSensitive = false;
        std::vector<quint8> Accepted;
    };
    std::deque<TResult> m_results;
};
