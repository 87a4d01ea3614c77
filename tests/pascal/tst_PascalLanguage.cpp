/*
 * Runs scripts end to end and compares what they print through ShowMessage with the expected text.
 * A parameter table covers expressions, statements, routines, arrays, sets, exceptions, with, and
 * where the help pages say the engine differs from Delphi. Further tests check the recursion depth
 * limit on a thread with a large stack, and an example download script against host routines that
 * record what it asks for. They also check that the fuzz seeds compile, that appending to strings
 * keeps variant rules, and the zero values given to new dynamic array elements and to variables of
 * declared types.
 */
#include "FuzzUnitFiles.h"
#include "PascalTestHelpers.h"

#include "TestSupport.h"

#include <QDir>
#include <QThread>

#include <gtest/gtest.h>

#include <QMap>
#include <QRegularExpression>

#include <memory>

namespace {

// One row of the language table: a script and the joined text its ShowMessage calls must produce.
struct Case
{
    // The instantiation uses this as the test's name, so each must be unique and made only of
    // letters, digits and underscores.
    const char *name;
    const char *source;
    const char *expected;
};

// Each script reports through ShowMessage; the messages are joined by "|".
const Case kCases[] = {
    {"AssignAndArithmetic", "var a, b; begin a := 7; b := 2; ShowMessage(IntToStr(a div b) + ' ' + IntToStr(a mod b) + ' ' + FloatToStr(a / b)); end.",
     "3 1 3.5"},
    {"Precedence", "begin ShowMessage(IntToStr(2 + 3 * 4 - (1 + 1) * 2)); end.", "10"},
    {"StringLiterals", "begin ShowMessage('it''s' + \"dq\" + #65#$42 + 'x'#13#10'y'); end.", "it'sdqABx\r\ny"},
    {"HexAndShift", "begin ShowMessage(IntToStr($FF) + ' ' + IntToStr(1 shl 4) + ' ' + IntToStr($F0 shr 4)); end.", "255 16 15"},
    {"BitOps", "begin ShowMessage(IntToStr(12 and 10) + ' ' + IntToStr(12 or 3) + ' ' + IntToStr(12 xor 4)); end.", "8 15 8"},
    {"Booleans", "var b: Boolean; begin b := (1 < 2) and not (3 = 4); if b then ShowMessage('yes'); if b xor True then ShowMessage('no') else ShowMessage('x'); end.",
     "yes|x"},
    {"FullBooleanEvaluation",
     "var n: Integer; function Side: Boolean; begin n := n + 1; Result := True; end;\n"
     "begin n := 0; if False and Side then ; if True or Side then ; ShowMessage(IntToStr(n)); end.",
     "2"},
    {"IfElseChain", "var i; begin for i := 1 to 3 do if i = 1 then ShowMessage('one') else if i = 2 then ShowMessage('two') else ShowMessage('many'); end.",
     "one|two|many"},
    {"CaseOrdinalsAndRanges",
     "var i; begin for i := 0 to 6 do case i of 0: ShowMessage('zero'); 1, 2: ShowMessage('small'); 3..4: ShowMessage('mid'); else ShowMessage('big'); end; end.",
     "zero|small|small|mid|mid|big|big"},
    {"CaseStrings", "var s; begin s := 'b'; case s of 'a': ShowMessage('A'); 'b', 'c': ShowMessage('BC'); end; end.", "BC"},
    {"ForDownto", "var i, s; begin s := ''; for i := 5 downto 1 do s := s + IntToStr(i); ShowMessage(s); end.", "54321"},
    {"ForAtIntegerLimit", "var i, n; begin n := 0; for i := 9223372036854775806 to 9223372036854775807 do n := n + 1; ShowMessage(IntToStr(n)); end.", "2"},
    {"ForEmptyRange", "var i, n; begin n := 0; for i := 5 to 1 do n := n + 1; ShowMessage(IntToStr(n)); end.", "0"},
    {"WhileBreakContinue",
     "var i, s; begin i := 0; s := ''; while True do begin Inc(i); if i > 6 then Break; if Odd(i) then Continue; s := s + IntToStr(i); end; ShowMessage(s); end.",
     "246"},
    {"RepeatUntil", "var i; begin i := 0; repeat i := i + 3; until i > 10; ShowMessage(IntToStr(i)); end.", "12"},
    {"FunctionResultAndName",
     "function Twice(x: Integer): Integer; begin Result := x * 2; end;\n"
     "function Thrice(x: Integer): Integer; begin Thrice := x * 3; end;\n"
     "begin ShowMessage(IntToStr(Twice(4) + Thrice(2))); end.",
     "14"},
    {"ExitInFunction", "function F(x): string; begin Result := 'neg'; if x < 0 then Exit; Result := 'pos'; end; begin ShowMessage(F(-1) + F(1)); end.",
     "negpos"},
    {"VarAndConstParams",
     "procedure Swap(var a, b); var t; begin t := a; a := b; b := t; end;\n"
     "function Len(const s: string): Integer; begin Result := Length(s); end;\n"
     "var x, y; begin x := 1; y := 'two'; Swap(x, y); ShowMessage(VarToStr(y) + ' ' + x + ' ' + IntToStr(Len('abc'))); end.",
     "1 two 3"},
    {"VarParamArrayElement",
     "procedure Bump(var v); begin v := v + 1; end; var a: array[1..3] of Integer; begin a[2] := 5; Bump(a[2]); ShowMessage(IntToStr(a[2])); end.",
     "6"},
    {"NestedRoutinesSeeOuterLocals",
     "function Outer(n: Integer): Integer; var acc: Integer;\n"
     "  procedure Add(k: Integer); begin acc := acc + k; end;\n"
     "begin acc := 0; Add(n); Add(n * 10); Result := acc; end;\n"
     "begin ShowMessage(IntToStr(Outer(3))); end.",
     "33"},
    {"ForwardUse", "procedure A; begin B(2); end; procedure B(n); begin ShowMessage('B' + IntToStr(n)); end; begin A; end.", "B2"},
    {"Recursion", "function Fib(n): Integer; begin if n < 2 then Result := n else Result := Fib(n - 1) + Fib(n - 2); end; begin ShowMessage(IntToStr(Fib(15))); end.",
     "610"},
    {"StringIndexing", "var s, r, i; begin s := 'Hallo'; r := ''; for i := Length(s) downto 1 do r := r + s[i]; s[1] := 'B'; ShowMessage(r + ' ' + s); end.",
     "ollaH Ballo"},
    {"StaticArray", "var a: array[0..9] of string; i; begin for i := 0 to 9 do a[i] := IntToStr(i * i); ShowMessage(a[3] + ',' + a[9] + ',' + IntToStr(Low(a)) + ',' + IntToStr(High(a))); end.",
     "9,81,0,9"},
    {"StaticArrayCopiesOnAssign", "var a, b: array[1..2] of Integer; begin a[1] := 1; b := a; b[1] := 5; ShowMessage(IntToStr(a[1]) + IntToStr(b[1])); end.", "15"},
    {"DynamicArray", "var d: array of Integer; i, s; begin SetLength(d, 4); for i := 0 to High(d) do d[i] := i + 1; SetLength(d, 5); s := 0; for i := Low(d) to High(d) do s := s + d[i]; ShowMessage(IntToStr(Length(d)) + ' ' + IntToStr(s)); end.",
     "5 10"},
    {"SetMembership", "var i, s; begin s := ''; for i := 0 to 7 do if i in [1, 3..5] then s := s + IntToStr(i); if 'x' in ['a'..'z'] then s := s + 'x'; ShowMessage(s); end.",
     "1345x"},
    {"TryExceptCatchesRaise",
     "begin try raise Exception.Create('boom'); ShowMessage('not here'); except on E: Exception do ShowMessage('caught ' + E.Message); end; end.",
     "caught boom"},
    {"TryExceptCatchesRuntimeError", "var x; begin try x := StrToInt('abc'); except ShowMessage('conversion failed'); end; end.", "conversion failed"},
    {"TryFinallyRunsOnError",
     "begin try try raise Exception.Create('e'); finally ShowMessage('finally'); end; except on E: Exception do ShowMessage(E.Message); end; end.",
     "finally|e"},
    {"TryFinallyWithExit", "procedure P; begin try Exit; finally ShowMessage('cleanup'); end; end; begin P; ShowMessage('after'); end.", "cleanup|after"},
    {"Reraise", "begin try try raise Exception.Create('inner'); except ShowMessage('log'); raise; end; except on E: Exception do ShowMessage('outer ' + E.Message); end; end.",
     "log|outer inner"},
    {"WithObject", "var L: TStringList; begin L := TStringList.Create; with L do begin Add('a'); Add('b'); ShowMessage(IntToStr(Count) + Strings[1]); end; L.Free; end.",
     "2b"},
    {"WithFallsBackToVariables", "var L, Count; begin Count := 7; L := TObject.Create; with L do ShowMessage(IntToStr(Count)); end.", "7"},
    {"NilAndAssigned", "var o; begin o := nil; if not Assigned(o) then ShowMessage('nil'); o := TObject.Create; if Assigned(o) then ShowMessage(o.ClassName); o.Free; if not Assigned(o) then ShowMessage('freed'); end.",
     "nil|TObject|freed"},
    {"UntypedVariantsAndConversion", "var x; begin x := '5'; x := x + 3; ShowMessage(IntToStr(x)); x := 'a' + 'b'; ShowMessage(x); end.", "8|ab"},
    {"ConstSection", "const A = 10; B = A * 2; S = 'v' + 'w'; begin ShowMessage(IntToStr(B) + S); end.", "20vw"},
    {"NoProgramHeaderBareStatements", "ShowMessage('bare');", "bare"},
    {"UsesClauseAccepted", "program P; uses Classes, SysUtils; begin ShowMessage('ok'); end.", "ok"},
    {"CommentsEverywhere", "{ a } (* b *) begin // c\n ShowMessage({x}'ok'); end.", "ok"},
    {"CaseInsensitiveNames", "VAR Abc; BEGIN abc := 1; SHOWMESSAGE(inttostr(ABC)); END.", "1"},
    // What the help pages say the engine does where Delphi differs
    {"AndEvaluatesBothOperandsSoNilGuardsNeedNestedIfs",
     "var L: TStringList; begin L := nil;\n"
     "try if (L <> nil) and (L.Count > 0) then ShowMessage('voll'); except on E: Exception do ShowMessage(E.Message); end;\n"
     "if L <> nil then if L.Count > 0 then ShowMessage('voll'); ShowMessage('ok'); end.",
     "Zugriff auf ein nicht zugewiesenes Objekt (nil)|ok"},
    {"WholeNumbersAre64BitInEveryIntegerType",
     "var b: Byte; i: Integer; begin b := 260; i := 2147483647; i := i + 1; ShowMessage(IntToStr(b) + ' ' + IntToStr(i)); end.",
     "260 2147483648"},
};

// Takes its parameters from the language table.
class PascalLanguage : public ::testing::TestWithParam<Case>
{
};

// A fresh scripter per case, so no case sees another's variables or output.
TEST_P(PascalLanguage, ScriptPrintsExpectedOutput)
{
    CapturingScripter s;
    EXPECT_EQ(s.run(QString::fromUtf8(GetParam().source)), QString::fromUtf8(GetParam().expected));
}

// Names each instance after its row instead of an index, so a failure points straight at the
// script.
INSTANTIATE_TEST_SUITE_P(Table, PascalLanguage, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });

// What the help page says of recursion. A sanitizer build's frames are
// several times larger, so there the native stack bound would stop the run
// first; the run gets a stack that holds a thousand frames in any build, and
// only the depth rule decides.
TEST(PascalLanguageDepth, RecursionStopsAtOneThousandNestedCalls)
{
    // Written on the worker thread and read only after wait returns.
    QString out;
    // The scripter is built and run inside the new thread, so the whole run uses that thread's
    // stack.
    std::unique_ptr<QThread> thread(QThread::create([&out] {
        CapturingScripter s;
        // This bound stays below the thread's 64 MiB, so the engine's own stack bound can never be
        // what stops a thousand frames; only the depth rule can.
        s.engine.limits().maxStackBytes = 48 * 1024 * 1024;
        out = s.run(QStringLiteral(
            "function Depth(n: Integer): Integer; begin if n = 0 then Result := 1 else Result := Depth(n - 1) + 1; end;\n"
            "begin ShowMessage(IntToStr(Depth(999)));\n"
            "try Depth(1000); except on E: EStackOverflow do ShowMessage(E.ClassName); end; end."));
    }));
    // The stack size has to be set before start for the new thread to get it.
    thread->setStackSize(64 * 1024 * 1024);
    thread->start();
    thread->wait();
    // Depth(999) nests 1000 calls, from 999 down to 0: 1 at the bottom plus 999 gives 1000.
    // Depth(1000) would nest 1001 and raises EStackOverflow, which the script catches and names.
    EXPECT_EQ(out, QStringLiteral("1000|EStackOverflow"));
}

// Between finds A in S and returns the text after it up to B. On the page's h1 line it gives
// "<b>Der Pate</b> &amp; mehr", which HTMLRemoveTags turns into the value stored for fieldTitel.
const char *const kExampleScript = R"(program Example;
const BaseURL = 'http://www.example.org/suche?q=';
var Page, Title: string; i, p: Integer; List: TStringList;
function Between(const S, A, B: string): string;
var p1, p2: Integer;
begin
  Result := '';
  p1 := Pos(A, S);
  if p1 = 0 then Exit;
  p2 := Pos(B, Copy(S, p1 + Length(A), MaxInt));
  if p2 > 0 then Result := Copy(S, p1 + Length(A), p2 - 1);
end;
begin
  Page := GetPage(BaseURL + URLEncode(GetField(fieldTitel)));
  List := TStringList.Create;
  try
    List.Text := Page;
    for i := 0 to List.Count - 1 do
      if Pos('<h1>', List[i]) > 0 then
      begin
        Title := Between(List.Strings[i], '<h1>', '</h1>');
        HTMLRemoveTags(Title);
        SetField(fieldTitel, Title);
      end;
  finally
    List.Free;
  end;
  ShowResults;
end.)";

// The example download script runs unchanged against stand-in host routines.
TEST(PascalExampleScript, RunsUnchanged)
{
    // A bare scripter, since only the host routines' side effects are checked, not printed output.
    TPascalScripter s;
    using K = TPascalScripter::ArgKind;
    // Filled by GetPage with the address the script built.
    QString requestedUrl;
    // Field values by number; key 2 matches fieldTitel, so GetField(fieldTitel) gives Der Pate.
    QMap<int, QString> fields{{2, QStringLiteral("Der Pate")}};
    bool showResults = false;
    s.defineConstant(QStringLiteral("fieldTitel"), PValue(qint64(2)));
    // Records the requested address and returns a fixed page whose lines end in CR LF, so
    // List.Text splits it into lines.
    s.defineRoutine(QStringLiteral("GetPage"), {K::String}, true, [&](PascalInterpreter &, PValue **a, int) {
        requestedUrl = a[0]->toString();
        return PValue(QStringLiteral("<html>\r\n<h1><b>Der Pate</b> &amp; mehr</h1>\r\n</html>\r\n"));
    });
    s.defineRoutine(QStringLiteral("URLEncode"), {K::String}, true, [](PascalInterpreter &, PValue **a, int) {
        // Only spaces become '+', enough to turn Der Pate into Der+Pate.
        return PValue(a[0]->toString().replace(QLatin1Char(' '), QLatin1Char('+')));
    });
    s.defineRoutine(QStringLiteral("GetField"), {K::Integer}, true, [&](PascalInterpreter &, PValue **a, int) {
        // QMap::value gives an empty string for a number with no entry.
        return PValue(fields.value(int(a[0]->toInt())));
    });
    // Writes straight into the captured map, which the test reads afterwards.
    s.defineRoutine(QStringLiteral("SetField"), {K::Integer, K::String}, false, [&](PascalInterpreter &, PValue **a, int) {
        fields[int(a[0]->toInt())] = a[1]->toString();
        return PValue();
    });
    // Var position 0 lets the routine change the script's Title in place. The pattern drops every
    // run from '<' to the next '>', and then &amp; becomes &.
    s.defineRoutine(QStringLiteral("HTMLRemoveTags"), {K::String}, false, [](PascalInterpreter &, PValue **a, int) {
        QString t = a[0]->toString();
        t.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
        *a[0] = PValue(t.replace(QStringLiteral("&amp;"), QStringLiteral("&")));
        return PValue();
    }, {0});
    // Only records that the script reached its last statement.
    s.defineRoutine(QStringLiteral("ShowResults"), {}, false, [&](PascalInterpreter &, PValue **, int) {
        showResults = true;
        return PValue();
    });
    s.setSourceCode(QString::fromUtf8(kExampleScript));
    // On failure the message shows the engine's error text.
    ASSERT_TRUE(s.execute()) << s.lastError().toStdString();
    EXPECT_EQ(requestedUrl, QStringLiteral("http://www.example.org/suche?q=Der+Pate"));
    // Tags gone and &amp; decoded, the h1 text is what SetField stored.
    EXPECT_EQ(fields.value(2), QStringLiteral("Der Pate & mehr"));
    EXPECT_TRUE(showResults);
}

} // namespace

namespace {
// The fuzz seeds other than the deliberately broken ones are valid scripts,
// with their units.
TEST(PascalFuzzSeeds, Compile)
{
    // Gives the folder used as the library path, and split turns each seed's text into the source
    // that is compiled.
    FuzzUnitFiles units;
    // The corpus is read from the source tree, not the build tree.
    const QDir dir(TestSupport::sourceDir() + QStringLiteral("/tests/pascal/fuzz_corpus"));
    const QStringList files = dir.entryList({QStringLiteral("*.pas")}, QDir::Files);
    // Without files the loop would check nothing and pass.
    ASSERT_FALSE(files.isEmpty());
    for (const QString &f : files) {
        // Seeds named broken are meant to fail and are not checked here.
        if (f.startsWith(QLatin1String("broken")))
            continue;
        // A fresh scripter per seed, so one seed's compiled names never help another compile.
        TPascalScripter s;
        // The routines' bodies return empty values and never run, since this test only compiles;
        // Any kinds take any argument the seeds pass.
        s.defineRoutine(QStringLiteral("GetPage"), {TPascalScripter::ArgKind::String}, true, [](PascalInterpreter &, PValue **, int) { return PValue(); });
        for (const char *n : {"URLEncode", "GetField"})
            s.defineRoutine(QString::fromLatin1(n), {TPascalScripter::ArgKind::Any}, true, [](PascalInterpreter &, PValue **, int) { return PValue(); });
        s.defineRoutine(QStringLiteral("SetField"), {TPascalScripter::ArgKind::Any, TPascalScripter::ArgKind::Any}, false, [](PascalInterpreter &, PValue **, int) { return PValue(); });
        // HTMLRemoveTags keeps its var argument here too, so seeds must pass it a variable, as a
        // real host requires.
        s.defineRoutine(QStringLiteral("HTMLRemoveTags"), {TPascalScripter::ArgKind::Any}, false, [](PascalInterpreter &, PValue **, int) { return PValue(); }, {0});
        s.defineRoutine(QStringLiteral("ShowResults"), {}, false, [](PascalInterpreter &, PValue **, int) { return PValue(); });
        s.defineConstant(QStringLiteral("fieldTitel"), PValue(qint64(2)));
        s.setLibraryPaths({units.folder()});
        s.setSourceCode(QString::fromUtf8(units.split(TestSupport::readFile(dir.filePath(f)))));
        // A failure names the seed and the compiler's error.
        EXPECT_TRUE(s.compile()) << f.toStdString() << ": " << s.lastError().toStdString();
    }
}
} // namespace

namespace {
// Appending to a string variable must keep the general operator rules when the kinds differ or the
// term has several parts.
TEST(PascalAppend, BuildingATextPieceByPieceKeepsVariantRules)
{
    CapturingScripter s;
    // in place on strings, the general rules for other kinds and mixed terms
    EXPECT_EQ(s.run("var r, i, n; begin r := ''; for i := 1 to 5 do r := r + IntToStr(i) + ','; "
                    "n := 1; n := n + 2 + 3; ShowMessage(r + ' ' + IntToStr(n)); end."),
              "1,2,3,4,5, 6");
    // A string '5' plus the integer 1 follows variant arithmetic: the sum is 6, not the text 51.
    EXPECT_EQ(s.run("var r, k; begin r := '5'; k := 1; r := r + k; ShowMessage(VarToStr(r)); end."), "6");
    // The list keeps the a it was given; appending b to r afterwards must not change that item, so
    // the output is a followed by ab.
    EXPECT_EQ(s.run("var r, L; begin L := TStringList.Create; r := 'a'; L.Add(r); r := r + 'b'; ShowMessage(L[0] + r); end."), "aab");
}

// Four hundred thousand one-character appends must all arrive; the length shows none was lost.
TEST(PascalAppend, LongTextBuiltCharacterByCharacter)
{
    CapturingScripter s;
    EXPECT_EQ(s.run("var s, r, i; begin s := StringOfChar('x', 400000); r := ''; "
                    "for i := 1 to Length(s) do r := r + s[i]; ShowMessage(IntToStr(Length(r))); end."),
              "400000");
}
} // namespace

// New elements of a dynamic array hold the element type's zero value, as in
// Delphi, whether the array is new, grows again or is nested; each row
// declares D as an array of its type and shows the elements SetLength made.
struct ZeroCase
{
    // Names the case in failure messages.
    const char *what;
    const char *declaration; // the type of D
    const char *show;        // an expression over D, shown with ShowMessage
    const char *expected;
};

// Lets gtest print a failing case by its name instead of raw bytes.
void PrintTo(const ZeroCase &c, std::ostream *os)
{
    *os << c.what;
}

// Each show expression only gives its expected text if every element SetLength made holds the
// type's zero: 0, 0.0, '', False or nil.
const ZeroCase kZeroCases[] = {
    // the element types one by one
    {"Integer", "array of Integer", "Format('%d', [D[0]]) + ' ' + IntToStr(D[0] + D[1]) + ' ' + IntToStr(Abs(D[2]))", "0 0 0"},
    {"Int64 in arithmetic", "array of Int64", "IntToStr(D[1] * 3 + 1)", "1"},
    {"Double", "array of Double", "FloatToStr(D[0] + 0.5) + ' ' + Format('%.1f', [D[2]])", "0.5 0.0"},
    {"string", "array of string", "'[' + D[0] + D[2] + ']' + IntToStr(Length(D[1]))", "[]0"},
    {"Boolean", "array of Boolean", "VarToStr(D[0] or D[2])", "False"},
    {"TObject", "array of TObject", "VarToStr(D[1] = nil) + VarToStr(Assigned(D[2]))", "TrueFalse"},
    {"static array", "array of array[1..2] of Integer", "IntToStr(D[2][1] + D[2][2])", "0"},
    {"nested dynamic array", "array of array of Integer", "IntToStr(Length(D[1]))", "0"},
};

// Takes its parameters from the zero value table.
class DynamicArrayZero : public ::testing::TestWithParam<ZeroCase>
{
};

// Each case is checked four ways, with the same expected text: a new array, one grown from one to
// three, one cut to zero and grown again, and a local variable of a procedure.
TEST_P(DynamicArrayZero, NewElementsHoldTheZeroOfTheirType)
{
    const ZeroCase &c = GetParam();
    CapturingScripter s;
    // The declaration is spliced into the script's variable section, so it must be valid Pascal
    // type syntax.
    const QString head = QStringLiteral("var D: %1; begin ").arg(QLatin1String(c.declaration));
    const QString show = QString::fromLatin1(c.show);
    // a new array of three
    EXPECT_EQ(s.run(head + "SetLength(D, 3); ShowMessage(" + show + "); end."), QString::fromUtf8(c.expected));
    // grown from one to three: the elements added later are zero too
    EXPECT_EQ(s.run(head + "SetLength(D, 1); SetLength(D, 3); ShowMessage(" + show + "); end."),
              QString::fromUtf8(c.expected));
    // cut to nothing and grown again
    EXPECT_EQ(s.run(head + "SetLength(D, 3); SetLength(D, 0); SetLength(D, 3); ShowMessage(" + show + "); end."),
              QString::fromUtf8(c.expected));
    // a local variable of a routine
    EXPECT_EQ(s.run("procedure P; var D: " + QLatin1String(c.declaration) + "; begin SetLength(D, 3); ShowMessage(" +
                    show + "); end; begin P; end."),
              QString::fromUtf8(c.expected));
}

// Instances are numbered, and the PrintTo above names each in failures.
INSTANTIATE_TEST_SUITE_P(ElementTypes, DynamicArrayZero, ::testing::ValuesIn(kZeroCases));

// A type the script declares stands for the type it spells out: its
// variables are arrays of that element type, or start at that type's zero.
TEST(DeclaredTypes, VariablesOfADeclaredTypeStartAsThatTypesVariables)
{
    // Each case declares a type and a variable of it, then reads elements it never assigned, so
    // only correct zero values give the expected text.
    const struct
    {
        const char *what;
        const char *source;
        const char *expected;
    } cases[] = {
        {"dynamic array", "type TInts = array of Integer; var D: TInts; begin SetLength(D, 3); "
                          "ShowMessage(IntToStr(D[0] + D[2])); end.", "0"},
        {"static array", "type TRow = array[1..3] of Integer; var A: TRow; begin A[2] := 5; "
                         "ShowMessage(IntToStr(A[1] + A[2] + A[3])); end.", "5"},
        {"array of a declared type", "type TNum = Double; TNums = array of TNum; var D: TNums; begin SetLength(D, 2); "
                                     "ShowMessage(FloatToStr(D[1] + 0.5)); end.", "0.5"},
        {"declared in a routine", "procedure P; type TStrs = array of string; var D: TStrs; begin SetLength(D, 2); "
                                  "ShowMessage('[' + D[1] + ']'); end; begin P; end.", "[]"},
        {"name in other letter case", "type TInts = array of Integer; var D: tints; begin SetLength(D, 1); "
                                      "ShowMessage(IntToStr(D[0] + 1)); end.", "1"},
    };
    // The same scripter runs every source in turn; a failure names the case.
    CapturingScripter s;
    for (const auto &c : cases)
        EXPECT_EQ(s.run(QString::fromUtf8(c.source)), QString::fromUtf8(c.expected)) << c.what;
}

// An element of an array of arrays grows with the zero of the inner type.
TEST(DynamicArrayZeroNested, InnerArraysGrowWithTheirOwnZero)
{
    CapturingScripter s;
    // D[0] never gets a length, so its Length is 0, while D[1]'s three new elements are zero, so 0
    // + 0 gives 0.
    EXPECT_EQ(s.run("var D: array of array of Integer; begin SetLength(D, 2); SetLength(D[1], 3); "
                    "ShowMessage(IntToStr(D[1][0] + D[1][2]) + ' ' + IntToStr(Length(D[0]))); end."),
              "0 0");
    // The inner array of strings grows with empty strings, so the brackets enclose nothing.
    EXPECT_EQ(s.run("var D: array of array of string; begin SetLength(D, 1); SetLength(D[0], 2); "
                    "ShowMessage('[' + D[0][1] + ']'); end."),
              "[]");
}
