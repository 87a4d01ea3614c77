/*
 * Tests the script engine's string-list and exception classes. A table of statement snippets runs
 * against a fresh TStringList, and the ShowMessage output of each is joined by "|" and compared.
 * Further tests check that file access is not a known member, that an uncaught raise ends the run
 * with its message and line, and that Sort matches a stable sort by the German collation, both for
 * many short words and for a few very long strings.
 */
#include "PascalTestHelpers.h"

#include "core/TTextCollation.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

struct Case
{
    const char *name;
    const char *body; // statements run with L a fresh TStringList
    const char *expected;
};

// Expected texts are the "|"-joined messages or the engine's own error texts. For example, "a" and
// "b" give Text "a\r\nb\r\n" of length 6. CR, LF and CRLF each split lines while a trailing break
// adds no empty item, giving 4 lines. Without CaseSensitive, Sort puts "b" before "C".
const Case kCases[] = {
    {"AddCountStrings", "L.Add('a'); L.Add('b'); ShowMessage(IntToStr(L.Count) + L[0] + L.Strings[1]);", "2ab"},
    {"AddReturnsIndex", "ShowMessage(IntToStr(L.Add('x')) + IntToStr(L.Add('y')));", "01"},
    {"InsertDeleteClear", "L.Add('a'); L.Add('c'); L.Insert(1, 'b'); ShowMessage(L.CommaText); L.Delete(0); ShowMessage(L.CommaText); L.Clear; ShowMessage(IntToStr(L.Count));",
     "a,b,c|b,c|0"},
    {"TextSplitsAllLineBreaks", "L.Text := 'a'#13#10'b'#10'c'#13'd'#13#10; ShowMessage(IntToStr(L.Count) + L[3]);", "4d"},
    {"TextJoinsWithCrLf", "L.Add('a'); L.Add('b'); ShowMessage(IntToStr(Length(L.Text)));", "6"},
    {"CommaTextQuotes", "L.Add('a b'); L.Add(''); L.Add('c\"d'); ShowMessage(L.CommaText);", "\"a b\",\"\",\"c\"\"d\""},
    {"CommaTextParses", "L.CommaText := 'x, \"y z\",w'; ShowMessage(IntToStr(L.Count) + '|' + L[1] + '|' + L[2]);", "3|y z|w"},
    {"DelimitedText", "L.Delimiter := ';'; L.DelimitedText := 'a;b;c'; ShowMessage(L[2]); L.Add('d e'); ShowMessage(L.DelimitedText);",
     "c|a;b;c;\"d e\""},
    {"IndexOfIgnoresCase", "L.Add('Alpha'); L.Add('Beta'); ShowMessage(IntToStr(L.IndexOf('BETA')) + IntToStr(L.IndexOf('x')));", "1-1"},
    {"SortedAddKeepsOrder", "L.Sorted := True; L.Add('c'); L.Add('a'); L.Add('b'); ShowMessage(L.CommaText + IntToStr(L.IndexOf('b')));", "a,b,c1"},
    {"SortedIgnoresDuplicates", "L.Sorted := True; L.Add('a'); L.Add('A'); ShowMessage(IntToStr(L.Count));", "1"},
    {"SortedAcceptsDuplicates", "L.Duplicates := dupAccept; L.Sorted := True; L.Add('a'); L.Add('a'); ShowMessage(IntToStr(L.Count));", "2"},
    {"SortedDuplicateError", "L.Duplicates := dupError; L.Sorted := True; L.Add('a'); try L.Add('a'); except on E: Exception do ShowMessage(E.Message); end;",
     "Die Stringliste erlaubt keine Duplikate"},
    {"Sort", "L.CommaText := 'b,C,a'; L.Sort; ShowMessage(L.CommaText);", "a,b,C"},
    {"NamesAndValues", "L.Add('Titel=Alien'); L.Add('Jahr=1979'); ShowMessage(L.Names[1] + '=' + L.Values['titel'] + '/' + L.ValueFromIndex[1]);",
     "Jahr=Alien/1979"},
    {"SetValues", "L.Values['a'] := '1'; L.Values['b'] := '2'; L.Values['a'] := '3'; L.Values['b'] := ''; ShowMessage(L.CommaText);", "a=3"},
    {"DefaultPropertyAssignment", "L.Add('a'); L[0] := 'z'; L.Strings[0] := L[0] + 'y'; ShowMessage(L[0]);", "zy"},
    {"IndexOutOfRange", "try ShowMessage(L[0]); except on E: Exception do ShowMessage(E.Message); end;", "Listenindex überschreitet das Maximum (0)"},
    {"TStringsCreate", "L.Free; L := TStrings.Create; L.Add('q'); ShowMessage(L.Text);", "q\r\n"},
    {"IsOperator", "if L is TStrings then ShowMessage('list'); if not (L is Exception) then ShowMessage('no exc');", "list|no exc"},
    {"AccessAfterFree", "L.Free; try L.Add('x'); except on E: Exception do ShowMessage(E.Message); end;", "Zugriff auf ein bereits freigegebenes Objekt"},
};

class PascalStringList : public ::testing::TestWithParam<Case>
{
};

TEST_P(PascalStringList, Behaves)
{
    CapturingScripter s;
    // The snippet runs right after L is created, and L is an untyped variable, so snippets may
    // free it and assign a TStrings instead.
    const QString src = QStringLiteral("var L; begin L := TStringList.Create; %1 end.").arg(QString::fromUtf8(GetParam().body));
    EXPECT_EQ(s.run(src), QString::fromUtf8(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Table, PascalStringList, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });

TEST(PascalClasses, NoFileAccessFromScripts)
{
    CapturingScripter s;
    // LoadFromFile is not a member of the script's TStringList, so the run fails before any file
    // is touched.
    EXPECT_EQ(s.run("var L; begin L := TStringList.Create; L.LoadFromFile('/etc/passwd'); end."),
              "ERROR: Unbekanntes Element 'LoadFromFile' der Klasse TStringList");
}

TEST(PascalClasses, ExceptionClassNameAndMessage)
{
    CapturingScripter s;
    EXPECT_EQ(s.run("var E; begin E := Exception.Create('m'); E.Message := E.Message + '2'; ShowMessage(E.ClassName + ':' + E.Message); end."),
              "Exception:m2");
}

TEST(PascalClasses, UncaughtRaiseEndsTheRunWithItsMessageAndLine)
{
    CapturingScripter s;
    EXPECT_EQ(s.run("begin\n  ShowMessage('a');\n  raise Exception.Create('kaputt');\nend."), "ERROR: kaputt");
    EXPECT_EQ(s.engine.lastErrorLine(), 3);
}

// Sort compares sort keys; the obvious way asks the collator for each pair.
// Both must give the same order on words full of umlauts, case variants and
// duplicates, which a stable sort keeps in the order they were added.
TEST(PascalClasses, SortAgreesWithComparingEachPairInTheGermanOrder)
{
    // A fixed seed gives the same 1500 words on every run. Words of 1 to 5 letters drawn from 17
    // letters yield many duplicates, case variants and umlaut variants.
    QRandomGenerator rng(26);
    const QString letters = QStringLiteral("aAäÄbeoOöÖsßuüÜzZ");
    QStringList words;
    for (int i = 0; i < 1500; ++i) {
        QString w;
        for (int n = 1 + int(rng.bounded(5)); n > 0; --n)
            w += letters.at(int(rng.bounded(int(letters.size()))));
        words << w;
    }
    // The sort is checked with CaseSensitive both off and on, and the reference sort uses the
    // matching case sensitivity.
    for (const bool caseSensitive : {false, true}) {
        SCOPED_TRACE(caseSensitive ? "case-sensitive" : "ignoring case");
        QString source = QStringLiteral("var L: TStringList; begin L := TStringList.Create; L.CaseSensitive := %1;\n")
                             .arg(caseSensitive ? QStringLiteral("True") : QStringLiteral("False"));
        for (const QString &w : words)
            source += QStringLiteral("L.Add('%1');\n").arg(w);
        source += QStringLiteral("L.Sort; ShowMessage(L.CommaText); end.");
        QStringList expected = words;
        const Qt::CaseSensitivity cs = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
        // A stable sort is the reference because words that compare equal must stay in the order
        // they were added.
        std::stable_sort(expected.begin(), expected.end(),
                         [cs](const QString &a, const QString &b) { return TTextCollation::Compare(a, b, cs) < 0; });
        CapturingScripter s;
        EXPECT_EQ(s.run(source), expected.join(QLatin1Char(',')));
    }
}

// A list of more than four million characters is sorted by asking the
// collator instead of through sort keys; the order is the same.
TEST(PascalClasses, ListsOfMuchTextSortInTheSameOrder)
{
    // With prefix 1100000, the four strings hold over 4.4 million characters, above the
    // four-million limit, so Sort compares pairs instead of building keys; prefix 1 takes the key
    // path. Copy then cuts the prefix off before showing each word.
    for (const int prefix : {1, 1100000}) {
        SCOPED_TRACE(prefix);
        CapturingScripter s;
        const QString source =
            QStringLiteral("var L: TStringList; p: string; i: Integer; begin L := TStringList.Create;\n"
                           "p := StringOfChar('x', %1);\n"
                           "L.Add(p + 'Zitrone'); L.Add(p + 'Öl'); L.Add(p + 'äpfel'); L.Add(p + 'Apfel'); L.Sort;\n"
                           "for i := 0 to L.Count - 1 do ShowMessage(Copy(L[i], %1 + 1, 10)); end.")
                .arg(prefix);
        EXPECT_EQ(s.run(source), QString::fromUtf8("Apfel|äpfel|Öl|Zitrone"));
    }
}

} // namespace
