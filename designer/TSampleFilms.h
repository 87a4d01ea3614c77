#pragma once
#include <QString>
#include <QVariant>

// Three old films the designer's preview fills a template with, so a
// template can be tried without the catalogue program. Values are given
// under the report-variable names of the print window (the film fields,
// "DiskNr", "DisksGesamt", and "_"-names for the first record); other
// names are left to the report engine (invalid value).
namespace TSampleFilms {

constexpr int Count = 3;
QVariant Value(int record, const QString &name);

} // namespace TSampleFilms
