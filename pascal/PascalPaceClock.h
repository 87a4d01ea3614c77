#pragma once
#include <chrono>

// The clock that paces a host hook which only needs a regular turn (a
// window that processes its messages there). The interpreter counts loop
// rounds, calls and copy pieces down to a reading of this clock; each
// reading answers whether the hook's turn has come and how many rounds to
// count until the next reading. The stride follows the cost of the rounds,
// so the clock is read about every ReadSpacing however fast or slow they
// run, and a reading costs a loop next to nothing. All on the running thread.
class PascalPaceClock
{
public:
    using Clock = std::chrono::steady_clock;
    // A paced hook is called about this often while the script runs.
    static constexpr std::chrono::milliseconds TurnInterval{5};

    // A run starts or its hook changed; with `paced` the first turn comes at
    // the first reading.
    void start(bool paced);
    bool paced() const { return m_paced; }
    // Reads the clock: true when the hook's turn has come. `countdown` is set
    // to the rounds to count before the next reading.
    bool turnDue(int &countdown);
    // The hook has had its turn: the time the host spent is no round's cost.
    void hookReturned() { m_read = Clock::now(); }

private:
    bool m_paced = false;
    int m_stride = 1;
    Clock::time_point m_read; // when the clock was last read
    Clock::time_point m_due;  // when the hook's next turn comes
};
