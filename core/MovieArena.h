#pragma once
#include <QtGlobal>

#include <atomic>
#include <cstddef>
#include <memory>

// Memory for the films of one catalogue load, the film objects and their
// texts alike, taken from one region the kernel may back with 2 MB pages.
// Fresh memory in small pages costs a fault every 4 KB, and on some machines
// those faults were most of a load.
//
// Measured (bench_Catalogue, a fresh process per load, best of 3 to 5, one
// core, two runs): 100,000 films of full texts load in 232-287 ms against
// 2,381-2,988 ms with every film and text from plain `new`, and 1,478-1,880
// ms with glibc's huge-page tunable (glibc.malloc.hugetlb=1) on top; 100,000
// short films in 146-167 ms against 721-904 and 265-354 ms. The peak memory
// is the same within 8 %. (Covers never go into the arena: with one film in
// ten carrying one, the tunable's heap was the quicker, 5.4-5.8 s against
// 6.7-8.8 s.) The standard library's resources in the same runs (best of
// 3 to 5, load average 4 to 12): on one core full texts in 1,204-2,357 ms
// with a std::pmr::monotonic_buffer_resource for each run of records and
// 1,608-1,713 ms with one synchronized_pool_resource, against the arena's
// 198-319 ms, short films in 412-815 and 406-703 ms against 115-143 ms; on
// four cores 403 and 479 ms against 88 ms, and 150 and 159 against 53 ms.
//
// Nothing is given back film by film: the region goes when the last film of
// the load goes. Copies of films (TMovie::Assign) take memory of their own,
// so a film copied into another catalogue never ties down this one.
class MovieArena
{
public:
    // Reserves capacity bytes of address space; nothing is resident until
    // used. nullptr when the address space cannot be had.
    static std::shared_ptr<MovieArena> Create(qint64 capacity);
    ~MovieArena();
    MovieArena(const MovieArena &) = delete;
    MovieArena &operator=(const MovieArena &) = delete;

    bool Contains(const void *p) const
    {
        const char *c = static_cast<const char *>(p);
        return c >= m_begin && c < m_begin + m_capacity;
    }

    // Bump allocation for one thread at a time, from blocks of the arena:
    // the threads of a load do not contend for one counter. Keeps the arena
    // alive.
    class Piece
    {
    public:
        explicit Piece(std::shared_ptr<MovieArena> arena) : m_arena(std::move(arena)) {}
        // size bytes aligned to align (a power of two), or nullptr once the
        // arena is used up.
        void *Take(size_t size, size_t align = 1);
        // Gives back what Take or, when it answered nullptr, plain `new` gave.
        template <class T>
        void Give(T *p, size_t n)
        {
            if (!m_arena->Contains(p))
                std::allocator<T>().deallocate(p, n);
        }

    private:
        std::shared_ptr<MovieArena> m_arena;
        char *m_next = nullptr;
        char *m_end = nullptr;
    };

    // For std::allocate_shared: the film and its control block go into the
    // piece while it has room, to the heap otherwise. The control block keeps
    // the piece, and so the arena, alive for as long as the film lives.
    template <class T>
    struct Allocator {
        using value_type = T;
        std::shared_ptr<Piece> piece;
        explicit Allocator(std::shared_ptr<Piece> p) : piece(std::move(p)) {}
        template <class U>
        Allocator(const Allocator<U> &other) : piece(other.piece)
        {
        }
        T *allocate(size_t n)
        {
            if (void *p = piece->Take(n * sizeof(T), alignof(T)))
                return static_cast<T *>(p);
            return std::allocator<T>().allocate(n);
        }
        void deallocate(T *p, size_t n) { piece->Give(p, n); }
        template <class U>
        bool operator==(const Allocator<U> &other) const
        {
            return piece == other.piece;
        }
    };

private:
    MovieArena(char *mapping, size_t mapped, char *begin, size_t capacity);
    // A block of size bytes, or nullptr once the arena is used up.
    char *takeBlock(size_t size);

    char *m_mapping;
    size_t m_mapped;
    char *m_begin;
    size_t m_capacity;
    std::atomic<size_t> m_used{0};
};
