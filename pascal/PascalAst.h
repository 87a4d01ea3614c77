#pragma once
#include "pascal/PascalValue.h"

#include <QHash>

#include <memory>
#include <vector>

struct PNative;
struct PRoutine;

enum class PK : quint8 {
    // expressions as parsed
    Literal, Name, Call, Member, Index, Unary, Binary, SetLit, Range,
    // expressions after name resolution
    Local, Outer, Global, RefLocal, RefOuter, NativeCall, RoutineCall, MemberCall, IndexedProp,
    ClassRef, ClassCreate, InSet, ArrayLit, WithMember,
    // statements
    Assign, ExprStmt, Compound, If, Case, CaseBranch, For, While, Repeat, Break, Continue, Exit,
    TryExcept, OnHandler, TryFinally, Raise, With, Empty
};

// One node of the syntax tree. The compiler rewrites name nodes in place into
// resolved slot accesses and calls, so running the tree needs no name lookups.
struct PNode
{
    PK kind = PK::Empty;
    int row = 0;
    int col = 0;
    int op = 0;      // operator token, loop direction, flags
    int slot = -1;   // frame slot
    int depth = 0;   // static nesting distance for outer variables
    int atom = -1;   // member atom
    int instr = -1;  // instruction number of a statement
    QString name;
    PValue value;
    PRoutine *routine = nullptr;
    const PNative *native = nullptr;
    PNode *a = nullptr;
    PNode *b = nullptr;
    PNode *c = nullptr;
    PNode *d = nullptr;
    std::vector<PNode *> list;
    std::vector<PNode *> list2;
};

struct PTypeSpec
{
    enum Kind { None, Named, StaticArray, DynArray } kind = None;
    QString name;
    std::vector<std::pair<PNode *, PNode *>> ranges;
    std::shared_ptr<PTypeSpec> elem;
};

struct PParam
{
    QString name;
    int mode = 0; // 0 value, 1 const, 2 var
    PTypeSpec type;
    int row = 0, col = 0;
};

struct PVarDecl
{
    QString name;
    PTypeSpec type;
    PNode *init = nullptr;
    int row = 0, col = 0;
};

struct PConstDecl
{
    QString name;
    PNode *expr = nullptr;
    int row = 0, col = 0;
};

struct PSymbol
{
    enum Kind { Var, VarRef, Const, Routine } kind = Var;
    int slot = -1;
    PValue value;
    PRoutine *routine = nullptr;
};

// A `uses` entry naming a script unit (a .psc file), where it was written.
struct PUnitRef
{
    QString name;
    int row = 0, col = 0;
};

// A procedure, a function, the main program or a script unit. Level 0 is
// the main program or a unit: their variables all live in the main
// program's frame, which holds the globals.
struct PRoutine
{
    QString name;
    bool isFunction = false;
    bool isForward = false;
    int row = 0, col = 0;
    int beginRow = 0, endRow = 0;
    std::vector<PParam> params;
    std::vector<PConstDecl> consts;
    std::vector<PVarDecl> vars;
    std::vector<PRoutine *> nested;
    PNode *body = nullptr;
    PRoutine *parent = nullptr;
    int level = 0;
    int unit = -1;                  // index into PProgram::units; -1 for the script itself
    std::vector<PUnitRef> uses;     // script units named by a level-0 scope
    std::vector<PRoutine *> usedUnits; // ... once loaded, searched last first

    // filled by the compiler
    QHash<QString, PSymbol> symbols; // lower-case names
    int frameSize = 0;
    int resultSlot = -1;
    std::vector<PValue> slotInit;
    int entryInstr = -1;
    bool compiled = false;
};

// Owns every node and routine of one compiled script.
struct PProgram
{
    std::vector<std::unique_ptr<PNode>> nodes;
    std::vector<std::unique_ptr<PRoutine>> routines;
    PRoutine *main = nullptr;
    // Script units: file names by unit index, and the units in the order
    // their initialisation runs (a unit after the units it uses).
    QStringList unitFiles;
    std::vector<PRoutine *> units;

    PNode *make(PK kind, int row, int col)
    {
        nodes.push_back(std::make_unique<PNode>());
        PNode *n = nodes.back().get();
        n->kind = kind;
        n->row = row;
        n->col = col;
        return n;
    }
    PRoutine *makeRoutine()
    {
        routines.push_back(std::make_unique<PRoutine>());
        return routines.back().get();
    }
};
