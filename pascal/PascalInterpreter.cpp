/*
 * Runs a parsed Pascal program by walking its node tree. exec runs statements and returns a Flow
 * that carries break, continue and exit up to the enclosing loop or routine. eval computes values,
 * and callRoutine and callNative build argument frames for script and host routines. The shared
 * state is m_frame, m_globals, m_current and m_depth, plus the stack of exceptions being handled.
 * Every error is a thrown PascalRuntimeError whose line comes from the statement current at the
 * throw, so m_current must be set before a statement's work begins. String and item limits and
 * memory accounting are charged as values are built.
 */
#include "pascal/PascalInterpreter.h"

#include "pascal/PascalError.h"
#include "pascal/PascalLexer.h"
#include "pascal/PascalTextCopy.h"

#include <QVarLengthArray>

#include <cmath>
#include <exception>

namespace {
// A single string this large is measured against the budget before it is made.
constexpr qint64 BigAllocation = 1024 * 1024;
// Statements a host routine call counts as on the pace countdown.
constexpr int NativeCallPaceWeight = 32;

QString nilMessage()
{
    return QStringLiteral("Zugriff auf ein nicht zugewiesenes Objekt (nil)");
}
} // namespace

PascalInterpreter::PascalInterpreter(PascalUi &ui) : m_ui(ui) {}

// This is returned rather than thrown, so catch blocks can throw it. It carries the current
// statement's row and instruction, or 0 and -1 when nothing runs.
PascalRuntimeError PascalInterpreter::outOfMemory() const
{
    return PascalRuntimeError{QStringLiteral("Nicht genügend Speicher für das Skript"), m_current ? m_current->row : 0,
                              nullptr, true, QStringLiteral("EOutOfMemory"), m_current ? m_current->instr : -1};
}

// This always throws, with no exception object attached. tryExcept later builds one of className,
// or of Exception when className is empty.
void PascalInterpreter::fail(const QString &message, const QString &className) const
{
    throw PascalRuntimeError{message, m_current ? m_current->row : 0, nullptr, false, className};
}

// length counts characters and is charged at two bytes each. For example, 600000 characters make
// 1200000 bytes, which is at least BigAllocation, so that request is measured.
void PascalInterpreter::checkString(qint64 length)
{
    if (length > limits.maxStringLength)
        throw PascalRuntimeError{QStringLiteral("Speichergrenze überschritten: Zeichenkette zu lang"),
                                 m_current ? m_current->row : 0, nullptr, false, QString(), -1};
    reserveMemory(length * qint64(sizeof(QChar)));
}

void PascalInterpreter::reserveMemory(qint64 bytes)
{
    if (bytes >= BigAllocation)
        measureMemory(bytes);
    else
        noteAllocation(bytes);
}

// A negative count is rejected too. Only the size of one PValue is noted, whatever the count.
void PascalInterpreter::checkItems(qint64 count)
{
    if (count > limits.maxArrayItems || count < 0)
        throw PascalRuntimeError{QStringLiteral("Speichergrenze überschritten: zu viele Elemente"),
                                 m_current ? m_current->row : 0, nullptr, false, QString(), -1};
    noteAllocation(qint64(sizeof(PValue)));
}

// ---------------------------------------------------------------- running

struct PCallGuard
{
    PascalInterpreter &in;
    PFrame *savedFrame;
    PNode *savedCurrent;
    int exceptions;
    // m_current is saved but not changed here; the callee's first statement sets it.
    PCallGuard(PascalInterpreter &i, PFrame *f)
        : in(i), savedFrame(i.m_frame), savedCurrent(i.m_current), exceptions(std::uncaught_exceptions())
    {
        in.m_frame = f;
        ++in.m_depth;
    }
    ~PCallGuard()
    {
        in.m_frame = savedFrame;
        // while an error unwinds, the failing statement stays current so
        // that the error names its line
        if (std::uncaught_exceptions() == exceptions)
            in.m_current = savedCurrent;
        --in.m_depth;
    }
};

void PascalInterpreter::run(PProgram &program)
{
    PRoutine *main = program.main;
    // The global frame lives on this function's stack for the whole run, with each slot taken from
    // the main routine's initial values.
    std::vector<PValue> globals(size_t(main->frameSize));
    for (int i = 0; i < main->frameSize; ++i)
        globals[size_t(i)] = main->slotInit[size_t(i)].assignable();
    PFrame frame{globals.data(), nullptr, main};
    // The address of this local marks the stack's base; callRoutine measures recursion depth as
    // the distance from it.
    char probe = 0;
    m_stackBase = &probe;
    m_globals = &frame;
    m_frame = &frame;
    m_depth = 0;
    m_current = nullptr;
    m_halt = false; // a halt that came in after the previous run ended
    m_running = true;
    m_paused = false;
    m_handling.clear();
    m_growth = 0;
    m_measureAt = MemoryMeasureStep;
    updateChecks();
    // Restores the idle state on both normal end and error, so the next run and the host see no
    // leftovers.
    struct Reset
    {
        PascalInterpreter &in;
        ~Reset()
        {
            in.m_running = false;
            in.m_paused = false;
            in.m_pauseRequested = false;
            in.m_mode = StepMode::Run;
            in.m_runTo = -1;
            in.m_halt = false;
            in.m_frame = nullptr;
            in.m_globals = nullptr;
            in.m_current = nullptr;
            in.m_handling.clear();
            in.updateChecks();
            in.startPacing(); // no run: the countdown idles
            if (in.onRunningChanged)
                in.onRunningChanged(false);
        }
    } reset{*this};
    if (onRunningChanged)
        onRunningChanged(true);
    startPacing();
    try {
        // the units' initialisation, each after the units it uses
        for (PRoutine *u : program.units)
            if (u->body)
                execList(u->body->list);
        execList(main->body->list);
    } catch (PascalRuntimeError &e) {
        if (e.line == 0 && m_current)
            e.line = m_current->row;
        // the failing statement is still current: it tells the unit of the line
        if (e.instr < 0 && m_current && e.line == m_current->row)
            e.instr = m_current->instr;
        throw;
    } catch (const std::bad_alloc &) {
        // named here, while the failing statement is still known
        throw outOfMemory();
    } catch (const std::length_error &) {
        throw outOfMemory();
    }
}

// Evaluates one expression while the run is paused. The saved flag and current statement are put
// back on exit, so the paused position is unchanged even if the evaluation throws.
PValue PascalInterpreter::evaluatePaused(PNode *n)
{
    const bool saved = m_evaluating;
    m_evaluating = true;
    m_evalSteps = 0;
    // every step of an evaluation is counted, whatever the hook's pace
    m_checks = true;
    PNode *savedCurrent = m_current;
    struct Restore
    {
        PascalInterpreter &in;
        bool saved;
        PNode *cur;
        ~Restore()
        {
            in.m_evaluating = saved;
            in.m_current = cur;
            in.updateChecks();
        }
    } restore{*this, saved, savedCurrent};
    return eval(n);
}

// Stops at the first statement whose flow is not Normal and passes that flow up unchanged.
PascalInterpreter::Flow PascalInterpreter::execList(const std::vector<PNode *> &list)
{
    for (PNode *s : list) {
        const Flow f = exec(s);
        if (f != Flow::Normal)
            return f;
    }
    return Flow::Normal;
}

PascalInterpreter::Flow PascalInterpreter::exec(PNode *n)
{
    // Only nodes with an instruction index are statements of their own; others leave m_current and
    // the hook alone.
    if (n->instr >= 0) {
        m_current = n;
        if (hookDue())
            statementHook(n);
    }
    switch (n->kind) {
    case PK::Compound:
        // the loop of execList here: a loop body's begin .. end is one call less
        for (PNode *s : n->list) {
            const Flow f = execInline(s);
            if (f != Flow::Normal)
                return f;
        }
        return Flow::Normal;
    case PK::Assign:
        execAssign(n);
        return Flow::Normal;
    case PK::ExprStmt:
        execExpression(n);
        return Flow::Normal;
    case PK::If:
        if (condition(n->a))
            return execInline(n->b);
        if (n->c)
            return execInline(n->c);
        return Flow::Normal;
    case PK::Case:
        return execCase(n);
    case PK::For:
        return execFor(n);
    case PK::While:
        return execWhile(n);
    case PK::Repeat:
        return execRepeat(n);
    case PK::Break:
        return Flow::Break;
    case PK::Continue:
        return Flow::Continue;
    // Exit with a value stores it first. The Exit flow then passes through loops, which return it,
    // up to callRoutine, which ignores the flow.
    case PK::Exit:
        if (n->a)
            execExitValue(n);
        return Flow::Exit;
    case PK::TryExcept:
        return tryExcept(n);
    case PK::TryFinally:
        return tryFinally(n);
    // execRaise never returns normally: each of its paths throws.
    case PK::Raise:
        execRaise(n);
    case PK::With:
        return execWith(n);
    case PK::Empty:
        return Flow::Normal;
    default:
        execExpression(n);
        return Flow::Normal;
    }
}

// Kept out of exec: a value made there would give every statement the
// frame and the clean-up of a variant.
void PascalInterpreter::execExpression(PNode *n)
{
    // A statement node wraps its expression in a; other kinds are the expression itself.
    PNode *e = n->kind == PK::ExprStmt ? n->a : n;
    if (e->kind == PK::NativeCall)
        callNative(e); // a procedure of the library, the most common statement of all
    else
        eval(e);
}

void PascalInterpreter::execExitValue(PNode *n)
{
    // n->slot is the routine's result slot, so exit(x) is Result := x followed by Exit.
    m_frame->vars[n->slot] = eval(n->a).assignable();
}

PascalInterpreter::Flow PascalInterpreter::execCase(PNode *n)
{
    // The selector is evaluated once; labels are evaluated in branch order, and the first match
    // runs its branch alone.
    const PValue v = eval(n->a);
    for (PNode *br : n->list) {
        for (PNode *l : br->list) {
            bool ok = false;
            if (l->kind == PK::Range) {
                bool c1 = false, c2 = false;
                // Both compare flags must come back true. For example, selector 5 against 1..9
                // gives compare(5,1) >= 0 and compare(5,9) <= 0, so the label matches.
                ok = pascalCompare(v, eval(l->a), c1) >= 0 && pascalCompare(v, eval(l->b), c2) <= 0 && c1 && c2;
            } else {
                bool c = false;
                ok = pascalCompare(v, eval(l), c) == 0 && c;
            }
            if (ok)
                return exec(br->a);
        }
    }
    // list2 holds the else statements, run when no label matched.
    return execList(n->list2);
}

PascalInterpreter::Flow PascalInterpreter::execFor(PNode *n)
{
    // Both bounds are read once, so changing them in the body does not change the number of
    // passes.
    const qint64 from = eval(n->b).toInt();
    const qint64 to = eval(n->c).toInt();
    const int step = n->flag == ForDownto ? -1 : 1;
    if (step > 0 ? from > to : from < to)
        return Flow::Normal;
    // counts without stepping past `to`, so a bound at the integer limit ends the loop
    PValue *var = varPtr(n->a); // a variable's place does not move while the loop runs
    // The counter is i, not the variable, so assigning the variable inside the body does not alter
    // the sequence. For 1 to 3, the passes see 1, 2 and 3, and the loop ends at i == 3 before i
    // could become 4.
    for (qint64 i = from;; i += step) {
        if (var->type() == PValue::Int)
            var->setRawInt(i);
        else
            *var = PValue(i);
        // A Continue flow is neither Break nor Exit, so it goes on to the next value.
        const Flow f = execInline(n->d);
        if (f == Flow::Break)
            break;
        if (f == Flow::Exit)
            return f;
        if (i == to)
            break;
        if (turnDue())
            turnSlow(n);
    }
    return Flow::Normal;
}

PascalInterpreter::Flow PascalInterpreter::execWhile(PNode *n)
{
    // The condition is tested before each pass, so a false start runs nothing, and Continue goes
    // back to the test.
    while (condition(n->a)) {
        const Flow f = execInline(n->b);
        if (f == Flow::Break)
            break;
        if (f == Flow::Exit)
            return f;
        if (turnDue())
            turnSlow(n);
    }
    return Flow::Normal;
}

PascalInterpreter::Flow PascalInterpreter::execRepeat(PNode *n)
{
    while (true) {
        // The body is a statement list, not a compound, and runs at least once before until is
        // tested.
        const Flow f = execList(n->list);
        if (f == Flow::Break)
            break;
        if (f == Flow::Exit)
            return f;
        // the `until` line is a statement of its own, so that even an
        // empty loop gives the host its turn and Stop and Pause act
        m_current = n->b;
        if (turnDue())
            turnSlow(n->b);
        if (condition(n->a))
            break;
    }
    return Flow::Normal;
}

void PascalInterpreter::execRaise(PNode *n)
{
    // A bare raise rethrows the innermost exception being handled. Outside any handler it is an
    // error of its own.
    if (!n->a) {
        if (m_handling.empty())
            fail(QStringLiteral("RAISE ohne Ausnahme"));
        throw m_handling.back();
    }
    const PValue v = eval(n->a);
    PObject *o = objectOf(v, n->a);
    // The raised object travels with the error, so handlers match on its class and see the same
    // instance.
    PascalRuntimeError e{PascalClassesLibrary::exceptionMessage(o), n->row, v.objectShared(), false,
                         o->className()};
    throw e;
}

PascalInterpreter::Flow PascalInterpreter::execWith(PNode *n)
{
    // Each with-expression is evaluated once here, into consecutive frame slots starting at
    // n->slot, before the body runs.
    for (size_t i = 0; i < n->list.size(); ++i)
        m_frame->vars[n->slot + int(i)] = eval(n->list[i]);
    return exec(n->a);
}

void PascalInterpreter::assignGeneral(PNode *n)
{
    PValue v = n->b->kind == PK::NativeCall ? callNative(n->b) : eval(n->b);
    // Arrays and references go through assign, which stores v.assignable(); other values with a
    // variable place are moved in directly.
    if (v.type() != PValue::Array && v.type() != PValue::Ref) {
        if (PValue *p = varPtr(n->a)) {
            *p = std::move(v);
            return;
        }
    }
    assign(n->a, v);
}

bool PascalInterpreter::appendInPlace(PNode *n, PValue *p)
{
    // s := s + a + b on a string variable grows s in place instead of
    // copying it for every step, so building a text piece by piece stays linear.
    QVarLengthArray<PValue, 4> terms;
    qint64 length = p->rawString().size();
    for (PNode *t : n->list) {
        terms.append(eval(t));
        const PValue &v = terms.back();
        if (v.type() != PValue::String && v.type() != PValue::Empty) {
            // mixed kinds: the general rules, on the values already read
            PValue acc = *p;
            for (const PValue &term : terms)
                acc = binary(PTok::Plus, acc, term);
            for (size_t i = size_t(terms.size()); i < n->list.size(); ++i)
                acc = binary(PTok::Plus, acc, eval(n->list[i]));
            *p = acc.assignable();
            return true;
        }
        length += v.rawString().size();
    }
    if (length > limits.maxStringLength)
        checkString(length);
    // Only what the append adds is new memory; the text itself was counted
    // when it was made. A text shared with another variable is copied whole.
    const QString &old = p->rawString();
    // For example, take a 10-character s and terms "ab" and "cde", so length is 15. If s is
    // detached, (15-10)*2 = 10 bytes are charged; if it is shared, 30 bytes are.
    reserveMemory((old.isDetached() ? length - old.size() : length) * qint64(sizeof(QChar)));
    QString &s = p->rawStringRef();
    for (const PValue &v : terms)
        PText::append(s, v.rawString(), [this] { copyTurn(); });
    return true;
}

PascalInterpreter::Flow PascalInterpreter::tryExcept(PNode *n)
{
    try {
        return exec(n->a);
    } catch (PascalRuntimeError &e) {
        // A fatal error skips every handler and goes on unwinding.
        if (e.fatal)
            throw;
        if (e.line == 0 && m_current)
            e.line = m_current->row;
        // Errors from fail or from host routines carry no object; one is made so handlers can test
        // its class and bind it.
        if (!e.object)
            e.object = PascalClassesLibrary::createException(
                e.className.isEmpty() ? QStringLiteral("Exception") : e.className, e.Message());
        // A copy is kept for a bare raise inside the handler. Pop removes it on every way out,
        // whether return, throw or rethrow.
        m_handling.push_back(e);
        struct Pop
        {
            std::vector<PascalRuntimeError> &v;
            ~Pop() { v.pop_back(); }
        } pop{m_handling};
        // Handlers are tried in order, and the first whose class the object inherits from wins.
        // Its slot, if any, receives the object.
        for (PNode *h : n->list) {
            if (!e.object->inheritsFrom(h->value.rawString()))
                continue;
            if (h->slot >= 0)
                m_frame->vars[h->slot] = PValue::object(e.object);
            return exec(h->a);
        }
        if (n->flag == ExceptHasElse)
            return execList(n->list2);
        // e is the caught error itself, so the line and object set above go with the rethrow.
        throw;
    }
}

PascalInterpreter::Flow PascalInterpreter::tryFinally(PNode *n)
{
    Flow f;
    try {
        f = exec(n->a);
    } catch (PascalRuntimeError &e) {
        if (e.line == 0 && m_current)
            e.line = m_current->row;
        // The finally block runs before the error goes on, with the error's line already fixed.
        exec(n->b);
        throw;
    }
    const Flow g = exec(n->b);
    // A non-Normal flow from the finally block wins. For example, body Exit with a Normal finally
    // gives Exit, while a finally that breaks gives Break.
    return g != Flow::Normal ? g : f;
}

PValue *PascalInterpreter::varPtrSlow(PNode *n)
{
    // Global slots always use the main frame. Outer kinds follow the static link once per depth
    // level, so depth 2 takes two hops.
    PFrame *f = n->kind == PK::Global ? m_globals : m_frame;
    if (n->kind == PK::Outer || n->kind == PK::RefOuter)
        for (int i = 0; i < n->depth; ++i)
            f = f->outer;
    PValue &held = f->vars[n->slot];
    // a var parameter's slot holds a reference to the caller's variable
    return n->kind == PK::RefLocal || n->kind == PK::RefOuter ? held.refTarget() : &held;
}

PObject *PascalInterpreter::objectOf(const PValue &v, const PNode *n) const
{
    // A nil object and a value of another type fail differently: only nil, and a freed object,
    // raise EAccessViolation.
    PObject *o = v.objectPtr();
    if (!o) {
        if (v.isObjectOrNil())
            fail(nilMessage(), QStringLiteral("EAccessViolation"));
        fail(QStringLiteral("Objekt erwartet, aber Wert vom Typ %1 gefunden").arg(v.typeName()));
    }
    if (o->freed)
        fail(QStringLiteral("Zugriff auf ein bereits freigegebenes Objekt"), QStringLiteral("EAccessViolation"));
    return o;
}

void PascalInterpreter::assign(PNode *lhs, const PValue &v)
{
    // A target with its own place takes the value directly; indexed, member and with targets
    // follow below.
    if (PValue *p = varPtr(lhs)) {
        *p = v.assignable();
        return;
    }
    switch (lhs->kind) {
    case PK::Index: {
        PNode *base = lhs->a;
        const qint64 count = qint64(lhs->list.size());
        if (count > 1) {
            // a[i, j] is a[i][j]: walk down to the last dimension
            PValue arr = eval(base);
            for (qint64 k = 0; k < count - 1; ++k) {
                PArray *a = arr.arrayPtr();
                if (!a)
                    fail(QStringLiteral("Array erwartet"));
                // Indices are shifted by the array's low bound. For array[1..3], index 3 gives
                // slot 2; index 4 gives 3, which is not below 3, so it raises ERangeError.
                const qint64 i = eval(lhs->list[size_t(k)]).toInt() - a->low;
                if (i < 0 || i >= qint64(a->items.size()))
                    fail(QStringLiteral("Index außerhalb des gültigen Bereichs"), QStringLiteral("ERangeError"));
                arr = a->items[size_t(i)];
            }
            PArray *a = arr.arrayPtr();
            if (!a)
                fail(QStringLiteral("Array erwartet"));
            const qint64 i = eval(lhs->list.back()).toInt() - a->low;
            if (i < 0 || i >= qint64(a->items.size()))
                fail(QStringLiteral("Index außerhalb des gültigen Bereichs"), QStringLiteral("ERangeError"));
            a->items[size_t(i)] = v.assignable();
            return;
        }
        PValue *target = varPtr(base);
        PValue holder;
        if (!target) {
            holder = eval(base);
            target = &holder;
        }
        // Characters are written in place only when the string has a variable place, so a string
        // returned by an expression cannot be changed.
        if (target->isString()) {
            if (!varPtr(base))
                fail(QStringLiteral("Der linken Seite kann nichts zugewiesen werden"));
            const qint64 i = eval(lhs->list[0]).toInt();
            QString &s = target->rawStringRef();
            if (i < 1 || i > s.size())
                fail(QStringLiteral("Index außerhalb des gültigen Bereichs"), QStringLiteral("ERangeError"));
            const QString c = v.toString();
            // Indices here are 1-based. Only the first character of the value is used, so s :=
            // 'abc' with s[2] := 'xy' gives 'axc'; an empty value writes a null character.
            s[int(i - 1)] = c.isEmpty() ? QChar() : c.at(0);
            return;
        }
        if (PArray *a = target->arrayPtr()) {
            const qint64 i = eval(lhs->list[0]).toInt() - a->low;
            if (i < 0 || i >= qint64(a->items.size()))
                fail(QStringLiteral("Index außerhalb des gültigen Bereichs"), QStringLiteral("ERangeError"));
            a->items[size_t(i)] = v.assignable();
            return;
        }
        PObject *o = objectOf(*target, base);
        QVarLengthArray<PValue, 4> args;
        for (PNode *e : lhs->list)
            args.append(eval(e));
        // Any other object takes the index as arguments of its default property, as in o[i] := v.
        if (!o->setDefault(*this, args.data(), int(args.size()), v))
            fail(QStringLiteral("Die Klasse %1 hat keine Standard-Eigenschaft").arg(o->className()));
        return;
    }
    case PK::Member:
    case PK::IndexedProp: {
        PObject *o = objectOf(eval(lhs->a), lhs->a);
        QVarLengthArray<PValue, 4> args;
        for (PNode *e : lhs->list)
            args.append(eval(e));
        // The node's name is used when given; otherwise the atom's own name is used.
        propertySet(o, lhs->atom, lhs->name.isEmpty() ? PAtoms::name(lhs->atom) : lhs->name, args.data(),
                    int(args.size()), v);
        return;
    }
    case PK::WithMember:
        withMember(lhs, &v);
        return;
    default:
        fail(QStringLiteral("Der linken Seite kann nichts zugewiesen werden"));
    }
}

PValue PascalInterpreter::callRoutine(PNode *n)
{
    PRoutine *r = n->routine;
    // Two limits guard recursion: the call count, and the stack bytes used since run began.
    if (m_depth >= limits.maxCallDepth) {
        fail(QStringLiteral("Stapelüberlauf: zu tiefe Rekursion (mehr als %1 Aufrufe)").arg(limits.maxCallDepth),
             QStringLiteral("EStackOverflow"));
    }
    char probe = 0;
    if (m_stackBase && std::abs(m_stackBase - &probe) > limits.maxStackBytes)
        fail(QStringLiteral("Stapelüberlauf: zu tiefe Rekursion"), QStringLiteral("EStackOverflow"));
    // recursion keeps the pace too, loops or not
    copyTurn();
    QVarLengthArray<PValue, 16> vars(r->frameSize);
    const size_t argc = n->list.size();
    const qsizetype nargs = qsizetype(argc);
    QVarLengthArray<PValue, 4> temps(nargs);
    QVarLengthArray<bool, 4> writeBack(nargs);
    for (size_t i = 0; i < argc; ++i) {
        PNode *arg = n->list[i];
        writeBack[qsizetype(i)] = false;
        // A var parameter gets a reference to the caller's variable. An argument with no place,
        // such as an array element or property, gets a temporary that is written back after the
        // call.
        if (r->params[i].mode == PParamMode::Var) {
            PValue *p = varPtr(arg);
            if (!p) {
                temps[qsizetype(i)] = eval(arg);
                p = &temps[qsizetype(i)];
                writeBack[qsizetype(i)] = true;
            }
            if (r->params[i].clearsOnEntry) [[unlikely]]
                *p = r->params[i].startValue.assignable();
            vars[qsizetype(i)] = PValue::ref(p);
        } else {
            vars[qsizetype(i)] = eval(arg).assignable();
        }
    }
    // Slots past the parameters, such as locals and the result, start from the routine's initial
    // values.
    for (int i = int(argc); i < r->frameSize; ++i)
        vars[i] = r->slotInit[size_t(i)].assignable();
    // static link: the frame of the routine's parent
    PFrame *outer = m_frame;
    // The static link skips from the caller to the new routine's parent. For example, a level-2
    // caller calling a level-2 sibling takes 2-1 = 1 hop; calling its own level-3 child takes
    // none.
    const int hops = (m_frame ? m_frame->routine->level : 0) - (r->level - 1);
    for (int i = 0; i < hops && outer; ++i)
        outer = outer->outer;
    // vars must not be resized while frame points into it. The last field links the frame to the
    // caller's frame.
    PFrame frame{vars.data(), outer, r, m_frame};
    {
        PCallGuard guard(*this, &frame);
        exec(r->body);
    }
    // This runs after the guard's scope has ended, so each write-back is evaluated in the caller's
    // frame.
    for (size_t i = 0; i < argc; ++i)
        if (writeBack[qsizetype(i)])
            assign(n->list[i], temps[qsizetype(i)]);
    return r->isFunction ? vars[r->resultSlot] : PValue();
}

namespace {
// The values made for the arguments of one native call with few arguments:
// built in place, and only for the arguments that need one (variables and
// literals go to pure routines as they are); destroyed when the call ends,
// also by an exception.
struct PArgValues
{
    static constexpr int Max = 6;
    // The union defers construction, so slots no argument needs are never built or destroyed.
    union Slot {
        Slot() {}
        ~Slot() {}
        PValue v;
    };
    Slot store[Max];
    unsigned made = 0;

    template <typename Make>
    PValue *make(int i, Make &&value)
    {
        new (&store[i].v) PValue(value());
        made |= 1u << i;
        return &store[i].v;
    }
    bool isMade(int i) const { return made & (1u << i); }
    ~PArgValues()
    {
        // Each set bit of made is one built slot. m &= m - 1 clears the lowest bit, so made =
        // 0b101 destroys slots 0 and 2.
        for (unsigned m = made; m; m &= m - 1)
            store[__builtin_ctz(m)].v.~PValue();
    }
};
} // namespace

PValue PascalInterpreter::callNative(PNode *n)
{
    const PNative *f = n->native;
    const int argc = int(n->list.size());
    if (argc > PArgValues::Max)
        return callNativeMany(n);
    PArgValues vals;
    PValue *ptrs[PArgValues::Max];
    bool needWriteBack = false;
    for (int i = 0; i < argc; ++i) {
        PNode *arg = n->list[size_t(i)];
        // Bit i of varMask marks a var parameter. A variable is passed by its place so the host
        // writes straight into it.
        if (f->varMask & (1u << i)) {
            if (PValue *p = varPtr(arg)) {
                ptrs[i] = p;
                continue;
            }
            needWriteBack = true;
        } else if (f->pure && isPlain(arg)) {
            // pure routines only read their arguments: variables and
            // literals are handed over in place, without a copy
            ptrs[i] = arg->kind == PK::Literal ? &arg->value : varPtr(arg);
            continue;
        }
        // Var arguments without a place land here too, and after the call they are written back
        // through assign.
        ptrs[i] = vals.make(i, [&] { return eval(arg); });
    }
    PValue r = invokeNative(f, ptrs, argc);
    if (needWriteBack)
        for (int i = 0; i < argc; ++i)
            if (vals.isMade(i) && (f->varMask & (1u << i)))
                assign(n->list[size_t(i)], *ptrs[i]);
    return r;
}

PValue PascalInterpreter::callNativeMany(PNode *n)
{
    const PNative *f = n->native;
    const int argc = int(n->list.size());
    QVarLengthArray<PValue, 8> vals(argc);
    QVarLengthArray<PValue *, 8> ptrs(argc);
    bool needWriteBack = false;
    for (int i = 0; i < argc; ++i) {
        PNode *arg = n->list[size_t(i)];
        // varMask has 32 bits, so arguments from the 33rd on are never treated as var parameters.
        if (i < 32 && (f->varMask & (1u << i))) {
            if (PValue *p = varPtr(arg)) {
                ptrs[i] = p;
                continue;
            }
            needWriteBack = true;
        }
        if (f->pure) {
            // evalRef hands back a literal or variable in place, or else fills vals[i]. The
            // write-back test below relies on that second case.
            ptrs[i] = const_cast<PValue *>(&evalRef(arg, vals[i]));
            continue;
        }
        vals[i] = eval(arg);
        ptrs[i] = &vals[i];
    }
    PValue r = invokeNative(f, ptrs.data(), argc);
    if (needWriteBack)
        for (int i = 0; i < argc; ++i)
            if (ptrs[i] == &vals[i] && i < 32 && (f->varMask & (1u << i)))
                assign(n->list[size_t(i)], vals[i]);
    return r;
}

PValue PascalInterpreter::invokeNative(const PNative *f, PValue **args, int argc)
{
    PValue r = [&] {
        try {
            return f->fn(*this, args, argc);
        } catch (const PascalRuntimeError &) {
            throw; // the script's own error, with its class and line
        } catch (const std::bad_alloc &) {
            throw outOfMemory();
        } catch (const Exception &e) {
            // a failure inside a host routine becomes a script error at this line
            fail(e.Message());
        } catch (const std::exception &e) {
            fail(QString::fromLocal8Bit(e.what()));
        }
    }();
    if (r.isString()) {
        // host routines build text too: the same limits as the engine's own
        checkString(r.rawString().size());
    }
    // A host routine may take far longer than a statement (a search through
    // a page, a download): it counts as several, so that a paced hook's
    // turn is not held back long when a script turns to such calls.
    m_paceCountdown -= NativeCallPaceWeight;
    return r;
}

// The returned reference lives as long as the node, the variable or tmp, whichever it points to.
const PValue &PascalInterpreter::evalRef(PNode *n, PValue &tmp)
{
    switch (n->kind) {
    case PK::Literal:
        return n->value;
    case PK::Local:
    case PK::Global:
    case PK::Outer:
    case PK::RefLocal:
    case PK::RefOuter:
        return *varPtr(n);
    default:
        tmp = eval(n);
        return tmp;
    }
}

PValue PascalInterpreter::eval(PNode *n)
{
    switch (n->kind) {
    case PK::Literal:
        return n->value;
    case PK::Local:
    case PK::Global:
    case PK::Outer:
    case PK::RefLocal:
    case PK::RefOuter:
        return *varPtr(n);
    case PK::NativeCall:
        return callNative(n);
    case PK::RoutineCall:
        return callRoutine(n);
    case PK::ClassCreate:
        return callNative(n);
    case PK::Member:
        return memberGet(n);
    case PK::MemberCall: {
        const PValue ov = eval(n->a);
        // Free on a nil object does nothing and gives an empty value, instead of the nil-access
        // error.
        if ((n->atom == PAtoms::Free) && !ov.objectPtr() && ov.isObjectOrNil())
            return PValue();
        return memberCall(n, objectOf(ov, n->a), n->list);
    }
    case PK::IndexedProp:
        return evalIndexedProp(n);
    case PK::Index:
        return evalIndex(n);
    case PK::Unary:
        return unary(n->op, eval(n->a));
    case PK::Binary: {
        if (n->op == PTok::KwIs) {
            const PValue v = eval(n->a);
            PObject *o = v.objectPtr();
            // nil, a non-object or a freed object is never of any class.
            return PValue(o != nullptr && !o->freed && o->inheritsFrom(n->b->value.rawString()));
        }
        // Operands that are plain variables or literals are read in place;
        // the left one is copied when the right one may change it.
        PValue ta, tb;
        // A right operand that is not plain may run code that changes the left variable. The left
        // value is then copied before the right operand runs.
        const bool rightIsPlain = isPlain(n->b);
        const PValue &a = rightIsPlain ? evalRef(n->a, ta) : (ta = eval(n->a));
        const PValue &b = evalRef(n->b, tb);
        if (a.type() == PValue::Int && b.type() == PValue::Int) {
            // the common integer cases without the general variant rules
            const qint64 x = a.rawInt(), y = b.rawInt();
            switch (n->op) {
            // Plus and minus wrap through unsigned arithmetic, so there is no signed overflow.
            case PTok::Plus: return PValue(qint64(quint64(x) + quint64(y)));
            case PTok::Minus: return PValue(qint64(quint64(x) - quint64(y)));
            case PTok::Eq: return PValue(x == y);
            case PTok::Ne: return PValue(x != y);
            case PTok::Lt: return PValue(x < y);
            case PTok::Gt: return PValue(x > y);
            case PTok::Le: return PValue(x <= y);
            case PTok::Ge: return PValue(x >= y);
            case PTok::KwMod:
                // Only a positive divisor takes the fast path. For example, -7 mod 3 gives -1,
                // which truncates toward zero; zero and negative divisors go to binary.
                if (y > 0)
                    return PValue(x % y);
                break;
            default: break;
            }
        }
        return binary(n->op, a, b);
    }
    case PK::InSet:
        return PValue(inSet(eval(n->a), n));
    case PK::ArrayLit:
        return evalArrayLit(n);
    case PK::WithMember:
        return withMember(n, nullptr);
    case PK::ClassRef:
        return PValue(n->value);
    default:
        fail(QStringLiteral("Interner Fehler: Ausdruck kann nicht ausgewertet werden"));
    }
}

PValue PascalInterpreter::unary(PTok op, const PValue &a)
{
    switch (op) {
    case PTok::KwNot:
        // not is logical on a Boolean and bitwise on anything else taken as an integer, so not 5
        // gives -6.
        if (a.type() == PValue::Bool)
            return PValue(!a.toBool());
        return PValue(~a.toInt());
    case PTok::Minus:
        if (a.type() == PValue::Int)
            return PValue(-a.rawInt());
        return PValue(-a.toDouble());
    case PTok::Plus:
        // Unary plus keeps integers and floats as they are and turns any other value into a float.
        if (a.type() == PValue::Int || a.type() == PValue::Double)
            return a;
        return PValue(a.toDouble());
    default:
        fail(QStringLiteral("Unbekannter Operator"));
    }
}
