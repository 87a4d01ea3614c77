#pragma once
#include "report/TfrOwnedList.h"
#include "report/TfrView.h"

#include <QString>

#include <memory>
#include <vector>

// The kinds of band. On the page they print in this order, which is also
// the order of PrintOrder and of the designer's band list:
//   ReportTitle      once, at the top of the first page
//   PageHeader       at the top of every page (below the title on page one)
//   MasterHeader     once before the records (again on each page with
//                    ReprintOnNewPage)
//   GroupHeader      when its group starts (outermost group first)
//   MasterData       once per record
//   GroupFooter      when its group ends (innermost group first)
//   MasterFooter     once after the records
//   ReportSummary    once, after everything else
//   PageFooter       at the bottom of every page
// Several group headers nest in their list order: the first is the
// outermost group. Group footers mirror them: the last group footer in the
// list closes the first (outermost) group header, the one before it the
// second, and so on; footers beyond the number of headers never print.
enum class TfrBandType {
    ReportTitle,
    PageHeader,
    MasterHeader,
    MasterData,
    MasterFooter,
    PageFooter,
    ReportSummary,
    GroupHeader,
    GroupFooter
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
    // A master header or group header printed again at the top of each new
    // page (a group header only while its group goes on).
    bool ReprintOnNewPage = false;
    // Group header: the expression whose value groups the records; a new
    // group starts where the value changes from one record to the next (an
    // outer group starting ends the inner groups too). Bands of other kinds
    // ignore it.
    QString Condition;
    // Group header: the records are put in the order of the condition's
    // values first (outer sorted groups before inner ones; numbers in texts
    // compare as numbers, letters the German way), keeping the host's order
    // within a group, so a list sorted by title still groups by genre.
    bool SortRecords = false;
    // Group header: each group after the first starts on a new page.
    bool StartNewPage = false;
    // Group header: a group (header, records, footer) that does not fit in
    // the rest of the page but fits on an empty page starts on a new page.
    bool KeepTogether = false;

    int ObjectCount() const { return m_objects.Count(); }
    TfrView *Object(int index) const { return m_objects.At(index); }
    TfrView *FindObject(const QString &name) const;
    int IndexOf(const TfrView *view) const { return m_objects.IndexOf(view); }
    // Takes ownership; index -1 appends. Returns the object.
    TfrView *AddObject(std::unique_ptr<TfrView> view, int index = -1) { return m_objects.Add(std::move(view), index); }
    // Removes and hands back the object.
    std::unique_ptr<TfrView> TakeObject(int index) { return m_objects.Take(index); }
    void RemoveObject(int index) { TakeObject(index); }
    // Moves an object to another position in the drawing order.
    void MoveObject(int from, int to) { m_objects.Move(from, to); }

    // The rank of a band kind in the printed order above (0 first).
    static int PrintOrder(TfrBandType type);
    // Every band kind, in the printed order.
    static const std::vector<TfrBandType> &TypesInPrintOrder();

    static QString TypeName(TfrBandType type);
    static bool TypeFromName(const QString &name, TfrBandType &type);

private:
    TfrOwnedList<TfrView> m_objects;
};
