/*
 * Checks TfrPreview against a shown three-page list report: page navigation and its range limits,
 * zoom by percent, by fit mode and by Ctrl+wheel, the painted page, and whether TfrPreviewForm
 * opens wide enough for its tool bar. Each test builds a PreviewHost. Its constructor fills the
 * template and links the dataset, error box and preview to the report. It then shows the window
 * and waits until it is exposed before calling ShowReport, so page rectangles and the viewport
 * already have real sizes when a test measures them.
 */
#include "ReportFixtures.h"

#include "preview/TfrPreview.h"
#include "preview/TfrPreviewForm.h"
#include "report/TfrReport.h"
#include "report/TfrUserDataset.h"

#include <QAction>
#include <QApplication>
#include <QScrollBar>
#include <QToolBar>
#include <QWheelEvent>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A shown preview with a three-page list.
struct PreviewHost {
    TfrReport report;
    TfrUserDataset dataset;
    FakeErrorBox box;
    TfrPreview preview;

    PreviewHost()
    {
        ReportFixtures::makeListReport(report);
        dataset.SetRecordCount(120); // 51 rows a page: 3 pages
        report.SetDataset(&dataset);
        report.SetErrorBox(&box);
        report.SetPreview(&preview);
        // At 700 x 900 px, fitting one A4 page is limited by the height and fitting two pages side
        // by side is limited by the width, as ZoomModesFitThePagesAndReportTheZoom expects.
        preview.resize(700, 900);
        preview.show();
        // Waiting for exposure first means the viewport has its real size by the time the report's
        // pages are shown.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&preview));
        EXPECT_TRUE(report.ShowReport());
    }
};

} // namespace

TEST(TfrPreview, NavigationIgnoresPagesOutsideTheRange)
{
    PreviewHost h;
    ASSERT_EQ(h.preview.AllPages(), 3);
    EXPECT_EQ(h.preview.Page(), 1);
    // Counts PageChanged emissions. Next to 2, Last to 3 and First to 1 make three; Prev on page
    // 1, Next on page 3 and the out-of-range SetPage calls must emit none.
    QSignalSpy changed(&h.preview, &TfrPreview::PageChanged);

    h.preview.Prev();
    EXPECT_EQ(h.preview.Page(), 1);
    h.preview.Next();
    EXPECT_EQ(h.preview.Page(), 2);
    h.preview.Last();
    EXPECT_EQ(h.preview.Page(), 3);
    h.preview.Next();
    EXPECT_EQ(h.preview.Page(), 3);
    // 0, 4 and -7 all lie outside 1..3, so the page stays at 3.
    h.preview.SetPage(0);
    h.preview.SetPage(4);
    h.preview.SetPage(-7);
    EXPECT_EQ(h.preview.Page(), 3);
    h.preview.First();
    EXPECT_EQ(h.preview.Page(), 1);
    EXPECT_EQ(changed.count(), 3);

    // After Clear there are no pages and Page() reports 0; Next and Last must then leave it at 0
    // instead of moving to some page.
    h.preview.Clear();
    EXPECT_EQ(h.preview.AllPages(), 0);
    EXPECT_EQ(h.preview.Page(), 0);
    h.preview.Next();
    h.preview.Last();
    EXPECT_EQ(h.preview.Page(), 0);
}

TEST(TfrPreview, ANewPreparationStartsOnPageOne)
{
    PreviewHost h;
    // The preview is left on page 3; showing again with 10 records gives one page, and the preview
    // must restart at 1 rather than keep 3.
    h.preview.Last();
    h.dataset.SetRecordCount(10);
    ASSERT_TRUE(h.report.ShowReport());
    EXPECT_EQ(h.preview.AllPages(), 1);
    EXPECT_EQ(h.preview.Page(), 1);
}

TEST(TfrPreview, ZoomInPercentIsThePapersScreenSize)
{
    PreviewHost h;
    QSignalSpy zoomed(&h.preview, &TfrPreview::ZoomChanged);
    h.preview.SetZoom(100);
    // Pixels per millimetre at the widget's logical DPI, with 25.4 mm to the inch. At 100 % the
    // 210 mm A4 width should be 210 * ppm px, about 794 px at 96 dpi.
    const double ppm = h.preview.logicalDpiX() / 25.4;
    EXPECT_NEAR(h.preview.PageRect(1).width(), 210 * ppm, 1.0);
    h.preview.SetZoom(50);
    EXPECT_DOUBLE_EQ(h.preview.Zoom(), 50);
    EXPECT_NEAR(h.preview.PageRect(1).width(), 105 * ppm, 1.0);
    EXPECT_EQ(h.preview.ZoomMode(), TfrPreview::TZoomMode::Custom);
    EXPECT_GE(zoomed.count(), 1);

    // Zoom is clamped to 1..2000 %, so 0 becomes 1 and 1e9 becomes 2000.
    h.preview.SetZoom(0);
    EXPECT_DOUBLE_EQ(h.preview.Zoom(), 1);
    h.preview.SetZoom(1e9);
    EXPECT_DOUBLE_EQ(h.preview.Zoom(), 2000);
}

TEST(TfrPreview, ZoomModesFitThePagesAndReportTheZoom)
{
    PreviewHost h;
    h.preview.OnePage();
    EXPECT_EQ(h.preview.ZoomMode(), TfrPreview::TZoomMode::WholePage);
    QRect r = h.preview.PageRect(1);
    EXPECT_TRUE(h.preview.viewport()->rect().contains(r)) << r.width() << "x" << r.height();
    // Limited by the height here: A4 in a 700 x 900 window.
    EXPECT_NEAR(r.height(), h.preview.viewport()->height() - 20, 2);
    const double ppm = h.preview.logicalDpiY() / 25.4;
    // The reported zoom must match the fitted height. For example, a 860 px page at 96 dpi gives
    // 860 / (297 * 3.78) * 100, about 76.6 %.
    EXPECT_NEAR(h.preview.Zoom(), r.height() / (297 * ppm) * 100.0, 0.5);

    h.preview.TwoPages();
    const QRect a = h.preview.PageRect(1), b = h.preview.PageRect(2);
    ASSERT_FALSE(a.isEmpty());
    ASSERT_FALSE(b.isEmpty());
    // Page 2 lies right of page 1, and the pair together spans the viewport width less 20 px.
    EXPECT_LT(a.right(), b.left());
    EXPECT_TRUE(h.preview.viewport()->rect().contains(a.united(b)));
    EXPECT_NEAR(b.right() - a.left(), h.preview.viewport()->width() - 20, 3); // width-bound

    h.preview.PageWidth();
    // qWait processes pending events, so the new mode's layout is in place before measuring.
    QTest::qWait(1);
    r = h.preview.PageRect(1);
    EXPECT_NEAR(r.width(), h.preview.viewport()->width() - 20, 2);
    // A page as wide as the viewport is taller than it, so the vertical scroll bar gets a range.
    EXPECT_GT(h.preview.verticalScrollBar()->maximum(), 0);
    EXPECT_TRUE(h.preview.PageRect(2).isEmpty()); // one page at a time

    // A mode follows the window; a fixed zoom does not.
    const double before = h.preview.Zoom();
    h.preview.resize(500, 900);
    QTest::qWait(1);
    // Page-width mode recomputes the zoom for the narrower window. The SetZoom(80) below switches
    // to a fixed zoom, which a resize leaves at 80.
    EXPECT_LT(h.preview.Zoom(), before);
    h.preview.SetZoom(80);
    h.preview.resize(700, 900);
    EXPECT_DOUBLE_EQ(h.preview.Zoom(), 80);
}

TEST(TfrPreview, PaintsThePageOnTheBackground)
{
    PreviewHost h;
    h.preview.OnePage();
    const QImage shot = h.preview.viewport()->grab().toImage();
    const QRect r = h.preview.PageRect(1);
    // Inside the page, away from the text: white paper.
    EXPECT_EQ(shot.pixelColor(r.right() - 5, r.center().y()).rgb(), QColor(Qt::white).rgb());
    // Outside: the workspace colour.
    EXPECT_EQ(shot.pixelColor(2, 2).rgb(), h.preview.palette().color(QPalette::Dark).rgb());
    // Some text was drawn in the header area.
    int dark = 0;
    // Scans the left half of the page's top twentieth for pixels with lightness below 128; more
    // than 10 of them means header text was drawn.
    for (int y = r.top() + 2; y < r.top() + r.height() / 20; ++y)
        for (int x = r.left() + 2; x < r.center().x(); ++x)
            if (shot.pixelColor(x, y).lightness() < 128)
                ++dark;
    EXPECT_GT(dark, 10);
}

TEST(TfrPreview, ControlWheelZoomsInTenPercentSteps)
{
    PreviewHost h;
    h.preview.SetZoom(100);
    auto wheel = [&](int delta, Qt::KeyboardModifiers mods) {
        const QPointF pos(50, 50);
        // An angle delta of 120 is one notch, and with Ctrl each notch changes the zoom by 10 %:
        // 100 + 120 gives 110, then -240 gives 90.
        QWheelEvent e(pos, h.preview.viewport()->mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton, mods,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(h.preview.viewport(), &e);
    };
    wheel(120, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(h.preview.Zoom(), 110);
    wheel(-240, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(h.preview.Zoom(), 90);
    wheel(-120, Qt::NoModifier); // plain wheel scrolls
    EXPECT_DOUBLE_EQ(h.preview.Zoom(), 90);
}

// The preview window opens wide enough for its whole tool bar: no command
// waits behind the overflow button.
TEST(TfrPreview, ThePreviewWindowShowsItsWholeToolBar)
{
    TfrReport report;
    TfrUserDataset dataset;
    ReportFixtures::makeListReport(report);
    dataset.SetRecordCount(120);
    report.SetDataset(&dataset);
    // Only prepared, not shown: the form gets the report directly.
    ASSERT_TRUE(report.PrepareReport());
    TfrPreviewForm form(&report);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    auto *bar = form.findChild<QToolBar *>();
    ASSERT_TRUE(bar);
    EXPECT_GE(form.width(), bar->sizeHint().width());
    // qt_toolbar_ext_button is Qt's object name for the tool bar's overflow button; it must be
    // absent or hidden.
    const auto *more = bar->findChild<QWidget *>(QStringLiteral("qt_toolbar_ext_button"));
    EXPECT_TRUE(!more || !more->isVisible());
    for (QAction *a : {form.ActionZoomOut, form.ActionZoomIn, form.ActionPrint})
        EXPECT_TRUE(bar->widgetForAction(a) && bar->widgetForAction(a)->isVisible()) << a->text().toStdString();
}
