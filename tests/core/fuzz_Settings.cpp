// Fuzz target of the settings file: any bytes load (a damaged file gives the
// defaults), and what is saved from them loads and saves again to the same
// file, so that one start of the program cannot lose settings the next one
// would have kept.
// The second round depends only on the file the first one saved, and most
// inputs save a file an earlier input saved already (the defaults, for a
// start): that round is made once per different file, which takes most of the
// cost of an execution away and leaves the reading of the input as it is.
#include "core/AppDir.h"
#include "core/TSettings.h"

#include "FuzzFiles.h"

#include <QCryptographicHash>
#include <QRegularExpression>

#include <unordered_set>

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

    // A bounded memory of the files already checked; when full, it starts
    // again, which only repeats checks.
    static std::unordered_set<std::string> checked;
    std::string key = QCryptographicHash::hash(first, QCryptographicHash::Sha1).toStdString();
    if (checked.count(key))
        return 0;
    if (checked.size() >= 200000)
        checked.clear();
    checked.insert(std::move(key));

    TSettings again;
    again.FileName = path;
    again.Load();
    again.Save();
    if (readAll(path) != first)
        std::abort();
    return 0;
}
