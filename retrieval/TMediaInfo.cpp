/*
 * Loads the MediaInfo shared library with dlopen and calls its narrow C functions through pointers
 * that are looked up by name on first use and cached in the object's slots. The constructor loads
 * the library and, when asked, reads its version through the option function and refuses one older
 * than MinimumVersion, unloading the library again before it rethrows. Open creates a handle and
 * opens the file in it, Get copies one answer out of the library's buffer, and Close closes and
 * deletes the handle. Open resolves the close and delete functions beforehand, so Close finds them
 * already cached.
 */
#include "retrieval/TMediaInfo.h"

#include "core/Exception.h"
#include "core/StringHelpers.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <clocale>
#include <cstring>
#include <dlfcn.h>
#include <langinfo.h>

namespace {
using NewFunc = void *(*)();
using DeleteFunc = void (*)(void *);
using OptionFunc = const char *(*)(void *, const char *, const char *);
using OpenFunc = size_t (*)(void *, const char *);
using GetFunc = const char *(*)(void *, int, size_t, const char *, int, int);
using CloseFunc = void (*)(void *);

// The library returns pointers into one buffer of its own that the next call
// overwrites: every answer is copied at once.
QString copyText(const char *text)
{
    // A null answer becomes a null QString, which callers see as empty.
    return text ? QString::fromUtf8(text) : QString();
}

QString lastLoadError()
{
    // dlerror reports the last loader error and clears it, so it is read once, right after the
    // failing dlopen or dlsym.
    const char *e = dlerror();
    return e ? QString::fromLocal8Bit(e) : QString();
}

// The library converts narrow file names through the C library's character
// set; under the "C" locale that Qt leaves in place it cannot open names
// with umlauts.
void ensureUtf8Ctype()
{
    // Only LC_CTYPE changes, and only when the current codeset is not UTF-8 already; the other
    // locale categories keep their setting.
    const char *codeset = nl_langinfo(CODESET);
    if (codeset && std::strcmp(codeset, "UTF-8") == 0)
        return;
    std::setlocale(LC_CTYPE, "C.UTF-8");
}
}

TMediaInfo::TMediaInfo(const QString &libraryPath, bool checkVersion) : m_path(libraryPath)
{
    // RTLD_NOW resolves every symbol at load, so a library with unresolved symbols fails here
    // rather than at its first call; RTLD_LOCAL keeps its symbols out of the global namespace.
    m_library = dlopen(QFile::encodeName(libraryPath).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!m_library)
        throw Exception(QStringLiteral("Systemfehler: Die Bibliothek \"%1\" kann nicht geladen werden.\r\n%2")
                            .arg(libraryPath, lastLoadError()));
    if (!checkVersion)
        return;
    // Any throw from here on, whether a missing option function or a refused version, unloads the
    // library first, because the destructor does not run for an object whose constructor throws.
    try {
        const QString version = GetVersion();
        if (!VersionAccepted(version))
            throw Exception(QStringLiteral("%1: Falsche Version: erwartet \"%2\", aber gefunden \"%3\"")
                                .arg(QFileInfo(libraryPath).fileName(),
                                     QStringLiteral("%1 oder neuer").arg(MinimumVersion()), version));
    } catch (...) {
        dlclose(m_library);
        m_library = nullptr;
        throw;
    }
}

TMediaInfo::~TMediaInfo()
{
    if (m_library)
        dlclose(m_library);
}

void *TMediaInfo::function(void *&slot, const char *name)
{
    // Each slot is looked up once; later calls return the cached pointer without touching the
    // loader.
    if (!slot) {
        // Clears any earlier error, so that lastLoadError reports this lookup's failure.
        dlerror();
        slot = dlsym(m_library, name);
        if (!slot)
            throw Exception(QStringLiteral("Systemfehler: Die Funktion \"%1\" fehlt in der Bibliothek \"%2\".\r\n%3")
                                .arg(QLatin1String(name), m_path, lastLoadError()));
    }
    return slot;
}

QString TMediaInfo::GetVersion()
{
    auto option = reinterpret_cast<OptionFunc>(function(m_option, "MediaInfoA_Option"));
    const QString answer = copyText(option(nullptr, "Info_Version", ""));
    QString before, after;
    // An answer such as "MediaInfoLib - v23.04" is split at " - " to keep the part after the
    // library name, that part is cut again at any further " - ", and the leading 'v' is dropped
    // below, giving "23.04".
    SplitAtSeparator(answer, QStringLiteral(" - "), before, false, after);
    QString version, rest;
    SplitAtSeparator(after, QStringLiteral(" - "), version, true, rest);
    if (version.startsWith(u'v'))
        version.remove(0, 1);
    return version;
}

void *TMediaInfo::Open(const QString &fileName)
{
    auto create = reinterpret_cast<NewFunc>(function(m_new, "MediaInfoA_New"));
    auto open = reinterpret_cast<OpenFunc>(function(m_open, "MediaInfoA_Open"));
    // Looked up now so that closing cannot fail once a handle exists.
    function(m_close, "MediaInfoA_Close");
    function(m_delete, "MediaInfoA_Delete");
    // Set before the handle is created and the file opened, since the library converts the narrow
    // file name through the C character set.
    ensureUtf8Ctype();
    void *handle = create();
    // A null handle skips opening. The result of open is not looked at, which is why an unreadable
    // file still yields a handle.
    if (handle)
        open(handle, QFile::encodeName(fileName).constData());
    return handle;
}

QString TMediaInfo::Get(void *handle, int streamKind, int streamNumber, const QString &parameter,
                        int infoKind, int searchKind)
{
    // The lookup comes before the checks, so a library without the get function throws even for a
    // null handle.
    auto get = reinterpret_cast<GetFunc>(function(m_get, "MediaInfoA_Get"));
    // A negative stream number converted to size_t would become a huge index, e.g. -1 the largest
    // value; such calls return empty instead.
    if (!handle || streamNumber < 0)
        return QString();
    return copyText(get(handle, streamKind, size_t(streamNumber), parameter.toUtf8().constData(),
                        infoKind, searchKind));
}

void TMediaInfo::Close(void *handle)
{
    if (!handle)
        return;
    // Closed first, then freed. For a handle from Open both pointers are already cached, so these
    // lookups do not reach the loader.
    reinterpret_cast<CloseFunc>(function(m_close, "MediaInfoA_Close"))(handle);
    reinterpret_cast<DeleteFunc>(function(m_delete, "MediaInfoA_Delete"))(handle);
}

QString TMediaInfo::MinimumVersion()
{
    return QStringLiteral("0.7");
}

bool TMediaInfo::VersionAccepted(const QString &version)
{
    const QStringList have = version.split(u'.');
    const QStringList need = MinimumVersion().split(u'.');
    // Parts are compared up to the length of the minimum, and the first unequal part decides.
    // "23.04": 23 > 0, accepted. "0.6": 0 = 0, then 6 < 7, refused. "0": the missing second part
    // counts as 0, refused. "0.7.1": equal through both parts, accepted. "v1": not a number,
    // refused.
    for (int i = 0; i < need.size(); ++i) {
        bool ok = false;
        const int h = i < have.size() ? have[i].toInt(&ok) : 0;
        if (i < have.size() && !ok)
            return false;
        // The parts of MinimumVersion are fixed digits, so their conversion is not checked.
        const int n = need[i].toInt();
        if (h != n)
            return h > n;
    }
    return true;
}
