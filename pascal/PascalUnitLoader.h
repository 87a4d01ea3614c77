#pragma once
#include "pascal/PascalAst.h"
#include "pascal/PascalError.h"

#include <QStringList>

// Finds the script units (".psc" files) a parsed script names in its `uses`
// clauses on the library path, parses each once into the same program and
// links every scope to the units it uses. Errors inside a unit name the
// unit's file, row and column and stand at the `uses` entry of the script
// that brought the unit in.
class PascalUnitLoader
{
public:
    PascalUnitLoader(PProgram &program, const QStringList &searchPath);

    // Throws PascalCompileError.
    void load();
    // The unit's file on the search path, empty when there is none.
    QString findFile(const QString &unitName) const;

    static QString readSource(const QString &fileName, bool &ok);
    // An error at row and column of a unit file, shown at row and column of the script.
    static PascalCompileError inUnit(const QString &file, const PascalCompileError &e, int row, int col);

private:
    void resolveUses(PRoutine *scope, const PUnitRef *rootRef);
    PRoutine *loadUnit(const PUnitRef &ref, const PUnitRef *rootRef);

    PProgram &m_prog;
    QStringList m_path;
    QHash<QString, PRoutine *> m_loaded; // lower-case unit name
    QStringList m_loading;               // lower-case names of units being read (cycles)
};
