#pragma once
#include <QCollator>
#include <QLocale>
#include <QStringView>

// The one German text order of the program's engines: umlauts sort beside
// their base letters ("Apfel, äpfel, Ärger, …, Öl, oliven, Zitrone"), as a
// German desktop orders text. The report engine compares and groups with it,
// the script engine's Ansi* routines and sorted string lists use it.
//
// Header only and Qt Core only, so the script engine, which links no part of
// the catalogue core, shares it. A collator is not safe to share between
// threads, so each thread keeps its own pair; making one costs about a
// microsecond of ICU set-up, paid once per thread.
namespace GermanCollation {

inline QCollator &Collator(Qt::CaseSensitivity cs)
{
    thread_local QCollator withCase = [] {
        QCollator c(QLocale(QLocale::German, QLocale::Germany));
        c.setCaseSensitivity(Qt::CaseSensitive);
        return c;
    }();
    thread_local QCollator noCase = [] {
        QCollator c(QLocale(QLocale::German, QLocale::Germany));
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return cs == Qt::CaseSensitive ? withCase : noCase;
}

// Negative, zero or positive as a sorts before, with or after b.
inline int Compare(QStringView a, QStringView b, Qt::CaseSensitivity cs = Qt::CaseInsensitive)
{
    return Collator(cs).compare(a, b);
}

} // namespace GermanCollation
