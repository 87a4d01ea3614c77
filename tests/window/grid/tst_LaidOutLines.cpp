/*
 * Tests TLaidOutLines, a cache that returns a reference to one laid-out, elided line for each
 * combination of text, font, width, elide mode and text option. It holds at most MaxLines of these
 * lines. Asking again with equal arguments returns the same TLine, so the tests compare addresses
 * to tell reuse from a new layout, and read Count to see how many are kept.
 */
#include "window/grid/TLaidOutLines.h"

#include <QFontMetrics>
#include <gtest/gtest.h>

namespace {

// Builds the text option every line here is drawn with; ManualWrap breaks only at explicit line
// breaks, which the one-line expectation relies on.
QTextOption leftToRight(Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter)
{
    QTextOption option;
    option.setWrapMode(QTextOption::ManualWrap);
    option.setTextDirection(Qt::LeftToRight);
    option.setAlignment(alignment);
    return option;
}

// A line is laid out once for its text, font, width and alignment, and
// elided exactly as the font's metrics elide it.
TEST(LaidOutLines, KeepsALineForEachWayOfDrawingIt)
{
    TLaidOutLines lines;
    const QFont font;
    // Typographic quotes, a dash, a euro sign and an ellipsis check that elision agrees with
    // QFontMetrics beyond plain ASCII letters.
    const QString text = QStringLiteral("Ein „Schatten“ über der Stadt – 5 € …");
    const TLaidOutLines::TLine *first = &lines.Line(text, font, 64, Qt::ElideRight, leftToRight());
    EXPECT_EQ(first->Layout.text(), QFontMetrics(font).elidedText(text, Qt::ElideRight, 64));
    EXPECT_EQ(first->Layout.lineCount(), 1);
    // Size is the layout's bounding rectangle, rounded to whole pixels by toSize.
    EXPECT_EQ(first->Size, first->Layout.boundingRect().size().toSize());
    EXPECT_EQ(&lines.Line(text, font, 64, Qt::ElideRight, leftToRight()), first);
    EXPECT_EQ(lines.Count(), 1);

    QFont bold = font;
    bold.setBold(true);
    // Each entry changes exactly one part of the first line's key: width, boldness, elide mode or
    // alignment.
    const struct {
        const char *what;
        const TLaidOutLines::TLine &line;
        QString shown;
    } others[] = {
        {"wider", lines.Line(text, font, 400, Qt::ElideRight, leftToRight()), text},
        {"bold", lines.Line(text, bold, 64, Qt::ElideRight, leftToRight()),
         QFontMetrics(bold).elidedText(text, Qt::ElideRight, 64)},
        {"elided in the middle", lines.Line(text, font, 64, Qt::ElideMiddle, leftToRight()),
         QFontMetrics(font).elidedText(text, Qt::ElideMiddle, 64)},
        {"right aligned", lines.Line(text, font, 64, Qt::ElideRight, leftToRight(Qt::AlignRight | Qt::AlignVCenter)),
         QFontMetrics(font).elidedText(text, Qt::ElideRight, 64)},
    };
    for (const auto &other : others) {
        EXPECT_NE(&other.line, first) << other.what;
        EXPECT_EQ(other.line.Layout.text(), other.shown) << other.what;
    }
    // The first line plus four variants, so no two of the keys shared an entry.
    EXPECT_EQ(lines.Count(), 5);
    lines.Clear();
    EXPECT_EQ(lines.Count(), 0);
}

// Only so many lines are kept; the ones drawn last stay.
TEST(LaidOutLines, KeepsTheLinesDrawnLast)
{
    TLaidOutLines lines;
    const QFont font;
    // MaxLines + 100 distinct texts, so the cache has to drop 100 of them.
    for (int i = 0; i < TLaidOutLines::MaxLines + 100; ++i)
        lines.Line(QString::number(i), font, 64, Qt::ElideRight, leftToRight());
    EXPECT_EQ(lines.Count(), TLaidOutLines::MaxLines);
    const QString last = QString::number(TLaidOutLines::MaxLines + 99);
    // Looking up the most recently drawn text, MaxLines + 99, must not push the count past
    // MaxLines.
    const TLaidOutLines::TLine *kept = &lines.Line(last, font, 64, Qt::ElideRight, leftToRight());
    EXPECT_EQ(kept->Layout.text(), last);
    EXPECT_EQ(lines.Count(), TLaidOutLines::MaxLines);
}

} // namespace
