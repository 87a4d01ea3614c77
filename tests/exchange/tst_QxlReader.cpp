/*
 * Checks QxlReader, which turns a film list made of lines of "$&$NN:value" tokens into TMovie
 * entries appended to a TMovieList, and reports the number of films and a problem text in TResult.
 * Each test builds the input bytes, runs ReadData through the Read helper or directly, and then
 * compares fields, counts and Problem. The cases cover token parsing, the split of token 09 into
 * country and year, descriptions that run over several lines, ANSI text, the line limit, binary
 * bytes, input without tokens and a missing file.
 */
#include "core/TMovieList.h"
#include "exchange/QxlReader.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Expected texts are built from UTF-8 literals, so characters outside ASCII compare as characters
// and not as bytes.
QString s(const char *utf8) { return QString::fromUtf8(utf8); }

// Runs one ReadData over the given bytes into a fresh list when constructed, and keeps both the
// list and the result for the checks.
struct Read {
    TMovieList list;
    QxlReader::TResult result;
    explicit Read(const QByteArray &data) { result = QxlReader::ReadData(data, list, QStringLiteral("alt.qxl")); }
    // Dereferences the list's item pointer, so callers first ASSERT the count to keep the index in
    // range.
    TMovie &at(int i) { return *list.Items(i); }
};

TEST(QxlReaderTest, TokensOfALine)
{
    Read r("$&$01:7$&$02:Alien$&$09:USA, GB, 1979\r\n");
    ASSERT_EQ(1, r.list.Count());
    EXPECT_EQ(7, r.at(0).Nummer);
    EXPECT_EQ(s("Alien"), r.at(0).Titel());
    EXPECT_EQ(1979, r.at(0).Jahr);
    EXPECT_EQ(s("USA,  GB"), r.at(0).Land()); // the second part keeps its leading blank
    EXPECT_TRUE(r.result.Problem.isEmpty());
    EXPECT_EQ(1, r.result.Films);
}

TEST(QxlReaderTest, EveryTokenSetsItsField)
{
    QByteArray line;
    for (int token = 1; token <= 22; ++token) {
        // Token 13 carries its end marker, so the description ends on this line and tokens 14 to
        // 22 after it are still read.
        const QByteArray value = token == 13 ? QByteArray("Inhalt&$&13") : "v" + QByteArray::number(token);
        line += "$&$" + QByteArray::number(token).rightJustified(2, '0') + ":" + value;
    }
    // Numeric fields get digits here. The trailing '$' ties "v1$" to token 01's value, so "v10" to
    // "v19" stay untouched. "v21" needs no anchor because no other value starts with it.
    line.replace("v1$", "41$").replace("v6$", "700$").replace("v8$", "2$").replace("v21", "16");
    // Token 09 becomes "D, 2001", which should give Land "D" and Jahr 2001.
    line.replace("v9$", "D, 2001$");
    Read r(line + "\r\n");
    ASSERT_EQ(1, r.list.Count());
    const TMovie &m = r.at(0);
    EXPECT_EQ(41, m.Nummer);
    EXPECT_EQ(s("v2"), m.Titel());
    EXPECT_EQ(s("v3"), m.Sprache());
    EXPECT_EQ(s("v4"), m.Codec());
    EXPECT_EQ(s("v5"), m.Laenge());
    EXPECT_EQ(700, m.Groesse);
    EXPECT_EQ(s("v7"), m.Aufloesung());
    EXPECT_EQ(2, m.Disks);
    EXPECT_EQ(s("D"), m.Land());
    EXPECT_EQ(2001, m.Jahr);
    EXPECT_EQ(s("v10"), m.Regie());
    EXPECT_EQ(s("v11"), m.Darsteller());
    EXPECT_EQ(s("v12"), m.PictureFile);
    EXPECT_EQ(s("Inhalt"), m.Inhalt());
    EXPECT_EQ(s("v14"), m.Stand());
    EXPECT_EQ(s("v15"), m.Info());
    EXPECT_EQ(s("v16"), m.SchonGesehen());
    EXPECT_EQ(s("v17"), m.Genre());
    EXPECT_EQ(s("v18"), m.VerliehenAn());
    EXPECT_EQ(s("v19"), m.BildQualitaet());
    EXPECT_EQ(s("v20"), m.TonQualitaet());
    EXPECT_EQ(16, m.FSK);
    EXPECT_EQ(s("v22"), m.OriginalTitel());

    // The grid shows the same values, token 09 as Land.
    EXPECT_EQ(s("41"), QxlReader::ColumnText(m, 1));
    // ColumnText takes the token number as the column, so column 9 shows only the country part of
    // token 09.
    EXPECT_EQ(s("D"), QxlReader::ColumnText(m, 9));
    EXPECT_EQ(s("v12"), QxlReader::ColumnText(m, 12));
    EXPECT_EQ(s("Inhalt"), QxlReader::ColumnText(m, 13));
    EXPECT_EQ(22, QxlReader::ColumnTitles().size());
}

TEST(QxlReaderTest, ValuesAndTokenNumbers)
{
    Read r("Vorspann $&$05:1:57:00$&$01:abc$&$06:12x$&$21:\r\n"
           "\r\n"
           "$&$1:3$&$99:weg$&$xy:weg$&$02:T\r\n"
           "$&$02:A$&$:x$&$03:nie\r\n");
    // Four lines give four films, and the empty second line counts as one of them. The text before
    // the first token on line one does not make a film of its own.
    ASSERT_EQ(4, r.list.Count());
    EXPECT_EQ(s("1:57:00"), r.at(0).Laenge()); // only the first ':' ends the number
    EXPECT_EQ(0, r.at(0).Nummer);              // no integer: 0
    EXPECT_EQ(0, r.at(0).Groesse);
    EXPECT_EQ(0, r.at(0).FSK);
    EXPECT_TRUE(r.at(1).Titel().isEmpty()); // an empty line gives an empty film
    EXPECT_EQ(3, r.at(2).Nummer);           // a single digit before ':'
    EXPECT_EQ(s("T"), r.at(2).Titel());     // unknown token numbers are skipped
    EXPECT_EQ(s("A"), r.at(3).Titel());
    EXPECT_TRUE(r.at(3).Sprache().isEmpty()); // an empty token number ends the line
}

TEST(QxlReaderTest, ProductionParts)
{
    TMovie m;
    m.SetLand(QStringLiteral("alt"));
    m.Jahr = 5;
    // Parts are split at commas. "F" and " I" go to Land, joined by ", ", and the blank of " I"
    // gives "F,  I". The numeric parts 1990 and 1991 set Jahr in turn. The old Land "alt" is
    // replaced, not extended.
    QxlReader::SetProduction(m, QStringLiteral("F, 1990, I, 1991"));
    EXPECT_EQ(s("F,  I"), m.Land());
    EXPECT_EQ(1991, m.Jahr); // the last number wins
    // An empty production clears Land and resets Jahr to 0 instead of keeping the earlier values.
    QxlReader::SetProduction(m, QString());
    EXPECT_TRUE(m.Land().isEmpty());
    EXPECT_EQ(0, m.Jahr);
}

TEST(QxlReaderTest, DescriptionOverSeveralLines)
{
    // Film 1's description spans three lines, and its marker line also carries "$&$14:x". Film 2
    // has the marker on its own token line.
    Read r("$&$01:1$&$13:first\r\nsecond\r\nlast&$&13$&$14:x\r\n$&$01:2$&$13:kurz&$&13$&$14:x\r\n");
    ASSERT_EQ(2, r.list.Count());
    EXPECT_EQ(s("first\r\nsecond\r\nlast"), r.at(0).Inhalt());
    EXPECT_TRUE(r.at(0).Stand().isEmpty()); // the rest of the marker line is not read
    EXPECT_EQ(s("kurz"), r.at(1).Inhalt());
    EXPECT_EQ(s("x"), r.at(1).Stand());
    EXPECT_TRUE(r.result.Problem.isEmpty());
}

TEST(QxlReaderTest, AnsiText)
{
    // Bytes above 0x7F are read as single-byte ANSI text, not as UTF-8. The literal is split so
    // that "de" is not swallowed by the hex escape.
    Read r("$&$02:M\xFC" "de \x80\r\n");
    EXPECT_EQ(s("Müde €"), r.at(0).Titel());
}

TEST(QxlReaderTest, LastDescriptionMayRunToTheEndOfTheFile)
{
    // Lists of the older version end so: no end marker after the last
    // description, with or without a final line break.
    for (const char *data : {"$&$01:1$&$02:A\r\n$&$01:2$&$13:Anfang\r\nnoch mehr",
                             "$&$01:1$&$02:A\r\n$&$01:2$&$13:Anfang\r\nnoch mehr\r\n"}) {
        Read r(data);
        ASSERT_EQ(2, r.list.Count());
        EXPECT_EQ(s("Anfang\r\nnoch mehr"), r.at(1).Inhalt());
        EXPECT_TRUE(r.result.Problem.isEmpty()) << r.result.Problem.toStdString();
    }
}

TEST(QxlReaderTest, ALongLineOfTokensReadsInOnePass)
{
    // Every token used to copy the rest of its line.
    QByteArray line = "$&$01:1";
    // 200000 tokens of 7 bytes make a line of about 1.4 million bytes. Each Titel token overwrites
    // the previous one, so the last one wins.
    for (int i = 0; i < 200000; ++i)
        line += "$&$02:T";
    Read r(line + "\r\n");
    ASSERT_EQ(1, r.list.Count());
    EXPECT_EQ(s("T"), r.at(0).Titel());
    EXPECT_TRUE(r.result.Problem.isEmpty());
}

TEST(QxlReaderTest, AFileOfTooManyLinesIsNotRead)
{
    // One film a line: a file of empty lines would take memory far beyond
    // its size.
    Read r(QByteArray(QxlReader::MaxLines + 1, '\n'));
    EXPECT_EQ(0, r.list.Count());
    EXPECT_EQ(0, r.result.Films);
    EXPECT_TRUE(r.result.Problem.contains(s("Zeilen"))) << r.result.Problem.toStdString();
    // 1000 empty lines stay under the limit and give 1000 empty films.
    Read fits(QByteArray(1000, '\n'));
    EXPECT_EQ(1000, fits.list.Count());
}

TEST(QxlReaderTest, BinaryBytesInAList)
{
    // The explicit length 18 keeps the NUL byte, where the char-pointer constructor would end the
    // data. The NUL is dropped from the title and reported in Problem.
    Read r(QByteArray("$&$01:1$&$02:A\x00" "B\r\n", 18));
    ASSERT_EQ(1, r.list.Count());
    EXPECT_EQ(s("AB"), r.at(0).Titel());
    EXPECT_FALSE(r.result.Problem.isEmpty());
}

TEST(QxlReaderTest, FileWithoutTokensIsNoList)
{
    TMovieList list;
    // A film already in the list shows that a refused file appends nothing and leaves earlier
    // items in place.
    list.AddNew()->Nummer = 9;
    const QxlReader::TResult r =
        QxlReader::ReadData(QByteArray("\x89PNG\r\n\x1A\n\x00\x00garbage", 17), list, QStringLiteral("bild.qxl"));
    EXPECT_EQ(1, list.Count()); // nothing appended
    EXPECT_TRUE(r.Problem.contains(s("keine Filmliste"))) << r.Problem.toStdString();
    EXPECT_EQ(0, r.Films);
}

TEST(QxlReaderTest, MissingFileReadsNothingSilently)
{
    TMovieList list;
    const QxlReader::TResult r =
        QxlReader::ReadFile(TestSupport::makeTempDir(QStringLiteral("qxl")) + QStringLiteral("fehlt.qxl"), list);
    EXPECT_EQ(0, list.Count());
    EXPECT_TRUE(r.Problem.isEmpty());
}

} // namespace
