#include "pascal/PascalUnitLoader.h"

#include "pascal/PascalError.h"
#include "pascal/PascalInterpreter.h"
#include "pascal/PascalParser.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {
const QString kUnitExtension = QStringLiteral(".psc");

QString kilobytes(qint64 bytes)
{
    return QString::number((bytes + 1023) / 1024);
}

// Whether the bytes are well-formed UTF-8 (no overlong forms, no surrogates,
// nothing beyond U+10FFFF) and hold at least one multi-byte sequence. A
// Windows-1252 text with umlauts is almost never valid UTF-8, so this tells
// the two encodings of script files apart.
bool isMultiByteUtf8(const QByteArray &bytes)
{
    const auto *p = reinterpret_cast<const uchar *>(bytes.constData());
    const uchar *const end = p + bytes.size();
    bool multiByte = false;
    while (p < end) {
        const uchar lead = *p;
        if (lead < 0x80) {
            ++p;
            continue;
        }
        int follow;
        uint code;
        uint least;
        if ((lead & 0xE0) == 0xC0) {
            follow = 1, code = lead & 0x1Fu, least = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            follow = 2, code = lead & 0x0Fu, least = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            follow = 3, code = lead & 0x07u, least = 0x10000;
        } else {
            return false;
        }
        if (end - p <= follow)
            return false;
        for (int i = 1; i <= follow; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (p[i] & 0x3Fu);
        }
        if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        multiByte = true;
        p += follow + 1;
    }
    return multiByte;
}
} // namespace

// "Unit 'path' (Zeile r, Spalte c): message", placed at the script's `uses` entry.
PascalCompileError PascalUnitLoader::inUnit(const QString &file, const PascalCompileError &e, int row, int col)
{
    return PascalCompileError{QStringLiteral("Unit '%1' (Zeile %2, Spalte %3): %4")
                                  .arg(QDir::toNativeSeparators(file))
                                  .arg(e.row)
                                  .arg(e.col)
                                  .arg(e.Message()),
                              row, col, -1};
}

PascalUnitLoader::PascalUnitLoader(PProgram &program, const QStringList &searchPath, const PascalLimits &limits)
    : m_prog(program), m_path(searchPath), m_limits(limits)
{
}

// Depth first, as the uses clauses name the units: a unit is complete once
// every unit it uses is, and joins the initialisation order then.
void PascalUnitLoader::load()
{
    struct Open
    {
        PRoutine *scope;
        size_t next; // index of the scope's next `uses` entry
        QString key; // lower-case unit name; empty for the script
    };
    std::vector<Open> open{{m_prog.main, 0, QString()}};
    while (!open.empty()) {
        if (open.back().next == open.back().scope->uses.size()) {
            const Open done = open.back();
            open.pop_back();
            if (done.scope != m_prog.main) {
                m_loading.remove(done.key);
                m_loaded.insert(done.key, done.scope);
                m_prog.units.push_back(done.scope); // after the units it uses: initialisation order
            }
            continue;
        }
        PRoutine *scope = open.back().scope;
        const PUnitRef &ref = scope->uses[open.back().next++];
        // errors of units further down the chain are shown at the script's own entry
        const PUnitRef &rootRef = m_prog.main->uses[open.front().next - 1];
        const QString key = ref.name.toLower();
        PRoutine *u = m_loaded.value(key);
        if (!u) {
            if (m_loading.contains(key))
                throw PascalCompileError{QStringLiteral("Zirkulärer Unit-Bezug: '%1'").arg(ref.name), rootRef.row,
                                         rootRef.col, -1};
            u = readUnit(ref, rootRef);
            m_loading.insert(key);
            open.push_back({u, 0, key});
        }
        if (std::find(scope->usedUnits.begin(), scope->usedUnits.end(), u) == scope->usedUnits.end())
            scope->usedUnits.push_back(u);
    }
}

PRoutine *PascalUnitLoader::readUnit(const PUnitRef &ref, const PUnitRef &rootRef)
{
    const QString file = findFile(ref.name);
    if (file.isEmpty())
        throw PascalCompileError{QStringLiteral("Unbekannte Unit '%1'").arg(ref.name), rootRef.row, rootRef.col, -1};
    const QString shown = QDir::toNativeSeparators(file);
    auto fail = [&](const QString &message) { return PascalCompileError{message, rootRef.row, rootRef.col, -1}; };
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        throw fail(QStringLiteral("Die Unit '%1' kann nicht gelesen werden").arg(shown));
    // never more than the bound and one byte, which tells a file over the bound
    QByteArray bytes = f.read(std::min(f.size(), m_limits.maxUnitBytes) + 1);
    if (bytes.size() > m_limits.maxUnitBytes)
        throw fail(QStringLiteral("Die Unit '%1' ist zu groß: eine Unit darf höchstens %2 KB haben")
                       .arg(shown, kilobytes(m_limits.maxUnitBytes)));
    m_totalBytes += bytes.size();
    if (m_totalBytes > m_limits.maxUnitsBytes)
        throw fail(QStringLiteral("Mit der Unit '%1' werden die Units des Skripts zu groß: zusammen dürfen sie "
                                  "höchstens %2 KB haben")
                       .arg(shown, kilobytes(m_limits.maxUnitsBytes)));
    const QString source = decodeSource(bytes);
    bytes = QByteArray();
    PRoutine *u = m_prog.makeRoutine();
    u->name = ref.name;
    u->unit = int(m_prog.unitFiles.size());
    u->row = rootRef.row; // compile errors inside the unit are shown here
    u->col = rootRef.col;
    m_prog.unitFiles << file;
    try {
        PascalParser(m_prog).parseUnit(source, u);
    } catch (const PascalCompileError &e) {
        throw inUnit(file, e, rootRef.row, rootRef.col);
    }
    return u;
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
        const QString found = listing(dir).value(wanted.toCaseFolded());
        if (!found.isEmpty())
            return QDir::cleanPath(d.absoluteFilePath(found));
    }
    return QString();
}

const QHash<QString, QString> &PascalUnitLoader::listing(const QString &dir) const
{
    auto it = m_listings.find(dir);
    if (it != m_listings.end())
        return *it;
    QHash<QString, QString> files;
    const QStringList names = QDir(dir).entryList({QLatin1Char('*') + kUnitExtension}, QDir::Files);
    for (const QString &name : names) {
        const QString key = name.toCaseFolded();
        if (!files.contains(key)) // of names alike but for case, the first listed
            files.insert(key, name);
    }
    return *m_listings.insert(dir, files);
}

QString PascalUnitLoader::decodeSource(const QByteArray &bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    if (isMultiByteUtf8(bytes))
        return QString::fromUtf8(bytes);
    // script files are 8-bit Windows-1252 text
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (const char c : bytes)
        *out++ = PAnsi::fromCode(uchar(c));
    return text;
}

QString PascalUnitLoader::readSource(const QString &fileName, bool &ok)
{
    QFile f(fileName);
    ok = f.open(QIODevice::ReadOnly);
    return ok ? decodeSource(f.readAll()) : QString();
}
