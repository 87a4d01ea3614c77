#include "ReportFixtures.h"

#include "report/TfrMemoView.h"
#include "report/TfrPreparedPages.h"
#include "report/TfrReport.h"
#include "report/TfrUserDataset.h"
#include "report/TfrValue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

struct Film {
    QString medium, genre, titel, laenge;
};

// Six films on two media in three genres, sorted as the print window sorts
// them; lengths come as texts the way films carry them.
const Film kFilms[] = {
    {"DVD", "Drama", "Alpha", "120 Min."},
    {"DVD", "Drama", "Beta", "1.005"},
    {"DVD", "Komödie", "Gamma", "95"},
    {"DVD", "Komödie", "Delta", ""},
    {"DVD", "Komödie", "Epsilon", "88"},
    {"Blu-ray", "Krimi", "Zeta", "101"},
};

QStringList texts(const TfrPreparedPage *page)
{
    QStringList out;
    for (const auto &v : page->Objects)
        if (v->Kind() == TfrViewKind::Memo)
            out << v->Memo.join(QLatin1Char('\n'));
    return out;
}

// A list by genre: group header, one line per film, group footer with the
// genre's totals, summary with the grand total.
struct GenreList {
    TfrReport report;
    TfrUserDataset dataset;
    FakeErrorBox box;
    std::vector<Film> films{std::begin(kFilms), std::end(kFilms)};
    TfrPage *page = nullptr;
    TfrBand *header = nullptr;
    TfrBand *data = nullptr;
    TfrBand *footer = nullptr;

    GenreList()
    {
        page = report.AddPage();
        header = page->AddBand(TfrBandType::GroupHeader, 6);
        header->Condition = QStringLiteral("Genre");
        ReportFixtures::addMemo(header, 0, 0, 100, 6, {QStringLiteral("[Genre]")});
        data = page->AddBand(TfrBandType::MasterData, 5);
        ReportFixtures::addMemo(data, 0, 0, 100, 5, {QStringLiteral("[LINE#]. [Titel]")});
        footer = page->AddBand(TfrBandType::GroupFooter, 5);
        ReportFixtures::addMemo(footer, 0, 0, 100, 5, {QStringLiteral("[COUNT()] Filme, [SUM(Laenge)] Min.")});
        ReportFixtures::addMemo(page->AddBand(TfrBandType::ReportSummary, 5), 0, 0, 100, 5,
                                {QStringLiteral("Gesamt: [COUNT()] Filme, [SUM(Laenge)] Min.")});
        dataset.SetRecordCount(int(films.size()));
        report.SetDataset(&dataset);
        report.SetErrorBox(&box);
        report.SetValuesByName([this](const QString &name, QVariant &value) {
            const Film &f = films.at(size_t(dataset.RecNo()));
            if (name == QLatin1String("Genre"))
                value = f.genre;
            else if (name == QLatin1String("Medium"))
                value = f.medium;
            else if (name == QLatin1String("Titel"))
                value = f.titel;
            else if (name == QLatin1String("Laenge"))
                value = f.laenge;
        });
    }
};

} // namespace

TEST(TfrPreparerGroups, EachGenreGetsItsHeaderLinesAndTotals)
{
    GenreList list;
    ASSERT_TRUE(list.report.PrepareReport()) << list.box.Messages.join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(list.report.PreparedPages().Count(), 1);
    // "1.005" is 1005 minutes (a '.' before three digits groups thousands);
    // Delta has no length and is left out of the sum, not taken as 0 by
    // accident; "120 Min." counts 120.
    EXPECT_EQ(texts(list.report.PreparedPages().Page(0)),
              (QStringList{"Drama", "1. Alpha", "2. Beta", "2 Filme, 1125 Min.", "Komödie", "3. Gamma", "4. Delta",
                           "5. Epsilon", "3 Filme, 183 Min.", "Krimi", "6. Zeta", "1 Filme, 101 Min.",
                           "Gesamt: 6 Filme, 1409 Min."}));
}

TEST(TfrPreparerGroups, NestedGroupsCloseInnermostFirstAndHeadersSeeTheirWholeGroup)
{
    GenreList list;
    TfrBand *outer = list.page->AddBand(std::make_unique<TfrBand>(TfrBandType::GroupHeader, 6), 0);
    outer->Condition = QStringLiteral("Medium");
    ReportFixtures::addMemo(outer, 0, 0, 100, 6, {QStringLiteral("== [Medium]: [COUNT()] ==")});
    // The inner header counts ahead; the outer footer is the last footer.
    list.header->Object(0)->Memo = QStringList{QStringLiteral("[Genre] ([COUNT()])")};
    ReportFixtures::addMemo(list.page->AddBand(TfrBandType::GroupFooter, 5), 0, 0, 100, 5,
                            {QStringLiteral("Summe [Medium]: [SUM(Laenge)]")});
    ASSERT_TRUE(list.report.PrepareReport()) << list.box.Messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(texts(list.report.PreparedPages().Page(0)),
              (QStringList{"== DVD: 5 ==", "Drama (2)", "1. Alpha", "2. Beta", "2 Filme, 1125 Min.", "Komödie (3)",
                           "3. Gamma", "4. Delta", "5. Epsilon", "3 Filme, 183 Min.", "Summe DVD: 1308",
                           "== Blu-ray: 1 ==", "Krimi (1)", "6. Zeta", "1 Filme, 101 Min.", "Summe Blu-ray: 101",
                           "Gesamt: 6 Filme, 1409 Min."}));
}

TEST(TfrPreparerGroups, AnOuterChangeStartsTheInnerGroupAgainEvenWithTheSameValue)
{
    GenreList list;
    list.films[5].genre = QStringLiteral("Komödie"); // same genre, other medium
    TfrBand *outer = list.page->AddBand(std::make_unique<TfrBand>(TfrBandType::GroupHeader, 6), 0);
    outer->Condition = QStringLiteral("Medium");
    ReportFixtures::addMemo(outer, 0, 0, 100, 6, {QStringLiteral("[Medium]")});
    ASSERT_TRUE(list.report.PrepareReport());
    const QStringList t = texts(list.report.PreparedPages().Page(0));
    // The one footer closes the outermost group, the medium.
    EXPECT_EQ(t.mid(t.indexOf("5. Epsilon")),
              (QStringList{"5. Epsilon", "5 Filme, 1308 Min.", "Blu-ray", "Komödie", "6. Zeta", "1 Filme, 101 Min.",
                           "Gesamt: 6 Filme, 1409 Min."}));
}

TEST(TfrPreparerGroups, NewPagePerGroupAndPageTotals)
{
    GenreList list;
    list.header->StartNewPage = true;
    ReportFixtures::addMemo(list.page->AddBand(TfrBandType::PageFooter, 5), 0, 0, 100, 5,
                            {QStringLiteral("[COUNT()] auf Seite [PAGE#] von [TOTALPAGES]")});
    ASSERT_TRUE(list.report.PrepareReport());
    const TfrPreparedPages &pages = list.report.PreparedPages();
    ASSERT_EQ(pages.Count(), 3);
    EXPECT_EQ(texts(pages.Page(0)).first(), QStringLiteral("Drama"));
    EXPECT_EQ(texts(pages.Page(0)).last(), QStringLiteral("2 auf Seite 1 von 3"));
    EXPECT_EQ(texts(pages.Page(1)).first(), QStringLiteral("Komödie"));
    EXPECT_EQ(texts(pages.Page(1)).last(), QStringLiteral("3 auf Seite 2 von 3"));
    EXPECT_EQ(texts(pages.Page(2)).first(), QStringLiteral("Krimi"));
    EXPECT_EQ(texts(pages.Page(2)).last(), QStringLiteral("1 auf Seite 3 von 3"));
}

TEST(TfrPreparerGroups, KeepTogetherMovesAGroupThatWouldBreakButFitsOnAPage)
{
    GenreList list;
    // 277 mm of body: Drama takes 6 + 2*60 + 5 = 131 mm, Komödie 6 + 3*60 +
    // 5 = 191 mm, which no longer fits below Drama but fits on a page;
    // Krimi's 71 mm then fit below Komödie.
    list.data->Height = 60;
    list.header->ReprintOnNewPage = true;
    ASSERT_TRUE(list.report.PrepareReport());
    ASSERT_GE(list.report.PreparedPages().Count(), 2);
    EXPECT_EQ(texts(list.report.PreparedPages().Page(1)).first(), QStringLiteral("Komödie"));
    EXPECT_EQ(texts(list.report.PreparedPages().Page(1)).value(1), QStringLiteral("5. Epsilon")); // broken, header again

    list.header->KeepTogether = true;
    list.header->ReprintOnNewPage = false;
    ASSERT_TRUE(list.report.PrepareReport());
    const TfrPreparedPages &pages = list.report.PreparedPages();
    ASSERT_EQ(pages.Count(), 2);
    EXPECT_EQ(texts(pages.Page(0)).last(), QStringLiteral("2 Filme, 1125 Min."));
    EXPECT_EQ(texts(pages.Page(1)).mid(0, 6),
              (QStringList{"Komödie", "3. Gamma", "4. Delta", "5. Epsilon", "3 Filme, 183 Min.", "Krimi"}));
}

TEST(TfrPreparerGroups, AGroupHeaderStaysWithItsFirstLine)
{
    GenreList list;
    // 277 mm of body: Drama 6 + 2*45 + 5 = 101 mm, Komödie 6 + 3*45 + 5 =
    // 146 mm to 247 mm; Krimi's header would end at 253 mm, its first line
    // at 298 mm, past the page.
    list.data->Height = 45;
    ASSERT_TRUE(list.report.PrepareReport());
    const TfrPreparedPages &pages = list.report.PreparedPages();
    ASSERT_EQ(pages.Count(), 2);
    EXPECT_EQ(texts(pages.Page(0)).last(), QStringLiteral("3 Filme, 183 Min."));
    EXPECT_EQ(texts(pages.Page(1)).mid(0, 2), (QStringList{"Krimi", "6. Zeta"}));
}

TEST(TfrPreparerGroups, DisplayFormatsShowNumbersAndDates)
{
    GenreList list;
    auto *memo = static_cast<TfrMemoView *>(list.footer->Object(0));
    memo->Memo = QStringList{QStringLiteral("[SUM(Laenge)] | [Laenge] | [Titel]")};
    memo->DisplayFormat = TfrMemoView::Format::Number;
    memo->FormatDecimals = 1;
    auto *summary = static_cast<TfrMemoView *>(list.page->FindBand(TfrBandType::ReportSummary)->Object(0));
    summary->Memo = QStringList{QStringLiteral("[#24.12.2024#] [DATE]")};
    summary->DisplayFormat = TfrMemoView::Format::Date;
    summary->FormatDate = QStringLiteral("d. mmmm yyyy");
    ASSERT_TRUE(list.report.PrepareReport());
    const QStringList t = texts(list.report.PreparedPages().Page(0));
    // "120 Min." is no number as a whole, so it stays as it is.
    EXPECT_EQ(t.at(3), QStringLiteral("1.125,0 | 1.005,0 | Beta"));
    EXPECT_EQ(t.at(8), QStringLiteral("183,0 | 88,0 | Epsilon"));
    EXPECT_TRUE(t.last().startsWith(QStringLiteral("24. Dezember 2024 "))) << t.last().toStdString();
}

TEST(TfrPreparerGroups, BadExpressionsStopThePreparationWithTheObjectAndTheText)
{
    GenreList list;
    list.data->Object(0)->Name = QStringLiteral("Zeile");
    list.data->Object(0)->Memo = QStringList{QStringLiteral("[Titel] [IF(Laenge > 100, 'lang')]")};
    EXPECT_FALSE(list.report.PrepareReport());
    ASSERT_EQ(list.box.Messages.size(), 1);
    EXPECT_EQ(list.box.Messages[0], QStringLiteral("Fehler beim Aufbereiten des Berichts: Fehler im Objekt \"Zeile\" bei "
                                                   "\"[IF(Laenge > 100, 'lang')]\": IF erwartet 3 Argument(e), nicht 2."));
    EXPECT_TRUE(list.report.PreparedPages().IsEmpty());

    list.data->Object(0)->Memo = QStringList{QStringLiteral("[Titel]")};
    list.header->Condition = QStringLiteral("Genre +");
    EXPECT_FALSE(list.report.PrepareReport());
    EXPECT_TRUE(list.box.Messages.value(1).contains(QStringLiteral("Gruppenbedingung \"Genre +\"")));

    // A hostile template nests a thousand deep: an error, no stack overflow.
    list.header->Condition = QStringLiteral("Genre");
    list.data->Object(0)->Memo =
        QStringList{QStringLiteral("[") + QString(1000, QLatin1Char('(')) + QStringLiteral("1")
                    + QString(1000, QLatin1Char(')')) + QStringLiteral("]")};
    EXPECT_FALSE(list.report.PrepareReport());
    EXPECT_TRUE(list.box.Messages.value(2).contains(QStringLiteral("zu tief verschachtelt")));
    EXPECT_TRUE(list.box.Messages.value(2).contains(QStringLiteral("Objekt \"Zeile\"")));
}

TEST(TfrPreparerGroups, BandsPrintInTheDocumentedOrderWhateverTheirListOrder)
{
    TfrPage page;
    for (TfrBandType t : {TfrBandType::PageFooter, TfrBandType::GroupFooter, TfrBandType::MasterData,
                          TfrBandType::ReportSummary, TfrBandType::GroupHeader, TfrBandType::ReportTitle,
                          TfrBandType::MasterFooter, TfrBandType::PageHeader, TfrBandType::MasterHeader})
        page.AddBand(t, 5);
    page.Band(1)->Condition = QStringLiteral("inner footer");
    page.AddBand(TfrBandType::GroupFooter, 5)->Condition = QStringLiteral("outer footer");
    page.SortBandsInPrintOrder();
    std::vector<TfrBandType> order;
    for (int i = 0; i < page.BandCount(); ++i)
        order.push_back(page.Band(i)->Type);
    EXPECT_EQ(order, (std::vector<TfrBandType>{TfrBandType::ReportTitle, TfrBandType::PageHeader,
                                               TfrBandType::MasterHeader, TfrBandType::GroupHeader,
                                               TfrBandType::MasterData, TfrBandType::GroupFooter,
                                               TfrBandType::GroupFooter, TfrBandType::MasterFooter,
                                               TfrBandType::ReportSummary, TfrBandType::PageFooter}));
    // Bands of one kind keep their order (and so their nesting).
    EXPECT_EQ(page.Band(5)->Condition, QStringLiteral("inner footer"));
    EXPECT_EQ(TfrBand::TypesInPrintOrder().size(), 9u);
}

TEST(TfrPreparerGroups, SortedGroupsGatherRecordsTheHostGaveInAnotherOrder)
{
    GenreList list;
    // By title, as the print window may sort; genres mixed.
    list.films = {{"DVD", "Komödie", "Alpha", "90"}, {"DVD", "Drama", "Beta", "100"},
                  {"DVD", "Komödie", "Gamma", "80"}, {"DVD", "Ärzte", "Delta", "10"},
                  {"DVD", "Drama", "Epsilon", "1"}};
    list.dataset.SetRecordCount(5);
    list.header->SortRecords = true;
    ASSERT_TRUE(list.report.PrepareReport());
    // German order puts "Ärzte" with the A; each group keeps the host's order.
    EXPECT_EQ(texts(list.report.PreparedPages().Page(0)),
              (QStringList{"Ärzte", "1. Delta", "1 Filme, 10 Min.", "Drama", "2. Beta", "3. Epsilon",
                           "2 Filme, 101 Min.", "Komödie", "4. Alpha", "5. Gamma", "2 Filme, 170 Min.",
                           "Gesamt: 5 Filme, 281 Min."}));

    // Unsorted, a value that comes back starts a group of its own again.
    list.header->SortRecords = false;
    ASSERT_TRUE(list.report.PrepareReport());
    EXPECT_EQ(texts(list.report.PreparedPages().Page(0)).count(QStringLiteral("Komödie")), 2);
}

// Sorting only the distinct values must give the order a plain stable sort
// of all records by the same German, numeric, case-blind comparison gives,
// also where values differ only in case or width and compare equal.
TEST(TfrPreparerGroups, SortedGroupsMatchAPlainStableSortOfAllRecords)
{
    const QStringList values{"Drama", "drama", "Komödie", "Ärzte", "Arzte", "Teil 10", "Teil 9", "", "Zorro",
                             "zorro", "Öl", "Ol", "Teil 09"};
    GenreList list;
    list.films.clear();
    std::srand(7);
    for (int i = 0; i < 400; ++i)
        list.films.push_back({"DVD", values.at(std::rand() % values.size()), QString::number(i), "1"});
    list.dataset.SetRecordCount(int(list.films.size()));
    list.header->SortRecords = true;
    ASSERT_TRUE(list.report.PrepareReport());

    // Every value here is a text, so the plain order is the German text
    // order of expressions; the engine sorts only the distinct values.
    std::vector<Film> plain = list.films;
    std::stable_sort(plain.begin(), plain.end(), [&](const Film &a, const Film &b) {
        return TfrValue::CompareText(a.genre, b.genre) < 0;
    });
    QStringList expected, got;
    for (const Film &f : plain)
        expected << f.titel;
    for (int p = 0; p < list.report.PreparedPages().Count(); ++p)
        for (const QString &t : texts(list.report.PreparedPages().Page(p)))
            if (t.contains(QLatin1String(". ")) && !t.contains(QLatin1String(" Filme")))
                got << t.section(QLatin1String(". "), 1);
    EXPECT_EQ(got, expected);
}
