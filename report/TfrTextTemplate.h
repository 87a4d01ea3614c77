#pragma once
#include "report/TfrExpression.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class TfrBand;
class TfrView;

// One line of a text object, split once into literal runs and [..] fields
// so that preparing a thousand records parses nothing again.
//
// A field's content (blanks around it dropped) is resolved in this order:
//   1. the host's value for the whole content as a name (exact, case-
//      sensitive: "[Verliehen seit]", "[_Titel]");
//   2. the engine's names PAGE#, TOTALPAGES, LINE#, DATE, TIME;
//   3. the content as an expression;
//   4. content that is no valid expression but made of name characters
//      only (letters, digits, blanks, '_', '#', '.', '-') is an unknown
//      name and shows nothing, as it always has, unless it breaks the
//      expression's length or nesting bound;
//   5. anything else is an error that names the object and the text.
// Brackets nest ("[IF([Verliehen an] <> '', 'ja', 'nein')]"); a '[' without
// its ']' is plain text.
class TfrTextTemplate
{
public:
    struct Field {
        QString content;
        std::shared_ptr<const TfrExpression> expr; // null when it does not parse
        QString error;                             // why it does not parse
        bool plainName = false;                    // rule 4 applies
        bool simpleName = false;                   // the expression is just this one name
    };
    struct Part {
        QString literal; // text before the field
        int field = -1;  // index into Fields(), -1 for the trailing text
    };

    explicit TfrTextTemplate(const QString &line);
    bool HasFields() const { return !m_fields.empty(); }
    const std::vector<Part> &Parts() const { return m_parts; }
    const std::vector<Field> &Fields() const { return m_fields; }
    // The first field that breaks rule 5, nullptr when there is none.
    const Field *FirstError() const;

    // For the designer: fails with a German error for the first bad field
    // of a text object ("Fehler im Objekt "Name" bei "[..]": reason") or of
    // a group header's condition; passes when all is well (also for other
    // kinds of object or band, and for an empty condition, which makes one
    // group of all records).
    static Checked<void> CheckObject(const TfrView &view);
    static Checked<void> CheckBand(const TfrBand &band);
    // The same for loose memo lines and a loose condition.
    static Checked<void> CheckLines(const QString &objectName, const QStringList &lines);
    static Checked<void> CheckCondition(const QString &condition);

    static QString FieldError(const QString &objectName, const Field &field);

private:
    std::vector<Part> m_parts;
    std::vector<Field> m_fields;
};
