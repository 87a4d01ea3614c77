// Feeds arbitrary bytes to the catalogue reader. Whatever it accepts must
// save and load again to the same bytes; whatever it rejects must be
// rejected with the load message, never with a crash.
#include "core/CatalogStream.h"
#include "core/Exception.h"
#include "core/RecordBatchLoader.h"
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

QByteArray save(const TMovie &movie)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    CatalogWriter writer(&buffer);
    movie.SaveToStream(writer);
    writer.Flush();
    return buffer.data();
}

// The records made into films in an arena, as a large catalogue's are, give
// the same films; edited, they let go of the arena's texts correctly.
void expectSameFromArena(const QByteArray &bytes, const TMovieList &list)
{
    CatalogSource source(bytes.constData(), bytes.size());
    TMovieProperties properties;
    const bool header = source.Parse([&properties](CatalogReader &r, bool) {
        char h[CatalogHeader::Size];
        if (!r.Read(h, CatalogHeader::Size))
            return false;
        properties.LoadFromStream(r);
        return true;
    });
    if (!header)
        std::abort();
    QList<TMoviePtr> films;
    if (RecordBatchLoader::Load(source, films, 0) != list.UnreadBytes() || films.size() != list.Count())
        std::abort();
    for (qsizetype i = 0; i < films.size(); ++i) {
        if (save(*films[i]) != save(*list[i]))
            std::abort();
    }
    for (const TMoviePtr &movie : films) {
        const QString title = movie->Titel();
        movie->SetTitel(title + QChar(0x20AC));
        movie->SetInhalt(QString(QChar(0x4E00)));
        if (movie->Titel() != title + QChar(0x20AC) || movie->Inhalt() != QString(QChar(0x4E00)))
            std::abort();
    }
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
    expectSameFromArena(bytes, list);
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
