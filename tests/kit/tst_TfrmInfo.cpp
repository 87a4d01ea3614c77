/*
 * Tests the about box: its layout and credit lines, its outer height when shown, the scrolling
 * text, and the logo drawn in code. The scroll-text tests drive Start, Step and Stop by hand to
 * check that the offset wraps. Tests that show the box do their checks from timers, because exec
 * blocks until a button closes it.
 */
#include "kit/TCorelButton.h"
#include "kit/TZubScrollText.h"
#include "kit/TfrmInfo.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

TEST(AboutBoxTest, HeightLogoAndCredits)
{
    TfrmInfo box;
    EXPECT_EQ(QStringLiteral("Info"), box.windowTitle());
    EXPECT_EQ(QSize(219, 59), box.Image1->size());
    EXPECT_EQ(QSize(219, 59), box.Image1->pixmap().size());
    EXPECT_EQ(75, box.JvScrollText1->y());
    EXPECT_EQ(QSize(191, 136), box.JvScrollText1->size());
    const QStringList lines = box.JvScrollText1->Lines();
    ASSERT_EQ(8, lines.size());
    EXPECT_EQ(QStringLiteral("(¯`·.¸¸.-> ® vividReelstacker ® <-.¸¸.·´¯)"), lines[0]);
    EXPECT_EQ(QStringLiteral("Version 2.0.0"), lines[2]);
    EXPECT_EQ(QStringLiteral("Betatester:"), lines[4]);
    EXPECT_TRUE(lines[6].startsWith(QStringLiteral("- ")));
    EXPECT_TRUE(lines[7].startsWith(QStringLiteral("- ")));
    EXPECT_EQ(QStringLiteral("Schließen"), box.btn2->text());
    EXPECT_FALSE(box.btn1->isVisibleTo(&box));
    EXPECT_FALSE(box.btn3->isVisibleTo(&box));
}

// A wait cursor is pushed first to show that the box sets the arrow while it is shown. The outer
// restore pops that push after exec.
TEST(AboutBoxTest, ShownBoxIs280HighScrollsAndResetsTheCursor)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TfrmInfo box;
    EXPECT_FALSE(box.JvScrollText1->Active());
    int outerHeight = 0;
    bool scrolling = false;
    Qt::CursorShape cursor = Qt::WaitCursor;
    int offsetLater = 0;
    QTimer::singleShot(0, &box, [&] {
        // This zero timer runs inside exec once the box is shown, so the frame height and
        // scrolling are read from the live window.
        outerHeight = box.frameGeometry().height();
        scrolling = box.JvScrollText1->Active();
        cursor = QApplication::overrideCursor()->shape();
        // 150 ms later the offset must have moved, and clicking btn2 makes exec return 1.
        QTimer::singleShot(150, &box, [&] {
            offsetLater = box.JvScrollText1->Offset();
            box.btn2->click();
        });
    });
    EXPECT_EQ(1, box.exec());
    QApplication::restoreOverrideCursor();
    EXPECT_EQ(280, outerHeight);
    EXPECT_TRUE(scrolling);
    EXPECT_EQ(Qt::ArrowCursor, cursor);
    EXPECT_GT(offsetLater, 0);
}

TEST(ScrollTextTest, TextComesBackAfterItLeft)
{
    TZubScrollText text;
    text.resize(100, 40);
    text.SetLines({QStringLiteral("a"), QStringLiteral("b")});
    text.Start();
    // The text travels the control's height plus both lines: at 40 px and a line spacing of 15
    // that is 70 steps, after which the next step wraps back to 0.
    const int travel = 40 + 2 * text.fontMetrics().lineSpacing();
    for (int i = 0; i < travel; ++i)
        text.Step();
    EXPECT_EQ(travel, text.Offset());
    text.Step();
    EXPECT_EQ(0, text.Offset());
    text.Stop();
    EXPECT_FALSE(text.Active());
}

TEST(ScrollTextTest, EveryCreditLineFitsBetweenTheEdges)
{
    TfrmInfo box;
    const TZubScrollText *text = box.JvScrollText1;
    for (const QString &line : text->Lines()) {
        // LineFont shrinks the font of a line until it fits the width minus 4 px, and never makes
        // it larger than the control's font.
        const QFont f = text->LineFont(line);
        EXPECT_LE(QFontMetrics(f).horizontalAdvance(line), text->width() - 4) << line.toStdString();
        EXPECT_LE(QFontInfo(f).pixelSize(), QFontInfo(text->font()).pixelSize());
    }
    // Lines that fit keep the control's font.
    EXPECT_EQ(text->font(), text->LineFont(QStringLiteral("Betatester:")));
}

TEST(AboutBoxTest, LogoIsDrawn)
{
    const QImage logo = TfrmInfo::DrawLogo().toImage();
    ASSERT_EQ(QSize(219, 59), logo.size());
    // not a blank picture: the name stands out against the strip
    QSet<QRgb> colours;
    // Every third pixel of row 29, the middle of 59 rows, is sampled; more than three colours
    // means something is drawn over the strip.
    for (int x = 0; x < logo.width(); x += 3)
        colours.insert(logo.pixel(x, 29));
    EXPECT_GT(colours.size(), 3);
}

} // namespace
