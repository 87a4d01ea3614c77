/*
 * Checks how the numbering helper draws new film numbers from a catalogue, which numbers and runs
 * of numbers count as in use, and what the new-number button writes onto the card. Each test
 * builds a fresh CardFixture, sets the settings it needs and adds films with a number and a disk
 * count. It then queries f.numbering against f.list or another list, or presses the button. Two
 * parameterised tables list the expected first-gap and after-highest numbers for several
 * catalogues, and the button's result for several combinations of settings.
 */
#include "CardFixture.h"

#include "core/EConvertError.h"

#include <QLineEdit>
#include <QCheckBox>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <limits>

namespace {

// One catalogue entry of a case: the film number and how many disks it spans, both passed to
// addFilm.
struct Film {
    int number;
    int disks;
};

// One row of the NewNumbers table; name becomes the test's suffix and perDisk is copied into
// ObsoletJedeCD.
struct NumberCase {
    const char *name;
    std::vector<Film> films;
    bool perDisk;
    int firstGap;      // FirstGapNumber, also NextFreeNumber with FirstAvailable on
    int afterHighest;  // NextAfterMaxNumber, also NextFreeNumber with it off
};

class NewNumbers : public ::testing::TestWithParam<NumberCase>
{
};

} // namespace

// Films are added in table order, so the Unsorted and SharedNumbers rows check that neither rule
// depends on insertion order or on numbers being distinct.
TEST_P(NewNumbers, FollowTheGapAndTheHighestNumberRules)
{
    const NumberCase &c = GetParam();
    CardFixture f;
    f.settings.ObsoletJedeCD = c.perDisk;
    for (const Film &film : c.films)
        f.addFilm(film.number, QString(), film.disks);

    EXPECT_EQ(f.numbering.FirstGapNumber(f.list), c.firstGap);
    EXPECT_EQ(f.numbering.NextAfterMaxNumber(f.list), c.afterHighest);
    // FirstAvailable is flipped on the same fixture, so both NextFreeNumber calls see exactly the
    // same catalogue.
    f.settings.FirstAvailable = true;
    EXPECT_EQ(f.numbering.NextFreeNumber(f.list), c.firstGap);
    f.settings.FirstAvailable = false;
    EXPECT_EQ(f.numbering.NextFreeNumber(f.list), c.afterHighest);
}

// DiskRunBeyondHighest as a worked case: with disk numbers counting, film 5 with 3 disks holds 5,
// 6 and 7, so after-highest is 8, while the gap rule sees only 1 and 5 and returns 2.
// OnlyNonPositive shows that 0 and -4 are ignored. NoRoomAboveHighest holds INT_MAX, so nothing
// lies above it and the expected after-highest result falls back to the first gap, 2.
INSTANTIATE_TEST_SUITE_P(
    Catalogues, NewNumbers,
    ::testing::Values(
        NumberCase{"Empty", {}, false, 1, 1},
        NumberCase{"GapAtThree", {{1, 0}, {2, 0}, {5, 0}}, false, 3, 6},
        NumberCase{"GapAtOne", {{2, 0}, {3, 0}}, false, 1, 4},
        // The gap rule ignores disk runs, the highest-number rule does not.
        NumberCase{"DisksOccupyNumbers", {{1, 3}, {5, 1}}, true, 2, 6},
        NumberCase{"DiskRunBeyondHighest", {{5, 3}, {1, 1}}, true, 2, 8},
        NumberCase{"DisksIgnoredWhenOff", {{5, 3}, {1, 1}}, false, 2, 6},
        NumberCase{"OnlyNonPositive", {{0, 0}, {-4, 0}}, false, 1, 1},
        NumberCase{"Unsorted", {{4, 0}, {1, 0}, {3, 0}, {2, 0}}, false, 5, 5},
        NumberCase{"SharedNumbers", {{1, 0}, {1, 0}, {2, 0}}, false, 3, 3},
        NumberCase{"NoRoomAboveHighest",
                   {{1, 0}, {std::numeric_limits<int>::max(), 0}}, false, 2, 2}),
    [](const auto &info) { return std::string(info.param.name); });

// The two rules read different lists: the maximum comes from the list passed in, while numbers
// used in the catalogue are still skipped.
TEST(MovieNumbering, HighestNumberComesFromTheGivenListFreeFromTheCatalogue)
{
    CardFixture f;
    f.addFilm(3);
    f.addFilm(4);
    TMovieList other;
    auto m = std::make_shared<TMovie>();
    m->Nummer = 2;
    other.Add(m);
    // 3 and 4 are in use in the catalogue, so after 2 comes 5.
    EXPECT_EQ(f.numbering.NextAfterMaxNumber(other), 5);
    // The gap rule searches the passed list, where 1 is missing; 1 is also unused in the
    // catalogue, which holds only 3 and 4.
    EXPECT_EQ(f.numbering.FirstGapNumber(other), 1);
}

// With ObsoletJedeCD on, film 1 with 2 disks holds 1 and 2, film 4 holds 4, and film 10 still
// holds 10 with 0 disks.
TEST(MovieNumbering, NumbersInUseIncludeDiskRunsOnlyWhenDisksCount)
{
    CardFixture f;
    f.addFilm(1, QString(), 2);
    f.addFilm(4, QString(), 1);
    f.addFilm(10, QString(), 0);

    f.settings.ObsoletJedeCD = false;
    EXPECT_FALSE(f.numbering.IsNumberFree(1));
    EXPECT_TRUE(f.numbering.IsNumberFree(2));
    // 0 counts as free because no film carries it.
    EXPECT_TRUE(f.numbering.IsNumberFree(0));
    EXPECT_FALSE(f.numbering.IsNumberFree(10));
    // Without disk numbers a run counts as its first number only.
    EXPECT_TRUE(f.numbering.AreNumbersFree(2, 5));

    f.settings.ObsoletJedeCD = true;
    EXPECT_FALSE(f.numbering.IsNumberFree(2));
    EXPECT_TRUE(f.numbering.IsNumberFree(3));
    EXPECT_TRUE(f.numbering.IsNumberFree(11));
    // A run of 2 from 3 covers 3 and 4, and 4 is taken.
    EXPECT_FALSE(f.numbering.AreNumbersFree(3, 2));
    // 5 to 9 are free, so a run of 5 fits, but a run of 6 from 5 reaches 10.
    EXPECT_TRUE(f.numbering.AreNumbersFree(5, 5));
    EXPECT_FALSE(f.numbering.AreNumbersFree(5, 6));
    EXPECT_TRUE(f.numbering.AreNumbersFree(3, 1));
    // A count below 1 is one number.
    EXPECT_TRUE(f.numbering.AreNumbersFree(3, 0));
    // A count of -7 is treated as 1, so only the start is checked: 3 is free and 4 is not.
    EXPECT_TRUE(f.numbering.AreNumbersFree(3, -7));
    EXPECT_FALSE(f.numbering.AreNumbersFree(4, -7));
    // A long run is decided without walking it.
    EXPECT_TRUE(f.numbering.AreNumbersFree(11, std::numeric_limits<int>::max()));
    // The run from -100 of length 200 covers -100 to 99 and so includes the used numbers 1, 2, 4
    // and 10.
    EXPECT_FALSE(f.numbering.AreNumbersFree(-100, 200));
}

// Films 1 to 100000, each with one disk, leave no gap, so both rules give 100001 and a run of a
// million above them is free.
TEST(MovieNumbering, ManyFilmsAreNumberedQuickly)
{
    CardFixture f;
    f.settings.ObsoletJedeCD = true;
    for (int i = 1; i <= 100000; ++i)
        f.addFilm(i, QString(), 1);
    EXPECT_EQ(f.numbering.NextAfterMaxNumber(f.list), 100001);
    EXPECT_EQ(f.numbering.FirstGapNumber(f.list), 100001);
    EXPECT_TRUE(f.numbering.AreNumbersFree(100001, 1000000));
    // With Filmnummerierung 1 and disk numbers counting, the disk text "3" asks for three free
    // numbers in a row; the first such run starts at 100001.
    f.settings.Filmnummerierung = 1;
    EXPECT_EQ(f.numbering.NewCardNumber(QStringLiteral("3")), 100001);
}

namespace {

// One row of the NewNumberButton table: the three settings, the text put into the disk box, and
// the number expected on the card.
struct CardCase {
    const char *name;
    int numbering; // Filmnummerierung
    bool perDisk;
    bool firstAvailable;
    const char *disksText;
    int expected;
};

class NewNumberButton : public ::testing::TestWithParam<CardCase>
{
};

} // namespace

// Films 1 (2 disks) and 4 (1 disk) in every case.
TEST_P(NewNumberButton, PutsTheDrawnNumberOnTheCard)
{
    const CardCase &c = GetParam();
    CardFixture f;
    f.settings.Filmnummerierung = c.numbering;
    f.settings.ObsoletJedeCD = c.perDisk;
    f.settings.FirstAvailable = c.firstAvailable;
    f.addFilm(1, QString(), 2);
    f.addFilm(4, QString(), 1);
    f.card.edtDisks->setText(QString::fromLatin1(c.disksText));
    // Manual mode is set and the box is given 77 beforehand, so the checks show that the button
    // replaces the text, disables the box and clears manual mode.
    f.card.cbManuell->setChecked(true);
    f.card.edtFilmnummer->setText(QStringLiteral("77"));

    f.numbering.bbtNeueNummerClick();

    EXPECT_EQ(f.card.edtFilmnummer->text(), QString::number(c.expected));
    EXPECT_FALSE(f.card.edtFilmnummer->isEnabled());
    EXPECT_FALSE(f.card.cbManuell->isChecked());
}

// ContinuousHighest: the highest number in use is 4 (film 4, one disk), so the next is 5.
// ContinuousFirstGap: the gap rule ignores film 1's second disk and gives 2.
// FillingWithoutDiskNumbers falls back to the after-highest rule without disks, which gives 5.
INSTANTIATE_TEST_SUITE_P(
    Settings, NewNumberButton,
    ::testing::Values(
        // 1, 2, 3 and 4 fail for a run of two; 5 and 6 are free.
        CardCase{"FillingTwoDisks", 1, true, false, "2", 5},
        // Zero or negative disks look for one free number.
        CardCase{"FillingZeroDisks", 1, true, false, "0", 3},
        CardCase{"FillingNegativeDisks", 1, true, false, "-1", 3},
        CardCase{"FillingOneDisk", 1, true, false, "1", 3},
        // Filling needs disk numbers; otherwise the rule of a new film.
        CardCase{"FillingWithoutDiskNumbers", 1, false, false, "2", 5},
        CardCase{"FillingWithoutDiskNumbersFirstGap", 1, false, true, "2", 2},
        CardCase{"ContinuousHighest", 0, true, false, "2", 5},
        CardCase{"ContinuousFirstGap", 0, true, true, "2", 2},
        // The disk box is only read while filling.
        CardCase{"ContinuousIgnoresDiskText", 0, true, false, "x", 5}),
    [](const auto &info) { return std::string(info.param.name); });

// While filling with disk numbers on, both empty text and non-numeric text in the disk box make
// the button throw EConvertError.
TEST(MovieNumbering, NewNumberButtonRejectsADiskBoxWithoutANumber)
{
    CardFixture f;
    f.settings.Filmnummerierung = 1;
    f.settings.ObsoletJedeCD = true;
    f.addFilm(1);
    f.card.cbManuell->setChecked(true);
    f.card.edtFilmnummer->setText(QStringLiteral("12"));
    for (const char *text : {"", "zwei"}) {
        f.card.edtDisks->setText(QString::fromLatin1(text));
        EXPECT_THROW(f.numbering.bbtNeueNummerClick(), EConvertError) << text;
        // The box is disabled, with the menu background, and keeps its number.
        EXPECT_FALSE(f.card.edtFilmnummer->isEnabled());
        EXPECT_EQ(f.card.edtFilmnummer->palette().color(QPalette::Disabled, QPalette::Base),
                  f.card.palette().color(QPalette::Active, QPalette::Window));
        EXPECT_EQ(f.card.edtFilmnummer->text(), QStringLiteral("12"));
    }
}

// The film loaded on the card is in the catalogue as number 1, so it is not handed its own number
// back; with 1 and 2 in use the button gives 3.
TEST(MovieNumbering, TheFilmsOwnNumberCountsAsUsed)
{
    CardFixture f;
    f.current = f.addFilm(1);
    f.addFilm(2);
    f.card.LoadFromMovie(*f.current);
    f.numbering.bbtNeueNummerClick();
    EXPECT_EQ(f.card.edtFilmnummer->text(), QStringLiteral("3"));
    // The film itself changes only when the card is stored.
    EXPECT_EQ(f.current->Nummer, 1);
}

TEST(MovieNumbering, WithoutACatalogueTheFirstNumberIsOne)
{
    CardFixture f;
    // MovieList is made to return null, so there is no catalogue; the first number is then 1, and
    // 1 is reported free.
    f.context.MovieList = [] { return static_cast<TMovieList *>(nullptr); };
    EXPECT_EQ(f.numbering.NewCardNumber(QStringLiteral("1")), 1);
    EXPECT_TRUE(f.numbering.IsNumberFree(1));
}
