// Speed of the list grid on a big catalogue of realistic films (every text
// field filled, contents of 500 to 1,500 characters, a cover in one film of
// ten): keystrokes in the search box (a new filter condition over every row),
// painting the shown grid, the index bar, sorting by title (the first sort
// after a refill and a repeated one), and the first sort of a catalogue of
// 1,000,000 films by title and by contents.
// The keystrokes and the painting are measured twice: on a 900 x 500 grid
// over those films, whose titles, names and first words of the contents come
// from small pools and so repeat, and as the user meets them on a full-HD
// screen (a 1800 x 1000 grid) over films whose free texts (titles, names,
// contents, comments) never repeat, so that no cell's line drawn for one
// film serves another.
// Target: a keystroke over 100,000 films, repaint included, within one frame
// (16 ms), for a search the grid has not remembered; sorting 100,000 titles
// under 150 ms; the first sort of 1,000,000 films by title within 1.5 s, by
// contents within 5 s.
#include "bench/BenchCatalogue.h"
#include "bench/BenchClock.h"
#include "core/Cp1252.h"
#include "core/FieldTables.h"
#include "core/TMovieList.h"
#include "window/grid/GridText.h"
#include "window/grid/IndexFilter.h"
#include "window/grid/TFilterCondition.h"
#include "window/grid/TGridItemDelegate.h"
#include "window/grid/TListGrid.h"
#include "window/grid/TMovieFilterProxy.h"
#include "window/grid/TMovieGridModel.h"
#include "window/grid/TSearchBar.h"
#include "window/grid/TTextWindows.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int FilmCount = 100000;

using BenchClock::Now;

TColumnModel defaultColumns()
{
    TColumnModel columns;
    for (int i = 0; i < ColumnCount; ++i)
        columns[i] = {DefaultColumnTitles()[i], i, 64};
    return columns;
}

// A word of three or four syllables that stands for n alone (n below
// 24^4): a film's free texts get such words, so that no two films share one.
QString distinctWord(quint32 n)
{
    static const char *syllables[] = {"ka", "lo", "mi", "ru", "te", "zan", "bor", "fel", "gi", "hau", "jo", "kel",
                                      "lun", "mar", "nis", "ob", "pra", "quen", "ris", "sal", "tor", "ul", "ve", "wen"};
    constexpr quint32 base = std::size(syllables);
    // Neighbouring numbers differ in their first syllable.
    n = (n * 2654435761u) % (base * base * base * base);
    QString word;
    for (int k = 0; k < 4 && (k < 3 || n); ++k, n /= base)
        word += QLatin1String(syllables[n % base]);
    word[0] = word[0].toUpper();
    return word;
}

// Makes every free text of every film its own: a word no other film has
// comes first in the contents, comments, notes and extras (the part a cell
// shows) and last in the titles and names. Fields whose values come from a
// short list in any catalogue (genre, codec, language, quality) stay as
// they are.
void makeTextsDistinct(TMovieList &list)
{
    static constexpr int leading[] = {fieldInhalt, fieldKommentar, fieldInfo, fieldExtras, fieldEpisodentitel};
    static constexpr int trailing[] = {fieldTitel,   fieldOriginalTitel, fieldRegie,  fieldDarsteller,
                                       fieldDrehbuch, fieldKamera,       fieldMusik,  fieldAlternativTitel,
                                       fieldSerientitel, fieldVerliehenAn};
    constexpr quint32 fields = std::size(leading) + std::size(trailing);
    quint32 n = 0;
    for (const TMoviePtr &m : list) {
        quint32 k = 0;
        for (const int field : leading) {
            const QString text = m->TextField(field).toString();
            if (!text.isEmpty())
                m->SetField(field, distinctWord(n * fields + k) + u' ' + text);
            ++k;
        }
        for (const int field : trailing) {
            const QString text = m->TextField(field).toString();
            if (!text.isEmpty())
                m->SetField(field, text + u' ' + distinctWord(n * fields + k));
            ++k;
        }
        ++n;
    }
}

struct Fixture {
    TMovieList list;
    TColumnModel columns = defaultColumns();
    TListGrid grid;
    explicit Fixture(int films = FilmCount, int pictureEvery = 10, QSize size = {900, 500}, bool distinct = false)
    {
        BenchCatalogue::Fill(list, films, pictureEvery);
        if (distinct)
            makeTextsDistinct(list);
        grid.resize(size);
        grid.SetColumns(&columns);
        grid.SetupColumns();
        grid.SetMovieList(&list);
        grid.FillGrid();
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

// The grid as a full-HD screen shows it, over films of texts that do not
// repeat; made for the benchmarks that ask for it.
Fixture &fullHdFixture()
{
    static Fixture *f = [] {
        std::printf("building %d films of distinct texts ...\n", FilmCount);
        return new Fixture(FilmCount, 10, {1800, 1000}, true);
    }();
    return *f;
}

// Every search benchmark starts as a user who has not searched yet: no
// result of an earlier benchmark comes back as a recall.
void startCold(Fixture &f)
{
    f.grid.Proxy()->ForgetSearches();
}

// The search box over "Titel" with "=": each keystroke sets "=*<text>*".
void BM_SearchKeystroke(benchmark::State &state)
{
    Fixture &f = fixture();
    startCold(f);
    const QStringList texts = {"s", "st", "ste", "ster", "stern", "sterne"};
    int i = 0;
    for (auto _ : state) {
        if (i % texts.size() == 0) {
            // Each round types the word anew: no result of the last round.
            state.PauseTiming();
            f.grid.Proxy()->ForgetSearches();
            state.ResumeTiming();
        }
        f.grid.ApplyFilter(QStringLiteral("Titel"), QStringLiteral("=*") + texts[i % texts.size()] + u'*');
        benchmark::DoNotOptimize(f.grid.FilmRowCount());
        ++i;
    }
    f.grid.ClearFilter();
}
BENCHMARK(BM_SearchKeystroke)->Unit(benchmark::kMillisecond);

double processCpu()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The CPU time of the calling thread: on a machine shared with other work
// it counts the work of a keystroke without the waits for a free core.
double threadCpu()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Keystrokes as the user makes them: the search box's text changes, the
// condition is built and put in force, and the shown grid repaints. Each
// word is typed letter by letter and erased again; a keystroke that extends
// the text and one that shortens it are counted apart. The words start with
// different letters, so no text comes back except by erasing.
//
// Baseline: the same condition tested on every film's cell one after
// another, the plain way (no earlier result, no threads, no folded copy).
// Its count must equal the rows the grid shows.
// A grid painter that kept no line, its work per font done: it draws one
// cell elsewhere first.
std::unique_ptr<TGridItemDelegate> painterWithNothingKept(Fixture &f)
{
    auto fresh = std::make_unique<TGridItemDelegate>();
    QImage scratch(200, 20, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&scratch);
    QStyleOptionViewItem option;
    option.initFrom(f.grid.viewport());
    option.rect = QRect(0, 0, 200, 19);
    option.widget = &f.grid;
    fresh->paint(&painter, option, f.grid.model()->index(0, 0));
    return fresh;
}

// nothingKept: every keystroke is painted by a grid painter that kept no
// line of the keystrokes before, to show what the kept lines spare.
void typeAndErase(benchmark::State &state, Fixture &f, const QString &column, const QStringList &words,
                  const std::string &kind, bool nothingKept = false)
{
    startCold(f);
    QAbstractItemDelegate *own = f.grid.itemDelegate();
    std::unique_ptr<TGridItemDelegate> fresh;
    TSearchBar bar;
    bar.SetGrid(&f.grid);
    bar.cbFilterColumn->setCurrentText(column);
    f.grid.show();
    QCoreApplication::processEvents();
    const int entry = int(DefaultColumnTitles().indexOf(column));
    QStringList texts;
    for (const QString &word : words) {
        for (qsizetype n = 1; n <= word.size(); ++n)
            texts << word.left(n);
        for (qsizetype n = word.size() - 1; n >= 0; --n)
            texts << word.left(n);
    }
    qsizetype i = 0;
    QString previous;
    for (auto _ : state) {
        if (nothingKept) {
            state.PauseTiming();
            f.grid.setItemDelegate(own);
            fresh = painterWithNothingKept(f);
            f.grid.setItemDelegate(fresh.get());
            QCoreApplication::processEvents();
            state.ResumeTiming();
        }
        const QString text = texts[i % texts.size()];
        const double cpu = processCpu();
        const double ownCpu = threadCpu();
        const double t = Now();
        bar.edtFilter->setText(text);
        const double filtered = Now() - t;
        f.grid.repaint();
        QCoreApplication::processEvents();
        const double took = Now() - t;
        const double cpuTook = processCpu() - cpu;
        const double ownCpuTook = threadCpu() - ownCpu;
        const bool first = previous.isEmpty();
        const bool extends = text.size() > previous.size();
        const std::string step = kind + (first ? " first letter" : extends ? " typing" : " erasing");
        BenchClock::Take(kind + " - of which filter and new rows", filtered);
        BenchClock::Take(step, took);
        BenchClock::Take(step + " (CPU of all threads)", cpuTook);
        BenchClock::Take(step + " (CPU of the window's thread)", ownCpuTook);

        state.PauseTiming();
        const TFilterCondition condition(SearchCondition(column, QStringLiteral("="), text));
        const double b = Now();
        int shown = 0;
        QString buffer;
        for (const TMoviePtr &m : f.list)
            shown += condition.Matches(TMovieGridModel::CellView(*m, entry, buffer));
        BenchClock::Take(kind + " - baseline: plain filter", Now() - b);
        if (shown != f.grid.FilmRowCount())
            state.SkipWithError("the grid shows other rows than the plain filter");
        state.ResumeTiming();
        previous = text;
        ++i;
    }
    f.grid.setItemDelegate(own);
    f.grid.hide();
    f.grid.ClearFilter();
}

const QStringList &titleWords()
{
    static const QStringList words = {u"sterne"_qs, u"nacht"_qs, u"krieg"_qs, u"reise"_qs, u"winter"_qs,
                                      u"engel"_qs,  u"mörder"_qs, u"glück"_qs, u"brücke"_qs, u"ode"_qs};
    return words;
}

const QStringList &contentWords()
{
    static const QStringList words = {u"schatten"_qs, u"wolken"_qs, u"mörder"_qs, u"leben"_qs, u"feuer"_qs};
    return words;
}

void BM_SearchBoxTitle(benchmark::State &state)
{
    typeAndErase(state, fixture(), QStringLiteral("Titel"), titleWords(), "title");
}
BENCHMARK(BM_SearchBoxTitle)->Unit(benchmark::kMillisecond)->Iterations(100);

void BM_SearchBoxContents(benchmark::State &state)
{
    typeAndErase(state, fixture(), QStringLiteral("Inhalt"), contentWords(), "contents");
}
BENCHMARK(BM_SearchBoxContents)->Unit(benchmark::kMillisecond)->Iterations(60);

// The same keystrokes on the full-HD grid over texts that do not repeat.
void BM_SearchBoxTitleFullHd(benchmark::State &state)
{
    typeAndErase(state, fullHdFixture(), QStringLiteral("Titel"), titleWords(), "full-HD title");
}
BENCHMARK(BM_SearchBoxTitleFullHd)->Unit(benchmark::kMillisecond)->Iterations(100);

void BM_SearchBoxContentsFullHd(benchmark::State &state)
{
    typeAndErase(state, fullHdFixture(), QStringLiteral("Inhalt"), contentWords(), "full-HD contents");
}
BENCHMARK(BM_SearchBoxContentsFullHd)->Unit(benchmark::kMillisecond)->Iterations(60);

void BM_SearchBoxTitleFullHdNothingKept(benchmark::State &state)
{
    typeAndErase(state, fullHdFixture(), QStringLiteral("Titel"), titleWords(), "full-HD title, nothing kept", true);
}
BENCHMARK(BM_SearchBoxTitleFullHdNothingKept)->Unit(benchmark::kMillisecond)->Iterations(100);

void BM_SearchBoxContentsFullHdNothingKept(benchmark::State &state)
{
    typeAndErase(state, fullHdFixture(), QStringLiteral("Inhalt"), contentWords(), "full-HD contents, nothing kept",
                 true);
}
BENCHMARK(BM_SearchBoxContentsFullHdNothingKept)->Unit(benchmark::kMillisecond)->Iterations(60);

// Painting the shown grid alone, as part of each keystroke above: the
// standard cell painter against the grid's, on a page of rows neither has
// drawn before (the grid's painter shapes each cell's line once), the grid's
// painter on the same page again (from the lines it kept), and the same page
// by a grid painter that kept no line: what the kept lines spare a repaint.
void paintGrid(benchmark::State &state, Fixture &f, const std::string &kind)
{
    f.grid.show();
    QCoreApplication::processEvents();
    QAbstractItemDelegate *own = f.grid.itemDelegate();
    QStyledItemDelegate standard;
    QScrollBar *rows = f.grid.verticalScrollBar();
    int page = 0;
    // Wall clock and CPU time of one repaint.
    auto timedRepaint = [&f, &kind](const char *what) {
        const double cpu = threadCpu();
        const double t = Now();
        f.grid.viewport()->repaint();
        BenchClock::Take(kind + what, Now() - t);
        BenchClock::Take(kind + what + " (CPU)", threadCpu() - cpu);
    };
    for (auto _ : state) {
        state.PauseTiming();
        // A page down at least, so that no row was drawn before.
        page += std::max(40, f.grid.viewport()->height() / f.grid.verticalHeader()->defaultSectionSize() + 1);
        rows->setValue(page % std::max(rows->maximum(), 1));
        f.grid.setItemDelegate(&standard);
        state.ResumeTiming();
        timedRepaint(": standard painter, new rows");
        state.PauseTiming();
        f.grid.setItemDelegate(own);
        state.ResumeTiming();
        timedRepaint(": grid painter, new rows");
        timedRepaint(": grid painter, same rows");
        state.PauseTiming();
        const std::unique_ptr<TGridItemDelegate> fresh = painterWithNothingKept(f);
        f.grid.setItemDelegate(fresh.get());
        state.ResumeTiming();
        timedRepaint(": grid painter, same rows, nothing kept");
        state.PauseTiming();
        f.grid.setItemDelegate(own);
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    rows->setValue(0);
    f.grid.hide();
}

void BM_PaintGrid(benchmark::State &state)
{
    paintGrid(state, fixture(), "paint");
}
BENCHMARK(BM_PaintGrid)->Unit(benchmark::kMillisecond)->Iterations(60);

void BM_PaintGridFullHd(benchmark::State &state)
{
    paintGrid(state, fullHdFixture(), "paint full-HD");
}
BENCHMARK(BM_PaintGridFullHd)->Unit(benchmark::kMillisecond)->Iterations(60);

// What the copied heads and find windows of the contents spare a keystroke:
// the search over every film's contents as the grid runs it for a word typed
// letter by letter (a new word from the start of each text; a longer one only
// over the rows found so far, from where the shorter one was found), once
// through TTextWindows and once on the films' own texts, both on one thread
// and with the same steps. Erasing takes no search (the grid remembers the
// results). Both must find the same rows.
void BM_ContentsWindows(benchmark::State &state)
{
    Fixture &f = fixture();
    const int column = int(DefaultColumnTitles().indexOf(u"Inhalt"));
    const int field = TMovieGridModel::OwnTextField(column);
    const TMovieGridModel &model = *f.grid.GridModel();
    const int rows = model.rowCount();
    QStringList texts;
    for (const QString &word : contentWords())
        for (qsizetype n = 1; n <= word.size(); ++n)
            texts << word.left(n);
    auto cellOf = [&model, field](int row) { return TFieldText{model.MovieAt(row)->TextField(field)}; };
    TTextWindows windows;
    std::vector<quint8> acceptedCopies(size_t(rows), 1), acceptedOwn(size_t(rows), 1);
    std::vector<int> firstCopies(size_t(rows), -1), firstOwn(size_t(rows), -1);
    std::optional<TFilterCondition> previous;
    QString previousLiteral;
    qsizetype i = 0;
    for (auto _ : state) {
        const QString text = texts[i % texts.size()];
        const TFilterCondition condition(SearchCondition(QStringLiteral("Inhalt"), QStringLiteral("="), text));
        QString literal;
        condition.ContainsLiteral(literal);
        const bool narrow = previous && condition.Narrows(*previous);
        const qsizetype shift = narrow ? literal.indexOf(previousLiteral) : -1;
        auto search = [&](std::vector<quint8> &accepted, std::vector<int> &first, auto find) {
            int found = 0;
            for (int row = 0; row < rows; ++row) {
                if (narrow && !accepted[size_t(row)])
                    continue;
                const qsizetype start = shift < 0 ? 0 : std::max<qsizetype>(0, first[size_t(row)] - shift);
                const qsizetype at = find(row, start);
                accepted[size_t(row)] = at >= 0 ? 1 : 0;
                first[size_t(row)] = int(at);
                found += at >= 0;
            }
            return found;
        };
        const std::string step = narrow ? "typing" : "first letter";
        double t = Now();
        windows.Prepare(column, rows);
        const int withCopies = search(acceptedCopies, firstCopies, [&](int row, qsizetype start) {
            return windows.Find(condition, literal.size(), row, start, shift == 0, cellOf);
        });
        BenchClock::Take("contents search, " + step + ": through the copies", Now() - t);
        t = Now();
        const int onOwnTexts = search(acceptedOwn, firstOwn, [&](int row, qsizetype start) {
            return condition.IndexIn(cellOf(row), start);
        });
        BenchClock::Take("contents search, " + step + ": on the films' texts", Now() - t);
        if (withCopies != onOwnTexts)
            state.SkipWithError("the copies find other rows than the films' texts");
        previous = condition;
        previousLiteral = literal;
        ++i;
    }
}
BENCHMARK(BM_ContentsWindows)->Unit(benchmark::kMillisecond)->Iterations(60);

// The same while the grid is sorted by title.
void BM_SearchKeystrokeSortedByTitle(benchmark::State &state)
{
    Fixture &f = fixture();
    startCold(f);
    const int titel = f.grid.ColumnOf(QStringLiteral("Titel"));
    if (f.grid.SortColumn() != titel)
        f.grid.ClickSort(titel);
    const QStringList texts = {"r", "ri", "rin", "ring", "ringe"};
    int i = 0;
    for (auto _ : state) {
        if (i % texts.size() == 0) {
            // Each round types the word anew: no result of the last round.
            state.PauseTiming();
            f.grid.Proxy()->ForgetSearches();
            state.ResumeTiming();
        }
        f.grid.ApplyFilter(QStringLiteral("Titel"), QStringLiteral("=*") + texts[i % texts.size()] + u'*');
        benchmark::DoNotOptimize(f.grid.FilmRowCount());
        ++i;
    }
    f.grid.ClearFilter();
}
BENCHMARK(BM_SearchKeystrokeSortedByTitle)->Unit(benchmark::kMillisecond);

// The index bar's "sonstige": 37 parts per row.
void BM_IndexSonstige(benchmark::State &state)
{
    Fixture &f = fixture();
    QStringList parts;
    for (char c = 'A'; c <= 'Z'; ++c)
        parts.append(QStringLiteral("!%1*").arg(c));
    for (char c = '0'; c <= '9'; ++c)
        parts.append(QStringLiteral("!%1*").arg(c));
    parts.append(QStringLiteral("!0"));
    const QString condition = parts.join(QStringLiteral(" & "));
    for (auto _ : state) {
        state.PauseTiming();
        f.grid.Proxy()->ForgetSearches();
        state.ResumeTiming();
        f.grid.ApplyFilter(QStringLiteral("Titel"), condition);
        benchmark::DoNotOptimize(f.grid.FilmRowCount());
    }
    f.grid.ClearFilter();
}
BENCHMARK(BM_IndexSonstige)->Unit(benchmark::kMillisecond);

// A numeric comparison on "FSK" (">=16").
void BM_SearchFsk(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        state.PauseTiming();
        f.grid.Proxy()->ForgetSearches();
        state.ResumeTiming();
        f.grid.ApplyFilter(QStringLiteral("FSK"), QStringLiteral(">=16"));
        benchmark::DoNotOptimize(f.grid.FilmRowCount());
    }
    f.grid.ClearFilter();
}
BENCHMARK(BM_SearchFsk)->Unit(benchmark::kMillisecond);

// The condition alone over the title texts as the films keep them, without
// model and view.
void BM_ConditionOnly(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        const TFilterCondition condition(QStringLiteral("=*stern*"));
        int shown = 0;
        for (const TMoviePtr &m : f.list)
            shown += condition.Matches(m->TextField(fieldTitel).toString());
        benchmark::DoNotOptimize(shown);
    }
}
BENCHMARK(BM_ConditionOnly)->Unit(benchmark::kMillisecond);

// The same texts in both forms a film can keep them, Windows-1252 bytes and
// UTF-16, each film's text in its own allocation as the films hold them;
// the folded copy of the titles both as UTF-16 and as one-byte codes. The
// contents of the first 20,000 films only, to keep the copies small.
struct TextForms {
    std::vector<QString> titles, contents;
    std::vector<QByteArray> titleBytes, contentBytes;
    QString foldedTitles;
    QByteArray codedTitles;
    std::vector<qsizetype> titleEnds;
    TextForms()
    {
        QString buffer;
        int n = 0;
        for (const TMoviePtr &m : fixture().list) {
            const QString title = TMovieGridModel::CellText(*m, 2);
            titles.push_back(title);
            titleBytes.push_back(Cp1252::encode(title));
            for (const QChar c : title) {
                foldedTitles += QChar(TFilterCondition::FoldChar(c.unicode()));
                codedTitles += char(GridText::UnitCodes()[c.unicode()]);
            }
            titleEnds.push_back(foldedTitles.size());
            if (n++ < 20000) {
                contents.push_back(TMovieGridModel::CellText(*m, int(DefaultColumnTitles().indexOf(u"Inhalt"))));
                contentBytes.push_back(Cp1252::encode(contents.back()));
            }
        }
    }
};

TextForms &textForms()
{
    static TextForms t;
    return t;
}

const QStringList &titleSearches()
{
    static const QStringList texts = {"=*s*", "=*st*", "=*stern*", "=*mörder*", "=*glück*", "A*", "=*s?e*"};
    return texts;
}

const QStringList &contentSearches()
{
    static const QStringList texts = {"=*sc*", "=*schatten*", "=*mörder*", "=*feuer*"};
    return texts;
}

// Counts the matches of all searches over one form of the texts; each form's
// count must be the same.
template<typename Count>
void conditionForms(benchmark::State &state, const std::string &name, const QStringList &searches, Count count)
{
    static std::map<std::string, int> counts;
    int total = 0;
    for (auto _ : state) {
        total = 0;
        const double t = Now();
        for (const QString &search : searches)
            total += count(TFilterCondition(search));
        BenchClock::Take(name, Now() - t);
        benchmark::DoNotOptimize(total);
    }
    const std::string kind = name.substr(0, name.find(':'));
    if (const auto it = counts.find(kind); it != counts.end() && it->second != total)
        state.SkipWithError("the forms of the texts give other results");
    counts[kind] = total;
}

void BM_ConditionTitlesUtf16(benchmark::State &state)
{
    const TextForms &t = textForms();
    conditionForms(state, "titles: UTF-16", titleSearches(), [&](const TFilterCondition &c) {
        int shown = 0;
        for (const QString &title : t.titles)
            shown += c.Matches(QStringView(title));
        return shown;
    });
}
BENCHMARK(BM_ConditionTitlesUtf16)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_ConditionTitlesBytes(benchmark::State &state)
{
    const TextForms &t = textForms();
    conditionForms(state, "titles: Windows-1252", titleSearches(), [&](const TFilterCondition &c) {
        int shown = 0;
        QString scratch;
        for (const QByteArray &title : t.titleBytes)
            shown += c.Matches(TFieldText(QByteArrayView(title)), scratch);
        return shown;
    });
}
BENCHMARK(BM_ConditionTitlesBytes)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_ConditionFoldedUtf16(benchmark::State &state)
{
    const TextForms &t = textForms();
    conditionForms(state, "folded titles: UTF-16", titleSearches(), [&](const TFilterCondition &c) {
        int shown = 0;
        qsizetype start = 0;
        for (const qsizetype end : t.titleEnds) {
            shown += c.MatchesFolded(QStringView(t.foldedTitles).mid(start, end - start));
            start = end;
        }
        return shown;
    });
}
BENCHMARK(BM_ConditionFoldedUtf16)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_ConditionFoldedCodes(benchmark::State &state)
{
    const TextForms &t = textForms();
    conditionForms(state, "folded titles: codes", titleSearches(), [&](const TFilterCondition &c) {
        int shown = 0;
        qsizetype start = 0;
        for (const qsizetype end : t.titleEnds) {
            shown += c.MatchesCoded(QByteArrayView(t.codedTitles.constData() + start, end - start));
            start = end;
        }
        return shown;
    });
}
BENCHMARK(BM_ConditionFoldedCodes)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_ConditionContentsUtf16(benchmark::State &state)
{
    const TextForms &t = textForms();
    conditionForms(state, "contents: UTF-16", contentSearches(), [&](const TFilterCondition &c) {
        int shown = 0;
        for (const QString &text : t.contents)
            shown += c.IndexIn(QStringView(text), 0) >= 0;
        return shown;
    });
}
BENCHMARK(BM_ConditionContentsUtf16)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_ConditionContentsBytes(benchmark::State &state)
{
    const TextForms &t = textForms();
    conditionForms(state, "contents: Windows-1252", contentSearches(), [&](const TFilterCondition &c) {
        int shown = 0;
        for (const QByteArray &text : t.contentBytes)
            shown += c.IndexIn(TFieldText(QByteArrayView(text)), 0) >= 0;
        return shown;
    });
}
BENCHMARK(BM_ConditionContentsBytes)->Unit(benchmark::kMillisecond)->Iterations(10);

// Sorting 100,000 rows by title, both ways in turn (sort keys kept).
void BM_SortByTitle(benchmark::State &state)
{
    Fixture &f = fixture();
    const int titel = f.grid.ColumnOf(QStringLiteral("Titel"));
    for (auto _ : state) {
        const double t = Now();
        f.grid.ClickSort(titel);
        BenchClock::Take("sort repeated", Now() - t);
        benchmark::DoNotOptimize(f.grid.FilmRowCount());
    }
}
BENCHMARK(BM_SortByTitle)->Unit(benchmark::kMillisecond);

// The first click on a column header after the catalogue was loaded into the
// grid, as the user meets it: the grid shows the films in number order and
// no sort key of the column exists yet. The grid must show every film in the
// column's order afterwards.
void firstSort(benchmark::State &state, Fixture &f, const QString &title, const std::string &kind)
{
    const int column = f.grid.ColumnOf(title);
    const int nummer = f.grid.ColumnOf(QStringLiteral("Nummer"));
    for (auto _ : state) {
        state.PauseTiming();
        if (f.grid.SortColumn() != nummer)
            f.grid.ClickSort(nummer);
        f.grid.FillGrid();
        state.ResumeTiming();
        const double cpu = processCpu();
        const double t = Now();
        f.grid.ClickSort(column);
        BenchClock::Take(kind, Now() - t);
        BenchClock::Take(kind + " (CPU of all threads)", processCpu() - cpu);
        state.PauseTiming();
        if (f.grid.FilmRowCount() != f.list.Count() || f.grid.SortColumn() != column)
            state.SkipWithError("the grid does not show every film sorted");
        state.ResumeTiming();
    }
}

// The first click on the title header after the grid was filled: the sort
// keys are made anew.
void BM_FirstSortByTitleAfterRefill(benchmark::State &state)
{
    firstSort(state, fixture(), QStringLiteral("Titel"), "sort first");
}
BENCHMARK(BM_FirstSortByTitleAfterRefill)->Unit(benchmark::kMillisecond)->Iterations(8);

// A catalogue of 1,000,000 films as BenchCatalogue makes them, without
// covers (they take no part in sorting, and would need gigabytes), made only
// for the benchmarks that ask for it and left to the end of the process:
// taking a million films apart would only lengthen the run.
Fixture &millionFixture()
{
    static Fixture *f = [] {
        std::printf("building 1,000,000 films ...\n");
        return new Fixture(1000000, 0);
    }();
    return *f;
}

void BM_FirstSortOfAMillionByTitle(benchmark::State &state)
{
    firstSort(state, millionFixture(), QStringLiteral("Titel"), "1,000,000 films: first sort by title");
}
BENCHMARK(BM_FirstSortOfAMillionByTitle)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FirstSortOfAMillionByContents(benchmark::State &state)
{
    firstSort(state, millionFixture(), QStringLiteral("Inhalt"), "1,000,000 films: first sort by contents");
}
BENCHMARK(BM_FirstSortOfAMillionByContents)->Unit(benchmark::kMillisecond)->Iterations(3);

// A refill while sorted by title: new rows, new sort keys, sorted again.
void BM_FillGridSortedByTitle(benchmark::State &state)
{
    Fixture &f = fixture();
    const int titel = f.grid.ColumnOf(QStringLiteral("Titel"));
    if (f.grid.SortColumn() != titel)
        f.grid.ClickSort(titel);
    for (auto _ : state) {
        f.grid.FillGrid();
        benchmark::DoNotOptimize(f.grid.Cells(titel, 1));
    }
}
BENCHMARK(BM_FillGridSortedByTitle)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    std::printf("building %d films ...\n", FilmCount);
    fixture();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::printf("\n| %-42s | %8s | %8s | %5s | %-10s |\n", "task (100,000 films)", "median", "worst", "n", "target");
    for (auto &[kind, times] : BenchClock::Rounds()) {
        std::sort(times.begin(), times.end());
        const bool cpu = kind.find("CPU") != std::string::npos;
        const bool sort = kind.rfind("sort", 0) == 0 && !cpu;
        const bool million = kind.rfind("1,000,000", 0) == 0;
        const bool info = cpu || kind.find("baseline") != std::string::npos
                          || kind.find("of which") != std::string::npos || kind.find(": ") != std::string::npos;
        const char *target = sort ? "< 150 ms" : info || kind.rfind("sort", 0) == 0 ? "" : "<= 16 ms";
        if (million)
            target = cpu ? "" : kind.find("title") != std::string::npos ? "<= 1.5 s" : "<= 5 s";
        std::printf("| %-42s | %6.1fms | %6.1fms | %5zu | %-10s |\n", kind.c_str(), times[times.size() / 2] * 1e3,
                    times.back() * 1e3, times.size(), target);
    }
    // Each form of the texts against UTF-16 (medians).
    auto median = [](std::vector<double> v) {
        if (v.empty())
            return 0.0;
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    for (const auto &[bytes, wide] : {std::pair{"titles: Windows-1252", "titles: UTF-16"},
                                      std::pair{"folded titles: codes", "folded titles: UTF-16"},
                                      std::pair{"contents: Windows-1252", "contents: UTF-16"}}) {
        const double ours = median(BenchClock::Rounds()[bytes]);
        const double utf16 = median(BenchClock::Rounds()[wide]);
        if (ours > 0 && utf16 > 0)
            std::printf("%s %.2f ms, %s %.2f ms, ratio %.2fx faster\n", bytes, ours * 1e3, wide, utf16 * 1e3,
                        utf16 / ours);
    }
    const double standardPaint = median(BenchClock::Rounds()["paint: standard painter, new rows"]);
    const double ownPaint = median(BenchClock::Rounds()["paint: grid painter, new rows"]);
    if (standardPaint > 0 && ownPaint > 0)
        std::printf("paint of new rows: grid painter %.2f ms, standard painter %.2f ms, ratio %.2fx faster\n",
                    ownPaint * 1e3, standardPaint * 1e3, standardPaint / ownPaint);
    for (const char *step : {"first letter", "typing"}) {
        const std::string kind = std::string("contents search, ") + step;
        const double copies = median(BenchClock::Rounds()[kind + ": through the copies"]);
        const double own = median(BenchClock::Rounds()[kind + ": on the films' texts"]);
        if (copies > 0 && own > 0)
            std::printf("%s: through the copies %.2f ms, on the films' texts %.2f ms, ratio %.2fx faster\n",
                        kind.c_str(), copies * 1e3, own * 1e3, own / copies);
    }
    for (const char *kind : {"paint", "paint full-HD"}) {
        const double kept = median(BenchClock::Rounds()[std::string(kind) + ": grid painter, same rows"]);
        const double none = median(BenchClock::Rounds()[std::string(kind) + ": grid painter, same rows, nothing kept"]);
        if (kept > 0 && none > 0)
            std::printf("%s, same rows: kept lines %.2f ms, nothing kept %.2f ms, ratio %.2fx faster\n", kind,
                        kept * 1e3, none * 1e3, none / kept);
    }
    for (const char *kind : {"full-HD title", "full-HD contents"}) {
        for (const char *step : {" first letter", " typing", " erasing"}) {
            const double kept = median(BenchClock::Rounds()[std::string(kind) + step]);
            const double none = median(BenchClock::Rounds()[std::string(kind) + ", nothing kept" + step]);
            if (kept > 0 && none > 0)
                std::printf("%s%s: kept lines %.1f ms, nothing kept %.1f ms, ratio %.2fx faster\n", kind, step,
                            kept * 1e3, none * 1e3, none / kept);
        }
    }
    // The filter part of a keystroke against the plain filter of the same
    // texts (medians).
    for (const char *kind : {"title", "contents", "full-HD title", "full-HD contents"}) {
        const double ours = median(BenchClock::Rounds()[std::string(kind) + " - of which filter and new rows"]);
        const double plain = median(BenchClock::Rounds()[std::string(kind) + " - baseline: plain filter"]);
        if (ours > 0 && plain > 0)
            std::printf("%s: filter and new rows %.1f ms, plain filter %.1f ms, ratio %.2fx faster\n", kind,
                        ours * 1e3, plain * 1e3, plain / ours);
    }
    return 0;
}
