#include "designer/TfrDesignFunctions.h"
#include "report/TfrExpression.h"

#include <gtest/gtest.h>

// The picker inserts each example into a text: it must be an expression
// the engine reads as it stands, and name the function it is listed under.
TEST(TfrDesignFunctions, EveryExampleIsAValidExpressionOfItsFunction)
{
    ASSERT_FALSE(TfrDesignFunctions::Entries().isEmpty());
    for (const TfrDesignFunctions::TEntry &f : TfrDesignFunctions::Entries()) {
        ASSERT_TRUE(f.Insert.startsWith(QLatin1Char('[')) && f.Insert.endsWith(QLatin1Char(']')))
            << f.Insert.toStdString();
        const QString expression = f.Insert.mid(1, f.Insert.size() - 2);
        EXPECT_EQ(TfrExpression::Check(expression).Reason(), QString()) << expression.toStdString();
        EXPECT_TRUE(expression.startsWith(f.Name + QLatin1Char('('))) << f.Name.toStdString();
        EXPECT_FALSE(f.Help.isEmpty()) << f.Name.toStdString();
    }
}
