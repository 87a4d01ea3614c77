// Windows fit the screen they open on: the rule on frames and areas as a
// table, then on real windows on two screens (1600 x 1000 and, right of it,
// 800 x 600; see reel_test_on_two_screens).
#include "TestSupport.h"
#include "kit/ScreenFit.h"
#include "kit/TBaseDlg.h"

#include <QApplication>
#include <QMainWindow>
#include <QScreen>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>

namespace {

struct FitCase {
    const char *what;
    QRect frame;
    QSize minimum;
    QRect area;
    QRect expected;
};

void PrintTo(const FitCase &c, std::ostream *os) { *os << c.what; }

class FitFrameIntoAreaTest : public ::testing::TestWithParam<FitCase>
{
};

const QRect Small(0, 0, 800, 600);
const QRect Large(0, 0, 1600, 1000);
// The small screen right of the large one, with a panel of 30 pixels at its top.
const QRect RightWithPanel(1600, 30, 800, 570);

const FitCase FitCases[] = {
    // A frame that fits stays as it is.
    {"inside", {100, 50, 400, 300}, {}, Small, {100, 50, 400, 300}},
    {"exactly the area", {0, 0, 800, 600}, {}, Small, {0, 0, 800, 600}},
    // A frame reaching past an edge moves back inside.
    {"past the left and top", {-49, -15, 700, 500}, {}, Small, {0, 0, 700, 500}},
    {"past the right and bottom", {500, 400, 400, 300}, {}, Small, {400, 300, 400, 300}},
    {"on the area of another screen", {0, 0, 400, 300}, {}, RightWithPanel, {1600, 30, 400, 300}},
    // A frame larger than the area shrinks to it: a size saved on a larger
    // screen, or the designed size of the main window on 800 x 600.
    {"saved on a larger screen", {-1099, -530, 3800, 2100}, {}, Large, {0, 0, 1600, 1000}},
    {"designed wider than the screen", {-49, -15, 902, 695}, {}, Small, {0, 0, 800, 600}},
    {"wider only", {300, 100, 1000, 300}, {}, Small, {0, 100, 800, 300}},
    {"taller than an area below a panel", {1700, 0, 400, 700}, {}, RightWithPanel, {1700, 30, 400, 570}},
    // A window that cannot become that small keeps its minimum, with its
    // top-left corner, and so its title bar, on the screen.
    {"minimum larger than the area", {-20, -20, 900, 700}, {854, 610}, Small, {0, 0, 854, 610}},
    {"minimum wider only", {100, 500, 900, 200}, {854, 100}, Small, {0, 400, 854, 200}},
    {"minimum larger, past the right", {2000, 300, 900, 700}, {854, 610}, RightWithPanel, {1600, 30, 854, 610}},
};

std::string nameOf(const ::testing::TestParamInfo<FitCase> &info)
{
    std::string name;
    bool upper = true;
    for (const char *p = info.param.what; *p; ++p) {
        if (!std::isalnum(static_cast<unsigned char>(*p))) {
            upper = true;
            continue;
        }
        name += upper ? char(std::toupper(*p)) : *p;
        upper = false;
    }
    return name;
}

} // namespace

TEST_P(FitFrameIntoAreaTest, GivesTheFrameThatFits)
{
    const FitCase &c = GetParam();
    EXPECT_EQ(FitFrameIntoArea(c.frame, c.minimum, c.area), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Frames, FitFrameIntoAreaTest, ::testing::ValuesIn(FitCases), nameOf);

namespace {

class ScreenFitTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_small = TestSupport::smallScreen();
        if (!m_small)
            GTEST_SKIP() << "needs the two test screens";
    }
    QScreen *m_small = nullptr;
};

// A dialog of the program with a client size of its own.
class SizedDialog : public TBaseDlg
{
public:
    SizedDialog(QWidget *owner, const QSize &size) : TBaseDlg(owner)
    {
        resize(size);
        Created();
    }
};

} // namespace

TEST_F(ScreenFitTest, AWindowLargerThanItsScreenShrinksOntoIt)
{
    QWidget window;
    window.resize(3800, 2100);
    window.move(m_small->geometry().center() - QPoint(1900, 1050));
    FitOntoScreen(&window);
    window.show();
    QApplication::processEvents();
    EXPECT_TRUE(TestSupport::frameInside(&window, m_small)) << TestSupport::frameAndArea(&window, m_small);
    EXPECT_EQ(window.screen(), m_small);
}

TEST_F(ScreenFitTest, AShownWindowIsFittedWithItsOwnFrame)
{
    QWidget window;
    window.resize(300, 200);
    window.move(m_small->geometry().topLeft() + QPoint(100, 100));
    window.show();
    QApplication::processEvents();
    window.resize(1000, 700);
    FitOntoScreen(&window);
    EXPECT_EQ(window.frameGeometry(), m_small->availableGeometry()) << TestSupport::frameAndArea(&window, m_small);
}

TEST_F(ScreenFitTest, AWindowNeverPlacedIsCentredOnItsScreen)
{
    QWidget owner;
    owner.move(m_small->geometry().topLeft() + QPoint(10, 10));
    owner.resize(200, 100);
    owner.show();
    QWidget window(&owner, Qt::Window);
    window.resize(400, 300);
    FitOntoScreen(&window);
    window.show();
    QApplication::processEvents();
    EXPECT_EQ(window.frameGeometry().center(), m_small->availableGeometry().center());
}

TEST_F(ScreenFitTest, AWindowWithAMinimumLargerThanTheScreenMayBecomeAsSmallAsTheScreen)
{
    QWidget window;
    window.setMinimumSize(900, 700);
    window.resize(900, 700);
    window.move(m_small->geometry().topLeft() + QPoint(-200, -100));
    FitOntoScreen(&window);
    window.show();
    QApplication::processEvents();
    EXPECT_TRUE(TestSupport::frameInside(&window, m_small)) << TestSupport::frameAndArea(&window, m_small);
    EXPECT_EQ(window.frameGeometry().topLeft(), m_small->availableGeometry().topLeft());
}

TEST_F(ScreenFitTest, AMaximisedWindowIsLeftToTheWindowSystem)
{
    QWidget window;
    window.resize(3000, 2000);
    window.setWindowState(Qt::WindowMaximized);
    FitOntoScreen(&window);
    EXPECT_EQ(window.size(), QSize(3000, 2000));
}

TEST_F(ScreenFitTest, ADialogRestoredLargerThanTheScreenOfItsOwnerFitsThatScreen)
{
    QMainWindow owner;
    owner.move(m_small->geometry().topLeft() + QPoint(50, 40));
    owner.resize(700, 500);
    owner.show();
    QApplication::processEvents();
    SizedDialog dialog(&owner, QSize(1054, 900));
    dialog.show();
    QApplication::processEvents();
    EXPECT_TRUE(TestSupport::frameInside(&dialog, m_small)) << TestSupport::frameAndArea(&dialog, m_small);
    dialog.reject();
}

TEST_F(ScreenFitTest, ADialogCentredOverAnOwnerAtTheScreensEdgeStaysOnTheScreen)
{
    QMainWindow owner;
    owner.resize(300, 200);
    owner.move(m_small->geometry().bottomRight() - QPoint(150, 100));
    owner.show();
    QApplication::processEvents();
    SizedDialog dialog(&owner, QSize(500, 400));
    dialog.show();
    QApplication::processEvents();
    EXPECT_TRUE(TestSupport::frameInside(&dialog, m_small)) << TestSupport::frameAndArea(&dialog, m_small);
    dialog.reject();
}

TEST_F(ScreenFitTest, AWindowWithoutFrameIsCentredOverItsOwnerExactly)
{
    QWidget window(nullptr, Qt::Tool | Qt::FramelessWindowHint);
    window.resize(345, 137);
    const QRect over(m_small->geometry().topLeft() + QPoint(100, 100), QSize(501, 301));
    CentreOver(&window, over);
    window.show();
    QApplication::processEvents();
    EXPECT_EQ(window.frameGeometry().center(), over.center());
}
