/*
 * Checks how the engine reports failures. Compile errors come from a table: each source must fail
 * to compile, with the onCompileError callback getting the German message, row and column before
 * lastError is filled, and execute failing afterwards. Run-time tests use CapturingScripter, whose
 * run returns the shown lines joined by '|', or "ERROR: " and the message, and then check
 * lastErrorLine and lastErrorClass. Further tables pin the wording of run-time messages, the
 * nesting limit for expressions and statements, and which typed `on` handler catches each run-time
 * error class.
 */
#include "PascalTestHelpers.h"

#include <gtest/gtest.h>

namespace {

// One compile failure: the source (null means the generated over-deep expression), the exact
// message, and the row and column the callback must report; a col of 0 leaves the column
// unchecked.
struct CompileCase
{
    const char *name;
    const char *source;
    const char *message;
    int row;
    int col;
};

// Rows and columns are 1-based and point at the offending token: in MissingSemicolon, the second
// `a` at row 4, column 3 is where ';' was expected. In HugeArrayBound, the bound literal on row 2
// is too big for Integer and is reported as a Double that can't be converted. TooDeepNesting has
// col 0, so only its row is checked.
const CompileCase kCompileCases[] = {
    {"UnknownIdentifier", "begin\n  x := 1;\nend.", "Unbekannter Bezeichner: 'x'", 2, 3},
    {"MissingSemicolon", "var a;\nbegin\n  a := 1\n  a := 2;\nend.", "';' erwartet, aber Bezeichner gefunden", 4, 3},
    {"UnterminatedString", "begin\n  ShowMessage('abc);\nend.", "Zeichenkette nicht abgeschlossen", 2, 15},
    {"RecordType", "type\n  TFilm = record\n    Titel: string;\n  end;\nbegin\nend.",
     "Record-Typen werden in Skripten nicht unterstützt", 2, 11},
    {"PackedRecordVariable", "var f: packed Record Jahr: Integer; end;\nbegin\nend.",
     "Record-Typen werden in Skripten nicht unterstützt", 1, 15},
    {"UnterminatedComment", "begin { no end\nend.", "Kommentar nicht abgeschlossen", 1, 7},
    {"BadCharacter", "begin\n  ?\nend.", "Unerwartetes Zeichen '?'", 2, 3},
    {"WrongArgumentCount", "procedure P(a, b); begin end;\nbegin\n  P(1);\nend.", "Falsche Anzahl von Argumenten für 'P'", 3, 3},
    {"LiteralForVarParameter", "procedure P(var a); begin end;\nbegin\n  P(1 + 2);\nend.",
     "Für den var-Parameter 'a' von 'P' ist eine Variable erforderlich", 3, 7},
    {"LiteralForNativeVarArgument", "begin\n  Inc(5);\nend.", "Für das 1. Argument von 'Inc' ist eine Variable erforderlich", 2, 7},
    {"BreakOutsideLoop", "begin\n  if True then Break;\nend.", "BREAK oder CONTINUE außerhalb einer Schleife", 2, 16},
    {"DuplicateIdentifier", "var a;\n    a: Integer;\nbegin end.", "Bezeichner doppelt deklariert: 'a'", 2, 5},
    {"AssignToConstant", "const C = 1;\nbegin\n  C := 2;\nend.", "Der linken Seite kann nichts zugewiesen werden", 3, 3},
    {"MissingEnd", "begin\n  ShowMessage('x');\n", "'end' erwartet, aber Dateiende gefunden", 3, 1},
    {"TextAfterEnd", "begin end. x", "Text nach dem Programmende", 1, 12},
    {"UnsatisfiedForward", "procedure P; forward;\nbegin P; end.", "Ungenügende Forward-Deklaration: 'P'", 1, 11},
    {"NonConstantConst", "const A = 1;\nconst C = Now;\nbegin end.", "Konstanter Ausdruck erwartet", 2, 11},
    {"HugeArrayBound", "var a: array[0..\n  99999999999999999999999] of string;\nbegin end.", "Typumwandlung nicht möglich: Wert vom Typ (Double) kann nicht in den Typ (Integer) umgewandelt werden", 2, 3},
    {"UnknownUnit", "uses Classes,\n  MyLib;\nbegin end.", "Unbekannte Unit 'MyLib'", 2, 3},
    {"ProcedureType", "type\n  TProc = procedure(x: Integer);\nbegin\nend.", "Prozedurtypen werden in Skripten nicht unterstützt", 2, 11},
    {"FunctionTypeVariable", "var f: function: Integer;\nbegin\nend.", "Prozedurtypen werden in Skripten nicht unterstützt", 1, 8},
    {"CastToATypeWithoutCast", "var d;\nbegin\n  d := Double(1);\nend.",
     "Typumwandlungen mit 'Double' werden in Skripten nicht unterstützt; möglich sind Integer(x), Int64(x), Byte(x) und Char(x)", 3, 8},
    {"TooDeepNesting", nullptr, "Ausdruck oder Anweisung zu tief verschachtelt", 1, 0},
};

class PascalCompileErrors : public ::testing::TestWithParam<CompileCase>
{
};

// Uses TPascalScripter directly rather than CapturingScripter, so compile can be called on its own
// and the callback arguments read.
TEST_P(PascalCompileErrors, ReportMessageRowAndColumn)
{
    const CompileCase &c = GetParam();
    TPascalScripter s;
    QString cbMessage;
    int cbRow = -1, cbCol = -1;
    bool ranBeforeFailure = false;
    // ranBeforeFailure is true only if lastError was still empty when the callback fired, which
    // pins the order: callback first, stored error text second.
    s.onCompileError = [&](const QString &m, int r, int col) {
        cbMessage = m;
        cbRow = r;
        cbCol = col;
        ranBeforeFailure = s.lastError().isEmpty();
    };
    // For the null-source row, 1 is wrapped in 500 opening and 500 closing parentheses. That is
    // deeper than the limit, while 240 levels still run in DeepestAcceptedNestingRuns.
    QString src = c.source ? QString::fromUtf8(c.source) : QStringLiteral("begin ShowMessage(%1 1 %2); end.")
                                                               .arg(QString(500, QLatin1Char('(')), QString(500, QLatin1Char(')')));
    s.setSourceCode(src);
    EXPECT_FALSE(s.compile());
    EXPECT_EQ(cbMessage, QString::fromUtf8(c.message));
    EXPECT_EQ(cbRow, c.row);
    // A table col of 0 skips only this check; the lastError check below still uses whatever column
    // the callback reported.
    if (c.col > 0) {
        EXPECT_EQ(cbCol, c.col);
    }
    EXPECT_TRUE(ranBeforeFailure);
    // lastError is the message, a period, a newline and "Source position: row,col"; for
    // UnknownIdentifier that is "Unbekannter Bezeichner: 'x'.\nSource position: 2,3".
    EXPECT_EQ(s.lastError(), QStringLiteral("%1.\nSource position: %2,%3").arg(cbMessage).arg(cbRow).arg(cbCol));
    // After a failed compile, execute must fail too instead of running anything.
    EXPECT_FALSE(s.execute());
}

// Names each instance after the row's name field, so a failing row is reported as, for example,
// UnknownIdentifier rather than by its index.
INSTANTIATE_TEST_SUITE_P(Table, PascalCompileErrors, ::testing::ValuesIn(kCompileCases),
                         [](const ::testing::TestParamInfo<CompileCase> &info) { return std::string(info.param.name); });

TEST(PascalRuntimeErrors, CarryTheLineOfTheFailingStatement)
{
    CapturingScripter s;
    EXPECT_EQ(s.run("function F(x);\nbegin\n  Result := 10 div x;\nend;\nbegin\n  ShowMessage(IntToStr(F(2)));\n  F(0);\nend."),
              "ERROR: Division durch Null");
    // Output shown before the error is kept in the captured lines.
    EXPECT_EQ(s.output, QStringList{"5"});
    EXPECT_EQ(s.engine.lastErrorLine(), 3);
}

TEST(PascalRuntimeErrors, ErrorAfterReturnFromCallNamesTheCallersLine)
{
    CapturingScripter s;
    EXPECT_EQ(s.run("function F: Integer;\nbegin\n  Result := 0;\nend;\nbegin\n  ShowMessage(IntToStr(1 div F));\nend."),
              "ERROR: Division durch Null");
    EXPECT_EQ(s.engine.lastErrorLine(), 6);
}

TEST(PascalRuntimeErrors, ConversionErrorInsideARoutineNamesItsLine)
{
    CapturingScripter s;
    EXPECT_TRUE(s.run("procedure P(v);\nbegin\n  v := v * 2;\nend;\nbegin\n  P(1);\n  P('x');\nend.").startsWith("ERROR: Typumwandlung"));
    EXPECT_EQ(s.engine.lastErrorLine(), 3);
}

TEST(PascalRuntimeErrors, NilObjectAccess)
{
    CapturingScripter s;
    EXPECT_EQ(s.run("var L: TStringList;\nbegin\n  L.Add('x');\nend."), "ERROR: Zugriff auf ein nicht zugewiesenes Objekt (nil)");
    EXPECT_EQ(s.engine.lastErrorLine(), 3);
}

// Messages that name what the script wrote, not what the engine does inside.
struct RuntimeMessageCase
{
    const char *name;
    const char *source;
    const char *message;
};

// Each source must end the run with "ERROR: " plus exactly this message. The Format rows show that
// width and precision are checked against the 33554432-character limit before any output is built:
// a literal width of 2000000000, a 20-digit precision, and a '*' width of 40000000 taken from the
// argument list all exceed it. A negative SetLength on an array raises a range error here, while
// on a string it does not (see below).
const RuntimeMessageCase kRuntimeMessages[] = {
    {"TextPlusNumber", "begin\n  ShowMessage('a' + 5);\nend.",
     "Typumwandlung nicht möglich: Der Text 'a' ist keine Zahl. Um eine Zahl an einen Text zu hängen, die Zahl mit "
     "IntToStr oder FloatToStr umwandeln"},
    {"TextTimesNumber", "var s;\nbegin\n  s := 'zwei';\n  s := s * 2;\nend.",
     "Typumwandlung nicht möglich: Der Text 'zwei' ist keine Zahl. Um eine Zahl an einen Text zu hängen, die Zahl mit "
     "IntToStr oder FloatToStr umwandeln"},
    {"NegativeArrayLength", "var a: array of Integer;\nbegin\n  SetLength(a, -1);\nend.",
     "Fehler bei Bereichsprüfung: SetLength mit negativer Länge (-1)"},
    {"FormatWidthBeyondTheStringLimit", "begin\n  ShowMessage(Format('%2000000000s', ['x']));\nend.",
     "Format '%2000000000s': Breite oder Genauigkeit größer als die längste erlaubte Zeichenkette (33554432 Zeichen)"},
    {"FormatPrecisionBeyondTheStringLimit", "begin\n  ShowMessage(Format('%.99999999999999999999d', [1]));\nend.",
     "Format '%.99999999999999999999d': Breite oder Genauigkeit größer als die längste erlaubte Zeichenkette "
     "(33554432 Zeichen)"},
    {"FormatStarWidthBeyondTheStringLimit", "begin\n  ShowMessage(Format('%*d', [40000000, 1]));\nend.",
     "Format '%*d': Breite oder Genauigkeit größer als die längste erlaubte Zeichenkette (33554432 Zeichen)"},
};

class PascalRuntimeMessages : public ::testing::TestWithParam<RuntimeMessageCase>
{
};

TEST_P(PascalRuntimeMessages, NameTheCauseInTheScript)
{
    CapturingScripter s;
    EXPECT_EQ(s.run(QString::fromUtf8(GetParam().source)), QStringLiteral("ERROR: ") + QString::fromUtf8(GetParam().message));
}

INSTANTIATE_TEST_SUITE_P(Table, PascalRuntimeMessages, ::testing::ValuesIn(kRuntimeMessages),
                         [](const ::testing::TestParamInfo<RuntimeMessageCase> &info) { return std::string(info.param.name); });

TEST(PascalRuntimeErrors, NegativeStringLengthEmptiesTheString)
{
    CapturingScripter s;
    // For a string, SetLength with -1 gives an empty string instead of an error, so the brackets
    // print with nothing between them.
    EXPECT_EQ(s.run("var s: string; begin s := 'abc'; SetLength(s, -1); ShowMessage('[' + s + ']'); end."), "[]");
}

TEST(PascalRuntimeErrors, ScriptCanRunAgainAfterAnError)
{
    CapturingScripter s;
    // The same scripter object runs a second script after the first one raised, and the second
    // must run normally.
    EXPECT_TRUE(s.run("begin raise Exception.Create('x'); end.").startsWith("ERROR"));
    EXPECT_EQ(s.run("begin ShowMessage('again'); end."), "again");
}

} // namespace

namespace {
// First, 300 terms joined by '+' compile and add up to 300. Then 20000 more are appended, and the
// 20300 terms joined by '*' must hit the nesting limit. So a long flat chain of binary operators
// counts against the same depth as nested parentheses. Only row 1 is checked, not the column.
TEST(PascalCompileLimits, OperatorChainsCountAsNesting)
{
    CapturingScripter s;
    QStringList terms;
    for (int i = 0; i < 300; ++i)
        terms << QStringLiteral("1");
    EXPECT_EQ(s.run(QStringLiteral("begin ShowMessage(IntToStr(%1)); end.").arg(terms.join(QLatin1Char('+')))), "300");
    for (int i = 0; i < 20000; ++i)
        terms << QStringLiteral("1");
    EXPECT_TRUE(s.run(QStringLiteral("begin ShowMessage(IntToStr(%1)); end.").arg(terms.join(QLatin1Char('*'))))
                    .startsWith("ERROR: Ausdruck oder Anweisung zu tief verschachtelt.\nSource position: 1,"));
}
} // namespace

namespace {
// The deepest accepted nesting also compiles and runs within the stack.
TEST(PascalCompileLimits, DeepestAcceptedNestingRuns)
{
    CapturingScripter s;
    // 240 nested parentheses around 1 must compile, run without exhausting the stack and print 1.
    int depth = 240;
    QString expr = QStringLiteral("%1 1 %2").arg(QString(depth, QLatin1Char('(')), QString(depth, QLatin1Char(')')));
    EXPECT_EQ(s.run(QStringLiteral("begin ShowMessage(IntToStr(%1)); end.").arg(expr)), "1");
    QString stmt = QStringLiteral("ShowMessage('x')");
    // Likewise 240 nested `if True then` statements around one ShowMessage must still compile and
    // run.
    for (int i = 0; i < 240; ++i)
        stmt = QStringLiteral("if True then ") + stmt;
    EXPECT_EQ(s.run(QStringLiteral("begin %1; end.").arg(stmt)), "x");
}
} // namespace

namespace {

// Which `on` clause catches which run-time error: each script fails in the
// try part, the handlers are tried in order, and the one that runs shows its
// name with the error's class.
struct HandlerCase
{
    // failing is the statement pasted into the try part; caughtBy is the handler name expected in
    // the output; className is what E.ClassName reports.
    const char *failing;
    const char *caughtBy;
    const char *className;
};

// The rows show the class tree the handlers rely on. 1 / z raises EZeroDivide and 1 div z raises
// EDivByZero, which land in different handlers, so EDivByZero is not under EMathError. Sqrt(-1)
// raises EInvalidOp under EMathError. 'abc' * 2 raises EVariantTypeCastError, which only the final
// Exception handler matches. A Format width over the string limit raises EConvertError.
const HandlerCase kHandlerCases[] = {
    {"StrToInt('zwölf')", "EConvertError", "EConvertError"},
    {"StrToFloat('x')", "EConvertError", "EConvertError"},
    {"StrToDate('kein Datum')", "EConvertError", "EConvertError"},
    {"Format('%d', ['x'])", "EConvertError", "EConvertError"},
    {"Format('%2000000000s', ['x'])", "EConvertError", "EConvertError"},
    {"SetLength(a, -1)", "ERangeError", "ERangeError"},
    {"n := 1 div z", "EDivByZero", "EDivByZero"},
    {"n := 1 mod z", "EDivByZero", "EDivByZero"},
    {"n := 1 / z", "EMathError", "EZeroDivide"},
    {"n := Sqrt(-1)", "EMathError", "EInvalidOp"},
    {"n := a[5]", "ERangeError", "ERangeError"},
    {"n := s[9]", "ERangeError", "ERangeError"},
    {"n := L[3]", "EStringListError", "EStringListError"},
    {"L.Delete(7)", "EStringListError", "EStringListError"},
    {"n := 'abc' * 2", "Exception", "EVariantTypeCastError"},
    {"Abort", "EAbort", "EAbort"},
    {"raise ERangeError.Create('eigen')", "ERangeError", "ERangeError"},
    {"raise EConvertError.Create('eigen')", "EConvertError", "EConvertError"},
    {"raise Exception.Create('eigen')", "Exception", "Exception"},
    {"O.Free; n := O.Count", "Exception", "EAccessViolation"},
};

class PascalTypedHandlers : public ::testing::TestWithParam<HandlerCase>
{
};

TEST_P(PascalTypedHandlers, CatchTheClassAndItsAncestorsOnly)
{
    const HandlerCase &c = GetParam();
    CapturingScripter s;
    // The first line gives each failing statement its operands: z is 0 for div, mod and /. s has 3
    // characters, so s[9] is out of range. a has 3 elements, so a[5] is out of range. L holds one
    // line, so L[3] and L.Delete(7) fail.
    const QString src = QStringLiteral(
                            "var n, z, s, L, O; a: array of Integer;\n"
                            "begin\n"
                            "  z := 0; s := 'abc'; SetLength(a, 3); L := TStringList.Create; L.Add('x');\n"
                            "  try\n"
                            "    %1;\n"
                            "  except\n"
                            "    on E: EAbort do ShowMessage('EAbort ' + E.ClassName);\n"
                            "    on E: EConvertError do ShowMessage('EConvertError ' + E.ClassName);\n"
                            "    on E: EDivByZero do ShowMessage('EDivByZero ' + E.ClassName);\n"
                            "    on E: ERangeError do ShowMessage('ERangeError ' + E.ClassName);\n"
                            "    on E: EMathError do ShowMessage('EMathError ' + E.ClassName);\n"
                            "    on E: EStringListError do ShowMessage('EStringListError ' + E.ClassName);\n"
                            "    on E: Exception do ShowMessage('Exception ' + E.ClassName);\n"
                            "  end;\n"
                            "end.")
                            .arg(QString::fromUtf8(c.failing));
    // The expected line is the handler's name and then the class, for example "EMathError
    // EZeroDivide" for 1 / z.
    EXPECT_EQ(s.run(src), QStringLiteral("%1 %2").arg(QString::fromLatin1(c.caughtBy), QString::fromLatin1(c.className)));
}

// No name generator is given, so instances are numbered by their position in kHandlerCases.
INSTANTIATE_TEST_SUITE_P(Table, PascalTypedHandlers, ::testing::ValuesIn(kHandlerCases));

TEST(PascalTypedHandlersMore, UnmatchedHandlersLetTheErrorEndTheRun)
{
    CapturingScripter s;
    EXPECT_EQ(s.run("begin\n  try\n    StrToInt('x');\n  except\n    on E: EDivByZero do ShowMessage('falsch');\n"
                    "  end;\nend."),
              "ERROR: 'x' ist kein gültiger Integerwert");
    EXPECT_EQ(s.engine.lastErrorLine(), 3);
    EXPECT_EQ(s.engine.lastErrorClass(), "EConvertError");
}

TEST(PascalTypedHandlersMore, MessageAndReRaiseKeepTheClass)
{
    CapturingScripter s;
    // The inner handler shows the message and re-raises with a bare raise. The outer Exception
    // handler then sees the same class, EConvertError, and not a generic one.
    EXPECT_EQ(s.run("begin\n  try\n    try\n      StrToInt('x');\n    except\n      on E: EConvertError do begin\n"
                    "        ShowMessage(E.Message); raise;\n      end;\n    end;\n  except\n"
                    "    on E: Exception do ShowMessage(E.ClassName);\n  end;\nend."),
              "'x' ist kein gültiger Integerwert|EConvertError");
    // `is` follows the class tree: EDivByZero is an EIntError and an Exception, but not an
    // EMathError.
    EXPECT_EQ(s.run("var E; begin E := EDivByZero.Create('m'); if E is EIntError then ShowMessage('int'); "
                    "if E is Exception then ShowMessage('exc'); if not (E is EMathError) then ShowMessage('nicht math'); end."),
              "int|exc|nicht math");
}

} // namespace
