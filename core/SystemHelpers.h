#pragma once
#include <QString>

// Starts a program or opens a document or address with the desktop's default
// handler, without waiting and without reporting failure. parameters is one
// command-line text (split like a shell would, but never run through one);
// workingDir may be empty.
void ExecuteFile(const QString &file, const QString &parameters, const QString &workingDir);
