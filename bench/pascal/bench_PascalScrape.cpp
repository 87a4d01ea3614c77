// Speed of the script engine against Lua 5.4 (lua5.4 from Debian) on equal
// work: both sides run the same algorithm on the same data in the same run,
// and the ratio of their CPU times (median of several runs) is printed.
//
//   scrape        Pos/Copy/Delete over an 860 KB page, 50 passes; Lua walks
//                 the page with string.find(page, pattern, pos, true), which
//                 is what Delete(Rest, 1, n) does in the engine (it moves the
//                 start of the text, it does not copy the rest)
//   for loop      10 million integer additions
//   while loop    10 million rounds of `mod`, `if` and an addition
//   string builds 1 million IntToStr, Copy and concatenations
//   appends       s := s + 'x' 1 and 4 million times; Lua fills a table and
//                 joins it once (table.concat), the same amortised growth as
//                 the engine's in-place append. Targets: the engine within
//                 2 x Lua, 4 million appends within 4.5 x the time of 1
//                 million, the window path within 1.5 x the bare engine.
//
// Each engine figure is taken twice: the bare engine, and the script
// window's run path (its debugger attached, no breakpoint set). Every figure
// is the median and the worst of the runs.
#include "pascal/TPascalScripter.h"
#include "retrieval/TScriptDebugger.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <Qsci/qsciscintilla.h>

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

QString makePage()
{
    QString page;
    page.reserve(880 * 1024);
    page += QStringLiteral("<html>\r\n<head><title>Suchergebnisse</title></head>\r\n<body>\r\n<table>\r\n");
    for (int i = 0; page.size() < 860 * 1024; ++i) {
        page += QStringLiteral("<tr><td class=\"title\"><a href=\"/film/%1\">Film Nummer %1</a></td>"
                               "<td class=\"year\">%2</td><td>Lorem ipsum dolor sit amet, consetetur</td></tr>\r\n")
                    .arg(i)
                    .arg(1950 + i % 70);
    }
    page += QStringLiteral("</table>\r\n</body>\r\n</html>\r\n");
    return page;
}

struct Workload
{
    const char *name;
    const char *pascal; // SetResult(n) hands the checksum back
    const char *lua;    // the body of `function work(page) ... return n end`
};

const Workload kWorkloads[] = {
    {"scrape (Pos/Copy/Delete, 50 passes over 860 KB)",
     R"(var Page, Rest, Link: string; p, q, pass, Links, Total: Integer;
begin
  Page := GetPage(''); Links := 0; Total := 0;
  for pass := 1 to 50 do
  begin
    Rest := Page;
    while True do
    begin
      p := Pos('<a href="', Rest);
      if p = 0 then Break;
      Delete(Rest, 1, p + 8);
      q := Pos('"', Rest);
      Link := Copy(Rest, 1, q - 1);
      Links := Links + 1;
      Total := Total + Length(Link);
    end;
  end;
  SetResult(Links + Total);
end.)",
     R"(local links, total = 0, 0
  for pass = 1, 50 do
    local pos = 1
    while true do
      local p = string.find(page, '<a href="', pos, true)
      if not p then break end
      pos = p + 9
      local q = string.find(page, '"', pos, true)
      local link = string.sub(page, pos, q - 1)
      links = links + 1
      total = total + #link
    end
  end
  return links + total)"},
    {"for loop (10 million integer additions)",
     "var i, s: Integer; begin s := 0; for i := 1 to 10000000 do s := s + i; SetResult(s); end.",
     "local s = 0 for i = 1, 10000000 do s = s + i end return s"},
    {"while loop (10 million rounds of mod and if)",
     "var i, n: Integer; begin i := 0; n := 0; while i < 10000000 do begin if i mod 3 = 0 then n := n + 1; "
     "i := i + 1; end; SetResult(n); end.",
     "local i, n = 0, 0 while i < 10000000 do if i % 3 == 0 then n = n + 1 end i = i + 1 end return n"},
    {"string builds (1 million IntToStr, Copy, concatenation)",
     "var i, n: Integer; s, t: string; begin n := 0; for i := 1 to 1000000 do begin s := 'Film ' + IntToStr(i); "
     "t := Copy(s, 1, 6) + '-' + s; n := n + Length(t); end; SetResult(n); end.",
     "local n = 0 for i = 1, 1000000 do local s = 'Film ' .. tostring(i) local t = string.sub(s, 1, 6) .. '-' .. s "
     "n = n + #t end return n"},
    {"appends (1 million s := s + 'x')",
     "var i: Integer; s: string; begin s := ''; for i := 1 to 1000000 do s := s + 'x'; SetResult(Length(s)); end.",
     "local t = {} for i = 1, 1000000 do t[#t + 1] = 'x' end return #table.concat(t)"},
    {"appends (4 million s := s + 'x')",
     "var i: Integer; s: string; begin s := ''; for i := 1 to 4000000 do s := s + 'x'; SetResult(Length(s)); end.",
     "local t = {} for i = 1, 4000000 do t[#t + 1] = 'x' end return #table.concat(t)"},
};

constexpr int Runs = 5;

double cpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

// The median and the worst of a set of run times (seconds).
struct Times
{
    double median = 0;
    double worst = 0;
};

Times summary(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v.back()};
}

// One engine set up as a script runs: GetPage answers the page, SetResult
// keeps the checksum.
struct Engine
{
    TPascalScripter engine;
    QString page;
    qint64 result = 0;

    explicit Engine(const QString &p) : page(p)
    {
        using K = TPascalScripter::ArgKind;
        engine.defineRoutine(QStringLiteral("GetPage"), {K::String}, true,
                             [this](PascalInterpreter &, PValue **, int) { return PValue(page); });
        engine.defineRoutine(QStringLiteral("SetResult"), {K::Integer}, false,
                             [this](PascalInterpreter &, PValue **a, int) {
                                 result = a[0]->toInt();
                                 return PValue();
                             });
    }
};

// The bare engine: CPU times of Runs runs.
Times timeBare(Engine &e, const char *source)
{
    e.engine.setSourceCode(QString::fromUtf8(source));
    if (!e.engine.compile()) {
        std::fprintf(stderr, "compile failed: %s\n", qPrintable(e.engine.lastError()));
        return {};
    }
    std::vector<double> t;
    for (int r = 0; r < Runs; ++r) {
        const double t0 = cpuSeconds();
        e.engine.execute();
        t.push_back(cpuSeconds() - t0);
    }
    return summary(t);
}

// The script window's run path: the editor holds the text, the window's
// debugger is hooked into the engine, and its run step runs the script.
Times timeWindowPath(Engine &e, const char *source)
{
    QsciScintilla editor;
    TScriptDebugger debugger(nullptr, e.engine, &editor, nullptr);
    debugger.HookEngine();
    editor.setText(QString::fromUtf8(source));
    if (!debugger.CompileScript())
        return {};
    std::vector<double> t;
    for (int r = 0; r < Runs; ++r) {
        const double t0 = cpuSeconds();
        debugger.RunStep();
        t.push_back(cpuSeconds() - t0);
    }
    debugger.UnhookEngine();
    return summary(t);
}

// Lua: the same work, timed inside Lua with os.clock (CPU time), median and worst of Runs.
bool timeLua(const QString &lua, const QString &pageFile, const Workload &w, Times &seconds, qint64 &result)
{
    QTemporaryDir dir;
    QFile script(dir.filePath(QStringLiteral("work.lua")));
    if (!script.open(QIODevice::WriteOnly))
        return false;
    script.write(QByteArray("local f = assert(io.open(arg[1], 'rb')) local page = f:read('a') f:close()\n"
                            "local function work(page)\n  ")
                 + w.lua
                 + QByteArray("\nend\nlocal times, n = {}, 0\nfor r = 1, ")
                 + QByteArray::number(Runs)
                 + " do local t0 = os.clock() n = work(page) times[#times + 1] = os.clock() - t0 end\n"
                   "table.sort(times)\n"
                   "print(string.format('%.6f %.6f %d', times[#times // 2 + 1], times[#times], n))\n");
    script.close();
    QProcess p;
    p.start(lua, {script.fileName(), pageFile});
    p.waitForFinished(600000);
    const QStringList out = QString::fromLatin1(p.readAllStandardOutput()).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (out.size() < 3) {
        std::printf("lua5.4 failed: %s\n", p.readAllStandardError().constData());
        return false;
    }
    seconds = {out.at(0).toDouble(), out.at(1).toDouble()};
    result = out.at(2).trimmed().toLongLong();
    return true;
}

void compareWithLua()
{
    const QString lua = QStandardPaths::findExecutable(QStringLiteral("lua5.4"));
    if (lua.isEmpty()) {
        std::printf("lua5.4 not found: no comparison\n");
        return;
    }
    const QString page = makePage();
    QTemporaryDir dir;
    QFile pageFile(dir.filePath(QStringLiteral("page.html")));
    if (!pageFile.open(QIODevice::WriteOnly))
        return;
    pageFile.write(page.toLatin1());
    pageFile.close();

    std::printf("\nEngine against Lua 5.4 on the same algorithm and data, CPU time of %d runs, median / worst\n",
                Runs);
    std::printf("(engine = bare engine; window = the script window's run path, debugger attached, no breakpoint;\n"
                " the ratios are of the medians)\n\n");
    std::printf("%-56s %15s %15s %15s %8s %8s %8s  %s\n", "work", "engine ms", "window ms", "Lua ms", "eng/Lua",
                "win/Lua", "win/eng", "results");
    for (const Workload &w : kWorkloads) {
        Engine bare(page);
        const Times engine = timeBare(bare, w.pascal);
        Engine windowed(page);
        const Times window = timeWindowPath(windowed, w.pascal);
        Times luaTime;
        qint64 luaResult = 0;
        if (!timeLua(lua, pageFile.fileName(), w, luaTime, luaResult))
            return;
        const bool same = bare.result == luaResult && windowed.result == luaResult;
        auto ratio = [](double a, double b) { return b > 0 ? a / b : 0.0; };
        std::printf("%-56s %7.1f/%7.1f %7.1f/%7.1f %7.1f/%7.1f %8.2f %8.2f %8.2f  %s\n", w.name, engine.median * 1e3,
                    engine.worst * 1e3, window.median * 1e3, window.worst * 1e3, luaTime.median * 1e3,
                    luaTime.worst * 1e3, ratio(engine.median, luaTime.median), ratio(window.median, luaTime.median),
                    ratio(window.median, engine.median), same ? "identical" : "DIFFERENT");
    }
}

void BM_PascalScrape(benchmark::State &state)
{
    Engine e(makePage());
    e.engine.setSourceCode(QString::fromUtf8(kWorkloads[0].pascal));
    e.engine.compile();
    for (auto _ : state)
        e.engine.execute();
    state.counters["result"] = double(e.result);
}
BENCHMARK(BM_PascalScrape)->Unit(benchmark::kMillisecond);

void BM_PascalForLoop(benchmark::State &state)
{
    Engine e(QString{});
    e.engine.setSourceCode(QString::fromUtf8(kWorkloads[1].pascal));
    e.engine.compile();
    for (auto _ : state)
        e.engine.execute();
}
BENCHMARK(BM_PascalForLoop)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    compareWithLua();
    return 0;
}
