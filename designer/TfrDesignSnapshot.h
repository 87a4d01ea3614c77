#pragma once
#include "report/TfrPage.h"

#include <QList>
#include <QPair>

#include <memory>
#include <vector>

class TfrReport;

// Which page is edited and what is selected, by position rather than by
// pointer, so it survives the objects being replaced by a restored state.
struct TfrDesignSelection
{
    int Page = 0;
    int Band = -1;                    // the selected band, -1 for none
    QList<QPair<int, int>> Objects;   // (band, index on the band), in selection order
};

// A deep copy of every page of a report: one state the undo history can
// return to. Copying is a clone per object (about a microsecond each), so a
// state of a thousand objects costs well under a millisecond; the history
// shares one state between the command that ends in it and the next.
class TfrDesignSnapshot
{
public:
    static std::shared_ptr<const TfrDesignSnapshot> Take(const TfrReport &report);
    // Makes the report's pages equal to the copy again (variables and the
    // file name stay as they are).
    void RestoreInto(TfrReport &report) const;
    int PageCount() const { return int(m_pages.size()); }

private:
    std::vector<std::unique_ptr<TfrPage>> m_pages;
};
