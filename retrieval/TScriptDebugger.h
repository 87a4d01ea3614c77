#pragma once
#include "pascal/TPascalScripter.h"

#include <QObject>
#include <QString>

#include <functional>

class QAction;
class QTimer;
class QsciScintilla;
class TPascalScripter;
class TWatchViewer;

// The debugger of the script window: couples the script engine to the
// editor. It compiles the editor text, mirrors breakpoints and the lines
// that hold code as editor markers, shows the execution point, keeps the
// run and step actions in step with the engine's state and keeps the window
// responsive while a script runs or waits paused (the engine calls back
// before every statement and over and over while paused).
//
// Editor lines count from 0, engine lines from 1.
class TScriptDebugger : public QObject
{
    Q_OBJECT
public:
    // Markers of the editor's symbol margin.
    // Markers of higher numbers are drawn on top: a breakpoint over the code
    // mark, the execution point over a breakpoint line.
    enum Marker { ExecutableMarker = 0, BreakpointMarker = 1, BreakpointLineMarker = 2, ActiveLineMarker = 3 };

    // The engine must outlive the hook: call UnhookEngine before the engine
    // goes when this object lives on, and before this object goes when the
    // engine lives on (the destructor does not touch the engine, which a
    // window usually frees first).
    TScriptDebugger(QObject *parent, TPascalScripter &engine, QsciScintilla *editor, TWatchViewer *watches);
    ~TScriptDebugger() override;

    TPascalScripter &Engine() const { return m_engine; }

    // Compile errors reach the message box only while true (false until the
    // window is shown and during a value hint).
    bool ShowErrors = false;
    // The editor text changed since the last CompileScript.
    bool SourceChanged = false;
    // The next ShowExecutionPoint refreshes the watch list.
    bool RefreshWatchesPending = false;

    // Runs at the start of every CompileScript (the window forgets there that
    // the script asked for its results).
    std::function<void()> OnCompile;
    // Whether the watch panel is shown; watches are refreshed only then.
    std::function<bool()> WatchPanelVisible;
    // The folders searched for script units, asked before every compilation.
    std::function<QStringList()> LibraryPaths;
    // The file of the script in the editor, named when the script as a whole
    // is refused (too large); empty for a text of no file.
    std::function<QString()> ScriptFile;

    // --- actions (created here, no shortcuts; the window shows them in its
    // tool bars). ActionAllRun is enabled here; its command belongs to the
    // window, which calls RunStep.
    QAction *ActionAllRun = nullptr;
    QAction *ActionAllPause = nullptr;
    QAction *ActionAllStop = nullptr;
    QAction *ActionScriptShowExec = nullptr;
    QAction *ActionScriptReset = nullptr;
    QAction *ActionScriptStepOver = nullptr;
    QAction *ActionScriptTraceInto = nullptr;
    QAction *ActionScriptReturn = nullptr;
    QAction *ActionScriptRunTo = nullptr;
    QAction *ActionScriptToggleBreak = nullptr;

    // --- engine coupling
    void HookEngine();
    void UnhookEngine();
    void EngineNotify();
    void EngineCompileError(const QString &message, int row, int column);

    // The text of the error box for a compile or run error: the message and,
    // for a known line (counted from 1), "Zeile <n> des Skripts".
    static QString ErrorWithLine(const QString &message, int row, const QString &unitFile = QString());

    // Whether the window may close: while a script runs the user is asked
    // ("&Ja" halts it); otherwise the engine is halted (no effect) and the
    // answer is yes.
    bool CloseQuery();

    // --- compiling and the run step
    // Hands the editor text to the engine and compiles it; false (with the
    // engine's lastError()) when the text does not compile.
    bool CompileScript();
    // False when the command must end (restart refused or the text does not
    // compile).
    bool CheckSourceChanged();
    // The run step shared by "Run" and every chain step: the source check,
    // then the engine leaves the paused state and runs (only resumes while a
    // script is running). False when the step ended before running or the
    // script failed; the engine's lastError() says why.
    bool RunStep();

    void UpdateDebugActions();
    void ShowExecutionPoint();
    void RestoreBreakpoints();
    void MarkExecutableLine(int instruction);
    void ToggleBreakpoint(int line);
    // The editor line shown as execution point, -1 for none.
    int ActiveLine() const { return m_activeLine; }
    // While the execution point lies in a script unit, a read-only window
    // shows the unit's text with that line; hidden otherwise.
    QsciScintilla *UnitView() const { return m_unitView; }
    QString UnitViewFile() const { return m_unitViewFile; }
    int UnitViewLine() const { return m_unitViewLine; }
    bool HasBreakpointMark(int line) const;
    bool HasExecutableMark(int line) const;

    // --- commands
    void ActionAllPauseExecute();
    void ActionAllStopExecute();
    void ActionScriptStepOverExecute();
    void ActionScriptTraceIntoExecute();
    void ActionScriptReturnExecute();
    void ActionScriptRunToExecute();
    void ActionScriptResetExecute();
    void ActionScriptShowExecExecute();
    void ActionScriptToggleBreakExecute();
    // A click in the margin of an editor line.
    void memScriptGutterClick(int line);

    // The value hint for a token: "value = <value><suffix>", empty when the
    // token gives no value (no script paused, not an expression).
    QString HintForToken(const QString &token);
    // The suffix of a value hint for a value's variant type code.
    static QString HintSuffix(int typeCode);

private:
    void createActions();
    void setActiveLine(int line);
    void showUnitLine(const QString &file, int line);
    void stepCommand(bool traceInto);
    void debugHook();
    void stateChanged();
    // Shows why a run started here failed (not a halt, not a compile error,
    // which its own handler showed).
    void reportRunFailure();

    TPascalScripter &m_engine;
    QsciScintilla *m_editor;
    TWatchViewer *m_watches;
    int m_activeLine = -1;
    bool m_hooked = false;
    qint64 m_lastEvents = 0;
    QTimer *m_wake = nullptr;
    QsciScintilla *m_unitView = nullptr;
    QString m_unitViewFile;
    int m_unitViewLine = -1;
    std::function<void()> m_oldDebugHook;
    TPascalScripter::HookPace m_oldDebugHookPace = TPascalScripter::HookPace::EveryStatement;
    std::function<void()> m_oldRunningChanged;
    std::function<void()> m_oldPauseChanged;
    std::function<void(const QString &, int, int)> m_oldCompileError;
};
