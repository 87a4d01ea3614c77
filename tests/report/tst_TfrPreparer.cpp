/*
 * Checks report preparation end to end. `ListHost` builds the fixture's list report over a
 * numbered list of film titles and answers the name hook with the current record's title. Each
 * test prepares the report and reads back the memo texts, positions and page counts of the
 * prepared pages. The expectations depend on the fixture's page layout: 10 mm margins, a 10 mm
 * page header showing "Liste" and an 8 mm page footer showing "Seite N von M".
 */
#include "ReportFixtures.h"

#include "report/TfrError.h"
#include "report/TfrMemoView.h"
#include "report/TfrPictureView.h"
#include "report/TfrPreparer.h"
#include "report/TfrReport.h"
#include "report/TfrUserDataset.h"
#include "report/TfrValue.h"

#include <QDate>
#include <QMap>

#include <functional>
#include <gtest/gtest.h>

namespace {

// Joins multi-line memos with newlines, so a memo compares as one string.
QString textOf(const TfrView *v) { return v->Memo.join(QLatin1Char('\n')); }

// The memo texts of a prepared page, top to bottom as placed.
QStringList texts(const TfrPreparedPage *page)
{
    QStringList out;
    // Only memo views are collected, so when picture views are present an index into this list is
    // not an index into `Objects`.
    for (const auto &v : page->Objects)
        if (v->Kind() == TfrViewKind::Memo)
            out << textOf(v.get());
    return out;
}

// A report over a list of titles: [Titel] is the current record's entry.
struct ListHost {
    // The report keeps the addresses of `dataset` and `box`, and the value hook captures `this`. A
    // copied or moved host would leave the report pointing at the old object.
    TfrReport report;
    TfrUserDataset dataset;
    FakeErrorBox box;
    QStringList titles;

    // `dataHeight` goes to the fixture; the tall-band test passes 400 so that one data band
    // exceeds the page.
    explicit ListHost(int count, double dataHeight = 5.0)
    {
        ReportFixtures::makeListReport(report, dataHeight);
        for (int i = 0; i < count; ++i)
            titles << QStringLiteral("Film %1").arg(i + 1);
        dataset.SetRecordCount(count);
        report.SetDataset(&dataset);
        report.SetErrorBox(&box);
        report.SetValuesByName([this](const QString &name, QVariant &value) {
            if (name == QLatin1String("Titel"))
                value = titles.value(dataset.RecNo());
        });
    }
};

} // namespace

// The master header prints only around records, so with zero records its "Spalten" text must not
// appear.
TEST(TfrPreparer, NoRecordsGiveOnePageWithHeaderAndFooterOnly)
{
    ListHost host(0);
    TfrBand *page = host.report.Page(0)->AddBand(TfrBandType::MasterHeader, 6);
    ReportFixtures::addMemo(page, 0, 0, 50, 5, {QStringLiteral("Spalten")});
    ASSERT_TRUE(host.report.PrepareReport());
    const TfrPreparedPages &pages = host.report.PreparedPages();
    // Even with no records, exactly one page is made, holding only the page header and the page
    // footer.
    ASSERT_EQ(pages.Count(), 1);
    EXPECT_EQ(texts(pages.Page(0)), (QStringList{QStringLiteral("Liste"), QStringLiteral("Seite 1 von 1")}));
}

TEST(TfrPreparer, NoDatasetMeansNoRecords)
{
    ListHost host(3);
    // A missing dataset is treated like an empty one: only the page header and footer texts
    // remain, even though the host holds three titles.
    host.report.SetDataset(nullptr);
    ASSERT_TRUE(host.report.PrepareReport());
    EXPECT_EQ(texts(host.report.PreparedPages().Page(0)).size(), 2);
}

TEST(TfrPreparer, OneRecordWithTitleSummaryAndMasterHeaderFooterInOrder)
{
    ListHost host(1);
    TfrPage *p = host.report.Page(0);
    // Bands are added in reverse print order, so the expected order proves the preparer sorts them
    // by type.
    ReportFixtures::addMemo(p->AddBand(TfrBandType::ReportSummary, 5), 0, 0, 50, 5, {QStringLiteral("Ende")});
    ReportFixtures::addMemo(p->AddBand(TfrBandType::MasterFooter, 5), 0, 0, 50, 5, {QStringLiteral("Fuß")});
    ReportFixtures::addMemo(p->AddBand(TfrBandType::MasterHeader, 5), 0, 0, 50, 5, {QStringLiteral("Kopf")});
    ReportFixtures::addMemo(p->AddBand(TfrBandType::ReportTitle, 12), 0, 0, 50, 5, {QStringLiteral("Titel")});
    ASSERT_TRUE(host.report.PrepareReport());
    const TfrPreparedPages &pages = host.report.PreparedPages();
    ASSERT_EQ(pages.Count(), 1);
    const TfrPreparedPage *page = pages.Page(0);
    // The title opens the first page, above the page header, as the designer
    // shows the bands.
    EXPECT_EQ(texts(page), (QStringList{QStringLiteral("Titel"), QStringLiteral("Liste"), QStringLiteral("Kopf"),
                                        QStringLiteral("Film 1"), QStringLiteral("Fuß"), QStringLiteral("Ende"),
                                        QStringLiteral("Seite 1 von 1")}));
    // Bands stack from the top margin; x is shifted by the left margin; the
    // footer sits on the bottom margin.
    const double ys[] = {10, 22, 32, 37, 42, 47, 297 - 10 - 8};
    // Trace of `ys`: title at 10, +12 → page header at 22, +10 → master header at 32, then data at
    // 37, master footer at 42 and summary at 47. The footer sits at 297 − 10 − 8 = 279. Indexing
    // `ys` relies on every object being a memo.
    for (size_t i = 0; i < page->Objects.size(); ++i) {
        EXPECT_DOUBLE_EQ(page->Objects[i]->Rect.y(), ys[i]) << i;
        EXPECT_DOUBLE_EQ(page->Objects[i]->Rect.x(), 10) << i;
    }
}

// 259 mm of body / 5 mm = 51.8, so 51 rows fit on a page. 1000 records / 51 gives 19 full pages
// and a 20th page with 1000 − 969 = 31 rows.
TEST(TfrPreparer, ThousandRecordsBreakPagesWithHeadersFootersAndTotalPages)
{
    ListHost host(1000);
    ASSERT_TRUE(host.report.PrepareReport());
    const TfrPreparedPages &pages = host.report.PreparedPages();
    // Body: 297 - 2*10 margins - 10 header - 8 footer = 259 mm, 51 rows of 5 mm.
    ASSERT_EQ(pages.Count(), 20);
    // A running film number across all pages shows that no record is skipped or placed twice at a
    // page break.
    int next = 1;
    for (int i = 0; i < pages.Count(); ++i) {
        SCOPED_TRACE(i);
        const QStringList t = texts(pages.Page(i));
        ASSERT_GE(t.size(), 3);
        EXPECT_EQ(t.first(), QStringLiteral("Liste"));
        EXPECT_EQ(t.last(), QStringLiteral("Seite %1 von 20").arg(i + 1));
        // Rows are all texts except the page header and footer, which assumes the data band holds
        // a single memo.
        const int rows = t.size() - 2;
        EXPECT_EQ(rows, i < 19 ? 51 : 1000 - 19 * 51);
        for (int r = 0; r < rows; ++r)
            EXPECT_EQ(t[r + 1], QStringLiteral("Film %1").arg(next++));
        for (const auto &v : pages.Page(i)->Objects)
            EXPECT_LE(v->Rect.bottom(), 287.0 + 1e-9);
    }
    EXPECT_EQ(next, 1001);
}

// With the 5 mm master header, page 1 holds 254 / 5 = 50 rows and page 2 the remaining 10.
TEST(TfrPreparer, MasterHeaderIsRepeatedOnNewPagesWhenAsked)
{
    ListHost host(60);
    TfrBand *head = host.report.Page(0)->AddBand(TfrBandType::MasterHeader, 5);
    ReportFixtures::addMemo(head, 0, 0, 50, 5, {QStringLiteral("Spalten")});
    ASSERT_TRUE(host.report.PrepareReport());
    ASSERT_EQ(host.report.PreparedPages().Count(), 2);
    // Without `ReprintOnNewPage` the master header appears only on the first page.
    EXPECT_EQ(texts(host.report.PreparedPages().Page(1)).count(QStringLiteral("Spalten")), 0);

    // The same report is prepared again with the flag changed, so each preparation must start from
    // scratch.
    head->ReprintOnNewPage = true;
    ASSERT_TRUE(host.report.PrepareReport());
    const QStringList second = texts(host.report.PreparedPages().Page(1));
    ASSERT_GE(second.size(), 3);
    // Index 0 is the page header, so a reprinted master header comes right after it, ahead of the
    // first film row.
    EXPECT_EQ(second[1], QStringLiteral("Spalten"));
    EXPECT_EQ(second[2].left(5), QStringLiteral("Film "));
}

// Totals in a page header cover the films printed on that page, as those in
// the page footer do; the header is filled in once its page is full, and
// keeps the record it was made for.
TEST(TfrPreparer, PageHeaderTotalsCoverTheFilmsOfTheirPage)
{
    // Each row is one template placed in both the page header and the page footer, with its
    // expected text per page.
    struct Row {
        const char *text;
        // expected text for a page with films first..last (1-based)
        std::function<QString(int page, int first, int last)> expected;
        bool sameInFooter = true; // false where a record's own field is shown
    };
    const auto count = [](int first, int last) { return last - first + 1; };
    // Arithmetic series for SUM(Nr), e.g. films 52..102 give (52 + 102) × 51 / 2 = 3927.
    const auto sum = [](int first, int last) { return (first + last) * (last - first + 1) / 2; };
    const Row rows[] = {
        {"C=[COUNT()] S=[SUM(Nr)]",
         [&](int, int f, int l) { return QStringLiteral("C=%1 S=%2").arg(count(f, l)).arg(sum(f, l)); }},
        {"[MIN(Nr)] bis [MAX(Nr)]", [](int, int f, int l) { return QStringLiteral("%1 bis %2").arg(f).arg(l); }},
        {"[Titel] und [COUNT(Titel) - 1] weitere",
         [&](int, int f, int l) { return QStringLiteral("Film %1 und %2 weitere").arg(f).arg(count(f, l) - 1); },
         false},
        {"Seite [PAGE#]/[TOTALPAGES]: [COUNT()]",
         [&](int p, int f, int l) { return QStringLiteral("Seite %1/3: %2").arg(p).arg(count(f, l)); }},
    };
    // 51 films a page (see ThousandRecordsBreakPages...): 1-51, 52-102, 103-120.
    const int firstOf[] = {1, 52, 103}, lastOf[] = {51, 102, 120};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.text);
        // A fresh host per row keeps totals and pages of one template from leaking into the next.
        ListHost host(120);
        // Replaces the host's hook to add `Nr` = RecNo + 1, matching the 1-based film numbers so
        // that SUM and MIN/MAX can be checked arithmetically.
        host.report.SetValuesByName([&](const QString &name, QVariant &value) {
            if (name == QLatin1String("Nr"))
                value = host.dataset.RecNo() + 1;
            else if (name == QLatin1String("Titel"))
                value = host.titles.value(host.dataset.RecNo());
        });
        TfrPage *page = host.report.Page(0);
        // Placed at x = 100 beside the existing page header memo; its text is then the second memo
        // on the page, which `t.value(1)` reads.
        ReportFixtures::addMemo(page->FindBand(TfrBandType::PageHeader), 100, 0, 90, 8, {QString::fromUtf8(row.text)});
        ReportFixtures::addMemo(page->FindBand(TfrBandType::PageFooter), 100, 0, 90, 6, {QString::fromUtf8(row.text)});
        // On failure the error box messages are printed to show why preparation stopped.
        ASSERT_TRUE(host.report.PrepareReport()) << host.box.Messages.join(QLatin1Char('\n')).toStdString();
        ASSERT_EQ(host.report.PreparedPages().Count(), 3);
        for (int p = 0; p < 3; ++p) {
            const QStringList t = texts(host.report.PreparedPages().Page(p));
            const QString want = row.expected(p + 1, firstOf[p], lastOf[p]);
            EXPECT_EQ(t.value(1), want) << "page header, page " << p + 1;
            // The [Titel] row shows the record the page header was made for, which differs from
            // the footer's record, so only the header is compared.
            if (row.sameInFooter) {
                EXPECT_EQ(t.last(), want) << "page footer, page " << p + 1;
            }
        }
    }
}

// Checks that the value hook is asked before the engine's own names. [Unbekannt] expands to
// nothing, "[ PAGE# ]" is taken as PAGE# so the hook's "S" wins, and LINE#, which the hook leaves
// unset, falls back to the engine's count.
TEST(TfrPreparer, ValueHookSeesTheRecordAndComesBeforeTheEngineNames)
{
    ListHost host(3);
    TfrBand *data = host.report.Page(0)->FindBand(TfrBandType::MasterData);
    data->Object(0)->Memo = QStringList{QStringLiteral("[LINE#]. [Titel] [Unbekannt]|[ PAGE# ]|[Nr]")};
    QList<QPair<QString, int>> calls;
    host.report.SetValuesByName([&](const QString &name, QVariant &value) {
        // Each call is recorded with the record current at that moment.
        calls.append({name, host.dataset.RecNo()});
        if (name == QLatin1String("Titel"))
            value = host.titles.value(host.dataset.RecNo());
        else if (name == QLatin1String("PAGE#"))
            value = QStringLiteral("S");
        else if (name == QLatin1String("Nr"))
            value = host.dataset.RecNo() * 10;
    });
    ASSERT_TRUE(host.report.PrepareReport());
    const QStringList t = texts(host.report.PreparedPages().Page(0));
    // `mid(1, 3)` skips the page header; Nr is RecNo × 10, hence 0, 10, 20.
    EXPECT_EQ(t.mid(1, 3), (QStringList{QStringLiteral("1. Film 1 |S|0"), QStringLiteral("2. Film 2 |S|10"),
                                        QStringLiteral("3. Film 3 |S|20")}));
    // The page footer asks for its names too; data names come with their record.
    EXPECT_TRUE(calls.contains(qMakePair(QStringLiteral("Titel"), 2)));
    EXPECT_TRUE(calls.contains(qMakePair(QStringLiteral("Unbekannt"), 0)));
    // After the data run the last record stays current (footer, summary).
    EXPECT_TRUE(calls.contains(qMakePair(QStringLiteral("TOTALPAGES"), 2)));
}

// Drives `Expand` directly on a preparer, without preparing pages, to check bracket parsing alone.
TEST(TfrPreparer, EngineNamesAndBracketEdgeCases)
{
    TfrReport report;
    TfrUserDataset ds;
    report.SetDataset(&ds);
    TfrPreparedPages pages;
    TfrPreparer prep(report, pages);
    const QString today = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
    EXPECT_EQ(prep.Expand(QStringLiteral("[DATE]")), today);
    // Only the length of the time text is checked, since its value changes between runs.
    EXPECT_EQ(prep.Expand(QStringLiteral("[TIME]")).size(), 8);
    // An unknown name expands to nothing, and both surrounding spaces stay.
    EXPECT_EQ(prep.Expand(QStringLiteral("a [nix] b")), QStringLiteral("a  b"));
    // An unclosed bracket is left in the text as written.
    EXPECT_EQ(prep.Expand(QStringLiteral("offen [Titel")), QStringLiteral("offen [Titel"));
    EXPECT_EQ(prep.Expand(QStringLiteral("[]x")), QStringLiteral("x"));
    // A closing bracket with no opening one stays as plain text.
    EXPECT_EQ(prep.Expand(QStringLiteral("zu ] bleibt")), QStringLiteral("zu ] bleibt"));

    QString asked;
    report.SetValuesByName([&](const QString &name, QVariant &value) {
        asked = name;
        if (name == QLatin1String("a[b]"))
            value = QStringLiteral("verschachtelt");
        if (name == QLatin1String("Datum"))
            value = QDate(2024, 2, 29);
    });
    // Brackets nest: the outer pair is taken whole and the hook receives the name "a[b]".
    EXPECT_EQ(prep.Expand(QStringLiteral("[a[b]]")), QStringLiteral("verschachtelt"));
    // A `QDate` from the hook is shown as dd.MM.yyyy.
    EXPECT_EQ(prep.Expand(QStringLiteral("[Datum]")), QStringLiteral("29.02.2024"));
    EXPECT_EQ(prep.Expand(QStringLiteral("[titel]")), QString());
    // The name reaches the hook with its case unchanged; since the hook leaves it unset, it
    // expands to an empty string.
    EXPECT_EQ(asked, QStringLiteral("titel"));
}

TEST(TfrPreparer, ObjectHookGetsTemplateLinesAndSetsPicturesPerRecord)
{
    ListHost host(3);
    TfrBand *data = host.report.Page(0)->FindBand(TfrBandType::MasterData);
    auto pic = std::make_unique<TfrPictureView>();
    // x = 160 puts the picture beside the title memo in the same data band.
    pic->Rect = QRectF(160, 0, 5, 5);
    pic->Memo = QStringList{QStringLiteral("[Cover]")};
    data->AddObject(std::move(pic));

    QList<QPair<QString, int>> calls;
    // The hook receives the template's memo lines and a view; setting `Picture` on that view
    // affects only the prepared copy, as the final check shows.
    host.report.OnEnterRect = [&](const QStringList &memo, TfrView *view) {
        calls.append({memo.value(0), host.dataset.RecNo()});
        if (memo.value(0) == QLatin1String("[Cover]")) {
            ASSERT_EQ(view->Kind(), TfrViewKind::Picture);
            QImage img(2, 2, QImage::Format_RGB32);
            // Hue RecNo × 100 gives each of the three records a distinct colour (0, 100, 200).
            img.fill(QColor::fromHsv(host.dataset.RecNo() * 100, 255, 255));
            static_cast<TfrPictureView *>(view)->Picture = img;
        }
    };
    ASSERT_TRUE(host.report.PrepareReport());
    // Template lines, not expanded text; each object once per band run.
    EXPECT_EQ(calls.count(qMakePair(QStringLiteral("[Titel]"), 1)), 1);
    EXPECT_EQ(calls.count(qMakePair(QStringLiteral("[Cover]"), 2)), 1);
    // The page header's object is also passed to the hook, once, while record 0 is current.
    EXPECT_EQ(calls.count(qMakePair(QStringLiteral("Liste"), 0)), 1);

    std::vector<QColor> colours;
    for (const auto &v : host.report.PreparedPages().Page(0)->Objects)
        if (v->Kind() == TfrViewKind::Picture)
            colours.push_back(static_cast<TfrPictureView *>(v.get())->Picture.pixelColor(0, 0));
    ASSERT_EQ(colours.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(colours[size_t(i)].rgb(), QColor::fromHsv(i * 100, 255, 255).rgb());
    // The template's own picture stays empty.
    EXPECT_TRUE(static_cast<TfrPictureView *>(data->Object(1))->Picture.isNull());
}

TEST(TfrPreparer, AHookFailureIsReportedAndLeavesThePreviewEmpty)
{
    ListHost host(5);
    FakePreview preview;
    host.report.SetPreview(&preview);
    // A first, successful run puts one page into the preview, so the failure below visibly empties
    // it.
    ASSERT_TRUE(host.report.ShowReport());
    EXPECT_EQ(preview.AllPages(), 1);

    host.report.OnEnterRect = [&](const QStringList &memo, TfrView *) {
        // The throw comes at record 3, the fourth of five records, partway through the data.
        if (memo.value(0) == QLatin1String("[Titel]") && host.dataset.RecNo() == 3)
            throw TfrError(QStringLiteral("Das Cover \"x.tif\" kann nicht gelesen werden."));
    };
    EXPECT_FALSE(host.report.ShowReport());
    ASSERT_EQ(host.box.Messages.size(), 1);
    // The error box gets one message: a fixed prefix followed by the `TfrError` text.
    EXPECT_EQ(host.box.Messages[0],
              QStringLiteral("Fehler beim Aufbereiten des Berichts: Das Cover \"x.tif\" kann nicht gelesen werden."));
    // A failed preparation keeps no partial pages.
    EXPECT_TRUE(host.report.PreparedPages().IsEmpty());
    // The preview is shown a second time even after the failure, now with zero pages.
    EXPECT_EQ(preview.Shown, 2);
    EXPECT_EQ(preview.AllPages(), 0);

    // Any other exception of a hook is reported the same way.
    host.report.OnEnterRect = nullptr;
    // Other exceptions are caught as well; `what()` follows the same prefix.
    host.report.SetValuesByName([](const QString &, QVariant &) { throw std::runtime_error("kaputt"); });
    EXPECT_FALSE(host.report.PrepareReport());
    EXPECT_EQ(host.box.Messages.value(1), QStringLiteral("Fehler beim Aufbereiten des Berichts: kaputt"));
}

TEST(TfrPreparer, StretchedMemoGrowsItsBandAndPushesTheNext)
{
    ListHost host(2);
    TfrBand *data = host.report.Page(0)->FindBand(TfrBandType::MasterData);
    // The cast relies on the fixture's first data band object being a memo.
    auto *memo = static_cast<TfrMemoView *>(data->Object(0));
    memo->Rect.setWidth(30);
    memo->Stretched = true;
    // Only record 0 gets a long title, so only the first row should grow.
    host.titles[0] = QStringLiteral("ein sehr langer Titel, der in dreißig Millimetern mehrere Zeilen braucht");
    ASSERT_TRUE(host.report.PrepareReport());
    const TfrPreparedPage *page = host.report.PreparedPages().Page(0);
    // Object 0 is the page header, and objects 1 and 2 are the two data rows.
    const TfrView *first = page->Objects[1].get();
    const TfrView *second = page->Objects[2].get();
    EXPECT_GT(first->Rect.height(), 10.0);
    // The second row starts exactly at the grown first row's bottom: the stretched memo made its
    // band taller and pushed the next band down.
    EXPECT_DOUBLE_EQ(second->Rect.y(), first->Rect.bottom());
    EXPECT_DOUBLE_EQ(second->Rect.height(), 5.0); // short text keeps its size
}

TEST(TfrPreparer, ABandTallerThanThePageIsPlacedOnceAndDoesNotLoop)
{
    // A 400 mm data band cannot fit any page body. Each record gets a page of its own, and
    // preparation must end rather than retry the break forever.
    ListHost host(3, 400.0);
    ASSERT_TRUE(host.report.PrepareReport());
    const TfrPreparedPages &pages = host.report.PreparedPages();
    ASSERT_EQ(pages.Count(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(texts(pages.Page(i)).value(1), QStringLiteral("Film %1").arg(i + 1));
}

TEST(TfrPreparer, EachTemplatePageStartsANewPageWithItsOwnPaper)
{
    ListHost host(2);
    TfrPage *second = host.report.AddPage();
    // Landscape swaps the paper size, so the second page becomes 297 × 210.
    second->PageOrientation = TfrPage::Orientation::Landscape;
    ReportFixtures::addMemo(second->AddBand(TfrBandType::PageFooter, 5), 0, 0, 50, 5,
                            {QStringLiteral("[PAGE#]/[TOTALPAGES]")});
    ReportFixtures::addMemo(second->AddBand(TfrBandType::ReportTitle, 5), 0, 0, 50, 5, {QStringLiteral("Anhang")});
    ASSERT_TRUE(host.report.PrepareReport());
    const TfrPreparedPages &pages = host.report.PreparedPages();
    ASSERT_EQ(pages.Count(), 2);
    EXPECT_EQ(pages.Page(0)->Size(), QSizeF(210, 297));
    EXPECT_EQ(pages.Page(1)->Size(), QSizeF(297, 210));
    // TOTALPAGES counts the pages of both template pages, hence "von 2".
    EXPECT_EQ(texts(pages.Page(0)).last(), QStringLiteral("Seite 1 von 2"));
    // The second template page prints only its own bands; the first page's "Liste" header does not
    // appear on it.
    EXPECT_EQ(texts(pages.Page(1)), (QStringList{QStringLiteral("Anhang"), QStringLiteral("2/2")}));
    // 210 − 10 − 5 = 195: the footer sits on the bottom margin of the landscape height.
    EXPECT_DOUBLE_EQ(pages.Page(1)->Objects[1]->Rect.y(), 210 - 10 - 5);
}

TEST(TfrPreparer, EmptyReportPreparesNoPages)
{
    TfrReport report;
    FakeErrorBox box;
    report.SetErrorBox(&box);
    // A report with no template page succeeds with no pages and no message.
    EXPECT_TRUE(report.PrepareReport());
    EXPECT_TRUE(report.PreparedPages().IsEmpty());
    EXPECT_TRUE(box.Messages.isEmpty());
}

// Every name a template reads reaches the host the same way: bound once per
// preparation (fields of texts by their whole content, names inside
// expressions by themselves), then asked by key at every use; a value left
// empty falls back to the engine's own names.
TEST(TfrPreparer, EveryNameIsBoundOncePerPreparationAndAskedByKey)
{
    // 80 records split into 51 on page 1 and 29 on page 2.
    ListHost host(80); // two pages
    TfrBand *data = host.report.Page(0)->Band(1);
    // "[Titel + '!']" is an expression, so both its whole content and the name inside it are
    // bound.
    ReportFixtures::addMemo(data, 100, 0, 40, 5, {QStringLiteral("[Nr] / [PAGE#] / [Titel + '!']")});
    QStringList bound;
    QMap<int, int> asked; // key -> uses
    // Returns a key per bound name; −1 leaves the name to the engine, as for TOTALPAGES and the
    // expression text.
    host.report.OnBindValue = [&](const QString &name) {
        bound << name;
        return name == QLatin1String("Titel") ? 0 : name == QLatin1String("Nr") ? 1 : name == QLatin1String("PAGE#") ? 2 : -1;
    };
    // Key 2 (PAGE#) is never given a value, so the engine's page number fills in; that is how "80
    // / 2" arises.
    host.report.OnGetValue = [&](int key, TfrValue &value) {
        ++asked[key];
        if (key == 0)
            value = TfrValue::FromText(host.titles.value(host.dataset.RecNo()));
        else if (key == 1)
            value = TfrValue::FromNumber(host.dataset.RecNo() + 1);
    };
    ASSERT_TRUE(host.report.PrepareReport());
    QStringList all;
    for (int p = 0; p < host.report.PreparedPages().Count(); ++p)
        all << texts(host.report.PreparedPages().Page(p));
    EXPECT_TRUE(all.contains(QStringLiteral("Film 80")));
    EXPECT_TRUE(all.contains(QStringLiteral("80 / 2 / Film 80!")));
    EXPECT_TRUE(all.contains(QStringLiteral("Seite 2 von 2")));
    // Each name once, whatever the number of texts and records that use it:
    // the expression's whole content, which the host does not know, and the
    // name inside it.
    bound.sort();
    // The sorted list holds each name once, however many records and texts use it.
    EXPECT_EQ(bound, (QStringList{QStringLiteral("Nr"), QStringLiteral("PAGE#"), QStringLiteral("TOTALPAGES"),
                                  QStringLiteral("Titel"), QStringLiteral("Titel + '!'")}));
    // [Titel] in its own text and inside the expression, 81 records each
    // (the band that moves to page 2 is made again there).
    EXPECT_EQ(asked.value(0), 2 * 81);
    EXPECT_EQ(asked.value(1), 81);
    // Names bound to −1 are never asked by key.
    EXPECT_FALSE(asked.contains(-1));
}

// A host's value by name is shown as the engine shows values: dates as
// dates, numbers without separators.
TEST(TfrPreparer, ValuesByNameShowAsTheEngineShowsValues)
{
    ListHost host(1);
    TfrBand *data = host.report.Page(0)->Band(1);
    ReportFixtures::addMemo(data, 100, 0, 60, 5, {QStringLiteral("[Datum]|[Zahl]|[Bruch]|[Ja]|[Datum + 1]")});
    host.report.SetValuesByName([](const QString &name, QVariant &value) {
        if (name == QLatin1String("Datum"))
            value = QDate(2024, 2, 29);
        else if (name == QLatin1String("Zahl"))
            value = 1234567;
        else if (name == QLatin1String("Bruch"))
            value = 2.5;
        else if (name == QLatin1String("Ja"))
            value = true;
    });
    ASSERT_TRUE(host.report.PrepareReport());
    // Numbers show no thousands separator and a decimal comma, true shows as 1, and 29.02.2024 + 1
    // gives 01.03.2024 in the leap year.
    EXPECT_TRUE(texts(host.report.PreparedPages().Page(0)).contains(QStringLiteral("29.02.2024|1234567|2,5|1|01.03.2024")));
}

// Pages a preview keeps past the next preparation keep their own texts.
TEST(TfrPreparer, PagesKeptPastTheNextPreparationKeepTheirTexts)
{
    ListHost host(80); // two pages
    TfrBand *data = host.report.Page(0)->Band(1);
    ReportFixtures::addMemo(data, 100, 0, 40, 5, {QStringLiteral("[Titel] auf [PAGE#]")});
    ASSERT_TRUE(host.report.PrepareReport());
    // The shared pointer keeps the first result alive past the next preparation.
    const std::shared_ptr<const TfrPreparedPages> first = host.report.SharedPreparedPages();
    // Changing the titles before preparing again shows whether the kept pages still read host
    // data.
    for (QString &title : host.titles)
        title = QStringLiteral("Neu ") + title;
    ASSERT_TRUE(host.report.PrepareReport());

    QStringList before, after;
    for (int p = 0; p < first->Count(); ++p)
        before << texts(first->Page(p));
    for (int p = 0; p < host.report.PreparedPages().Count(); ++p)
        after << texts(host.report.PreparedPages().Page(p));
    EXPECT_TRUE(before.contains(QStringLiteral("Film 1")));
    EXPECT_TRUE(before.contains(QStringLiteral("Film 80 auf 2")));
    EXPECT_TRUE(after.contains(QStringLiteral("Neu Film 1")));
    EXPECT_TRUE(after.contains(QStringLiteral("Neu Film 80 auf 2")));
    // The kept pages show none of the new titles; their texts were fixed when they were made.
    EXPECT_FALSE(before.contains(QStringLiteral("Neu Film 1")));
}
