#include "core/ParallelWork.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <latch>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace {

// Counts a latch down when it goes, however its scope is left.
struct ReleaseOnExit {
    std::latch &latch;
    ~ReleaseOnExit() { latch.count_down(); }
};

} // namespace

// --- ordered pipelines ---

// A later task done before an earlier one: the first waits for the second
// to release it, which only works when both run at once or the caller
// helps with the later one while it waits for the first.
TEST(ParallelWork, FinishingInOrderWaitsForATaskThatEndsAfterALaterOne)
{
    for (const int threads : {0, 1, 2, 8}) {
        ParallelWork work(threads);
        std::latch secondDone(1);
        std::vector<int> ended;
        std::mutex mutex;
        work.Start([&] {
            secondDone.wait();
            std::lock_guard lock(mutex);
            ended.push_back(0);
        });
        work.Start([&] {
            {
                std::lock_guard lock(mutex);
                ended.push_back(1);
            }
            secondDone.count_down();
        });
        if (threads == 0) {
            // Alone, the caller runs the first task itself and so must not
            // block in it: give it the second one first.
            work.Finish(1);
        }
        work.Finish(0);
        work.Finish(1);
        std::lock_guard lock(mutex);
        EXPECT_EQ(ended, (std::vector<int>{1, 0})) << threads << " threads";
    }
}

TEST(ParallelWork, PiecesFinishedInOrderAreCompleteAndComeInTheOrderGiven)
{
    for (const int threads : {0, 1, 3, 8}) {
        constexpr int Pieces = 500;
        ParallelWork work(threads);
        std::vector<long long> sums(Pieces, -1);
        std::vector<int> numbers;
        // Started a few ahead of the finishing, as a pipeline bounding its
        // memory does.
        constexpr int Ahead = 7;
        std::vector<int> taken;
        int started = 0;
        auto startNext = [&] {
            const int piece = started++;
            numbers.push_back(work.Start([&sums, piece] {
                long long sum = 0;
                for (int i = 0; i <= piece * 100; ++i)
                    sum += i;
                sums[size_t(piece)] = sum;
            }));
        };
        for (int i = 0; i < Ahead; ++i)
            startNext();
        for (int piece = 0; piece < Pieces; ++piece) {
            work.Finish(numbers[size_t(piece)]);
            const long long n = piece * 100LL;
            ASSERT_EQ(sums[size_t(piece)], n * (n + 1) / 2) << "piece " << piece << ", " << threads << " threads";
            taken.push_back(piece);
            if (started < Pieces)
                startNext();
        }
        for (int piece = 0; piece < Pieces; ++piece)
            ASSERT_EQ(numbers[size_t(piece)], piece);
    }
}

// --- failures ---

TEST(ParallelWork, AWorkersFailureIsThrownAfterEveryTaskStopped)
{
    for (const int threads : {0, 1, 4}) {
        ParallelWork work(threads);
        std::atomic<int> running{0};
        std::atomic<int> ran{0};
        for (int t = 0; t < 40; ++t) {
            work.Start([&, t] {
                ++running;
                ++ran;
                if (t == 5) {
                    --running;
                    throw std::runtime_error("Teil 5 misslungen");
                }
                --running;
            });
        }
        try {
            work.Wait();
            ADD_FAILURE() << "no failure thrown, " << threads << " threads";
        } catch (const std::runtime_error &e) {
            EXPECT_STREQ(e.what(), "Teil 5 misslungen");
            EXPECT_EQ(running.load(), 0) << "a task still ran when the failure came back";
        }
        // Tasks after the failure are dropped, not run later.
        const int afterFailure = ran.load();
        work.Wait();
        EXPECT_EQ(ran.load(), afterFailure);
    }
}

// Alone, the caller runs the tasks as it finishes them: the first one ends
// well before the second fails. (With threads, Finish throws whichever
// failure came first, even one of a later task.)
TEST(ParallelWork, FinishThrowsTheFailureOfTheTaskItWaitsFor)
{
    ParallelWork work(0);
    const int first = work.Start([] {});
    const int failing = work.Start([] { throw std::bad_alloc(); });
    work.Finish(first);
    EXPECT_THROW(work.Finish(failing), std::bad_alloc);
}

// The producer fails while a task runs: the task is waited for before the
// failure leaves the scope.
TEST(ParallelWork, AProducersFailureLeavesOnlyOnceTheRunningTaskEnded)
{
    std::latch started(1);
    std::latch release(1);
    std::atomic<bool> ended = false;
    try {
        ParallelWork work(1);
        work.Start([&] {
            started.count_down();
            release.wait();
            ended = true;
        });
        started.wait();
        // Goes before the work does: releases the task while the work's
        // destructor waits for it.
        ReleaseOnExit releaser{release};
        throw std::runtime_error("Erzeuger misslungen");
    } catch (const std::runtime_error &e) {
        EXPECT_STREQ(e.what(), "Erzeuger misslungen");
        EXPECT_TRUE(ended.load());
    }
}

TEST(ParallelWork, TheFailureOfASliceIsThrownAfterAllSlicesEnded)
{
    for (const int slices : {1, 2, 8}) {
        std::atomic<int> running{0};
        try {
            ParallelWork::Slices(8000, slices, [&](int slice, int, int) {
                ++running;
                if (slice == slices - 1) {
                    --running;
                    throw std::runtime_error("Scheibe");
                }
                --running;
            });
            ADD_FAILURE() << "no failure thrown, " << slices << " slices";
        } catch (const std::runtime_error &) {
            EXPECT_EQ(running.load(), 0) << slices << " slices";
        }
    }
}

// --- the destructor ---

TEST(ParallelWork, TheDestructorWaitsForRunningTasks)
{
    std::latch started(2);
    std::latch release(1);
    std::atomic<int> ended = 0;
    {
        ParallelWork work(2);
        for (int t = 0; t < 2; ++t) {
            work.Start([&] {
                started.count_down();
                release.wait();
                ++ended;
            });
        }
        started.wait();
        ReleaseOnExit releaser{release};
    }
    EXPECT_EQ(ended.load(), 2);
}

TEST(ParallelWork, TheDestructorDropsTasksNoThreadHasBegun)
{
    std::atomic<int> ran = 0;
    {
        ParallelWork work(0);
        for (int t = 0; t < 5; ++t)
            work.Start([&] { ++ran; });
        work.Finish(0);
    }
    EXPECT_EQ(ran.load(), 1);
}

TEST(ParallelWork, AServiceBesideTheCallerRunsAtOnceAndIsWaitedFor)
{
    std::latch answered(1);
    std::atomic<bool> stop = false;
    std::atomic<bool> ended = false;
    std::mutex mutex;
    std::condition_variable changed;
    {
        ParallelWork work(0);
        work.StartAlongside([&] {
            answered.count_down();
            std::unique_lock lock(mutex);
            changed.wait(lock, [&] { return stop.load(); });
            ended = true;
        });
        // Would never return were the service left to the caller.
        answered.wait();
        {
            std::lock_guard lock(mutex);
            stop = true;
        }
        changed.notify_all();
    }
    EXPECT_TRUE(ended.load());
}

// --- slices ---

TEST(ParallelWork, SlicesAndChunksCoverTheRangeExactlyOnce)
{
    struct Case {
        int count;
        int parts;
    };
    const Case cases[] = {{0, 1}, {0, 8}, {1, 1}, {1, 8}, {7, 3}, {1000, 1}, {1000, 7}, {100000, 8}, {100001, 5}};
    for (const Case &c : cases) {
        std::vector<std::atomic<int>> seen(size_t(c.count));
        std::vector<std::atomic<int>> slicesSeen(size_t(c.parts));
        ParallelWork::Slices(c.count, c.parts, [&](int slice, int from, int to) {
            ++slicesSeen[size_t(slice)];
            for (int i = from; i < to; ++i)
                ++seen[size_t(i)];
        });
        for (int i = 0; i < c.count; ++i)
            ASSERT_EQ(seen[size_t(i)].load(), 1) << "slices: item " << i << " of " << c.count << ", " << c.parts;
        for (int s = 0; s < c.parts; ++s)
            EXPECT_EQ(slicesSeen[size_t(s)].load(), 1) << "slice " << s << " of " << c.parts;

        std::vector<std::atomic<int>> chunked(size_t(c.count));
        ParallelWork::Chunks(c.count, c.parts, 97, [&](int from, int to) {
            for (int i = from; i < to; ++i)
                ++chunked[size_t(i)];
        });
        for (int i = 0; i < c.count; ++i)
            ASSERT_EQ(chunked[size_t(i)].load(), 1) << "chunks: item " << i << " of " << c.count << ", " << c.parts;
    }
}

TEST(ParallelWork, SliceCountKeepsEnoughItemsPerSliceAndNoMoreSlicesThanThreads)
{
    EXPECT_EQ(ParallelWork::SliceCount(0, 4096), 1);
    EXPECT_EQ(ParallelWork::SliceCount(4095, 4096), 1);
    EXPECT_EQ(ParallelWork::SliceCount(1 << 30, 4096), ParallelWork::Threads());
    EXPECT_GE(ParallelWork::Threads(), 1);
    EXPECT_LE(ParallelWork::Threads(), 8);
}
