#include "core/FieldTables.h"

#include <gtest/gtest.h>

TEST(FieldTables, TableSizesAndKeyEntries)
{
    EXPECT_EQ(FieldNames().size(), 51);
    EXPECT_EQ(FilmDBFieldNames().size(), 41);
    EXPECT_EQ(DefaultColumnTitles().size(), 51);
    EXPECT_EQ(ListNames().size(), 7);
    EXPECT_EQ(FolderNames().size(), 8);
    EXPECT_EQ(PictureExtensions().size(), 5);
    EXPECT_EQ(VideoExtensions().size(), 17);
    EXPECT_EQ(AviExtensions().size(), 3);

    EXPECT_EQ(FieldNames().at(fieldInhalt), u"Inhalt"_qs);
    EXPECT_EQ(FieldNames().at(17), u"Verliehen an"_qs);
    EXPECT_EQ(FieldNames().at(18), u"Verliehen seit"_qs);
    EXPECT_EQ(FieldNames().at(50), u"Cover vorhanden"_qs);
    EXPECT_EQ(FilmDBFieldNames().first(), u"MedienLabel"_qs);
    EXPECT_EQ(FilmDBFieldNames().last(), u"VerliehenSeit"_qs);
    EXPECT_EQ(FieldList(), FieldNames());
}

TEST(FieldTables, ColumnEntriesMapToFields)
{
    // Entries 0..17 show fields 0..17, 18..49 show 19..50, 50 shows 18.
    const struct {
        int entry, field;
        const char16_t *title;
    } cases[] = {{0, 0, u"Nummer"}, {6, 6, u"Größe"}, {17, 17, u"Verliehen"}, {18, 19, u"Gesehen?"},
                 {19, 20, u"Bild"}, {49, 50, u"Cover vorhanden"}, {50, 18, u"Verliehen seit"}};
    for (const auto &c : cases) {
        EXPECT_EQ(ColumnFieldIndex(c.entry), c.field) << c.entry;
        EXPECT_EQ(FieldColumnEntry(c.field), c.entry) << c.field;
        EXPECT_EQ(DefaultColumnTitles().at(c.entry), QString::fromUtf16(c.title)) << c.entry;
    }
    for (int e = 0; e < FieldCount; ++e)
        EXPECT_EQ(FieldColumnEntry(ColumnFieldIndex(e)), e);
    EXPECT_EQ(ColumnFieldIndex(51), -1);
    EXPECT_EQ(FieldColumnEntry(99), -1);
}

TEST(FieldTables, IntegerFieldsAndLists)
{
    int integers = 0;
    for (int i = 0; i < FieldCount; ++i)
        integers += IsIntegerField(i);
    EXPECT_EQ(integers, 8);
    for (int i : {0, 5, 6, 9, 22, 28, 30, 43})
        EXPECT_TRUE(IsIntegerField(i)) << i;
    EXPECT_FALSE(IsIntegerField(99));
    EXPECT_TRUE(AllFields.contains(50));
    EXPECT_FALSE(AllFields.contains(99));
    const int fields[] = {7, 20, 21, 10, 49, 26, 17};
    for (int l = 0; l < ListCount; ++l)
        EXPECT_EQ(ListFieldIndex[size_t(l)], fields[l]) << l;
    EXPECT_EQ(ListNames().at(6), u"Ausleiher"_qs);
    EXPECT_EQ(FieldIndexOfName(u"INHALT"_qs), 24);
    EXPECT_EQ(FieldIndexOfName(u"Beschreibung"_qs), -1);
}
