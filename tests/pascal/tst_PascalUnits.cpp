// Script units: ".psc" files found on the library path, compiled once with
// the script, their errors named by file, row and column, and their code
// reachable by the debugger.
#include "PascalTestHelpers.h"

#include "pascal/PascalUnitLoader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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
    EXPECT_EQ(s.engine.lastCompileError().Message(), "Unbekannte Unit 'MyLib'");
    EXPECT_EQ(s.engine.lastCompileError().row, 2);
    EXPECT_EQ(s.engine.lastCompileError().col, 3);
}

TEST_F(PascalUnits, ErrorsInsideAUnitNameItsFileRowAndColumn)
{
    const QString file = write("script", QStringLiteral("Broken.psc"),
                               "unit Broken;\nprocedure P;\nbegin\n  x := 1;\nend;\nend.");
    s.engine.setSourceCode("var a;\nuses Broken;\nbegin P; end.");
    EXPECT_FALSE(s.engine.compile());
    EXPECT_EQ(s.engine.lastCompileError().Message(),
              QStringLiteral("Unit '%1' (Zeile 4, Spalte 3): Unbekannter Bezeichner: 'x'").arg(QDir::toNativeSeparators(file)));
    EXPECT_EQ(s.engine.lastCompileError().row, 2);
    EXPECT_EQ(s.engine.lastCompileError().col, 6);

    write("script", QStringLiteral("Broken.psc"), "unit Broken;\nprocedure P;\nbegin\n  ShowMessage('a')\n  ShowMessage('b');\nend;\nend.");
    s.engine.setSourceCode("uses Broken;\nbegin P; end.");
    EXPECT_FALSE(s.engine.compile());
    EXPECT_EQ(s.engine.lastCompileError().Message(),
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
    EXPECT_EQ(s.engine.lastCompileError().Message(), "Zirkulärer Unit-Bezug: 'Mid'");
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

// Each unit of a chain uses the next; each counts one more than the unit
// it uses, so the script sees the chain's length only when every unit was
// loaded and initialised after the units it uses.
TEST_F(PascalUnits, ALongChainOfUnitsLoadsWithoutExhaustingTheStack)
{
    const int length = 20000; // a chain this long once ended the program
    for (int i = 0; i < length; ++i) {
        const QByteArray name = "C" + QByteArray::number(i);
        const QByteArray next = "C" + QByteArray::number(i + 1);
        const QByteArray init = i + 1 < length ? "V" + QByteArray::number(i) + " := V" + QByteArray::number(i + 1) + " + 1;"
                                               : "V" + QByteArray::number(i) + " := 1;";
        write("script", QString::fromLatin1(name + ".psc"),
              "unit " + name + ";\n" + (i + 1 < length ? "uses " + next + ";\n" : QByteArray()) + "var V"
                  + QByteArray::number(i) + ";\nbegin " + init + " end.\n");
    }
    // the chain's 1.5 MB exceed the shipped bound of all units; only its depth is tested here
    s.engine.limits().maxUnitsBytes = 4 * 1024 * 1024;
    EXPECT_EQ(s.run("uses C0;\nbegin ShowMessage(IntToStr(V0)); end."), QString::number(length));
}

// Unit names ignore letter case; the folder is listed once for all of them,
// whatever their number.
TEST_F(PascalUnits, ManyUnitsNamedInAnotherLetterCaseAreAllFound)
{
    const int count = 2000;
    QString uses;
    QString sum;
    for (int i = 0; i < count; ++i) {
        write("script", QStringLiteral("einheit%1.psc").arg(i),
              QStringLiteral("unit Einheit%1;\nfunction Wert%1: Integer; begin Result := %1; end;\nend.\n").arg(i).toLatin1());
        uses += (i ? QStringLiteral(", ") : QString()) + QStringLiteral("EINHEIT%1").arg(i);
        sum += QStringLiteral("n := n + Wert%1;\n").arg(i);
    }
    // a file only alike but for case in an earlier folder still comes first
    write("cur", QStringLiteral("EinHeit7.psc"), "unit Einheit7;\nfunction Wert7: Integer; begin Result := 1007; end;\nend.\n");
    EXPECT_EQ(s.run(QStringLiteral("uses %1;\nvar n;\nbegin\nn := 0;\n%2ShowMessage(IntToStr(n));\nend.").arg(uses, sum)),
              QString::number(count * (count - 1) / 2 + 1000));
}

// A unit file and the units of one compilation together are bounded in
// bytes; the error names the file that crossed the bound and stands at the
// script's `uses` entry that brought it in.
TEST_F(PascalUnits, UnitsLargerThanTheirBoundsAreCompileErrors)
{
    struct Case
    {
        const char *what;
        QList<int> sizes; // bytes of the units A, B, C (A uses B uses C)
        qint64 maxUnit, maxUnits;
        int failing;      // index of the unit named by the error, -1 for none
        bool alone;       // the error is the one of a single unit
    };
    const Case cases[] = {
        {"every unit and their sum within the bounds", {1000, 1000, 1000}, 1024, 3000, -1, false},
        {"a unit at its bound", {1024, 100, 100}, 1024, 4096, -1, false},
        {"a unit one byte past its bound", {1025, 100, 100}, 1024, 4096, 0, true},
        {"the last unit of the chain past its bound", {100, 100, 1025}, 1024, 4096, 2, true},
        {"the sum one byte past its bound", {1000, 1000, 1001}, 1024, 3000, 2, false},
        {"the second unit takes the sum past its bound", {1000, 1000, 1000}, 1024, 1999, 1, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QStringList files;
        for (int i = 0; i < 3; ++i) {
            const QByteArray name(1, char('A' + i));
            QByteArray text = "unit " + name + ";\n" + (i < 2 ? "uses " + QByteArray(1, char('B' + i)) + ";\n" : "")
                              + "const K" + name + " = 1;\n{";
            text += QByteArray(c.sizes[i] - text.size() - 6, 'x') + "}\nend.";
            ASSERT_EQ(text.size(), c.sizes[i]);
            files << write("script", QString::fromLatin1(name + ".psc"), text);
        }
        s.engine.limits().maxUnitBytes = c.maxUnit;
        s.engine.limits().maxUnitsBytes = c.maxUnits;
        s.engine.setSourceCode("uses Classes,\n  A;\nbegin ShowMessage(IntToStr(KA)); end.");
        const bool compiled = s.engine.compile();
        EXPECT_EQ(compiled, c.failing < 0);
        if (c.failing < 0)
            continue;
        const QString file = QDir::toNativeSeparators(files[c.failing]);
        const QString expected =
            c.alone ? QStringLiteral("Die Unit '%1' ist zu groß: eine Unit darf höchstens 1 KB haben").arg(file)
                    : QStringLiteral("Mit der Unit '%1' werden die Units des Skripts zu groß: zusammen dürfen sie "
                                     "höchstens %2 KB haben")
                          .arg(file)
                          .arg((c.maxUnits + 1023) / 1024);
        EXPECT_EQ(s.engine.lastCompileError().Message(), expected);
        EXPECT_EQ(s.engine.lastCompileError().row, 2);
        EXPECT_EQ(s.engine.lastCompileError().col, 3);
    }
}

// The bounds as shipped: a unit at its bound compiles, one byte more does
// not, and two units of that size are the most one script may use.
TEST_F(PascalUnits, ShippedUnitBounds)
{
    const PascalLimits shipped;
    EXPECT_EQ(shipped.maxScriptBytes, 512 * 1024);
    EXPECT_EQ(shipped.maxUnitBytes, 256 * 1024);
    EXPECT_EQ(shipped.maxUnitsBytes, 512 * 1024);
    // compiling takes up to about three hundred times the source: the script
    // and its units fit well inside the run's budget
    EXPECT_LE((shipped.maxScriptBytes + shipped.maxUnitsBytes) * 300, shipped.maxTotalBytes * 3 / 5);
    auto unit = [&](const char *name, qint64 size) {
        const QByteArray head = "unit " + QByteArray(name) + ";\n{";
        return write("script", QString::fromLatin1(name) + QStringLiteral(".psc"),
                     head + QByteArray(size - head.size() - 6, 'x') + "}\nend.");
    };
    unit("Voll", shipped.maxUnitBytes);
    unit("Auch", shipped.maxUnitBytes);
    EXPECT_EQ(s.run("uses Voll, Auch;\nbegin ShowMessage('ok'); end."), "ok");
    const QString extra = unit("Dazu", 100);
    EXPECT_EQ(s.run("uses Voll, Auch, Dazu;\nbegin end."),
              QStringLiteral("ERROR: Mit der Unit '%1' werden die Units des Skripts zu groß: zusammen dürfen sie "
                             "höchstens 512 KB haben.\nSource position: 1,18")
                  .arg(QDir::toNativeSeparators(extra)));
    const QString tooLarge = unit("Voll", shipped.maxUnitBytes + 1);
    EXPECT_EQ(s.run("uses Voll;\nbegin end."),
              QStringLiteral("ERROR: Die Unit '%1' ist zu groß: eine Unit darf höchstens 256 KB haben.\n"
                             "Source position: 1,6")
                  .arg(QDir::toNativeSeparators(tooLarge)));
}

// AddressSanitizer's shadow memory and guard zones make peak figures meaningless.
#if defined(__SANITIZE_ADDRESS__)
#define REEL_MEASURES_PEAK 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define REEL_MEASURES_PEAK 0
#endif
#endif
#ifndef REEL_MEASURES_PEAK
#define REEL_MEASURES_PEAK 1
#endif

#if REEL_MEASURES_PEAK
// The process's peak resident memory in bytes, reset first when `reset`.
qint64 peakResidentBytes(bool reset)
{
    if (reset) {
        QFile clear(QStringLiteral("/proc/self/clear_refs"));
        if (!clear.open(QIODevice::WriteOnly) || clear.write("5") != 1)
            return -1;
    }
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    return -1;
}

// The costliest statements per byte a script can hold (a call "a;" is two
// tokens, a node and an instruction), in the script and in two units, each
// at its bound: the compilation's peak stays well inside the run's budget.
TEST_F(PascalUnits, CompilingScriptAndUnitsAtTheirBoundsStaysWellInsideTheBudget)
{
    const PascalLimits shipped;
    // each file calls a procedure of its own name, one letter long
    auto calls = [](qint64 size, char name, const QByteArray &head, const QByteArray &opening, const QByteArray &tail) {
        QByteArray text = head + "procedure " + name + "; begin end;\n" + opening;
        const QByteArray call = QByteArray(1, name) + ';';
        while (text.size() + call.size() + tail.size() <= size)
            text += call;
        return text + tail;
    };
    write("script", QStringLiteral("Voll.psc"), calls(shipped.maxUnitBytes, 'b', "unit Voll;\n", "initialization\n", "end.\n"));
    write("script", QStringLiteral("Auch.psc"), calls(shipped.maxUnitBytes, 'c', "unit Auch;\n", "initialization\n", "end.\n"));
    const QByteArray script = calls(shipped.maxScriptBytes, 'a', "uses Voll, Auch;\n", "begin\n", "end.");
    ASSERT_GT(script.size(), shipped.maxScriptBytes - 2);
    s.engine.setSourceCode(QString::fromLatin1(script));
    const qint64 before = peakResidentBytes(true);
    if (before < 0)
        GTEST_SKIP() << "no peak memory figure in /proc";
    ASSERT_TRUE(s.engine.compile()) << s.engine.lastError().toStdString();
    const qint64 used = peakResidentBytes(false) - before;
    EXPECT_LT(used, shipped.maxTotalBytes * 3 / 5) << used / (1024 * 1024) << " MB";
}
#endif

// Unit files in UTF-8 and in Windows-1252 side by side: a file is UTF-8 when
// it starts with the byte order mark, or when it holds multi-byte sequences
// and is valid UTF-8 throughout; anything else is Windows-1252.
TEST(PascalUnitSource, EncodingIsTakenFromTheBytes)
{
    struct Case
    {
        const char *what;
        QByteArray bytes;
        QString text;
    };
    const Case cases[] = {
        {"plain ASCII", "Gruss", QStringLiteral("Gruss")},
        {"byte order mark", "\xEF\xBB\xBFGr\xC3\xBC\xC3\x9F" "e", QStringLiteral("Grüße")},
        {"byte order mark before ASCII", "\xEF\xBB\xBFGruss", QStringLiteral("Gruss")},
        {"UTF-8 without byte order mark", "Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC", QStringLiteral("Grüße €")},
        {"four-byte UTF-8", "a\xF0\x9F\x8E\xAC" "b", QStringLiteral("a\U0001F3ACb")},
        {"Windows-1252 umlauts", "Gr\xFC\xDF" "e", QStringLiteral("Grüße")},
        {"Windows-1252 euro and dash", "\x80 \x96", QStringLiteral("€ –")},
        {"UTF-8 followed by a Windows-1252 byte", "\xC3\xBC \xFC", QStringLiteral("Ã¼ ü")},
        {"sequence cut off at the end", "ab\xC3", QStringLiteral("abÃ")},
        {"overlong form", "\xC0\xAF", QStringLiteral("À¯")},
        {"surrogate", "\xED\xA0\x80", QStringLiteral("í\u00A0€")},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", QStringLiteral("ô\u0090€€")},
        {"continuation byte alone", "a\x9F", QStringLiteral("aŸ")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PascalUnitLoader::decodeSource(c.bytes), c.text);
    }
}

TEST_F(PascalUnits, UnitsInBothEncodingsWorkSideBySide)
{
    write("script", QStringLiteral("Utf.psc"), "unit Utf;\nconst Gruss = 'Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC';\nend.");
    write("script", QStringLiteral("Ansi.psc"), "unit Ansi;\nconst Gruesse = 'Gr\xFC\xDF" "e \x80';\nend.");
    write("script", QStringLiteral("Bom.psc"), "\xEF\xBB\xBFunit Bom;\nconst Bom1 = 'Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC';\nend.");
    EXPECT_EQ(s.run("uses Utf, Ansi, Bom;\nbegin ShowMessage(Gruss); ShowMessage(Gruesse); ShowMessage(Bom1); "
                    "ShowMessage(IntToStr(Ord(Gruss[3]))); end."),
              QStringLiteral("Grüße €|Grüße €|Grüße €|252"));
}

} // namespace

