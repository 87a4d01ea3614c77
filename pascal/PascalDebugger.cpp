// The debugger half of the interpreter: the state machine that the
// statement hook runs (pause, stepping, breakpoints, run to line, halt).
#include "pascal/PascalInterpreter.h"

#include <chrono>

namespace {
// A paced hook is called about this often while the script runs.
constexpr std::chrono::milliseconds PollInterval{5};
} // namespace

void PascalInterpreter::updateChecks()
{
    const bool full = m_halt || m_pauseRequested || m_mode != StepMode::Run || m_runTo >= 0 || !m_breakpoints.isEmpty()
                      || m_evaluating || (m_hook && m_hookEveryStatement);
    m_fullChecks.store(full, std::memory_order_relaxed);
    m_checks.store(full || m_pollDue.load(std::memory_order_relaxed), std::memory_order_relaxed);
}

// While a run has a paced hook, a ticker raises m_pollDue every
// PollInterval; statements read only m_checks, whatever the pace.
void PascalInterpreter::startTicker()
{
    m_ticker.stop();
    if (!m_running || !m_hook || m_hookEveryStatement)
        return;
    m_pollDue = true; // the first turn comes at once
    m_checks = true;
    m_ticker.start(PollInterval, [this] {
        m_pollDue.store(true, std::memory_order_relaxed);
        m_checks.store(true, std::memory_order_relaxed);
    });
}

void PascalInterpreter::requestHalt()
{
    m_halt = true;
    m_fullChecks = true;
    m_checks = true;
}

void PascalInterpreter::pollHost()
{
    // A flag raised again right after this is only seen at the next tick:
    // a turn comes at most one interval late, never gets lost for good.
    const bool due = m_pollDue.exchange(false, std::memory_order_relaxed);
    m_checks.store(m_fullChecks.load(std::memory_order_relaxed), std::memory_order_relaxed);
    if (!due || !m_hook)
        return;
    m_hook();
    if (m_halt)
        throw PascalHalt{};
}

// Pauses, steps and breakpoints wait for the next statement, where the
// debugger can show where the script stands; a host that is called before
// every statement sees no more calls than statements.
void PascalInterpreter::copyTurnSlow()
{
    if (m_halt)
        throw PascalHalt{};
    if (!m_running || m_evaluating || !m_hook || m_hookEveryStatement)
        return;
    pollHost();
}

void PascalInterpreter::setPaused(bool paused)
{
    if (!m_running) {
        // a pause before the start stops at the first statement
        m_pauseRequested = paused;
        updateChecks();
        return;
    }
    if (paused) {
        m_pauseRequested = true;
    } else {
        m_pauseRequested = false;
        m_paused = false;
    }
    updateChecks();
}

void PascalInterpreter::setStepMode(StepMode mode)
{
    m_mode = mode;
    m_stepDepth = m_depth;
    updateChecks();
}

void PascalInterpreter::setRunToInstruction(int instr)
{
    m_runTo = instr;
    updateChecks();
}

void PascalInterpreter::setBreakpoints(const QSet<int> &instrs)
{
    m_breakpoints = instrs;
    updateChecks();
}

void PascalInterpreter::setHook(std::function<void()> hook, bool everyStatement)
{
    m_ticker.stop();
    m_hook = std::move(hook);
    m_hookEveryStatement = everyStatement;
    m_pollDue = false;
    updateChecks();
    startTicker(); // a hook changed during a run keeps or gets its pace
}

void PascalInterpreter::loopStatement(PNode *n)
{
    // Every further round of a for or while loop passes its head again, so
    // stepping and breakpoints see the loop line as the debugger user expects.
    m_current = n;
    statementHook(n);
}

void PascalInterpreter::evaluationStep()
{
    // A watch or value hint runs inside the paused script, where the host's
    // hook is not called; an endless loop there must not hang the host.
    if (++m_evalSteps > 1000000)
        fail(QStringLiteral("Auswertung abgebrochen: zu viele Schritte"));
}

void PascalInterpreter::statementHook(PNode *n)
{
    if (m_halt)
        throw PascalHalt{};
    if (m_evaluating) {
        evaluationStep();
        return;
    }
    if (!m_fullChecks.load(std::memory_order_relaxed)) {
        pollHost(); // only a paced hook is set
        return;
    }
    // The host's hook runs first, so a pause it requests stops at this statement.
    if (m_hook) {
        if (m_hookEveryStatement)
            m_hook();
        else
            pollHost();
    }
    if (m_halt)
        throw PascalHalt{};
    bool stop = m_pauseRequested;
    switch (m_mode) {
    case StepMode::Run: break;
    case StepMode::TraceInto: stop = true; break;
    case StepMode::StepOver: stop = stop || m_depth <= m_stepDepth; break;
    case StepMode::RunToReturn: stop = stop || m_depth < m_stepDepth; break;
    }
    if (m_runTo >= 0 && m_runTo == n->instr)
        stop = true;
    if (!stop && m_breakpoints.contains(n->instr))
        stop = true;
    if (!stop)
        return;
    m_pauseRequested = false;
    m_mode = StepMode::Run;
    if (m_runTo == n->instr)
        m_runTo = -1;
    m_paused = true;
    updateChecks();
    if (onPausedChanged)
        onPausedChanged(true);
    // The host processes its messages in the hook; commands given there
    // (step, run, halt) end the wait by clearing the paused state.
    while (m_paused && !m_halt) {
        if (m_hook)
            m_hook();
        else
            break; // nobody can resume: do not hang
    }
    m_paused = false;
    if (onPausedChanged)
        onPausedChanged(false);
    if (m_halt)
        throw PascalHalt{};
    updateChecks();
}
