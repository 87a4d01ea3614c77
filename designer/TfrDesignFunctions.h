#pragma once
#include <QList>
#include <QString>

// The functions of the report engine's expressions as the text editor's
// picker offers them: each with an example the user completes, written so
// that it is a valid expression as it stands (the names in it, such as
// "Wert" or "Text", stand for a variable).
namespace TfrDesignFunctions {

struct TEntry {
    QString Name;   // as listed
    QString Insert; // what goes into the text, brackets included
    QString Help;   // one line, German
};

const QList<TEntry> &Entries();

} // namespace TfrDesignFunctions
