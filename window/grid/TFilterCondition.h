#pragma once
#include "core/TFieldText.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringView>

// One condition of the list grid's filter, compiled once from its text and
// then tested against many cell texts.
//
// The language:
//  - the text is trimmed, blanks right before or after "&", ";", "^", "|" and
//    "=" are dropped, and a "=" at the very start is dropped;
//  - "&", ";", "^" and "|" cut it into parts, combined strictly from left to
//    right: "&" is and, the others are or;
//  - a part with ">" or "<" compares the cell with the operand that follows
//    (">", ">=", "<", "<="; the operand ends at the next blank, double quotes
//    around it are dropped): as numbers when both read as numbers, else as
//    dates when both read as dates, else as texts (at most 255 characters);
//  - any other part is a pattern for the whole cell: "*" any run, "?" one
//    character, "\" makes the next character literal; a leading "!" negates
//    the part.
// Without case sensitivity both texts are compared in upper case.
class TFilterCondition
{
public:
    TFilterCondition() = default;
    explicit TFilterCondition(const QString &condition, bool caseSensitive = false);

    bool Matches(QStringView cell) const;
    // The same on a cell as the film keeps it: Windows-1252 bytes are
    // compared where they stand; scratch takes a decoded copy only where a
    // comparison reads a number or a date.
    bool Matches(const TFieldText &cell, QString &scratch) const;
    bool Matches(const TFieldText &cell) const
    {
        QString scratch;
        return Matches(cell, scratch);
    }
    // Whether MatchesFolded may stand in for Matches: a condition of
    // patterns only, without case sensitivity.
    bool CanMatchFolded() const;
    // Matches on a cell whose characters were put through FoldChar already
    // (folding a column once serves every keystroke).
    bool MatchesFolded(QStringView foldedCell) const;
    // The same on a cell of GridText codes (each character folded and
    // coded in one byte).
    bool MatchesCoded(QByteArrayView codedCell) const;
    // A character as patterns without case sensitivity compare it.
    static char16_t FoldChar(char16_t c)
    {
        if (c < 0x80)
            return (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c;
        return QChar::toUpper(c);
    }
    // True when every cell this condition accepts is accepted by older too,
    // as when a search text grows by a keystroke ("*st*" after "*s*", "ab*"
    // after "a*"); then only the cells older accepted need a test. False
    // whenever that is not certain.
    bool Narrows(const TFilterCondition &older) const;
    // The literal of a condition that is one "*text*" pattern (folded
    // unless case-sensitive); false for any other condition.
    bool ContainsLiteral(QString &literal) const;
    // For such a condition: where the literal first occurs in cell at or
    // after from, -1 when nowhere. Matches is IndexIn(cell, 0) >= 0.
    qsizetype IndexIn(QStringView cell, qsizetype from) const;
    qsizetype IndexIn(const TFieldText &cell, qsizetype from) const;
    const QString &Text() const { return m_text; }
    bool CaseSensitive() const { return m_caseSensitive; }

    // The condition text after trimming and removing the blanks around the
    // operators, before it is cut into parts.
    static QString Normalize(const QString &condition);

private:
    enum class Kind : quint8 { Pattern, Less, LessEqual, Greater, GreaterEqual };
    enum class TokenKind : quint8 { Literal, AnyChar, AnyRun };
    struct Token {
        char16_t ch;
        TokenKind kind;
    };
    struct Part {
        bool orWithPrevious = false;
        Kind kind = Kind::Pattern;
        bool negate = false;
        QList<Token> tokens;   // patterns
        // The tokens with GridText codes for literals (NoCode where a
        // character has none), for the coded folded copy of a column.
        QList<Token> codedTokens;
        // A pattern of the form "*text*" or "text*" without "?": its text.
        enum class Plain : quint8 { No, Contains, Prefix } plain = Plain::No;
        QString plainText;
        // Contains: every cell character whose fold is the literal's first
        // (last) character, for scanning a cell without folding it; empty
        // when there are more than four.
        QList<char16_t> firstChars;
        QList<char16_t> lastChars;
        // The same over Windows-1252 bytes.
        QByteArray firstBytes;
        QByteArray lastBytes;
        // The plain text in GridText codes; false when a character of it
        // has no code, so that no coded cell can hold it.
        QByteArray plainCodes;
        QByteArray firstCode;
        QByteArray lastCode;
        bool plainCoded = false;
        QString operand;       // comparisons, at most 255 characters
        bool operandIsNumber = false;
        bool operandIsDate = false;
        double number = 0;
        qint64 date = 0;
    };

    void compilePart(QStringView text, bool orWithPrevious);
    // The literal of a single plain pattern "*text*" (contains) or "text*"
    // (begins with); false for any other condition.
    bool plainPattern(QString &literal, bool &contains) const;
    bool matchPart(const Part &part, QStringView cell) const;
    bool matchNarrowPart(const Part &part, QByteArrayView cell, QString &scratch) const;
    // Folds the parts' results strictly from left to right; a part is only
    // evaluated when it can still change the result.
    template<typename MatchPart>
    bool combine(MatchPart matchPart) const;
    // A plain pattern against a cell as it stands, folding on the fly.
    bool matchPlain(const Part &part, QStringView cell) const;
    qsizetype findPlain(const Part &part, QStringView cell, qsizetype from) const;
    QList<char16_t> charsFoldingTo(char16_t c) const;
    QByteArray bytesFoldingTo(char16_t c) const;
    // Every byte's character as this condition compares it.
    const char16_t *byteTable() const;
    bool matchPattern(const QList<Token> &tokens, QStringView cell, bool cellFolded = false) const;
    template<typename Unit, typename Fold>
    static bool matchTokens(const QList<Token> &tokens, const Unit *s, qsizetype n, Fold fold);
    int compareText(QStringView cell, const QString &operand) const;
    template<typename Unit, typename Fold>
    static int compareUnits(const Unit *s, qsizetype n, const QString &operand, Fold fold);
    char16_t fold(char16_t c) const;

    QString m_text;
    bool m_caseSensitive = false;
    QList<Part> m_parts;
};
