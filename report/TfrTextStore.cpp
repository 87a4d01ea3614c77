#include "report/TfrTextStore.h"

#include <cstring>

namespace {
// 64 KB: few enough blocks for a large report, small enough not to matter
// for a small one. A text longer than a quarter block gets a block of its
// own, so a long film description wastes no more than the tail of one.
constexpr qsizetype kBlockUnits = 32 * 1024;
}

TfrTextStore::TfrTextStore() = default;
TfrTextStore::~TfrTextStore() = default;

char16_t *TfrTextStore::Reserve(qsizetype size)
{
    if (size <= 0)
        return m_next;
    if (size > m_left) {
        if (size > kBlockUnits / 4) {
            // The current block stays the one filled.
            m_blocks.push_back(std::make_unique_for_overwrite<char16_t[]>(size_t(size)));
            return m_blocks.back().get();
        }
        m_blocks.push_back(std::make_unique_for_overwrite<char16_t[]>(size_t(kBlockUnits)));
        m_next = m_blocks.back().get();
        m_left = kBlockUnits;
    }
    char16_t *room = m_next;
    m_next += size;
    m_left -= size;
    return room;
}

QString TfrTextStore::View(const char16_t *data, qsizetype size)
{
    return size > 0 ? QString::fromRawData(reinterpret_cast<const QChar *>(data), size) : QString();
}

QString TfrTextStore::Add(QStringView text)
{
    char16_t *room = Reserve(text.size());
    if (!text.isEmpty())
        std::memcpy(room, text.utf16(), size_t(text.size()) * sizeof(char16_t));
    return View(room, text.size());
}
