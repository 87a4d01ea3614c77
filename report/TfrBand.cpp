#include "report/TfrBand.h"

TfrBand::TfrBand(TfrBandType type, double height)
    : Type(type), Height(height)
{
}

TfrBand::TfrBand(const TfrBand &other)
    : Type(other.Type), Height(other.Height), ReprintOnNewPage(other.ReprintOnNewPage)
{
    m_objects.reserve(other.m_objects.size());
    for (const auto &v : other.m_objects)
        m_objects.push_back(v->Clone());
}

TfrBand &TfrBand::operator=(const TfrBand &other)
{
    if (this != &other) {
        TfrBand copy(other);
        Type = copy.Type;
        Height = copy.Height;
        ReprintOnNewPage = copy.ReprintOnNewPage;
        m_objects = std::move(copy.m_objects);
    }
    return *this;
}

TfrView *TfrBand::Object(int index) const
{
    return index >= 0 && index < ObjectCount() ? m_objects[size_t(index)].get() : nullptr;
}

TfrView *TfrBand::FindObject(const QString &name) const
{
    for (const auto &v : m_objects)
        if (v->Name == name)
            return v.get();
    return nullptr;
}

int TfrBand::IndexOf(const TfrView *view) const
{
    for (int i = 0; i < ObjectCount(); ++i)
        if (m_objects[size_t(i)].get() == view)
            return i;
    return -1;
}

TfrView *TfrBand::AddObject(std::unique_ptr<TfrView> view, int index)
{
    if (!view)
        return nullptr;
    TfrView *raw = view.get();
    if (index < 0 || index > ObjectCount())
        m_objects.push_back(std::move(view));
    else
        m_objects.insert(m_objects.begin() + index, std::move(view));
    return raw;
}

std::unique_ptr<TfrView> TfrBand::TakeObject(int index)
{
    if (index < 0 || index >= ObjectCount())
        return nullptr;
    auto v = std::move(m_objects[size_t(index)]);
    m_objects.erase(m_objects.begin() + index);
    return v;
}

void TfrBand::MoveObject(int from, int to)
{
    if (from < 0 || from >= ObjectCount() || to < 0 || to >= ObjectCount() || from == to)
        return;
    auto v = TakeObject(from);
    m_objects.insert(m_objects.begin() + to, std::move(v));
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
    {TfrBandType::ReportSummary, "ReportSummary"},
};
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
