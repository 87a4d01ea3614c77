#pragma once
#include "report/TfrBand.h"

#include <QList>
#include <QString>

class TfrPage;

// What the designer allows of bands, and how it names and orders them.
// Title, page header, page footer and summary exist once per page: the
// engine would print only one of them, so a second is refused with a reason
// the user can act on instead of being kept silently.
namespace TfrDesignBandRules {

// The German caption of a band kind ("Seitenfuß").
QString Caption(TfrBandType type);
// Every band kind in the order the design shows them: the printed order.
const QList<TfrBandType> &TypesInDesignOrder();
bool IsSingle(TfrBandType type);
// Why a band of this kind cannot be on the page (the band exceptIndex not
// counted); empty when it can.
QString Refusal(const TfrPage &page, TfrBandType type, int exceptIndex = -1);
// Where a new band of the kind goes: after the last band of the same or an
// earlier kind in the printed order. A group footer needs a group header
// without one (footers close headers from the inside out).
int InsertPosition(const TfrPage &page, TfrBandType type);

} // namespace TfrDesignBandRules
