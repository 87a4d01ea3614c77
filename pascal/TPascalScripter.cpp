/*
 * Host-facing front end of the Pascal engine. It gathers host routines, constants and objects into
 * a library, compiles the source with its units into a program and instruction list, and runs,
 * steps, pauses and evaluates through the interpreter. Any change to the library, the library
 * paths or the source clears the compiled flag, and compile does work only while that flag is
 * clear and no run is active. Breakpoints are kept as instruction indexes of the main script and
 * are handed to the interpreter after each successful compile and before each run. Failures are
 * kept as the last error's text, line, class and unit file.
 */
#include "pascal/TPascalScripter.h"

#include "pascal/PascalParser.h"
#include "pascal/PascalUnitLoader.h"

#include <QDir>

#include <new>

namespace {
// The text's size as the file of UTF-8 holds it, the measure of the units' bound.
qint64 sourceBytes(const QString &source)
{
    // Each UTF-16 unit counts its UTF-8 length: one byte below 0x80, two below 0x800, three
    // otherwise. Each half of a surrogate pair counts two, giving the four bytes of its UTF-8
    // form; 'aé€' measures 1+2+3 = 6.
    qint64 bytes = 0;
    for (const QChar c : source)
        bytes += c.unicode() < 0x80 ? 1 : c.unicode() < 0x800 || c.isSurrogate() ? 2 : 3;
    return bytes;
}
} // namespace

QString PascalWatch::displayText(bool running) const
{
    // Without a running process every watch shows as inaccessible, whatever its state.
    if (!running)
        return QStringLiteral("%1: (process not accessible)").arg(expression);
    switch (state) {
    case NotEvaluated: return QStringLiteral("%1: (not evaluated)").arg(expression);
    case Evaluated: return QStringLiteral("%1: %2").arg(expression, TPascalScripter::valueText(value));
    case CompileError: return QStringLiteral("%1: (compile error on expression)").arg(expression);
    case RuntimeError: return QStringLiteral("%1: (runtime error on expression)").arg(expression);
    }
    return expression;
}

TPascalScripter::TPascalScripter() : m_interp(m_ui)
{
    // The system and classes libraries go into m_lib first, so host definitions extend them; the
    // interpreter's callbacks reach the host only if its hooks are set when they fire.
    PascalSystemLibrary::install(m_lib);
    PascalClassesLibrary::install(m_lib);
    m_interp.onPausedChanged = [this](bool) {
        if (onPauseChanged)
            onPauseChanged();
    };
    m_interp.onRunningChanged = [this](bool) {
        if (onRunningChanged)
            onRunningChanged();
    };
}

TPascalScripter::~TPascalScripter() = default;

void TPascalScripter::defineRoutine(const QString &name, const QList<ArgKind> &kinds, bool hasResult, PNativeFn fn,
                                    const QList<int> &varArgs)
{
    // Indexes outside 0 to 31 cannot be marked as var arguments, because the mask has 32 bits.
    quint32 mask = 0;
    for (int i : varArgs)
        if (i >= 0 && i < 32)
            mask |= 1u << i;
    const int count = int(kinds.size());
    // Each argument not marked as var is converted in place to its declared kind before fn runs,
    // so kinds Integer and String turn '7' and 3 into 7 and '3'; a failed conversion throws. Var
    // arguments stay untouched, so fn can write back through them.
    PNativeFn wrapped = [kinds, mask, fn = std::move(fn)](PascalInterpreter &in, PValue **args, int argc) {
        for (int i = 0; i < argc && i < kinds.size(); ++i) {
            if (mask & (1u << i))
                continue;
            switch (kinds.at(i)) {
            case ArgKind::Any: break;
            case ArgKind::Integer: *args[i] = PValue(args[i]->toInt()); break;
            case ArgKind::Double: *args[i] = PValue(args[i]->toDouble()); break;
            case ArgKind::String: *args[i] = PValue(args[i]->toString()); break;
            case ArgKind::Boolean: *args[i] = PValue(args[i]->toBool()); break;
            }
        }
        return fn(in, args, argc);
    };
    m_lib.defineRoutine(name, count, count, hasResult, std::move(wrapped), mask);
    // Every new definition makes the next compile or run rebuild the program against the larger
    // library.
    m_compiled = false;
}

void TPascalScripter::defineConstant(const QString &name, const PValue &value)
{
    m_lib.defineConstant(name, value);
    m_compiled = false;
}

void TPascalScripter::defineObject(const QString &name, std::shared_ptr<PascalHostObject> object)
{
    m_lib.declareMembers(object->memberNames());
    m_lib.defineObject(name, std::move(object));
    m_compiled = false;
}

void TPascalScripter::setLibraryPaths(const QStringList &folders)
{
    // An unchanged list keeps the compiled program; any change, even in order alone, forces a
    // recompile.
    if (folders == m_libraryPaths)
        return;
    m_libraryPaths = folders;
    m_compiled = false;
}

QString TPascalScripter::unitFile(int unit) const
{
    // No compiled program, -1 or any index outside the unit list gives an empty name.
    return m_program && unit >= 0 && unit < m_program->unitFiles.size() ? m_program->unitFiles.at(unit) : QString();
}

QString TPascalScripter::currentUnitFile() const
{
    const int instr = currentInstruction();
    // Empty while nothing runs or when the current statement is unknown.
    return instr >= 0 && size_t(instr) < m_instructions.size() ? unitFile(m_instructions[size_t(instr)].unit) : QString();
}

void TPascalScripter::setSourceCode(const QString &source, const QString &fileName)
{
    m_source = source;
    m_sourceFile = fileName;
    m_compiled = false;
    // Breakpoints are instruction indexes of the old program and lose their meaning with new
    // source, so they are dropped.
    m_breakpoints.clear();
}

bool TPascalScripter::compile()
{
    if (m_compiled)
        return true;
    // The running interpreter uses the current program, which a recompile would replace.
    if (isRunning()) {
        m_lastError = QStringLiteral("Das Skript läuft noch und kann nicht neu übersetzt werden.");
        return false;
    }
    // Compiling costs up to a few hundred times the source in memory and
    // runs on the window's thread: the script, like its units, has a bound.
    if (const qint64 bytes = sourceBytes(m_source); bytes > m_interp.limits.maxScriptBytes) {
        // The limit is shown rounded up to whole KB, so a limit of 1500 bytes shows as 2 KB.
        const QString kb = QString::number((m_interp.limits.maxScriptBytes + 1023) / 1024);
        return failCompile(PascalCompileError{
            m_sourceFile.isEmpty()
                ? QStringLiteral("Das Skript ist zu groß: ein Skript darf höchstens %1 KB haben").arg(kb)
                : QStringLiteral("Das Skript '%1' ist zu groß: ein Skript darf höchstens %2 KB haben")
                      .arg(QDir::toNativeSeparators(m_sourceFile), kb),
            0, 0});
    }
    // Built in locals and moved into the members only on success, so a failed compile leaves the
    // previous program and instructions in place.
    auto program = std::make_unique<PProgram>();
    std::vector<PInstruction> instructions;
    try {
        // the script's tokens are gone before its units are read
        PascalParser(*program).parseScript(m_source);
        // The loader reads the uses clauses the parser stored in the program, so it must run after
        // parsing.
        PascalUnitLoader(*program, m_libraryPaths, m_interp.limits).load();
        // Constants are folded by the interpreter's evaluator, whose runtime errors are caught
        // below.
        PascalCompiler compiler(*program, m_lib, [this](PNode *n) { return m_interp.evalConst(n); },
                                m_interp.limits.maxArrayItems, m_interp.limits.maxStringLength);
        compiler.compile(instructions);
    } catch (const PascalRuntimeError &e) {
        // a constant expression that failed while folding, without a position
        return failCompile(PascalCompileError{e.Message(), 0, 0});
    } catch (const PascalCompileError &e) {
        // An error inside a unit is moved to the row and column of the unit's routine with the
        // matching unit index, its uses entry; without a match the error is reported as it is.
        if (e.unit >= 0 && e.unit < program->unitFiles.size()) {
            for (const PRoutine *u : program->units)
                if (u->unit == e.unit)
                    return failCompile(PascalUnitLoader::inUnit(program->unitFiles.at(e.unit), e, u->row, u->col));
        }
        return failCompile(e);
    } catch (const std::bad_alloc &) {
        // Running out of memory while parsing or compiling becomes a compile error rather than
        // leaving the call.
        return failCompile(PascalCompileError{QStringLiteral("Nicht genügend Speicher, um das Skript zu übersetzen"), 0, 0});
    }
    m_program = std::move(program);
    m_instructions = std::move(instructions);
    m_compiled = true;
    m_interp.setBreakpoints(m_breakpoints);
    return true;
}

// Records the error, calls onCompileError if set and builds the last error text with row and
// column; it always returns false, so callers can return its result.
bool TPascalScripter::failCompile(const PascalCompileError &e)
{
    m_compileError = e;
    m_lastErrorLine = e.row;
    if (onCompileError)
        onCompileError(e.Message(), e.row, e.col);
    m_lastError = QStringLiteral("%1.\nSource position: %2,%3").arg(e.Message()).arg(e.row).arg(e.col);
    return false;
}

bool TPascalScripter::execute()
{
    // A call while running resumes a paused script instead of starting a second run.
    if (isRunning()) {
        m_interp.setPaused(false);
        return true;
    }
    if (!compile())
        return false;
    // All error state of the previous run is cleared before starting.
    m_halted = false;
    m_lastError.clear();
    m_lastErrorLine = 0;
    m_lastErrorClass.clear();
    m_lastErrorUnitFile.clear();
    m_interp.setBreakpoints(m_breakpoints);
    try {
        // true is returned only when run comes back without throwing.
        m_interp.run(*m_program);
        return true;
    } catch (const PascalRuntimeError &e) {
        m_lastError = e.Message();
        m_lastErrorLine = e.line;
        // A runtime error without a class name is reported under the class Exception.
        m_lastErrorClass = e.className.isEmpty() ? QStringLiteral("Exception") : e.className;
        // The unit file is set only when the error carries a valid instruction index.
        if (e.instr >= 0 && size_t(e.instr) < m_instructions.size())
            m_lastErrorUnitFile = unitFile(m_instructions[size_t(e.instr)].unit);
    } catch (const PascalHalt &) {
        // A halt ends the run with m_halted set and no error text, and execute still returns
        // false.
        m_halted = true;
    } catch (const std::bad_alloc &) {
        m_lastError = QStringLiteral("Nicht genügend Speicher für das Skript");
    } catch (const Exception &e) {
        // a failure inside a host routine ends the run like a script error
        m_lastError = e.Message();
        m_lastErrorLine = currentLine();
    } catch (const std::exception &e) {
        m_lastError = QString::fromLocal8Bit(e.what());
        m_lastErrorLine = currentLine();
    }
    return false;
}

void TPascalScripter::setPaused(bool paused)
{
    m_interp.setPaused(paused);
}

void TPascalScripter::halt()
{
    // Halting a script that is not running only clears a pending pause, so a later run does not
    // start paused.
    if (isRunning())
        m_interp.requestHalt();
    else
        m_interp.setPaused(false);
}

// A step on a script that is not running starts it paused on its first
// statement; otherwise the paused run goes on in the given step mode.
void TPascalScripter::stepLine(PascalInterpreter::StepMode mode)
{
    if (!isRunning()) {
        if (!compile())
            return; // no pause request may linger for a later run
        m_interp.setPaused(true);
        execute();
        return;
    }
    m_interp.setStepMode(mode);
    m_interp.setPaused(false);
}

void TPascalScripter::debugTraceIntoLine()
{
    stepLine(PascalInterpreter::StepMode::TraceInto);
}

void TPascalScripter::debugStepOverLine()
{
    stepLine(PascalInterpreter::StepMode::StepOver);
}

void TPascalScripter::debugRunUntilReturn()
{
    // Running to return works only from a pause in a running script; otherwise nothing happens.
    if (!isRunning() || !isPaused())
        return;
    m_interp.setStepMode(PascalInterpreter::StepMode::RunToReturn);
    m_interp.setPaused(false);
}

void TPascalScripter::debugRunToLine(int line)
{
    if (!compile())
        return;
    // When the line has no executable statement of the main script, -1 is passed as the target.
    m_interp.setRunToInstruction(firstInstructionOnLine(line));
    if (isRunning())
        m_interp.setPaused(false);
    else
        execute();
}

int TPascalScripter::firstInstructionOnLine(int line) const
{
    // Only executable instructions of the main script (unit below 0) match, and the first one in
    // program order wins.
    for (size_t i = 0; i < m_instructions.size(); ++i)
        if (m_instructions[i].executable && m_instructions[i].line == line && m_instructions[i].unit < 0)
            return int(i);
    return -1;
}

int TPascalScripter::debugToggleBreakpoint(int line)
{
    // The script is compiled first because breakpoints are instruction indexes; the toggled index
    // is returned, or -1 when compiling fails or the line has no executable statement.
    if (!compile())
        return -1;
    const int instr = firstInstructionOnLine(line);
    if (instr < 0)
        return -1;
    if (m_breakpoints.contains(instr))
        m_breakpoints.remove(instr);
    else
        m_breakpoints.insert(instr);
    m_interp.setBreakpoints(m_breakpoints);
    return instr;
}

bool TPascalScripter::hasBreakpoint(int line) const
{
    // Each stored index is checked against the instruction list, so an index beyond it never
    // matches.
    for (int i : m_breakpoints)
        if (i >= 0 && size_t(i) < m_instructions.size() && m_instructions[size_t(i)].line == line
            && m_instructions[size_t(i)].unit < 0)
            return true;
    return false;
}

void TPascalScripter::clearBreakpoints()
{
    m_breakpoints.clear();
    m_interp.setBreakpoints(m_breakpoints);
}

int TPascalScripter::currentInstruction() const
{
    // -1 while nothing runs or when there is no current statement.
    PNode *n = isRunning() ? m_interp.currentStatement() : nullptr;
    return n ? n->instr : -1;
}

int TPascalScripter::currentLine() const
{
    PNode *n = isRunning() ? m_interp.currentStatement() : nullptr;
    return n ? n->row : -1;
}

TPascalScripter::Evaluation TPascalScripter::evaluate(const QString &expression)
{
    if (!isRunning() || !m_program)
        return {EvalResult::NotRunning, Checked<PValue>::Failed(QStringLiteral("Das Skript läuft nicht"))};
    // The expression is parsed and compiled into a scratch program, so nothing is added to the
    // running program. It is resolved in the current routine's scope, or the main block. Compile
    // errors, runtime errors and a halt during evaluation become results instead of exceptions.
    PProgram scratch;
    PNode *node = nullptr;
    try {
        PascalParser parser(scratch);
        PNode *parsed = parser.parseExpression(expression);
        PascalCompiler compiler(scratch, m_lib, [this](PNode *n) { return m_interp.evalConst(n); },
                                m_interp.limits.maxArrayItems, m_interp.limits.maxStringLength);
        PRoutine *scope = m_interp.currentRoutine() ? m_interp.currentRoutine() : m_program->main;
        node = compiler.compileExpression(parsed, scope);
    } catch (const PascalCompileError &e) {
        return {EvalResult::CompileError, Checked<PValue>::Failed(e.Message())};
    }
    try {
        return {EvalResult::Ok, m_interp.evaluatePaused(node)};
    } catch (const PascalRuntimeError &e) {
        return {EvalResult::RuntimeError, Checked<PValue>::Failed(e.Message())};
    } catch (const PascalHalt &) {
        return {EvalResult::RuntimeError, Checked<PValue>::Failed(QStringLiteral("angehalten"))};
    }
}

void TPascalScripter::addWatch(const QString &expression)
{
    PascalWatch w;
    w.expression = expression;
    m_watches.append(w);
}

void TPascalScripter::evaluateWatches()
{
    // Each watch is evaluated afresh; a watch that fails keeps its previous value while its state
    // shows the error.
    for (PascalWatch &w : m_watches) {
        const Evaluation e = evaluate(w.expression);
        switch (e.result) {
        case EvalResult::NotRunning: w.state = PascalWatch::NotEvaluated; break;
        case EvalResult::Ok:
            w.state = PascalWatch::Evaluated;
            w.value = *e.value;
            // The code comes from the value itself, so a Ref shows its target's code.
            w.typeCode = e.value->typeCode();
            break;
        case EvalResult::CompileError: w.state = PascalWatch::CompileError; break;
        case EvalResult::RuntimeError: w.state = PascalWatch::RuntimeError; break;
        }
    }
}

static QString valueTextAt(const PValue &value, int depth)
{
    switch (value.type()) {
    case PValue::Array: {
        // Arrays at depth 9 and deeper print as [...]. Only the first 100 items are listed, so a
        // 150-item array shows 100 values followed by '...'.
        if (depth > 8)
            return QStringLiteral("[...]");
        QStringList parts;
        const auto &items = value.arrayPtr()->items;
        for (size_t i = 0; i < items.size() && i < 100; ++i)
            parts << valueTextAt(items[i], depth + 1);
        if (items.size() > 100)
            parts << QStringLiteral("...");
        return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
    }
    default:
        return TPascalScripter::valueText(value);
    }
}

QString TPascalScripter::valueText(const PValue &value)
{
    // Objects show their class name in parentheses, Null shows as 'Null' where toString gives an
    // empty text, and a Ref shows its target.
    switch (value.type()) {
    case PValue::Array:
        return valueTextAt(value, 0);
    case PValue::Object:
        return QLatin1Char('(') + value.objectPtr()->className() + QLatin1Char(')');
    case PValue::Null:
        return QStringLiteral("Null");
    case PValue::Ref:
        return valueText(*value.refTarget());
    default:
        return value.toString();
    }
}

void TPascalScripter::setDebugHook(std::function<void()> hook, HookPace pace)
{
    m_hook = std::move(hook);
    m_hookPace = pace;
    // With a hook set, the interpreter calls it on every statement only when the pace is
    // EveryStatement. The interpreter gets a lambda that calls m_hook, so it always calls the hook
    // the scripter holds; an empty hook removes it.
    if (m_hook)
        m_interp.setHook([this] { m_hook(); }, pace == HookPace::EveryStatement);
    else
        m_interp.setHook({});
}

QStringList TPascalScripter::completionNames() const
{
    // Library names plus the constants, variables and nested routines of the main block of the
    // last compiled program.
    QStringList out = m_lib.names();
    if (m_program && m_program->main) {
        const PRoutine *main = m_program->main;
        for (const PConstDecl &c : main->consts)
            out << c.name;
        for (const PVarDecl &v : main->vars)
            out << v.name;
        for (const PRoutine *r : main->nested)
            out << r->name;
    }
    // removeDuplicates compares exactly, so 'Foo' and 'foo' both stay.
    out.removeDuplicates();
    return out;
}
