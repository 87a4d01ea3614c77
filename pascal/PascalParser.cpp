/*
 * Builds a PProgram from source by recursive descent over the token list from PascalLexer.
 * parseScript, parseUnit and parseExpression each tokenize afresh and reset the position.
 * Declaration sections fill a routine's uses, consts, vars and nested routines, and statements
 * become PNode trees created by m_prog.make. Expressions descend through three binary precedence
 * levels (relational, additive, multiplicative) down to factors, and parsePostfix attaches member,
 * index and call chains. Recursive entries are counted by enter against MaxNesting, and every
 * error throws a PascalCompileError with a token's row and column.
 */
#include "pascal/PascalParser.h"

#include "pascal/PascalError.h"

namespace {
// Nesting bound for statements and expressions: deep enough for any real
// script, low enough that parser, compiler and interpreter cannot exhaust the stack.
constexpr int MaxNesting = 500;

// Contextual words such as break, exit, unit or packed arrive as identifiers and are matched
// case-insensitively.
bool isWord(const PToken &t, const char *word)
{
    return t.kind == PTok::Ident && t.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}
} // namespace

PascalParser::PascalParser(PProgram &program) : m_prog(program) {}

// Looking ahead is clamped to the last token, so peeking past the end never reads outside m_toks.
const PToken &PascalParser::peekTok(int ahead) const
{
    const size_t p = std::min(m_pos + size_t(ahead), m_toks.size() - 1);
    return m_toks[p];
}

bool PascalParser::accept(PTok k)
{
    if (cur().kind != k)
        return false;
    ++m_pos;
    return true;
}

// Returns the consumed token, so callers can take its row and column for the node they build.
const PToken &PascalParser::expect(PTok k)
{
    if (cur().kind != k)
        fail(QStringLiteral("%1 erwartet, aber %2 gefunden").arg(PascalLexer::tokenName(k), PascalLexer::tokenName(cur().kind)));
    return m_toks[m_pos++];
}

void PascalParser::fail(const QString &msg) const
{
    failAt(msg, cur());
}

void PascalParser::failAt(const QString &msg, const PToken &t) const
{
    throw PascalCompileError{msg, t.row, t.col};
}

QString PascalParser::expectIdent()
{
    if (cur().kind != PTok::Ident)
        fail(QStringLiteral("Bezeichner erwartet, aber %1 gefunden").arg(PascalLexer::tokenName(cur().kind)));
    return m_toks[m_pos++].text;
}

// Raises the nesting count and fails once it passes MaxNesting. Callers pair it with leave or
// restore m_depth themselves.
void PascalParser::enter()
{
    if (++m_depth > MaxNesting)
        fail(QStringLiteral("Ausdruck oder Anweisung zu tief verschachtelt"));
}

// Parses a whole script into m_prog.main. The script is either declarations followed by a
// begin...end block, or declarations followed by bare statements that run to the end of the input.
void PascalParser::parseScript(const QString &source)
{
    m_toks = PascalLexer::tokenize(source);
    m_pos = 0;
    // The main routine is created and registered before declarations are parsed, so nested
    // routines get it as their parent.
    PRoutine *main = m_prog.makeRoutine();
    m_prog.main = main;
    main->name = QStringLiteral("main");
    if (accept(PTok::KwProgram)) {
        main->name = expectIdent();
        expect(PTok::Semi);
    }
    parseDeclarations(main);
    main->row = cur().row;
    main->col = cur().col;
    main->beginRow = cur().row;
    if (is(PTok::KwBegin)) {
        main->body = parseCompound();
        main->endRow = m_toks[m_pos - 1].row;
        // The closing '.' may be left out, but only when nothing follows the block.
        if (!accept(PTok::Dot) && !is(PTok::End))
            fail(QStringLiteral("'.' erwartet, aber %1 gefunden").arg(PascalLexer::tokenName(cur().kind)));
        if (!is(PTok::End))
            fail(QStringLiteral("Text nach dem Programmende"));
    } else {
        // A script may consist of bare statements without a main block.
        PNode *body = m_prog.make(PK::Compound, cur().row, cur().col);
        // Bare statements run until the end of the tokens, so the last one needs no ';'.
        body->list = parseStatementList({PTok::End});
        main->body = body;
        main->endRow = cur().row;
    }
}

// The source must hold exactly one expression, and any tokens left over are an error.
PNode *PascalParser::parseExpression(const QString &source)
{
    m_toks = PascalLexer::tokenize(source);
    m_pos = 0;
    PNode *e = parseExpr();
    if (!is(PTok::End))
        fail(QStringLiteral("Ende des Ausdrucks erwartet, aber %1 gefunden").arg(PascalLexer::tokenName(cur().kind)));
    return e;
}

// Parses a unit: an optional `unit Name;` header, then interface and implementation sections in
// any order. Each section is followed by either initialization/begin statements up to 'end', a
// bare 'end', or the end of the input. A '.' may close the unit only when nothing follows it.
void PascalParser::parseUnit(const QString &source, PRoutine *unit)
{
    m_toks = PascalLexer::tokenize(source);
    m_pos = 0;
    if (isWord(cur(), "unit")) {
        ++m_pos;
        unit->name = expectIdent();
        expect(PTok::Semi);
    }
    PNode *body = m_prog.make(PK::Compound, cur().row, cur().col);
    unit->body = body;
    while (true) {
        // m_interface is true only while an interface section's declarations are parsed, so only
        // routines declared there are treated as forward.
        m_interface = isWord(cur(), "interface");
        if (m_interface || isWord(cur(), "implementation"))
            ++m_pos;
        parseDeclarations(unit);
        m_interface = false;
        if (isWord(cur(), "initialization") || is(PTok::KwBegin)) {
            unit->beginRow = cur().row;
            ++m_pos;
            body->list = parseStatementList({PTok::KwEnd});
            expect(PTok::KwEnd);
            break;
        }
        if (accept(PTok::KwEnd) || is(PTok::End))
            break;
        // The loop goes on only when another section keyword follows.
        if (!isWord(cur(), "interface") && !isWord(cur(), "implementation"))
            fail(QStringLiteral("Deklaration oder 'end' erwartet, aber %1 gefunden").arg(PascalLexer::tokenName(cur().kind)));
    }
    if (!accept(PTok::Dot) && !is(PTok::End))
        fail(QStringLiteral("'.' erwartet, aber %1 gefunden").arg(PascalLexer::tokenName(cur().kind)));
    if (!is(PTok::End))
        fail(QStringLiteral("Text nach dem Ende der Unit"));
}

// Sections may come in any order and repeat. The loop returns at the first token that begins none
// of them and leaves that token for the caller.
void PascalParser::parseDeclarations(PRoutine *r)
{
    while (true) {
        if (accept(PTok::KwUses)) {
            // The libraries are built in; any other name is a script unit,
            // looked up on the library path once the script is parsed.
            static const QStringList known = {"classes", "sysutils", "system", "variants", "strutils", "math",
                                              "dateutils", "dialogs", "forms", "controls", "graphics",
                                              "stdctrls", "windows", "messages", "extctrls", "comctrls"};
            do {
                const PToken &t = cur();
                QString name = expectIdent();
                // Only the last part of a dotted name is kept: `System.SysUtils` is checked as
                // SysUtils, case-insensitively.
                while (accept(PTok::Dot))
                    name = expectIdent();
                if (!known.contains(name.toLower()))
                    r->uses.push_back(PUnitRef{name, t.row, t.col});
            } while (accept(PTok::Comma));
            expect(PTok::Semi);
        } else if (accept(PTok::KwConst)) {
            parseConsts(r);
        } else if (accept(PTok::KwVar)) {
            parseVars(r);
        } else if (accept(PTok::KwType)) {
            parseTypeSection();
        } else if (is(PTok::KwProcedure) || is(PTok::KwFunction)) {
            r->nested.push_back(parseRoutine(r));
        } else {
            return;
        }
    }
}

void PascalParser::parseConsts(PRoutine *r)
{
    // Constants are taken while an identifier is followed by '=' or ':'. A typed constant's type
    // is parsed and then dropped.
    while (is(PTok::Ident) && (peekTok(1).kind == PTok::Eq || peekTok(1).kind == PTok::Colon)) {
        PConstDecl c;
        c.row = cur().row;
        c.col = cur().col;
        c.name = expectIdent();
        if (accept(PTok::Colon))
            parseType();
        expect(PTok::Eq);
        c.expr = parseExpr();
        expect(PTok::Semi);
        r->consts.push_back(c);
    }
}

// Names listed together share one type and one initializer: `a, b: Integer = 0` gives both
// declarations the same init node.
void PascalParser::parseVars(PRoutine *r)
{
    // `x := 1` after a var section starts the bare statements of a script
    auto declarationAhead = [this] {
        const PTok next = peekTok(1).kind;
        return is(PTok::Ident) && (next == PTok::Comma || next == PTok::Colon || next == PTok::Semi || next == PTok::Eq);
    };
    while (declarationAhead()) {
        std::vector<PVarDecl> group;
        do {
            PVarDecl v;
            v.row = cur().row;
            v.col = cur().col;
            v.name = expectIdent();
            group.push_back(v);
        } while (accept(PTok::Comma));
        PTypeSpec type;
        if (accept(PTok::Colon))
            type = parseType();
        PNode *init = nullptr;
        if (accept(PTok::Eq))
            init = parseExpr();
        expect(PTok::Semi);
        // Every name of the group is stored with the type and init read once after the list.
        for (PVarDecl &v : group) {
            v.type = type;
            v.init = init;
            r->vars.push_back(v);
        }
    }
}

void PascalParser::parseTypeSection()
{
    // A declared type is another name for the type it spells out, so that
    // its variables start as that type's variables do (an array, its
    // elements' zero value); a later declaration of the name replaces it.
    while (is(PTok::Ident)) {
        const QString name = expectIdent();
        expect(PTok::Eq);
        PTypeSpec type = parseType();
        expect(PTok::Semi);
        // Keys are lower-cased, so lookup of type names ignores case.
        m_typeNames.insert_or_assign(name.toLower(), std::move(type));
    }
}

// Parses a type spec. Records, classes and procedural types are rejected. A static array keeps its
// bounds as unevaluated node pairs, one pair per dimension, so `array[1..3, 0..1] of T` gives two
// ranges. The length in `string[20]` is parsed and discarded.
PTypeSpec PascalParser::parseType()
{
    enter();
    PTypeSpec t;
    if (isWord(cur(), "packed"))
        ++m_pos;
    if (isWord(cur(), "record"))
        fail(QStringLiteral("Record-Typen werden in Skripten nicht unterstützt"));
    if (isWord(cur(), "class") || isWord(cur(), "object"))
        fail(QStringLiteral("Eigene Klassen werden in Skripten nicht unterstützt"));
    if (is(PTok::KwProcedure) || is(PTok::KwFunction))
        fail(QStringLiteral("Prozedurtypen werden in Skripten nicht unterstützt"));
    if (accept(PTok::KwArray)) {
        if (accept(PTok::LBracket)) {
            t.kind = PTypeSpec::StaticArray;
            do {
                PNode *lo = parseSimple();
                expect(PTok::DotDot);
                PNode *hi = parseSimple();
                t.ranges.emplace_back(lo, hi);
            } while (accept(PTok::Comma));
            expect(PTok::RBracket);
        } else {
            t.kind = PTypeSpec::DynArray;
        }
        expect(PTok::KwOf);
        t.elem = std::make_shared<PTypeSpec>(parseType());
    } else if (is(PTok::Ident)) {
        t.kind = PTypeSpec::Named;
        t.name = expectIdent();
        bool qualified = false;
        while (accept(PTok::Dot)) {
            t.name = expectIdent();
            qualified = true;
        }
        if (accept(PTok::LBracket)) { // string[20]
            parseExpr();
            expect(PTok::RBracket);
        } else if (!qualified) {
            // An unqualified name declared in a type section is replaced by a copy of its spec. A
            // variable declared before a later redeclaration of that name therefore keeps the
            // earlier spec.
            if (const auto declared = m_typeNames.find(t.name.toLower()); declared != m_typeNames.end())
                t = declared->second;
        }
    } else {
        fail(QStringLiteral("Typ erwartet, aber %1 gefunden").arg(PascalLexer::tokenName(cur().kind)));
    }
    leave();
    return t;
}

// Parses a procedure or function header and, unless it is forward, its declarations and body. A
// function's result type is parsed and dropped, and the calling-convention words are skipped.
PRoutine *PascalParser::parseRoutine(PRoutine *parent)
{
    enter();
    PRoutine *r = m_prog.makeRoutine();
    r->isFunction = is(PTok::KwFunction);
    // Skips the procedure or function keyword; isFunction has already recorded which one it was.
    ++m_pos;
    r->row = cur().row;
    r->col = cur().col;
    r->name = expectIdent();
    r->parent = parent;
    // Nesting level is one deeper than the parent, and the unit is inherited from it.
    r->level = parent->level + 1;
    r->unit = parent->unit;
    if (accept(PTok::LParen)) {
        if (!is(PTok::RParen))
            parseParams(r);
        expect(PTok::RParen);
    }
    if (r->isFunction && accept(PTok::Colon))
        parseType();
    expect(PTok::Semi);
    // directives
    while (true) {
        if (accept(PTok::KwForward)) {
            r->isForward = true;
            expect(PTok::Semi);
        } else if (isWord(cur(), "stdcall") || isWord(cur(), "register") || isWord(cur(), "overload")
                   || isWord(cur(), "cdecl") || isWord(cur(), "pascal")) {
            ++m_pos;
            expect(PTok::Semi);
        } else {
            break;
        }
    }
    if (m_interface)
        r->isForward = true; // the implementation section brings the body
    if (r->isForward) {
        leave();
        return r;
    }
    parseDeclarations(r);
    r->beginRow = cur().row;
    r->body = parseCompound();
    // endRow is the row of the routine's 'end', the token just consumed by parseCompound.
    r->endRow = m_toks[m_pos - 1].row;
    expect(PTok::Semi);
    leave();
    return r;
}

// Parameter groups are separated by ';', and a mode word applies to every name of its group. `out`
// is stored as Var with isOut set.
void PascalParser::parseParams(PRoutine *r)
{
    do {
        PParamMode mode = PParamMode::Value;
        bool isOut = false;
        if (accept(PTok::KwConst)) {
            mode = PParamMode::Const;
        } else if (accept(PTok::KwVar)) {
            mode = PParamMode::Var;
        } else if (accept(PTok::KwOut)) {
            mode = PParamMode::Var;
            isOut = true;
        }
        std::vector<PParam> group;
        do {
            PParam p;
            p.row = cur().row;
            p.col = cur().col;
            p.name = expectIdent();
            p.mode = mode;
            p.isOut = isOut;
            group.push_back(p);
        } while (accept(PTok::Comma));
        PTypeSpec type;
        if (accept(PTok::Colon))
            type = parseType();
        // Default values are rejected instead of being parsed.
        if (accept(PTok::Eq))
            fail(QStringLiteral("Vorgabewerte für Parameter werden nicht unterstützt"));
        for (PParam &p : group) {
            p.type = type;
            r->params.push_back(p);
        }
    } while (accept(PTok::Semi));
}

PNode *PascalParser::parseCompound()
{
    const PToken &b = expect(PTok::KwBegin);
    PNode *n = m_prog.make(PK::Compound, b.row, b.col);
    n->list = parseStatementList({PTok::KwEnd});
    expect(PTok::KwEnd);
    return n;
}

// Returns at a terminator without consuming it, leaving the caller to expect it. Runs of ';' and
// Empty statements add no node. Reaching the end of input reports the first terminator as the
// expected token.
std::vector<PNode *> PascalParser::parseStatementList(std::initializer_list<PTok> terminators)
{
    std::vector<PNode *> out;
    auto atTerminator = [&] {
        for (PTok t : terminators)
            if (is(t))
                return true;
        return false;
    };
    while (true) {
        if (atTerminator())
            return out;
        // an empty statement makes no node: a run of ';' costs its tokens only
        if (accept(PTok::Semi))
            continue;
        PNode *s = parseStatement();
        if (s->kind != PK::Empty)
            out.push_back(s);
        if (accept(PTok::Semi))
            continue;
        if (atTerminator())
            return out;
        if (is(PTok::End))
            fail(QStringLiteral("%1 erwartet, aber %2 gefunden")
                     .arg(PascalLexer::tokenName(*terminators.begin()), PascalLexer::tokenName(cur().kind)));
        fail(QStringLiteral("';' erwartet, aber %1 gefunden").arg(PascalLexer::tokenName(cur().kind)));
    }
}

// Picks a statement form by its first token. A token that can only end a statement gives an Empty
// node without being consumed, which is how `begin end` or `if c then else` parse.
PNode *PascalParser::parseStatement()
{
    enter();
    PNode *result = nullptr;
    const PToken &t = cur();
    switch (t.kind) {
    case PTok::KwBegin: result = parseCompound(); break;
    case PTok::KwIf: result = parseIf(); break;
    case PTok::KwCase: result = parseCase(); break;
    case PTok::KwFor: result = parseFor(); break;
    case PTok::KwWhile: result = parseWhile(); break;
    case PTok::KwRepeat: result = parseRepeat(); break;
    case PTok::KwTry: result = parseTry(); break;
    case PTok::KwWith: result = parseWith(); break;
    case PTok::KwRaise: result = parseRaise(); break;
    case PTok::Semi:
    case PTok::KwEnd:
    case PTok::KwElse:
    case PTok::KwUntil:
    case PTok::KwExcept:
    case PTok::KwFinally:
    case PTok::End:
        result = m_prog.make(PK::Empty, t.row, t.col);
        break;
    default: {
        const int row = t.row, col = t.col;
        const PToken &next = peekTok(1);
        // break, continue and exit are statements only when no ':=', '.' or '[' follows, so a
        // variable of such a name can still be assigned.
        if (t.kind == PTok::Ident && next.kind != PTok::Assign && next.kind != PTok::Dot && next.kind != PTok::LBracket) {
            if (isWord(t, "break") || isWord(t, "continue")) {
                ++m_pos;
                result = m_prog.make(isWord(t, "break") ? PK::Break : PK::Continue, row, col);
                break;
            }
            if (isWord(t, "exit")) {
                ++m_pos;
                result = m_prog.make(PK::Exit, row, col);
                if (accept(PTok::LParen)) {
                    if (!is(PTok::RParen))
                        result->a = parseExpr();
                    expect(PTok::RParen);
                }
                break;
            }
        }
        // Any other statement is an expression: an assignment when ':=' follows, otherwise an
        // expression statement such as a bare call.
        PNode *lhs = parseExpr();
        if (accept(PTok::Assign)) {
            result = m_prog.make(PK::Assign, row, col);
            result->a = lhs;
            result->b = parseExpr();
        } else {
            result = m_prog.make(PK::ExprStmt, row, col);
            result->a = lhs;
        }
    }
    }
    leave();
    return result;
}

PNode *PascalParser::parseIf()
{
    const PToken &t = expect(PTok::KwIf);
    PNode *n = m_prog.make(PK::If, t.row, t.col);
    n->a = parseExpr();
    expect(PTok::KwThen);
    // The inner statement is parsed before this if looks for 'else', so an else binds to the
    // nearest if.
    n->b = parseStatement();
    if (accept(PTok::KwElse))
        n->c = parseStatement();
    return n;
}

// Parses case branches separated by ';'. A branch has comma-separated labels, each a value or a
// range. The else statements go to list2.
PNode *PascalParser::parseCase()
{
    const PToken &t = expect(PTok::KwCase);
    PNode *n = m_prog.make(PK::Case, t.row, t.col);
    n->a = parseExpr();
    expect(PTok::KwOf);
    while (!is(PTok::KwElse) && !is(PTok::KwEnd)) {
        PNode *br = m_prog.make(PK::CaseBranch, cur().row, cur().col);
        do {
            PNode *lo = parseExpr();
            if (accept(PTok::DotDot)) {
                PNode *r = m_prog.make(PK::Range, lo->row, lo->col);
                r->a = lo;
                r->b = parseExpr();
                lo = r;
            }
            br->list.push_back(lo);
        } while (accept(PTok::Comma));
        expect(PTok::Colon);
        br->a = parseStatement();
        n->list.push_back(br);
        // A missing ';' ends the branches. A ';' right before else or end is fine because the loop
        // condition checks for them again.
        if (!accept(PTok::Semi))
            break;
    }
    if (accept(PTok::KwElse))
        n->list2 = parseStatementList({PTok::KwEnd});
    expect(PTok::KwEnd);
    return n;
}

PNode *PascalParser::parseFor()
{
    const PToken &t = expect(PTok::KwFor);
    PNode *n = m_prog.make(PK::For, t.row, t.col);
    const PToken &v = cur();
    // The loop variable is always a plain name, never a member or index.
    PNode *var = m_prog.make(PK::Name, v.row, v.col);
    var->name = expectIdent();
    n->a = var;
    expect(PTok::Assign);
    n->b = parseExpr();
    if (accept(PTok::KwDownto))
        n->flag = ForDownto;
    else
        expect(PTok::KwTo);
    n->c = parseExpr();
    expect(PTok::KwDo);
    n->d = parseStatement();
    return n;
}

PNode *PascalParser::parseWhile()
{
    const PToken &t = expect(PTok::KwWhile);
    PNode *n = m_prog.make(PK::While, t.row, t.col);
    n->a = parseExpr();
    expect(PTok::KwDo);
    n->b = parseStatement();
    return n;
}

PNode *PascalParser::parseRepeat()
{
    const PToken &t = expect(PTok::KwRepeat);
    PNode *n = m_prog.make(PK::Repeat, t.row, t.col);
    n->list = parseStatementList({PTok::KwUntil});
    const PToken &u = expect(PTok::KwUntil);
    // The position of 'until' is kept in b as an Empty node.
    n->b = m_prog.make(PK::Empty, u.row, u.col);
    n->a = parseExpr();
    return n;
}

// The try body runs to except or finally. finally gives a TryFinally. except gives a TryExcept:
// with `on` handlers plus an optional else, or with plain statements that all go to list2 as a
// catch-all.
PNode *PascalParser::parseTry()
{
    const PToken &t = expect(PTok::KwTry);
    PNode *body = m_prog.make(PK::Compound, t.row, t.col);
    body->list = parseStatementList({PTok::KwExcept, PTok::KwFinally});
    if (accept(PTok::KwFinally)) {
        PNode *n = m_prog.make(PK::TryFinally, t.row, t.col);
        n->a = body;
        PNode *fin = m_prog.make(PK::Compound, cur().row, cur().col);
        fin->list = parseStatementList({PTok::KwEnd});
        n->b = fin;
        expect(PTok::KwEnd);
        return n;
    }
    expect(PTok::KwExcept);
    PNode *n = m_prog.make(PK::TryExcept, t.row, t.col);
    n->a = body;
    if (is(PTok::KwOn)) {
        while (is(PTok::KwOn)) {
            const PToken &o = expect(PTok::KwOn);
            PNode *h = m_prog.make(PK::OnHandler, o.row, o.col);
            QString first = expectIdent();
            // For `on E: EClass do`, name holds E and value holds the class name. Without a colon,
            // only the class name is kept.
            if (accept(PTok::Colon)) {
                h->name = first;
                h->value = PValue(expectIdent());
            } else {
                h->value = PValue(first);
            }
            expect(PTok::KwDo);
            h->a = parseStatement();
            n->list.push_back(h);
            if (!accept(PTok::Semi))
                break;
        }
        if (accept(PTok::KwElse)) {
            n->list2 = parseStatementList({PTok::KwEnd});
            n->flag = ExceptHasElse;
        }
    } else {
        n->list2 = parseStatementList({PTok::KwEnd});
        n->flag = ExceptHasElse; // catch-all
    }
    expect(PTok::KwEnd);
    return n;
}

PNode *PascalParser::parseWith()
{
    const PToken &t = expect(PTok::KwWith);
    PNode *n = m_prog.make(PK::With, t.row, t.col);
    do {
        n->list.push_back(parseExpr());
    } while (accept(PTok::Comma));
    expect(PTok::KwDo);
    n->a = parseStatement();
    return n;
}

PNode *PascalParser::parseRaise()
{
    const PToken &t = expect(PTok::KwRaise);
    PNode *n = m_prog.make(PK::Raise, t.row, t.col);
    // A raise that is directly followed by a statement end has no expression.
    if (!is(PTok::Semi) && !is(PTok::KwEnd) && !is(PTok::KwElse) && !is(PTok::KwExcept) && !is(PTok::KwFinally)
        && !is(PTok::KwUntil) && !is(PTok::End))
        n->a = parseExpr();
    return n;
}

// Relational operators are left-associative, so `a = b = c` parses as (a = b) = c.
PNode *PascalParser::parseExpr()
{
    enter();
    const int depthAtStart = m_depth;
    PNode *l = parseSimple();
    while (true) {
        const PToken &t = cur();
        switch (t.kind) {
        case PTok::Eq:
        case PTok::Ne:
        case PTok::Lt:
        case PTok::Gt:
        case PTok::Le:
        case PTok::Ge:
        case PTok::KwIn:
        case PTok::KwIs: {
            ++m_pos;
            PNode *n = m_prog.make(PK::Binary, t.row, t.col);
            n->op = t.kind;
            n->a = l;
            n->b = parseSimple();
            l = n;
            // The depth is restored to its starting value after the loop, so an operator chain
            // counts against MaxNesting only while its operands are parsed.
            enter(); // each operator of a chain deepens the tree by one
            continue;
        }
        default:
            break;
        }
        break;
    }
    m_depth = depthAtStart;
    leave();
    return l;
}

// Additive operators are left-associative: 1 - 2 - 3 parses as (1 - 2) - 3.
PNode *PascalParser::parseSimple()
{
    const int depthAtStart = m_depth;
    PNode *l = parseTerm();
    while (is(PTok::Plus) || is(PTok::Minus) || is(PTok::KwOr) || is(PTok::KwXor)) {
        const PToken &t = m_toks[m_pos++];
        PNode *n = m_prog.make(PK::Binary, t.row, t.col);
        n->op = t.kind;
        n->a = l;
        enter(); // each operator of a chain deepens the tree by one
        n->b = parseTerm();
        l = n;
    }
    m_depth = depthAtStart;
    return l;
}

// 'and' sits at this level and binds tighter than '='. So `a = 1 and b = 2` parses as (a = (1 and
// b)) = 2.
PNode *PascalParser::parseTerm()
{
    const int depthAtStart = m_depth;
    PNode *l = parseFactor();
    while (is(PTok::Star) || is(PTok::Slash) || is(PTok::KwDiv) || is(PTok::KwMod) || is(PTok::KwAnd)
           || is(PTok::KwShl) || is(PTok::KwShr) || is(PTok::KwAs)) {
        const PToken &t = m_toks[m_pos++];
        PNode *n = m_prog.make(PK::Binary, t.row, t.col);
        n->op = t.kind;
        n->a = l;
        enter();
        n->b = parseFactor();
        l = n;
    }
    m_depth = depthAtStart;
    return l;
}

// Unary operators take a single factor: `-x * y` parses as (-x) * y. Integer, string,
// parenthesized and name factors accept postfix chains; float literals and nil do not.
PNode *PascalParser::parseFactor()
{
    enter();
    const PToken &t = cur();
    PNode *n = nullptr;
    switch (t.kind) {
    case PTok::KwNot:
    case PTok::Minus:
    case PTok::Plus: {
        ++m_pos;
        n = m_prog.make(PK::Unary, t.row, t.col);
        n->op = t.kind;
        n->a = parseFactor();
        break;
    }
    // '@' is dropped, and its operand stands for itself.
    case PTok::At:
        ++m_pos;
        n = parseFactor();
        break;
    case PTok::Int:
        ++m_pos;
        n = m_prog.make(PK::Literal, t.row, t.col);
        n->value = PValue(t.intValue);
        n = parsePostfix(n);
        break;
    case PTok::Float:
        ++m_pos;
        n = m_prog.make(PK::Literal, t.row, t.col);
        n->value = PValue(t.floatValue);
        break;
    case PTok::Str:
        ++m_pos;
        n = m_prog.make(PK::Literal, t.row, t.col);
        n->value = PValue(t.text);
        n = parsePostfix(n);
        break;
    // nil becomes a Literal holding a default-constructed PValue.
    case PTok::KwNil:
        ++m_pos;
        n = m_prog.make(PK::Literal, t.row, t.col);
        break;
    case PTok::LParen:
        ++m_pos;
        n = parseExpr();
        expect(PTok::RParen);
        n = parsePostfix(n);
        break;
    case PTok::LBracket:
        n = parseSetLiteral();
        break;
    case PTok::Ident:
        ++m_pos;
        n = m_prog.make(PK::Name, t.row, t.col);
        n->name = t.text;
        n = parsePostfix(n);
        break;
    default:
        fail(QStringLiteral("Ausdruck erwartet, aber %1 gefunden").arg(PascalLexer::tokenName(t.kind)));
    }
    leave();
    return n;
}

// Attaches '.', '[' and '(' steps in order. Each step counts one nesting level, and all of them
// are subtracted on return. '^' is consumed and ignored.
PNode *PascalParser::parsePostfix(PNode *base)
{
    int entered = 0;
    while (true) {
        const PToken &t = cur();
        if (t.kind == PTok::Dot) {
            ++m_pos;
            const PToken &m = cur();
            PNode *n = m_prog.make(PK::Member, m.row, m.col);
            n->name = expectIdent();
            n->a = base;
            base = n;
        } else if (t.kind == PTok::LBracket) {
            ++m_pos;
            PNode *n = m_prog.make(PK::Index, t.row, t.col);
            n->a = base;
            n->list = parseArgs(PTok::RBracket);
            if (n->list.empty())
                failAt(QStringLiteral("Index erwartet"), t);
            base = n;
        } else if (t.kind == PTok::LParen) {
            ++m_pos;
            PNode *n = m_prog.make(PK::Call, base->row, base->col);
            n->a = base;
            n->list = parseArgs(PTok::RParen);
            base = n;
        } else if (t.kind == PTok::Caret) {
            ++m_pos;
        } else {
            // Removes the levels entered by this chain, since each enter here has no matching
            // leave.
            m_depth -= entered;
            return base;
        }
        ++entered; // chains of postfix operators count as nesting too
        enter();
    }
}

// An empty list is allowed here; the index case rejects it itself.
std::vector<PNode *> PascalParser::parseArgs(PTok close)
{
    std::vector<PNode *> args;
    if (accept(close))
        return args;
    do {
        args.push_back(parseExpr());
    } while (accept(PTok::Comma));
    expect(close);
    return args;
}

// Set literal elements are expressions or ranges, and `[]` gives a node with an empty list.
PNode *PascalParser::parseSetLiteral()
{
    const PToken &t = expect(PTok::LBracket);
    PNode *n = m_prog.make(PK::SetLit, t.row, t.col);
    if (accept(PTok::RBracket))
        return n;
    do {
        PNode *e = parseExpr();
        if (accept(PTok::DotDot)) {
            PNode *r = m_prog.make(PK::Range, e->row, e->col);
            r->a = e;
            r->b = parseExpr();
            e = r;
        }
        n->list.push_back(e);
    } while (accept(PTok::Comma));
    expect(PTok::RBracket);
    return n;
}
