#pragma once
#include "pascal/PascalAst.h"
#include "pascal/PascalLexer.h"

#include <unordered_map>

// Recursive-descent parser for the script dialect. Produces the unresolved
// tree into a PProgram; throws PascalCompileError with row and column.
class PascalParser
{
public:
    explicit PascalParser(PProgram &program);

    // A whole script: optional program header, uses, declarations, main block.
    void parseScript(const QString &source);
    // A lone expression (debugger evaluation, watches).
    PNode *parseExpression(const QString &source);
    // A script unit into the level-0 scope `unit`: "unit Name;", optional
    // interface (routine headers), implementation and initialization
    // sections, "end."; a file of bare declarations works as well.
    void parseUnit(const QString &source, PRoutine *unit);

private:
    const PToken &cur() const { return m_toks[m_pos]; }
    const PToken &peekTok(int ahead) const;
    bool is(PTok k) const { return cur().kind == k; }
    bool accept(PTok k);
    const PToken &expect(PTok k);
    [[noreturn]] void fail(const QString &msg) const;
    [[noreturn]] void failAt(const QString &msg, const PToken &t) const;
    QString expectIdent();
    void enter();
    void leave() { --m_depth; }

    void parseDeclarations(PRoutine *r);
    void parseConsts(PRoutine *r);
    void parseVars(PRoutine *r);
    void parseTypeSection();
    PTypeSpec parseType();
    PRoutine *parseRoutine(PRoutine *parent);
    void parseParams(PRoutine *r);

    PNode *parseCompound();
    std::vector<PNode *> parseStatementList(std::initializer_list<PTok> terminators);
    PNode *parseStatement();
    PNode *parseIf();
    PNode *parseCase();
    PNode *parseFor();
    PNode *parseWhile();
    PNode *parseRepeat();
    PNode *parseTry();
    PNode *parseWith();
    PNode *parseRaise();

    PNode *parseExpr();
    PNode *parseSimple();
    PNode *parseTerm();
    PNode *parseFactor();
    PNode *parsePostfix(PNode *base);
    std::vector<PNode *> parseArgs(PTok close);
    PNode *parseSetLiteral();

    PProgram &m_prog;
    std::vector<PToken> m_toks;
    size_t m_pos = 0;
    int m_depth = 0;
    bool m_interface = false; // routine headers without bodies
    // Types the script declared, by lower-case name, as the type they stand for.
    std::unordered_map<QString, PTypeSpec> m_typeNames;
};
