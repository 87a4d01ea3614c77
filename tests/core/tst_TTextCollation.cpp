// The program's one text order, under the locale the process was started
// with. ctest starts this program under several values of LANG, LC_ALL and
// LC_COLLATE (tests/core/CMakeLists.txt) and names in REEL_EXPECTED_COLLATION
// the language whose order must follow: German wherever the system names no
// language ("C", "C.UTF-8", "POSIX"), else the user's.
#include "core/Cp1252.h"
#include "core/TCollationKeys.h"
#include "core/TMovieList.h"
#include "core/TTextCollation.h"

#include <QCollatorSortKey>
#include <QLocale>

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

namespace {

QString expectedLanguage()
{
    return qEnvironmentVariable("REEL_EXPECTED_COLLATION", u"de"_qs);
}

// Restores the default locale after a test changed it.
struct LocaleGuard {
    QLocale saved;
    ~LocaleGuard() { QLocale::setDefault(saved); }
};

const QStringList Titles = {u"Zorro"_qs, u"Ärger"_qs, u"apfel"_qs, u"Birne"_qs, u"Öl"_qs, u"oma"_qs, u"Straße"_qs};

// The order of Titles ignoring case, by language.
QStringList expectedOrder(const QString &language)
{
    if (language == u"sv"_qs)
        return {u"apfel"_qs, u"Birne"_qs, u"oma"_qs, u"Straße"_qs, u"Zorro"_qs, u"Ärger"_qs, u"Öl"_qs};
    return {u"apfel"_qs, u"Ärger"_qs, u"Birne"_qs, u"Öl"_qs, u"oma"_qs, u"Straße"_qs, u"Zorro"_qs};
}

QStringList sortedByCompare(QStringList texts, Qt::CaseSensitivity cs)
{
    std::stable_sort(texts.begin(), texts.end(),
                     [cs](const QString &a, const QString &b) { return TTextCollation::Compare(a, b, cs) < 0; });
    return texts;
}

} // namespace

TEST(TTextCollation, FollowsTheUsersLocaleAndGermanWhereTheSystemNamesNone)
{
    EXPECT_EQ(QLocale::languageToCode(TTextCollation::Locale().language()), expectedLanguage())
        << "LANG=" << qgetenv("LANG").constData() << " LC_ALL=" << qgetenv("LC_ALL").constData()
        << " LC_COLLATE=" << qgetenv("LC_COLLATE").constData();
    EXPECT_NE(TTextCollation::Locale().language(), QLocale::C);
    EXPECT_EQ(TTextCollation::Collator().locale(), TTextCollation::Locale());
}

TEST(TTextCollation, PutsUmlautsWhereTheLanguageWantsThem)
{
    EXPECT_EQ(sortedByCompare(Titles, Qt::CaseInsensitive), expectedOrder(expectedLanguage()));
}

// Every way the program sorts texts: pairwise, by sort keys, by short
// collation keys (the grid's columns) and a catalogue's sort (the print and
// export lists) give the same order.
TEST(TTextCollation, SortKeysShortKeysAndTheCatalogueSortGiveTheSameOrder)
{
    const QStringList texts = Titles + QStringList{u"a"_qs, u"A"_qs, u"ä"_qs, u"ae"_qs, u"ss"_qs, u"ß"_qs,
                                                   u"Łódź"_qs, u"1"_qs, u"10"_qs, u"2"_qs, u"APFEL"_qs};
    for (const Qt::CaseSensitivity cs : {Qt::CaseInsensitive, Qt::CaseSensitive}) {
        SCOPED_TRACE(cs == Qt::CaseSensitive ? "case-sensitive" : "ignoring case");
        const QStringList expected = sortedByCompare(texts, cs);

        std::vector<int> byKeys(size_t(texts.size()));
        std::iota(byKeys.begin(), byKeys.end(), 0);
        std::vector<QCollatorSortKey> keys;
        for (const QString &t : texts)
            keys.push_back(TTextCollation::Collator(cs).sortKey(t));
        std::stable_sort(byKeys.begin(), byKeys.end(),
                         [&](int a, int b) { return keys[size_t(a)].compare(keys[size_t(b)]) < 0; });
        QStringList sortedByKeys;
        for (int i : byKeys)
            sortedByKeys << texts[i];
        EXPECT_EQ(sortedByKeys, expected);

        TCollationKeys shortKeys(cs);
        ASSERT_TRUE(shortKeys.IsValid());
        for (const QString &t : texts)
            shortKeys.Add(TFieldText(QStringView(t)));
        for (qsizetype i = 0; i < texts.size(); ++i) {
            for (qsizetype j = 0; j < texts.size(); ++j) {
                const int order = TTextCollation::Compare(texts[i], texts[j], cs);
                const int expectedSign = (order > 0) - (order < 0);
                EXPECT_EQ(TCollationKeys::CompareKeys(shortKeys, i, shortKeys, j), expectedSign)
                    << texts[i].toStdString() << " / " << texts[j].toStdString();
            }
        }
    }
    // The catalogue's sort ignores case.
    TMovieList list;
    for (const QString &t : Titles)
        list.AddNew()->SetTitel(t);
    list.SortByField(fieldTitel);
    QStringList sortedFilms;
    for (const TMoviePtr &m : list)
        sortedFilms << m->Titel();
    EXPECT_EQ(sortedFilms, expectedOrder(expectedLanguage()));
}

TEST(TTextCollation, FollowsAChangeOfTheDefaultLocale)
{
    LocaleGuard guard;
    QLocale::setDefault(QLocale(QLocale::Swedish, QLocale::Sweden));
    EXPECT_EQ(sortedByCompare(Titles, Qt::CaseInsensitive), expectedOrder(u"sv"_qs));
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(TTextCollation::Locale().language(), QLocale::German);
    EXPECT_EQ(sortedByCompare(Titles, Qt::CaseInsensitive), expectedOrder(u"de"_qs));
}
