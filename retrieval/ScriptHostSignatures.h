#pragma once
#include <QString>

// The parameter lists of the script host routines (GetPage, SetField, ...)
// as the script editor shows them below a call while it is typed; one
// parameter per ";" part. Empty for a name that is no host routine; the
// name is matched ignoring letter case.
QString ScriptHostSignature(const QString &name);
