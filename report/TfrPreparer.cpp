#include "report/TfrPreparer.h"

#include "report/TfrBand.h"
#include "report/TfrError.h"
#include "report/TfrMemoView.h"
#include "report/TfrPage.h"
#include "report/TfrPreparedPages.h"
#include "report/TfrReport.h"
#include "report/TfrTextTemplate.h"
#include "report/TfrUserDataset.h"

#include <QHash>

#include <algorithm>

namespace {
// Stand-ins for page numbers while a band is laid out: the page a band lands
// on and the total are known only later. Noncharacters never appear in text
// read from templates or hosts in practice.
const QChar kPageMark(0xFDD0);
const QChar kTotalMark(0xFDD1);

// Tolerance for bands that fill a page exactly.
constexpr double kEps = 1e-6;
// A band split over more pages than this is a broken template, not a report.
constexpr int kMaxSplitPages = 10000;

double bandsHeight(const TfrPage &page, TfrBandType type)
{
    double h = 0;
    for (int i = 0; i < page.BandCount(); ++i)
        if (page.Band(i)->Type == type)
            h += qMax(0.0, page.Band(i)->Height);
    return h;
}
} // namespace

class TfrPreparer::BandContext final : public TfrExpressionContext
{
public:
    BandContext(TfrPreparer &preparer, Scope scope) : scope(scope), m_preparer(preparer) {}

    const Scope scope;
    bool pageMarks = false;

    TfrValue Variable(const QString &name) override { return m_preparer.variable(name, *this); }
    TfrValue Aggregate(const TfrExpression &expr, int node) override { return m_preparer.aggregate(expr, node, *this); }
    QDateTime Now() override { return m_preparer.m_started; }

private:
    TfrPreparer &m_preparer;
};

TfrPreparer::TfrPreparer(const TfrReport &report, TfrPreparedPages &out)
    : m_report(report), m_out(out), m_started(QDateTime::currentDateTime())
{
}

TfrPreparer::~TfrPreparer() = default;

void TfrPreparer::Run()
{
    m_out.Clear();
    m_patches.clear();
    m_pageTotals.clear();
    for (int i = 0; i < m_report.PageCount(); ++i)
        runPage(*m_report.Page(i));
    const QString total = QString::number(m_out.Count());
    for (const PagePatch &p : m_patches) {
        const QString page = QString::number(p.page + 1);
        for (QString &line : p.memo->Memo) {
            line.replace(kPageMark, page);
            line.replace(kTotalMark, total);
        }
    }
}

void TfrPreparer::runPage(const TfrPage &page)
{
    m_page = &page;
    m_inData = false;
    m_line = 0;
    m_firstPage = true;
    m_openLevels = 0;
    m_totals.clear();
    m_freshTop = page.ContentRect().top() + bandsHeight(page, TfrBandType::PageHeader);
    startPage();

    TfrUserDataset *ds = m_report.Dataset();
    if (ds && ds->RecordCount() > 0)
        runRecords(ds->RecordCount());

    placeBands(TfrBandType::ReportSummary, reportScope());
    endPage();
    m_page = nullptr;
}

void TfrPreparer::runRecords(int count)
{
    prepareGroups(count);
    const int levels = int(m_groupHeaders.size());
    m_inData = true;
    gotoRecord(0);
    placeBands(TfrBandType::MasterHeader, reportScope());
    for (int r = 0; r < count; ++r) {
        gotoRecord(r);
        for (int level = r == 0 ? 0 : m_changes[size_t(r)]; level < levels; ++level)
            openGroup(level, r);
        ++m_line;
        placeBands(TfrBandType::MasterData, levels ? groupScope(levels - 1) : reportScope());
        if (m_pageRecords)
            m_pageRecords->last = r;
        else
            m_pageRecords = Scope{r, r};
        // Close the groups that end here, innermost first.
        const int closeFrom = r + 1 < count ? m_changes[size_t(r) + 1] : 0;
        for (int level = levels - 1; level >= closeFrom; --level) {
            m_openLevels = level;
            if (const TfrBand *footer = m_groupFooters[size_t(level)])
                placeBand(*footer, footerScope(level, r));
        }
    }
    // Footers and the summary still see a record, not one past the end.
    gotoRecord(count - 1);
    placeBands(TfrBandType::MasterFooter, reportScope());
    m_inData = false;
}

void TfrPreparer::prepareGroups(int count)
{
    m_groupHeaders.clear();
    m_groupFooters.clear();
    std::vector<const TfrBand *> footers;
    for (int i = 0; i < m_page->BandCount(); ++i) {
        const TfrBand *b = m_page->Band(i);
        if (b->Type == TfrBandType::GroupHeader)
            m_groupHeaders.push_back(b);
        else if (b->Type == TfrBandType::GroupFooter)
            footers.push_back(b);
    }
    const int levels = int(m_groupHeaders.size());
    m_order.resize(size_t(count));
    for (int r = 0; r < count; ++r)
        m_order[size_t(r)] = r;
    // The last footer closes the outermost group.
    for (int level = 0; level < levels; ++level) {
        const int k = int(footers.size()) - 1 - level;
        m_groupFooters.push_back(k >= 0 ? footers[size_t(k)] : nullptr);
    }
    m_changes.assign(size_t(count), levels);
    m_groupEnd.assign(size_t(levels), std::vector<int>(size_t(count), count - 1));
    m_groupStart.assign(size_t(levels), 0);
    if (levels == 0)
        return;

    std::vector<std::shared_ptr<const TfrExpression>> conditions;
    for (const TfrBand *h : m_groupHeaders) {
        if (h->Condition.trimmed().isEmpty()) {
            conditions.push_back(nullptr);
            continue;
        }
        auto e = TfrExpression::Parse(h->Condition);
        if (!e)
            throw TfrError(QStringLiteral("Fehler in der Gruppenbedingung \"%1\": %2").arg(h->Condition.left(200), e.Reason()));
        conditions.push_back(std::move(*e));
    }
    TfrUserDataset *ds = m_report.Dataset();
    BandContext context(*this, reportScope());
    std::vector<std::vector<QString>> keys(static_cast<size_t>(levels), std::vector<QString>(static_cast<size_t>(count)));
    // Sorting compares the values themselves, so dates sort as dates.
    std::vector<std::vector<TfrValue>> values(static_cast<size_t>(levels));
    for (int level = 0; level < levels; ++level)
        if (m_groupHeaders[size_t(level)]->SortRecords)
            values[size_t(level)].resize(size_t(count));
    for (int r = 0; r < count; ++r) {
        ds->SetRecNo(r);
        for (int level = 0; level < levels; ++level)
            if (const auto &c = conditions[size_t(level)]) {
                TfrValue v = c->Evaluate(context);
                keys[size_t(level)][size_t(r)] = v.ToText();
                if (!values[size_t(level)].empty())
                    values[size_t(level)][size_t(r)] = std::move(v);
            }
    }
    sortByGroups(keys, values, count);
    for (int r = 1; r < count; ++r) {
        int changed = levels;
        for (int level = 0; level < levels && changed == levels; ++level)
            if (keys[size_t(level)][size_t(m_order[size_t(r)])] != keys[size_t(level)][size_t(m_order[size_t(r) - 1])])
                changed = level;
        m_changes[size_t(r)] = changed;
    }
    if (count > 0)
        m_changes[0] = 0;
    for (int level = 0; level < levels; ++level)
        for (int r = count - 2; r >= 0; --r)
            if (m_changes[size_t(r) + 1] > level)
                m_groupEnd[size_t(level)][size_t(r)] = m_groupEnd[size_t(level)][size_t(r) + 1];
            else
                m_groupEnd[size_t(level)][size_t(r)] = r;
}

// Records in the order of the values of the group headers that ask for it
// (outer ones first), each group keeping the order the host gave: numbers
// as numbers ("9" before "10"), then dates, then texts in alphabetical order,
// as expressions compare them (TfrValue::Compare).
void TfrPreparer::sortByGroups(const std::vector<std::vector<QString>> &keys,
                               const std::vector<std::vector<TfrValue>> &values, int count)
{
    std::vector<std::vector<int>> ranks;
    for (size_t level = 0; level < m_groupHeaders.size(); ++level) {
        if (!m_groupHeaders[level]->SortRecords)
            continue;
        // One representative record per distinct key, sorted once.
        QHash<QString, int> first;
        std::vector<int> distinct;
        for (int r = 0; r < count; ++r)
            if (!first.contains(keys[level][size_t(r)])) {
                first.insert(keys[level][size_t(r)], r);
                distinct.push_back(r);
            }
        // Numbers, then dates, then texts: Compare alone would not be a
        // strict order over mixed values ("2" < "10" < "1a" < "2").
        const std::vector<TfrValue> &v = values[level];
        const auto kind = [](const TfrValue &x) {
            double n = 0;
            return x.ToWholeNumber(n) ? 0 : x.IsDateLike() ? 1 : 2;
        };
        std::stable_sort(distinct.begin(), distinct.end(), [&](int a, int b) {
            const TfrValue &x = v[size_t(a)], &y = v[size_t(b)];
            const int ka = kind(x), kb = kind(y);
            if (ka != kb)
                return ka < kb;
            return TfrValue::Compare(x, y) < 0;
        });
        QHash<QString, int> rankOf;
        for (size_t i = 0; i < distinct.size(); ++i)
            rankOf.insert(keys[level][size_t(distinct[i])], int(i));
        std::vector<int> rank(static_cast<size_t>(count));
        for (int r = 0; r < count; ++r)
            rank[size_t(r)] = rankOf.value(keys[level][size_t(r)]);
        ranks.push_back(std::move(rank));
    }
    if (ranks.empty())
        return;
    std::stable_sort(m_order.begin(), m_order.end(), [&](int a, int b) {
        for (const auto &rank : ranks)
            if (rank[size_t(a)] != rank[size_t(b)])
                return rank[size_t(a)] < rank[size_t(b)];
        return false;
    });
}

void TfrPreparer::gotoRecord(int position)
{
    m_report.Dataset()->SetRecNo(position >= 0 && position < int(m_order.size()) ? m_order[size_t(position)]
                                                                                : position);
}

void TfrPreparer::openGroup(int level, int record)
{
    m_groupStart[size_t(level)] = record;
    m_openLevels = level;
    const TfrBand &header = *m_groupHeaders[size_t(level)];
    if (header.StartNewPage && record > 0 && pageHasBody())
        newPage();
    else if (pageHasBody()) {
        // A heading never stays alone at the foot of a page: it moves on
        // with its whole group when that is to be kept together and fits
        // on a page, else with the group's first line.
        const double capacity = m_bodyLimit - m_freshTop;
        double need = header.KeepTogether ? measureGroup(level, record) : capacity + 1;
        if (need > capacity + kEps)
            need = measureLead(level, record);
        if (m_y + need > m_bodyLimit + kEps && need <= capacity + kEps)
            newPage();
    }
    placeBand(header, groupScope(level));
    m_openLevels = level + 1;
}

// The height of a group from its header to its footer, built as it would
// print; stops counting once it is taller than a page, where keeping it
// together is no longer possible anyway.
double TfrPreparer::measureGroup(int level, int record)
{
    const int levels = int(m_groupHeaders.size());
    const int last = m_groupEnd[size_t(level)][size_t(record)];
    const double capacity = m_bodyLimit - m_freshTop;
    const std::vector<int> savedStart = m_groupStart;
    double total = 0;
    for (int r = record; r <= last && total <= capacity + kEps; ++r) {
        gotoRecord(r);
        for (int l = r == record ? level : qMax(level, m_changes[size_t(r)]); l < levels; ++l) {
            m_groupStart[size_t(l)] = r;
            total += build(*m_groupHeaders[size_t(l)], groupScope(l)).height;
        }
        for (int i = 0; i < m_page->BandCount(); ++i)
            if (m_page->Band(i)->Type == TfrBandType::MasterData)
                total += build(*m_page->Band(i), levels ? groupScope(levels - 1) : reportScope()).height;
        const int closeFrom = r == last ? level : qMax(level, m_changes[size_t(r) + 1]);
        for (int l = levels - 1; l >= closeFrom; --l)
            if (const TfrBand *footer = m_groupFooters[size_t(l)])
                total += build(*footer, footerScope(l, r)).height;
    }
    m_groupStart = savedStart;
    gotoRecord(record);
    return total;
}

// The height of the headers that open at record from level inwards and of
// the record's data band: what a heading needs below it on its page.
double TfrPreparer::measureLead(int level, int record)
{
    const int levels = int(m_groupHeaders.size());
    const std::vector<int> savedStart = m_groupStart;
    double total = 0;
    for (int l = level; l < levels; ++l) {
        m_groupStart[size_t(l)] = record;
        total += build(*m_groupHeaders[size_t(l)], groupScope(l)).height;
    }
    for (int i = 0; i < m_page->BandCount(); ++i)
        if (m_page->Band(i)->Type == TfrBandType::MasterData)
            total += build(*m_page->Band(i), groupScope(levels - 1)).height;
    m_groupStart = savedStart;
    return total;
}

void TfrPreparer::startPage()
{
    m_current = m_out.AddPage(*m_page);
    const QRectF content = m_page->ContentRect();
    m_y = content.top();
    m_bodyLimit = content.bottom() - bandsHeight(*m_page, TfrBandType::PageFooter);
    m_pageRecords.reset();
    m_bodyTop.reset();
    // Title and page header always go on, fitting or not.
    if (m_firstPage) {
        m_firstPage = false;
        placeBands(TfrBandType::ReportTitle, reportScope(), Placing::Fixed);
    }
    for (int i = 0; i < m_page->BandCount(); ++i)
        if (const TfrBand *b = m_page->Band(i); b->Type == TfrBandType::PageHeader) {
            const size_t before = m_current->Objects.size();
            placeBand(*b, pageScope(), Placing::Fixed);
            notePageTotals(*b, before);
        }
    if (m_inData) {
        for (int i = 0; i < m_page->BandCount(); ++i) {
            const TfrBand *b = m_page->Band(i);
            if (b->Type == TfrBandType::MasterHeader && b->ReprintOnNewPage)
                placeBand(*b, reportScope(), Placing::Fixed);
        }
        for (int level = 0; level < m_openLevels; ++level)
            if (m_groupHeaders[size_t(level)]->ReprintOnNewPage)
                placeBand(*m_groupHeaders[size_t(level)], groupScope(level), Placing::Fixed);
    }
    m_bodyTop = m_y;
}

// A page header is placed before the films of its page are known; texts of
// it that hold totals are noted with the record they were made for and
// filled in by endPage, the way page numbers are filled in at the end.
void TfrPreparer::notePageTotals(const TfrBand &band, size_t firstPlaced)
{
    const TfrUserDataset *ds = m_report.Dataset();
    for (int i = 0; i < band.ObjectCount() && firstPlaced + size_t(i) < m_current->Objects.size(); ++i) {
        const TfrView *src = band.Object(i);
        if (src->Kind() != TfrViewKind::Memo)
            continue;
        const auto &lines = compiled(*src).lines;
        const bool totals = std::any_of(lines.begin(), lines.end(), [](const TfrTextTemplate &t) {
            return std::any_of(t.Fields().begin(), t.Fields().end(),
                               [](const TfrTextTemplate::Field &f) { return f.expr && f.expr->HasAggregates(); });
        });
        if (totals)
            m_pageTotals.push_back({static_cast<TfrMemoView *>(m_current->Objects[firstPlaced + size_t(i)].get()), src,
                                    ds ? ds->RecNo() : -1, m_line});
    }
}

void TfrPreparer::fillPageTotals()
{
    TfrUserDataset *ds = m_report.Dataset();
    const int savedRecord = ds ? ds->RecNo() : -1;
    const int savedLine = m_line;
    for (const PageTotal &t : m_pageTotals) {
        if (ds)
            ds->SetRecNo(t.record);
        m_line = t.line;
        std::unique_ptr<TfrView> fresh = t.source->Clone();
        if (m_report.OnEnterRect)
            m_report.OnEnterRect(t.source->Memo, fresh.get());
        if (fresh->Kind() != TfrViewKind::Memo)
            continue;
        BandContext context(*this, pageScope());
        expandMemo(*t.source, *static_cast<TfrMemoView *>(fresh.get()), context);
        // Page numbers in it are already noted for the end (put()).
        t.memo->Memo = fresh->Memo;
    }
    m_pageTotals.clear();
    if (ds)
        ds->SetRecNo(savedRecord);
    m_line = savedLine;
}

void TfrPreparer::endPage()
{
    fillPageTotals();
    m_y = m_page->ContentRect().bottom() - bandsHeight(*m_page, TfrBandType::PageFooter);
    placeBands(TfrBandType::PageFooter, pageScope(), Placing::Fixed);
}

void TfrPreparer::newPage()
{
    endPage();
    startPage();
}

bool TfrPreparer::pageHasBody() const
{
    return m_bodyTop && m_y > *m_bodyTop + kEps;
}

void TfrPreparer::placeBands(TfrBandType type, Scope scope, Placing placing)
{
    for (int i = 0; i < m_page->BandCount(); ++i) {
        const TfrBand *b = m_page->Band(i);
        if (b->Type == type)
            placeBand(*b, scope, placing);
    }
}

void TfrPreparer::placeBand(const TfrBand &band, Scope scope, Placing placing)
{
    Built built = build(band, scope);
    if (placing == Placing::Fixed || m_y + built.height <= m_bodyLimit + kEps) {
        putAll(built);
        return;
    }
    // The next page; built again there, as page numbers and page totals
    // change with it.
    if (pageHasBody()) {
        newPage();
        built = build(band, scope);
        if (m_y + built.height <= m_bodyLimit + kEps) {
            putAll(built);
            return;
        }
    }
    const double height = built.height;
    split(std::move(built), height);
}

void TfrPreparer::putAll(Built &built)
{
    for (Placed &p : built.objects)
        put(p, m_y);
    m_y += built.height;
}

// Places a band taller than the rest of an empty page piece by piece: what
// lies above the cut goes on this page, a text crossing it is split between
// lines, and the rest moves up to continue below the next page's header.
void TfrPreparer::split(Built built, double bandHeight)
{
    std::vector<Placed> rest = std::move(built.objects);
    double remaining = bandHeight;
    for (int pages = 0; !rest.empty(); ++pages) {
        if (pages > kMaxSplitPages)
            throw TfrError(QStringLiteral("Ein Band ergibt mehr als %1 Seiten.").arg(kMaxSplitPages));
        const double avail = m_bodyLimit - m_y;
        const bool fresh = !pageHasBody();
        if (avail <= kEps) {
            if (fresh) { // a page without room at all: nothing would ever fit
                for (Placed &p : rest)
                    put(p, m_y);
                m_y += remaining;
                return;
            }
            newPage();
            continue;
        }
        std::vector<Placed> next;
        for (Placed &p : rest) {
            QRectF r = p.view->Rect;
            if (r.bottom() <= avail + kEps) {
                put(p, m_y);
                continue;
            }
            if (r.top() >= avail - kEps) {
                p.view->Rect.moveTop(r.top() - avail);
                next.push_back(std::move(p));
                continue;
            }
            QString head, tail;
            if (p.view->Kind() == TfrViewKind::Memo
                && static_cast<TfrMemoView *>(p.view.get())->TextHeight() <= avail - r.top() + kEps) {
                // A fixed-size text box whose text fits above the cut.
                p.view->Rect.setHeight(avail - r.top());
                put(p, m_y);
            } else if (p.view->Kind() == TfrViewKind::Memo
                && static_cast<TfrMemoView *>(p.view.get())->SplitAt(avail - r.top(), head, tail)) {
                Placed second{p.view->Clone(), p.patched};
                auto *first = static_cast<TfrMemoView *>(p.view.get());
                first->Memo = QStringList{head};
                first->Rect.setHeight(avail - r.top());
                auto *rest2 = static_cast<TfrMemoView *>(second.view.get());
                rest2->Memo = QStringList{tail};
                rest2->Rect.moveTop(0);
                rest2->Rect.setHeight(qMax(r.bottom() - avail, rest2->TextHeight()));
                put(p, m_y);
                next.push_back(std::move(second));
            } else if (fresh && r.top() <= kEps) {
                // Taller than a page and not divisible (a picture, a text
                // whose first line does not fit): it goes on as it is.
                put(p, m_y);
            } else {
                p.view->Rect.moveTop(0);
                next.push_back(std::move(p));
            }
        }
        rest = std::move(next);
        if (rest.empty()) {
            m_y += qMin(remaining, avail);
            return;
        }
        remaining = qMax(remaining - avail, 0.0);
        for (const Placed &p : rest)
            remaining = qMax(remaining, p.view->Rect.bottom());
        // A strip of the band without objects is a page of it all the same:
        // what lies below keeps its place on the page it belongs to. Every
        // pass moves the rest up by avail > 0, so this ends.
        newPage();
    }
}

void TfrPreparer::put(Placed &object, double top)
{
    object.view->Rect.translate(m_page->ContentRect().left(), top);
    if (object.patched)
        m_patches.push_back({m_out.Count() - 1, static_cast<TfrMemoView *>(object.view.get())});
    m_current->Objects.push_back(std::move(object.view));
}

TfrPreparer::Built TfrPreparer::build(const TfrBand &band, Scope scope)
{
    BandContext context(*this, scope);
    Built built;
    built.objects.reserve(size_t(band.ObjectCount()));
    for (int i = 0; i < band.ObjectCount(); ++i) {
        const TfrView *src = band.Object(i);
        Placed placed{src->Clone(), false};
        if (m_report.OnEnterRect)
            m_report.OnEnterRect(src->Memo, placed.view.get());
        if (placed.view->Kind() == TfrViewKind::Memo) {
            context.pageMarks = false;
            expandMemo(*src, *static_cast<TfrMemoView *>(placed.view.get()), context);
            placed.patched = context.pageMarks;
        }
        built.objects.push_back(std::move(placed));
    }
    stretch(built);
    built.height = qMax(0.0, band.Height);
    for (const Placed &p : built.objects)
        built.height = qMax(built.height, p.view->Rect.bottom());
    return built;
}

// Stretched texts grow to their text; whatever lies below a grown text
// moves down by as much, so a long description pushes the rest of a card.
void TfrPreparer::stretch(Built &built)
{
    for (size_t i = 0; i < built.objects.size(); ++i) {
        TfrView *v = built.objects[i].view.get();
        if (v->Kind() != TfrViewKind::Memo || !static_cast<TfrMemoView *>(v)->Stretched)
            continue;
        const double need = static_cast<TfrMemoView *>(v)->TextHeight();
        const double grow = need - v->Rect.height();
        if (grow <= kEps)
            continue;
        const double oldBottom = v->Rect.bottom();
        v->Rect.setHeight(need);
        for (size_t k = 0; k < built.objects.size(); ++k)
            if (k != i && built.objects[k].view->Rect.top() >= oldBottom - kEps)
                built.objects[k].view->Rect.translate(0, grow);
    }
}

const TfrPreparer::CompiledText &TfrPreparer::compiled(const TfrView &source)
{
    auto it = m_compiled.find(&source);
    if (it == m_compiled.end()) {
        CompiledText text;
        text.lines.reserve(size_t(source.Memo.size()));
        for (const QString &line : source.Memo) {
            const TfrTextTemplate &t = text.lines.emplace_back(line);
            std::vector<int> keys(t.Fields().size(), -1);
            for (size_t f = 0; f < keys.size(); ++f)
                keys[f] = hostKey(t.Fields()[f].content);
            text.hostKeys.push_back(std::move(keys));
        }
        it = m_compiled.emplace(&source, std::move(text)).first;
    }
    return it->second;
}

int TfrPreparer::hostKey(const QString &name)
{
    if (name.isEmpty() || !m_report.OnBindValue)
        return -1;
    const auto it = m_hostKeys.constFind(name);
    if (it != m_hostKeys.cend())
        return *it;
    return *m_hostKeys.insert(name, m_report.OnBindValue(name));
}

TfrValue TfrPreparer::hostValue(int key)
{
    TfrValue v;
    if (key >= 0 && m_report.OnGetValue)
        m_report.OnGetValue(key, v);
    return v;
}

void TfrPreparer::expandMemo(const TfrView &source, TfrMemoView &memo, BandContext &context)
{
    // The hook may have changed the copy's lines; those are expanded as they
    // are, only the template's own lines come from the cache.
    if (memo.Memo != source.Memo) {
        for (QString &line : memo.Memo)
            if (line.contains(QLatin1Char('['))) {
                const TfrTextTemplate t(line);
                QString out;
                for (const auto &part : t.Parts())
                    out += part.literal
                           + (part.field >= 0 ? fieldText(&memo, memo.Name, part.field, t, context,
                                                          hostKey(t.Fields()[size_t(part.field)].content))
                                              : QString());
                line = out;
            }
        return;
    }
    const CompiledText &text = compiled(source);
    for (size_t i = 0; i < text.lines.size(); ++i) {
        const TfrTextTemplate &t = text.lines[i];
        if (!t.HasFields())
            continue;
        const std::vector<int> &keys = text.hostKeys[i];
        // A line that is one field alone ("[Titel]", most of a list) takes
        // the value's string as it is, without copying it into a new one.
        QString out;
        for (const auto &part : t.Parts()) {
            out += part.literal;
            if (part.field >= 0) {
                QString value = fieldText(&memo, source.Name, part.field, t, context, keys[size_t(part.field)]);
                if (out.isEmpty())
                    out = std::move(value);
                else
                    out += value;
            }
        }
        memo.Memo[qsizetype(i)] = std::move(out);
    }
}

QString TfrPreparer::fieldText(const TfrMemoView *memo, const QString &objectName, int index,
                               const TfrTextTemplate &t, BandContext &context, int key)
{
    const TfrTextTemplate::Field &f = t.Fields()[size_t(index)];
    if (f.content.isEmpty())
        return QString();
    auto show = [memo](const TfrValue &v) { return memo ? memo->ShowValue(v) : v.ToText(); };
    if (const TfrValue v = hostValue(key); v.type() != TfrValue::Type::Empty)
        return show(v);
    if (f.content == QLatin1String("PAGE#")) {
        context.pageMarks = true;
        return QString(kPageMark);
    }
    if (f.content == QLatin1String("TOTALPAGES")) {
        context.pageMarks = true;
        return QString(kTotalMark);
    }
    if (f.content == QLatin1String("LINE#") || f.content == QLatin1String("DATE") || f.content == QLatin1String("TIME"))
        return show(variable(f.content, context));
    if (f.expr)
        return f.simpleName ? QString() : show(f.expr->Evaluate(context));
    if (f.plainName)
        return QString();
    throw TfrError(TfrTextTemplate::FieldError(objectName, f));
}

QString TfrPreparer::Expand(const QString &text)
{
    const TfrTextTemplate t(text);
    BandContext context(*this, Scope{});
    QString out;
    for (const auto &part : t.Parts())
        out += part.literal
               + (part.field >= 0
                      ? fieldText(nullptr, QString(), part.field, t, context, hostKey(t.Fields()[size_t(part.field)].content))
                      : QString());
    return out;
}

TfrValue TfrPreparer::variable(const QString &name, BandContext &context)
{
    if (TfrValue v = hostValue(hostKey(name)); v.type() != TfrValue::Type::Empty)
        return v;
    if (name == QLatin1String("PAGE#"))
        return TfrValue::FromNumber(m_out.Count());
    if (name == QLatin1String("TOTALPAGES")) {
        // Known only at the end: usable as text, not in arithmetic.
        context.pageMarks = true;
        return TfrValue::FromText(QString(kTotalMark));
    }
    if (name == QLatin1String("LINE#"))
        return TfrValue::FromNumber(m_line);
    if (name == QLatin1String("DATE"))
        return TfrValue::FromDate(m_started.date());
    if (name == QLatin1String("TIME"))
        return TfrValue::FromTime(m_started.time());
    return {};
}

TfrValue TfrPreparer::aggregate(const TfrExpression &expr, int node, BandContext &context)
{
    const Scope scope = context.scope;
    const auto key = std::make_tuple(&expr, node, scope.first, scope.last);
    if (auto it = m_totals.find(key); it != m_totals.end())
        return it->second;
    TfrAggregate total(expr.AggregateOf(node));
    const int arg = expr.AggregateArgument(node);
    if (TfrUserDataset *ds = m_report.Dataset(); ds && scope.last >= scope.first) {
        const int saved = ds->RecNo();
        for (int r = scope.first; r <= scope.last; ++r) {
            gotoRecord(r);
            if (arg < 0)
                total.AddRecord();
            else
                total.Add(expr.EvaluateNode(arg, context));
        }
        ds->SetRecNo(saved);
    }
    const TfrValue result = total.Result();
    m_totals.emplace(key, result);
    return result;
}

TfrPreparer::Scope TfrPreparer::reportScope() const
{
    const TfrUserDataset *ds = m_report.Dataset();
    return {0, ds ? ds->RecordCount() - 1 : -1};
}

TfrPreparer::Scope TfrPreparer::groupScope(int level) const
{
    const int first = m_groupStart[size_t(level)];
    return {first, m_groupEnd[size_t(level)][size_t(first)]};
}

TfrPreparer::Scope TfrPreparer::footerScope(int level, int record) const
{
    return {m_groupStart[size_t(level)], record};
}

TfrPreparer::Scope TfrPreparer::pageScope() const
{
    // No record yet: an empty scope (a total of nothing), never record -1.
    return m_pageRecords.value_or(Scope{});
}
