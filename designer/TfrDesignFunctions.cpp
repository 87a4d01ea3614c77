/*
 * Supplies the fixed list of expression functions that the text editor's picker offers. Each entry
 * pairs a name with a ready-to-insert bracketed example and a one-line German help text. The list
 * is built once, on the first call. Every caller then gets a reference to that same list, in the
 * order written here.
 */
#include "designer/TfrDesignFunctions.h"

namespace TfrDesignFunctions {

const QList<TEntry> &Entries()
{
    // A function-local static is initialised once, and thread-safely since C++11, so the returned
    // reference stays valid for the rest of the program. Callers see the entries in exactly this
    // order.
    static const QList<TEntry> entries = {
        {u"IF"_qs, u"[IF(Bedingung, 'ja', 'nein')]"_qs, u"Der zweite Wert, wenn die Bedingung gilt, sonst der dritte"_qs},
        {u"FORMATFLOAT"_qs, u"[FORMATFLOAT('#,##0.00', Wert)]"_qs, u"Eine Zahl im angegebenen Format"_qs},
        {u"FORMATDATETIME"_qs, u"[FORMATDATETIME('dd.mm.yyyy', DATE)]"_qs, u"Ein Datum im angegebenen Format"_qs},
        {u"STR"_qs, u"[STR(Wert)]"_qs, u"Ein Wert als Text"_qs},
        {u"VAL"_qs, u"[VAL(Text)]"_qs, u"Ein Text als Zahl"_qs},
        {u"MINUTES"_qs, u"[MINUTES(Laenge)]"_qs, u"Eine Laufzeit (\"95\", \"1:36:00\") in Minuten, wie das Hauptfenster sie zählt"_qs},
        {u"COPY"_qs, u"[COPY(Text, 1, 10)]"_qs, u"Ein Teil eines Textes: ab Zeichen 1, 10 Zeichen lang"_qs},
        {u"LENGTH"_qs, u"[LENGTH(Text)]"_qs, u"Die Länge eines Textes"_qs},
        {u"POS"_qs, u"[POS('a', Text)]"_qs, u"Wo ein Text in einem anderen beginnt (0: gar nicht)"_qs},
        {u"UPPERCASE"_qs, u"[UPPERCASE(Text)]"_qs, u"Ein Text in Großbuchstaben"_qs},
        {u"LOWERCASE"_qs, u"[LOWERCASE(Text)]"_qs, u"Ein Text in Kleinbuchstaben"_qs},
        {u"TRIM"_qs, u"[TRIM(Text)]"_qs, u"Ein Text ohne Leerzeichen am Anfang und am Ende"_qs},
        {u"SUM"_qs, u"[SUM(Wert)]"_qs, u"Die Summe über die Datensätze der Gruppe, Seite oder Liste"_qs},
        {u"COUNT"_qs, u"[COUNT()]"_qs, u"Die Zahl der Datensätze der Gruppe, Seite oder Liste"_qs},
        {u"AVG"_qs, u"[AVG(Wert)]"_qs, u"Der Durchschnitt über die Datensätze"_qs},
        {u"MIN"_qs, u"[MIN(Wert)]"_qs, u"Der kleinste Wert der Datensätze"_qs},
        {u"MAX"_qs, u"[MAX(Wert)]"_qs, u"Der größte Wert der Datensätze"_qs},
    };
    return entries;
}

} // namespace TfrDesignFunctions
