// Feeds arbitrary bytes to the catalogue reader. Whatever it accepts must
// save and load again to the same bytes; whatever it rejects must be
// rejected with the load message, never with a crash.
#include "core/Exception.h"
#include "core/TMovieList.h"

#include <QBuffer>

#include <cstdint>
#include <cstdlib>

namespace {
QByteArray save(const TMovieList &list)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    list.SaveToDevice(buffer);
    return buffer.data();
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    TMovieList list;
    try {
        list.LoadFromData(bytes, QStringLiteral("fuzz.qxc"));
    } catch (const Exception &e) {
        if (!e.Message().startsWith(QStringLiteral("Die Datei \"fuzz.qxc\" kann nicht geladen werden: ")))
            std::abort();
        return 0;
    }
    const QByteArray first = save(list);
    // Read piece by piece through a tiny window, the same catalogue comes out.
    {
        QBuffer in;
        in.setData(bytes);
        in.open(QIODevice::ReadOnly);
        TMovieList windowed;
        windowed.LoadFromDevice(in, QStringLiteral("fuzz.qxc"), 7);
        if (windowed.Count() != list.Count() || windowed.UnreadBytes() != list.UnreadBytes()
            || save(windowed) != first)
            std::abort();
    }
    TMovieList again;
    again.LoadFromData(first, QStringLiteral("fuzz.qxc"));
    if (again.Count() != list.Count() || save(again) != first)
        std::abort();
    return 0;
}
