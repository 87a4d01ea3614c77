// The debugger half of the interpreter: the state machine that the
// statement hook runs (pause, stepping, breakpoints, run to line, halt).
#include "pascal/PascalInterpreter.h"


void PascalInterpreter::updateChecks()
{
    const bool full = m_halt || m_pauseRequested || m_mode != StepMode::Run || m_runTo >= 0 || !m_breakpoints.isEmpty()
                      || m_evaluating || (m_hook && m_hookEveryStatement);
    m_checks.store(full, std::memory_order_relaxed);
}

// A run with a paced hook counts down to the next reading of the clock;
// its first turn comes at once.
void PascalInterpreter::startPacing()
{
    m_pace.start(m_running && m_hook && !m_hookEveryStatement);
    m_paceCountdown = 0;
    m_checkedCountdown = 0;
}

void PascalInterpreter::requestHalt()
{
    m_halt = true;
    m_checks = true;
}

// The countdown ran out at a loop head (head), a call or a piece of a
// copy (nullptr). Every further round of a for or while loop passes its
// head again, so stepping and breakpoints see the loop line as the
// debugger user expects. Pauses, steps and breakpoints wait for the next
// statement, where the debugger can show where the script stands; a host
// that is called before every statement sees no more calls than statements.
void PascalInterpreter::turnSlow(PNode *head)
{
    if (m_checks.load(std::memory_order_relaxed)) {
        // debugging or a halt: every loop head is a statement to check
        m_paceCountdown = 0;
        if (head) {
            m_current = head;
            statementHook(head);
        } else if (m_halt) {
            throw PascalHalt{};
        }
        return;
    }
    const int next = paceTurn();
    // a pause the hook asked for stops at the next loop head already
    m_paceCountdown = m_checks.load(std::memory_order_relaxed) ? 0 : next;
}

// The paced hook while every statement is checked: counted by statements,
// as the loop heads' countdown is kept run out then.
void PascalInterpreter::pollHost()
{
    if (m_checkedCountdown-- > 0)
        return;
    m_checkedCountdown = paceTurn();
}

int PascalInterpreter::paceTurn()
{
    int countdown = 0;
    if (!m_pace.turnDue(countdown) || !m_hook)
        return countdown;
    m_hook();
    if (m_halt)
        throw PascalHalt{};
    m_pace.hookReturned();
    return countdown;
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
    m_hook = std::move(hook);
    m_hookEveryStatement = everyStatement;
    updateChecks();
    startPacing(); // a hook changed during a run keeps or gets its pace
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
    // while statements are checked, loop heads are checked too
    m_paceCountdown = 0;
    // The host's hook runs first, so a pause it requests stops at this statement.
    if (m_hook && m_hookEveryStatement)
        m_hook();
    else
        pollHost();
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
