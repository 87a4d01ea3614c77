#include "retrieval/ScriptChains.h"

#include "core/FieldTables.h"
#include "retrieval/ScriptFiles.h"

void TScriptChain::Load(const QString &body)
{
    Steps = ChainSteps(body);
}

QString TScriptChain::Text() const
{
    QString text;
    for (const QString &step : Steps) {
        text += step;
        text += QStringLiteral("\r\n");
    }
    return text;
}

QSet<int> TScriptChain::ExcludedFields(const QString &step)
{
    QSet<int> excluded;
    const qsizetype at = step.indexOf(QLatin1Char('@'));
    if (at < 0)
        return excluded;
    const QStringView mask = QStringView(step).mid(at + 1);
    for (qsizetype i = 0; i < mask.size() && i < FieldCount; ++i)
        if (mask[i] == QLatin1Char('0'))
            excluded.insert(int(i));
    return excluded;
}

bool TScriptChain::Run(const TRunHost &host) const
{
    // Opening a step's script may change the steps (a chain file as a step),
    // so the run works on the steps as they were when it started.
    const QStringList steps = Steps;
    for (const QString &step : steps) {
        const QString script = ChainScriptFile(step);
        // Empty lines of hand-written chains name no script: nothing to run.
        if (script.trimmed().isEmpty())
            continue;
        host.PrepareRun();
        host.ClearEditor();
        host.OpenScript(script);
        host.Exclude(ExcludedFields(step));
        if (!host.RunStep())
            return false;
    }
    return true;
}
