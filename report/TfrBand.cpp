/*
 * Implements the band: it deep-copies its objects, finds an object by name, and holds two static
 * tables. One table maps band kinds to the names used in saved templates, and the other gives the
 * order in which kinds print. PrintOrder ranks a kind by its place in the print-order list.
 * TypeName and TypeFromName translate between kind and name through the name table.
 */
#include "report/TfrBand.h"

TfrBand::TfrBand(TfrBandType type, double height)
    : Type(type), Height(height)
{
}

TfrBand::TfrBand(const TfrBand &other)
    : Type(other.Type), Height(other.Height), ReprintOnNewPage(other.ReprintOnNewPage), Condition(other.Condition),
      SortRecords(other.SortRecords), StartNewPage(other.StartNewPage), KeepTogether(other.KeepTogether)
{
    // Each object is cloned, so the copy owns its own views and editing one band never touches the
    // other.
    m_objects.Reserve(other.m_objects.Count());
    for (const auto &v : other.m_objects)
        m_objects.Add(v->Clone());
}

TfrBand &TfrBand::operator=(const TfrBand &other)
{
    // A full copy is built first and then move-assigned over this band, so the source's objects
    // are cloned before the old ones are released. The self check skips a needless clone.
    if (this != &other)
        *this = TfrBand(other);
    return *this;
}

TfrView *TfrBand::FindObject(const QString &name) const
{
    // A linear search in drawing order. With duplicate names the first one wins, and no match
    // gives nullptr.
    for (const auto &v : m_objects)
        if (v->Name == name)
            return v.get();
    return nullptr;
}

namespace {
struct BandName {
    TfrBandType type;
    const char *name;
};
const BandName kBandNames[] = {
    {TfrBandType::ReportTitle, "ReportTitle"},   {TfrBandType::PageHeader, "PageHeader"},
    {TfrBandType::MasterHeader, "MasterHeader"}, {TfrBandType::MasterData, "MasterData"},
    {TfrBandType::MasterFooter, "MasterFooter"}, {TfrBandType::PageFooter, "PageFooter"},
    {TfrBandType::ReportSummary, "ReportSummary"}, {TfrBandType::GroupHeader, "GroupHeader"},
    {TfrBandType::GroupFooter, "GroupFooter"},
};
}

const std::vector<TfrBandType> &TfrBand::TypesInPrintOrder()
{
    static const std::vector<TfrBandType> order{
        TfrBandType::ReportTitle, TfrBandType::PageHeader,   TfrBandType::MasterHeader,
        TfrBandType::GroupHeader, TfrBandType::MasterData,   TfrBandType::GroupFooter,
        TfrBandType::MasterFooter, TfrBandType::ReportSummary, TfrBandType::PageFooter};
    return order;
}

int TfrBand::PrintOrder(TfrBandType type)
{
    const auto &order = TypesInPrintOrder();
    for (size_t i = 0; i < order.size(); ++i)
        if (order[i] == type)
            return int(i);
    // A kind missing from the list ranks after every listed kind.
    return int(order.size());
}

QString TfrBand::TypeName(TfrBandType type)
{
    for (const auto &b : kBandNames)
        if (b.type == type)
            return QString::fromLatin1(b.name);
    return {};
}

bool TfrBand::TypeFromName(const QString &name, TfrBandType &type)
{
    for (const auto &b : kBandNames)
        if (name == QLatin1String(b.name)) {
            type = b.type;
            return true;
        }
    return false;
}
