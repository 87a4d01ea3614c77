/*
 * Tests TSampleFilms, the films that fill a preview, read one value at a time by record number and
 * field name. A leading underscore is accepted before a field name, and names the films don't
 * supply, such as the engine's PAGE#, give an invalid QVariant, as do records outside 0..Count-1.
 */
#include "designer/TSampleFilms.h"

#include "core/FieldTables.h"

#include <gtest/gtest.h>

TEST(TSampleFilms, ValuesFollowTheReportVariableNames)
{
    EXPECT_EQ(TSampleFilms::Value(1, QStringLiteral("Titel")).toString(), "Nosferatu");
    EXPECT_EQ(TSampleFilms::Value(2, QStringLiteral("_Titel")).toString(), "Metropolis") << "first record";
    EXPECT_EQ(TSampleFilms::Value(0, QStringLiteral("DisksGesamt")).toString(), "2");
    EXPECT_EQ(TSampleFilms::Value(0, QStringLiteral("DiskNr")).toString(), "1");
    EXPECT_FALSE(TSampleFilms::Value(0, QStringLiteral("PAGE#")).isValid()) << "left to the engine";
    EXPECT_FALSE(TSampleFilms::Value(TSampleFilms::Count, QStringLiteral("Titel")).isValid());
    EXPECT_FALSE(TSampleFilms::Value(-1, QStringLiteral("Titel")).isValid());
}

// A misspelt field name would leave that field empty in every preview.
TEST(TSampleFilms, EveryValueIsUnderAFieldName)
{
    int filled = 0;
    for (const QString &name : FieldNames())
        for (int r = 0; r < TSampleFilms::Count; ++r)
            filled += TSampleFilms::Value(r, name).isValid();
    // Every film must fill exactly fifteen of the field names, so the count is 15 times the number
    // of films.
    EXPECT_EQ(filled, 15 * TSampleFilms::Count) << "fifteen fields per film";
}
