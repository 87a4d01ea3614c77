#pragma once
#include <QByteArray>
#include <QString>

// Address encoding for the HTTP client and the scripts. Text is 8-bit
// Windows-1252 as the scripts hold it, so "ä" is the one byte E4.

// Form encoding of a value: a blank becomes "+", ASCII letters and digits
// stay, every other byte becomes "%" and two upper-case hexadecimal digits.
QString FormEncode(const QString &text);

// An address made safe to send: blanks, control characters, bytes above 127
// and the characters " < > \ ^ ` { | } become "%XX"; everything else,
// including existing "%XX" escapes and the separators of an address, stays.
QByteArray EncodeAddress(const QString &address);
