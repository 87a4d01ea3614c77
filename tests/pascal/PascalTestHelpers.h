#pragma once
#include "pascal/TPascalScripter.h"

#include <QStringList>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <ostream>

// Readable QString values in assertion messages.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

// A scripter whose ShowMessage output is collected, for table tests.
struct CapturingScripter
{
    TPascalScripter engine;
    QStringList output;

    CapturingScripter()
    {
        engine.ui().showMessage = [this](const QString &m) { output << m; };
    }

    // Runs the source; returns the messages joined by "|" or "ERROR: ..." text.
    QString run(const QString &source)
    {
        output.clear();
        engine.setSourceCode(source);
        if (!engine.execute()) {
            if (engine.lastRunHalted())
                return QStringLiteral("HALTED");
            return QStringLiteral("ERROR: ") + engine.lastError();
        }
        return output.join(QLatin1Char('|'));
    }
};

// A paced hook that asks for a pause on its second call and, once paused,
// notes the line and halts the script.
inline void pauseOnSecondTurnThenHalt(CapturingScripter &s, int &calls, int &pausedAt)
{
    s.engine.setDebugHook([&s, &calls, &pausedAt] {
        if (s.engine.isPaused()) {
            pausedAt = s.engine.currentLine();
            s.engine.halt();
        } else if (++calls == 2) {
            s.engine.setPaused(true);
        }
    }, TPascalScripter::HookPace::Paced);
}

// One thread waits until another raises the signal. A wait gives up after
// its timeout, a safety net only: a signal that never comes fails the test
// instead of hanging it.
class TestSignal
{
public:
    void raise()
    {
        {
            std::lock_guard lock(m_mutex);
            m_raised = true;
        }
        m_wake.notify_all();
    }
    // True when the signal came within the timeout.
    bool wait(std::chrono::milliseconds timeout = std::chrono::seconds(10))
    {
        std::unique_lock lock(m_mutex);
        return m_wake.wait_for(lock, timeout, [this] { return m_raised; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_raised = false;
};
