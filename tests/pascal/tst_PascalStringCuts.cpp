// Searching and cutting texts as page scrapers do: Pos finds exactly what a
// plain search finds wherever the pattern sits (block edges, the last
// possible place, near misses), Copy gives every length intact, and cutting
// a shared text from the front never changes the variable it came from.
#include "PascalTestHelpers.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// A Pascal string literal of any text (quotes doubled).
QString literal(const QString &s)
{
    QString q = s;
    q.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + q + QLatin1Char('\'');
}

TEST(PascalPos, AgreesWithAPlainSearchOnRandomTexts)
{
    // A small alphabet makes partial matches frequent: first and last
    // character right, middle wrong, patterns overlapping themselves.
    const QString alphabet = QStringLiteral("ab<\"é");
    std::mt19937 rng(7);
    auto randomText = [&](int maxLength) {
        QString s;
        const int n = int(rng() % unsigned(maxLength + 1));
        for (int i = 0; i < n; ++i)
            s += alphabet.at(int(rng() % unsigned(alphabet.size())));
        return s;
    };
    QString source = QStringLiteral("begin\n");
    QStringList expected;
    for (int i = 0; i < 400; ++i) {
        const QString hay = randomText(70);
        QString needle = randomText(i % 3 == 0 ? 12 : 4);
        if (needle.isEmpty())
            needle = QStringLiteral("a");
        if (i % 4 == 0 && hay.size() > 3) // a pattern that is surely there
            needle = hay.mid(int(rng() % unsigned(hay.size() - 2)), 1 + int(rng() % 9));
        source += QStringLiteral("ShowMessage(IntToStr(Pos(%1, %2)));\n").arg(literal(needle), literal(hay));
        expected << QString::number(hay.indexOf(needle) + 1);
    }
    source += QStringLiteral("end.");
    CapturingScripter s;
    EXPECT_EQ(s.run(source), expected.join(QLatin1Char('|')));
}

TEST(PascalPos, FindsPatternsAtEveryPlaceOfALongText)
{
    // the pattern at each place around the ends of the vector blocks and at
    // the very end, in a text of otherwise matching first and last characters
    CapturingScripter s;
    for (int at = 0; at <= 40; ++at) {
        const QString text = QString(at, QLatin1Char('<')) + QStringLiteral("<a href=\"") + QString(40 - at, QLatin1Char('"'));
        const QString source = QStringLiteral("begin ShowMessage(IntToStr(Pos('<a href=\"', %1))); "
                                              "ShowMessage(IntToStr(PosEx('a', %1, %2))); end.")
                                   .arg(literal(text))
                                   .arg(at + 1);
        EXPECT_EQ(s.run(source), QStringLiteral("%1|%2").arg(at + 1).arg(at + 2)) << at;
    }
    EXPECT_EQ(s.run(QStringLiteral("begin ShowMessage(IntToStr(Pos('abcdefghij', 'abcdefghi'))); "
                                   "ShowMessage(IntToStr(Pos('xy', 'xxxxxxxxxxxxxxxxxxxxxxxy'))); end.")),
              QStringLiteral("0|23"));
}

TEST(PascalCopy, GivesEveryLengthIntact)
{
    QString source = QStringLiteral("var s, t: string; i: Integer; begin s := '");
    for (int i = 0; i < 80; ++i)
        source += QChar(u'A' + i % 26);
    source += QStringLiteral("ä€'; for i := 0 to 82 do begin t := Copy(s, 3, i); "
                             "ShowMessage(IntToStr(Length(t)) + t); end; end.");
    QStringList expected;
    QString all;
    for (int i = 0; i < 80; ++i)
        all += QChar(u'A' + i % 26);
    all += QStringLiteral("ä€");
    for (int i = 0; i <= 82; ++i) {
        const QString t = all.mid(2, i);
        expected << QString::number(t.size()) + t;
    }
    CapturingScripter s;
    EXPECT_EQ(s.run(source), expected.join(QLatin1Char('|')));
}

TEST(PascalConcatenation, JoinsAndAppendsPiecesOfEveryLength)
{
    // pieces around the length where short copies change their way, joined
    // anew, appended in place to a growing text, and to a shared one
    const QString source = QStringLiteral(
        "var s, a, b, t, u, Shared: string; i: Integer;\n"
        "begin s := 'abcdefghijklmnopqrstuvwxyzäöü€ABCDEFGHIJKLMNOPQRSTUVWXYZ'; u := ''; Shared := 'X';\n"
        "for i := 0 to 40 do begin a := Copy(s, 1, i); b := Copy(s, 41 - i, i);\n"
        "  t := a + b; u := u + a + '|'; Shared := Shared + b; ShowMessage(t);\n"
        "  if i = 20 then begin t := Shared; Shared := Shared + 'Y'; ShowMessage(t); end;\n"
        "end; ShowMessage(u); ShowMessage(Shared); ShowMessage('' + s + ''); end.");
    const QString s = QStringLiteral("abcdefghijklmnopqrstuvwxyzäöü€ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    QStringList expected;
    QString u, shared = QStringLiteral("X");
    for (int i = 0; i <= 40; ++i) {
        const QString a = s.left(i), b = s.mid(40 - i, i);
        u += a + QLatin1Char('|');
        shared += b;
        expected << a + b;
        if (i == 20) {
            expected << shared;
            shared += QLatin1Char('Y');
        }
    }
    expected << u << shared << s;
    CapturingScripter run;
    EXPECT_EQ(run.run(source), expected.join(QLatin1Char('|')));
}

TEST(PascalDelete, CuttingASharedTextFromTheFrontLeavesTheOtherAlone)
{
    CapturingScripter s;
    // Rest shares Page's text; every later change to either stays its own
    EXPECT_EQ(s.run(QStringLiteral(
                  "var Page, Rest, Keep: string; begin Page := 'eins zwei drei'; Rest := Page;\n"
                  "Delete(Rest, 1, 5); Keep := Rest; Delete(Rest, 1, 5);\n"
                  "ShowMessage(Page + '/' + Keep + '/' + Rest);\n"
                  "Rest := Rest + '!'; Rest[1] := 'D'; Keep[1] := 'Z';\n"
                  "ShowMessage(Page + '/' + Keep + '/' + Rest);\n"
                  "Delete(Page, 1, 100); Delete(Keep, 1, 0); Delete(Keep, 0, 2); Delete(Keep, 2, 2);\n"
                  "ShowMessage('[' + Page + ']' + Keep + '/' + Rest);\n"
                  "end.")),
              QStringLiteral("eins zwei drei/zwei drei/drei|eins zwei drei/Zwei drei/Drei!|[]Zi drei/Drei!"));
}

TEST(PascalDelete, ScrapingLoopOverASharedPage)
{
    // the scraper's loop: the page itself is untouched, every link found once
    QString page;
    QStringList links;
    for (int i = 0; i < 300; ++i) {
        page += QStringLiteral("<tr><td><a href=\"/f/%1\">Film</a></td></tr>").arg(i);
        links << QStringLiteral("/f/%1").arg(i);
    }
    CapturingScripter s;
    const QString source = QStringLiteral(
                               "var Page, Rest, All: string; p, q: Integer; begin Page := %1; Rest := Page;\n"
                               "while True do begin p := Pos('<a href=\"', Rest); if p = 0 then Break;\n"
                               "  Delete(Rest, 1, p + 8); q := Pos('\"', Rest); All := All + Copy(Rest, 1, q - 1) + ' ';\n"
                               "end; ShowMessage(Trim(All)); ShowMessage(IntToStr(Length(Page))); end.")
                               .arg(literal(page));
    EXPECT_EQ(s.run(source), links.join(QLatin1Char(' ')) + QLatin1Char('|') + QString::number(page.size()));
}

} // namespace
