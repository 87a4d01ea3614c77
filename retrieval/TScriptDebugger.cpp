/*
 * Couples a Pascal script engine to the script editor: it owns the debugger actions, keeps their
 * enabled state in line with the engine's running and paused flags, and mirrors the execution
 * point, breakpoints and executable lines as Scintilla markers. HookEngine swaps its own callbacks
 * into the engine and saves the previous ones for UnhookEngine to restore, so the two calls go in
 * pairs. Running and stepping first pass through CheckSourceChanged, which recompiles a changed
 * text when nothing runs. While a script runs, the debug hook turns the Qt event loop, so action
 * handlers run nested inside the engine's execution. A line in a unit is shown in a separate
 * read-only tool window.
 */
#include "retrieval/TScriptDebugger.h"

#include "core/IMessageBox.h"
#include "pascal/PascalUnitLoader.h"
#include "pascal/TPascalScripter.h"
#include "retrieval/ScriptHostRoutines.h"
#include "retrieval/TWatchViewer.h"

#include <QAction>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <QVariant>

#include <Qsci/qsciscintilla.h>

namespace {
// Answers of the message box: the position of the pressed button.
constexpr int AnswerYes = 1;
constexpr int AnswerNo = 2;

// While a script runs unpaused the window gets its messages at this pace, so
// that "Pause" and "Stop" work without slowing the script down.
constexpr qint64 EventIntervalMs = 25;
// While paused, a timer wakes the wait now and then, so that a halt from
// another thread is noticed even when no message comes.
constexpr int WakeIntervalMs = 100;

// CR LF is replaced before lone CR, so it becomes one LF and not two, and the engine's line
// numbers match the editor's.
QString editorSource(const QsciScintilla *editor)
{
    QString text = editor->text();
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}
}

TScriptDebugger::TScriptDebugger(QObject *parent, TPascalScripter &engine, QsciScintilla *editor,
                                 TWatchViewer *watches)
    : QObject(parent)
    , m_engine(engine)
    , m_editor(editor)
    , m_watches(watches)
    , m_wake(new QTimer(this))
{
    // Only the interval is set here; EngineNotify starts the timer while paused, and stateChanged
    // stops it once the pause ends.
    m_wake->setInterval(WakeIntervalMs);
    createActions();
}

TScriptDebugger::~TScriptDebugger() = default;

void TScriptDebugger::createActions()
{
    // A null handler leaves the action unconnected; ActionAllRun is made that way, so this class
    // does nothing when it is triggered.
    auto make = [this](const char *name, const QString &caption, void (TScriptDebugger::*handler)()) {
        auto *action = new QAction(caption, this);
        action->setObjectName(QString::fromLatin1(name));
        if (handler)
            connect(action, &QAction::triggered, this, handler);
        return action;
    };
    ActionAllRun = make("ActionAllRun", QStringLiteral("Run"), nullptr);
    ActionAllPause = make("ActionAllPause", QStringLiteral("Pause"), &TScriptDebugger::ActionAllPauseExecute);
    ActionAllStop = make("ActionAllStop", QStringLiteral("Stop"), &TScriptDebugger::ActionAllStopExecute);
    ActionScriptShowExec = make("ActionScriptShowExec", QStringLiteral("ShowExec"),
                                &TScriptDebugger::ActionScriptShowExecExecute);
    ActionScriptReset = make("ActionScriptReset", QStringLiteral("Reset"), &TScriptDebugger::ActionScriptResetExecute);
    ActionScriptStepOver = make("ActionScriptStepOver", QStringLiteral("Ganze Routine"),
                                &TScriptDebugger::ActionScriptStepOverExecute);
    ActionScriptTraceInto = make("ActionScriptTraceInto", QStringLiteral("TraceInto"),
                                 &TScriptDebugger::ActionScriptTraceIntoExecute);
    ActionScriptReturn = make("ActionScriptReturn", QStringLiteral("Return"),
                              &TScriptDebugger::ActionScriptReturnExecute);
    ActionScriptRunTo = make("ActionScriptRunTo", QStringLiteral("RunTo"), &TScriptDebugger::ActionScriptRunToExecute);
    ActionScriptToggleBreak = make("ActionScriptToggleBreak", QStringLiteral("ToggleBreak"),
                                   &TScriptDebugger::ActionScriptToggleBreakExecute);
    // Sets the enabled states from the engine's current state right away.
    UpdateDebugActions();
}

// --- engine coupling

void TScriptDebugger::HookEngine()
{
    // A second HookEngine before UnhookEngine returns here, so the saved callbacks are never
    // overwritten with this object's own.
    if (m_hooked)
        return;
    m_hooked = true;
    m_oldRunningChanged = m_engine.onRunningChanged;
    m_oldPauseChanged = m_engine.onPauseChanged;
    m_oldCompileError = m_engine.onCompileError;
    m_oldDebugHook = m_engine.debugHook();
    m_oldDebugHookPace = m_engine.debugHookPace();
    // These lambdas capture this, so they are valid only while this object lives; UnhookEngine
    // puts the saved callbacks back.
    m_engine.onRunningChanged = [this] { stateChanged(); };
    m_engine.onPauseChanged = [this] { stateChanged(); };
    m_engine.onCompileError = [this](const QString &message, int row, int column) {
        EngineCompileError(message, row, column);
    };
    // The hook only keeps the window responsive while the script runs: a
    // regular turn is enough, and breakpoints, steps and pauses are checked
    // by the engine before every statement all the same.
    m_engine.setDebugHook([this] { debugHook(); }, TPascalScripter::HookPace::Paced);
}

void TScriptDebugger::UnhookEngine()
{
    if (!m_hooked)
        return;
    m_hooked = false;
    m_engine.onRunningChanged = m_oldRunningChanged;
    m_engine.onPauseChanged = m_oldPauseChanged;
    m_engine.onCompileError = m_oldCompileError;
    // The saved pace goes back together with the hook.
    m_engine.setDebugHook(m_oldDebugHook, m_oldDebugHookPace);
}

void TScriptDebugger::EngineNotify()
{
    ShowExecutionPoint();
    UpdateDebugActions();
    // While paused, processEvents blocks until a message arrives; the wake timer sends one every
    // WakeIntervalMs, so the wait ends at least that often.
    if (m_engine.isPaused()) {
        if (!m_wake->isActive())
            m_wake->start();
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    } else {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

void TScriptDebugger::stateChanged()
{
    // Messages are processed only from the hook, between statements; a
    // state change may come from the middle of the engine's bookkeeping.
    if (!m_engine.isPaused())
        m_wake->stop();
    ShowExecutionPoint();
    UpdateDebugActions();
}

void TScriptDebugger::debugHook()
{
    if (m_engine.isPaused()) {
        EngineNotify();
        return;
    }
    // Unpaused, events are processed at most once per EventIntervalMs: a hook call 10 ms after the
    // last turn returns at once.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (now - m_lastEvents < EventIntervalMs)
        return;
    m_lastEvents = now;
    UpdateDebugActions();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void TScriptDebugger::EngineCompileError(const QString &message, int row, int column)
{
    // HintForToken switches ShowErrors off while it evaluates, so a compile error during a hint
    // shows no box and leaves the cursor alone.
    if (!ShowErrors)
        return;
    if (IMessageBox *box = frmMessageBox())
        box->Execute(ErrorWithLine(message, row), MessageKind::Error, QList<QVariant>{MessageCaption::Ok});
    // Engine rows count from 1 and editor lines from 0; qMax keeps a row of 0 or less on the first
    // line.
    m_editor->setCursorPosition(qMax(0, row - 1), qMax(0, column));
}

QString TScriptDebugger::ErrorWithLine(const QString &message, int row, const QString &unitFile)
{
    // The user usually meets the error on the script list, far from the
    // editor whose cursor marks the place: the box names the line itself.
    if (row <= 0)
        return message;
    // Message "x" with row 5 gives "x", a blank line and "Zeile 5 des Skripts"; with a unit file
    // the wording names the unit's file in native separators.
    if (!unitFile.isEmpty())
        return QStringLiteral("%1\n\nZeile %2 der Unit %3").arg(message).arg(row).arg(QDir::toNativeSeparators(unitFile));
    return QStringLiteral("%1\n\nZeile %2 des Skripts").arg(message).arg(row);
}

bool TScriptDebugger::CloseQuery()
{
    if (m_engine.isRunning()) {
        IMessageBox *box = frmMessageBox();
        // Without a message box the answer is 0, which counts as refusal, so a running script then
        // keeps the window open.
        const int answer = box ? box->Execute(QString::fromUtf8("Script Debug Session läuft. Beenden?"),
                                              MessageKind::Confirmation, QList<QVariant>{MessageCaption::Yes, MessageCaption::No, MessageCaption::Cancel})
                               : 0;
        if (answer != AnswerYes)
            return false;
    }
    // Halt is called even when nothing runs.
    m_engine.halt();
    return true;
}

// --- compiling and running

bool TScriptDebugger::CompileScript()
{
    // Each of these optional callbacks is called only when assigned.
    if (OnCompile)
        OnCompile();
    if (LibraryPaths)
        m_engine.setLibraryPaths(LibraryPaths());
    m_engine.setSourceCode(editorSource(m_editor), ScriptFile ? ScriptFile() : QString());
    // The execution mark and all executable marks go before compiling, so a failed compile leaves
    // none of the old executable marks.
    setActiveLine(-1);
    m_editor->markerDeleteAll(ExecutableMarker);
    // One compilation, so that a faulty text reports its error once; the
    // breakpoint marks stay until the text compiles again.
    const bool compiled = m_engine.compile();
    if (!compiled)
        return false;
    // Breakpoints are handed to the engine only after a successful compile.
    RestoreBreakpoints();
    const int count = int(m_engine.instructions().size());
    // Instruction 0 is included in the loop but skipped by MarkExecutableLine.
    for (int i = 0; i < count; ++i)
        MarkExecutableLine(i);
    // Cleared only on success, so the next command compiles a faulty text again.
    SourceChanged = false;
    return true;
}

void TScriptDebugger::RestoreBreakpoints()
{
    const int lines = m_editor->lines();
    for (int line = 0; line < lines; ++line) {
        if (!HasBreakpointMark(line))
            continue;
        // Engine lines count from 1. A negative answer means the engine took no breakpoint there,
        // and both markers are removed from that line.
        if (m_engine.debugToggleBreakpoint(line + 1) < 0) {
            m_editor->markerDelete(line, BreakpointMarker);
            m_editor->markerDelete(line, BreakpointLineMarker);
        }
    }
}

void TScriptDebugger::MarkExecutableLine(int instruction)
{
    const auto &instructions = m_engine.instructions();
    // Instruction 0 and indexes past the end are skipped.
    if (instruction <= 0 || size_t(instruction) >= instructions.size())
        return;
    const PInstruction &in = instructions[size_t(instruction)];
    const int line = in.line - 1;
    // Only executable instructions of the script itself (unit < 0) mark a line, and several on one
    // line add a single marker.
    if (in.unit < 0 && in.executable && line >= 0 && line < m_editor->lines() && !HasExecutableMark(line))
        m_editor->markerAdd(line, ExecutableMarker);
}

bool TScriptDebugger::CheckSourceChanged()
{
    if (!SourceChanged)
        return true;
    // Not running: recompiling decides. Running: the user chooses. Yes halts and returns false, so
    // the command stops; No goes on with the old code; Cancel or a closed box stops the command.
    if (!m_engine.isRunning())
        return CompileScript();
    IMessageBox *box = frmMessageBox();
    if (!box)
        return false;
    const int answer = box->Execute(QString::fromUtf8("Script wurde geändert. Neustarten?"), MessageKind::Confirmation,
                                    QList<QVariant>{MessageCaption::Yes, MessageCaption::No, MessageCaption::Cancel});
    if (answer == AnswerYes) {
        m_engine.halt();
        return false;
    }
    return answer == AnswerNo;
}

bool TScriptDebugger::RunStep()
{
    if (!CheckSourceChanged())
        return false;
    // A run already in progress is resumed and its result passed on unreported; only a run started
    // here reports its failure.
    m_engine.setPaused(false);
    if (m_engine.isRunning())
        return m_engine.execute();
    const bool ok = m_engine.execute();
    if (!ok)
        reportRunFailure();
    return ok;
}

void TScriptDebugger::reportRunFailure()
{
    // A compile failure was shown by the compile-error handler already; a
    // halt is no failure, and Abort ends a script silently.
    if (!m_engine.isCompiled() || m_engine.lastRunHalted() || m_engine.lastError().isEmpty()
        || m_engine.lastErrorClass() == QLatin1String("EAbort"))
        return;
    const QString unitFile = m_engine.lastErrorUnitFile();
    if (IMessageBox *box = frmMessageBox())
        box->Execute(ErrorWithLine(TScriptHost::DialogText(m_engine.lastError()), m_engine.lastErrorLine(), unitFile),
                     MessageKind::Error,
                     QList<QVariant>{MessageCaption::Ok});
    const int line = m_engine.lastErrorLine() - 1;
    // The cursor moves only for an error in the script itself, since a unit's lines are not in the
    // editor.
    if (unitFile.isEmpty() && line >= 0 && line < m_editor->lines())
        m_editor->setCursorPosition(line, 0);
}

// --- state shown in the window

void TScriptDebugger::UpdateDebugActions()
{
    // Run, steps and RunTo are allowed when idle or paused; Pause only while running unpaused;
    // Return and ShowExec only while paused; Stop only while running; Reset whenever running or
    // paused.
    const bool r = m_engine.isRunning();
    const bool p = m_engine.isPaused();
    ActionAllRun->setEnabled(!r || p);
    ActionAllPause->setEnabled(r && !p);
    ActionAllStop->setEnabled(r);
    ActionScriptStepOver->setEnabled(!r || p);
    ActionScriptTraceInto->setEnabled(!r || p);
    ActionScriptRunTo->setEnabled(!r || p);
    ActionScriptReturn->setEnabled(r && p);
    ActionScriptShowExec->setEnabled(r && p);
    ActionScriptReset->setEnabled(r || p);
}

void TScriptDebugger::ShowExecutionPoint()
{
    const int engineLine = m_engine.currentLine();
    // a line of a unit is shown in the unit's own view, not in the editor
    const QString unitFile = m_engine.currentUnitFile();
    showUnitLine(unitFile, engineLine - 1);
    // A line of 0 or less, or one inside a unit, gives -1, which removes the editor's execution
    // mark.
    const int line = engineLine > 0 && unitFile.isEmpty() ? engineLine - 1 : -1;
    // An unassigned WatchPanelVisible counts as visible.
    const bool watchesShown = m_watches && (!WatchPanelVisible || WatchPanelVisible());
    if (line != m_activeLine) {
        setActiveLine(line);
        if (line >= 0) {
            m_editor->setCursorPosition(line, 0);
            m_editor->ensureLineVisible(line);
        }
        if (watchesShown)
            m_watches->RefreshWatches();
    }
    // Commands set RefreshWatchesPending; the flag is cleared even when the panel is hidden, so a
    // later showing does not refresh for it.
    if (RefreshWatchesPending) {
        if (watchesShown)
            m_watches->RefreshWatches();
        RefreshWatchesPending = false;
    }
}

void TScriptDebugger::setActiveLine(int line)
{
    if (m_activeLine >= 0)
        m_editor->markerDelete(m_activeLine, ActiveLineMarker);
    // A line past the editor's end is stored as -1, so no marker goes to a missing line.
    m_activeLine = line < m_editor->lines() ? line : -1;
    if (m_activeLine >= 0)
        m_editor->markerAdd(m_activeLine, ActiveLineMarker);
}

void TScriptDebugger::showUnitLine(const QString &file, int line)
{
    // Without a unit line the view hides and forgets its file, so the next showing reloads the
    // text.
    if (file.isEmpty() || line < 0) {
        if (m_unitView)
            m_unitView->hide();
        m_unitViewLine = -1;
        m_unitViewFile.clear(); // read again when shown next: the file may have changed
        return;
    }
    if (!m_unitView) {
        // a tool window beside the editor: stepping never edits a unit
        m_unitView = new QsciScintilla(m_editor->window());
        m_unitView->setWindowFlag(Qt::Tool);
        m_unitView->setObjectName(QStringLiteral("UnitView"));
        m_unitView->setReadOnly(true);
        m_unitView->setFont(m_editor->font());
        m_unitView->setMarginLineNumbers(0, true);
        m_unitView->setMarginWidth(0, QStringLiteral("00000"));
        // the execution point looks as it does in the editor
        m_unitView->markerDefine(QsciScintilla::Background, ActiveLineMarker);
        m_unitView->setMarkerBackgroundColor(QColor(0x80, 0xB0, 0xFF), ActiveLineMarker);
        m_unitView->resize(600, 400);
    }
    if (file != m_unitViewFile) {
        bool ok = false;
        // The view shows whatever text readSource returns; ok is not looked at.
        const QString text = PascalUnitLoader::readSource(file, ok);
        // Read-only is lifted only for the load, so the user still cannot type into the view.
        m_unitView->setReadOnly(false);
        m_unitView->setText(text);
        m_unitView->setReadOnly(true);
        m_unitViewFile = file;
        m_unitView->setWindowTitle(QStringLiteral("Unit %1").arg(QFileInfo(file).fileName()));
    }
    m_unitViewLine = line;
    m_unitView->markerDeleteAll(ActiveLineMarker);
    // The old mark goes first, so at most one line of the view carries the execution point.
    m_unitView->markerAdd(line, ActiveLineMarker);
    m_unitView->setCursorPosition(line, 0);
    m_unitView->ensureLineVisible(line);
    m_unitView->show();
    m_unitView->raise();
}

bool TScriptDebugger::HasBreakpointMark(int line) const
{
    // markersAtLine returns a mask with bit n set for marker number n.
    return (m_editor->markersAtLine(line) & (1u << BreakpointMarker)) != 0;
}

bool TScriptDebugger::HasExecutableMark(int line) const
{
    return (m_editor->markersAtLine(line) & (1u << ExecutableMarker)) != 0;
}

void TScriptDebugger::ToggleBreakpoint(int line)
{
    // The engine toggles first; the editor then flips both the symbol and the line highlight
    // according to the mark present now.
    m_engine.debugToggleBreakpoint(line + 1);
    if (HasBreakpointMark(line)) {
        m_editor->markerDelete(line, BreakpointMarker);
        m_editor->markerDelete(line, BreakpointLineMarker);
    } else {
        m_editor->markerAdd(line, BreakpointMarker);
        m_editor->markerAdd(line, BreakpointLineMarker);
    }
}

// --- commands

void TScriptDebugger::ActionAllPauseExecute()
{
    // Set before pausing, so the pause's first ShowExecutionPoint refreshes the watches.
    RefreshWatchesPending = true;
    m_engine.setPaused(true);
}

void TScriptDebugger::ActionAllStopExecute()
{
    m_engine.halt();
}

void TScriptDebugger::stepCommand(bool traceInto)
{
    RefreshWatchesPending = true;
    if (!CheckSourceChanged())
        return;
    // As in RunStep, only a run that this step starts reports its failure.
    const bool wasRunning = m_engine.isRunning();
    if (traceInto)
        m_engine.debugTraceIntoLine();
    else
        m_engine.debugStepOverLine();
    if (!wasRunning)
        reportRunFailure();
}

void TScriptDebugger::ActionScriptStepOverExecute()
{
    stepCommand(false);
}

void TScriptDebugger::ActionScriptTraceIntoExecute()
{
    stepCommand(true);
}

void TScriptDebugger::ActionScriptReturnExecute()
{
    RefreshWatchesPending = true;
    if (!CheckSourceChanged())
        return;
    m_engine.debugRunUntilReturn();
}

void TScriptDebugger::ActionScriptRunToExecute()
{
    RefreshWatchesPending = true;
    if (!CheckSourceChanged())
        return;
    int line = 0, index = 0;
    m_editor->getCursorPosition(&line, &index);
    const bool wasRunning = m_engine.isRunning();
    // Editor lines count from 0, the engine's from 1.
    m_engine.debugRunToLine(line + 1);
    if (!wasRunning)
        reportRunFailure();
}

void TScriptDebugger::ActionScriptResetExecute()
{
    RefreshWatchesPending = true;
    m_engine.halt();
    ShowExecutionPoint();
}

void TScriptDebugger::ActionScriptShowExecExecute()
{
    ShowExecutionPoint();
}

void TScriptDebugger::ActionScriptToggleBreakExecute()
{
    int line = 0, index = 0;
    m_editor->getCursorPosition(&line, &index);
    memScriptGutterClick(line);
}

void TScriptDebugger::memScriptGutterClick(int line)
{
    // Only lines marked executable by the last compile take a breakpoint; a click elsewhere does
    // nothing.
    if (HasExecutableMark(line))
        ToggleBreakpoint(line);
}

// --- value hints

QString TScriptDebugger::HintSuffix(int typeCode)
{
    // Maps the engine's type code to a suffix, e.g. 3 gives ": integer"; an unlisted code gives
    // none.
    switch (typeCode) {
    case 3: return QStringLiteral(": integer");
    case 5: return QStringLiteral(": double");
    case 7: return QStringLiteral(": TDateTime");
    case 11: return QStringLiteral(": boolean");
    case 17: return QStringLiteral(": byte");
    case 256: return QStringLiteral(": string");
    case 8192: return QStringLiteral(": array");
    default: return QString();
    }
}

QString TScriptDebugger::HintForToken(const QString &token)
{
    // Only between statements: a script busy inside a host routine (a
    // download waiting for its page) must not be entered again.
    if (token.trimmed().isEmpty() || !m_engine.isRunning() || !m_engine.isPaused())
        return QString();
    QString hint;
    // Turned off so a compile error in the token shows no box; it is set back to true afterwards,
    // also after a throw.
    ShowErrors = false;
    try {
        const TPascalScripter::Evaluation e = m_engine.evaluate(token);
        if (e.result == TPascalScripter::EvalResult::Ok)
            hint = QStringLiteral("value = ") + TPascalScripter::valueText(*e.value) + HintSuffix(e.value->typeCode());
    } catch (...) {
        // a hint that cannot be computed is simply not shown
        hint.clear();
    }
    ShowErrors = true;
    return hint;
}
