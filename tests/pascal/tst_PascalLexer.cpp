// The lexer token by token: every symbol, the number and string forms, and
// what comments and blanks leave behind (nothing, but the positions).
#include "PascalTestHelpers.h"

#include "pascal/PascalError.h"
#include "pascal/PascalLexer.h"

#include <gtest/gtest.h>

namespace {

// Reduces the token list to its kinds in order, so a test can compare the whole sequence,
// including the End token tokenize appends.
QList<PTok> kinds(const QString &source)
{
    QList<PTok> out;
    for (const PToken &t : PascalLexer::tokenize(source))
        out << t.kind;
    return out;
}

TEST(PascalLexer, SymbolsOfOneAndTwoCharacters)
{
    EXPECT_EQ(kinds("+ - * / = <> < > <= >= ( ) [ ] , ; : . .. := ^ @"),
              (QList<PTok>{PTok::Plus, PTok::Minus, PTok::Star, PTok::Slash, PTok::Eq, PTok::Ne, PTok::Lt, PTok::Gt,
                           PTok::Le, PTok::Ge, PTok::LParen, PTok::RParen, PTok::LBracket, PTok::RBracket,
                           PTok::Comma, PTok::Semi, PTok::Colon, PTok::Dot, PTok::DotDot, PTok::Assign, PTok::Caret,
                           PTok::At, PTok::End}));
    // Without blanks the lexer still takes the longest symbol, so "<=", "<>", ":=" and ".." each
    // form one token and "1..2" gives Int, DotDot, Int, not a float.
    EXPECT_EQ(kinds("a<=b<>c:=1..2"), (QList<PTok>{PTok::Ident, PTok::Le, PTok::Ident, PTok::Ne, PTok::Ident, PTok::Assign,
                                                   PTok::Int, PTok::DotDot, PTok::Int, PTok::End}));
}

TEST(PascalLexer, NumbersStringsAndWords)
{
    const auto t = PascalLexer::tokenize("$FF 12 1.5 2e3 99999999999999999999 'it''s'#65#$42\"q\" Begin _x1");
    // Nine tokens: the quoted pieces and # codes run together into one Str token, and End follows
    // _x1.
    ASSERT_EQ(t.size(), 9u);
    // $ marks hexadecimal: FF is 15 * 16 + 15 = 255.
    EXPECT_EQ(t[0].intValue, 255);
    EXPECT_EQ(t[1].intValue, 12);
    EXPECT_EQ(t[2].floatValue, 1.5);
    EXPECT_EQ(t[3].floatValue, 2000.0);
    // A decimal beyond the integer range becomes a Float token rather than an error.
    EXPECT_EQ(t[4].kind, PTok::Float);
    EXPECT_EQ(t[5].kind, PTok::Str);
    // The doubled quote gives one quote, #65 gives A, #$42 gives B in hex, and the double-quoted
    // piece adds q.
    EXPECT_EQ(t[5].text, "it'sABq");
    // Keywords match regardless of case.
    EXPECT_EQ(t[6].kind, PTok::KwBegin);
    EXPECT_EQ(t[7].text, "_x1");
    EXPECT_EQ(t[8].kind, PTok::End);
}

TEST(PascalLexer, CommentsAndBlanksKeepPositions)
{
    const auto t = PascalLexer::tokenize("{ a\n b } x (* c *) y // d\n  z");
    ASSERT_EQ(t.size(), 4u);
    // Rows and columns count from 1 and mark a token's first character; the comment spanning a
    // newline still advances the row, so x is at column 6 of row 2.
    EXPECT_EQ(std::make_pair(t[0].row, t[0].col), std::make_pair(2, 6));
    EXPECT_EQ(std::make_pair(t[1].row, t[1].col), std::make_pair(2, 16));
    EXPECT_EQ(std::make_pair(t[2].row, t[2].col), std::make_pair(3, 3));
    // The End token sits just past z.
    EXPECT_EQ(std::make_pair(t[3].row, t[3].col), std::make_pair(3, 4));
}

TEST(PascalLexer, MalformedTokens)
{
    struct Case
    {
        const char *source;
        const char *message;
        int row, col;
    };
    // Each error reports where the bad token begins, such as the opening quote at column 6.
    const Case cases[] = {
        {"x := 'abc", "Zeichenkette nicht abgeschlossen", 1, 6},
        {"(* offen", "Kommentar nicht abgeschlossen", 1, 1},
        {"a\n  #x", "Ungültiges Zeichen nach '#'", 2, 3},
        {"$ZZ", "Ungültige Hexadezimalzahl", 1, 1},
        {"a ? b", "Unerwartetes Zeichen '?'", 1, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.source);
        try {
            PascalLexer::tokenize(QString::fromUtf8(c.source));
            // Reached only when tokenize returned without throwing.
            ADD_FAILURE() << "no error";
        } catch (const PascalCompileError &e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8(c.message));
            EXPECT_EQ(e.row, c.row);
            EXPECT_EQ(e.col, c.col);
        }
    }
}

} // namespace
