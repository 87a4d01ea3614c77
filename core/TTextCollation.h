#pragma once
#include <QCollator>
#include <QLocale>
#include <QString>
#include <QStringView>

// The one order of texts in the program. Every list the user sees in text
// order (the grid's text columns, the print and export lists, a report's
// groups and comparisons, sorted drop-down lists, the template, skin and
// script lists) and the script engine's Ansi* routines and sorted string
// lists ask this class, so they never disagree.
//
// The order is the user's collation (LC_ALL, LC_COLLATE, LANG, as Qt reads
// them). Where the system names no language, the "C" or "POSIX" locale of
// minimal and container installs, it is German, the language of the program
// and its catalogues: umlauts beside their base letters ("Apfel, Ärger,
// Birne, Öl, Zorro"), never after 'z' as plain character codes would put
// them. TCollationKeys makes short keys in this same order for sorting a
// whole column.
//
// Header only and Qt Core only, so the script engine, which links no part
// of the catalogue core, asks it too. A collator is not safe to share
// between threads, so each thread keeps its own pair, made again when the
// program's default locale changes; making one costs about a microsecond of
// ICU set-up, paid once per thread. A comparison costs the collator's (some
// 20 ns for two short titles) plus some 15 ns to see whether the default
// locale changed; a sort of many texts takes the collator once and makes
// sort keys.
class TTextCollation
{
public:
    // The locale whose collation orders texts; never the "C" locale.
    static QLocale Locale()
    {
        const QLocale user = QLocale().collation();
        if (user.language() == QLocale::C)
            return QLocale(QLocale::German, QLocale::Germany);
        return user;
    }

    // This thread's collator, for Compare() and for the sort keys of many
    // texts (QCollator::sortKey, about two and a half bytes a character);
    // Qt::CaseInsensitive also ignores case in those keys.
    static const QCollator &Collator(Qt::CaseSensitivity cs = Qt::CaseInsensitive)
    {
        thread_local Collators own;
        const QLocale current;
        if (!own.made || current != own.madeFor) {
            own.madeFor = current;
            own.withCase = newCollator(Qt::CaseSensitive);
            own.noCase = newCollator(Qt::CaseInsensitive);
            own.made = true;
        }
        return cs == Qt::CaseSensitive ? own.withCase : own.noCase;
    }

    // Negative, zero or positive as a sorts before, with or after b.
    static int Compare(QStringView a, QStringView b, Qt::CaseSensitivity cs = Qt::CaseInsensitive)
    {
        return Collator(cs).compare(a, b);
    }

private:
    struct Collators {
        QLocale madeFor;
        QCollator withCase;
        QCollator noCase;
        bool made = false;
    };

    static QCollator newCollator(Qt::CaseSensitivity cs)
    {
        QCollator c(Locale());
        c.setCaseSensitivity(cs);
        return c;
    }
};
