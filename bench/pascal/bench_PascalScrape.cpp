// Speed of the script engine on the work download scripts do: scraping a
// 500 KB page with Pos/Copy/Delete loops and walking its lines in a
// TStringList. The same algorithm runs in Lua 5.4 (lua5.4 from Debian) and
// the ratio of the two times is printed; the target is at most 2.
#include "pascal/TPascalScripter.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>

namespace {

QString makePage()
{
    QString page;
    page.reserve(520 * 1024);
    page += QStringLiteral("<html>\r\n<head><title>Suchergebnisse</title></head>\r\n<body>\r\n<table>\r\n");
    for (int i = 0; page.size() < 500 * 1024; ++i) {
        page += QStringLiteral("<tr><td class=\"title\"><a href=\"/film/%1\">Film Nummer %1</a></td>"
                               "<td class=\"year\">%2</td><td>Lorem ipsum dolor sit amet, consetetur</td></tr>\r\n")
                    .arg(i)
                    .arg(1950 + i % 70);
    }
    page += QStringLiteral("</table>\r\n</body>\r\n</html>\r\n");
    return page;
}

const char *const kPascalScript = R"(var Page, Rest, Link, Line, Year: string;
    p, q, i, Links, Total, Years: Integer; List: TStringList;
begin
  Page := GetPage('');
  Rest := Page; Links := 0; Total := 0;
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
  List := TStringList.Create;
  try
    List.Text := Page;
    Years := 0;
    for i := 0 to List.Count - 1 do
    begin
      Line := List[i];
      p := Pos('<td class="year">', Line);
      if p > 0 then
      begin
        Year := Copy(Line, p + 17, 4);
        Years := Years + StrToInt(Year);
      end;
    end;
  finally
    List.Free;
  end;
  SetResult(Links, Total, Years);
end.)";

// Reads the page once, then times `reps` runs of the scrape and prints
// "<seconds per run> <links> <total> <years>".
const char *const kLuaScript = R"(local f = assert(io.open(arg[1], "rb"))
local page = f:read("a")
f:close()
local reps = tonumber(arg[2])
local links, total, years
local best = math.huge
for r = 1, reps do
  local t0 = os.clock()
  local rest = page
  links, total = 0, 0
  while true do
    local p = string.find(rest, '<a href="', 1, true)
    if not p then break end
    rest = string.sub(rest, p + 9)
    local q = string.find(rest, '"', 1, true)
    local link = string.sub(rest, 1, q - 1)
    links = links + 1
    total = total + #link
  end
  local list = {}
  for line in string.gmatch(page, "([^\r\n]*)\r?\n") do list[#list + 1] = line end
  years = 0
  for i = 1, #list do
    local line = list[i]
    local p = string.find(line, '<td class="year">', 1, true)
    if p then
      local year = string.sub(line, p + 17, p + 20)
      years = years + math.tointeger(tonumber(year))
    end
  end
  local t = os.clock() - t0
  if t < best then best = t end
end
print(string.format("%.6f %d %d %d", best, links, total, years))
)";

struct Scraper
{
    TPascalScripter engine;
    QString page = makePage();
    qint64 links = 0, total = 0, years = 0;

    Scraper()
    {
        using K = TPascalScripter::ArgKind;
        engine.defineRoutine(QStringLiteral("GetPage"), {K::String}, true,
                             [this](PascalInterpreter &, PValue **, int) { return PValue(page); });
        engine.defineRoutine(QStringLiteral("SetResult"), {K::Integer, K::Integer, K::Integer}, false,
                             [this](PascalInterpreter &, PValue **a, int) {
                                 links = a[0]->toInt();
                                 total = a[1]->toInt();
                                 years = a[2]->toInt();
                                 return PValue();
                             });
        engine.setSourceCode(QString::fromUtf8(kPascalScript));
        if (!engine.compile())
            std::fprintf(stderr, "compile failed: %s\n", qPrintable(engine.lastError()));
    }
    bool run() { return engine.execute(); }
};

void BM_PascalScrape500K(benchmark::State &state)
{
    Scraper s;
    for (auto _ : state) {
        if (!s.run()) {
            state.SkipWithError("script failed");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * s.page.size());
    state.counters["links"] = double(s.links);
}
BENCHMARK(BM_PascalScrape500K)->Unit(benchmark::kMillisecond);

void BM_PascalLoopArithmetic(benchmark::State &state)
{
    TPascalScripter engine;
    engine.setSourceCode(QStringLiteral("var i, s: Integer; begin s := 0; for i := 1 to 1000000 do s := s + i mod 7; end."));
    engine.compile();
    for (auto _ : state)
        engine.execute();
}
BENCHMARK(BM_PascalLoopArithmetic)->Unit(benchmark::kMillisecond);

// The comparison with Lua: best of several runs on both sides.
void compareWithLua()
{
    const QString lua = QStandardPaths::findExecutable(QStringLiteral("lua5.4"));
    if (lua.isEmpty()) {
        std::printf("lua5.4 not found: no comparison\n");
        return;
    }
    Scraper s;
    const int reps = 10;
    double best = 1e9;
    for (int r = 0; r < reps; ++r) {
        QElapsedTimer t;
        t.start();
        s.run();
        best = std::min(best, t.nsecsElapsed() / 1e9);
    }
    QTemporaryDir dir;
    QFile page(dir.filePath(QStringLiteral("page.html")));
    QFile script(dir.filePath(QStringLiteral("scrape.lua")));
    if (!page.open(QIODevice::WriteOnly) || !script.open(QIODevice::WriteOnly))
        return;
    page.write(s.page.toLatin1());
    page.close();
    script.write(kLuaScript);
    script.close();
    QProcess p;
    p.start(lua, {script.fileName(), page.fileName(), QString::number(reps)});
    p.waitForFinished(120000);
    const QStringList out = QString::fromLatin1(p.readAllStandardOutput()).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (out.size() < 4) {
        std::printf("lua5.4 failed: %s\n", p.readAllStandardError().constData());
        return;
    }
    const double luaTime = out.at(0).toDouble();
    const bool same = out.at(1).toLongLong() == s.links && out.at(2).toLongLong() == s.total
                      && out.at(3).trimmed().toLongLong() == s.years;
    std::printf("\nScrape of a %lld KB page (best of %d runs)\n", qlonglong(s.page.size() / 1024), reps);
    std::printf("  Pascal engine: %8.3f ms  (links %lld, total %lld, years %lld)\n", best * 1e3, qlonglong(s.links),
                qlonglong(s.total), qlonglong(s.years));
    std::printf("  Lua 5.4:       %8.3f ms  (results %s)\n", luaTime * 1e3, same ? "identical" : "DIFFERENT");
    std::printf("  ratio Pascal/Lua: %.2f (target: at most 2.00)\n", luaTime > 0 ? best / luaTime : 0.0);

    // For information: a loop of pure arithmetic, where no library routine does the work.
    TPascalScripter loop;
    loop.setSourceCode(QStringLiteral("var i, s: Integer; begin s := 0; for i := 1 to 1000000 do s := s + i mod 7; end."));
    double loopBest = 1e9;
    for (int r = 0; r < 5; ++r) {
        QElapsedTimer t;
        t.start();
        loop.execute();
        loopBest = std::min(loopBest, t.nsecsElapsed() / 1e9);
    }
    QProcess l;
    l.start(lua, {QStringLiteral("-e"), QStringLiteral("local best = math.huge for r = 1, 5 do local t = os.clock() local s = 0 "
                                                       "for i = 1, 1000000 do s = s + i % 7 end best = math.min(best, os.clock() - t) end "
                                                       "print(string.format('%.6f', best))")});
    l.waitForFinished(60000);
    const double luaLoop = QString::fromLatin1(l.readAllStandardOutput()).trimmed().toDouble();
    std::printf("\nArithmetic loop of 1000000 steps: Pascal %.3f ms, Lua %.3f ms, ratio %.2f\n", loopBest * 1e3,
                luaLoop * 1e3, luaLoop > 0 ? loopBest / luaLoop : 0.0);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    compareWithLua();
    return 0;
}
