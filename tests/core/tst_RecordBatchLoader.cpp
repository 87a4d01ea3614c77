#include "core/CatalogStream.h"
#include "core/Exception.h"
#include "core/RecordBatchLoader.h"
#include "core/TMovieList.h"

#include "CatalogBytes.h"
#include "TestSupport.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>

using namespace CatalogBytes;

namespace {

// A catalogue of several megabytes: more windows of the file than threads,
// and many runs of records per window. Texts of every length up to a few
// kilobytes with the Windows-1252 letters 0x80..0x9F, some stored covers
// (one with an extension its bytes contradict), linked covers, Reserved.
struct BigCatalogue {
    QByteArray bytes;
    QList<qsizetype> starts; // where each record begins

    explicit BigCatalogue(int films = 4000)
    {
        std::mt19937 rng(7);
        auto text = [&rng](int length) {
            QByteArray t(length, Qt::Uninitialized);
            for (char &c : t)
                c = char(std::uniform_int_distribution<int>(0x20, 0xFF)(rng));
            return t;
        };
        bytes = kHeader20 + owner("Hans M\xFCller", "", "", "", "Sammlung");
        for (int i = 0; i < films; ++i) {
            Record r;
            r.ints = {{0, i + 1}, {5, 1950 + i % 70}, {22, i % 19 - 1}, {43, -i}};
            r.texts = {{1, text(8)}, {2, text(1 + i % 40)}, {13, text(i % 300)}, {24, text((i * 37) % 2500)},
                       {18, text(i % 3 ? 10 : 0)}, {50, "ja"}};
            if (i % 13 == 0)
                r.reserved = text(5);
            if (i % 10 == 0) {
                r.pictureFile = i % 20 == 0 ? ".jpg" : ".txt";
                r.picture = "\xFF\xD8\xFF" + text(1000 + (i * 7919) % 60000);
            } else if (i % 10 == 5) {
                r.pictureFile = "bilder\\" + QByteArray::number(i) + ".png";
            }
            starts << bytes.size();
            bytes += r.bytes();
        }
    }
};

// Reference: the records read one after another on this thread. unread
// gets the bytes from the first record it could not read to the end.
QList<TMoviePtr> readOneByOne(const QByteArray &bytes, qint64 &unread)
{
    CatalogReader reader(bytes.constData(), bytes.size());
    char header[CatalogHeader::Size];
    QString ownerText;
    EXPECT_TRUE(reader.Read(header, CatalogHeader::Size));
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(reader.ReadString(ownerText));
    QList<TMoviePtr> films;
    while (!reader.AtEnd()) {
        auto movie = std::make_shared<TMovie>();
        CatalogReader probe = reader;
        if (!movie->LoadFromStream(probe))
            break;
        reader = probe;
        films.append(movie);
    }
    unread = reader.Remaining();
    return films;
}

// Same films in the same order, field by field, covers included.
void expectSameFilms(const TMovieList &list, const QList<TMoviePtr> &expected, const std::string &what)
{
    ASSERT_EQ(list.Count(), expected.size()) << what;
    for (int i = 0; i < list.Count(); ++i) {
        const TMovie &a = *list[i], &b = *expected.at(i);
        for (int f = 0; f < FieldCount; ++f)
            ASSERT_EQ(a.GetField(f), b.GetField(f)) << what << ": film " << i << " field " << f;
        ASSERT_EQ(a.Reserved, b.Reserved) << what << ": film " << i;
        ASSERT_EQ(a.PictureFile, b.PictureFile) << what << ": film " << i;
        ASSERT_EQ(a.Picture, b.Picture) << what << ": film " << i;
    }
}

// Loads bytes every way there is: from memory, and through windows smaller
// than a run of records, between a run and the default, and the default.
void expectEveryLoadGives(const QByteArray &bytes, const QList<TMoviePtr> &expected, qint64 unread,
                          const std::string &what)
{
    {
        TMovieList list;
        list.LoadFromData(bytes, u"gross.qxc"_qs);
        expectSameFilms(list, expected, what + " from memory");
        EXPECT_EQ(list.UnreadBytes(), unread) << what;
        EXPECT_EQ(list.LoadedIncomplete(), unread > 0) << what;
        EXPECT_EQ(list.Properties.OwnerName, u"Hans Müller"_qs) << what;
    }
    for (const qsizetype window : {qsizetype(4096), qsizetype(100000), qsizetype(300000), CatalogSource::DefaultWindow}) {
        QByteArray copy = bytes;
        QBuffer in(&copy);
        in.open(QIODevice::ReadOnly);
        TMovieList list;
        list.LoadFromDevice(in, u"gross.qxc"_qs, window);
        const std::string name = what + " window " + std::to_string(window);
        expectSameFilms(list, expected, name);
        EXPECT_EQ(list.UnreadBytes(), unread) << name;
    }
}

// Fails to read once a given number of bytes has been read.
class FailingDevice : public QIODevice
{
public:
    FailingDevice(QByteArray bytes, qint64 failAt) : m_bytes(std::move(bytes)), m_failAt(failAt) {}
    qint64 size() const override { return m_bytes.size(); }
    bool isSequential() const override { return false; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        const qint64 at = pos();
        if (at >= m_failAt) {
            setErrorString(u"Gerät antwortet nicht"_qs);
            return -1;
        }
        const qint64 n = std::min({maxSize, m_failAt - at, qint64(m_bytes.size()) - at});
        std::memcpy(data, m_bytes.constData() + at, size_t(n));
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_bytes;
    qint64 m_failAt;
};

// Says it holds more bytes than it delivers, as a file that got shorter
// while it was read.
class ShortenedDevice : public QIODevice
{
public:
    ShortenedDevice(QByteArray bytes, qint64 claimed) : m_bytes(std::move(bytes)), m_claimed(claimed) {}
    qint64 size() const override { return m_claimed; }
    bool isSequential() const override { return false; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        const qint64 n = std::max<qint64>(0, std::min(maxSize, qint64(m_bytes.size()) - pos()));
        std::memcpy(data, m_bytes.constData() + pos(), size_t(n));
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_bytes;
    qint64 m_claimed;
};

}

TEST(RecordBatchLoader, ManyWindowsGiveTheFilmsOfReadingOneByOne)
{
    const BigCatalogue big;
    // Several windows of the default size, and many runs per window.
    ASSERT_GT(big.bytes.size(), 4 * CatalogSource::DefaultWindow);
    qint64 unread = -1;
    const QList<TMoviePtr> expected = readOneByOne(big.bytes, unread);
    ASSERT_EQ(expected.size(), 4000);
    ASSERT_EQ(unread, 0);
    // The cover whose extension its bytes contradict was mended on the way.
    EXPECT_EQ(expected.at(10)->PictureFile, u".jpg"_qs);
    expectEveryLoadGives(big.bytes, expected, 0, "complete");
}

TEST(RecordBatchLoader, DamagedRecordEndsTheCatalogueWhereReadingOneByOneDoes)
{
    const BigCatalogue big;
    // The first record after the first window and after a run of records;
    // one deep in a later window; the first and the last.
    const auto firstFrom = [&big](qsizetype offset) {
        return int(std::upper_bound(big.starts.begin(), big.starts.end(), offset) - big.starts.begin());
    };
    const int damaged[] = {0, 1, firstFrom(RecordBatchLoader::ChunkBytes), firstFrom(CatalogSource::DefaultWindow),
                           firstFrom(3 * CatalogSource::DefaultWindow + 12345), 3999};
    for (const int k : damaged) {
        // Its title (after Nummer and MedienLabel) claims more bytes than
        // the file holds: the record cannot be complete, so nothing after it
        // can be read either.
        QByteArray bytes = big.bytes;
        CatalogReader reader(bytes.constData() + big.starts.at(k), bytes.size() - big.starts.at(k));
        qint32 nummer = 0;
        ASSERT_TRUE(reader.ReadInt(nummer) && reader.SkipString());
        ASSERT_EQ(nummer, k + 1);
        qToLittleEndian<qint32>(0x7FFFFFF0, bytes.data() + big.starts.at(k) + reader.Position());
        qint64 unread = -1;
        const QList<TMoviePtr> expected = readOneByOne(bytes, unread);
        ASSERT_EQ(expected.size(), k);
        ASSERT_EQ(unread, bytes.size() - big.starts.at(k));
        expectEveryLoadGives(bytes, expected, unread, "damaged record " + std::to_string(k));
    }
}

TEST(RecordBatchLoader, FileCutShortKeepsEveryCompleteRecord)
{
    const BigCatalogue big(1500);
    for (const qsizetype cut : {big.bytes.size() - 1, big.starts.at(1499) + 1, big.starts.at(700) + 3,
                                qsizetype(CatalogSource::DefaultWindow) + 1}) {
        const QByteArray bytes = big.bytes.left(cut);
        qint64 unread = -1;
        const QList<TMoviePtr> expected = readOneByOne(bytes, unread);
        ASSERT_GT(unread, 0) << cut;
        expectEveryLoadGives(bytes, expected, unread, "cut at " + std::to_string(cut));
    }
}

TEST(RecordBatchLoader, SmallestCatalogues)
{
    Record one;
    one.ints = {{0, 42}};
    one.texts = {{2, "Allein"}};
    const QByteArray none = kHeader20 + owner("Hans M\xFCller");
    const struct {
        const char *what;
        QByteArray bytes;
        int films;
        qint64 unread;
    } cases[] = {
        {"no film", none, 0, 0},
        {"one film", none + one.bytes(), 1, 0},
        {"one film cut short", none + one.bytes().left(30), 0, 30},
        {"one film and four bytes more", none + one.bytes() + QByteArray("\x01\x00\x00\x00", 4), 1, 4},
    };
    for (const auto &c : cases) {
        qint64 unread = -1;
        const QList<TMoviePtr> expected = readOneByOne(c.bytes, unread);
        ASSERT_EQ(expected.size(), c.films) << c.what;
        ASSERT_EQ(unread, c.unread) << c.what;
        expectEveryLoadGives(c.bytes, expected, c.unread, c.what);
    }
}

TEST(RecordBatchLoader, ReadErrorWhileThreadsWorkAddsNoFilms)
{
    const BigCatalogue big;
    for (const qint64 failAt : {qint64(CatalogSource::DefaultWindow) + 5, qint64(big.bytes.size()) - 100}) {
        FailingDevice device(big.bytes, failAt);
        device.open(QIODevice::ReadOnly);
        TMovieList list;
        list.AddNew()->Nummer = 77;
        try {
            list.LoadFromDevice(device, u"defekt.qxc"_qs);
            ADD_FAILURE() << "no error at " << failAt;
        } catch (const Exception &e) {
            EXPECT_EQ(e.Message(),
                      u"Die Datei \"defekt.qxc\" kann nicht geladen werden: Lesefehler (Gerät antwortet nicht)."_qs);
        }
        // The films that were there stay; none of the file's.
        ASSERT_EQ(list.Count(), 1) << failAt;
        EXPECT_EQ(list[0]->Nummer, 77);
    }
}

// A large catalogue's films live in one arena with their texts. A film
// kept after its list is gone, edited into texts the arena cannot hold, and
// a copy that outlives every film of the load all keep their texts: the copy
// would read memory given back to the system if it still pointed there.
TEST(RecordBatchLoader, FilmsOfALargeLoadOutliveTheirListAndCopiesOutliveTheLoad)
{
    const BigCatalogue big;
    ASSERT_GE(big.bytes.size(), RecordBatchLoader::ArenaFrom);
    qint64 unread = -1;
    const QList<TMoviePtr> expected = readOneByOne(big.bytes, unread);
    const TMovie &reference = *expected.at(24);
    auto copy = std::make_shared<TMovie>();
    TMoviePtr kept;
    {
        TMovieList list;
        list.LoadFromData(big.bytes, u"gross.qxc"_qs);
        ASSERT_EQ(list.Count(), expected.size());
        kept = *(list.begin() + 24);
        copy->Assign(*list[24], true);
    }
    // Editing leaves the arena's texts as they were: a field grows, one
    // takes a character Windows-1252 lacks, and the film goes back to narrow.
    kept->SetTitel(reference.Titel() + u" (Neufassung)"_qs);
    kept->SetRegie(u"Wong Kar\u4E00"_qs);
    ASSERT_TRUE(kept->IsWide());
    kept->SetRegie(reference.Regie());
    EXPECT_FALSE(kept->IsWide());
    for (int f = 0; f < FieldCount; ++f) {
        if (f != fieldTitel)
            ASSERT_EQ(kept->GetField(f), reference.GetField(f)) << "field " << f;
    }
    EXPECT_EQ(kept->Titel(), reference.Titel() + u" (Neufassung)"_qs);
    kept.reset();
    for (int f = 0; f < FieldCount; ++f)
        ASSERT_EQ(copy->GetField(f), reference.GetField(f)) << "field " << f;
    EXPECT_EQ(copy->Picture, reference.Picture);
}

// The arena hands out aligned pieces until it is used up, and then nothing;
// films that no longer fit go to the heap, and both kinds are let go
// correctly (the sanitizer build checks the heap side).
TEST(MovieArena, UsedUpArenaSendsFilmsToTheHeap)
{
    auto arena = MovieArena::Create(600 * 1024);
    ASSERT_TRUE(arena);
    auto piece = std::make_shared<MovieArena::Piece>(arena);
    void *a = piece->Take(3);
    void *b = piece->Take(40, 16);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(reinterpret_cast<quintptr>(b) % 16, 0u);
    EXPECT_GE(static_cast<char *>(b), static_cast<char *>(a) + 3);
    EXPECT_TRUE(arena->Contains(a) && arena->Contains(b));
    EXPECT_EQ(piece->Take(700 * 1024), nullptr);

    Record r;
    r.ints = {{0, 7}};
    r.texts = {{1, "Kiste"}, {2, QByteArray(900, 'x')}, {24, QByteArray(3000, 'y')}};
    const QByteArray record = r.bytes();
    std::vector<TMoviePtr> films;
    int inArena = 0, onHeap = 0;
    for (int i = 0; i < 400; ++i) {
        auto movie = std::allocate_shared<TMovie>(MovieArena::Allocator<TMovie>(piece));
        CatalogReader reader(record.constData(), record.size());
        ASSERT_TRUE(movie->LoadFromStream(reader, piece));
        ASSERT_EQ(movie->Titel(), QString(900, u'x'));
        ASSERT_EQ(movie->Inhalt(), QString(3000, u'y'));
        (arena->Contains(movie.get()) ? inArena : onHeap) += 1;
        films.push_back(std::move(movie));
    }
    EXPECT_GT(inArena, 0);
    EXPECT_GT(onHeap, 0);
    piece.reset();
    arena.reset();
    // The films hold the arena now; they go in any order.
    std::mt19937 rng(3);
    std::shuffle(films.begin(), films.end(), rng);
    for (TMoviePtr &movie : films) {
        ASSERT_EQ(movie->MedienLabel(), u"Kiste"_qs);
        movie.reset();
    }
}

// Records of several megabytes (big stored covers) are longer than a window
// and than the room kept in front of each block read ahead: their bytes are
// gathered from several blocks, and the films still come out as reading
// record by record gives them, whole or cut short inside such a record.
TEST(RecordBatchLoader, RecordsLongerThanAWindowSpanSeveralBlocks)
{
    std::mt19937 rng(11);
    auto noise = [&rng](int length) {
        QByteArray t(length, Qt::Uninitialized);
        for (char &c : t)
            c = char(rng());
        return t;
    };
    QByteArray bytes = kHeader20 + owner("Hans M\xFCller", "", "", "", "Sammlung");
    qsizetype bigStart = 0;
    for (int i = 0; i < 40; ++i) {
        Record r;
        r.ints = {{0, i + 1}};
        r.texts = {{2, "Film " + QByteArray::number(i)}, {24, noise(i * 50)}};
        if (i == 3 || i == 20) {
            r.pictureFile = ".jpg";
            r.picture = "\xFF\xD8\xFF" + noise(i == 3 ? 9 << 20 : 8 << 20);
        }
        if (i == 20)
            bigStart = bytes.size();
        bytes += r.bytes();
    }
    ASSERT_GT(bytes.size(), 4 * CatalogSource::DefaultWindow);
    for (const qsizetype cut : {bytes.size(), bigStart + (5 << 20)}) {
        const QByteArray part = bytes.left(cut);
        qint64 unread = -1;
        const QList<TMoviePtr> expected = readOneByOne(part, unread);
        ASSERT_EQ(expected.size(), cut == bytes.size() ? 40 : 20);
        expectEveryLoadGives(part, expected, unread, "cut at " + std::to_string(cut));
    }
}

// A file that gets shorter while it is read: the films of the bytes it did
// deliver, the rest counted unread, as for a file cut short.
TEST(RecordBatchLoader, FileThatGetsShorterWhileReadKeepsWhatItDelivered)
{
    const BigCatalogue big;
    for (const qint64 delivered : {qint64(3 * CatalogSource::DefaultWindow + 777), qint64(big.bytes.size() - 10)}) {
        const QByteArray part = big.bytes.left(delivered);
        qint64 unread = -1;
        const QList<TMoviePtr> expected = readOneByOne(part, unread);
        for (const qsizetype window : {qsizetype(300000), CatalogSource::DefaultWindow}) {
            ShortenedDevice device(part, big.bytes.size());
            device.open(QIODevice::ReadOnly);
            TMovieList list;
            list.LoadFromDevice(device, u"schrumpft.qxc"_qs, window);
            const std::string name = "delivered " + std::to_string(delivered) + " window " + std::to_string(window);
            expectSameFilms(list, expected, name);
            EXPECT_EQ(list.UnreadBytes(), unread) << name;
        }
    }
}

// Without the arena (a catalogue below RecordBatchLoader::ArenaFrom, and
// the benchmark's way of weighing the arena) every film and text comes from
// the heap: the films must be those of reading one by one and outlive the
// list and the load (the sanitizer build checks that the memory goes back
// to where it came from).
TEST(RecordBatchLoader, LoadWithoutArenaKeepsTheFilms)
{
    const BigCatalogue big;
    ASSERT_GE(big.bytes.size(), RecordBatchLoader::ArenaFrom);
    qint64 unread = -1;
    const QList<TMoviePtr> expected = readOneByOne(big.bytes, unread);
    QByteArray copy = big.bytes;
    QBuffer in(&copy);
    in.open(QIODevice::ReadOnly);
    TMoviePtr kept;
    {
        CatalogSource source(in);
        source.Parse([](CatalogReader &r, bool) {
            char header[CatalogHeader::Size];
            return r.Read(header, CatalogHeader::Size);
        });
        TMovieProperties properties;
        source.Parse([&properties](CatalogReader &r, bool) {
            properties.LoadFromStream(r);
            return true;
        });
        QList<TMoviePtr> films;
        EXPECT_EQ(RecordBatchLoader::Load(source, films, std::numeric_limits<qint64>::max()), unread);
        TMovieList list;
        for (const TMoviePtr &film : films)
            list.Add(film);
        expectSameFilms(list, expected, "on the heap");
        kept = films.at(24);
    }
    kept->SetTitel(u"Neufassung"_qs);
    for (int f = 0; f < FieldCount; ++f) {
        if (f != fieldTitel) {
            ASSERT_EQ(kept->GetField(f), expected.at(24)->GetField(f)) << "field " << f;
        }
    }
}
