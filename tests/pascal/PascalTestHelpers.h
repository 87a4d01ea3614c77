#pragma once
#include "pascal/TPascalScripter.h"

#include <QStringList>

#include <ostream>

// Readable QString values in assertion messages.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

// A scripter whose ShowMessage output is collected, for table tests.
struct CapturingScripter
{
    TPascalScripter engine;
    QStringList output;

    CapturingScripter()
    {
        engine.ui().showMessage = [this](const QString &m) { output << m; };
    }

    // Runs the source; returns the messages joined by "|" or "ERROR: ..." text.
    QString run(const QString &source)
    {
        output.clear();
        engine.setSourceCode(source);
        if (!engine.execute()) {
            if (engine.lastRunHalted())
                return QStringLiteral("HALTED");
            return QStringLiteral("ERROR: ") + engine.lastError();
        }
        return output.join(QLatin1Char('|'));
    }
};

// A paced hook that asks for a pause on its second call and, once paused,
// notes the line and halts the script.
inline void pauseOnSecondTurnThenHalt(CapturingScripter &s, int &calls, int &pausedAt)
{
    s.engine.setDebugHook([&s, &calls, &pausedAt] {
        if (s.engine.isPaused()) {
            pausedAt = s.engine.currentLine();
            s.engine.halt();
        } else if (++calls == 2) {
            s.engine.setPaused(true);
        }
    }, TPascalScripter::HookPace::Paced);
}
