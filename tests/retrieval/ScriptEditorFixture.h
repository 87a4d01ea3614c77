#pragma once
#include "core/IMessageBox.h"
#include "pascal/TPascalScripter.h"
#include "retrieval/TScriptDebugger.h"
#include "retrieval/TScriptEditor.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <functional>
#include <memory>

// A message box answering from a script and keeping what it was asked.
class ScriptedBox : public IMessageBox
{
public:
    std::deque<int> answers;
    QStringList texts;
    QList<int> kinds;

    int Execute(const QString &text, int kind, const QList<QVariant> &) override
    {
        texts << text;
        kinds << kind;
        if (answers.empty())
            return 0;
        const int a = answers.front();
        answers.pop_front();
        return a;
    }
};

// The editor page inside a bare window, with its engine hooked and the
// scripted message box installed.
struct EditorFixture {
    ScriptedBox box;
    QWidget window;
    TPascalScripter engine;
    TScriptEditor *editor = nullptr;
    TScriptDebugger *debugger = nullptr;

    EditorFixture()
    {
        SetFrmMessageBox(&box);
        editor = new TScriptEditor(&window, engine);
        debugger = editor->Debugger;
        debugger->HookEngine();
        debugger->ShowErrors = true;
    }
    ~EditorFixture()
    {
        engine.halt();
        debugger->UnhookEngine();
        SetFrmMessageBox(nullptr);
    }

    // Sets the text and compiles it; true when it compiled.
    bool load(const QString &text)
    {
        editor->SetText(text);
        return debugger->CompileScript();
    }
};

// Runs the steps one by one, each while the script waits paused; a step
// usually gives the next debugger command. When the script pauses again with
// no step left, it is halted so that a test cannot hang.
class PausedSteps : public QObject
{
public:
    PausedSteps(TPascalScripter &engine, std::vector<std::function<void()>> steps)
        : m_engine(engine), m_steps(steps.begin(), steps.end())
    {
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { tick(); });
        m_timer.start();
    }
    int done = 0;
    bool overrun = false;
    bool finished() const { return m_steps.empty(); }

private:
    void tick()
    {
        if (!m_engine.isRunning() || !m_engine.isPaused() || m_busy)
            return;
        if (m_steps.empty()) {
            overrun = true;
            m_engine.halt();
            return;
        }
        auto step = m_steps.front();
        m_steps.pop_front();
        m_busy = true;
        step();
        m_busy = false;
        ++done;
    }

    TPascalScripter &m_engine;
    std::deque<std::function<void()>> m_steps;
    QTimer m_timer;
    bool m_busy = false;
};
