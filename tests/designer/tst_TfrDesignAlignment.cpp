#include "designer/TfrDesignAlignment.h"
#include "designer/TfrDesignDocument.h"
#include "report/TfrReport.h"

#include <gtest/gtest.h>

using TfrDesignAlignment::TAlign;

namespace {

struct AlignCase {
    const char *what;
    TAlign how;
    QList<QRectF> in;
    QList<QRectF> out;
};

void PrintTo(const AlignCase &c, std::ostream *os) { *os << c.what; }

class AlignTable : public ::testing::TestWithParam<AlignCase> {};

TEST_P(AlignTable, GivesThePositions)
{
    const QList<QRectF> got = TfrDesignAlignment::Apply(GetParam().how, GetParam().in);
    ASSERT_EQ(got.size(), GetParam().out.size());
    for (int i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].x(), GetParam().out[i].x(), 1e-9) << "rect " << i;
        EXPECT_NEAR(got[i].y(), GetParam().out[i].y(), 1e-9) << "rect " << i;
        EXPECT_NEAR(got[i].width(), GetParam().out[i].width(), 1e-9) << "rect " << i;
        EXPECT_NEAR(got[i].height(), GetParam().out[i].height(), 1e-9) << "rect " << i;
    }
}

// Three objects: the reference (first) at (20, 10) 40 x 10, then two others.
const QList<QRectF> kThree{QRectF(20, 10, 40, 10), QRectF(5, 30, 20, 6), QRectF(70, 50, 10, 20)};

const AlignCase kCases[] = {
    // Edges and centres follow the first object; sizes stay.
    {"left", TAlign::Left, kThree, {QRectF(20, 10, 40, 10), QRectF(20, 30, 20, 6), QRectF(20, 50, 10, 20)}},
    {"right", TAlign::Right, kThree, {QRectF(20, 10, 40, 10), QRectF(40, 30, 20, 6), QRectF(50, 50, 10, 20)}},
    {"top", TAlign::Top, kThree, {QRectF(20, 10, 40, 10), QRectF(5, 10, 20, 6), QRectF(70, 10, 10, 20)}},
    {"bottom", TAlign::Bottom, kThree, {QRectF(20, 10, 40, 10), QRectF(5, 14, 20, 6), QRectF(70, 0, 10, 20)}},
    {"centres on a vertical line (x = 40)", TAlign::HorzCenter, kThree,
     {QRectF(20, 10, 40, 10), QRectF(30, 30, 20, 6), QRectF(35, 50, 10, 20)}},
    {"centres on a horizontal line (y = 15)", TAlign::VertCenter, kThree,
     {QRectF(20, 10, 40, 10), QRectF(5, 12, 20, 6), QRectF(70, 5, 10, 20)}},
    {"same width", TAlign::SameWidth, kThree,
     {QRectF(20, 10, 40, 10), QRectF(5, 30, 40, 6), QRectF(70, 50, 40, 20)}},
    {"same height", TAlign::SameHeight, kThree,
     {QRectF(20, 10, 40, 10), QRectF(5, 30, 20, 10), QRectF(70, 50, 10, 10)}},
    // Spreading: the outer two stay; widths 20 + 40 + 10 = 70 in a span of
    // 5..80 = 75 leave two gaps of 2.5.
    {"spread across", TAlign::SpreadHorz, kThree,
     {QRectF(27.5, 10, 40, 10), QRectF(5, 30, 20, 6), QRectF(70, 50, 10, 20)}},
    // Heights 10 + 6 + 20 = 36 in 10..70 = 60 leave gaps of 12.
    {"spread down", TAlign::SpreadVert, kThree,
     {QRectF(20, 10, 40, 10), QRectF(5, 32, 20, 6), QRectF(70, 50, 10, 20)}},
    {"one object stays", TAlign::Left, {QRectF(3, 4, 5, 6)}, {QRectF(3, 4, 5, 6)}},
    {"spreading two changes nothing", TAlign::SpreadHorz, {QRectF(0, 0, 5, 5), QRectF(50, 0, 5, 5)},
     {QRectF(0, 0, 5, 5), QRectF(50, 0, 5, 5)}},
    {"overlapping objects spread with a negative gap", TAlign::SpreadHorz,
     {QRectF(0, 0, 30, 5), QRectF(10, 0, 30, 5), QRectF(20, 0, 30, 5)},
     {QRectF(0, 0, 30, 5), QRectF(10, 0, 30, 5), QRectF(20, 0, 30, 5)}},
};

INSTANTIATE_TEST_SUITE_P(Table, AlignTable, ::testing::ValuesIn(kCases));

} // namespace

// The document aligns its selection on the design page: an object of
// another band lines up by its page position, not its band position.
TEST(TfrDesignAlignment, TheDocumentAlignsItsSelectionInPagePositions)
{
    TfrReport report;
    TfrDesignDocument doc(&report);
    doc.AddBand(TfrBandType::PageHeader, 20);
    doc.AddBand(TfrBandType::MasterData, 30);
    TfrView *a = doc.AddObject(TfrViewKind::Memo, 0, QRectF(20, 4, 40, 10));
    TfrView *b = doc.AddObject(TfrViewKind::Memo, 1, QRectF(5, 2, 20, 6));
    TfrView *c = doc.AddObject(TfrViewKind::Memo, 1, QRectF(90, 12, 10, 8));
    doc.SelectObjects({a, b, c});
    doc.Align(TAlign::Bottom);
    // a ends 4 + 10 = 14 mm into the header band; b and c move up into it.
    EXPECT_EQ(doc.BandOf(b), 0);
    EXPECT_EQ(doc.BandOf(c), 0);
    EXPECT_DOUBLE_EQ(b->Rect.bottom(), 14);
    EXPECT_DOUBLE_EQ(c->Rect.bottom(), 14);
    EXPECT_DOUBLE_EQ(a->Rect.bottom(), 14);

    doc.Align(TAlign::SameWidth);
    EXPECT_DOUBLE_EQ(b->Rect.width(), 40);
    EXPECT_DOUBLE_EQ(c->Rect.width(), 40);
    EXPECT_EQ(doc.SelectedObjects(), QList<TfrView *>({a, b, c})) << "the selection stays";
}
