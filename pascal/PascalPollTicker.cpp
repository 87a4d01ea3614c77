/*
 * Runs tick on a worker thread once per interval, with the mutex held, until stop sets m_stop and
 * wakes the wait; start first stops any earlier thread.
 */
#include "pascal/PascalPollTicker.h"

void PascalPollTicker::start(std::chrono::milliseconds interval, std::function<void()> tick)
{
    stop();
    m_stop = false;
    m_thread = std::thread([this, interval, tick = std::move(tick)] {
        std::unique_lock<std::mutex> lock(m_mutex);
        while (!m_wake.wait_for(lock, interval, [this] { return m_stop; }))
            tick();
    });
}

void PascalPollTicker::stop()
{
    if (!m_thread.joinable())
        return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    m_thread.join();
}
