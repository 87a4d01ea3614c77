/*
 * Checks the design document's editing rules on reports built from scratch: band order and layout
 * under caption strips, object naming and selection, moving between bands, minimum sizes, hit
 * testing, pages, file load and save, and the band rules with their refusal messages. Most tests
 * wrap a fresh TfrReport in a TfrDesignDocument, drive it only through the document and read the
 * results back from the report's pages and bands. Signals such as Refused, SelectionChanged and
 * PageChanged are counted with QSignalSpy. bandTypes turns a page's bands into a list of types, so
 * one comparison can check the whole band order.
 */
#include "ReportFixtures.h"

#include "designer/TfrDesignDocument.h"
#include "report/TfrError.h"
#include "report/TfrLineView.h"
#include "report/TfrMemoView.h"
#include "report/TfrPictureView.h"
#include "report/TfrReport.h"
#include "tests/support/TestSupport.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// Reads the band types in page order, which is the order AddBand and SortBands are expected to
// keep.
QList<TfrBandType> bandTypes(const TfrPage *page)
{
    QList<TfrBandType> out;
    for (int i = 0; i < page->BandCount(); ++i)
        out << page->Band(i)->Type;
    return out;
}

} // namespace

TEST(TfrDesignDocument, ReportWithoutPagesGetsOne)
{
    // A report with no pages at all, so the document's constructor has to add the first one.
    TfrReport report;
    TfrDesignDocument doc(&report);
    EXPECT_EQ(report.PageCount(), 1);
    EXPECT_EQ(doc.CurrentPage(), report.Page(0));
    EXPECT_FALSE(doc.Modified());
}

TEST(TfrDesignDocument, BandsAreAddedInPrintingOrderAndLaidOutUnderCaptions)
{
    TfrReport report;
    TfrDesignDocument doc(&report);
    // The four calls come in a mixed order, and the expected list shows where each lands. The page
    // header goes to the front, the second data band goes after the first, and the page footer
    // goes to the end.
    doc.AddBand(TfrBandType::MasterData, 8);
    doc.AddBand(TfrBandType::PageFooter, 6);
    doc.AddBand(TfrBandType::PageHeader, 12);
    doc.AddBand(TfrBandType::MasterData, 4);
    EXPECT_EQ(bandTypes(doc.CurrentPage()),
              QList<TfrBandType>({TfrBandType::PageHeader, TfrBandType::MasterData, TfrBandType::MasterData,
                                  TfrBandType::PageFooter}));
    // The band added last, the second data band, sits at index 2 after sorting.
    EXPECT_EQ(doc.SelectedBand(), 2) << "the new band is selected";
    EXPECT_TRUE(doc.Modified());

    // Layout worked through: the page area starts at (10, 10) and is 190 wide. Band 0's caption
    // strip is at y 10 and its band at y 10 + cap. Band 1's caption follows 12 lower, so band 1
    // starts at 10 + 2·cap + 12.
    const double cap = TfrDesignDocument::CaptionHeight;
    EXPECT_EQ(doc.CaptionRect(0), QRectF(10, 10, 190, cap));
    EXPECT_EQ(doc.BandRect(0), QRectF(10, 10 + cap, 190, 12));
    EXPECT_EQ(doc.BandRect(1), QRectF(10, 10 + 2 * cap + 12, 190, 8));
    // y 11 lies inside band 0's caption strip and still counts as band 0. y 5 is above the page
    // area, and y 280 is below every band, so both give -1.
    EXPECT_EQ(doc.BandAt(QPointF(50, 11)), 0) << "the caption belongs to its band";
    EXPECT_EQ(doc.BandAt(QPointF(50, 10 + 2 * cap + 12 + 1)), 1);
    EXPECT_EQ(doc.BandAt(QPointF(50, 5)), -1);
    EXPECT_EQ(doc.BandAt(QPointF(50, 280)), -1);
    // An index past the last band gives a null rectangle rather than failing.
    EXPECT_TRUE(doc.BandRect(7).isNull());
}

TEST(TfrDesignDocument, DesignGrowsBeyondThePaperWhenBandsNeedIt)
{
    TfrReport report;
    TfrDesignDocument doc(&report);
    // With no bands the design area is the 210 × 297 paper.
    EXPECT_EQ(doc.DesignSize(), QSizeF(210, 297));
    doc.AddBand(TfrBandType::MasterData, 400);
    // 10 above, one caption, the 400 high band and 10 below. The height grows past 297 to fit the
    // band.
    EXPECT_DOUBLE_EQ(doc.DesignSize().height(), 10 + TfrDesignDocument::CaptionHeight + 400 + 10);
}

TEST(TfrDesignDocument, ObjectsGetFreeNamesAndAreSelected)
{
    TfrReport report;
    TfrDesignDocument doc(&report);
    doc.AddBand(TfrBandType::MasterData, 10);
    // Names are the kind's prefix plus a number counted per prefix. That is why the picture and
    // the line each start at 1 after two memos.
    TfrView *m1 = doc.AddObject(TfrViewKind::Memo, 0, QRectF(0, 0, 20, 5));
    TfrView *m2 = doc.AddObject(TfrViewKind::Memo, 0, QRectF(30, 0, 20, 5));
    TfrView *p = doc.AddObject(TfrViewKind::Picture, 0, QRectF(60, 0, 20, 10));
    TfrView *l = doc.AddObject(TfrViewKind::Line, 0, QRectF(0, 9, 190, 0));
    ASSERT_TRUE(m1 && m2 && p && l);
    EXPECT_EQ(m1->Name, "Memo1");
    EXPECT_EQ(m2->Name, "Memo2");
    EXPECT_EQ(p->Name, "Bild1");
    EXPECT_EQ(l->Name, "Linie1");
    EXPECT_EQ(l->Kind(), TfrViewKind::Line);
    EXPECT_EQ(l->Rect.height(), 0.0) << "a line may be flat";
    EXPECT_EQ(doc.SelectedObject(), l);
    EXPECT_EQ(doc.SelectedBand(), 0);
    // Band 5 does not exist, so nothing is added and the result is null.
    EXPECT_EQ(doc.AddObject(TfrViewKind::Memo, 5, QRectF(0, 0, 1, 1)), nullptr);

    // After renaming Memo1 to Memo7, FreeName gives Memo8, one past the highest number in use,
    // even though Memo1 is free again.
    m1->Name = QStringLiteral("Memo7");
    EXPECT_EQ(doc.FreeName(QStringLiteral("Memo")), "Memo8");
}

TEST(TfrDesignDocument, DeleteRemovesTheSelectedObjectThenTheBand)
{
    TfrReport report;
    TfrDesignDocument doc(&report);
    doc.AddBand(TfrBandType::MasterData, 10);
    doc.AddObject(TfrViewKind::Memo, 0, QRectF(0, 0, 20, 5));
    QSignalSpy selection(&doc, &TfrDesignDocument::SelectionChanged);
    // The object that AddObject left selected is deleted first; the band stays.
    EXPECT_TRUE(doc.DeleteSelection());
    EXPECT_EQ(doc.CurrentPage()->Band(0)->ObjectCount(), 0);
    EXPECT_EQ(doc.SelectedObject(), nullptr);
    EXPECT_GE(selection.count(), 1);
    // After the object is gone nothing is selected, so the call reports false.
    EXPECT_FALSE(doc.DeleteSelection()) << "nothing selected";
    doc.SelectBand(0);
    // Once the band itself is selected, the same call removes the band and clears the band
    // selection to -1.
    EXPECT_TRUE(doc.DeleteSelection());
    EXPECT_EQ(doc.CurrentPage()->BandCount(), 0);
    EXPECT_EQ(doc.SelectedBand(), -1);
}

TEST(TfrDesignDocument, MovingKeepsOrChangesTheBand)
{
    TfrReport report;
    TfrDesignDocument doc(&report);
    doc.AddBand(TfrBandType::PageHeader, 10);
    doc.AddBand(TfrBandType::MasterData, 10);
    TfrView *m = doc.AddObject(TfrViewKind::Memo, 0, QRectF(0, 0, 20, 5));
    // Both rectangles are in design coordinates. MoveObjectTo takes design coordinates and stores
    // Rect relative to the band it lands in.
    const QRectF header = doc.BandRect(0), data = doc.BandRect(1);

    // 15 right and 2 down from the header's corner gives Rect (15, 2) on band 0.
    doc.MoveObjectTo(m, header.topLeft() + QPointF(15, 2));
    EXPECT_EQ(m->Rect, QRectF(15, 2, 20, 5));
    EXPECT_EQ(doc.BandOf(m), 0);

    // A point inside the data band moves the object there and makes band 1 the selected band too.
    doc.MoveObjectTo(m, data.topLeft() + QPointF(5, 3));
    EXPECT_EQ(doc.BandOf(m), 1);
    EXPECT_EQ(m->Rect, QRectF(5, 3, 20, 5));
    EXPECT_EQ(doc.SelectedObject(), m);
    EXPECT_EQ(doc.SelectedBand(), 1);
    EXPECT_EQ(doc.ObjectRect(m).topLeft(), data.topLeft() + QPointF(5, 3));

    // Onto a caption strip: the top stays inside the band.
    doc.MoveObjectTo(m, doc.CaptionRect(1).topLeft() + QPointF(0, 1));
    EXPECT_EQ(doc.BandOf(m), 1);
    EXPECT_EQ(m->Rect.top(), 0.0);
    // Below every band: stays on its band.
    doc.MoveObjectTo(m, QPointF(20, 250));
    EXPECT_EQ(doc.BandOf(m), 1);
}

TEST(TfrDesignDocument, SizesKeepTheirMinimum)
{
    TfrReport report;
    TfrDesignDocument doc(&report);
    doc.AddBand(TfrBandType::MasterData, 10);
    TfrView *m = doc.AddObject(TfrViewKind::Memo, 0, QRectF(0, 0, 20, 5));
    // Width 0.1 is raised to exactly MinObjectSize. The negative height only has to end at least
    // that large.
    doc.SetObjectRect(m, QRectF(2, 2, 0.1, -3));
    EXPECT_EQ(m->Rect.width(), TfrDesignDocument::MinObjectSize);
    EXPECT_GE(m->Rect.height(), TfrDesignDocument::MinObjectSize);
    // A negative band height is raised to MinBandHeight.
    doc.SetBandHeight(0, -4);
    EXPECT_EQ(doc.CurrentPage()->Band(0)->Height, TfrDesignDocument::MinBandHeight);
    doc.SetBandHeight(9, 20); // no such band: nothing happens
}

TEST(TfrDesignDocument, HitTestFindsHandleObjectBandEdgeAndBand)
{
    TfrReport report;
    TfrDesignDocument doc(&report);
    doc.AddBand(TfrBandType::MasterData, 20);
    TfrView *m = doc.AddObject(TfrViewKind::Memo, 0, QRectF(10, 5, 30, 6));
    // Hit tests work in design coordinates, so the object's band-relative rect is converted first.
    const QRectF r = doc.ObjectRect(m);
    const QRectF band = doc.BandRect(0);

    // The bottom-right corner of the selected object is a resize handle.
    EXPECT_EQ(doc.HitTest(r.bottomRight(), 1).Part, TfrDesignDocument::HitPart::ObjectHandle);
    auto hit = doc.HitTest(r.center(), 1);
    EXPECT_EQ(hit.Part, TfrDesignDocument::HitPart::Object);
    EXPECT_EQ(hit.Object, m);
    // 0.3 below the band's bottom edge still hits that edge. 2 inside the top hits the band
    // itself, and y 250 hits nothing.
    EXPECT_EQ(doc.HitTest(QPointF(150, band.bottom() + 0.3), 1).Part, TfrDesignDocument::HitPart::BandBottom);
    EXPECT_EQ(doc.HitTest(QPointF(150, band.top() + 2), 1).Part, TfrDesignDocument::HitPart::Band);
    EXPECT_EQ(doc.HitTest(QPointF(150, 250), 1).Part, TfrDesignDocument::HitPart::None);

    doc.ClearSelection();
    EXPECT_EQ(doc.HitTest(r.bottomRight(), 1).Part, TfrDesignDocument::HitPart::Object)
        << "only the selected object shows its handle";
}

TEST(TfrDesignDocument, InsertVariableAppendsToTheSelectedMemo)
{
    TfrReport report;
    TfrDesignDocument doc(&report);
    doc.AddBand(TfrBandType::MasterData, 10);
    // With no memo selected there is nothing to insert into, so the call returns false.
    EXPECT_FALSE(doc.InsertVariable(QStringLiteral("Titel")));
    TfrView *m = doc.AddObject(TfrViewKind::Memo, 0, QRectF(0, 0, 20, 5));
    EXPECT_TRUE(doc.InsertVariable(QStringLiteral("Titel")));
    EXPECT_EQ(m->Memo, QStringList({"[Titel]"}));
    m->Memo = QStringList{QStringLiteral("Jahr: ")};
    // The variable goes in brackets at the end of the existing text, giving "Jahr: [Jahr]".
    doc.InsertVariable(QStringLiteral("Jahr"));
    EXPECT_EQ(m->Memo, QStringList({"Jahr: [Jahr]"}));
    // The new picture becomes the selection, and a picture takes no variable.
    doc.AddObject(TfrViewKind::Picture, 0, QRectF(0, 0, 20, 5));
    EXPECT_FALSE(doc.InsertVariable(QStringLiteral("Titel")));
}

TEST(TfrDesignDocument, PagesAreAddedAndDeletedButOneStays)
{
    TfrReport report;
    TfrDesignDocument doc(&report);
    QSignalSpy pages(&doc, &TfrDesignDocument::PageChanged);
    // AddPage switches to the new page, index 1.
    doc.AddPage();
    EXPECT_EQ(report.PageCount(), 2);
    EXPECT_EQ(doc.PageIndex(), 1);
    EXPECT_TRUE(doc.DeletePage());
    EXPECT_EQ(doc.PageIndex(), 0);
    // Deleting the only page left is refused, so one page always remains. Only the add and the
    // successful delete emit PageChanged, which makes two emissions.
    EXPECT_FALSE(doc.DeletePage());
    EXPECT_EQ(report.PageCount(), 1);
    EXPECT_EQ(pages.count(), 2);
}

TEST(TfrDesignDocument, NewReportKeepsTheVariables)
{
    TfrReport report;
    report.Variables = QStringList{QStringLiteral("Movie-Felder"), QStringLiteral(" Titel")};
    ReportFixtures::makeListReport(report);
    report.Variables = QStringList{QStringLiteral("Movie-Felder"), QStringLiteral(" Titel")};
    TfrDesignDocument doc(&report);
    doc.AddPage();
    // NewReport leaves one empty page, no file name and no pending change, but keeps the report's
    // Variables.
    doc.NewReport();
    EXPECT_EQ(report.PageCount(), 1);
    EXPECT_EQ(report.Page(0)->BandCount(), 0);
    EXPECT_EQ(report.Variables.size(), 2);
    EXPECT_FALSE(doc.Modified());
    EXPECT_TRUE(doc.FileName().isEmpty());
}

TEST(TfrDesignDocument, SaveAndLoadKeepTheDesign)
{
    const QString file = TestSupport::makeTempDir(QStringLiteral("design")) + QStringLiteral("liste.frf");
    {
        TfrReport report;
        TfrDesignDocument doc(&report);
        doc.AddBand(TfrBandType::MasterData, 7);
        TfrView *m = doc.AddObject(TfrViewKind::Memo, 0, QRectF(1, 1, 50, 5));
        m->Memo = QStringList{QStringLiteral(" [Titel]")};
        // Saving records the file name and marks the document unmodified.
        doc.SaveToFile(file);
        EXPECT_FALSE(doc.Modified());
        EXPECT_EQ(doc.FileName(), file);
    }
    TfrReport report;
    FakeErrorBox box;
    report.SetErrorBox(&box);
    int loaded = 0;
    report.OnReportLoaded = [&](TfrReport *) { ++loaded; };
    TfrDesignDocument doc(&report);
    // A band and a second page added before loading show that loading replaces the whole design
    // and goes back to page 0.
    doc.AddBand(TfrBandType::PageHeader, 3);
    doc.AddPage();
    EXPECT_TRUE(doc.LoadFromFile(file));
    // OnReportLoaded runs once for the good file. The missing file below, which throws, still
    // raises the count to 2.
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(doc.PageIndex(), 0);
    EXPECT_FALSE(doc.Modified());
    ASSERT_EQ(report.PageCount(), 1);
    EXPECT_EQ(report.Page(0)->Band(0)->Height, 7.0);
    EXPECT_EQ(report.Page(0)->Band(0)->Object(0)->Memo, QStringList({" [Titel]"}));

    // A missing file throws TfrError instead of returning false.
    EXPECT_THROW(doc.LoadFromFile(file + QStringLiteral(".fehlt")), TfrError);
    EXPECT_EQ(loaded, 2);
    TestSupport::writeFile(file + QStringLiteral(".kaputt"), "kaputt");
    // A file that exists but holds no report gives false and exactly one message in the error box.
    EXPECT_FALSE(doc.LoadFromFile(file + QStringLiteral(".kaputt")));
    EXPECT_EQ(box.Messages.size(), 1);
    EXPECT_EQ(doc.FileName(), file) << "a failed load keeps the file name";
}

// The band rules, with the reason a user reads when one refuses.
TEST(TfrDesignDocument, BandRulesRefuseASecondSingleBandAndSayWhy)
{
    // One row per band type: whether a second band of that type is allowed, and a piece of the
    // refusal message.
    struct Row {
        TfrBandType type;
        bool secondAllowed;
        const char *reason; // part of the message
    };
    const Row rows[] = {
        {TfrBandType::ReportTitle, false, "schon einen Berichtstitel (Band 1)"},
        {TfrBandType::PageHeader, false, "schon einen Seitenkopf (Band 1)"},
        {TfrBandType::MasterHeader, true, ""},
        {TfrBandType::MasterData, true, ""},
        {TfrBandType::MasterFooter, true, ""},
        {TfrBandType::PageFooter, false, "schon einen Seitenfuß (Band 1)"},
        {TfrBandType::ReportSummary, false, "schon ein Berichtsende (Band 1)"},
    };
    for (const Row &row : rows) {
        TfrReport report;
        TfrDesignDocument doc(&report);
        QSignalSpy refused(&doc, &TfrDesignDocument::Refused);
        // The first band of any type in this table is always accepted on an empty page.
        ASSERT_NE(doc.AddBand(row.type), nullptr);
        TfrBand *second = doc.AddBand(row.type);
        EXPECT_EQ(second != nullptr, row.secondAllowed) << TfrDesignDocument::BandCaption(row.type).toStdString();
        EXPECT_EQ(doc.CurrentPage()->BandCount(), row.secondAllowed ? 2 : 1);
        ASSERT_EQ(refused.count(), row.secondAllowed ? 0 : 1);
        if (!row.secondAllowed) {
            // The first argument of the first Refused emission is the message text. "Band 1" is
            // the one-based position of the band already on the page.
            const QString message = refused.at(0).at(0).toString();
            EXPECT_TRUE(message.contains(QString::fromUtf8(row.reason))) << message.toStdString();
            EXPECT_TRUE(message.contains(QStringLiteral("nie gedruckt"))) << "says why the rule exists";
        }
    }
}

TEST(TfrDesignDocument, ChangingABandsTypeFollowsTheBandRules)
{
    TfrReport report;
    TfrDesignDocument doc(&report);
    // Data band at index 0, page footer at index 1.
    doc.AddBand(TfrBandType::MasterData);
    doc.AddBand(TfrBandType::PageFooter);
    QSignalSpy refused(&doc, &TfrDesignDocument::Refused);
    EXPECT_FALSE(doc.SetBandType(0, TfrBandType::PageFooter));
    EXPECT_EQ(doc.CurrentPage()->Band(0)->Type, TfrBandType::MasterData);
    ASSERT_EQ(refused.count(), 1);
    // The message names the existing page footer by its one-based position, Band 2.
    EXPECT_TRUE(refused.at(0).at(0).toString().contains(QStringLiteral("(Band 2)")));
    // Setting a band to the type it already has does not conflict with itself, and no signal is
    // sent.
    EXPECT_TRUE(doc.SetBandType(1, TfrBandType::PageFooter)) << "a band may keep its own type";
    EXPECT_TRUE(doc.SetBandType(0, TfrBandType::PageHeader));
    EXPECT_EQ(refused.count(), 1);
}

TEST(TfrDesignDocument, SelectingSeveralObjects)
{
    TfrReport report;
    TfrDesignDocument doc(&report);
    doc.AddBand(TfrBandType::PageHeader, 10);
    doc.AddBand(TfrBandType::MasterData, 10);
    TfrView *a = doc.AddObject(TfrViewKind::Memo, 0, QRectF(0, 0, 20, 5));
    TfrView *b = doc.AddObject(TfrViewKind::Memo, 0, QRectF(50, 0, 20, 5));
    TfrView *line = doc.AddObject(TfrViewKind::Line, 1, QRectF(0, 5, 100, 0));
    // AddObject left the line selected, so toggling a adds to the selection. The list keeps the
    // order of selecting: line, then a.
    doc.ToggleObject(a);
    EXPECT_EQ(doc.SelectedObjects(), QList<TfrView *>({line, a}));
    EXPECT_EQ(doc.SelectedObject(), a) << "the last one added shows in the panel";
    // The selected band follows the last selected object, a, on band 0.
    EXPECT_EQ(doc.SelectedBand(), 0);
    doc.ToggleObject(line);
    EXPECT_EQ(doc.SelectedObjects(), QList<TfrView *>({a}));

    // A frame over both bands that touches the flat line and b's left edge.
    const QRectF frame(QPointF(40, doc.BandRect(0).top() + 1), QPointF(60, doc.BandRect(1).top() + 5));
    // The frame spans x 40 to 60. It meets b at x 50 on band 0 and the flat line at y 5 on band 1,
    // but not a at x 0 to 20. false replaces the selection.
    doc.SelectInRect(frame, false);
    EXPECT_EQ(doc.SelectedObjects(), QList<TfrView *>({b, line}));
    // true adds to the selection. An empty corner rectangle adds nothing and removes nothing.
    doc.SelectInRect(QRectF(0, 0, 1, 1), true);
    EXPECT_EQ(doc.SelectedObjects().size(), 2) << "adding nothing keeps the selection";
    doc.SelectAll();
    EXPECT_EQ(doc.SelectedObjects().size(), 3);

    doc.BeginMove();
    // BeginMove fixes the starting rects. Every selected object moves by the same offset in its
    // own band: a goes from (0, 0) to (1, 0.5), and the line from (0, 5) to (1, 5.5).
    doc.MoveSelectionBy(QPointF(1, 0.5));
    EXPECT_EQ(a->Rect.topLeft(), QPointF(1, 0.5));
    EXPECT_EQ(line->Rect.topLeft(), QPointF(1, 5.5));
    // One call deletes the selection across both bands.
    EXPECT_TRUE(doc.DeleteSelection());
    EXPECT_EQ(doc.CurrentPage()->Band(0)->ObjectCount() + doc.CurrentPage()->Band(1)->ObjectCount(), 0);
}

TEST(TfrDesignDocument, FrontAndBackKeepTheSelectionsOwnOrder)
{
    TfrReport report;
    TfrDesignDocument doc(&report);
    doc.AddBand(TfrBandType::MasterData, 10);
    QList<TfrView *> v;
    for (int i = 0; i < 4; ++i)
        v << doc.AddObject(TfrViewKind::Memo, 0, QRectF(i, 0, 20, 5));
    TfrBand *band = doc.CurrentPage()->Band(0);
    const auto order = [band] {
        QStringList names;
        for (int i = 0; i < band->ObjectCount(); ++i)
            names << band->Object(i)->Name;
        return names.join(QLatin1Char(' '));
    };
    // Objects are listed back to front as Memo1 to Memo4. Bringing {Memo2, Memo1} to the front
    // moves them to the end in selection order, giving Memo3 Memo4 Memo2 Memo1.
    doc.SelectObjects({v[1], v[0]});
    doc.BringToFront();
    EXPECT_EQ(order(), "Memo3 Memo4 Memo2 Memo1");
    // Sending {Memo4, Memo3} to the back puts them at the start, again in selection order: Memo4
    // Memo3 Memo2 Memo1.
    doc.SelectObjects({v[3], v[2]});
    doc.SendToBack();
    EXPECT_EQ(order(), "Memo4 Memo3 Memo2 Memo1");
}

TEST(TfrDesignDocument, GroupBandsFollowThePrintedOrderAndFootersNeedHeaders)
{
    TfrReport report;
    TfrDesignDocument doc(&report);
    QSignalSpy refused(&doc, &TfrDesignDocument::Refused);
    // On an empty page a group footer has no header to close, so it is refused with the reason
    // keinen Gruppenkopf.
    EXPECT_EQ(doc.AddBand(TfrBandType::GroupFooter), nullptr);
    ASSERT_EQ(refused.count(), 1);
    EXPECT_TRUE(refused.at(0).at(0).toString().contains(QStringLiteral("keinen Gruppenkopf")));

    // Added in a mixed order, the bands are expected to end in printing order: the group header
    // before the data, its footer after, then master footer, summary and page footer.
    for (TfrBandType t : {TfrBandType::MasterData, TfrBandType::PageFooter, TfrBandType::GroupHeader,
                          TfrBandType::GroupFooter, TfrBandType::ReportSummary, TfrBandType::MasterFooter})
        ASSERT_NE(doc.AddBand(t), nullptr) << TfrDesignDocument::BandCaption(t).toStdString();
    EXPECT_EQ(bandTypes(doc.CurrentPage()),
              QList<TfrBandType>({TfrBandType::GroupHeader, TfrBandType::MasterData, TfrBandType::GroupFooter,
                                  TfrBandType::MasterFooter, TfrBandType::ReportSummary, TfrBandType::PageFooter}));
    // The single group header already has its footer, so a second footer is refused.
    EXPECT_EQ(doc.AddBand(TfrBandType::GroupFooter), nullptr) << "one footer per header";
    EXPECT_TRUE(refused.at(1).at(0).toString().contains(QStringLiteral("(1)")));
    EXPECT_EQ(TfrDesignDocument::BandCaption(TfrBandType::GroupHeader), "Gruppenkopf");
    EXPECT_EQ(TfrDesignDocument::BandCaption(TfrBandType::GroupFooter), "Gruppenfuß");
}

TEST(TfrDesignDocument, BandsOfAnotherOrderAreSortedAsOneStep)
{
    TfrReport report;
    // The bands are added straight to the page, bypassing the document, so the stored order is
    // footer, data, header.
    TfrPage *page = report.AddPage();
    page->AddBand(TfrBandType::PageFooter, 5);
    page->AddBand(TfrBandType::MasterData, 6);
    page->AddBand(TfrBandType::PageHeader, 7);
    const QByteArray saved = report.SaveToData();
    TfrDesignDocument doc(&report);
    // Band 2 is the page header. After sorting it sits at index 0, and the selection follows it
    // there.
    doc.SelectBand(2);
    EXPECT_TRUE(doc.SortBands());
    EXPECT_EQ(bandTypes(doc.CurrentPage()),
              QList<TfrBandType>({TfrBandType::PageHeader, TfrBandType::MasterData, TfrBandType::PageFooter}));
    EXPECT_EQ(doc.SelectedBand(), 0) << "the selected band is followed";
    EXPECT_FALSE(doc.SortBands()) << "in order already";
    // A single Undo returns to the saved bytes, so the whole sort was recorded as one step.
    doc.Undo();
    EXPECT_EQ(report.SaveToData(), saved);
}

TEST(TfrDesignDocument, ShapesAreObjectsLikeTheOthers)
{
    TfrReport report;
    TfrDesignDocument doc(&report);
    doc.AddBand(TfrBandType::MasterData, 20);
    // Shapes use their own name prefix, so the first one is Form1.
    TfrView *s = doc.AddObject(TfrViewKind::Shape, 0, QRectF(0, 0, 30, 15));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Kind(), TfrViewKind::Shape);
    EXPECT_EQ(s->Name, "Form1");
    // Duplicate selects the copy, which takes the next free name, Form2.
    EXPECT_TRUE(doc.Duplicate());
    EXPECT_EQ(doc.SelectedObject()->Name, "Form2");
}

// The property panel and the design page pass the selected band, which is
// NoBand when nothing is selected: every edit of "the selected band" then
// leaves the design as it is.
TEST(TfrDesignDocument, BandEditsWithNothingSelectedChangeNothing)
{
    TfrReport report;
    TfrDesignDocument doc(&report);
    doc.AddBand(TfrBandType::MasterData, 8);
    doc.ClearSelection();
    // ClearSelection also clears the selected band, so it equals NoBand.
    ASSERT_EQ(doc.SelectedBand(), TfrPage::NoBand);
    const QByteArray before = report.SaveToData();
    // Each edit below receives NoBand as its band index. The byte comparison at the end proves
    // none of them changed anything.
    doc.SetBandHeight(doc.SelectedBand(), 30);
    EXPECT_FALSE(doc.SetBandType(doc.SelectedBand(), TfrBandType::PageHeader));
    EXPECT_EQ(doc.AddObject(TfrViewKind::Memo, doc.SelectedBand(), QRectF(0, 0, 10, 5)), nullptr);
    EXPECT_FALSE(doc.SortBands());
    EXPECT_EQ(report.SaveToData(), before);
}
