#include "core/MovieArena.h"

#include <sys/mman.h>

#include <algorithm>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define REEL_ARENA_ASAN 1
#endif

namespace {

constexpr size_t kHugePage = size_t(2) << 20;
// A thread takes this much at a time: few trips to the shared counter, and
// little left unused when a piece is done with (every run of records of a
// load has a piece of its own, so a small catalogue has many).
constexpr size_t kBlock = size_t(32) << 10;
#ifdef REEL_ARENA_ASAN
// Under AddressSanitizer every piece handed out gets poisoned bytes after
// it, as the sanitizer's own allocations have, so that reading past a text
// in the arena is found as it would be on the heap.
constexpr size_t kRedZone = 16;
#endif

char *alignUp(char *p, size_t align)
{
    return reinterpret_cast<char *>((reinterpret_cast<quintptr>(p) + align - 1) & ~quintptr(align - 1));
}

}

std::shared_ptr<MovieArena> MovieArena::Create(qint64 capacity)
{
    // More than any catalogue could need; keeps the sums below from overflowing.
    if (capacity <= 0 || quint64(capacity) > (quint64(1) << 44))
        return nullptr;
    const size_t mapped = (size_t(capacity) + 2 * kHugePage - 1) / kHugePage * kHugePage;
    // Address space only: pages become memory when first written, and the
    // kernel may fill the aligned part with 2 MB pages.
    void *p = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (p == MAP_FAILED)
        return nullptr;
    char *mapping = static_cast<char *>(p);
    char *begin = alignUp(mapping, kHugePage);
    const size_t usable = std::min(mapped - size_t(begin - mapping), size_t(capacity));
    madvise(begin, usable, MADV_HUGEPAGE);
#ifdef REEL_ARENA_ASAN
    ASAN_POISON_MEMORY_REGION(begin, usable);
#endif
    try {
        return std::shared_ptr<MovieArena>(new MovieArena(mapping, mapped, begin, usable));
    } catch (const std::bad_alloc &) {
#ifdef REEL_ARENA_ASAN
        ASAN_UNPOISON_MEMORY_REGION(begin, usable);
#endif
        munmap(mapping, mapped);
        return nullptr;
    }
}

MovieArena::MovieArena(char *mapping, size_t mapped, char *begin, size_t capacity)
    : m_mapping(mapping), m_mapped(mapped), m_begin(begin), m_capacity(capacity)
{
}

MovieArena::~MovieArena()
{
#ifdef REEL_ARENA_ASAN
    // The addresses go back to the system; whoever maps them next must not
    // find them poisoned.
    ASAN_UNPOISON_MEMORY_REGION(m_begin, m_capacity);
#endif
    munmap(m_mapping, m_mapped);
}

char *MovieArena::takeBlock(size_t size)
{
    if (m_used.load(std::memory_order_relaxed) >= m_capacity)
        return nullptr;
    const size_t at = m_used.fetch_add(size, std::memory_order_relaxed);
    if (at > m_capacity || size > m_capacity - at)
        return nullptr;
    return m_begin + at;
}

void *MovieArena::Piece::Take(size_t size, size_t align)
{
#ifdef REEL_ARENA_ASAN
    align = std::max<size_t>(align, 8);
    const size_t footprint = size + kRedZone;
#else
    const size_t footprint = size;
#endif
    if (size > m_arena->m_capacity)
        return nullptr;
    char *p = m_next ? alignUp(m_next, align) : nullptr;
    if (!p || p > m_end || footprint > size_t(m_end - p)) {
        const size_t block = std::max(kBlock, footprint + align);
        char *b = m_arena->takeBlock(block);
        if (!b)
            return nullptr;
        m_next = b;
        m_end = b + block;
        p = alignUp(m_next, align);
    }
    m_next = p + footprint;
#ifdef REEL_ARENA_ASAN
    ASAN_UNPOISON_MEMORY_REGION(p, size);
#endif
    return p;
}
