/*
 * Orders films on one field: integer fields numerically, text fields case-insensitively by the
 * current default locale. One process-wide MovieCollation is rebuilt by collation() whenever the
 * default locale differs from the one it was built for. In the plain C locale the collator is
 * bypassed in favour of Qt's case-insensitive string comparison. Windows-1252 texts are decoded
 * into stack buffers before being compared.
 */
#include "core/TMovieComparer.h"

#include "core/Cp1252.h"
#include "core/TMovie.h"

#include <QCollator>
#include <QLocale>
#include <QVarLengthArray>

namespace {

// The user's collation, ignoring case. Qt's collator compares the plain "C"
// locale without ICU, where its sort keys would be case-sensitive; those
// cases fold the text themselves.
struct MovieCollation {
    QLocale locale;
    QCollator collator;
    bool plain = false;

    MovieCollation() : collator(QLocale()) { reset(QLocale()); }

    void reset(const QLocale &l)
    {
        locale = l;
        collator = QCollator(l);
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        // Read by compareText and TextCollator to choose between the collator and the plain
        // case-insensitive comparison.
        plain = l.language() == QLocale::C;
    }
};

MovieCollation &collation()
{
    static MovieCollation c;
    const QLocale current;
    // Checked on every call, so a change of the default locale takes effect at the next
    // comparison.
    if (current != c.locale)
        c.reset(current);
    return c;
}

using CharBuffer = QVarLengthArray<char16_t, 256>;

// The characters of a field; Windows-1252 bytes are decoded into buffer.
QStringView charsOf(const TFieldText &text, CharBuffer &buffer)
{
    if (!text.isNarrow())
        return text.wide();
    buffer.resize(text.size());
    Cp1252::decodeInto(text.narrow().data(), text.size(), buffer.data());
    return QStringView(buffer.data(), buffer.size());
}

int compareText(const TFieldText &x, const TFieldText &y)
{
    // Empty sorts first: x empty and y not gives 0 - 1 = -1, and two empty texts give 0.
    if (x.isEmpty() || y.isEmpty())
        return int(!x.isEmpty()) - int(!y.isEmpty());
    CharBuffer bufferA, bufferB;
    const QStringView a = charsOf(x, bufferA), b = charsOf(y, bufferB);
    MovieCollation &c = collation();
    if (c.plain)
        return QtPrivate::compareStrings(a, b, Qt::CaseInsensitive);
    return c.collator.compare(a, b);
}

} // namespace

const QCollator *TMovieComparer::TextCollator()
{
    MovieCollation &c = collation();
    return c.plain ? nullptr : &c.collator;
}

int TMovieComparer::operator()(const TMovie *a, const TMovie *b) const
{
    switch (FieldSortKind(m_field)) {
    case TSortKind::Integer: {
        const qint32 x = a->GetIntField(m_field), y = b->GetIntField(m_field);
        // Spelled out rather than x - y, which overflows qint32 for a pair such as -2147483648 and
        // 1.
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case TSortKind::Text:
        return compareText(a->TextField(m_field), b->TextField(m_field));
    case TSortKind::None:
        break;
    }
    return 0;
}
