#pragma once
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

// Calls a function at a steady pace on a thread of its own while started.
// The interpreter uses it to raise a flag when a paced host hook is due, so
// that running statements only read that flag instead of counting or
// reading the clock. The function must only touch atomics.
class PascalPollTicker
{
public:
    PascalPollTicker() = default;
    PascalPollTicker(const PascalPollTicker &) = delete;
    PascalPollTicker &operator=(const PascalPollTicker &) = delete;
    ~PascalPollTicker() { stop(); }

    void start(std::chrono::milliseconds interval, std::function<void()> tick);
    // Returns at once (the thread is woken, not waited out) and joins it.
    void stop();
    bool isRunning() const { return m_thread.joinable(); }

private:
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
};
