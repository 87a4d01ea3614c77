#pragma once
#include "pascal/PascalAst.h"
#include "pascal/PascalError.h"

#include <QHash>
#include <QSet>
#include <QStringList>

struct PascalLimits;

// Finds the script units (".psc" files) a parsed script names in its `uses`
// clauses on the library path, parses each once into the same program and
// links every scope to the units it uses. Errors inside a unit name the
// unit's file, row and column and stand at the `uses` entry of the script
// that brought the unit in.
//
// Units are loaded from a work list, not by recursion, so a chain of units
// of any length cannot exhaust the stack. One unit file and all unit files
// of a compilation together are bounded in bytes (PascalLimits), so that
// compiling stays within the run's memory. A folder is listed at most once
// per compilation, when a unit name is found only in another letter case.
class PascalUnitLoader
{
public:
    PascalUnitLoader(PProgram &program, const QStringList &searchPath, const PascalLimits &limits);

    // Throws PascalCompileError.
    void load();
    // The unit's file on the search path, empty when there is none.
    QString findFile(const QString &unitName) const;

    // The text of a unit or script file: UTF-8 when it starts with the UTF-8
    // byte order mark, or when it holds multi-byte UTF-8 sequences and is
    // valid UTF-8 throughout; 8-bit Windows-1252 otherwise.
    static QString decodeSource(const QByteArray &bytes);
    static QString readSource(const QString &fileName, bool &ok);
    // An error at row and column of a unit file, shown at row and column of the script.
    static PascalCompileError inUnit(const QString &file, const PascalCompileError &e, int row, int col);

private:
    PRoutine *readUnit(const PUnitRef &ref, const PUnitRef &rootRef);
    // Unit files of a folder by their case-folded names.
    const QHash<QString, QString> &listing(const QString &dir) const;

    PProgram &m_prog;
    QStringList m_path;
    const PascalLimits &m_limits;
    qint64 m_totalBytes = 0;                                // of the unit files read so far
    QHash<QString, PRoutine *> m_loaded;                    // lower-case unit name
    QSet<QString> m_loading;                                // lower-case names of units being read (cycles)
    mutable QHash<QString, QHash<QString, QString>> m_listings; // folder -> listing()
};
