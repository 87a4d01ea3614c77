/*
 * Gives a page a deep copy of its bands, answers its geometry from paper, orientation and margins,
 * and finds and reorders bands in the owned list.
 */
#include "report/TfrPage.h"

#include <algorithm>

TfrPage::TfrPage() = default;

// Each band is copied through TfrBand's copy constructor, since the list owns its bands and cannot
// share them.
TfrPage::TfrPage(const TfrPage &other)
    : PaperSize(other.PaperSize), PageOrientation(other.PageOrientation), Margins(other.Margins)
{
    for (const auto &b : other.m_bands)
        m_bands.Add(std::make_unique<TfrBand>(*b));
}

TfrPage &TfrPage::operator=(const TfrPage &other)
{
    // Builds a full copy and move-assigns it; self-assignment is skipped.
    if (this != &other)
        *this = TfrPage(other);
    return *this;
}

QSizeF TfrPage::PageSize() const
{
    // For example, A4 at 210×297 in landscape gives 297×210.
    return PageOrientation == Orientation::Landscape ? PaperSize.transposed() : PaperSize;
}

QRectF TfrPage::ContentRect() const
{
    const QSizeF s = PageSize();
    // Margins wider than the page give a negative width or height; nothing clamps them.
    return QRectF(Margins.left(), Margins.top(), s.width() - Margins.left() - Margins.right(),
                  s.height() - Margins.top() - Margins.bottom());
}

TfrBand *TfrPage::FindBand(TfrBandType type) const
{
    for (const auto &b : m_bands)
        if (b->Type == type)
            return b.get();
    return nullptr;
}

void TfrPage::SortBandsInPrintOrder()
{
    std::vector<std::unique_ptr<TfrBand>> bands;
    // Taking index 0 each time empties the list in order, so the stable sort keeps bands of one
    // kind in their list order.
    while (m_bands.Count() > 0)
        bands.push_back(m_bands.Take(0));
    std::stable_sort(bands.begin(), bands.end(), [](const auto &a, const auto &b) {
        return TfrBand::PrintOrder(a->Type) < TfrBand::PrintOrder(b->Type);
    });
    for (auto &b : bands)
        m_bands.Add(std::move(b));
}
