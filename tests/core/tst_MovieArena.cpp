#include "core/MovieArena.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <latch>
#include <thread>
#include <utility>
#include <vector>

namespace {

using Span = std::pair<const char *, size_t>;

// Takes pieces of varying size and alignment until the arena is used up,
// fills each with its own byte and answers where they lie.
std::vector<Span> takeAll(const std::shared_ptr<MovieArena> &arena, unsigned seed)
{
    MovieArena::Piece piece(arena);
    std::vector<Span> taken;
    for (unsigned i = 0;; ++i) {
        const size_t size = 1 + (i * 7919 + seed * 104729) % 5000;
        const size_t align = size_t(1) << ((i + seed) % 5);
        char *p = static_cast<char *>(piece.Take(size, align));
        if (!p)
            return taken;
        if (reinterpret_cast<quintptr>(p) % align != 0)
            return {};
        std::memset(p, int(seed), size);
        taken.emplace_back(p, size);
    }
}

} // namespace

TEST(MovieArena, RefusesCapacitiesNoCatalogueCouldNeed)
{
    EXPECT_EQ(MovieArena::Create(0), nullptr);
    EXPECT_EQ(MovieArena::Create(-1), nullptr);
    EXPECT_EQ(MovieArena::Create(qint64(1) << 50), nullptr);
    EXPECT_NE(MovieArena::Create(1), nullptr);
}

// Threads taking pieces side by side, as the threads of a load do: every
// piece is aligned as asked, lies in the arena, overlaps no other piece, and
// keeps what its thread wrote into it; together they never exceed the
// capacity, and the arena is nearly used up before pieces run out.
TEST(MovieArena, PiecesOfSeveralThreadsNeverOverlap)
{
    constexpr qint64 capacity = 3 << 20;
    auto arena = MovieArena::Create(capacity);
    ASSERT_TRUE(arena);
    constexpr unsigned threads = 4;
    std::vector<std::vector<Span>> taken(threads);
    std::vector<std::thread> workers;
    // Started together so that they contend; a thread the system starts late
    // may still find the arena used up, which is no fault.
    std::latch start(threads);
    for (unsigned t = 0; t < threads; ++t)
        workers.emplace_back([&, t] {
            start.arrive_and_wait();
            taken[t] = takeAll(arena, t + 1);
        });
    for (std::thread &w : workers)
        w.join();

    std::vector<std::pair<Span, unsigned>> all;
    size_t total = 0;
    for (unsigned t = 0; t < threads; ++t) {
        for (const Span &s : taken[t]) {
            all.emplace_back(s, t + 1);
            total += s.second;
        }
    }
    ASSERT_FALSE(all.empty()) << "no thread got an aligned piece";
    std::sort(all.begin(), all.end());
    for (size_t i = 0; i < all.size(); ++i) {
        const auto &[span, owner] = all[i];
        ASSERT_TRUE(arena->Contains(span.first) && arena->Contains(span.first + span.second - 1));
        if (i + 1 < all.size()) {
            ASSERT_LE(span.first + span.second, all[i + 1].first.first) << "pieces overlap";
        }
        ASSERT_TRUE(std::all_of(span.first, span.first + span.second, [o = owner](char c) { return c == char(o); }));
    }
    EXPECT_LE(total, size_t(capacity));
    // What each thread leaves unused in its last block, and the largest
    // piece that no longer fitted, is all that may be lost.
    EXPECT_GT(total, size_t(capacity) - threads * (64 << 10));
}

TEST(MovieArena, PieceLargerThanABlockIsWhole)
{
    auto arena = MovieArena::Create(4 << 20);
    ASSERT_TRUE(arena);
    MovieArena::Piece piece(arena);
    const size_t big = 1 << 20;
    char *p = static_cast<char *>(piece.Take(big, 64));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(reinterpret_cast<quintptr>(p) % 64, 0u);
    std::memset(p, 'x', big);
    EXPECT_TRUE(arena->Contains(p + big - 1));
    EXPECT_EQ(piece.Take(8 << 20), nullptr);
    EXPECT_FALSE(arena->Contains(p + (5 << 20)));
}
