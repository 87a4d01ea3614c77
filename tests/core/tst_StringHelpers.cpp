/*
 * Checks the string helpers against fixed cases: splitting at a separator, reading a leading
 * number, finding a string in a list with or without regard to case, testing for a prefix, and
 * turning titles into file names.
 */
#include "core/FieldTables.h"
#include "core/StringHelpers.h"

#include <gtest/gtest.h>

TEST(StringHelpers, SplitAtSeparator)
{
    QString before = u"x"_qs, after = u"y"_qs;
    // The split is made at the first separator, so the second " - " stays in after; the starting
    // values "x" and "y" are overwritten.
    SplitAtSeparator(u"MediaInfoLib - v0.6 - beta"_qs, u" - "_qs, before, true, after);
    EXPECT_EQ(before, u"MediaInfoLib"_qs);
    EXPECT_EQ(after, u"v0.6 - beta"_qs);

    // With no separator, the bool picks the output that gets the whole text: true gives it to
    // before, false gives it to after, and the other output is emptied.
    SplitAtSeparator(u"ohne Trenner"_qs, u" - "_qs, before, true, after);
    EXPECT_EQ(before, u"ohne Trenner"_qs);
    EXPECT_EQ(after, QString());

    SplitAtSeparator(u"ohne Trenner"_qs, u" - "_qs, before, false, after);
    EXPECT_EQ(before, QString());
    EXPECT_EQ(after, u"ohne Trenner"_qs);

    // A separator at the very start leaves before empty rather than unchanged.
    SplitAtSeparator(u" - hinten"_qs, u" - "_qs, before, true, after);
    EXPECT_EQ(before, QString());
    EXPECT_EQ(after, u"hinten"_qs);

    // The text may be one of the outputs.
    QString text = u"a|b"_qs;
    // The text is both the input and the first output, and the expected parts are still those of
    // the text as it was on the way in.
    SplitAtSeparator(text, u"|"_qs, text, true, after);
    EXPECT_EQ(text, u"a"_qs);
    EXPECT_EQ(after, u"b"_qs);
}

TEST(StringHelpers, LeadingNumber)
{
    // The number must start at the first character and be made of ASCII digits only. A blank, a
    // sign or a value past 2147483647 gives the default instead of a wrapped or partial number.
    const struct {
        QString text;
        int expected;
    } cases[] = {
        {u"75 %"_qs, 75},
        {u"100"_qs, 100},
        {u"007x"_qs, 7},
        {u"Zoom 75"_qs, -1},
        {u""_qs, -1},
        {u" 75"_qs, -1},
        {u"-5"_qs, -1},
        {u"+5"_qs, -1},
        {u"2147483647"_qs, 2147483647},
        {u"2147483648"_qs, -1},
        {u"99999999999999999999"_qs, -1},
        {u"٣"_qs, -1}, // only the ASCII digits count
    };
    for (const auto &c : cases)
        EXPECT_EQ(LeadingNumber(c.text, -1), c.expected) << c.text.toStdString();
    // The second argument is the value returned when no number leads.
    EXPECT_EQ(LeadingNumber(u"abc"_qs, 100), 100);
}

TEST(StringHelpers, IndexOfStringAndText)
{
    // IndexOfText ignores case and IndexOfString does not. The third argument is the last index
    // searched, so ".jpeg" at index 4 is missed with 3.
    EXPECT_EQ(IndexOfText(u".JPG"_qs, PictureExtensions(), 4), 2);
    EXPECT_EQ(IndexOfString(u".JPG"_qs, PictureExtensions(), 4), -1);
    EXPECT_EQ(IndexOfString(u".jpg"_qs, PictureExtensions(), 4), 2);
    EXPECT_EQ(IndexOfString(u".jpeg"_qs, PictureExtensions(), 3), -1); // beyond the last index given
    EXPECT_EQ(IndexOfString(u".jpeg"_qs, PictureExtensions()), 4);
    EXPECT_EQ(IndexOfString(u"Inhalt"_qs, FieldNames(), 50), 24);
    EXPECT_EQ(IndexOfText(u"GRÖSSE"_qs, DefaultColumnTitles()), -1); // only A..Z fold
    // Written with ö and ß as in the title, only the ASCII letters differ in case, and those fold,
    // so index 6 is found.
    EXPECT_EQ(IndexOfText(u"GRößE"_qs, DefaultColumnTitles()), 6);
    EXPECT_EQ(IndexOfText(u"x"_qs, QStringList(), 10), -1);
    const QStringList dup{u"a"_qs, u"A"_qs};
    // With duplicates the first match wins: "A" folds to "a" at 0 but matches exactly only at 1.
    EXPECT_EQ(IndexOfText(u"A"_qs, dup), 0);
    EXPECT_EQ(IndexOfString(u"A"_qs, dup), 1);
}

TEST(StringHelpers, StartsWith)
{
    // The first argument is the prefix. An empty prefix matches any text, and the test is
    // case-sensitive.
    EXPECT_TRUE(StartsWith(u""_qs, u""_qs));
    EXPECT_TRUE(StartsWith(u""_qs, u"abc"_qs));
    EXPECT_TRUE(StartsWith(u"0.6"_qs, u"0.6.2"_qs));
    EXPECT_FALSE(StartsWith(u"ABC"_qs, u"abc"_qs));
    EXPECT_FALSE(StartsWith(u"abcd"_qs, u"abc"_qs));
}

TEST(StringHelpers, MakeSafeFileName)
{
    // A colon becomes "-", "?" becomes "." and double quotes become single quotes; an apostrophe
    // already there is kept.
    EXPECT_EQ(MakeSafeFileName(u"Star Wars: Episode I? Die \"dunkle\" Bedrohung"_qs),
              u"Star Wars- Episode I. Die 'dunkle' Bedrohung"_qs);
    EXPECT_EQ(MakeSafeFileName(u"a*b/c<d>e\\f|g¦h"_qs), u"a-b-c-d-e-f-g-h"_qs);
    EXPECT_EQ(MakeSafeFileName(u"Ocean's Eleven"_qs), u"Ocean's Eleven"_qs);

    // An empty title gives a name of digits only, and two calls in a row give two different names.
    const QString first = MakeSafeFileName(QString());
    const QString second = MakeSafeFileName(QString());
    bool ok1 = false, ok2 = false;
    first.toLongLong(&ok1);
    second.toLongLong(&ok2);
    EXPECT_TRUE(ok1 && ok2) << first.toStdString() << " " << second.toStdString();
    EXPECT_NE(first, second);
}
