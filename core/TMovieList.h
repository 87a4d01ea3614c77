#pragma once
#include "core/CatalogStream.h"
#include "core/TMovie.h"
#include "core/TMovieProperties.h"

#include <QIODevice>
#include <QList>
#include <QString>
#include <QStringList>

class CatalogSource;

// A catalogue in memory: an ordered list of films plus the owner's data.
//
// The list holds shared references: several lists (the open catalogue, the
// print window's selection, an import list) may hold the same films, and a
// film lives as long as any list or window still holds it. Removing,
// clearing or destroying a list only drops its references.
class TMovieList
{
public:
    TMovieList();
    ~TMovieList();
    TMovieList(const TMovieList &) = delete;
    TMovieList &operator=(const TMovieList &) = delete;

    TMovieProperties Properties;

    // --- the list ---
    int Count() const { return int(m_items.size()); }
    bool IsEmpty() const { return m_items.isEmpty(); }
    // The film at index (no bounds check beyond Qt's assert).
    TMovie *Items(int index) const { return m_items.at(index).get(); }
    TMovie *operator[](int index) const { return Items(index); }
    const TMoviePtr &Shared(int index) const { return m_items.at(index); }
    // Shared reference of a film held by this list; empty when it is not.
    TMoviePtr SharedOf(const TMovie *movie) const;
    int Add(TMoviePtr movie);
    void Insert(int index, TMoviePtr movie);
    // Drops the reference at index.
    void Delete(int index);
    // Drops the first reference to movie; its former index or -1.
    int Remove(const TMovie *movie);
    int IndexOf(const TMovie *movie) const;
    void Exchange(int i, int j);
    void Move(int from, int to);
    void Clear();
    const QList<TMoviePtr> &Movies() const { return m_items; }
    QList<TMoviePtr>::const_iterator begin() const { return m_items.cbegin(); }
    QList<TMoviePtr>::const_iterator end() const { return m_items.cend(); }

    // --- the catalogue file ---
    // Appends the file's films in file order and replaces Properties. Throws
    // Exception "Die Datei "<name>" kann nicht geladen werden: <cause>" when the
    // file cannot be opened or read, its header is unknown or the owner data
    // are cut short. A record cut short ends the reading; the films before it
    // stay and UnreadBytes() tells how much of the file was left.
    // The file is read piece by piece, never held whole in memory.
    void LoadFromFile(const QString &fileName);
    // Writes the whole catalogue. The old file is replaced only once the new
    // one is complete. Throws EFCreateError when the file cannot be created,
    // Exception "Die Datei "<name>" kann nicht gespeichert werden: <cause>"
    // when writing fails.
    void SaveToFile(const QString &fileName) const;
    // The same two steps on a file's bytes held in memory (fileName only
    // names it in messages) and on an open device (throws Exception with the
    // bare cause when writing fails).
    void LoadFromData(const QByteArray &data, const QString &fileName);
    // Loads from an open device through a window of window bytes (it grows
    // for a record that does not fit).
    void LoadFromDevice(QIODevice &device, const QString &fileName, qsizetype window = CatalogSource::DefaultWindow);
    void SaveToDevice(QIODevice &device) const;
    // Bytes of the file the last load could not read because a damaged
    // record ended it; 0 after a complete load. Saving such a list writes
    // only the films that were read.
    qint64 UnreadBytes() const { return m_unreadBytes; }
    bool LoadedIncomplete() const { return m_unreadBytes > 0; }
    // Once the user has accepted the loss (saved anyway).
    void ForgetUnreadBytes() { m_unreadBytes = 0; }

    // --- catalogue operations ---
    // Sorts ascending by the field, stably: integer fields as signed
    // numbers, text fields ignoring case in the order of TTextCollation,
    // an empty text before any other; a field that does not sort (an index
    // above the film fields) leaves the order.
    void SortByField(int fieldIndex);
    // The first film whose Nummer equals number, or nullptr.
    TMovie *FindByNumber(qint32 number) const;
    // Appends copies of other's films, renumbering clashing and non-positive
    // numbers (other is sorted by Nummer on the way).
    void AddFromList(TMovieList *other);
    // Appends a new empty film and returns it.
    TMovie *AddNew();
    // Sorts by Nummer and returns the last film's number; 0 when empty.
    qint32 GetMaxNumber();

private:
    void load(CatalogSource &source, const QString &fileName);
    // Appends the films of the records that follow; answers the bytes left unread.
    qint64 readRecords(CatalogSource &source);

    QList<TMoviePtr> m_items;
    qint64 m_unreadBytes = 0;
};

// The texts of the catalogue file's header: 24 characters naming the format
// version, then the program maker's 25 characters.
namespace CatalogHeader {
inline constexpr int Size = 49;
QByteArray Version20();
QByteArray Version12();
}

// Fills target with the distinct non-empty texts of a field, in list order.
// The film card's drop-down lists compare without case, so by default of
// several forms differing only in case the first one met stays.
void CollectFieldValues(const TMovieList &list, QStringList &target, int fieldIndex,
                        Qt::CaseSensitivity cs = Qt::CaseInsensitive);
