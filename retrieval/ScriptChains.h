#pragma once
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

// A script chain: several download scripts run one after the other on the
// same film, each step with its own set of fields it may fill. A step is a
// chain line: the script's full path, "@", one digit per field ("0" takes
// the field away from the step).
class TScriptChain
{
public:
    // What a chain run needs from the script window.
    struct TRunHost {
        // Allows every field (and the cover as the chain's entry says).
        std::function<void()> PrepareRun;
        // Empties the editor without marking the document modified.
        std::function<void()> ClearEditor;
        // Makes the script the window's document; its source stands in the
        // editor afterwards (a script that cannot be read leaves it empty).
        std::function<void(const QString &scriptFile)> OpenScript;
        // Takes fields away from the running step.
        std::function<void(const QSet<int> &excluded)> Exclude;
        // Compiles and runs the editor's script; false ends the chain.
        std::function<bool()> RunStep;
    };

    // The steps of the open chain, in run order.
    QStringList Steps;

    // The steps of a chain body (after its header).
    void Load(const QString &body);
    // The body as saved: every step followed by CR LF.
    QString Text() const;

    // Runs every step that exists when the run starts; false when a step
    // ended the run. A step without a script name is passed over.
    bool Run(const TRunHost &host) const;

    // The fields a step takes away: the positions 0..50 of its digits that
    // are "0".
    static QSet<int> ExcludedFields(const QString &step);
};
