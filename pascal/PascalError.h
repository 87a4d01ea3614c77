#pragma once
// core/Exception.h is header-only and needs Qt Core alone, so the engine
// shares the program's error root without linking the catalogue core.
#include "core/Exception.h"

#include <QString>

#include <memory>

class PObject;

// Compile failure: message with the source position (row and column from 1).
class PascalCompileError : public Exception
{
public:
    explicit PascalCompileError(QString message = QString(), int row = 0, int col = 0, int unit = -1)
        : Exception(std::move(message)), row(row), col(col), unit(unit)
    {
    }

    int row = 0;
    int col = 0;
    int unit = -1; // the script unit the position lies in; -1 for the script itself
};

// Runtime failure inside a script. Scripts can catch it with try..except;
// `object` is the script's exception object once one exists.
class PascalRuntimeError : public Exception
{
public:
    explicit PascalRuntimeError(QString message, int line = 0, std::shared_ptr<PObject> object = nullptr,
                                bool fatal = false, QString className = QString(), int instr = -1)
        : Exception(std::move(message)), line(line), object(std::move(object)), fatal(fatal),
          className(std::move(className)), instr(instr)
    {
    }

    int line = 0;
    std::shared_ptr<PObject> object;
    bool fatal = false; // limits: not catchable by the script
    // Exception class a script's `on E: ... do` sees; empty means Exception.
    QString className;
    int instr = -1; // the failing statement's instruction, where known
};

// Thrown through the script when the host halts it; never caught by scripts.
// Not an error and on purpose outside the Exception root: a handler that
// turns errors into messages must not swallow the user's stop.
struct PascalHalt
{
};

[[noreturn]] inline void pascalFail(const QString &message, const QString &className = QString())
{
    throw PascalRuntimeError(message, 0, nullptr, false, className);
}
