#include "report/TfrTextStore.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
// Texts of many lengths: empty, short, around a quarter block (where a text
// gets a block of its own) and longer than a whole block.
QString textOfLength(int length, int seed)
{
    QString s(length, Qt::Uninitialized);
    for (int i = 0; i < length; ++i)
        s[i] = QChar(char16_t(0x20 + (i * 7 + seed) % 0x2000));
    return s;
}
} // namespace

// Every text handed out keeps its characters while the store grows over
// many blocks, whatever was added after it.
TEST(TfrTextStore, TextsStayIntactWhileTheStoreGrows)
{
    TfrTextStore store;
    std::vector<QString> expected, stored;
    const int lengths[] = {0, 1, 5, 17, 300, 8191, 8192, 8193, 40000, 3, 65536};
    for (int round = 0; round < 20; ++round)
        for (int length : lengths) {
            expected.push_back(textOfLength(length, round));
            stored.push_back(store.Add(expected.back()));
        }
    for (size_t i = 0; i < stored.size(); ++i)
        ASSERT_EQ(stored[i], expected[i]) << "text " << i;
}

// Texts written straight into reserved room; an empty text is a null string.
TEST(TfrTextStore, ReservedRoomBecomesTheText)
{
    TfrTextStore store;
    char16_t *room = store.Reserve(3);
    room[0] = u'F';
    room[1] = u'i';
    room[2] = u'\u00df';
    const QString text = TfrTextStore::View(room, 3);
    EXPECT_EQ(text, QStringLiteral("Fi\u00df"));
    EXPECT_TRUE(TfrTextStore::View(store.Reserve(0), 0).isNull());
    EXPECT_TRUE(store.Add(QStringView()).isNull());
}

// A changed copy becomes a string of its own; the stored text and other
// copies keep the old characters, and the changed one ends as usual.
TEST(TfrTextStore, ChangingACopyLeavesTheStoredTextAlone)
{
    TfrTextStore store;
    const QString stored = store.Add(u"Seite \uFDD0");
    QString copy = stored;
    copy.replace(QChar(0xFDD0), QStringLiteral("12"));
    EXPECT_EQ(copy, QStringLiteral("Seite 12"));
    EXPECT_EQ(stored, QStringLiteral("Seite \uFDD0"));
    QString appended = stored;
    appended += QLatin1Char('!');
    EXPECT_EQ(appended.size(), stored.size() + 1);
    EXPECT_EQ(QStringView(appended.utf16()).size(), appended.size()); // terminated after the change
}
