// Joining texts piece by piece: the result is the plain join at every size
// around the piece length, the caller is asked between the pieces, and a
// join broken off there (a stop) leaves the target as it was.
#include "pascal/PascalTextCopy.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

QString text(qsizetype n, char first)
{
    QString s(n, Qt::Uninitialized);
    for (qsizetype i = 0; i < n; ++i)
        s[i] = QLatin1Char(char(first + i % 23));
    return s;
}

struct Sizes
{
    qsizetype target, added;
};

const qsizetype P = PText::PieceChars;
const Sizes kSizes[] = {
    {0, 5}, {5, 0}, {10, 40}, {P - 1, 1}, {P, 1}, {1, P}, {P + 1, P - 1}, {3 * P + 7, 2 * P + 3}, {2 * P, 2 * P},
};

TEST(PascalTextCopy, JoinsEqualThePlainJoinAtEverySize)
{
    for (const Sizes &z : kSizes) {
        SCOPED_TRACE(testing::Message() << z.target << " + " << z.added);
        const QString a = text(z.target, 'a'), b = text(z.added, 'A');
        int turns = 0;
        auto between = [&turns] { ++turns; };
        EXPECT_EQ(PText::concat(a, b, between), a + b);
        QString grown = a;
        grown.detach();
        PText::append(grown, b, between);
        EXPECT_EQ(grown, a + b);
        // a target with room behind its text
        QString roomy = a;
        roomy.reserve(z.target + z.added + 16);
        PText::append(roomy, b, between);
        EXPECT_EQ(roomy, a + b);
        // each copy longer than a piece asks between its pieces
        EXPECT_EQ(turns > 0, z.target > P || z.added > P);
    }
}

TEST(PascalTextCopy, AJoinBrokenOffBetweenPiecesLeavesTheTargetAsItWas)
{
    struct Stop
    {
    };
    for (const Sizes &z : kSizes) {
        if (z.added <= P)
            continue;
        SCOPED_TRACE(testing::Message() << z.target << " + " << z.added);
        const QString a = text(z.target, 'a'), b = text(z.added, 'A');
        auto stop = [] { throw Stop{}; };
        EXPECT_THROW(PText::concat(a, b, stop), Stop);
        QString roomy = a;
        roomy.reserve(z.target + z.added + 16);
        EXPECT_THROW(PText::append(roomy, b, stop), Stop);
        EXPECT_EQ(roomy, a);
        QString shared = a; // shares its text with a: a new block is made
        EXPECT_THROW(PText::append(shared, shared, stop), Stop);
        EXPECT_EQ(shared, a);
    }
}

} // namespace
