#pragma once
#include <QString>

// An open or save file dialog as the document manager sees it. The window
// layer implements it with QFileDialog; tests implement it with scripted
// answers so that no modal dialog runs.
class IFileDialog
{
public:
    virtual ~IFileDialog() = default;

    // What the owner sets before the dialog runs (VCL-style filter
    // "Katalog (*.qxc)|*.qxc|Alle Dateien (*.*)|*.*", default extension
    // without dot, initial folder) and what the dialog proposes (FileName).
    QString Filter;
    QString DefaultExt;
    QString InitialDir;
    QString Title;
    QString FileName;
    int FilterIndex = 1;

    // Runs the dialog. On true, FileName holds the chosen file.
    virtual bool Execute() = 0;
};
