#pragma once
#include <QString>

#include <utility>
#include <vector>

struct TCardContext;
class TMovieFrame;
class TMovieList;

// Numbers for new films and for the card's new-number button.
//
// The numbers in use are the film numbers of the open catalogue and, while
// the "every disk its own number" setting is on, the further numbers their
// disks occupy (number N with D disks holds N .. N+D-1). The rules only avoid
// numbers in use; nothing keeps numbers unique.
//
// Every answer is decided from the sorted runs of numbers in use, so a
// catalogue of many films costs one sort per call, not one walk per
// candidate number.
class TMovieNumbering
{
public:
    explicit TMovieNumbering(const TCardContext &context);

    // The first gap when "first available" is set, else the number after
    // the highest.
    int NextFreeNumber(const TMovieList &list) const;
    // The smallest positive number no film of list carries (disk runs are
    // not counted here).
    int FirstGapNumber(const TMovieList &list) const;
    // The first number above the highest positive number of list that is
    // free in the open catalogue. Should the 32-bit range be used up above
    // it, the smallest free positive number instead.
    int NextAfterMaxNumber(const TMovieList &list) const;
    // Whether number is not in use in the open catalogue.
    bool IsNumberFree(int number) const;
    // Whether first .. first+count-1 are all free; count is taken as 1 when
    // it is below 1 or while disks do not occupy numbers of their own.
    bool AreNumbersFree(int first, int count) const;

    // The number the card's new-number button proposes. In filling mode
    // with numbers per disk: the first run 1, 2, 3, ... free for the disk
    // count typed on the card (EConvertError when that text is no decimal
    // integer); otherwise NextFreeNumber of the open catalogue.
    int NewCardNumber(const QString &disksText) const;
    // The button itself: disables the number box, draws the number and puts
    // it on the card. On a conversion error the box stays disabled with its
    // old number and the error travels on.
    void bbtNeueNummerClick() const;

private:
    using Run = std::pair<qint64, qint64>; // first and last number, inclusive

    // The merged, ascending runs of numbers in use in the open catalogue.
    std::vector<Run> usedRuns() const;
    static bool runFree(const std::vector<Run> &runs, qint64 first, qint64 last);
    // The first n >= from with n .. n+count-1 free; beyond the 32-bit range
    // when no such run exists inside it.
    static qint64 firstFreeRun(const std::vector<Run> &runs, qint64 from, qint64 count);
    qint64 effectiveCount(int count) const;

    const TCardContext &m_context;
};
