#include "ReportFixtures.h"

#include "designer/TfrDesignDocument.h"
#include "designer/TfrDesignPage.h"
#include "report/TfrMemoView.h"
#include "report/TfrReport.h"

#include <gtest/gtest.h>

// A right-aligned or centred field wider than its box shows its start on the
// design page; what fits, and left-aligned text, keep their alignment.
TEST(TfrDesignPage, AFieldTooWideForItsBoxShowsItsStart)
{
    using A = TfrMemoView::HAlign;
    const struct {
        const char *what;
        A align;
        double width; // mm
        bool wrap;
        const char *text;
        A shown;
    } rows[] = {
        {"right, too narrow", A::Right, 8, false, "[Nummer]", A::Left},
        {"centred, too narrow", A::Center, 8, false, "[Nummer]", A::Left},
        {"right, too narrow, wrapping", A::Right, 8, true, "[Nummer]", A::Left},
        {"right, wide enough", A::Right, 30, false, "[Nummer]", A::Right},
        {"left, too narrow", A::Left, 8, false, "[Nummer]", A::Left},
        {"right, words that wrap", A::Right, 8, true, "[Nr] von [X]", A::Right},
        {"right, second line too wide", A::Right, 12, false, "Nr.\n[Medienlabel]", A::Left},
    };
    for (const auto &r : rows) {
        TfrMemoView memo;
        memo.Rect = QRectF(0, 0, r.width, 5);
        memo.HorzAlign = r.align;
        memo.WordWrap = r.wrap;
        memo.Memo = QString::fromUtf8(r.text).split(QLatin1Char('\n'));
        EXPECT_EQ(int(TfrDesignPage::DesignAlignment(memo)), int(r.shown)) << r.what;
    }
}

// The hint names the selected object first, else the first one, and counts
// the others; an object within its band, or a line on its bottom edge, is
// no matter for a hint.
TEST(TfrDesignPage, TheHintNamesObjectsBelowTheirBand)
{
    TfrReport report;
    TfrDesignDocument doc(&report);
    doc.AddBand(TfrBandType::PageHeader, 10);
    doc.AddBand(TfrBandType::MasterData, 20);
    TfrDesignPage page(&doc);
    EXPECT_EQ(page.OverhangHint(), QString());

    TfrView *inside = doc.AddObject(TfrViewKind::Memo, 1, QRectF(0, 14, 30, 6));
    TfrView *line = doc.AddObject(TfrViewKind::Line, 0, QRectF(0, 10, 50, 0));
    EXPECT_EQ(page.OverhangHint(), QString());

    TfrView *first = doc.AddObject(TfrViewKind::Memo, 0, QRectF(0, 8, 30, 3.5));
    TfrView *second = doc.AddObject(TfrViewKind::Memo, 1, QRectF(40, 18, 30, 6));
    const QString header = TfrDesignDocument::BandCaption(TfrBandType::PageHeader);
    const QString data = TfrDesignDocument::BandCaption(TfrBandType::MasterData);
    doc.SelectObject(inside);
    EXPECT_EQ(page.OverhangHint(),
              QStringLiteral("\"%1\" ragt 1,5 mm unter das Band \"%2\" hinaus; beim Drucken wird das Band so viel höher. "
                             "Auf dieser Seite ragen 2 Objekte aus ihrem Band.")
                  .arg(first->Name, header));
    doc.SelectObject(second);
    EXPECT_TRUE(page.OverhangHint().startsWith(
        QStringLiteral("\"%1\" ragt 4,0 mm unter das Band \"%2\" hinaus").arg(second->Name, data)));
    Q_UNUSED(line);
}
