#pragma once
#include <QtGlobal>

// Templates measure everything in millimetres. Text is laid out in a fixed
// fine grid of layout units (1/100 mm) so that measuring a memo gives the same
// result on screen, printer, PDF and image; the renderer scales that grid to
// the device.
namespace TfrUnits {
inline constexpr double UnitsPerMm = 100.0;
inline constexpr double MmPerPoint = 25.4 / 72.0;
// Pictures without a physical resolution are taken as 96 dots per inch.
inline constexpr double MmPerScreenPixel = 25.4 / 96.0;

inline double mmToUnits(double mm) { return mm * UnitsPerMm; }
inline double unitsToMm(double u) { return u / UnitsPerMm; }
inline double pointsToUnits(double pt) { return pt * MmPerPoint * UnitsPerMm; }
// Device pixels per millimetre for a device of the given dots per inch.
inline double pixelsPerMm(double dpi) { return dpi / 25.4; }
}
