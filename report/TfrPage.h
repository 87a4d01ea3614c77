#pragma once
#include "report/TfrBand.h"

#include <QMarginsF>
#include <QSizeF>

#include <memory>

// One page of a template: paper and margins in millimetres and its bands.
// Several bands of one type are printed in their list order.
class TfrPage
{
public:
    enum class Orientation { Portrait, Landscape };

    TfrPage();
    TfrPage(const TfrPage &other);
    TfrPage &operator=(const TfrPage &other);
    TfrPage(TfrPage &&) = default;
    TfrPage &operator=(TfrPage &&) = default;

    // The paper as it lies in the printer (portrait measures); the printed
    // page swaps width and height for landscape.
    QSizeF PaperSize{210.0, 297.0};
    Orientation PageOrientation = Orientation::Portrait;
    QMarginsF Margins{10.0, 10.0, 10.0, 10.0};

    // Size of the printed page after orientation.
    QSizeF PageSize() const;
    // The printable area inside the margins, in page millimetres.
    QRectF ContentRect() const;

    int BandCount() const { return m_bands.Count(); }
    TfrBand *Band(int index) const { return m_bands.At(index); }
    // The band a designer has selected, nullptr for NoBand.
    static constexpr int NoBand = TfrOwnedList<TfrBand>::NonePicked;
    TfrBand *PickedBand(int index) const { return m_bands.Picked(index); }
    // The first band of a type, nullptr when there is none.
    TfrBand *FindBand(TfrBandType type) const;
    TfrBand *AddBand(std::unique_ptr<TfrBand> band, int index = -1) { return m_bands.Add(std::move(band), index); }
    TfrBand *AddBand(TfrBandType type, double height) { return AddBand(std::make_unique<TfrBand>(type, height)); }
    std::unique_ptr<TfrBand> TakeBand(int index) { return m_bands.Take(index); }
    void RemoveBand(int index) { TakeBand(index); }
    void MoveBand(int from, int to) { m_bands.Move(from, to); }
    // Puts the bands in the printed order of their kinds (TfrBand::PrintOrder);
    // bands of one kind keep their order among themselves, so group headers
    // and footers keep their nesting.
    void SortBandsInPrintOrder();

private:
    TfrOwnedList<TfrBand> m_bands;
};
