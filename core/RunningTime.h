#pragma once
#include <QStringView>
#include <QtGlobal>

#include <optional>

// The one reading of a film's running time ("Länge"), shared by the main
// window's total and duration sort and by the report function MINUTES, so
// that a printed total and the main window's total agree on any catalogue.
//
// A text with ':' is a time of day "h:mm[:ss]" (hours 0..23, blanks around
// it allowed); any other text is a whole number of minutes up to its first
// blank ("95", "95 min"), 0..1439. Anything else ("", "unbekannt", "7,5",
// "1.005", " 95") is no running time: nothing.
std::optional<qint64> ReadRunningTimeMs(QStringView text);
