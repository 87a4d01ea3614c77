#include "core/FieldTables.h"
#include "core/TMovie.h"
#include "exchange/SharedFieldTexts.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Films whose fields repeat a few texts (year, genre), hold a text of their
// own (title, number), and now and then a character Windows-1252 lacks.
std::vector<std::unique_ptr<TMovie>> films(int count)
{
    QRandomGenerator rng(7);
    const QStringList genres{QStringLiteral("Drama"), QStringLiteral("Komödie"), QString(), QStringLiteral("Krimi")};
    std::vector<std::unique_ptr<TMovie>> out;
    for (int i = 0; i < count; ++i) {
        auto m = std::make_unique<TMovie>();
        m->Nummer = i + 1;
        m->Jahr = i % 7 == 0 ? -1 : 1950 + int(rng.bounded(20));
        m->SetTitel(QStringLiteral("Film Nummer %1").arg(i));
        m->SetGenre(genres.at(int(rng.bounded(genres.size()))));
        m->SetLaenge(QStringLiteral("%1 Min.").arg(80 + int(rng.bounded(5))));
        if (i % 50 == 3)
            m->SetRegie(QStringLiteral("Regie \u0141\u00f3d\u017a")); // wide film
        else
            m->SetRegie(QStringLiteral("Regie %1").arg(i % 3));
        out.push_back(std::move(m));
    }
    return out;
}

} // namespace

// Every text is the film's own, whether shared, made plainly after a field
// turned out to hardly repeat, or taken from a wide film; also after Clear.
TEST(SharedFieldTexts, EveryTextIsTheFieldsText)
{
    const auto list = films(3000);
    SharedFieldTexts texts;
    for (int round = 0; round < 2; ++round) {
        for (const auto &m : list)
            for (int field = 0; field < FieldCount; ++field)
                ASSERT_EQ(texts.Text(*m, field), m->GetField(field)) << "field " << field << " round " << round;
        texts.Clear();
    }
    EXPECT_EQ(texts.Text(*list.front(), -1), QString());
    EXPECT_EQ(texts.Text(*list.front(), FieldCount), QString());
}

TEST(SharedFieldTexts, RepeatedTextsShareOneString)
{
    const auto list = films(3000);
    SharedFieldTexts texts;
    std::vector<QString> first;
    for (const auto &m : list)
        first.push_back(texts.Text(*m, fieldGenre));
    // Wide films' texts are made on their own.
    for (size_t i = 1; i < list.size(); ++i)
        for (size_t k = 0; k < 5 && k < i; ++k)
            if (first[i] == first[k] && !first[i].isEmpty() && !list[i]->IsWide() && !list[k]->IsWide())
                EXPECT_TRUE(first[i].isSharedWith(first[k])) << i;
    // Years repeat too: numbers are shared by their value.
    const QString a = texts.Text(*list[1], fieldJahr);
    for (size_t i = 2; i < list.size(); ++i)
        if (list[i]->Jahr == list[1]->Jahr) {
            EXPECT_TRUE(texts.Text(*list[i], fieldJahr).isSharedWith(a)) << i;
            break;
        }
}
