/*
 * Draws film numbers from the catalogue reached through the card context. usedRuns turns the films
 * into sorted, merged inclusive runs of numbers in use, and runFree and firstFreeRun answer by
 * binary search over those runs. NextFreeNumber chooses between the gap rule, which looks only at
 * film numbers, and the after-the-highest rule, which uses the runs. A context without settings
 * counts as every switch off.
 */
#include "window/card/TMovieNumbering.h"

#include "core/TMovieList.h"
#include "core/TSettings.h"
#include "core/EConvertError.h"
#include "window/card/TCardContext.h"
#include "window/card/TMovieFrame.h"

#include <QLineEdit>

#include <algorithm>
#include <limits>

namespace {

// Film numbers are worked in qint64 so that sums like first + Disks - 1 or highest + 1 cannot
// overflow before being compared with this limit.
constexpr qint64 MaxNumber = std::numeric_limits<qint32>::max();

bool disksOwnNumbers(const TCardContext &context)
{
    const TSettings *s = context.Options();
    return s && s->ObsoletJedeCD;
}

} // namespace

TMovieNumbering::TMovieNumbering(const TCardContext &context)
    : m_context(context)
{
}

std::vector<TMovieNumbering::Run> TMovieNumbering::usedRuns() const
{
    std::vector<Run> runs;
    const TMovieList *list = m_context.List();
    if (!list)
        return runs;
    const bool perDisk = disksOwnNumbers(m_context);
    runs.reserve(size_t(list->Count()));
    for (const TMoviePtr &m : *list) {
        const qint64 first = m->Nummer;
        // With per-disk numbers, film 10 with 3 disks gives the run (10, 12); a disk count of 0 or
        // less, or per-disk numbers off, gives (10, 10).
        const qint64 last = perDisk && m->Disks > 0 ? first + m->Disks - 1 : first;
        runs.emplace_back(first, last);
    }
    // Pairs sort by first number, then by last, which the merge below relies on.
    std::sort(runs.begin(), runs.end());
    // Merge overlapping and touching runs, so that the number after a run is
    // always free.
    std::vector<Run> merged;
    merged.reserve(runs.size());
    for (const Run &r : runs) {
        // Touching runs join too: (1, 3) and (4, 6) become (1, 6) because 4 <= 3 + 1. The max
        // keeps a run such as (1, 9) intact when (2, 3) follows it.
        if (!merged.empty() && r.first <= merged.back().second + 1)
            merged.back().second = std::max(merged.back().second, r.second);
        else
            merged.push_back(r);
    }
    return merged;
}

bool TMovieNumbering::runFree(const std::vector<Run> &runs, qint64 first, qint64 last)
{
    // The first run that ends at or after first is the only one that can
    // reach into first .. last.
    const auto it = std::lower_bound(runs.begin(), runs.end(), first,
                                     [](const Run &r, qint64 value) { return r.second < value; });
    // Runs before the found one end before first. Example: runs (1, 6), (9, 9) and range 7 .. 8
    // find (9, 9), and 9 > 8 means the range is free.
    return it == runs.end() || it->first > last;
}

qint64 TMovieNumbering::firstFreeRun(const std::vector<Run> &runs, qint64 from, qint64 count)
{
    qint64 candidate = from;
    auto it = std::lower_bound(runs.begin(), runs.end(), candidate,
                               [](const Run &r, qint64 value) { return r.second < value; });
    for (; it != runs.end(); ++it) {
        // Example: runs (1, 6), (9, 9), from 1. With count 2, (1, 6) moves the candidate to 7, and
        // (9, 9) starts after 8, so 7 is returned. With count 3, (9, 9) lies inside 7 .. 9, so the
        // answer is 10.
        if (it->first > candidate + count - 1)
            break;
        candidate = std::max(candidate, it->second + 1);
    }
    return candidate;
}

qint64 TMovieNumbering::effectiveCount(int count) const
{
    if (!disksOwnNumbers(m_context) || count < 1)
        return 1;
    return count;
}

int TMovieNumbering::NextFreeNumber(const TMovieList &list) const
{
    const TSettings *s = m_context.Options();
    if (s && s->FirstAvailable)
        return FirstGapNumber(list);
    return NextAfterMaxNumber(list);
}

int TMovieNumbering::FirstGapNumber(const TMovieList &list) const
{
    // The answer is at most Count + 1, so only numbers up to there matter.
    const int count = list.Count();
    // Among count films at most count of the numbers 1 .. count + 1 are taken, so the loop stops
    // by count + 1. Index 0 is unused. Example: 1, 2, 4 gives 3; an empty list gives 1.
    std::vector<bool> taken(size_t(count) + 2, false);
    for (const TMoviePtr &m : list) {
        if (m->Nummer >= 1 && m->Nummer <= count + 1)
            taken[size_t(m->Nummer)] = true;
    }
    int n = 1;
    while (taken[size_t(n)])
        ++n;
    return n;
}

int TMovieNumbering::NextAfterMaxNumber(const TMovieList &list) const
{
    // Starting at 0 ignores negative numbers. The runs come from the open catalogue, not from
    // list, so a film of 10 with 3 disks of their own makes the answer 13.
    qint64 highest = 0;
    for (const TMoviePtr &m : list)
        highest = std::max<qint64>(highest, m->Nummer);
    const std::vector<Run> runs = usedRuns();
    qint64 n = firstFreeRun(runs, highest + 1, 1);
    // If the highest number is already the limit, the search restarts at 1; if even that finds
    // nothing, the min clamps the result to the limit.
    if (n > MaxNumber)
        n = firstFreeRun(runs, 1, 1);
    return int(std::min(n, MaxNumber));
}

bool TMovieNumbering::IsNumberFree(int number) const
{
    return runFree(usedRuns(), number, number);
}

bool TMovieNumbering::AreNumbersFree(int first, int count) const
{
    // The sum is formed in qint64, so a first near the 32-bit limit does not wrap.
    return runFree(usedRuns(), first, qint64(first) + effectiveCount(count) - 1);
}

int TMovieNumbering::NewCardNumber(const QString &disksText) const
{
    const TSettings *s = m_context.Options();
    if (s && s->Filmnummerierung == 1 && s->ObsoletJedeCD) {
        bool ok = false;
        const int disks = disksText.toInt(&ok, 10);
        // toInt in base 10 rejects empty text and anything that is not a plain integer.
        if (!ok)
            throw EConvertError(QStringLiteral("'%1' ist kein gültiger Integerwert.").arg(disksText));
        // Example: runs (1, 2), (5, 5) and 3 disks: 1 .. 3 and 3 .. 5 are blocked, so 6 is
        // proposed.
        return int(std::min(firstFreeRun(usedRuns(), 1, effectiveCount(disks)), MaxNumber));
    }
    const TMovieList *list = m_context.List();
    if (!list) {
        // Without a catalogue both rules answer 1.
        const TMovieList empty;
        return NextFreeNumber(empty);
    }
    return NextFreeNumber(*list);
}

void TMovieNumbering::bbtNeueNummerClick() const
{
    TMovieFrame *card = m_context.Card;
    if (!card)
        return;
    // Nothing happens without a card. ApplyNewNumber is reached only once NewCardNumber has
    // returned.
    card->DisableNumberBox();
    card->ApplyNewNumber(NewCardNumber(card->edtDisks->text()));
}
