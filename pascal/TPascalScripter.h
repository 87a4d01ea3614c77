#pragma once
#include "core/Checked.h"
#include "pascal/PascalCompiler.h"
#include "pascal/PascalError.h"
#include "pascal/PascalHostObject.h"
#include "pascal/PascalInterpreter.h"
#include "pascal/PascalLibrary.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

// An expression the debugger shows in its watch list.
struct PascalWatch
{
    enum State { NotEvaluated, Evaluated, CompileError, RuntimeError };
    QString expression;
    State state = NotEvaluated;
    PValue value;
    int typeCode = 0;

    // The row text of the watch list ("expr: value", "(not evaluated)", ...).
    QString displayText(bool running) const;
};

// The script engine as the host sees it: source, compile, run, halt, the
// debugger state machine, host routines, constants and objects.
//
// Everything runs on the calling thread. execute() returns only when the
// script has ended or was halted. While a script is paused the engine keeps
// calling the debug hook; the host processes its window messages there, and
// the commands it gives from inside the hook (execute() to continue, the
// debug... steps, halt()) change the state and end the wait. Only halt() may
// also be called from another thread.
class TPascalScripter
{
public:
    enum class EvalResult { NotRunning, Ok, CompileError, RuntimeError };
    enum class ArgKind { Any, Integer, Double, String, Boolean };

    TPascalScripter();
    ~TPascalScripter();
    TPascalScripter(const TPascalScripter &) = delete;
    TPascalScripter &operator=(const TPascalScripter &) = delete;

    // --- host interface
    PascalLibrary &library() { return m_lib; }
    PascalUi &ui() { return m_ui; }
    PascalLimits &limits() { return m_interp.limits; }
    // What the host keeps of the scripts' texts, counted against maxTotalBytes.
    void setHostBytes(std::function<qint64()> bytes) { m_interp.hostBytes = std::move(bytes); }
    // A routine with fixed arguments; `kinds` converts the by-value arguments
    // before the call (a failed conversion ends the run); varArgs lists the
    // positions of by-reference arguments.
    void defineRoutine(const QString &name, const QList<ArgKind> &kinds, bool hasResult, PNativeFn fn,
                       const QList<int> &varArgs = {});
    void defineConstant(const QString &name, const PValue &value);
    void defineObject(const QString &name, std::shared_ptr<PascalHostObject> object);

    // --- source and compilation
    // `fileName` names the script in messages about it as a whole (empty
    // for a text of no file).
    void setSourceCode(const QString &source, const QString &fileName = QString());
    // Folders searched for the script units (".psc") a script uses, in order.
    void setLibraryPaths(const QStringList &folders);
    bool isCompiled() const { return m_compiled; }
    // Compiles when needed. On failure the compile-error callback runs first,
    // then false is returned and lastError() holds
    // "message.", line break, "Source position: row,column".
    bool compile();
    const PascalCompileError &lastCompileError() const { return m_compileError; }
    QString lastError() const { return m_lastError; }
    int lastErrorLine() const { return m_lastErrorLine; }
    // Exception class of the error that ended the last run ("Exception" when
    // it had none of its own), empty after a run without error.
    QString lastErrorClass() const { return m_lastErrorClass; }
    bool lastRunHalted() const { return m_halted; }

    // --- running
    // Runs the script from its start on the calling thread and returns when
    // it has ended or was halted. While a script runs (paused), only resumes.
    bool execute();
    bool isRunning() const { return m_interp.isRunning(); }
    bool isPaused() const { return m_interp.isPaused(); }
    void setPaused(bool paused);
    // Ends any running script, also from the debug hook or another thread.
    void halt();

    // --- debugger
    void debugTraceIntoLine();
    void debugStepOverLine();
    void debugRunUntilReturn();
    void debugRunToLine(int line);
    // Toggles the breakpoint of a line (from 1): the line's first instruction, or -1 without code.
    int debugToggleBreakpoint(int line);
    bool hasBreakpoint(int line) const;
    void clearBreakpoints();
    const std::vector<PInstruction> &instructions() const { return m_instructions; }
    int currentInstruction() const;
    // Line (from 1) of the current statement; in a unit's code its line in the unit's file.
    int currentLine() const;
    // The file of the unit whose code runs now, empty while the script's own code runs.
    QString currentUnitFile() const;
    // The unit file of the statement that ended the last run with an error, empty for the script itself.
    QString lastErrorUnitFile() const { return m_lastErrorUnitFile; }
    QString unitFile(int unit) const;
    // An expression in the scope of the paused statement: how it ended, and
    // its value (whose typeCode() the debugger shows) or the German reason.
    struct Evaluation
    {
        EvalResult result;
        Checked<PValue> value;
    };
    Evaluation evaluate(const QString &expression);
    QList<PascalWatch> &watches() { return m_watches; }
    void addWatch(const QString &expression);
    void evaluateWatches();
    static QString valueText(const PValue &value);
    // Names a script can use: the libraries' and the host's, then the
    // compiled script's own constants, variables and routines.
    QStringList completionNames() const;

    // --- notifications
    // EveryStatement: the hook runs before every statement. Paced: while the
    // script runs unpaused and nothing is being debugged (no breakpoint, no
    // step, no pause asked for), the hook only gets a regular turn, every few
    // milliseconds; so a host that merely keeps its window responsive costs
    // the script next to nothing. While paused the hook runs over and over
    // either way.
    enum class HookPace { EveryStatement, Paced };
    void setDebugHook(std::function<void()> hook, HookPace pace = HookPace::EveryStatement);
    // The hook set last and its pace, so a host can put back the one it replaced.
    std::function<void()> debugHook() const { return m_hook; }
    HookPace debugHookPace() const { return m_hookPace; }
    std::function<void()> onRunningChanged;
    std::function<void()> onPauseChanged;
    std::function<void(const QString &message, int row, int col)> onCompileError;

private:
    void stepLine(PascalInterpreter::StepMode mode);
    int firstInstructionOnLine(int line) const;
    bool failCompile(const PascalCompileError &e);

    PascalLibrary m_lib;
    PascalUi m_ui;
    PascalInterpreter m_interp;
    std::unique_ptr<PProgram> m_program;
    std::vector<PInstruction> m_instructions;
    QString m_source;
    QString m_sourceFile;
    bool m_compiled = false;
    PascalCompileError m_compileError;
    QString m_lastError;
    int m_lastErrorLine = 0;
    QString m_lastErrorClass;
    QString m_lastErrorUnitFile;
    QStringList m_libraryPaths;
    bool m_halted = false;
    QSet<int> m_breakpoints;
    QList<PascalWatch> m_watches;
    std::function<void()> m_hook;
    HookPace m_hookPace = HookPace::EveryStatement;
};
