#pragma once
#include "report/TfrPage.h"
#include "report/TfrView.h"

#include <QSizeF>

#include <memory>
#include <vector>

// One finished page: the paper it goes on and its objects with their final
// text, placed in millimetres from the page's top-left corner.
struct TfrPreparedPage
{
    QSizeF PaperSize{210.0, 297.0};
    TfrPage::Orientation PageOrientation = TfrPage::Orientation::Portrait;
    std::vector<std::unique_ptr<TfrView>> Objects;

    QSizeF Size() const
    {
        return PageOrientation == TfrPage::Orientation::Landscape ? PaperSize.transposed() : PaperSize;
    }
};

// The result of preparing a report: what the preview shows and the printer
// prints.
class TfrPreparedPages
{
public:
    int Count() const { return int(m_pages.size()); }
    bool IsEmpty() const { return m_pages.empty(); }
    // index is 0-based; nullptr outside the range.
    const TfrPreparedPage *Page(int index) const
    {
        return index >= 0 && index < Count() ? m_pages[size_t(index)].get() : nullptr;
    }
    TfrPreparedPage *Page(int index)
    {
        return index >= 0 && index < Count() ? m_pages[size_t(index)].get() : nullptr;
    }
    TfrPreparedPage *AddPage(const TfrPage &layout)
    {
        auto p = std::make_unique<TfrPreparedPage>();
        p->PaperSize = layout.PaperSize;
        p->PageOrientation = layout.PageOrientation;
        m_pages.push_back(std::move(p));
        return m_pages.back().get();
    }
    void Clear() { m_pages.clear(); }

private:
    std::vector<std::unique_ptr<TfrPreparedPage>> m_pages;
};
