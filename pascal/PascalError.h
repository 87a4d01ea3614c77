#pragma once
#include <QString>

#include <memory>

class PObject;

// Compile failure: message with the source position (row and column from 1).
struct PascalCompileError
{
    QString message;
    int row = 0;
    int col = 0;
    int unit = -1; // the script unit the position lies in; -1 for the script itself
};

// Runtime failure inside a script. Scripts can catch it with try..except;
// `object` is the script's exception object once one exists.
struct PascalRuntimeError
{
    QString message;
    int line = 0;
    std::shared_ptr<PObject> object;
    bool fatal = false; // limits: not catchable by the script
    // Exception class a script's `on E: ... do` sees; empty means Exception.
    QString className;
    int instr = -1; // the failing statement's instruction, where known
};

// Thrown through the script when the host halts it; never caught by scripts.
struct PascalHalt
{
};

[[noreturn]] inline void pascalFail(const QString &message, const QString &className = QString())
{
    throw PascalRuntimeError{message, 0, nullptr, false, className};
}
