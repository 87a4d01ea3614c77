#include "pascal/PascalUnitLoader.h"

#include "pascal/PascalError.h"
#include "pascal/PascalParser.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
const QString kUnitExtension = QStringLiteral(".psc");

// "Unit 'path' (Zeile r, Spalte c): message", placed at the script's `uses` entry.
} // namespace

PascalCompileError PascalUnitLoader::inUnit(const QString &file, const PascalCompileError &e, int row, int col)
{
    return PascalCompileError{QStringLiteral("Unit '%1' (Zeile %2, Spalte %3): %4")
                                  .arg(QDir::toNativeSeparators(file))
                                  .arg(e.row)
                                  .arg(e.col)
                                  .arg(e.message),
                              row, col, -1};
}

PascalUnitLoader::PascalUnitLoader(PProgram &program, const QStringList &searchPath)
    : m_prog(program), m_path(searchPath)
{
}

void PascalUnitLoader::load()
{
    resolveUses(m_prog.main, nullptr);
}

QString PascalUnitLoader::findFile(const QString &unitName) const
{
    const QString wanted = unitName + kUnitExtension;
    for (const QString &dir : m_path) {
        if (dir.isEmpty())
            continue;
        const QDir d(dir);
        if (QFileInfo(d.filePath(wanted)).isFile())
            return QDir::cleanPath(d.absoluteFilePath(wanted));
        // unit names ignore letter case, as the scripts' own names do
        const QStringList files = d.entryList({QLatin1Char('*') + kUnitExtension}, QDir::Files);
        for (const QString &f : files)
            if (f.compare(wanted, Qt::CaseInsensitive) == 0)
                return QDir::cleanPath(d.absoluteFilePath(f));
    }
    return QString();
}

QString PascalUnitLoader::readSource(const QString &fileName, bool &ok)
{
    QFile f(fileName);
    ok = f.open(QIODevice::ReadOnly);
    if (!ok)
        return QString();
    const QByteArray bytes = f.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    // script files are 8-bit Windows-1252 text
    QString text;
    text.reserve(bytes.size());
    for (const char c : bytes)
        text += PAnsi::fromCode(uchar(c));
    return text;
}

void PascalUnitLoader::resolveUses(PRoutine *scope, const PUnitRef *rootRef)
{
    for (const PUnitRef &ref : scope->uses) {
        PRoutine *u = loadUnit(ref, rootRef ? rootRef : &ref);
        if (std::find(scope->usedUnits.begin(), scope->usedUnits.end(), u) == scope->usedUnits.end())
            scope->usedUnits.push_back(u);
    }
}

PRoutine *PascalUnitLoader::loadUnit(const PUnitRef &ref, const PUnitRef *rootRef)
{
    const QString key = ref.name.toLower();
    if (PRoutine *done = m_loaded.value(key))
        return done;
    if (m_loading.contains(key))
        throw PascalCompileError{QStringLiteral("Zirkulärer Unit-Bezug: '%1'").arg(ref.name), rootRef->row, rootRef->col, -1};
    const QString file = findFile(ref.name);
    if (file.isEmpty())
        throw PascalCompileError{QStringLiteral("Unbekannte Unit '%1'").arg(ref.name), rootRef->row, rootRef->col, -1};
    bool ok = false;
    const QString source = readSource(file, ok);
    if (!ok)
        throw PascalCompileError{QStringLiteral("Die Unit '%1' kann nicht gelesen werden").arg(QDir::toNativeSeparators(file)),
                                 rootRef->row, rootRef->col, -1};
    PRoutine *u = m_prog.makeRoutine();
    u->name = ref.name;
    u->unit = int(m_prog.unitFiles.size());
    u->row = rootRef->row; // compile errors inside the unit are shown here
    u->col = rootRef->col;
    m_prog.unitFiles << file;
    try {
        PascalParser(m_prog).parseUnit(source, u);
    } catch (const PascalCompileError &e) {
        throw inUnit(file, e, rootRef->row, rootRef->col);
    }
    m_loading << key;
    resolveUses(u, rootRef);
    m_loading.removeAll(key);
    m_loaded.insert(key, u);
    m_prog.units.push_back(u); // after the units it uses: initialisation order
    return u;
}
