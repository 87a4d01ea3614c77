#pragma once
#include "pascal/PascalAst.h"
#include "pascal/PascalLibrary.h"

#include <functional>
#include <vector>

// One entry of the compiled code as the debugger shows it.
struct PInstruction
{
    int line = 0;
    int col = 0;
    bool executable = false;
    PRoutine *routine = nullptr;
    int unit = -1; // the script unit the line belongs to; -1 for the script itself
};

// Resolves every name of a parsed script into frame slots, constants and
// calls, numbers the statements as instructions and checks what can be
// checked before the run (argument counts, var arguments, break outside loops).
class PascalCompiler
{
public:
    using ConstEval = std::function<PValue(PNode *)>;

    PascalCompiler(PProgram &program, const PascalLibrary &lib, ConstEval constEval, qint64 maxArrayItems,
                   qint64 maxStringLength);

    void compile(std::vector<PInstruction> &instructions);
    // Resolves a lone expression in the scope of a routine (debugger evaluation).
    PNode *compileExpression(PNode *expr, PRoutine *scope);

private:
    struct Ctx
    {
        PRoutine *r = nullptr;
        std::vector<int> withSlots;
        int loops = 0;
    };

    void declare(PRoutine *r);
    void compileRoutine(PRoutine *r);
    PValue typeDefault(const PTypeSpec &t);
    PValue constValue(PNode *expr, PRoutine *r);
    qint64 constInt(PNode *expr, PRoutine *r);
    int addHiddenSlot(PRoutine *r);

    PNode *expr(PNode *n, Ctx &c);
    PNode *resolveName(PNode *n, Ctx &c, bool forCall, std::vector<PNode *> *args);
    PNode *bindSymbol(PNode *n, const PSymbol &sym, const PRoutine *owner, Ctx &c, std::vector<PNode *> *args);
    PNode *resolveCall(PNode *n, Ctx &c);
    PNode *finishRoutineCall(PNode *n, PRoutine *r, std::vector<PNode *> args, const QString &name);
    PNode *finishNativeCall(PNode *n, const PNative *f, std::vector<PNode *> args, const QString &name);
    PNode *resolveMember(PNode *n, Ctx &c, std::vector<PNode *> *args);
    void stmt(PNode *n, Ctx &c);
    void stmtList(std::vector<PNode *> &list, Ctx &c);
    PNode *lvalue(PNode *n, Ctx &c);
    void numberStatement(PNode *n, Ctx &c);

    [[noreturn]] void fail(const QString &msg, const PNode *at) const;
    static bool isVariable(const PNode *n);
    static bool isLValue(const PNode *n);
    static bool isConst(const PNode *n);
    static bool isSideEffectFree(const PNode *n);
    void markAppend(PNode *n);

    PProgram &m_prog;
    const PascalLibrary &m_lib;
    ConstEval m_constEval;
    qint64 m_maxArrayItems;
    qint64 m_maxStringLength;
    std::vector<PInstruction> *m_instr = nullptr;
    int m_unit = -1; // unit of the code being compiled, for error positions
};
