#pragma once
#include "pascal/PascalLexer.h"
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

// Flags of a node (the `flag` field); what a value means depends on the kind.
enum PFlag : quint8 {
    NoFlag = 0,
    ForDownto = 1,     // For: counts down
    AssignAppend = 1,  // Assign: the terms in `list` are appended to the target in place
    ExceptHasElse = 1, // TryExcept: `list2` is the catch-all or `else` part
    WithRead = 0,      // WithMember: a property read or a call without arguments
    WithCall = 1,      //   a call with the arguments in `list`
    WithIndexed = 2,   //   an indexed property with the indexes in `list`
};

// One node of the syntax tree. The compiler rewrites name nodes in place into
// resolved slot accesses and calls, so running the tree needs no name lookups.
// Every node has its own source position (row, col from 1). What the slots
// hold, by kind (unused slots stay empty):
//
//   Literal      value
//   Name         name (as parsed, before resolution)
//   Call         a: callee (Name or Member), list: arguments
//   Member       a: object, name: member
//   Index        a: base, list: indexes
//   Unary        a: operand, op: operator token
//   Binary       a, b: operands (b a ClassRef for `is`), op: operator token
//   SetLit       list: items (expressions or Ranges)
//   Range        a: low, b: high
//   Local        slot in the current frame; Global: slot in the main frame
//   Outer        slot in the frame `depth` static links up
//   RefLocal     slot holding a reference (var parameter); RefOuter: also depth
//   NativeCall   native, list: arguments; ClassCreate: the same for a constructor
//   RoutineCall  routine, list: arguments
//   MemberCall   a: object, atom, name, list: arguments
//   IndexedProp  a: object, atom, name, list: indexes
//   ClassRef     value: lower-case class name
//   InSet        a: value, list: items (expressions or Ranges)
//   ArrayLit     list: items (expressions or Ranges)
//   WithMember   atom, name, flag (WithRead/WithCall/WithIndexed), list: arguments
//                or indexes, list2: the with objects' slots (innermost first),
//                a: the same name resolved outside the with, or null
//   Assign       a: target, b: value, flag AssignAppend with list: the terms
//   ExprStmt     a: expression
//   Compound     list: statements
//   If           a: condition, b: then part, c: else part or null
//   Case         a: selector, list: CaseBranches, list2: else statements
//   CaseBranch   list: labels (expressions or Ranges), a: statement
//   For          a: variable, b: from, c: to, d: body, flag ForDownto
//   While        a: condition, b: body
//   Repeat       list: body, a: condition, b: the `until` (an Empty statement)
//   Exit         a: result or null, slot: the Result slot
//   TryExcept    a: body, list: OnHandlers, list2: else part, flag ExceptHasElse
//   OnHandler    value: lower-case class name, name: variable or empty, slot, a: statement
//   TryFinally   a: body, b: finally part
//   Raise        a: exception object, or null to raise the handled one again
//   With         list: objects, slot: the first of their hidden slots, a: statement
//   Break, Continue, Empty: nothing
//
// `instr` is the instruction number of a statement, -1 for other nodes.
struct PNode
{
    PK kind = PK::Empty;
    PFlag flag = NoFlag;
    int row = 0;
    int col = 0;
    PTok op = PTok::End; // operator token of Unary and Binary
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

// How an argument reaches a routine: a copy (value, const) or a reference
// to the caller's variable (var, also out).
enum class PParamMode : quint8 { Value, Const, Var };

struct PParam
{
    QString name;
    PParamMode mode = PParamMode::Value;
    bool isOut = false;
    bool clearsOnEntry = false; // an out parameter of a managed type: the caller's variable
    PValue startValue;          // ... is set to this when the routine is entered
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
