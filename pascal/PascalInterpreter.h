#pragma once
#include "pascal/PascalAst.h"
#include "pascal/PascalCompiler.h"
#include "pascal/PascalError.h"
#include "pascal/PascalIntegerOps.h"
#include "pascal/PascalLibrary.h"
#include "pascal/PascalPaceClock.h"

#include <QList>
#include <QSet>

#include <atomic>
#include <functional>
#include <random>

struct PFrame
{
    PValue *vars = nullptr;
    PFrame *outer = nullptr;  // static link: the frame of the enclosing routine
    PRoutine *routine = nullptr;
    PFrame *caller = nullptr; // dynamic link, so that every live frame can be visited
};

// Host side of the dialogs a script can open; the engine itself shows nothing.
struct PascalUi
{
    std::function<void(const QString &)> showMessage;
    // message, dialog kind (mtWarning 0 .. mtCustom 4), buttons (mbYes 0 ..), result (mrOk 1 ..)
    std::function<int(const QString &, int, const QList<int> &)> messageDlg;
};

struct PascalLimits
{
    int maxCallDepth = 1000;
    qint64 maxStackBytes = 3 * 1024 * 1024;
    qint64 maxStringLength = 32 * 1024 * 1024; // characters of one string
    qint64 maxArrayItems = 1024 * 1024;         // elements of one array or string list
    qint64 maxTotalBytes = 512LL * 1024 * 1024; // everything a run holds: strings, arrays, lists
    // The script and its units, in bytes of their files (UTF-8). Compiling
    // takes up to about two hundred times the source in memory (two nodes
    // and two tokens for each "+1" of a long sum), so the script and all its
    // units together stay well inside maxTotalBytes.
    qint64 maxScriptBytes = 512 * 1024;
    qint64 maxUnitBytes = 256 * 1024;  // one unit file
    qint64 maxUnitsBytes = 512 * 1024; // all unit files of one compilation
};

// Runs a compiled script tree. Also carries the debugger's state machine:
// the statement hook checks breakpoints, stepping and pause requests.
class PascalInterpreter
{
public:
    enum class Flow { Normal, Break, Continue, Exit };
    enum class StepMode { Run, StepOver, TraceInto, RunToReturn };

    explicit PascalInterpreter(PascalUi &ui);

    // Runs the main block of the program; throws PascalRuntimeError or PascalHalt.
    void run(PProgram &program);
    // Constant folding during compilation (no frame needed).
    PValue evalConst(PNode *n) { return eval(n); }
    // Evaluates a compiled expression in the scope of the paused statement.
    PValue evaluatePaused(PNode *n);

    bool isRunning() const { return m_running; }
    PRoutine *currentRoutine() const { return m_frame ? m_frame->routine : nullptr; }
    PNode *currentStatement() const { return m_current; }

    // Debugger state machine (see TPascalScripter for the host's view).
    void requestHalt();
    // A host routine that waits (a download) ends its wait when this turns true.
    bool haltRequested() const { return m_halt.load(std::memory_order_relaxed); }
    void setPaused(bool paused);
    bool isPaused() const { return m_paused; }
    void setStepMode(StepMode mode);
    void setRunToInstruction(int instr);
    void setBreakpoints(const QSet<int> &instrs);
    // everyStatement false: the hook only needs a regular turn (a host that
    // processes its messages there), so it is called every few milliseconds
    // of running script instead of before every statement.
    void setHook(std::function<void()> hook, bool everyStatement = true);
    std::function<void(bool)> onPausedChanged;
    std::function<void(bool)> onRunningChanged;

    // Checks used by libraries.
    void checkString(qint64 length);
    void checkItems(qint64 count);
    // Every routine that creates text or items reports the bytes it made;
    // now and then the run's live memory is measured against maxTotalBytes.
    void noteAllocation(qint64 bytes)
    {
        m_growth += bytes;
        if (m_growth >= m_measureAt)
            measureMemory(0);
    }
    // Before `bytes` more are made: a large block is measured against the
    // budget at once, a small one only noted.
    void reserveMemory(qint64 bytes);
    // Bytes held by the variables of every live frame (shared data once).
    qint64 liveBytes() const;
    // Between two pieces of one long copy or join: a stop is served and a
    // paced host gets its turn there, as between the statements of a loop.
    void copyTurn()
    {
        // pieces are few and large: a stop is served at the next one
        if (m_checks.load(std::memory_order_relaxed) || turnDue())
            turnSlow(nullptr);
    }
    // Bytes the host keeps on the script's behalf (texts handed to it);
    // every measurement counts them with the run's own.
    std::function<qint64()> hostBytes;
    // Ends the statement with a run-time error of the given exception class.
    [[noreturn]] void fail(const QString &message, const QString &className = QString()) const;

    PascalUi &ui() { return m_ui; }
    PascalLimits limits;
    std::mt19937 random{5489u};

private:
    friend struct PCallGuard;
    PValue eval(PNode *n);
    const PValue &evalRef(PNode *n, PValue &tmp);
    // Integer shortcuts (PascalFastPaths.cpp): the value of an integer
    // expression in machine integers, or false when the general rules must
    // decide. The shapes of hot loops are read here without a call.
    bool tryInt(PNode *n, qint64 &out);
    // a variable or literal inline, anything else through intOther
    [[gnu::always_inline]] bool intLeaf(PNode *n, qint64 &out)
    {
        const PValue *v;
        if (n->kind == PK::Literal)
            v = &n->value;
        else if (!(v = varPtr(n)))
            return intOther(n, out);
        if (v->type() != PValue::Int)
            return false;
        out = v->rawInt();
        return true;
    }
    // nested operators and pure library routines; other calls and the like
    // go to the general rules without a look
    bool intOther(PNode *n, qint64 &out)
    {
        if (n->kind == PK::Binary)
            return tryInt(n, out);
        if (n->kind == PK::NativeCall && n->native->pure)
            return tryIntPure(n, out);
        return false;
    }
    [[gnu::noinline]] bool tryIntPure(PNode *n, qint64 &out);
    // ... and one operator on two of those
    [[gnu::always_inline]] bool intOperand(PNode *n, qint64 &out)
    {
        if (n->kind == PK::Binary) {
            qint64 x, y;
            return intLeaf(n->a, x) && intLeaf(n->b, y) && PIntOps::operation(n->op, x, y, out);
        }
        return intLeaf(n, out);
    }
    [[gnu::always_inline]] bool condition(PNode *n)
    {
        if (n->kind == PK::Literal && n->value.type() == PValue::Bool)
            return n->value.rawInt() != 0; // while True do
        if (n->kind == PK::Binary) {
            qint64 x, y;
            bool r;
            if (intOperand(n->a, x) && intOperand(n->b, y) && PIntOps::comparison(n->op, x, y, r))
                return r;
        }
        return conditionSlow(n);
    }
    [[gnu::noinline]] bool conditionSlow(PNode *n);
    static bool isVariable(const PNode *n)
    {
        static_assert(int(PK::RefOuter) - int(PK::Local) == 4, "the variable kinds stand together");
        return n->kind >= PK::Local && n->kind <= PK::RefOuter;
    }
    // a literal or a variable: read in place, without side effects
    static bool isPlain(const PNode *n) { return n->kind == PK::Literal || isVariable(n); }
    // rare cases kept out of eval, whose stack frame stays small
    [[gnu::noinline]] PValue evalIndexedProp(PNode *n);
    [[gnu::noinline]] PValue evalIndex(PNode *n);
    [[gnu::noinline]] PValue evalArrayLit(PNode *n);
    Flow exec(PNode *n);
    // exec for the statements of loops and branches: an assignment runs
    // here, without the call and dispatch of exec, the rest goes there
    [[gnu::always_inline]] Flow execInline(PNode *n)
    {
        if (n->kind != PK::Assign)
            return exec(n);
        if (n->instr >= 0) {
            m_current = n;
            if (hookDue())
                statementHook(n);
        }
        execAssign(n);
        return Flow::Normal;
    }
    [[gnu::always_inline]] void execAssign(PNode *n)
    {
        if (PValue *p = varPtr(n->a)) {
            if (p->type() == PValue::Int) {
                qint64 r;
                if (intOperand(n->b, r)) {
                    p->setRawInt(r);
                    return;
                }
            } else if (n->flag == AssignAppend && p->isString() && appendInPlace(n, p)) {
                return;
            }
        }
        assignGeneral(n);
    }
    // statements kept out of exec, whose stack frame stays small
    [[gnu::noinline]] Flow execCase(PNode *n);
    [[gnu::noinline]] Flow execFor(PNode *n);
    [[gnu::noinline]] Flow execWhile(PNode *n);
    [[gnu::noinline]] Flow execRepeat(PNode *n);
    [[noreturn, gnu::noinline]] void execRaise(PNode *n);
    [[gnu::noinline]] Flow execWith(PNode *n);
    [[gnu::noinline]] void assignGeneral(PNode *n);
    [[gnu::noinline]] void execExpression(PNode *n);
    [[gnu::noinline]] void execExitValue(PNode *n);
    Flow execList(const std::vector<PNode *> &list);
    // The storage of the variable a node names, null for any other node.
    // Every read and write of a variable finds its place here. Tests in a
    // row rather than a switch, the common kinds first: a jump table costs
    // the hot loops an indirect jump per operand.
    [[gnu::always_inline]] PValue *varPtr(PNode *n)
    {
        if (n->kind == PK::Local)
            return &m_frame->vars[n->slot];
        if (n->kind == PK::Global)
            return &m_globals->vars[n->slot];
        if (isVariable(n)) [[unlikely]]
            return varPtrSlow(n);
        return nullptr;
    }
    // variables of enclosing routines and var parameters
    [[gnu::noinline]] PValue *varPtrSlow(PNode *n);
    void assign(PNode *lhs, const PValue &v);
    PValue callRoutine(PNode *n);
    PValue callNative(PNode *n);
    [[gnu::noinline]] PValue callNativeMany(PNode *n);
    PValue invokeNative(const PNative *f, PValue **args, int argc);
    PValue memberGet(PNode *n);
    PValue memberCall(PNode *n, PObject *obj, std::vector<PNode *> &args);
    PValue withMember(PNode *n, const PValue *assignValue);
    PValue index(const PValue &base, PNode *n);
    PValue indexValue(const PValue &base, const PValue *args, int argc);
    PValue propertyGet(PObject *o, int atom, const QString &name, const PValue *args, int argc);
    void propertySet(PObject *o, int atom, const QString &name, const PValue *args, int argc, const PValue &v);
    PObject *objectOf(const PValue &v, const PNode *n) const;
    Flow tryExcept(PNode *n);
    bool appendInPlace(PNode *n, PValue *target);
    Flow tryFinally(PNode *n);
    // Whether the statement about to run must go through statementHook:
    // while debugging or halting. One flag read.
    bool hookDue() { return m_checks.load(std::memory_order_relaxed); }
    // At the head of every further round of a loop, on a call of a script
    // routine and between the pieces of a long copy: whether turnSlow is
    // due. Only a countdown, as cheap as the flag: it runs out now and then
    // to read the pace clock (paceTurn) or to see the flag, and is kept run
    // out while the flag is up, so that each loop head is then checked.
    // Straight statements between two such places are few and need not
    // count, and no thread raises anything.
    bool turnDue() { return --m_paceCountdown < 0; }
    [[gnu::noinline]] void turnSlow(PNode *head);
    void statementHook(PNode *n);
    void pollHost();
    // Reads the pace clock and calls the paced hook when its time has come;
    // answers the count to the next reading.
    [[gnu::noinline]] int paceTurn();
    void startPacing();
    void evaluationStep();
    void updateChecks();
    void measureMemory(qint64 extra);
    PascalRuntimeError outOfMemory() const;

    PValue binary(PTok op, const PValue &a, const PValue &b);
    PValue unary(PTok op, const PValue &a);
    bool inSet(const PValue &v, PNode *n);

    PascalUi &m_ui;
    PFrame *m_frame = nullptr;
    PFrame *m_globals = nullptr;
    PNode *m_current = nullptr;
    int m_depth = 0;
    const char *m_stackBase = nullptr;
    std::atomic<bool> m_running{false};
    std::vector<PascalRuntimeError> m_handling; // exceptions being handled (for `raise;`)
    static constexpr qint64 MemoryMeasureStep = 8 * 1024 * 1024;
    qint64 m_growth = 0; // bytes reported since the last measurement
    qint64 m_measureAt = MemoryMeasureStep;

    // debugger
    std::atomic<bool> m_checks{false}; // every statement must be checked (debugging, a halt)
    bool m_hookEveryStatement = true;
    std::atomic<bool> m_halt{false};
    bool m_paused = false;
    bool m_pauseRequested = false;
    bool m_evaluating = false;
    qint64 m_evalSteps = 0;
    StepMode m_mode = StepMode::Run;
    int m_stepDepth = 0;
    int m_runTo = -1;
    QSet<int> m_breakpoints;
    std::function<void()> m_hook;

    // The paced hook's clock. Loop rounds, calls and copy pieces count
    // m_paceCountdown down; at zero the clock is read (paceTurn), and the
    // hook is called when its time has come.
    PascalPaceClock m_pace;
    int m_paceCountdown = 0;    // loop rounds, calls and copy pieces (see turnDue)
    int m_checkedCountdown = 0; // checked statements, while every one is checked
};

int pascalCompare(const PValue &a, const PValue &b, bool &comparable);
