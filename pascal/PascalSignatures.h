#pragma once
#include <QString>

// The parameter lists of the routines of the engine's system library and of
// the methods of its Classes library, as the script editor shows them below
// a call while it is typed. Parameters are separated by ";", one parameter
// each, so the n-th ";" part is the n-th argument of the call.
namespace PascalSignatures {

// The signature of a system routine ("Copy(S: string; Index: Integer;
// Count: Integer): string;"), its name matched ignoring letter case; empty
// for a name the table does not hold.
QString routine(const QString &name);

// The signature of a method called on an object: "Exception.Create" first
// when the class is known, else the member of that name of any class
// (TStrings.Add, ...). Empty when unknown.
QString method(const QString &className, const QString &name);

} // namespace PascalSignatures
