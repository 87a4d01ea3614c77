#include "core/Cp1252.h"
#include "core/FieldTables.h"
#include "core/TMovieList.h"
#include "window/grid/GridText.h"
#include "window/grid/TFilterCondition.h"
#include "window/grid/TMovieFilterProxy.h"
#include "window/grid/TMovieGridModel.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>

// Cells a film keeps as Windows-1252 bytes must be found exactly as the
// same texts in UTF-16 are.

namespace {

constexpr int TitelEntry = 2;

// The bytes of a text Windows-1252 holds; nothing for any other text.
std::optional<QByteArray> narrowOf(const QString &text)
{
    const QByteArray bytes = Cp1252::encode(text);
    if (Cp1252::decode(bytes) != text)
        return std::nullopt;
    return bytes;
}

// The coded form of the folded copy of a column; nothing when a character
// has no code.
std::optional<QByteArray> codedOf(const QString &text)
{
    QByteArray coded;
    for (const QChar c : text) {
        const int code = GridText::UnitCodes()[c.unicode()];
        if (code < 0)
            return std::nullopt;
        coded.append(char(code));
    }
    return coded;
}

const QStringList &searchTexts()
{
    static const QStringList texts = {
        "=*ster*", "ster*", "*", "", "sterne", "=*s?e*", "!*rn*", "?t*", "=*\\**", "*ö",
        "=*ä*", "=*Ä*", "Ä*", "ärger", "?rger", "*r?er", "=*n*&*ü*", "Ä*|*x*", "=*rn e*",
        "=*ß*", "=*ss*", "STRASSE", "=*š*", "=*Š*", "Š*", "=*ÿ*", "=*Ÿ*", "*ÿ", "=*œ*", "=*Ž*",
        "=*€*", "€*", "=*Łódź*", "Łódź", "=*ł*", "*ó*", "=*µ*", "=*\u039C*", "=*\u0081*", "=*×*", "=*÷*",
        "=*мос*", "=*é*", "=*É*", "=*ſ*", "=*e*e*e*", "=*a*",
        ">M", "<=ärger", ">=Š", ">Ÿ", "<€", ">10", "<5", ">=01.01.2000", ">9", "<=ÿves", ">Łódź",
        "=*ster*;>x", "!A*&>b"};
    return texts;
}

const QStringList &cells()
{
    static const QStringList cells = {
        "Krieg der Sterne", "sTERNE über", "", "Straße", "STRASSE", "ärger", "ÄRGER", "Östern", "x*y", "Rest",
        "Šaško", "šAŠKO", "Ÿves", "ÿves", "Œuvre", "œuvre", "Žena", "žena", "Preis 5 €", "€", "µ-Welt",
        "ÉCOLE", "école", "×÷", "\u0081\u008D\u008F\u0090\u009D", "12", "9", "100", "01.02.2003", "1.1.1999",
        "ſtern", "Łódź", "ŁÓDŹ", "Москва", "A\u0308rger",
        // long enough for the block scans, hits early, late and across blocks
        "Ein langer Text über die Sterne, die Straße und das Ärger-Œuvre von Ÿves, 5 €, Ende",
        QString(40, u'a') + "STERNE" + QString(30, u'b') + "ŠŸ", QString(300, u'ä') + "zeta"};
    return cells;
}

TEST(GridText, CodesStandForOneFoldedCharacterEach)
{
    std::set<qint16> codes;
    std::set<char16_t> folded;
    for (int b = 0; b < 256; ++b) {
        const qint16 code = GridText::ByteCodes()[b];
        ASSERT_GE(code, 0) << b;
        EXPECT_EQ(GridText::CodeChars()[code], GridText::FoldedChars()[b]) << b;
        EXPECT_EQ(GridText::FoldedChars()[b], TFilterCondition::FoldChar(GridText::Chars()[b])) << b;
        codes.insert(code);
        folded.insert(GridText::FoldedChars()[b]);
        // A byte and its character in UTF-16 have the same code.
        EXPECT_EQ(GridText::UnitCodes()[GridText::Chars()[b]], code) << b;
    }
    EXPECT_EQ(codes.size(), folded.size());
    // The case pairs beyond ASCII share a code; × and ÷ have none.
    const std::pair<uchar, uchar> pairs[] = {{0xC4, 0xE4}, {0xC0, 0xE0}, {0xDE, 0xFE}, {0x8A, 0x9A},
                                             {0x8C, 0x9C}, {0x8E, 0x9E}, {0x9F, 0xFF}, {'A', 'a'}};
    for (const auto &[upper, lower] : pairs)
        EXPECT_EQ(GridText::ByteCodes()[upper], GridText::ByteCodes()[lower]) << int(upper);
    EXPECT_NE(GridText::ByteCodes()[0xD7], GridText::ByteCodes()[0xF7]);
    EXPECT_NE(GridText::ByteCodes()[0xD7], GridText::ByteCodes()['x']);
    // Characters no code stands for.
    EXPECT_LT(GridText::UnitCodes()[u'Ł'], 0);
    EXPECT_LT(GridText::UnitCodes()[u'ł'], 0);
    EXPECT_LT(GridText::UnitCodes()[u'ж'], 0);
}

TEST(NarrowCells, MatchLikeTheSameTextsInUtf16)
{
    for (const bool caseSensitive : {false, true}) {
        for (const QString &text : searchTexts()) {
            const TFilterCondition condition(text, caseSensitive);
            QString literal;
            const bool contains = condition.ContainsLiteral(literal);
            for (const QString &cell : cells()) {
                const bool expected = condition.Matches(QStringView(cell));
                const std::string what = text.toStdString() + " / " + cell.toStdString()
                                         + (caseSensitive ? " (case)" : "");
                // A film holding a character Windows-1252 lacks keeps UTF-16.
                EXPECT_EQ(condition.Matches(TFieldText(QStringView(cell))), expected) << what;
                const std::optional<QByteArray> bytes = narrowOf(cell);
                if (bytes) {
                    QString scratch;
                    EXPECT_EQ(condition.Matches(TFieldText(QByteArrayView(*bytes)), scratch), expected) << what;
                    if (contains) {
                        for (qsizetype from : {0, 1, 5, 17, 40, 100})
                            EXPECT_EQ(condition.IndexIn(TFieldText(QByteArrayView(*bytes)), from),
                                      condition.IndexIn(QStringView(cell), from))
                                << what << " from " << from;
                    }
                }
                if (condition.CanMatchFolded()) {
                    if (const std::optional<QByteArray> coded = codedOf(cell)) {
                        EXPECT_EQ(condition.MatchesCoded(*coded), expected) << what << " (coded)";
                    }
                }
            }
        }
    }
}

// Every text Windows-1252 holds takes the coded path, and so does a UTF-16
// text whose folded characters it holds (the long s folds to 'S'); texts
// with other characters are left to the film's own text.
TEST(NarrowCells, CodedPathTakesEveryWindows1252Text)
{
    for (const QString &cell : cells()) {
        if (narrowOf(cell)) {
            EXPECT_TRUE(codedOf(cell).has_value()) << cell.toStdString();
        }
    }
    EXPECT_TRUE(codedOf(QStringLiteral("ſtern")).has_value());
    EXPECT_FALSE(codedOf(QStringLiteral("Łódź")).has_value());
    EXPECT_FALSE(codedOf(QStringLiteral("Москва")).has_value());
}

// A column of titles where a few films hold characters without a code: the
// proxy's folded copy leaves them out and tests them on their own text.
TEST(NarrowCells, ProxyFindsTitlesWithAndWithoutCodes)
{
    TMovieList list;
    const QStringList titles = {"Łódź", "Die Sterne", "Москва", "ŁÓDŹ bei Nacht", "Ärger in Šibenik",
                                "ÿ und Ÿ", "Preis 5 €", "µ", "", "Stern über Łeba"};
    for (int i = 0; i < 40; ++i) {
        for (const QString &title : titles)
            list.AddNew()->SetTitel(title + (i % 2 ? QString() : QStringLiteral(" II")));
    }
    TMovieGridModel model;
    model.SetMovieList(&list);
    TMovieFilterProxy proxy;
    proxy.SetGridModel(&model);
    const QStringList searches = {"=*ó*", "=*Ó*", "=*ł*", "=*мос*", "=*ster*", "=*š*", "=*ÿ*", "=*€*",
                                  "=*\u039C*", "Ł*", "!*n*", "=*ó*&*ii", "=*", "=*Łódź*", "=*Łód*"};
    for (const QString &search : searches) {
        proxy.SetSingleFilter(TitelEntry, search);
        const TFilterCondition condition(search);
        int expected = 0;
        for (const TMoviePtr &m : list)
            expected += condition.Matches(TMovieGridModel::CellText(*m, TitelEntry)) ? 1 : 0;
        EXPECT_EQ(proxy.rowCount(), expected) << search.toStdString();
    }
}

} // namespace
