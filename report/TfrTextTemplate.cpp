/*
 * Splits a memo line into literal text and bracketed fields, parsing each field with
 * TfrExpression, and uses that split to check memo objects and group-band conditions. The
 * constructor builds m_parts, each holding the literal before a field plus that field's index in
 * m_fields, or -1 for trailing text. FirstError and the Check functions turn the first unusable
 * field or condition into a German message.
 */
#include "report/TfrTextTemplate.h"

#include "report/TfrBand.h"
#include "report/TfrView.h"

namespace {

bool isPlainName(const QString &s)
{
    for (QChar c : s)
        if (!c.isLetterOrNumber() && c != QLatin1Char(' ') && c != QLatin1Char('_') && c != QLatin1Char('#')
            && c != QLatin1Char('.') && c != QLatin1Char('-'))
            return false;
    return true;
}

} // namespace

TfrTextTemplate::TfrTextTemplate(const QString &text)
{
    const int n = int(text.size());
    QString literal;
    int i = 0;
    while (i < n) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('[')) {
            literal += c;
            ++i;
            continue;
        }
        // Brackets nest, so "[a[b]c]" is one field; the loop leaves j one past the matching
        // closing bracket.
        int depth = 1, j = i + 1;
        for (; j < n && depth > 0; ++j) {
            if (text.at(j) == QLatin1Char('['))
                ++depth;
            else if (text.at(j) == QLatin1Char(']'))
                --depth;
        }
        if (depth > 0) { // no closing bracket: plain text
            literal += QStringView(text).mid(i);
            break;
        }
        Field f;
        // For "x[ Nummer ]" with i = 1 and j = 11, mid(2, 8) gives " Nummer ", which is trimmed to
        // "Nummer".
        f.content = text.mid(i + 1, j - i - 2).trimmed();
        if (!f.content.isEmpty()) {
            auto parsed = TfrExpression::Parse(f.content);
            if (parsed)
                f.expr = std::move(*parsed);
            else
                f.error = parsed.Reason();
            // Too long or too deep is an error even in name characters
            // ("[------…1]"), as it is for "[((((…1]".
            f.plainName = isPlainName(f.content) && (parsed || TfrExpression::CheckBounds(f.content));
            // This is set only when the parsed expression is a single name spelled exactly as the
            // field text.
            f.simpleName = f.expr && f.expr->SingleName() == f.content;
        } else {
            f.plainName = true;
        }
        m_parts.push_back({literal, int(m_fields.size())});
        m_fields.push_back(std::move(f));
        literal.clear();
        i = j;
    }
    // Text after the last field gets field index -1.
    if (!literal.isEmpty())
        m_parts.push_back({literal, -1});
}

const TfrTextTemplate::Field *TfrTextTemplate::FirstError() const
{
    // A field that did not parse still passes if it is a plain name, and empty brackets always
    // pass.
    for (const Field &f : m_fields)
        if (!f.expr && !f.plainName)
            return &f;
    return nullptr;
}

QString TfrTextTemplate::FieldError(const QString &objectName, const Field &field)
{
    // The field text is cut to 200 characters so a long field cannot swamp the message.
    return QStringLiteral("Fehler im Objekt \"%1\" bei \"[%2]\": %3").arg(objectName, field.content.left(200), field.error);
}

Checked<void> TfrTextTemplate::CheckLines(const QString &objectName, const QStringList &lines)
{
    for (const QString &line : lines) {
        // Lines without a bracket hold no field and are skipped without parsing.
        if (!line.contains(QLatin1Char('[')))
            continue;
        const TfrTextTemplate t(line);
        if (const Field *f = t.FirstError())
            return Checked<void>::Failed(FieldError(objectName, *f));
    }
    return {};
}

Checked<void> TfrTextTemplate::CheckObject(const TfrView &view)
{
    return view.Kind() == TfrViewKind::Memo ? CheckLines(view.Name, view.Memo) : Checked<void>();
}

Checked<void> TfrTextTemplate::CheckCondition(const QString &condition)
{
    if (condition.trimmed().isEmpty())
        return {}; // one group over all records
    const Checked<void> check = TfrExpression::Check(condition);
    if (check)
        return check;
    return Checked<void>::Failed(
        QStringLiteral("Fehler in der Gruppenbedingung \"%1\": %2").arg(condition.left(200), check.Reason()));
}

Checked<void> TfrTextTemplate::CheckBand(const TfrBand &band)
{
    return band.Type == TfrBandType::GroupHeader ? CheckCondition(band.Condition) : Checked<void>();
}
