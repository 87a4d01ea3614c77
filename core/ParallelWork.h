#pragma once
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class QThreadPool;

// Work run side by side on the threads of one pool the program keeps, so
// that nothing starts threads of its own and a keystroke reuses threads
// that already wait.
//
// Tasks are numbered in the order they are given and taken in that order
// by at most the given number of pool threads; the caller's own thread
// helps: waiting for a task that no thread has begun runs it right there,
// so the work never stalls behind a busy pool and one thread alone gets it
// done. An ordered pipeline gives each piece to a task and finishes the
// tasks in order; a range is split with Slices or Chunks.
//
// What stays true: the first failure of any task is thrown in the calling
// thread, and only after every task has stopped (the ones not begun are
// dropped); the destructor drops the tasks not begun and waits for the
// running ones, so no task outlives the state it uses. Handing a task over
// costs a lock and, while threads are left, one thread wake-up.
//
// One thread owns the object and calls its functions; tasks must not.
class ParallelWork
{
public:
    using Task = std::function<void()>;

    // At most threads tasks of this work run on pool threads at once; 0
    // leaves all of them to the caller.
    explicit ParallelWork(int threads = Threads());
    // Failures nobody asked for are dropped: the owner is already leaving,
    // most often by a failure of its own.
    ~ParallelWork();
    ParallelWork(const ParallelWork &) = delete;
    ParallelWork &operator=(const ParallelWork &) = delete;

    // Hands a task over; answers its number: 0, 1, ... in the order given.
    int Start(Task task);
    // Returns once task number is done: runs it here when no thread has
    // begun it, and while another thread makes it, runs the latest tasks
    // no thread has begun. Throws the first failure of any task.
    void Finish(int number);
    // Returns once every task given is done, running those no thread has
    // begun; throws the first failure of any task.
    void Wait();

    // Runs service at once on a pool thread of its own, beside the caller,
    // however busy the pool is: for a loop that waits for the caller
    // (reading ahead, writing behind) and so must not wait for a thread.
    // The destructor waits for it like any task: tell it to end first.
    void StartAlongside(Task service);

    // Threads the work of a whole machine is split over: one per core, 1..8.
    static int Threads();
    // How many slices count items make with at least minPerSlice items
    // each: 1..Threads().
    static int SliceCount(int count, int minPerSlice);
    // Runs fn(slice, from, to) for slices equal consecutive slices of
    // 0..count side by side; returns when all are done. Each slice must
    // write only its own part of any result.
    static void Slices(int count, int slices, const std::function<void(int slice, int from, int to)> &fn);
    // Runs fn(from, to) over 0..count in pieces of chunk items, taken one
    // after another by threads threads (the caller among them): on a busy
    // machine a thread that gets little time holds up only a small piece.
    static void Chunks(int count, int threads, int chunk, const std::function<void(int from, int to)> &fn);

private:
    class Runner;
    enum class State { Queued, Running, Done };
    struct Slot {
        Task task;
        State state = State::Queued;
    };

    void drain(Runner &runner); // a pool thread's loop over the queue
    void runAlongside(Runner &runner);
    void runHere(std::unique_lock<std::mutex> &lock, int number);
    // Drops the queued tasks and waits for the running ones, services apart.
    void stopAll(std::unique_lock<std::mutex> &lock);
    // After stopAll, throws the first failure, when there is one.
    void throwFailure(std::unique_lock<std::mutex> &lock);

    QThreadPool &m_pool;
    const int m_threads;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    // Under m_mutex:
    std::vector<Slot> m_slots;
    std::deque<int> m_queue; // the numbers no thread has begun, in order
    int m_running = 0; // tasks and services being run anywhere
    int m_servicesRunning = 0;
    std::exception_ptr m_failure;
    // Owned so that one not begun can be taken back from the pool; a runner
    // is busy from being handed to the pool until it finds the queue empty.
    std::vector<std::unique_ptr<Runner>> m_runners;
    int m_busyRunners = 0;
    int m_freeRunners = 0; // busy ones not running a task
    std::vector<std::unique_ptr<Runner>> m_services;
};
