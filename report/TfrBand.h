#pragma once
#include "report/TfrOwnedList.h"
#include "report/TfrView.h"

#include <QString>

#include <memory>

enum class TfrBandType {
    ReportTitle,
    PageHeader,
    MasterHeader,
    MasterData,
    MasterFooter,
    PageFooter,
    ReportSummary
};

// A horizontal strip of a page with its objects. The band owns its objects;
// the editing calls keep their order (later objects are drawn on top).
class TfrBand
{
public:
    explicit TfrBand(TfrBandType type = TfrBandType::MasterData, double height = 10.0);
    TfrBand(const TfrBand &other);
    TfrBand &operator=(const TfrBand &other);
    TfrBand(TfrBand &&) = default;
    TfrBand &operator=(TfrBand &&) = default;

    TfrBandType Type;
    double Height; // mm
    // A master header printed again at the top of each new page.
    bool ReprintOnNewPage = false;

    int ObjectCount() const { return m_objects.Count(); }
    TfrView *Object(int index) const { return m_objects.At(index); }
    TfrView *FindObject(const QString &name) const;
    int IndexOf(const TfrView *view) const { return m_objects.IndexOf(view); }
    // Takes ownership; index -1 appends. Returns the object.
    TfrView *AddObject(std::unique_ptr<TfrView> view, int index = -1) { return m_objects.Add(std::move(view), index); }
    // Removes and hands back the object; nullptr for an index out of range.
    std::unique_ptr<TfrView> TakeObject(int index) { return m_objects.Take(index); }
    void RemoveObject(int index) { TakeObject(index); }
    // Moves an object to another position in the drawing order.
    void MoveObject(int from, int to) { m_objects.Move(from, to); }

    static QString TypeName(TfrBandType type);
    static bool TypeFromName(const QString &name, TfrBandType &type);

private:
    TfrOwnedList<TfrView> m_objects;
};
