#include "pascal/PascalPaceClock.h"

#include <algorithm>

namespace {
// How often the clock is read: often enough that a turn comes little later
// than due, seldom enough that the reading costs nothing in a loop.
constexpr std::chrono::microseconds ReadSpacing{250};
// The most loop rounds between two readings. It bounds how late the turn
// comes when a script turns from very fast rounds to slow ones: the stride
// adapts only at the next reading.
constexpr int MaxStride = 16384;
// Without a paced hook the countdown still runs out now and then: a halt
// from another thread or a pause is seen there even in a loop without
// statements (an empty body), which checks no flag.
constexpr int IdleCountdown = MaxStride;
} // namespace

void PascalPaceClock::start(bool paced)
{
    m_paced = paced;
    m_stride = 1;
    m_read = Clock::now();
    m_due = m_read;
}

bool PascalPaceClock::turnDue(int &countdown)
{
    if (!m_paced) {
        countdown = IdleCountdown;
        return false;
    }
    const Clock::time_point now = Clock::now();
    const auto spent = now - m_read;
    if (spent < ReadSpacing / 2) {
        m_stride = std::min(m_stride * 2, MaxStride);
    } else if (spent > ReadSpacing) {
        // slower rounds: shrink at once in proportion, so that the next
        // turn is not held back by a stride made for fast ones
        m_stride = std::max(1, int(m_stride * (ReadSpacing / std::chrono::duration<double>(spent))));
    }
    m_read = now;
    countdown = m_stride;
    if (now < m_due)
        return false;
    m_due = now + TurnInterval;
    return true;
}
