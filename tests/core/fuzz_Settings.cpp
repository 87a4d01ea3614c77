// Fuzz target of the settings file: any bytes load (a damaged file gives the
// defaults), and what is saved from them loads and saves again to the same
// file, so that one start of the program cannot lose settings the next one
// would have kept.
#include "core/AppDir.h"
#include "core/TSettings.h"

#include "FuzzFiles.h"

#include <QRegularExpression>

#include <cstdint>
#include <cstdlib>

namespace {
QByteArray readAll(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        std::abort();
    // The save time changes between two saves; it is no setting.
    static const QRegularExpression date(QStringLiteral(" Date=\"[^\"]*\""));
    return QString::fromLatin1(f.readAll()).remove(date).toLatin1();
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool once = [] {
        SetAppDir(FuzzFiles::scratchDir());
        return true;
    }();
    (void)once;
    const QString path = FuzzFiles::writeScratch(QStringLiteral("settings.dat"),
                                                 QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    TSettings settings;
    settings.FileName = path;
    settings.Load();
    settings.Save();
    const QByteArray first = readAll(path);

    TSettings again;
    again.FileName = path;
    again.Load();
    again.Save();
    if (readAll(path) != first)
        std::abort();
    return 0;
}
