// Script units: ".psc" files found on the library path, compiled once with
// the script, their errors named by file, row and column, and their code
// reachable by the debugger.
#include "PascalTestHelpers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const char *const kTextUnit = "unit TextLib;\n"                                  // 1
                              "interface\n"                                      // 2
                              "function Shout(const s: string): string;\n"       // 3
                              "var Calls: Integer;\n"                            // 4
                              "implementation\n"                                 // 5
                              "function Shout(const s: string): string;\n"       // 6
                              "begin\n"                                          // 7
                              "  Calls := Calls + 1;\n"                          // 8
                              "  Result := UpperCase(s) + '!';\n"                // 9
                              "end;\n"                                           // 10
                              "initialization\n"                                 // 11
                              "  Calls := 100;\n"                                // 12
                              "end.\n";                                          // 13

class PascalUnits : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        for (const char *sub : {"cur", "script", "app"})
            QDir(dir.path()).mkpath(QString::fromLatin1(sub));
        s.engine.setLibraryPaths({path("cur"), path("script"), path("app")});
    }

    QString path(const char *sub) const { return dir.filePath(QString::fromLatin1(sub)); }

    QString write(const char *sub, const QString &fileName, const QByteArray &text)
    {
        QFile f(QDir(path(sub)).filePath(fileName));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        return f.fileName();
    }

    QTemporaryDir dir;
    CapturingScripter s;
};

TEST_F(PascalUnits, FoundOnEveryEntryOfTheLibraryPath)
{
    const char *const script = "uses Classes, TextLib;\nbegin ShowMessage(Shout('hallo')); "
                               "ShowMessage(IntToStr(Calls)); end.";
    for (const char *sub : {"app", "script", "cur"}) {
        SCOPED_TRACE(sub);
        write(sub, QStringLiteral("TextLib.psc"), kTextUnit);
        EXPECT_EQ(s.run(script), "HALLO!|101");
    }
    // the first entry wins: "cur" holds a unit of the same name that differs
    write("cur", QStringLiteral("textlib.psc"), "unit TextLib;\nfunction Shout(s): string; begin Result := 'cur'; end;\n"
                                               "var Calls;\nend.");
    QFile::remove(QDir(path("cur")).filePath(QStringLiteral("TextLib.psc")));
    EXPECT_EQ(s.run(script), "cur|0");
}

TEST_F(PascalUnits, UnknownUnitIsACompileErrorAtItsUsesEntry)
{
    s.engine.setSourceCode("uses Classes,\n  MyLib;\nbegin end.");
    EXPECT_FALSE(s.engine.compile());
    EXPECT_EQ(s.engine.lastCompileError().message, "Unbekannte Unit 'MyLib'");
    EXPECT_EQ(s.engine.lastCompileError().row, 2);
    EXPECT_EQ(s.engine.lastCompileError().col, 3);
}

TEST_F(PascalUnits, ErrorsInsideAUnitNameItsFileRowAndColumn)
{
    const QString file = write("script", QStringLiteral("Broken.psc"),
                               "unit Broken;\nprocedure P;\nbegin\n  x := 1;\nend;\nend.");
    s.engine.setSourceCode("var a;\nuses Broken;\nbegin P; end.");
    EXPECT_FALSE(s.engine.compile());
    EXPECT_EQ(s.engine.lastCompileError().message,
              QStringLiteral("Unit '%1' (Zeile 4, Spalte 3): Unbekannter Bezeichner: 'x'").arg(QDir::toNativeSeparators(file)));
    EXPECT_EQ(s.engine.lastCompileError().row, 2);
    EXPECT_EQ(s.engine.lastCompileError().col, 6);

    write("script", QStringLiteral("Broken.psc"), "unit Broken;\nprocedure P;\nbegin\n  ShowMessage('a')\n  ShowMessage('b');\nend;\nend.");
    s.engine.setSourceCode("uses Broken;\nbegin P; end.");
    EXPECT_FALSE(s.engine.compile());
    EXPECT_EQ(s.engine.lastCompileError().message,
              QStringLiteral("Unit '%1' (Zeile 5, Spalte 3): ';' erwartet, aber Bezeichner gefunden")
                  .arg(QDir::toNativeSeparators(file)));

    write("script", QStringLiteral("Broken.psc"), "unit Broken;\nprocedure P;\nbegin\n  StrToInt('x');\nend;\nend.");
    EXPECT_EQ(s.run("uses Broken;\nbegin\n  P;\nend."), "ERROR: 'x' ist kein gültiger Integerwert");
    EXPECT_EQ(s.engine.lastErrorLine(), 4);
    EXPECT_EQ(s.engine.lastErrorUnitFile(), file);
}

TEST_F(PascalUnits, UnitsUseUnitsAndTheScriptsOwnNamesComeFirst)
{
    write("app", QStringLiteral("Base.psc"), "unit Base;\nconst Greeting = 'Hallo';\nfunction Twice(n): Integer; "
                                             "begin Result := n * 2; end;\nend.");
    write("script", QStringLiteral("Mid.psc"), "unit Mid;\nuses Base;\nfunction Four(n): Integer; "
                                               "begin Result := Twice(Twice(n)); end;\nend.");
    EXPECT_EQ(s.run("uses Mid, Base;\nfunction Twice(n): Integer; begin Result := -1; end;\n"
                    "begin ShowMessage(Greeting + IntToStr(Four(3)) + IntToStr(Twice(3))); end."),
              "Hallo12-1");
    // a unit sees only what it uses, not the script
    write("script", QStringLiteral("Mid.psc"), "unit Mid;\nfunction Four(n): Integer; begin Result := Twice(n); end;\nend.");
    EXPECT_TRUE(s.run("uses Mid, Base;\nbegin end.").startsWith("ERROR: Unit '"));
    write("app", QStringLiteral("Base.psc"), "unit Base;\nuses Mid;\nend.");
    write("script", QStringLiteral("Mid.psc"), "unit Mid;\nuses Base;\nend.");
    s.engine.setSourceCode("uses Mid;\nbegin end.");
    EXPECT_FALSE(s.engine.compile());
    EXPECT_EQ(s.engine.lastCompileError().message, "Zirkulärer Unit-Bezug: 'Mid'");
}

TEST_F(PascalUnits, UnitIsReadOncePerCompilation)
{
    const QString file = write("script", QStringLiteral("TextLib.psc"), kTextUnit);
    s.engine.setSourceCode("uses TextLib;\nbegin ShowMessage(IntToStr(Calls)); Shout('a'); end.");
    ASSERT_TRUE(s.engine.compile());
    QFile::remove(file); // runs of the compiled script no longer need the file
    EXPECT_TRUE(s.engine.execute());
    EXPECT_TRUE(s.engine.execute());
    EXPECT_EQ(s.output, (QStringList{"100", "100"}));
}

TEST_F(PascalUnits, TraceIntoStepsIntoUnitCodeAndBack)
{
    const QString file = write("script", QStringLiteral("TextLib.psc"), kTextUnit);
    s.engine.setSourceCode("uses TextLib;\nvar t;\nbegin\n  t := Shout('a');\n  ShowMessage(t);\nend.");
    QStringList stops;
    int steps = 0;
    s.engine.onPauseChanged = [] {};
    s.engine.setDebugHook([&] {
        if (!s.engine.isPaused())
            return;
        const QString unit = s.engine.currentUnitFile();
        stops << QStringLiteral("%1:%2").arg(unit.isEmpty() ? QStringLiteral("script") : QFileInfo(unit).fileName())
                     .arg(s.engine.currentLine());
        if (++steps < 6)
            s.engine.debugTraceIntoLine();
        else
            s.engine.execute();
    });
    s.engine.debugTraceIntoLine();
    EXPECT_EQ(stops, (QStringList{"TextLib.psc:12", "script:4", "TextLib.psc:8", "TextLib.psc:9", "script:5"}));
    EXPECT_EQ(s.output, QStringList{"A!"});
    // breakpoints and run-to take lines of the script, never of a unit
    ASSERT_TRUE(s.engine.compile());
    for (const PInstruction &in : s.engine.instructions())
        if (in.unit >= 0)
            EXPECT_EQ(s.engine.unitFile(in.unit), file);
    EXPECT_EQ(s.engine.debugToggleBreakpoint(8), -1);
}

} // namespace
