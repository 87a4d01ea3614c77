#pragma once
#include <QString>
#include <QStringView>

#include <memory>
#include <vector>

// Room for the texts of one set of prepared pages, taken from the heap in
// large blocks and given back all at once with the pages. A list of 100,000
// films holds some 600,000 short value texts; a heap allocation for each
// (and freeing each again at the next refresh) cost more than laying the
// pages out, while copying the characters into a block costs next to
// nothing.
//
// The strings it hands out are views into a block (QString::fromRawData):
// they and every copy of them are valid exactly as long as the store, so
// only what the store's owner keeps may hold them. Changing such a string
// makes it a string of its own first, as with any shared QString; the
// store never changes what it handed out.
class TfrTextStore
{
public:
    TfrTextStore();
    ~TfrTextStore();
    TfrTextStore(const TfrTextStore &) = delete;
    TfrTextStore &operator=(const TfrTextStore &) = delete;

    // Room for size UTF-16 units, to be written before View hands it out.
    char16_t *Reserve(qsizetype size);
    // The size units at data (room from Reserve) as a string, without a
    // copy; an empty size gives a null string.
    static QString View(const char16_t *data, qsizetype size);
    // A copy of text kept in the store.
    QString Add(QStringView text);

private:
    std::vector<std::unique_ptr<char16_t[]>> m_blocks;
    char16_t *m_next = nullptr;
    qsizetype m_left = 0; // units free at m_next
};
