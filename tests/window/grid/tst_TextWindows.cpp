#include "core/Cp1252.h"
#include "window/grid/TFilterCondition.h"
#include "window/grid/TTextWindows.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

// Cells as films keep them: Windows-1252 bytes, or UTF-16 where a character
// has no byte.
struct Cells {
    std::vector<QByteArray> bytes;
    std::vector<QString> wide;
    std::vector<bool> isWide;
    mutable int asked = 0;

    void add(const QString &text)
    {
        const bool narrow = Cp1252::canEncode(text);
        bytes.push_back(narrow ? Cp1252::encode(text) : QByteArray());
        wide.push_back(narrow ? QString() : text);
        isWide.push_back(!narrow);
    }
    int size() const { return int(bytes.size()); }
    TFieldText cell(int row) const
    {
        return isWide[size_t(row)] ? TFieldText(QStringView(wide[size_t(row)]))
                                   : TFieldText(QByteArrayView(bytes[size_t(row)]));
    }
    auto cellOf() const
    {
        return [this](int row) {
            ++asked;
            return cell(row);
        };
    }
};

// Texts around the copies' lengths: empty, shorter than a window, ending
// inside or right after a head, long; the literal near every edge.
QString randomText(QRandomGenerator &rng)
{
    static const QStringList words = {u"Stern"_qs, u"stadt"_qs, u"Ärger"_qs, u"über"_qs, u"ster"_qs, u"Nacht"_qs,
                                      u"sTERNE"_qs, u"Östern"_qs, u"–"_qs, u"€"_qs, u"ſtern"_qs, u"a"_qs, u"s"_qs};
    const int lengths[] = {0, 5, 31, 32, 33, 100, 127, 128, 129, 160, 400};
    const int target = lengths[rng.bounded(int(std::size(lengths)))];
    QString text;
    while (text.size() < target)
        text += words[rng.bounded(int(words.size()))] + (rng.bounded(3) == 0 ? u""_qs : u" "_qs);
    text.truncate(target);
    if (rng.bounded(40) == 0)
        text += u"Звезда"_qs;
    return text;
}

// One search of the grid: the literal grows at its end, at its front or is
// new; only the rows the last search accepted are searched again when it
// grew, as the filter proxy does.
struct SearchStep {
    QString text;
    bool caseSensitive = false;
};

// The windows answer for every row what the whole cell answers, through
// typing, erasing and new words, with and without case.
TEST(TextWindows, FindsWhatASearchOfTheWholeCellFinds)
{
    QRandomGenerator rng(5);
    Cells cells;
    for (int i = 0; i < 3000; ++i)
        cells.add(randomText(rng));
    const std::vector<std::vector<SearchStep>> words = {
        {{u"s"_qs}, {u"st"_qs}, {u"ste"_qs}, {u"ster"_qs}, {u"stern"_qs}, {u"sterne"_qs}},
        // Grown at the front: the last find only bounds where to look.
        {{u"t"_qs}, {u"st"_qs}, {u"ster"_qs}, {u"öster"_qs}, {u"östern"_qs}},
        {{u"a"_qs}, {u"a "_qs}, {u"a s"_qs}, {u"a st"_qs}, {u"a sta"_qs}},
        {{u"€"_qs}, {u"– "_qs}, {u"ä"_qs}, {u"är"_qs}, {u"ärger"_qs}, {u"ärger ü"_qs}},
        {{u"S"_qs, true}, {u"St"_qs, true}, {u"Ste"_qs, true}, {u"Ster"_qs, true}},
        {{u"r"_qs}, {u"rn"_qs}, {u"rne"_qs}, {u"rne "_qs}, {u"rne s"_qs}, {u"rne st"_qs}, {u"rne sta"_qs},
         {u"rne stad"_qs}, {u"rne stadt"_qs}, {u"rne stadt "_qs}, {u"rne stadt s"_qs}},
        {{u"ſ"_qs}, {u"ſt"_qs}},
        {{u"x"_qs}, {u"xy"_qs}},
    };
    TTextWindows windows;
    windows.Prepare(23, cells.size());
    for (int round = 0; round < 2; ++round) {
        for (const auto &word : words) {
            std::vector<qsizetype> lastAt(size_t(cells.size()), 0);
            std::vector<bool> accepted(size_t(cells.size()), true);
            std::optional<SearchStep> last;
            for (const SearchStep &step : word) {
                const TFilterCondition condition(u"=*"_qs + step.text + u'*', step.caseSensitive);
                QString literal, lastLiteral;
                ASSERT_TRUE(condition.ContainsLiteral(literal));
                qsizetype shift = -1;
                if (last) {
                    TFilterCondition(u"=*"_qs + last->text + u'*', last->caseSensitive).ContainsLiteral(lastLiteral);
                    shift = literal.indexOf(lastLiteral);
                }
                for (int row = 0; row < cells.size(); ++row) {
                    if (shift >= 0 && !accepted[size_t(row)])
                        continue;
                    const qsizetype from = shift < 0 ? 0 : std::max<qsizetype>(0, lastAt[size_t(row)] - shift);
                    const qsizetype at = windows.Find(condition, literal.size(), row, from, shift == 0, cells.cellOf());
                    ASSERT_EQ(at, condition.IndexIn(cells.cell(row), 0))
                        << "row " << row << " literal " << step.text.toStdString() << " round " << round;
                    accepted[size_t(row)] = at >= 0;
                    lastAt[size_t(row)] = at;
                }
                last = step;
            }
        }
    }
}

// The point of the copies: once the heads are read, a literal found in them,
// or found again where it was when it grew, needs no film's text.
TEST(TextWindows, ReadsTheFilmOnlyWhereTheCopiesCannotDecide)
{
    Cells cells;
    const QString filler(300, u'x');
    cells.add(u"Ein Stern"_qs + filler);
    cells.add(filler + u" Sterne"_qs + filler);
    cells.add(u"kurz: Sterne"_qs);
    TTextWindows windows;
    windows.Prepare(23, cells.size());

    auto find = [&](const QString &text, int row, qsizetype from, bool grown) {
        const TFilterCondition condition(u"=*"_qs + text + u'*');
        return windows.Find(condition, text.size(), row, from, grown, cells.cellOf());
    };
    // The first search reads every head; the second film's literal lies
    // beyond its head.
    EXPECT_EQ(find(u"st"_qs, 0, 0, false), 4);
    EXPECT_EQ(find(u"st"_qs, 1, 0, false), 301);
    EXPECT_EQ(find(u"st"_qs, 2, 0, false), 6);
    EXPECT_EQ(cells.asked, 4);

    cells.asked = 0;
    EXPECT_EQ(find(u"s"_qs, 0, 0, false), 4);
    EXPECT_EQ(find(u"ste"_qs, 0, 4, true), 4);
    EXPECT_EQ(find(u"ste"_qs, 1, 301, true), 301);
    EXPECT_EQ(find(u"sterne"_qs, 2, 6, true), 6);
    EXPECT_EQ(cells.asked, 0);

    // Gone from the window of a cell that goes on: the film is read.
    EXPECT_EQ(find(u"stex"_qs, 1, 301, true), -1);
    EXPECT_EQ(cells.asked, 1);
    // A cell the head holds whole is decided without its film.
    cells.asked = 0;
    EXPECT_EQ(find(u"sternex"_qs, 2, 6, true), -1);
    EXPECT_EQ(cells.asked, 0);
}

// New rows or another column make the copies anew: nothing of the old
// cells answers for the new ones.
TEST(TextWindows, AnotherColumnOrRowCountStartsAfresh)
{
    Cells before, after;
    before.add(u"Stern"_qs);
    after.add(u"Nacht"_qs);
    after.add(u"Stern"_qs);
    const TFilterCondition stern(u"=*stern*"_qs);
    TTextWindows windows;
    windows.Prepare(23, before.size());
    EXPECT_EQ(windows.Column(), 23);
    EXPECT_EQ(windows.Find(stern, 5, 0, 0, false, before.cellOf()), 0);
    windows.Prepare(23, after.size());
    EXPECT_EQ(windows.Find(stern, 5, 0, 0, false, after.cellOf()), -1);
    windows.Prepare(24, after.size());
    EXPECT_EQ(windows.Column(), 24);
    EXPECT_EQ(windows.Find(stern, 5, 1, 0, false, after.cellOf()), 0);
    windows.Clear();
    EXPECT_EQ(windows.Column(), -1);
    // Without copies every cell is searched where it stands.
    EXPECT_EQ(windows.Find(stern, 5, 1, 0, false, after.cellOf()), 0);
}

} // namespace
