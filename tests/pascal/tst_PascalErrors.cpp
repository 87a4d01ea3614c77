#include "PascalTestHelpers.h"

#include <gtest/gtest.h>

namespace {

struct CompileCase
{
    const char *name;
    const char *source;
    const char *message;
    int row;
    int col;
};

const CompileCase kCompileCases[] = {
    {"UnknownIdentifier", "begin\n  x := 1;\nend.", "Unbekannter Bezeichner: 'x'", 2, 3},
    {"MissingSemicolon", "var a;\nbegin\n  a := 1\n  a := 2;\nend.", "';' erwartet, aber Bezeichner gefunden", 4, 3},
    {"UnterminatedString", "begin\n  ShowMessage('abc);\nend.", "Zeichenkette nicht abgeschlossen", 2, 15},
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
    {"TooDeepNesting", nullptr, "Ausdruck oder Anweisung zu tief verschachtelt", 1, 0},
};

class PascalCompileErrors : public ::testing::TestWithParam<CompileCase>
{
};

TEST_P(PascalCompileErrors, ReportMessageRowAndColumn)
{
    const CompileCase &c = GetParam();
    TPascalScripter s;
    QString cbMessage;
    int cbRow = -1, cbCol = -1;
    bool ranBeforeFailure = false;
    s.onCompileError = [&](const QString &m, int r, int col) {
        cbMessage = m;
        cbRow = r;
        cbCol = col;
        ranBeforeFailure = s.lastError().isEmpty();
    };
    QString src = c.source ? QString::fromUtf8(c.source) : QStringLiteral("begin ShowMessage(%1 1 %2); end.")
                                                               .arg(QString(500, QLatin1Char('(')), QString(500, QLatin1Char(')')));
    s.setSourceCode(src);
    EXPECT_FALSE(s.compile());
    EXPECT_EQ(cbMessage, QString::fromUtf8(c.message));
    EXPECT_EQ(cbRow, c.row);
    if (c.col > 0) {
        EXPECT_EQ(cbCol, c.col);
    }
    EXPECT_TRUE(ranBeforeFailure);
    EXPECT_EQ(s.lastError(), QStringLiteral("%1.\nSource position: %2,%3").arg(cbMessage).arg(cbRow).arg(cbCol));
    EXPECT_FALSE(s.execute());
}

INSTANTIATE_TEST_SUITE_P(Table, PascalCompileErrors, ::testing::ValuesIn(kCompileCases),
                         [](const ::testing::TestParamInfo<CompileCase> &info) { return std::string(info.param.name); });

TEST(PascalRuntimeErrors, CarryTheLineOfTheFailingStatement)
{
    CapturingScripter s;
    EXPECT_EQ(s.run("function F(x);\nbegin\n  Result := 10 div x;\nend;\nbegin\n  ShowMessage(IntToStr(F(2)));\n  F(0);\nend."),
              "ERROR: Division durch Null");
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

TEST(PascalRuntimeErrors, ScriptCanRunAgainAfterAnError)
{
    CapturingScripter s;
    EXPECT_TRUE(s.run("begin raise Exception.Create('x'); end.").startsWith("ERROR"));
    EXPECT_EQ(s.run("begin ShowMessage('again'); end."), "again");
}

} // namespace

namespace {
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
    int depth = 240;
    QString expr = QStringLiteral("%1 1 %2").arg(QString(depth, QLatin1Char('(')), QString(depth, QLatin1Char(')')));
    EXPECT_EQ(s.run(QStringLiteral("begin ShowMessage(IntToStr(%1)); end.").arg(expr)), "1");
    QString stmt = QStringLiteral("ShowMessage('x')");
    for (int i = 0; i < 240; ++i)
        stmt = QStringLiteral("if True then ") + stmt;
    EXPECT_EQ(s.run(QStringLiteral("begin %1; end.").arg(stmt)), "x");
}
} // namespace
