#include "ReportFixtures.h"
#include "TestSupport.h"

#include "report/TfrMemoView.h"
#include "report/TfrPictureView.h"
#include "report/TfrPreparedPages.h"
#include "report/TfrReport.h"
#include "report/TfrUserDataset.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

QString longText(int lines)
{
    QStringList out;
    for (int i = 1; i <= lines; ++i)
        out << QStringLiteral("Zeile %1 des Inhalts").arg(i, 3, 10, QLatin1Char('0'));
    return out.join(QLatin1Char('\n'));
}

// Every "Zeile nnn" in the memos of all pages, in page order.
QStringList printedLines(const TfrPreparedPages &pages, std::vector<int> *pageOfLine = nullptr)
{
    static const QRegularExpression re(QStringLiteral("Zeile \\d{3}"));
    QStringList out;
    for (int i = 0; i < pages.Count(); ++i)
        for (const auto &v : pages.Page(i)->Objects)
            if (v->Kind() == TfrViewKind::Memo)
                for (auto it = re.globalMatch(v->Memo.join(QLatin1Char('\n'))); it.hasNext();) {
                    out << it.next().captured();
                    if (pageOfLine)
                        pageOfLine->push_back(i);
                }
    return out;
}

// The pieces of the split text stay above the page footer, and every text
// fits its box, so what the memos hold is what the reader sees.
void expectAllVisible(const TfrPreparedPages &pages, const QString &split, double bodyBottom)
{
    for (int i = 0; i < pages.Count(); ++i)
        for (const auto &v : pages.Page(i)->Objects) {
            if (v->Kind() != TfrViewKind::Memo)
                continue;
            const auto *m = static_cast<const TfrMemoView *>(v.get());
            if (m->Name == split)
                EXPECT_LE(m->Rect.bottom(), bodyBottom + 1e-6) << "page " << i;
            EXPECT_LE(m->TextHeight(), m->Rect.height() + 1e-6) << "page " << i << " " << m->Name.toStdString();
        }
}

void expectEachLineOnce(const TfrPreparedPages &pages, int lines)
{
    std::vector<int> pageOf;
    const QStringList printed = printedLines(pages, &pageOf);
    ASSERT_EQ(printed.size(), lines);
    for (int i = 0; i < lines; ++i)
        EXPECT_EQ(printed[i], QStringLiteral("Zeile %1").arg(i + 1, 3, 10, QLatin1Char('0')));
    EXPECT_TRUE(std::is_sorted(pageOf.begin(), pageOf.end()));
}

} // namespace

TEST(TfrPreparerSplit, AStretchedTextTallerThanAPageContinuesLineByLine)
{
    TfrReport report;
    TfrUserDataset dataset;
    FakeErrorBox box;
    ReportFixtures::makeListReport(report, 5.0);
    auto *memo = static_cast<TfrMemoView *>(report.Page(0)->FindBand(TfrBandType::MasterData)->Object(0));
    memo->Stretched = true;
    dataset.SetRecordCount(3);
    report.SetDataset(&dataset);
    report.SetErrorBox(&box);
    report.SetValuesByName([&](const QString &name, QVariant &value) {
        if (name == QLatin1String("Titel"))
            value = dataset.RecNo() == 1 ? longText(300) : QStringLiteral("kurz %1").arg(dataset.RecNo());
    });
    ASSERT_TRUE(report.PrepareReport());
    const TfrPreparedPages &pages = report.PreparedPages();
    ASSERT_GE(pages.Count(), 3);
    expectEachLineOnce(pages, 300);
    expectAllVisible(pages, QStringLiteral("Titel"), 297 - 10 - 8);
    // The record before stays above the long one on page 1, the record after
    // follows right below its last line; every page keeps header and footer.
    const QStringList first = [&] {
        QStringList t;
        for (const auto &v : pages.Page(0)->Objects)
            t << v->Memo.join(QLatin1Char('\n'));
        return t;
    }();
    EXPECT_EQ(first.value(1), QStringLiteral("kurz 0"));
    const TfrPreparedPage *last = pages.Page(pages.Count() - 1);
    const TfrView *after = last->Objects[last->Objects.size() - 2].get();
    EXPECT_EQ(after->Memo.join(QString()), QStringLiteral("kurz 2"));
    EXPECT_DOUBLE_EQ(after->Rect.top(), last->Objects[last->Objects.size() - 3]->Rect.bottom());
    for (int i = 0; i < pages.Count(); ++i) {
        EXPECT_EQ(pages.Page(i)->Objects.front()->Memo.join(QString()), QStringLiteral("Liste"));
        EXPECT_EQ(pages.Page(i)->Objects.back()->Memo.join(QString()),
                  QStringLiteral("Seite %1 von %2").arg(i + 1).arg(pages.Count()));
    }
}

TEST(TfrPreparerSplit, TheShippedFilmCardPrintsALongContentCompletely)
{
    TfrReport report;
    TfrUserDataset dataset;
    FakeErrorBox box;
    report.SetErrorBox(&box);
    ASSERT_TRUE(report.LoadFromFile(TestSupport::sourceDir() + QStringLiteral("/resources/Templates/Filmkarte.frf")));
    dataset.SetRecordCount(2);
    report.SetDataset(&dataset);
    report.SetValuesByName([&](const QString &name, QVariant &value) {
        if (name == QLatin1String("Inhalt"))
            value = dataset.RecNo() == 0 ? longText(300) : QStringLiteral("Kurzer Inhalt.");
        else if (name == QLatin1String("Kommentar"))
            value = QStringLiteral("Kommentar %1").arg(dataset.RecNo());
        else if (name == QLatin1String("Titel"))
            value = QStringLiteral("Film %1").arg(dataset.RecNo());
    });
    ASSERT_TRUE(report.PrepareReport()) << box.Messages.join(QLatin1Char('\n')).toStdString();
    const TfrPreparedPages &pages = report.PreparedPages();
    expectEachLineOnce(pages, 300);
    expectAllVisible(pages, QStringLiteral("Inhalt"), 297 - 15 - 8);
    ASSERT_GE(pages.Count(), 3);

    // The comment follows the content's last line on the first film's last
    // page; the second film starts a page of its own.
    int commentPage = -1, secondFilmPage = -1;
    for (int i = 0; i < pages.Count(); ++i)
        for (const auto &v : pages.Page(i)->Objects) {
            if (v->Memo.join(QString()) == QLatin1String("Kommentar 0"))
                commentPage = i;
            if (v->Memo.join(QString()) == QLatin1String("Film 1"))
                secondFilmPage = i;
        }
    std::vector<int> pageOf;
    printedLines(pages, &pageOf);
    EXPECT_EQ(commentPage, pageOf.back());
    EXPECT_EQ(secondFilmPage, commentPage + 1);
    EXPECT_EQ(secondFilmPage, pages.Count() - 1);
}

TEST(TfrPreparerSplit, AFixedBoxCrossingThePageEndMovesOnWhole)
{
    // A picture is not divisible: a band taller than a page goes on, the
    // picture below the cut lands at the top of the next page.
    TfrReport report;
    TfrUserDataset dataset;
    ReportFixtures::makeListReport(report, 400.0);
    TfrBand *data = report.Page(0)->FindBand(TfrBandType::MasterData);
    auto pic = std::make_unique<TfrPictureView>();
    pic->Rect = QRectF(0, 250, 50, 40); // crosses the cut at 259 mm
    data->AddObject(std::move(pic));
    ReportFixtures::addMemo(data, 0, 380, 50, 5, {QStringLiteral("Ende")});
    dataset.SetRecordCount(1);
    report.SetDataset(&dataset);
    ASSERT_TRUE(report.PrepareReport());
    const TfrPreparedPages &pages = report.PreparedPages();
    ASSERT_EQ(pages.Count(), 2);
    const TfrPreparedPage *second = pages.Page(1);
    ASSERT_EQ(second->Objects.size(), 4u); // header, picture, "Ende", footer
    EXPECT_EQ(second->Objects[1]->Kind(), TfrViewKind::Picture);
    EXPECT_DOUBLE_EQ(second->Objects[1]->Rect.top(), 20); // right below the 10 mm header
    // "Ende" keeps its distance to the cut: 380 - 259 = 121 mm below it.
    EXPECT_DOUBLE_EQ(second->Objects[2]->Rect.top(), 20 + 121);
}

// A band several pages high whose objects leave whole page-high strips
// empty: each object prints once, on the page its place in the band falls
// on, at the same distance below that page's header as below the cut; the
// empty strips are pages of the band. Body: 20..279 mm, 259 mm a page.
TEST(TfrPreparerSplit, ObjectsBelowEmptyStripsOfATallBandPrintOnceInTheirPlace)
{
    struct Placement {
        double y;      // in the band (mm)
        int page;      // 0-based
        double top;    // on that page (mm)
    };
    const struct {
        const char *what;
        double bandHeight;
        std::vector<Placement> objects;
        int pages;
    } rows[] = {
        {"one empty strip", 600, {{0, 0, 20}, {520, 2, 20 + 520 - 2 * 259}}, 3},
        {"two empty strips", 1000, {{0, 0, 20}, {990, 3, 20 + 990 - 3 * 259}}, 4},
        // Empty room after the last object makes no page of its own.
        {"empty first strip", 600, {{300, 1, 20 + 300 - 259}}, 2},
        {"strips between", 1000, {{0, 0, 20}, {500, 1, 20 + 500 - 259}, {990, 3, 20 + 990 - 3 * 259}}, 4},
        // Crossing the second cut, a box moves on whole to the next page.
        {"crossing a cut after a strip", 800, {{0, 0, 20}, {516, 2, 20}}, 3},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        TfrReport report;
        TfrUserDataset dataset;
        FakeErrorBox box;
        ReportFixtures::makeListReport(report, row.bandHeight);
        TfrBand *data = report.Page(0)->FindBand(TfrBandType::MasterData);
        data->RemoveObject(0);
        for (size_t i = 0; i < row.objects.size(); ++i)
            ReportFixtures::addMemo(data, 0, row.objects[i].y, 50, 5, {QStringLiteral("Objekt %1").arg(i)});
        dataset.SetRecordCount(1);
        report.SetDataset(&dataset);
        report.SetErrorBox(&box);
        ASSERT_TRUE(report.PrepareReport()) << box.Messages.join(QLatin1Char('\n')).toStdString();
        const TfrPreparedPages &pages = report.PreparedPages();
        EXPECT_EQ(pages.Count(), row.pages);
        for (size_t i = 0; i < row.objects.size(); ++i) {
            std::vector<std::pair<int, double>> found;
            for (int p = 0; p < pages.Count(); ++p)
                for (const auto &v : pages.Page(p)->Objects)
                    if (v->Memo.join(QString()) == QStringLiteral("Objekt %1").arg(i))
                        found.emplace_back(p, v->Rect.top());
            ASSERT_EQ(found.size(), 1u) << "object " << i;
            EXPECT_EQ(found[0].first, row.objects[i].page) << "object " << i;
            EXPECT_NEAR(found[0].second, row.objects[i].top, 1e-6) << "object " << i;
        }
        for (int p = 0; p < pages.Count(); ++p)
            for (const auto &v : pages.Page(p)->Objects)
                EXPECT_LE(v->Rect.bottom(), 287 + 1e-6) << "page " << p;
    }
}
