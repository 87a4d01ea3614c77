/*
 * Resolves a parsed Pascal script tree in place, gives every variable a frame slot and records one
 * instruction entry for each routine and each statement. `compile` runs `declare` over the units
 * and then the main program, which builds each scope's symbol table, slot layout and initial slot
 * values. It then compiles the bodies breadth-first, starting with main. `stmt` numbers statements
 * and sends expressions through `expr`, which rewrites names into slot references, literals,
 * routine or native calls, class references or with-member lookups. Level-0 scopes share the main
 * program's frame, `m_unit` names the unit that errors are reported in, and every check fails by
 * throwing `PascalCompileError`.
 */
#include "pascal/PascalCompiler.h"

#include "pascal/PascalError.h"
#include "pascal/PascalLexer.h"

#include <functional>

namespace {
// Lower-case names of the integer types; callers lower-case the type name before looking it up, so
// entries must stay lower case.
const QStringList &integerTypes()
{
    static const QStringList names = {"integer", "longint", "cardinal", "int64", "word", "byte", "shortint",
                                      "smallint", "longword", "uint64", "nativeint"};
    return names;
}
// String types, where the char types also default to an empty string.
const QStringList &stringTypes()
{
    static const QStringList names = {"string", "ansistring", "widestring", "shortstring", "unicodestring",
                                      "char", "ansichar", "widechar"};
    return names;
}
// Floating-point types, which all default to 0.0.
const QStringList &floatTypes()
{
    static const QStringList names = {"double", "extended", "real", "single", "currency", "comp"};
    return names;
}

// The parameter types whose out parameters start empty. `array of T` in a
// parameter list is an open array, which is not cleared, and type names of
// the script are not resolved, so strings and variants are all there is.
bool isManagedType(const PTypeSpec &t)
{
    static const QStringList managed = {"string", "ansistring", "widestring", "unicodestring", "variant", "olevariant"};
    // Only named types can match, so an array parameter never clears on entry.
    return t.kind == PTypeSpec::Named && managed.contains(t.name.toLower());
}

// A type that a Delphi programmer may try to cast to, as in Word(x) or
// string(x). Only the casts of the system library exist in scripts; the
// others get a message that says so instead of an unknown name.
bool isCastableTypeName(const QString &lower)
{
    return integerTypes().contains(lower) || stringTypes().contains(lower) || floatTypes().contains(lower)
           || lower == QLatin1String("boolean") || lower == QLatin1String("variant") || lower == QLatin1String("tdatetime");
}
} // namespace

// The constant evaluator folds resolved constant trees, maxArrayItems caps the total element count
// of a static array, and maxStringLength caps string literals.
PascalCompiler::PascalCompiler(PProgram &program, const PascalLibrary &lib, ConstEval constEval, qint64 maxArrayItems,
                               qint64 maxStringLength)
    : m_prog(program), m_lib(lib), m_constEval(std::move(constEval)), m_maxArrayItems(maxArrayItems),
      m_maxStringLength(maxStringLength)
{
}

// Never returns; a null node gives row and column 0, and the error carries `m_unit`, so `m_unit`
// must name the current unit before any check runs.
void PascalCompiler::fail(const QString &msg, const PNode *at) const
{
    throw PascalCompileError{msg, at ? at->row : 0, at ? at->col : 0, m_unit};
}

// True only for resolved plain variable nodes (local, outer, global and var-parameter references);
// for loops and markAppend require this form.
bool PascalCompiler::isVariable(const PNode *n)
{
    switch (n->kind) {
    case PK::Local:
    case PK::Outer:
    case PK::Global:
    case PK::RefLocal:
    case PK::RefOuter:
        return true;
    default:
        return false;
    }
}

// An index counts as assignable when its base is assignable or is a member, member call, indexed
// property or with-member; `a[i]` with a local `a` qualifies, a routine call's result indexed does
// not.
bool PascalCompiler::isLValue(const PNode *n)
{
    if (isVariable(n))
        return true;
    switch (n->kind) {
    case PK::Index:
        return isLValue(n->a) || n->a->kind == PK::Member || n->a->kind == PK::MemberCall
               || n->a->kind == PK::IndexedProp || n->a->kind == PK::WithMember;
    case PK::IndexedProp:
    case PK::Member:
        return true;
    case PK::WithMember:
        // WithCall marks a with-member used as a call with arguments; read and indexed forms stay
        // assignable.
        return n->flag != WithCall;
    default:
        return false;
    }
}

// Decides whether the constant evaluator may fold a tree: literals, operators and ranges over
// constants, and pure native calls, array literals and in-set tests whose parts are all constant.
bool PascalCompiler::isConst(const PNode *n)
{
    switch (n->kind) {
    case PK::Literal:
        return true;
    case PK::Unary:
        return isConst(n->a);
    case PK::Binary:
        // The right side of `is` or `as` is a class reference, which counts as constant.
        return isConst(n->a) && (n->b->kind == PK::ClassRef || isConst(n->b));
    case PK::Range:
        return isConst(n->a) && isConst(n->b);
    case PK::NativeCall:
    case PK::ArrayLit:
    case PK::InSet:
        if (n->kind == PK::NativeCall && !n->native->pure)
            return false;
        if (n->kind == PK::InSet && !isConst(n->a))
            return false;
        for (const PNode *a : n->list)
            if (!isConst(a))
                return false;
        return true;
    default:
        return false;
    }
}

// Reserves an unnamed slot with an empty start value at the end of the frame and returns its
// index; level-0 code allocates in the main frame because that is where it runs.
int PascalCompiler::addHiddenSlot(PRoutine *r)
{
    if (r->level == 0)
        r = m_prog.main; // the frame of every level-0 scope
    r->slotInit.emplace_back();
    return r->frameSize++;
}

// Resolves e in scope r, requires a constant tree and folds it; a runtime error while folding
// becomes a compile error at e, so `const N = 2*3` yields 6 or a positioned message.
PValue PascalCompiler::constValue(PNode *e, PRoutine *r)
{
    Ctx c;
    c.r = r;
    PNode *n = expr(e, c);
    if (!isConst(n))
        fail(QStringLiteral("Konstanter Ausdruck erwartet"), e);
    try {
        return m_constEval(n);
    } catch (const PascalRuntimeError &err) {
        // fail throws, so control never reaches the end of the function.
        fail(err.Message(), e);
    }
}

// Like constValue, but a value that cannot convert to an integer is reported at e.
qint64 PascalCompiler::constInt(PNode *e, PRoutine *r)
{
    const PValue v = constValue(e, r);
    try {
        return v.toInt();
    } catch (const PascalRuntimeError &err) {
        fail(err.Message(), e);
    }
}

// The starting value of a declared type: zero, empty text, false or date 0 for known named types,
// an empty value for unknown names and None, an empty dynamic array whose `zero` holds the element
// default, or a fully built static array.
PValue PascalCompiler::typeDefault(const PTypeSpec &t)
{
    switch (t.kind) {
    case PTypeSpec::None:
        return PValue();
    case PTypeSpec::Named: {
        const QString n = t.name.toLower();
        if (integerTypes().contains(n))
            return PValue(qint64(0));
        if (stringTypes().contains(n))
            return PValue(QString());
        if (floatTypes().contains(n))
            return PValue(0.0);
        if (n == QLatin1String("boolean"))
            return PValue(false);
        if (n == QLatin1String("tdatetime") || n == QLatin1String("tdate") || n == QLatin1String("ttime"))
            return PValue::date(0);
        return PValue();
    }
    case PTypeSpec::DynArray: {
        auto a = std::make_shared<PArray>();
        if (t.elem)
            a->zero = typeDefault(*t.elem);
        return PValue::array(a);
    }
    case PTypeSpec::StaticArray: {
        PValue elem = typeDefault(*t.elem);
        // elements of all dimensions together stay within the bound
        std::function<qint64(const PValue &)> leaves = [&leaves](const PValue &v) -> qint64 {
            PArray *a = v.arrayPtr();
            if (!a || !a->isStatic || a->items.empty())
                return 1;
            return qint64(a->items.size()) * leaves(a->items.front());
        };
        qint64 total = leaves(elem);
        // Dimensions are built from last to first so each pass wraps the previous element; for
        // `array[1..2, 0..3] of Integer` the pass for 0..3 gives 4 zeros (total 4), then 1..2
        // gives 2 of those (total 8).
        for (auto it = t.ranges.rbegin(); it != t.ranges.rend(); ++it) {
            PRoutine *scope = m_prog.main; // bounds are constants of the script
            const qint64 lo = constInt(it->first, scope);
            const qint64 hi = constInt(it->second, scope);
            // Comparing against maxArrayItems / total instead of multiplying keeps the check from
            // overflowing before total grows.
            if (hi < lo || hi - lo + 1 > m_maxArrayItems || (hi - lo + 1) > m_maxArrayItems / total)
                fail(QStringLiteral("Ungültige oder zu große Array-Grenzen"), it->first);
            total *= hi - lo + 1;
            auto a = std::make_shared<PArray>();
            a->low = lo;
            a->isStatic = true;
            a->items.assign(size_t(hi - lo + 1), elem);
            for (PValue &v : a->items)
                v = v.assignable();
            elem = PValue::array(a);
        }
        return elem;
    }
    }
    return PValue();
}

// Fills r's symbol table and frame layout, then recurses into its nested routines; names resolve
// case-insensitively through lower-cased keys.
void PascalCompiler::declare(PRoutine *r)
{
    // A routine may replace an earlier forward routine of the same name; every other repeated name
    // throws at the new declaration's position.
    auto add = [&](const QString &name, const PSymbol &sym, int row, int col) {
        const QString key = name.toLower();
        auto it = r->symbols.find(key);
        if (it != r->symbols.end()) {
            if (it->kind == PSymbol::Routine && it->routine->isForward && sym.kind == PSymbol::Routine) {
                *it = sym;
                return;
            }
            throw PascalCompileError{QStringLiteral("Bezeichner doppelt deklariert: '%1'").arg(name), row, col,
                                     m_unit};
        }
        r->symbols.insert(key, sym);
    };
    // m_unit is set here and again after each nested declare so errors name the unit being
    // declared.
    m_unit = r->unit;
    // level 0 (the script and its units) shares the main program's frame
    PRoutine *frame = r->level == 0 ? m_prog.main : r;
    // Only routines lay out parameters; a level-0 scope appends after whatever main's frame
    // already holds, which puts unit globals before the main program's.
    if (r->level > 0) {
        int slot = 0;
        for (PParam &p : r->params) {
            // Delphi empties an out parameter of a managed type (string,
            // Variant) on entry; others keep the caller's value
            if (p.isOut && isManagedType(p.type)) {
                p.clearsOnEntry = true;
                p.startValue = typeDefault(p.type);
            }
            PSymbol s;
            // Only var-mode parameters become references to the caller's variable; the other modes
            // are ordinary slots.
            s.kind = p.mode == PParamMode::Var ? PSymbol::VarRef : PSymbol::Var;
            s.slot = slot++;
            add(p.name, s, p.row, p.col);
            r->slotInit.push_back(PValue());
        }
        if (r->isFunction) {
            // The result slot follows the parameters: with two parameters they take slots 0 and 1,
            // the result 2, and frameSize becomes 3.
            r->resultSlot = slot++;
            PSymbol s;
            s.slot = r->resultSlot;
            r->symbols.insert(QStringLiteral("result"), s);
            r->slotInit.push_back(PValue());
        }
        r->frameSize = slot;
    }
    // Nested routines enter the table before constants and variables, so a clash with either is
    // reported as a duplicate.
    for (PRoutine *n : r->nested) {
        PSymbol s;
        s.kind = PSymbol::Routine;
        s.routine = n;
        add(n->name, s, n->row, n->col);
    }
    for (const PConstDecl &cd : r->consts) {
        PSymbol s;
        s.kind = PSymbol::Const;
        // Constants are folded in declaration order in scope r, so each can use the constants
        // declared before it.
        s.value = constValue(cd.expr, r);
        add(cd.name, s, cd.row, cd.col);
    }
    for (const PVarDecl &v : r->vars) {
        PSymbol s;
        s.slot = frame->frameSize++;
        add(v.name, s, v.row, v.col);
        // A variable starts with its constant initializer, or else the default of its type.
        frame->slotInit.push_back(v.init ? constValue(v.init, r) : typeDefault(v.type));
    }
    // Forward routines are skipped; when a full declaration followed, it replaced their symbol and
    // is declared itself.
    for (PRoutine *n : r->nested) {
        if (n->isForward)
            continue;
        declare(n);
        m_unit = r->unit;
    }
    for (PRoutine *n : r->nested)
        if (n->isForward && r->symbols.value(n->name.toLower()).routine == n)
            throw PascalCompileError{QStringLiteral("Ungenügende Forward-Deklaration: '%1'").arg(n->name), n->row, n->col,
                                     m_unit};
}

// Every declaration finishes before any body is compiled, so a body can name routines and globals
// declared after it.
void PascalCompiler::compile(std::vector<PInstruction> &instructions)
{
    m_instr = &instructions;
    PRoutine *main = m_prog.main;
    // units first: their globals take the first slots of the shared frame
    for (PRoutine *u : m_prog.units)
        declare(u);
    declare(main);
    // compile the main block first so that instruction 0 is the script's start
    std::vector<PRoutine *> order{main};
    for (PRoutine *u : m_prog.units)
        order.push_back(u);
    // The loop grows `order` while walking it by index, giving a breadth-first order: main, units,
    // then routines nested in main, and so on.
    for (size_t i = 0; i < order.size(); ++i)
        for (PRoutine *n : order[i]->nested)
            if (!n->isForward)
                order.push_back(n);
    for (PRoutine *r : order)
        compileRoutine(r);
}

// entryInstr is the index of the routine's entry record (flag false, column 1); the body's
// statement records follow it.
void PascalCompiler::compileRoutine(PRoutine *r)
{
    m_unit = r->unit;
    r->entryInstr = int(m_instr->size());
    m_instr->push_back(PInstruction{r->beginRow, 1, false, r, r->unit});
    Ctx c;
    c.r = r;
    stmt(r->body, c);
    r->compiled = true;
}

// Resolves a single expression in the given scope with a fresh context, so no loop or with state
// applies.
PNode *PascalCompiler::compileExpression(PNode *e, PRoutine *scope)
{
    Ctx c;
    c.r = scope;
    return expr(e, c);
}

void PascalCompiler::numberStatement(PNode *n, Ctx &c)
{
    // The statement remembers the index of its new record, which holds its position, routine and
    // unit.
    n->instr = int(m_instr->size());
    m_instr->push_back(PInstruction{n->row, n->col, true, c.r, c.r->unit});
}

void PascalCompiler::stmtList(std::vector<PNode *> &list, Ctx &c)
{
    for (PNode *s : list)
        stmt(s, c);
}

void PascalCompiler::stmt(PNode *n, Ctx &c)
{
    // Compound and empty statements get no record of their own; the statements inside them do.
    if (n->kind != PK::Compound && n->kind != PK::Empty)
        numberStatement(n, c);
    switch (n->kind) {
    case PK::Compound:
        stmtList(n->list, c);
        break;
    case PK::Assign:
        // The target goes through lvalue so that assigning to the function's name sets its result;
        // markAppend then checks for the `s := s + ...` form.
        n->a = lvalue(n->a, c);
        n->b = expr(n->b, c);
        markAppend(n);
        break;
    case PK::ExprStmt:
        n->a = expr(n->a, c);
        break;
    case PK::If:
        n->a = expr(n->a, c);
        stmt(n->b, c);
        if (n->c)
            stmt(n->c, c);
        break;
    case PK::Case:
        n->a = expr(n->a, c);
        for (PNode *br : n->list) {
            // Case labels are replaced in place; ranges resolve both ends, and list2 holds the
            // else statements.
            for (PNode *&l : br->list) {
                if (l->kind == PK::Range) {
                    l->a = expr(l->a, c);
                    l->b = expr(l->b, c);
                } else {
                    l = expr(l, c);
                }
            }
            stmt(br->a, c);
        }
        stmtList(n->list2, c);
        break;
    case PK::For: {
        n->a = expr(n->a, c);
        // After resolution the control variable must be a plain variable, not a member, property
        // or element.
        if (!isVariable(n->a))
            fail(QStringLiteral("Schleifenvariable muss eine Variable sein"), n->a);
        n->b = expr(n->b, c);
        n->c = expr(n->c, c);
        // c.loops counts the loops around the current statement; Break and Continue are rejected
        // when it is zero.
        ++c.loops;
        stmt(n->d, c);
        --c.loops;
        break;
    }
    case PK::While:
        n->a = expr(n->a, c);
        ++c.loops;
        stmt(n->b, c);
        --c.loops;
        break;
    case PK::Repeat:
        ++c.loops;
        stmtList(n->list, c);
        --c.loops;
        // The `until` test gets its own record after those of the body's statements.
        numberStatement(n->b, c); // the `until` test
        n->a = expr(n->a, c);
        break;
    case PK::Break:
    case PK::Continue:
        if (c.loops == 0)
            fail(QStringLiteral("BREAK oder CONTINUE außerhalb einer Schleife"), n);
        break;
    case PK::Exit:
        if (n->a) {
            if (!c.r->isFunction)
                fail(QStringLiteral("Exit mit Wert nur in Funktionen"), n);
            n->a = expr(n->a, c);
            // Exit with a value targets the function's result slot.
            n->slot = c.r->resultSlot;
        }
        break;
    case PK::TryFinally:
        stmt(n->a, c);
        stmt(n->b, c);
        break;
    case PK::TryExcept: {
        stmt(n->a, c);
        for (PNode *h : n->list) {
            // The handler's class name is lower-cased so it matches without regard to case.
            h->value = PValue(h->value.rawString().toLower());
            if (!h->name.isEmpty()) {
                // The exception variable lives in a hidden slot and is visible only inside its
                // handler; a symbol of the same name is put back afterwards, so with `on E:
                // Exception do` and a local E, E means the local again after the handler.
                h->slot = addHiddenSlot(c.r);
                const QString key = h->name.toLower();
                const bool had = c.r->symbols.contains(key);
                const PSymbol saved = c.r->symbols.value(key);
                PSymbol s;
                s.slot = h->slot;
                c.r->symbols.insert(key, s);
                stmt(h->a, c);
                if (had)
                    c.r->symbols.insert(key, saved);
                else
                    c.r->symbols.remove(key);
            } else {
                stmt(h->a, c);
            }
        }
        stmtList(n->list2, c);
        break;
    }
    case PK::Raise:
        if (n->a)
            n->a = expr(n->a, c);
        break;
    case PK::With: {
        for (PNode *&e : n->list)
            e = expr(e, c);
        n->slot = -1;
        // Each with object gets a hidden slot; they are allocated back to back, so n->slot is the
        // first and the rest follow consecutively.
        for (size_t i = 0; i < n->list.size(); ++i) {
            const int s = addHiddenSlot(c.r);
            if (i == 0)
                n->slot = s;
            c.withSlots.push_back(s);
        }
        stmt(n->a, c);
        // Pops exactly this statement's slots, restoring the enclosing with scopes.
        c.withSlots.resize(c.withSlots.size() - n->list.size());
        break;
    }
    default:
        break;
    }
}

// A bare name matching an enclosing function becomes that function's result slot unless a symbol
// in a scope in between hides it; anything else must resolve to an assignable expression.
PNode *PascalCompiler::lvalue(PNode *n, Ctx &c)
{
    if (n->kind == PK::Name) {
        // assignment to the function's own name sets its result
        for (PRoutine *r = c.r; r; r = r->parent) {
            if (r->isFunction && r->name.compare(n->name, Qt::CaseInsensitive) == 0) {
                const PSymbol sym = r->symbols.value(n->name.toLower());
                // The function's own table must either lack the name or hold it as a routine; a
                // variable of that name there takes precedence.
                if (sym.kind == PSymbol::Routine || !r->symbols.contains(n->name.toLower())) {
                    // only when no local of that name hides it
                    bool hidden = false;
                    for (PRoutine *q = c.r; q != r; q = q->parent)
                        hidden = hidden || q->symbols.contains(n->name.toLower());
                    if (!hidden) {
                        // depth counts the levels up to the function; 0 means the current frame.
                        const int depth = c.r->level - r->level;
                        n->kind = depth == 0 ? PK::Local : PK::Outer;
                        n->slot = r->resultSlot;
                        n->depth = depth;
                        return n;
                    }
                }
            }
        }
    }
    PNode *e = expr(n, c);
    if (!isLValue(e))
        fail(QStringLiteral("Der linken Seite kann nichts zugewiesen werden"), n);
    return e;
}

// Resolves n in place and returns the node that stands for it, which may be a different node (a
// with-member or the left operand of `as`), so callers must store the result.
PNode *PascalCompiler::expr(PNode *n, Ctx &c)
{
    switch (n->kind) {
    case PK::Literal:
        // a run would refuse to make such a text: the script is refused before it runs
        if (n->value.isString() && n->value.rawString().size() > m_maxStringLength)
            fail(QStringLiteral("Zeichenkette zu lang: eine Zeichenkette darf höchstens %1 Zeichen haben")
                     .arg(m_maxStringLength),
                 n);
        return n;
    case PK::Name:
        return resolveName(n, c, false, nullptr);
    case PK::Call:
        return resolveCall(n, c);
    case PK::Member:
        return resolveMember(n, c, nullptr);
    case PK::Index: {
        PNode *base = n->a;
        for (PNode *&i : n->list)
            i = expr(i, c);
        // `x.Prop[i]` becomes an indexed property holding the resolved object and the property
        // name.
        if (base->kind == PK::Member) {
            PNode *obj = expr(base->a, c);
            n->kind = PK::IndexedProp;
            n->a = obj;
            n->atom = PAtoms::intern(base->name);
            n->name = base->name;
            return n;
        }
        n->a = expr(base, c);
        if (n->a->kind == PK::WithMember && n->a->flag == WithRead) {
            // Strings[i] inside `with`: an indexed property of the with object
            PNode *w = n->a;
            w->flag = WithIndexed;
            w->list = n->list;
            // When the name also resolved outside the with scopes, the index node becomes the
            // fallback, wrapping that outside resolution.
            if (w->a) {
                n->a = w->a;
                w->a = n;
            }
            return w;
        }
        return n;
    }
    case PK::Unary:
        n->a = expr(n->a, c);
        return n;
    case PK::Binary: {
        n->a = expr(n->a, c);
        // `x in [..]` becomes an in-set test with the set items inlined.
        if (n->op == PTok::KwIn && n->b->kind == PK::SetLit) {
            n->kind = PK::InSet;
            n->list = n->b->list;
            for (PNode *&i : n->list) {
                if (i->kind == PK::Range) {
                    i->a = expr(i->a, c);
                    i->b = expr(i->b, c);
                } else {
                    i = expr(i, c);
                }
            }
            n->b = nullptr;
            return n;
        }
        if (n->op == PTok::KwIs || n->op == PTok::KwAs) {
            if (n->b->kind != PK::Name)
                fail(QStringLiteral("Klassenname erwartet"), n->b);
            n->b->kind = PK::ClassRef;
            n->b->value = PValue(n->b->name.toLower());
            // `x as T` reduces to x itself, while `is` keeps its node with the class reference.
            if (n->op == PTok::KwAs)
                return n->a;
            return n;
        }
        n->b = expr(n->b, c);
        return n;
    }
    case PK::SetLit: {
        // A set literal becomes an array literal whose value is a bit mask of which of the first
        // 64 items are literals: `[1, x, 3]` gives bits 0 and 2, value 5, and any range gives 0.
        n->kind = PK::ArrayLit;
        quint64 constants = 0;
        bool ranges = false;
        for (size_t k = 0; k < n->list.size(); ++k) {
            PNode *&i = n->list[k];
            if (i->kind == PK::Range) {
                i->a = expr(i->a, c);
                i->b = expr(i->b, c);
                ranges = true;
            } else {
                i = expr(i, c);
                if (i->kind == PK::Literal && k < 64)
                    constants |= quint64(1) << k;
            }
        }
        // ranges spread into many items, which the bits could not follow
        n->value = PValue(qint64(ranges ? 0 : constants));
        return n;
    }
    default:
        // already resolved (shared subtrees)
        return n;
    }
}

// Lookup order: with-object members known to the library, the scopes outward, the used units
// last-first, library constants, library routines, then class names.
PNode *PascalCompiler::resolveName(PNode *n, Ctx &c, bool forCall, std::vector<PNode *> *args)
{
    const QString key = n->name.toLower();
    // inside `with`: members of the object come first
    if (!c.withSlots.empty()) {
        const int atom = PAtoms::intern(key);
        if (m_lib.isMemberAtom(atom)) {
            // The with-member lists the with slots innermost first, plus a fallback resolution of
            // the plain name, which is null when the name resolves nowhere else.
            PNode *w = m_prog.make(PK::WithMember, n->row, n->col);
            w->atom = atom;
            w->name = n->name;
            w->list2.reserve(c.withSlots.size());
            for (auto it = c.withSlots.rbegin(); it != c.withSlots.rend(); ++it) {
                PNode *slotRef = m_prog.make(PK::Local, n->row, n->col);
                slotRef->slot = *it;
                w->list2.push_back(slotRef);
            }
            w->flag = forCall ? WithCall : WithRead;
            if (args)
                w->list = *args;
            std::vector<int> saved;
            // With slots are emptied while the fallback resolves so it cannot turn into another
            // with-member; they are restored whether or not the fallback succeeds.
            saved.swap(c.withSlots);
            try {
                PNode *fallback = m_prog.make(PK::Name, n->row, n->col);
                fallback->name = n->name;
                if (forCall) {
                    PNode *call = m_prog.make(PK::Call, n->row, n->col);
                    call->a = fallback;
                    call->list = args ? *args : std::vector<PNode *>{};
                    w->a = resolveCall(call, c);
                } else {
                    w->a = resolveName(fallback, c, false, nullptr);
                }
            } catch (const PascalCompileError &) {
                w->a = nullptr;
            }
            c.withSlots.swap(saved);
            return w;
        }
    }
    const PRoutine *top = c.r;
    // top ends as the outermost scope searched, whose used units are tried next.
    for (PRoutine *r = c.r; r; r = r->parent) {
        auto it = r->symbols.constFind(key);
        top = r;
        if (it != r->symbols.constEnd())
            return bindSymbol(n, *it, r, c, args);
    }
    // then the script units the scope uses, the one named last first
    for (auto u = top->usedUnits.rbegin(); u != top->usedUnits.rend(); ++u) {
        auto it = (*u)->symbols.constFind(key);
        if (it != (*u)->symbols.constEnd())
            return bindSymbol(n, *it, *u, c, args);
    }
    if (const PValue *v = m_lib.constant(key)) {
        n->kind = PK::Literal;
        n->value = *v;
        return n;
    }
    if (const PNative *f = m_lib.routine(key))
        return finishNativeCall(n, f, args ? *args : std::vector<PNode *>{}, n->name);
    if (m_lib.classConstructor(key)) {
        n->kind = PK::ClassRef;
        n->value = PValue(key);
        return n;
    }
    // Only a call-shaped use of a type name gets the cast message.
    if (forCall && isCastableTypeName(key))
        fail(QStringLiteral("Typumwandlungen mit '%1' werden in Skripten nicht unterstützt; "
                            "möglich sind Integer(x), Int64(x), Byte(x) und Char(x)")
                 .arg(n->name),
             n);
    fail(QStringLiteral("Unbekannter Bezeichner: '%1'").arg(n->name), n);
}

// Level-0 variables are always Global, whatever the depth; other variables and var-parameter
// references are Local or Outer by depth.
PNode *PascalCompiler::bindSymbol(PNode *n, const PSymbol &sym, const PRoutine *owner, Ctx &c,
                                  std::vector<PNode *> *args)
{
    const int depth = c.r->level - owner->level;
    switch (sym.kind) {
    case PSymbol::Var:
        n->kind = owner->level == 0 ? PK::Global : (depth == 0 ? PK::Local : PK::Outer);
        n->slot = sym.slot;
        n->depth = depth;
        return n;
    case PSymbol::VarRef:
        n->kind = depth == 0 ? PK::RefLocal : PK::RefOuter;
        n->slot = sym.slot;
        n->depth = depth;
        return n;
    case PSymbol::Const:
        n->kind = PK::Literal;
        n->value = sym.value;
        return n;
    case PSymbol::Routine:
        break;
    }
    // A routine symbol becomes a call; a routine named without parentheses is called with no
    // arguments.
    return finishRoutineCall(n, sym.routine, args ? *args : std::vector<PNode *>{}, n->name);
}

PNode *PascalCompiler::finishRoutineCall(PNode *n, PRoutine *r, std::vector<PNode *> args, const QString &name)
{
    // Script routines need exactly one argument per parameter, and each var parameter needs an
    // assignable argument.
    if (args.size() != r->params.size())
        fail(QStringLiteral("Falsche Anzahl von Argumenten für '%1'").arg(name), n);
    for (size_t i = 0; i < args.size(); ++i)
        if (r->params[i].mode == PParamMode::Var && !isLValue(args[i]))
            fail(QStringLiteral("Für den var-Parameter '%1' von '%2' ist eine Variable erforderlich")
                     .arg(r->params[i].name, name),
                 args[i]);
    n->kind = PK::RoutineCall;
    n->routine = r;
    n->list = std::move(args);
    return n;
}

PNode *PascalCompiler::finishNativeCall(PNode *n, const PNative *f, std::vector<PNode *> args, const QString &name)
{
    // Native routines accept minArgs to maxArgs arguments; bit i of varMask requires argument i to
    // be assignable, and only the first 32 arguments are checked.
    if (int(args.size()) < f->minArgs || int(args.size()) > f->maxArgs)
        fail(QStringLiteral("Falsche Anzahl von Argumenten für '%1'").arg(name), n);
    for (size_t i = 0; i < args.size(); ++i)
        if (i < 32 && (f->varMask & (1u << i)) && !isLValue(args[i]))
            fail(QStringLiteral("Für das %1. Argument von '%2' ist eine Variable erforderlich").arg(i + 1).arg(name),
                 args[i]);
    n->kind = PK::NativeCall;
    n->native = f;
    n->list = std::move(args);
    return n;
}

// Arguments resolve first in the caller's context, then the callee; a name must resolve to a call
// or a with-member, and a member callee becomes a member call.
PNode *PascalCompiler::resolveCall(PNode *n, Ctx &c)
{
    std::vector<PNode *> args = n->list;
    for (PNode *&a : args)
        a = expr(a, c);
    PNode *callee = n->a;
    if (callee->kind == PK::Name) {
        PNode *r = resolveName(callee, c, true, &args);
        if (r->kind == PK::RoutineCall || r->kind == PK::NativeCall || r->kind == PK::WithMember)
            return r;
        if (r->kind == PK::ClassRef)
            fail(QStringLiteral("'%1' ist keine Routine").arg(callee->name), callee);
        // a variable followed by (): nothing to call
        fail(QStringLiteral("'%1' ist keine Routine").arg(callee->name), callee);
    }
    if (callee->kind == PK::Member)
        return resolveMember(callee, c, &args);
    fail(QStringLiteral("Aufruf nicht möglich"), n);
}

PNode *PascalCompiler::resolveMember(PNode *n, Ctx &c, std::vector<PNode *> *args)
{
    PNode *obj = expr(n->a, c);
    const int atom = PAtoms::intern(n->name);
    if (obj->kind == PK::ClassRef) {
        if (atom != PAtoms::Create)
            fail(QStringLiteral("Unbekannte Klassenmethode: '%1'").arg(n->name), n);
        // A class reference comes from resolveName only when classConstructor found the name, so
        // the constructor exists here.
        const PNative *ctor = m_lib.classConstructor(obj->value.rawString());
        finishNativeCall(n, ctor, args ? *args : std::vector<PNode *>{}, obj->value.rawString() + QStringLiteral(".Create"));
        n->kind = PK::ClassCreate;
        return n;
    }
    // Any other member keeps its resolved object and interned name, and becomes a member call when
    // arguments were given.
    n->a = obj;
    n->atom = atom;
    if (args) {
        n->kind = PK::MemberCall;
        n->list = *args;
    }
    return n;
}

// True for literals, variables, operators other than `is`, indexing and pure native calls over
// such parts; routine calls, members and everything else count as possibly changing state.
bool PascalCompiler::isSideEffectFree(const PNode *n)
{
    switch (n->kind) {
    case PK::Literal:
    case PK::Local:
    case PK::Global:
    case PK::Outer:
    case PK::RefLocal:
    case PK::RefOuter:
        return true;
    case PK::Unary:
        return isSideEffectFree(n->a);
    case PK::Binary:
        return n->op != PTok::KwIs && isSideEffectFree(n->a) && isSideEffectFree(n->b);
    case PK::Index:
    case PK::NativeCall:
        if (n->kind == PK::Index && !isSideEffectFree(n->a))
            return false;
        if (n->kind == PK::NativeCall && !n->native->pure)
            return false;
        for (const PNode *a : n->list)
            if (!isSideEffectFree(a))
                return false;
        return true;
    default:
        return false;
    }
}

void PascalCompiler::markAppend(PNode *n)
{
    // `s := s + a + b` may append to s in place: the chain's leftmost term is
    // the target itself and the other terms cannot change it meanwhile.
    if (!isVariable(n->a))
        return;
    std::vector<PNode *> terms;
    PNode *e = n->b;
    // Walks down the left side of the `+` chain: `s := s + a + b` parses as `(s + a) + b`, giving
    // terms [b, a] and leftmost s.
    while (e->kind == PK::Binary && e->op == PTok::Plus) {
        terms.push_back(e->b);
        e = e->a;
    }
    // The leftmost term must be the very target: same node kind, slot and depth.
    if (terms.empty() || e->kind != n->a->kind || e->slot != n->a->slot || e->depth != n->a->depth)
        return;
    for (const PNode *t : terms)
        if (!isSideEffectFree(t))
            return;
    // The terms are stored in source order, [a, b], as the pieces to append.
    n->list.assign(terms.rbegin(), terms.rend());
    n->flag = AssignAppend;
}
