#include "core/TMovieList.h"

#include "core/CatalogStream.h"
#include "core/Exception.h"
#include "core/MovieSort.h"
#include "core/RecordBatchLoader.h"

#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>

#include <algorithm>
#include <new>

namespace {

// The program maker's part of the header: a fixed 25-character host name.
constexpr char kMaker[] = "www.reelstacker-films.net";
static_assert(sizeof(kMaker) - 1 == 25);
constexpr char kVersion20[] = " QX20 Reelstacker 2.0.x ";
constexpr char kVersion12[] = " QX12 Reelstacker 1.2.x ";
static_assert(sizeof(kVersion20) - 1 == 24 && sizeof(kVersion12) - 1 == 24);

QString loadPrefix(const QString &fileName)
{
    return QStringLiteral("Die Datei \"%1\" kann nicht geladen werden: ").arg(fileName);
}

QString savePrefix(const QString &fileName)
{
    return QStringLiteral("Die Datei \"%1\" kann nicht gespeichert werden: ").arg(fileName);
}

// Why a file could not be opened, in the user's language.
QString openFailure(const QFileDevice &file, const QString &fileName, bool forWriting)
{
    const QFileInfo info(fileName);
    if (!forWriting && !info.exists())
        return QStringLiteral("Die Datei existiert nicht.");
    if (info.isDir())
        return QStringLiteral("Der Name bezeichnet einen Ordner.");
    if (forWriting && !info.absoluteDir().exists())
        return QStringLiteral("Der Ordner existiert nicht.");
    if (file.error() == QFileDevice::PermissionsError
        || (info.exists() && (forWriting ? !info.isWritable() : !info.isReadable())))
        return QStringLiteral("Zugriff verweigert.");
    return QStringLiteral("Die Datei kann nicht geöffnet werden (%1).").arg(file.errorString());
}

QString writeFailure(const QFileDevice &file)
{
    if (file.error() == QFileDevice::ResourceError)
        return QStringLiteral("Nicht genügend Speicherplatz (%1).").arg(file.errorString());
    return QStringLiteral("Schreibfehler (%1).").arg(file.errorString());
}

}

namespace CatalogHeader {
QByteArray Version20()
{
    return QByteArray(kVersion20) + kMaker;
}
QByteArray Version12()
{
    return QByteArray(kVersion12) + kMaker;
}
}

TMovieList::TMovieList()
{
    Properties.Clear();
}

TMovieList::~TMovieList() = default;

TMoviePtr TMovieList::SharedOf(const TMovie *movie) const
{
    const int i = IndexOf(movie);
    return i < 0 ? TMoviePtr() : m_items.at(i);
}

int TMovieList::Add(TMoviePtr movie)
{
    m_items.append(std::move(movie));
    return int(m_items.size() - 1);
}

void TMovieList::Insert(int index, TMoviePtr movie)
{
    m_items.insert(index, std::move(movie));
}

void TMovieList::Delete(int index)
{
    m_items.removeAt(index);
}

int TMovieList::Remove(const TMovie *movie)
{
    const int i = IndexOf(movie);
    if (i >= 0)
        m_items.removeAt(i);
    return i;
}

int TMovieList::IndexOf(const TMovie *movie) const
{
    for (qsizetype i = 0; i < m_items.size(); ++i)
        if (m_items.at(i).get() == movie)
            return int(i);
    return -1;
}

void TMovieList::Exchange(int i, int j)
{
    m_items.swapItemsAt(i, j);
}

void TMovieList::Move(int from, int to)
{
    m_items.move(from, to);
}

void TMovieList::Clear()
{
    m_items.clear();
}

void TMovieList::LoadFromFile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(loadPrefix(fileName) + openFailure(file, fileName, false));
    LoadFromDevice(file, fileName);
}

void TMovieList::LoadFromDevice(QIODevice &device, const QString &fileName, qsizetype window)
{
    const qsizetype before = m_items.size();
    try {
        CatalogSource source(device, window);
        load(source, fileName);
    } catch (const std::bad_alloc &) {
        throw Exception(loadPrefix(fileName) + QStringLiteral("Nicht genügend Arbeitsspeicher."));
    } catch (const CatalogReadError &e) {
        // A file that fails to read adds no films at all, as if never opened.
        m_items.resize(before);
        throw Exception(loadPrefix(fileName) + QStringLiteral("Lesefehler (%1).").arg(e.Message()));
    }
}

void TMovieList::LoadFromData(const QByteArray &data, const QString &fileName)
{
    CatalogSource source(data.constData(), data.size());
    load(source, fileName);
}

void TMovieList::load(CatalogSource &source, const QString &fileName)
{
    m_unreadBytes = 0;
    const bool knownHeader = source.Parse([](CatalogReader &r, bool) {
        char header[CatalogHeader::Size];
        if (!r.Read(header, CatalogHeader::Size))
            return false;
        const QByteArray h = QByteArray::fromRawData(header, CatalogHeader::Size);
        return h == CatalogHeader::Version20() || h == CatalogHeader::Version12();
    });
    if (!knownHeader)
        throw Exception(loadPrefix(fileName) + QStringLiteral("Die Datei-Version konnte nicht erkannt werden."));

    try {
        source.Parse([this](CatalogReader &r, bool moreToCome) {
            if (!moreToCome) {
                Properties.LoadFromStream(r);
                return true;
            }
            try {
                Properties.LoadFromStream(r);
                return true;
            } catch (const Exception &) {
                return false;
            }
        });
    } catch (const CatalogReadError &) {
        throw;
    } catch (const Exception &e) {
        throw Exception(loadPrefix(fileName) + e.Message());
    }

    // A record cut short (or one that does not fit in memory) ends the
    // catalogue; every complete record before it stays, and the list
    // remembers how much of the file was left unread.
    m_unreadBytes = readRecords(source);
}

qint64 TMovieList::readRecords(CatalogSource &source)
{
    return RecordBatchLoader::Load(source, m_items);
}

void TMovieList::SaveToFile(const QString &fileName) const
{
    // The new catalogue goes to a temporary file beside the old one and
    // replaces it only once it is complete: a full disk or a failing device
    // must never cost the user the catalogue they had.
    QSaveFile file(fileName);
    const QFileInfo info(fileName);
    if ((info.exists() && !info.isWritable()) || !file.open(QIODevice::WriteOnly))
        throw EFCreateError(QStringLiteral("Die Datei \"%1\" kann nicht erstellt werden. %2")
                                .arg(fileName, openFailure(file, fileName, true)));
    try {
        SaveToDevice(file);
    } catch (const Exception &) {
        const QString cause = writeFailure(file);
        file.cancelWriting();
        throw Exception(savePrefix(fileName) + cause);
    } catch (const std::bad_alloc &) {
        file.cancelWriting();
        throw Exception(savePrefix(fileName) + QStringLiteral("Nicht genügend Arbeitsspeicher."));
    }
    if (!file.commit())
        throw Exception(savePrefix(fileName) + writeFailure(file));
}

void TMovieList::SaveToDevice(QIODevice &device) const
{
    CatalogWriter writer(&device);
    writer.WriteBytes(CatalogHeader::Version20());
    Properties.SaveToStream(writer);
    for (const TMoviePtr &movie : m_items)
        movie->SaveToStream(writer);
    writer.Flush();
}

void TMovieList::SortByField(int fieldIndex)
{
    SortMoviesByField(m_items, fieldIndex);
}

TMovie *TMovieList::FindByNumber(qint32 number) const
{
    for (const TMoviePtr &m : m_items)
        if (m->Nummer == number)
            return m.get();
    return nullptr;
}

void TMovieList::AddFromList(TMovieList *other)
{
    if (!other || other->IsEmpty())
        return;
    other->SortByField(fieldNummer);
    // A snapshot, so that merging a list into itself copies each film once.
    const QList<TMoviePtr> sources = other->m_items;

    // A film whose number is taken or not positive gets the highest number
    // so far plus one, and the list ends up sorted by number up to that
    // film, as if it had been sorted right then; films appended after the
    // last such film keep their order. The numbers in use are kept in a set
    // instead of being searched and sorted again for every film.
    QSet<qint32> used;
    used.reserve(m_items.size() + sources.size());
    qint32 highest = 0;
    bool any = !m_items.isEmpty();
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        const qint32 n = m_items.at(i)->Nummer;
        used.insert(n);
        highest = i == 0 ? n : std::max(highest, n);
    }
    qsizetype sortedUpTo = -1;
    m_items.reserve(m_items.size() + sources.size());
    for (const TMoviePtr &source : sources) {
        auto movie = std::make_shared<TMovie>();
        qint32 number = source->Nummer;
        if (number <= 0 || used.contains(number)) {
            sortedUpTo = m_items.size();
            number = any ? highest + 1 : 1;
        }
        movie->Nummer = number;
        movie->Assign(*source, false);
        m_items.append(std::move(movie));
        used.insert(number);
        highest = any ? std::max(highest, number) : number;
        any = true;
    }
    if (sortedUpTo > 0) {
        QList<TMoviePtr> head = m_items.mid(0, sortedUpTo);
        SortMoviesByField(head, fieldNummer);
        std::move(head.begin(), head.end(), m_items.begin());
    }
}

TMovie *TMovieList::AddNew()
{
    m_items.append(std::make_shared<TMovie>());
    return m_items.last().get();
}

qint32 TMovieList::GetMaxNumber()
{
    SortByField(fieldNummer);
    return m_items.isEmpty() ? 0 : m_items.last()->Nummer;
}

void CollectFieldValues(const TMovieList &list, QStringList &target, int fieldIndex, Qt::CaseSensitivity cs)
{
    target.clear();
    QSet<QString> seen;
    for (const TMoviePtr &movie : list) {
        const QString value = movie->GetField(fieldIndex);
        if (value.isEmpty())
            continue;
        const QString key = cs == Qt::CaseInsensitive ? value.toCaseFolded() : value;
        if (seen.contains(key))
            continue;
        seen.insert(key);
        target.append(value);
    }
}
