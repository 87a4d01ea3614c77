/*
 * Defines the row of index buttons over the list grid with their filter conditions, plus the
 * column names and condition texts for the search box. The buttons are built once and shared;
 * IndexButtonCondition maps a button index to its condition, and SearchCondition builds a
 * condition from the chosen column, an operator and a text.
 */
#include "window/grid/IndexFilter.h"

#include <QStringList>

namespace {

QList<TIndexButton> makeButtons()
{
    QList<TIndexButton> buttons;
    // "Alle" has an empty condition, so IndexButtonCondition gives nothing for it.
    buttons.append({QStringLiteral("FilterAlle"), QStringLiteral("Alle"), QString(), true});
    buttons.append({QStringLiteral("FilterZahl"), QStringLiteral("0..9"), QStringLiteral(">0 & <9"), false});
    for (char16_t c = u'A'; c <= u'Z'; ++c) {
        const QString letter(QChar{c});
        // Each letter button is named Filter plus the letter, and its condition is the letter
        // followed by '*'.
        buttons.append({QStringLiteral("Filter") + letter, letter, letter + u'*', c <= u'C'});
    }
    // Every title that begins with neither a letter A..Z nor a digit.
    QStringList parts;
    for (char16_t c = u'A'; c <= u'Z'; ++c)
        parts.append(QStringLiteral("!%1*").arg(QChar{c}));
    for (char16_t c = u'0'; c <= u'9'; ++c)
        parts.append(QStringLiteral("!%1*").arg(QChar{c}));
    parts.append(QStringLiteral("!0"));
    // The parts are joined with " & ", so a title must pass every one of them.
    buttons.append({QStringLiteral("FilterSonst"), QStringLiteral("sonstige"), parts.join(QStringLiteral(" & ")), false});
    return buttons;
}

} // namespace

const QList<TIndexButton> &IndexButtons()
{
    // Built once on first use and shared by every caller.
    static const QList<TIndexButton> buttons = makeButtons();
    return buttons;
}

std::optional<QString> IndexButtonCondition(int index)
{
    const auto &buttons = IndexButtons();
    // An index out of range or a button without a condition gives nothing.
    if (index < 0 || index >= buttons.size() || buttons[index].Condition.isEmpty())
        return std::nullopt;
    return buttons[index].Condition;
}

const QStringList &SearchColumnItems()
{
    static const QStringList items = {
        QStringLiteral("Nummer"), QStringLiteral("Titel"), QStringLiteral("Originaltitel"),
        QStringLiteral("Sprache"), QStringLiteral("Codec"), QStringLiteral("Genre"),
        QStringLiteral("Länge"), QStringLiteral("Auflösung"), QStringLiteral("Disks"),
        QStringLiteral("Bild"), QStringLiteral("Ton"), QStringLiteral("FSK"),
        QStringLiteral("Info"), QStringLiteral("Gesehen?"), QStringLiteral("Verliehen"),
        QStringLiteral("Cover vorhanden")};
    return items;
}

QString SearchCondition(const QString &selectedItem, const QString &op, const QString &text)
{
    static const QStringList byValue = {
        QStringLiteral("Nummer"), QStringLiteral("Länge"), QStringLiteral("Disks"),
        QStringLiteral("Bild"), QStringLiteral("Ton"), QStringLiteral("FSK")};
    // Value columns take the operator and text as they stand: ">" and "90" for "Länge" give ">90".
    if (byValue.contains(selectedItem))
        return op + text;
    // "Cover vorhanden" is searched like the other text columns, so "ja" and
    // "nein" can be looked for.
    if (op == u"=")
        return QStringLiteral("=*") + text + u'*';
    // Any operator other than "=" gets a trailing '*'; "=" with "Star" gives "=*Star*".
    return op + text + u'*';
}
