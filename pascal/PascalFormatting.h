#pragma once
#include "pascal/PascalValue.h"

#include <QDateTime>

class PascalInterpreter;

// Text forms of numbers and dates as the scripts expect them. The decimal
// separator is always '.', whatever the machine's locale, so that scripts
// parse web pages the same way everywhere.
namespace PascalFormatting {
QString floatToStr(double d);
QString formatFloat(const QString &format, double d);
// Bit i of constantItems: argument i was written as a constant, which must
// match its format character by its own kind (Format('%f', [1]) fails);
// other arguments are variants and convert.
QString format(PascalInterpreter &in, const QString &format, const std::vector<PValue> &args, quint64 constantItems = 0);

double fromDateTime(const QDateTime &dt);
QDateTime toDateTime(double d);
QString dateToStr(double d);
QString timeToStr(double d);
QString dateTimeToStr(double d);
bool strToDate(const QString &text, double &out);
QString formatDateTime(const QString &format, double d);
}

QString formatPascalFloat(double d);
QString formatPascalDateTime(double d);
