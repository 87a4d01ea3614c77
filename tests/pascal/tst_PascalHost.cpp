/*
 * Checks how host code extends the engine: routines with argument kinds, a flag, a callback and
 * the positions of their var arguments, named constants, and host objects with properties and
 * methods. Each test defines these on a scripter before it runs or compiles a script. It then
 * checks what the script printed, what the callbacks saw, and which error and line a failing run
 * reports. A host routine ends a run through the interpreter's fail or by throwing; the message
 * becomes the run's "ERROR: " text, and thrown exceptions can also be caught by the script's
 * try/except.
 */
#include "PascalTestHelpers.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using K = TPascalScripter::ArgKind;

// The last list names the var argument positions, here only the third. The callback reads v's old
// value before writing through a[2], so 'alt' turns into C/P/alt.
TEST(PascalHost, RoutineWithVarArgumentWritesBackIntoTheVariable)
{
    CapturingScripter s;
    s.engine.defineRoutine(QStringLiteral("Input"), {K::String, K::String, K::Any}, true,
                           [](PascalInterpreter &, PValue **a, int) {
                               *a[2] = PValue(a[0]->toString() + QLatin1Char('/') + a[1]->toString() + QLatin1Char('/') + a[2]->toString());
                               return PValue(true);
                           },
                           {2});
    EXPECT_EQ(s.run("var v; begin v := 'alt'; if Input('C', 'P', v) then ShowMessage(v); end."), "C/P/alt");
}

// Position 0 is a var argument, so both the static array's element and the list item take the
// upper-cased text written through a[0], and the script shows X followed by Y.
TEST(PascalHost, VarArgumentMayBeAnArrayElementOrListItem)
{
    CapturingScripter s;
    s.engine.defineRoutine(QStringLiteral("Upper"), {K::Any}, false,
                           [](PascalInterpreter &, PValue **a, int) {
                               *a[0] = PValue(a[0]->toString().toUpper());
                               return PValue();
                           },
                           {0});
    EXPECT_EQ(s.run("var a: array[1..2] of string; L; begin a[2] := 'x'; Upper(a[2]); L := TStringList.Create; L.Add('y'); "
                    "Upper(L[0]); ShowMessage(a[2] + L[0]); end."),
              "XY");
}

// A literal where position 0 must be a variable fails compile. Two spaces, twelve letters and the
// parenthesis put the literal at column 16 of row 2, which onCompileError reports.
TEST(PascalHost, NonVariableForVarArgumentIsRejectedAtCompileTime)
{
    TPascalScripter s;
    s.defineRoutine(QStringLiteral("PickTreeExec"), {K::Any}, true, [](PascalInterpreter &, PValue **, int) { return PValue(false); }, {0});
    QString msg;
    int row = 0, col = 0;
    s.onCompileError = [&](const QString &m, int r, int c) {
        msg = m;
        row = r;
        col = c;
    };
    s.setSourceCode("begin\n  PickTreeExec('x');\nend.");
    EXPECT_FALSE(s.compile());
    EXPECT_EQ(msg, "Für das 1. Argument von 'PickTreeExec' ist eine Variable erforderlich");
    EXPECT_EQ(row, 2);
    EXPECT_EQ(col, 16);
}

// Each argument is converted to its declared kind before the callback sees it: '12' arrives as
// Int, 1979 as String. Text that no integer can be read from ends the run, and the error is
// recorded against the call's line.
TEST(PascalHost, ArgumentsAreConvertedToTheKindTheRoutineReads)
{
    CapturingScripter s;
    QList<PValue::Type> seen;
    s.engine.defineRoutine(QStringLiteral("SetField"), {K::Integer, K::String}, false, [&](PascalInterpreter &, PValue **a, int) {
        seen = {a[0]->type(), a[1]->type()};
        return PValue();
    });
    EXPECT_EQ(s.run("begin SetField('12', 1979); end."), "");
    EXPECT_EQ(seen, (QList<PValue::Type>{PValue::Int, PValue::String}));
    EXPECT_TRUE(s.run("begin\n  SetField('zwölf', 'x');\nend.").startsWith("ERROR: Typumwandlung nicht möglich"));
    EXPECT_EQ(s.engine.lastErrorLine(), 2);
}

// Two arguments where one kind is declared end the run with the count error.
TEST(PascalHost, WrongArgumentCountForHostRoutine)
{
    CapturingScripter s;
    s.engine.defineRoutine(QStringLiteral("GetField"), {K::Integer}, true, [](PascalInterpreter &, PValue **, int) { return PValue(); });
    EXPECT_TRUE(s.run("begin GetField(1, 2); end.").contains("Falsche Anzahl von Argumenten für 'GetField'"));
}

// Host names match regardless of letter case: FIELDTITEL reads fieldTitel, 2 + 99 gives 101, and
// the host's Trim is called instead of the built-in one.
TEST(PascalHost, ConstantsAndHostRoutineOverrideSystemRoutine)
{
    CapturingScripter s;
    s.engine.defineConstant(QStringLiteral("fieldTitel"), PValue(qint64(2)));
    s.engine.defineConstant(QStringLiteral("fieldPicture"), PValue(qint64(99)));
    s.engine.defineRoutine(QStringLiteral("Trim"), {K::String}, true, [](PascalInterpreter &, PValue **a, int) {
        return PValue(QStringLiteral("host:") + a[0]->toString());
    });
    EXPECT_EQ(s.run("begin ShowMessage(IntToStr(FIELDTITEL + fieldPicture) + Trim('x')); end."), "101host:x");
}

// The callback fails for values above 50, so 99 ends the run at the call. The ShowMessage after it
// never runs, and the error line is 2.
TEST(PascalHost, HostRoutineErrorEndsTheRun)
{
    CapturingScripter s;
    s.engine.defineRoutine(QStringLiteral("SetField"), {K::Integer, K::String}, false, [](PascalInterpreter &in, PValue **a, int) {
        if (a[0]->toInt() > 50)
            in.fail(QStringLiteral("Bereichsüberschreitung"));
        return PValue();
    });
    EXPECT_EQ(s.run("begin\n  SetField(99, 'x');\n  ShowMessage('not reached');\nend."), "ERROR: Bereichsüberschreitung");
    EXPECT_EQ(s.engine.lastErrorLine(), 2);
}

// Lines only has a getter and hands out the same list, so the script's edits land in lines.
// Caption works on the captured caption. 'a'#13#10'b' makes two items, SelectLine gets Count - 1 =
// 1, and inside with, Lines and Caption resolve to memPage's, giving b followed by GetPage!.
TEST(PascalHost, HostObjectWithPropertiesMethodsAndLines)
{
    CapturingScripter s;
    auto memo = std::make_shared<PascalHostObject>(QStringLiteral("TMemo"));
    std::shared_ptr<PObject> lines = PascalClassesLibrary::createStringList();
    QString caption = QStringLiteral("GetPage");
    int selected = -1;
    memo->defineProperty(QStringLiteral("Lines"), [lines] { return PValue::object(lines); });
    memo->defineProperty(QStringLiteral("Caption"), [&] { return PValue(caption); }, [&](const PValue &v) { caption = v.toString(); });
    memo->defineMethod(QStringLiteral("SelectLine"), 1, 1, [&](PascalInterpreter &, PValue **a, int) {
        selected = int(a[0]->toInt());
        return PValue();
    });
    s.engine.defineObject(QStringLiteral("memPage"), memo);
    EXPECT_EQ(s.run("begin memPage.Lines.Text := 'a'#13#10'b'; memPage.Caption := memPage.Caption + '!'; "
                    "memPage.SelectLine(memPage.Lines.Count - 1); with memPage do ShowMessage(Lines[1] + Caption); end."),
              "bGetPage!");
    EXPECT_EQ(PascalClassesLibrary::stringListItems(lines.get()), (QStringList{"a", "b"}));
    EXPECT_EQ(caption, "GetPage!");
    EXPECT_EQ(selected, 1);
}

// The callback takes any value and checks for a string list itself. CommaText 'a,b,c' makes three
// items, with c at index 2.
TEST(PascalHost, HostRoutineTakingAStringList)
{
    CapturingScripter s;
    s.engine.defineRoutine(QStringLiteral("Test"), {K::Any, K::String}, true, [](PascalInterpreter &in, PValue **a, int) {
        PObject *o = a[0]->objectPtr();
        if (!o || !PascalClassesLibrary::isStringList(o))
            in.fail(QStringLiteral("Stringliste erwartet"));
        return PValue(qint64(PascalClassesLibrary::stringListItems(o).indexOf(a[1]->toString())));
    });
    EXPECT_EQ(s.run("var L; begin L := TStringList.Create; L.CommaText := 'a,b,c'; ShowMessage(IntToStr(Test(L, 'c'))); end."), "2");
}

} // namespace

namespace {
// A std::runtime_error ends the run with its what() text and the call's line, and leaves the
// engine not running. The script can catch it as an Exception with the same message, and a later
// run works normally.
TEST(PascalHost, ForeignExceptionFromHostRoutineEndsTheRunCleanly)
{
    CapturingScripter s;
    s.engine.defineRoutine(QStringLiteral("Boom"), {}, false, [](PascalInterpreter &, PValue **, int) -> PValue {
        throw std::runtime_error("host failure");
    });
    EXPECT_EQ(s.run("begin\n  Boom;\nend."), "ERROR: host failure");
    EXPECT_EQ(s.engine.lastErrorLine(), 2);
    EXPECT_FALSE(s.engine.isRunning());
    EXPECT_EQ(s.run("begin try Boom; except on E: Exception do ShowMessage(E.Message); end; end."), "host failure");
    EXPECT_EQ(s.run("begin ShowMessage('next'); end."), "next");
}

// The program's own errors carry their message as text, not as bytes: the
// script shows exactly it, umlauts included.
TEST(PascalHost, ProgramExceptionFromHostRoutineKeepsItsGermanMessage)
{
    // This Exception carries a QString, so its umlauts reach the script intact, and the script
    // sees the class name Exception.
    CapturingScripter s;
    s.engine.defineRoutine(QStringLiteral("Cover"), {}, false, [](PascalInterpreter &, PValue **, int) -> PValue {
        throw Exception(QStringLiteral("Das Bild lässt sich nicht öffnen."));
    });
    EXPECT_EQ(s.run("begin\n  Cover;\nend."), "ERROR: Das Bild lässt sich nicht öffnen.");
    EXPECT_EQ(s.engine.lastErrorLine(), 2);
    EXPECT_EQ(s.run("begin try Cover; except on E: Exception do ShowMessage(E.ClassName + ': ' + E.Message); end; end."),
              "Exception: Das Bild lässt sich nicht öffnen.");
}
} // namespace

namespace {
// After compile the list holds built-in routines, classes and constants, the host's constant, and
// the script's own constant, variable and procedure.
TEST(PascalHost, CompletionNamesCoverLibrariesHostAndScript)
{
    TPascalScripter s;
    s.defineConstant(QStringLiteral("fieldTitel"), PValue(qint64(2)));
    s.setSourceCode("const Base = 'x'; var Page; procedure Fetch; begin end; begin end.");
    ASSERT_TRUE(s.compile());
    const QStringList names = s.completionNames();
    for (const char *n : {"ShowMessage", "MessageDlg", "TStringList", "mbYes", "fieldTitel", "Base", "Page", "Fetch"})
        EXPECT_TRUE(names.contains(QString::fromLatin1(n))) << n;
}
} // namespace
