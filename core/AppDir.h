#pragma once
#include <QString>

// The program folder: the folder of the running binary with a trailing
// separator. Set once at start-up before any window exists; tests point it at
// a temporary folder so that nothing is written beside the build output.
QString AppDir();
void SetAppDir(const QString &dir);
