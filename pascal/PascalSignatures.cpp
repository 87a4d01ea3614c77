/*
 * Answers signature lookups for the script editor from two constant tables, one for free routines
 * and one for object methods. Each table is turned on first use into a hash keyed by the
 * lower-cased name, so lookups ignore letter case. A routine is found by its name alone. A method
 * is looked up first under "class.name" and then under ".name", the key shared by every list
 * object. Entries are Latin-1 text, and an unknown name yields an empty QString.
 */
#include "pascal/PascalSignatures.h"

#include <QHash>

namespace {
// One table row: the key looked up and the text shown to the user.
struct Entry {
    // Lookup key as written; build lower-cases it, so its case here is only for reading.
    const char *name;
    // Shown unchanged, so its spelling and case are what the editor displays.
    const char *signature;
};

// One line per routine of the system library.
constexpr Entry Routines[] = {
    {"Length", "Length(S: string): Integer;"},
    {"Abort", "Abort;"},
    {"Copy", "Copy(S: string; Index: Integer; Count: Integer): string;"},
    {"Pos", "Pos(Substr: string; S: string): Integer;"},
    {"AnsiPos", "AnsiPos(Substr: string; S: string): Integer;"},
    {"PosEx", "PosEx(SubStr: string; S: string; Offset: Integer): Integer;"},
    {"Delete", "Delete(var S: string; Index: Integer; Count: Integer);"},
    {"Insert", "Insert(Source: string; var S: string; Index: Integer);"},
    {"Trim", "Trim(S: string): string;"},
    {"TrimLeft", "TrimLeft(S: string): string;"},
    {"TrimRight", "TrimRight(S: string): string;"},
    {"UpperCase", "UpperCase(S: string): string;"},
    {"LowerCase", "LowerCase(S: string): string;"},
    {"AnsiUpperCase", "AnsiUpperCase(S: string): string;"},
    {"AnsiLowerCase", "AnsiLowerCase(S: string): string;"},
    {"CompareText", "CompareText(S1: string; S2: string): Integer;"},
    {"AnsiCompareText", "AnsiCompareText(S1: string; S2: string): Integer;"},
    {"AnsiCompareStr", "AnsiCompareStr(S1: string; S2: string): Integer;"},
    {"CompareStr", "CompareStr(S1: string; S2: string): Integer;"},
    {"SameText", "SameText(S1: string; S2: string): Boolean;"},
    {"AnsiSameText", "AnsiSameText(S1: string; S2: string): Boolean;"},
    {"QuotedStr", "QuotedStr(S: string): string;"},
    {"StringOfChar", "StringOfChar(Ch: Char; Count: Integer): string;"},
    {"DupeString", "DupeString(AText: string; ACount: Integer): string;"},
    {"Chr", "Chr(X: Byte): Char;"},
    {"Ord", "Ord(X: Char): Integer;"},
    {"IntToStr", "IntToStr(Value: Integer): string;"},
    {"StrToInt", "StrToInt(S: string): Integer;"},
    {"StrToIntDef", "StrToIntDef(S: string; Default: Integer): Integer;"},
    {"IntToHex", "IntToHex(Value: Integer; Digits: Integer): string;"},
    {"Integer", "Integer(Value): Integer;"},
    {"Int64", "Int64(Value): Int64;"},
    {"Byte", "Byte(Value): Byte;"},
    {"Char", "Char(Value): Char;"},
    {"FloatToStr", "FloatToStr(Value: Extended): string;"},
    {"StrToFloat", "StrToFloat(S: string): Extended;"},
    {"FormatFloat", "FormatFloat(Format: string; Value: Extended): string;"},
    {"Format", "Format(Format: string; Args: array of const): string;"},
    {"Inc", "Inc(var X: Integer; N: Integer);"},
    {"Dec", "Dec(var X: Integer; N: Integer);"},
    {"Pred", "Pred(X: Integer): Integer;"},
    {"Succ", "Succ(X: Integer): Integer;"},
    {"Odd", "Odd(X: Integer): Boolean;"},
    {"Abs", "Abs(X: Extended): Extended;"},
    {"Round", "Round(X: Extended): Integer;"},
    {"Trunc", "Trunc(X: Extended): Integer;"},
    {"Int", "Int(X: Extended): Extended;"},
    {"Frac", "Frac(X: Extended): Extended;"},
    {"Sqrt", "Sqrt(X: Extended): Extended;"},
    {"Max", "Max(A: Extended; B: Extended): Extended;"},
    {"Min", "Min(A: Extended; B: Extended): Extended;"},
    {"Pi", "Pi: Extended;"},
    {"Random", "Random(Range: Integer): Integer;"},
    {"Randomize", "Randomize;"},
    {"SetLength", "SetLength(var A: array; NewLength: Integer);"},
    {"High", "High(X: array): Integer;"},
    {"Low", "Low(X: array): Integer;"},
    {"VarToStr", "VarToStr(V: Variant): string;"},
    {"VarIsNull", "VarIsNull(V: Variant): Boolean;"},
    {"VarIsEmpty", "VarIsEmpty(V: Variant): Boolean;"},
    {"Null", "Null: Variant;"},
    {"Assigned", "Assigned(P: TObject): Boolean;"},
    {"Now", "Now: TDateTime;"},
    {"Date", "Date: TDateTime;"},
    {"Time", "Time: TDateTime;"},
    {"DateToStr", "DateToStr(Date: TDateTime): string;"},
    {"TimeToStr", "TimeToStr(Time: TDateTime): string;"},
    {"DateTimeToStr", "DateTimeToStr(DateTime: TDateTime): string;"},
    {"StrToDate", "StrToDate(S: string): TDateTime;"},
    {"FormatDateTime", "FormatDateTime(Format: string; DateTime: TDateTime): string;"},
    {"ShowMessage", "ShowMessage(const Msg: string);"},
    {"MessageDlg",
     "MessageDlg(const Msg: string; DlgType: TMsgDlgType; Buttons: TMsgDlgButtons; HelpCtx: Longint): Integer;"},
};

// Methods of the Classes library: "Class.Name" for one class, ".Name" for
// the string lists' members, which every list object has.
constexpr Entry Methods[] = {
    {"TObject.Create", "Create;"},
    {"TStringList.Create", "Create;"},
    {"TStrings.Create", "Create;"},
    {"Exception.Create", "Create(const Msg: string);"},
    {".Free", "Free;"},
    {".ClassName", "ClassName: string;"},
    {".Add", "Add(const S: string): Integer;"},
    {".Append", "Append(const S: string);"},
    {".Insert", "Insert(Index: Integer; const S: string);"},
    {".Delete", "Delete(Index: Integer);"},
    {".Clear", "Clear;"},
    {".IndexOf", "IndexOf(const S: string): Integer;"},
    {".IndexOfName", "IndexOfName(const Name: string): Integer;"},
    {".Sort", "Sort;"},
    {".AddStrings", "AddStrings(Strings: TStrings);"},
    {".Assign", "Assign(Source: TStrings);"},
    {".Exchange", "Exchange(Index1: Integer; Index2: Integer);"},
};

using Table = QHash<QString, QString>;

// Converts a range of rows into a hash. If two rows share a lower-cased name, QHash::insert keeps
// the later one.
Table build(const Entry *begin, const Entry *end)
{
    Table table;
    for (const Entry *e = begin; e != end; ++e)
        table.insert(QString::fromLatin1(e->name).toLower(), QString::fromLatin1(e->signature));
    return table;
}

// Built on the first call only; a function-local static is initialised once, and later calls
// return the same hash.
const Table &routines()
{
    static const Table table = build(std::begin(Routines), std::end(Routines));
    return table;
}

// The methods hash, built once on first use, like routines().
const Table &methods()
{
    static const Table table = build(std::begin(Methods), std::end(Methods));
    return table;
}
} // namespace

namespace PascalSignatures {

// The name is lower-cased to match the keys; value() returns an empty QString when there is no
// entry, so routine("copy") and routine("COPY") both give the Copy line.
QString routine(const QString &name)
{
    return routines().value(name.toLower());
}

// Worked lookups: ("Exception", "Create") hits "exception.create"; ("TStringList", "Add") misses
// "tstringlist.add" and falls back to ".add"; ("TFoo", "Create") misses both and returns empty,
// because no ".create" row exists.
QString method(const QString &className, const QString &name)
{
    const Table &table = methods();
    // With no class name, the class-qualified key is skipped and only the shared ".name" entry is
    // tried.
    if (!className.isEmpty()) {
        const auto it = table.constFind(className.toLower() + QLatin1Char('.') + name.toLower());
        if (it != table.constEnd())
            return *it;
    }
    // The fallback for any class, and the only lookup when the class is unknown; it is empty when
    // no list member has this name.
    return table.value(QLatin1Char('.') + name.toLower());
}

} // namespace PascalSignatures
