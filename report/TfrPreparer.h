#pragma once
#include "report/TfrExpression.h"
#include "report/TfrTextTemplate.h"

#include <QDateTime>
#include <QHash>
#include <QString>

#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <unordered_map>
#include <vector>

class TfrBand;
class TfrMemoView;
class TfrPage;
class TfrPreparedPages;
class TfrReport;
class TfrView;
struct TfrPreparedPage;
enum class TfrBandType;

// Lays the bands of a report's pages out on prepared pages in the order of
// TfrBand::PrintOrder: title, page header, master header, per record the
// group headers of the groups that start there, the data band and the group
// footers of the groups that end there, master footer, summary; page footer
// at the bottom of every page.
//
// A band that does not fit in the rest of a page starts the next one, and a
// group header starts it when its group's first line would not fit below
// it; a band taller than a whole page is split: objects below the cut
// continue on the next page (each on the page its place in the band falls
// on, empty strips of the band making empty pages), and a text crossing
// the cut is split between two lines, so no line is lost. Text fields ([..]) are resolved as bands are placed (see
// TfrTextTemplate); totals (SUM and friends) cover the records of the
// band's scope: a group header's or footer's group, the data band's
// innermost group, a page header's or footer's page, the report for every
// other band. A page header's totals are filled in when its page is
// finished, as page numbers are when all pages exist.
//
// Failures throw: TfrError for a bad expression (naming the object and the
// text), whatever a hook throws.
class TfrPreparer
{
public:
    TfrPreparer(const TfrReport &report, TfrPreparedPages &out);
    ~TfrPreparer();
    void Run();

    // Replaces every [..] in text; exposed for the designer and tests.
    QString Expand(const QString &text);

private:
    // Records a band's totals cover, first..last inclusive (empty when last
    // < first).
    struct Scope {
        int first = 0;
        int last = -1;
    };
    struct Placed {
        std::unique_ptr<TfrView> view;
        bool patched = false; // holds page-number stand-ins
    };
    struct Built {
        std::vector<Placed> objects;
        double height = 0;
    };
    // How a band meets the foot of the page. Flowing bands that do not fit
    // go on the next page (split when taller than a page); fixed ones (the
    // report title, page headers and footers, headers repeated at the top
    // of a page) go where they are, fitting or not, and never move on.
    enum class Placing { Flowing, Fixed };
    // What the texts of one band are made with; expressions in them see the
    // band through it. Scope is the records the band's totals cover;
    // pageMarks turns true once a text took a page-number stand-in, which
    // the end of the run replaces.
    class BandContext;
    // A template object's text lines compiled once per preparation, with
    // the host's key for each field (-1: asked by name), per line.
    struct CompiledText {
        std::vector<TfrTextTemplate> lines;
        std::vector<std::vector<int>> hostKeys;
    };

    TfrValue variable(const QString &name, BandContext &context);
    TfrValue aggregate(const TfrExpression &expr, int node, BandContext &context);

    void runPage(const TfrPage &page);
    void runRecords(int count);
    void prepareGroups(int count);
    void sortByGroups(const std::vector<std::vector<QString>> &keys, const std::vector<std::vector<TfrValue>> &values,
                      int count);
    void gotoRecord(int position);
    void openGroup(int level, int record);
    double measureGroup(int level, int record);
    double measureLead(int level, int record);
    void startPage();
    void notePageTotals(const TfrBand &band, size_t firstPlaced);
    void fillPageTotals();
    void endPage();
    void newPage();
    bool pageHasBody() const;
    void placeBands(TfrBandType type, Scope scope, Placing placing = Placing::Flowing);
    void placeBand(const TfrBand &band, Scope scope, Placing placing = Placing::Flowing);
    void putAll(Built &built);
    Built build(const TfrBand &band, Scope scope);
    void stretch(Built &built);
    void split(Built built, double bandHeight);
    void put(Placed &object, double top);
    void expandMemo(const TfrView &source, TfrMemoView &memo, BandContext &context);
    QString fieldText(const TfrMemoView *memo, const QString &objectName, int field, const TfrTextTemplate &t,
                      BandContext &context, int key);
    // The host's key for a name, bound once per preparation (-1: not the
    // host's), and the host's value of a key for the current record.
    int hostKey(const QString &name);
    TfrValue hostValue(int key);
    const CompiledText &compiled(const TfrView &source);
    Scope reportScope() const;
    Scope groupScope(int level) const;
    Scope footerScope(int level, int record) const;
    Scope pageScope() const;

    const TfrReport &m_report;
    TfrPreparedPages &m_out;
    const TfrPage *m_page = nullptr;
    TfrPreparedPage *m_current = nullptr;
    double m_y = 0;          // next free position on the current page (mm)
    // Where bands start below the page's header (mm); empty while the
    // header is being placed, when the page has no body yet.
    std::optional<double> m_bodyTop;
    double m_bodyLimit = 0;  // where the page footer begins (mm)
    double m_freshTop = 0;   // where bands start on a page after the first (mm)
    bool m_firstPage = true; // the report title still has to go on
    bool m_inData = false;   // inside the master header..footer run
    int m_line = 0;          // [LINE#]
    QDateTime m_started;
    std::optional<Scope> m_pageRecords; // placed on the current page so far

    // Groups of the current template page: headers outermost first, the
    // footer closing each (or null), the value of each condition per record
    // ("changes" holds, per record, the outermost level whose value differs
    // from the record before), the last record of each level's group, and
    // the first record of the open groups.
    // Record positions below are in the order the records print; m_order
    // maps a position to the host's record number.
    std::vector<int> m_order;
    std::vector<const TfrBand *> m_groupHeaders;
    std::vector<const TfrBand *> m_groupFooters;
    std::vector<int> m_changes;
    std::vector<std::vector<int>> m_groupEnd;
    std::vector<int> m_groupStart;
    int m_openLevels = 0;    // group headers reprinted on a new page

    std::unordered_map<const TfrView *, CompiledText> m_compiled;
    QHash<QString, int> m_hostKeys;
    std::map<std::tuple<const TfrExpression *, int, int, int>, TfrValue> m_totals;

    // Memos whose text holds page numbers to fill in when all pages exist.
    struct PagePatch {
        int page;
        TfrMemoView *memo;
    };
    std::vector<PagePatch> m_patches;
    // Page-header texts with totals, filled in when their page is finished.
    struct PageTotal {
        TfrMemoView *memo;
        const TfrView *source;
        int record; // the host's record current when the header was made
        int line;   // [LINE#] then
    };
    std::vector<PageTotal> m_pageTotals;
};
