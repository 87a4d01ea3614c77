/*
 * Tests for the renderer that turns a prepared page into pixels. Each test builds a 60 x 40 mm
 * page with a few views, renders it at 254 dpi so that one millimetre is ten pixels, and checks
 * colours or counts of dark pixels at millimetre positions. A paint device that draws nothing
 * records whether RenderPage sets any clip. drawnWithOwnClip draws a page's single text with its
 * own clip, and that image is the pixel-exact reference for what the renderer must produce.
 */
#include "ReportFixtures.h"

#include "report/TfrLineView.h"
#include "report/TfrMemoView.h"
#include "report/TfrPictureView.h"
#include "report/TfrPreparedPages.h"
#include "report/TfrRenderer.h"
#include "report/TfrShapeView.h"
#include "report/TfrUnits.h"

#include <QPaintEngine>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// 254 dpi: exactly 10 pixels per millimetre.
constexpr double kDpi = 254.0;

// Millimetres become pixels by multiplying by ten and truncating, so px(4, 1) is pixel (40, 10).
// Fractions of a pixel are cut off, not rounded.
QPoint px(double xMm, double yMm) { return QPoint(int(xMm * 10), int(yMm * 10)); }

QColor at(const QImage &img, double xMm, double yMm) { return img.pixelColor(px(xMm, yMm)); }

// Lightness below 128 counts as ink, so pale antialiased edges do not add to the counts.
bool isDark(const QColor &c) { return c.lightness() < 128; }

// Counts dark pixels inside a millimetre rectangle.
int darkPixels(const QImage &img, const QRectF &mm)
{
    // The pixel range is half-open. Pixels outside the image are skipped, so a rectangle reaching
    // past the page, such as one from 30.2 to 60.2 mm, counts only the pixels that exist.
    int n = 0;
    for (int y = int(mm.top() * 10); y < int(mm.bottom() * 10); ++y)
        for (int x = int(mm.left() * 10); x < int(mm.right() * 10); ++x)
            if (x >= 0 && y >= 0 && x < img.width() && y < img.height() && isDark(img.pixelColor(x, y)))
                ++n;
    return n;
}

// 60 x 40 mm at 254 dpi gives a 600 x 400 pixel image, which the size checks and the clip-counting
// device both rely on.
TfrPreparedPage smallPage()
{
    TfrPreparedPage p;
    p.PaperSize = QSizeF(60, 40);
    return p;
}

// The page takes ownership through the unique_ptr. The returned raw pointer lets the test set
// properties after adding and stays valid while the page holds the view.
template <typename T>
T *add(TfrPreparedPage &page, const QRectF &rect)
{
    auto v = std::make_unique<T>();
    v->Rect = rect;
    T *raw = v.get();
    page.Objects.push_back(std::move(v));
    return raw;
}

// A device that draws nothing and counts how often a clip is set: each
// clip costs a PDF a path and a save/restore pair.
class ClipCountingEngine : public QPaintEngine
{
public:
    // Counts state updates that mark a clip dirty, not distinct clip rectangles. Any count above
    // zero means the renderer clipped at least once.
    int Clips = 0;
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState &state) override
    {
        // Both flags are checked so a clip is counted whichever form it reaches the engine in.
        if (state.state() & (DirtyClipPath | DirtyClipRegion))
            ++Clips;
    }
    // Drawing calls do nothing: only the clip state matters to this device.
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    void drawTextItem(const QPointF &, const QTextItem &) override {}
    Type type() const override { return User; }
};

class ClipCountingDevice : public QPaintDevice
{
public:
    ClipCountingEngine Engine;
    // paintEngine is const in QPaintDevice, so the member engine is handed out through a
    // const_cast.
    QPaintEngine *paintEngine() const override { return const_cast<ClipCountingEngine *>(&Engine); }

protected:
    // 600 x 400 pixels at 254 dpi match smallPage's 60 x 40 mm. RenderPage therefore works with
    // the same geometry here as in RenderToImage.
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: return 600;
        case PdmHeight: return 400;
        case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return int(kDpi);
        case PdmDevicePixelRatio: return 1;
        // Qt expects the ratio multiplied by devicePixelRatioFScale(); with a ratio of 1 that is
        // the scale itself.
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        default: return QPaintDevice::metric(m);
        }
    }
};

// The one text of a page drawn plainly: clipped to its rectangle whether it
// fits or not, the way every text was drawn before.
QImage drawnWithOwnClip(const TfrPreparedPage &page)
{
    // The page is expected to hold a memo as its first object; the cast is not checked.
    const auto &m = static_cast<const TfrMemoView &>(*page.Objects.front());
    QImage image(600, 400, QImage::Format_ARGB32_Premultiplied);
    // 254 / 0.0254 gives 10000 dots per metre, the same resolution as the renderer's image, so
    // point sizes become the same pixel sizes in both images.
    image.setDotsPerMeterX(qRound(kDpi / 0.0254));
    image.setDotsPerMeterY(qRound(kDpi / 0.0254));
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    // Scales the page's units to pixels: mmToUnits(60) units across become 600 pixels.
    p.scale(600 / TfrUnits::mmToUnits(60), 400 / TfrUnits::mmToUnits(40));
    const QRectF r(TfrUnits::mmToUnits(m.Rect.x()), TfrUnits::mmToUnits(m.Rect.y()),
                   TfrUnits::mmToUnits(m.Rect.width()), TfrUnits::mmToUnits(m.Rect.height()));
    // The clip is set unconditionally here, unlike the renderer, which the last test expects to
    // clip only overflowing texts.
    p.setClipRect(r, Qt::IntersectClip);
    p.setFont(m.LayoutFont());
    p.setPen(m.TextColor);
    p.drawText(r, m.TextFlags(), m.Text());
    p.end();
    return image;
}

} // namespace

// Landscape swaps width and height, and an empty page renders white.
TEST(TfrRenderer, ImageHasThePaperSizeAtTheResolution)
{
    TfrPreparedPage page = smallPage();
    EXPECT_EQ(TfrRenderer::RenderToImage(page, kDpi).size(), QSize(600, 400));
    page.PageOrientation = TfrPage::Orientation::Landscape;
    EXPECT_EQ(TfrRenderer::RenderToImage(page, kDpi).size(), QSize(400, 600));
    EXPECT_EQ(TfrRenderer::RenderToImage(page, kDpi).pixelColor(0, 0), QColor(Qt::white));
}

// A 1 mm frame is sampled 0.1 mm inside the left and bottom edges. Fill at 29.8 and 10.1 mm shows
// that no right or top side was drawn.
TEST(TfrRenderer, FillAndFrameSidesLandWhereTheyBelong)
{
    TfrPreparedPage page = smallPage();
    auto *m = add<TfrMemoView>(page, QRectF(10, 10, 20, 10));
    m->FillColor = QColor(255, 0, 0);
    m->FrameSides = TfrFrame::Left | TfrFrame::Bottom;
    m->FrameWidth = 1.0;
    m->FrameColor = QColor(0, 0, 255);
    const QImage img = TfrRenderer::RenderToImage(page, kDpi);
    EXPECT_EQ(at(img, 20, 15), QColor(255, 0, 0));
    EXPECT_EQ(at(img, 5, 15), QColor(Qt::white));
    EXPECT_EQ(at(img, 35, 15), QColor(Qt::white));
    EXPECT_EQ(at(img, 10.1, 15), QColor(0, 0, 255));  // left side
    EXPECT_EQ(at(img, 20, 19.9), QColor(0, 0, 255));  // bottom side
    EXPECT_EQ(at(img, 29.8, 15), QColor(255, 0, 0)); // no right side
    EXPECT_EQ(at(img, 20, 10.1), QColor(255, 0, 0)); // no top side
}

// The block glyphs give solid ink. In a 40 mm memo, left or right alignment puts the ink in one 15
// mm end and leaves the other end blank.
TEST(TfrRenderer, TextIsAlignedAndClippedToItsRectangle)
{
    struct Case {
        TfrMemoView::HAlign h;
        QRectF inkIn, emptyIn;
    };
    const Case cases[] = {
        {TfrMemoView::HAlign::Left, QRectF(10, 10, 15, 10), QRectF(35, 10, 15, 10)},
        {TfrMemoView::HAlign::Right, QRectF(35, 10, 15, 10), QRectF(10, 10, 15, 10)},
    };
    for (const Case &c : cases) {
        TfrPreparedPage page = smallPage();
        auto *m = add<TfrMemoView>(page, QRectF(10, 10, 40, 10));
        m->Memo = QStringList{QStringLiteral("██")};
        m->Font.setPointSizeF(20);
        m->HorzAlign = c.h;
        m->WordWrap = false;
        const QImage img = TfrRenderer::RenderToImage(page, kDpi);
        EXPECT_GT(darkPixels(img, c.inkIn), 1000);
        EXPECT_EQ(darkPixels(img, c.emptyIn), 0);
    }

    // A text far wider than its memo stays inside it.
    TfrPreparedPage page = smallPage();
    // Text at 30 pt cannot fit 20 x 5 mm. The blank strips starting 0.2 mm right of and below the
    // memo show that the clip holds.
    auto *m = add<TfrMemoView>(page, QRectF(10, 10, 20, 5));
    m->Memo = QStringList{QStringLiteral("████████████████████████████")};
    m->Font.setPointSizeF(30);
    m->WordWrap = false;
    const QImage img = TfrRenderer::RenderToImage(page, kDpi);
    EXPECT_GT(darkPixels(img, QRectF(10, 10, 20, 5)), 5000);
    EXPECT_EQ(darkPixels(img, QRectF(30.2, 0, 30, 40)), 0);
    EXPECT_EQ(darkPixels(img, QRectF(0, 15.2, 60, 25)), 0);
}

TEST(TfrRenderer, WrappedTextStaysWithinTheMeasuredHeight)
{
    TfrPreparedPage page = smallPage();
    auto *m = add<TfrMemoView>(page, QRectF(5, 5, 25, 1));
    m->Memo = QStringList{QStringLiteral("Wort Wort Wort Wort Wort Wort Wort Wort")};
    // The box is made exactly as tall as the measured text, so the ink in its last 3 mm proves the
    // final wrapped line was drawn inside that height.
    m->Rect.setHeight(m->TextHeight());
    ASSERT_GT(m->Rect.height(), 8.0); // several lines
    const QImage img = TfrRenderer::RenderToImage(page, kDpi);
    // Ink reaches the last line and nothing lies beyond it or the width.
    EXPECT_GT(darkPixels(img, QRectF(5, m->Rect.bottom() - 3, 25, 3)), 20);
    EXPECT_EQ(darkPixels(img, QRectF(30.1, 0, 29, 40)), 0);
}

TEST(TfrRenderer, PictureScaleModes)
{
    // A 2 x 1 image, red left and green right, shows how each mode maps the picture onto its box.
    QImage twoByOne(2, 1, QImage::Format_RGB32);
    twoByOne.setPixelColor(0, 0, QColor(255, 0, 0));
    twoByOne.setPixelColor(1, 0, QColor(0, 255, 0));

    TfrPreparedPage page = smallPage();
    auto *stretch = add<TfrPictureView>(page, QRectF(0, 0, 20, 20));
    stretch->Picture = twoByOne;
    stretch->ScaleMode = TfrPictureView::Scale::Stretch;
    auto *keep = add<TfrPictureView>(page, QRectF(20, 0, 20, 20));
    keep->Picture = twoByOne;
    keep->ScaleMode = TfrPictureView::Scale::KeepAspect;
    auto *center = add<TfrPictureView>(page, QRectF(40, 0, 20, 20));
    // 10000 dots per metre equals 254 dpi, so the picture spans 49..51 mm around the box centre at
    // 50 mm, and 48.5 and 51.5 mm stay white.
    QImage tiny(20, 20, QImage::Format_RGB32); // 20 px at 254 dpi = 2 mm
    tiny.fill(QColor(0, 0, 255));
    tiny.setDotsPerMeterX(10000);
    tiny.setDotsPerMeterY(10000);
    center->Picture = tiny;
    center->ScaleMode = TfrPictureView::Scale::Center;

    const QImage img = TfrRenderer::RenderToImage(page, kDpi);
    // Stretched, red fills 0..10 mm and green fills 10..20 mm of the full box height.
    EXPECT_EQ(at(img, 4, 1).rgb(), QColor(255, 0, 0).rgb());
    EXPECT_EQ(at(img, 16, 19).rgb(), QColor(0, 255, 0).rgb());
    // Kept in proportion: a 20 x 10 mm strip in the middle.
    EXPECT_EQ(at(img, 25, 2), QColor(Qt::white));
    // A 2:1 picture in a 20 x 20 box becomes 20 x 10 mm, spanning 5..15 mm vertically; hence white
    // at y = 2 and y = 18.
    EXPECT_EQ(at(img, 24, 10).rgb(), QColor(255, 0, 0).rgb());
    EXPECT_EQ(at(img, 36, 10).rgb(), QColor(0, 255, 0).rgb());
    EXPECT_EQ(at(img, 25, 18), QColor(Qt::white));
    // Centred at its own size.
    EXPECT_EQ(at(img, 50, 10).rgb(), QColor(0, 0, 255).rgb());
    EXPECT_EQ(at(img, 48.5, 10), QColor(Qt::white));
    EXPECT_EQ(at(img, 51.5, 10), QColor(Qt::white));
}

TEST(TfrRenderer, LinesAndScaledTargets)
{
    TfrPreparedPage page = smallPage();
    // A zero-height line at 20 mm with a 0.5 mm pen covers about 5 pixel rows, so 2 mm below it is
    // white.
    auto *line = add<TfrLineView>(page, QRectF(0, 20, 60, 0));
    line->FrameWidth = 0.5;
    line->FrameColor = QColor(0, 128, 0);
    const QImage img = TfrRenderer::RenderToImage(page, kDpi);
    EXPECT_EQ(at(img, 30, 20), QColor(0, 128, 0));
    EXPECT_EQ(at(img, 30, 22), QColor(Qt::white));

    // Half the resolution, same place.
    const QImage half = TfrRenderer::RenderToImage(page, kDpi / 2);
    // At 127 dpi, 5 pixels make a millimetre, so (30, 20) mm falls on pixel (150, 100).
    EXPECT_EQ(half.size(), QSize(300, 200));
    EXPECT_EQ(half.pixelColor(150, 100), QColor(0, 128, 0));

    // Rendering into a part of a larger device.
    QImage canvas(1000, 1000, QImage::Format_RGB32);
    canvas.fill(Qt::gray);
    QPainter p(&canvas);
    // The target spans pixels 100..700 and 100..500, so (30, 20) mm lands at (400, 300). Pixel x =
    // 50 lies outside the target and keeps the grey background.
    TfrRenderer::RenderPage(p, page, QRectF(100, 100, 600, 400));
    p.end();
    EXPECT_EQ(canvas.pixelColor(400, 300), QColor(0, 128, 0));
    EXPECT_EQ(canvas.pixelColor(50, 300), QColor(Qt::gray));
}

TEST(TfrRenderer, WindowsLineEndsInValuesBreakLinesLikeNewlines)
{
    auto render = [](const QString &text) {
        TfrPreparedPage page = smallPage();
        auto *m = add<TfrMemoView>(page, QRectF(5, 5, 50, 30));
        m->Memo = QStringList{text};
        return TfrRenderer::RenderToImage(page, kDpi);
    };
    const QImage unix = render(QStringLiteral("Zeile eins\nZeile zwei\nZeile drei"));
    // CRLF and a lone CR must render exactly like LF, compared as whole images.
    EXPECT_EQ(render(QStringLiteral("Zeile eins\r\nZeile zwei\rZeile drei")), unix);
    TfrMemoView m;
    m.Rect = QRectF(0, 0, 50, 5);
    m.Memo = QStringList{QStringLiteral("a\r\nb\r\nc")};
    TfrMemoView n = m;
    n.Memo = QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    // One value with CRLF breaks and three separate memo lines must measure the same height.
    EXPECT_DOUBLE_EQ(m.TextHeight(), n.TextHeight());
}

TEST(TfrRenderer, ShapesFillTheirOutlineAndLeaveTheCornersOut)
{
    TfrPreparedPage page = smallPage();
    auto *rect = add<TfrShapeView>(page, QRectF(2, 2, 16, 16));
    rect->FillColor = QColor(255, 0, 0);
    rect->FrameWidth = 1.0;
    rect->FrameColor = QColor(0, 0, 255);
    auto *round = add<TfrShapeView>(page, QRectF(22, 2, 16, 16));
    // With a 6 mm radius, a point 0.3 mm in from the corner lies outside the arc, while the middle
    // of the straight side is filled.
    round->ShapeType = TfrShapeView::Shape::RoundRect;
    round->CornerRadius = 6;
    round->FillColor = QColor(0, 255, 0);
    round->FrameSides = TfrFrame::None;
    auto *ellipse = add<TfrShapeView>(page, QRectF(42, 2, 16, 16));
    ellipse->ShapeType = TfrShapeView::Shape::Ellipse;
    ellipse->FillColor = QColor(255, 0, 0);
    ellipse->FrameSides = TfrFrame::None;
    // With no fill colour the inside stays white, while the outline still draws dark.
    auto *hollow = add<TfrShapeView>(page, QRectF(2, 22, 16, 16));
    hollow->FrameWidth = 1.0;
    const QImage img = TfrRenderer::RenderToImage(page, kDpi);

    EXPECT_EQ(at(img, 10, 10), QColor(255, 0, 0));
    EXPECT_EQ(at(img, 2.1, 10), QColor(0, 0, 255)); // outline on every side
    EXPECT_EQ(at(img, 17.9, 10), QColor(0, 0, 255));
    EXPECT_EQ(at(img, 10, 17.9), QColor(0, 0, 255));
    EXPECT_EQ(at(img, 30, 10), QColor(0, 255, 0));
    EXPECT_EQ(at(img, 22.3, 2.3), QColor(Qt::white)); // rounded corner left out
    EXPECT_EQ(at(img, 22.3, 10), QColor(0, 255, 0));   // straight side filled
    EXPECT_EQ(at(img, 50, 10), QColor(255, 0, 0));
    // The ellipse is a circle of radius 8 around (50, 10). (43, 3) is about 9.9 mm from that
    // centre, so it stays white.
    EXPECT_EQ(at(img, 43, 3), QColor(Qt::white));      // outside the ellipse
    EXPECT_EQ(at(img, 10, 30), QColor(Qt::white));     // no fill
    EXPECT_TRUE(isDark(at(img, 2.1, 30)));
}

// Texts are clipped only where they overflow their rectangle, and look
// exactly as when every text had a clip of its own.
TEST(TfrRenderer, OnlyTextsThatOverflowTheirRectangleAreClipped)
{
    // clipped says whether the renderer is expected to set any clip for this text.
    struct Case {
        const char *what;
        QString text;
        QRectF rect;
        bool wrap;
        bool clipped;
    };
    const QString words = QStringLiteral("Wort Wort Wort Wort Wort Wort Wort Wort Wort Wort");
    const Case cases[] = {
        {"a title that fits", QStringLiteral("Der Name der Rose"), QRectF(5, 5, 50, 6), false, false},
        {"wrapped lines that fit", words, QRectF(5, 5, 30, 30), true, false},
        {"too wide, unwrapped", words, QRectF(5, 5, 30, 6), false, true},
        {"too tall, wrapped", words, QRectF(5, 5, 30, 5), true, true},
    };
    // Each case renders twice: once on the counting device to see whether a clip was set, and once
    // to an image compared pixel for pixel with the own-clip reference.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TfrPreparedPage page = smallPage();
        auto *m = add<TfrMemoView>(page, c.rect);
        m->Memo = QStringList{c.text};
        m->WordWrap = c.wrap;
        ClipCountingDevice device;
        QPainter painter(&device);
        TfrRenderer::RenderPage(painter, page, QRectF(0, 0, 600, 400));
        painter.end();
        EXPECT_EQ(device.Engine.Clips > 0, c.clipped);

        const QImage image = TfrRenderer::RenderToImage(page, kDpi);
        EXPECT_EQ(image, drawnWithOwnClip(page));
        EXPECT_GT(darkPixels(image, c.rect), 20);
        // Nothing may be drawn from 0.1 mm below or to the right of the memo, whether or not a
        // clip was used.
        EXPECT_EQ(darkPixels(image, QRectF(0, c.rect.bottom() + 0.1, 60, 40)), 0);
        EXPECT_EQ(darkPixels(image, QRectF(c.rect.right() + 0.1, 0, 60, 40)), 0);
    }
}
