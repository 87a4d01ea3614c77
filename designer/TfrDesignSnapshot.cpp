/*
 * Takes a deep copy of each page of a report and later writes those copies back, first resizing
 * the report's page list to the snapshot's page count.
 */
#include "designer/TfrDesignSnapshot.h"

#include "report/TfrReport.h"

std::shared_ptr<const TfrDesignSnapshot> TfrDesignSnapshot::Take(const TfrReport &report)
{
    auto s = std::make_shared<TfrDesignSnapshot>();
    s->m_pages.reserve(size_t(report.PageCount()));
    for (int i = 0; i < report.PageCount(); ++i)
        s->m_pages.push_back(std::make_unique<TfrPage>(*report.Page(i)));
    return s;
}

void TfrDesignSnapshot::RestoreInto(TfrReport &report) const
{
    // Pages are removed from or added at the end only, so page i of the report always receives
    // copy i, and the copy-assignment below only touches pages that exist.
    while (report.PageCount() > PageCount())
        report.RemovePage(report.PageCount() - 1);
    while (report.PageCount() < PageCount())
        report.AddPage();
    for (int i = 0; i < PageCount(); ++i)
        *report.Page(i) = *m_pages[size_t(i)];
}
