#include "report/TfrPage.h"

TfrPage::TfrPage() = default;

TfrPage::TfrPage(const TfrPage &other)
    : PaperSize(other.PaperSize), PageOrientation(other.PageOrientation), Margins(other.Margins)
{
    for (const auto &b : other.m_bands)
        m_bands.push_back(std::make_unique<TfrBand>(*b));
}

TfrPage &TfrPage::operator=(const TfrPage &other)
{
    if (this != &other) {
        TfrPage copy(other);
        PaperSize = copy.PaperSize;
        PageOrientation = copy.PageOrientation;
        Margins = copy.Margins;
        m_bands = std::move(copy.m_bands);
    }
    return *this;
}

QSizeF TfrPage::PageSize() const
{
    return PageOrientation == Orientation::Landscape ? PaperSize.transposed() : PaperSize;
}

QRectF TfrPage::ContentRect() const
{
    const QSizeF s = PageSize();
    return QRectF(Margins.left(), Margins.top(), s.width() - Margins.left() - Margins.right(),
                  s.height() - Margins.top() - Margins.bottom());
}

TfrBand *TfrPage::Band(int index) const
{
    return index >= 0 && index < BandCount() ? m_bands[size_t(index)].get() : nullptr;
}

TfrBand *TfrPage::FindBand(TfrBandType type) const
{
    for (const auto &b : m_bands)
        if (b->Type == type)
            return b.get();
    return nullptr;
}

TfrBand *TfrPage::AddBand(std::unique_ptr<TfrBand> band, int index)
{
    if (!band)
        return nullptr;
    TfrBand *raw = band.get();
    if (index < 0 || index > BandCount())
        m_bands.push_back(std::move(band));
    else
        m_bands.insert(m_bands.begin() + index, std::move(band));
    return raw;
}

std::unique_ptr<TfrBand> TfrPage::TakeBand(int index)
{
    if (index < 0 || index >= BandCount())
        return nullptr;
    auto b = std::move(m_bands[size_t(index)]);
    m_bands.erase(m_bands.begin() + index);
    return b;
}

void TfrPage::MoveBand(int from, int to)
{
    if (from < 0 || from >= BandCount() || to < 0 || to >= BandCount() || from == to)
        return;
    auto b = TakeBand(from);
    m_bands.insert(m_bands.begin() + to, std::move(b));
}
