/*
 * Builds, on first use, a lookup from each script host routine's name to its full signature line,
 * and answers editor queries against it ignoring letter case. Each line's key is its leading run
 * of letters and digits, lower-cased, so "PickTreeExec(var Value: string): Boolean;" is found
 * under "picktreeexec".
 */
#include "retrieval/ScriptHostSignatures.h"

#include <QHash>

namespace {
// Kept beside the registration of the routines: a routine added there gets
// its line here.
const QHash<QString, QString> &signatures()
{
    // A function-local static, so the table is built once, on the first call, and C++ makes that
    // first build thread-safe.
    static const QHash<QString, QString> table = [] {
        const char *const lines[] = {
            "GetPage(URL: string): string;",
            "PickTreeClear;",
            "PickTreeAdd(Caption: string; Value: string);",
            "PickTreeExec(var Value: string): Boolean;",
            "ShowResults;",
            "HTMLRemoveTags(var Text: string);",
            "SetField(Field: Integer; Value: string);",
            "GetField(Field: Integer): string;",
            "GetPicture(URL: string);",
            "URLEncode(Text: string): string;",
            "StringReplace(Text: string; OldPattern: string; NewPattern: string): string;",
            "Input(Caption: string; Prompt: string; var Value: string): Boolean;",
            "FindLine(Search: string; Page: string; Start: Integer): Integer;",
            "ShowPattern(Search: string; Line: Integer);",
            "MarkText(Line: Integer; From: Integer; To: Integer);",
            "Test(List: TStrings; Text: string): Integer;",
        };
        QHash<QString, QString> out;
        for (const char *line : lines) {
            const QString text = QString::fromLatin1(line);
            qsizetype end = 0;
            // The key stops at the first character that is no letter or digit: "URLEncode(Text:
            // string): string;" gives "URLEncode", and "ShowResults;" stops at the ";".
            while (end < text.size() && text.at(end).isLetterOrNumber())
                ++end;
            out.insert(text.left(end).toLower(), text);
        }
        return out;
    }();
    return table;
}
} // namespace

QString ScriptHostSignature(const QString &name)
{
    // Lower-casing the query matches the lower-cased keys; an unknown name gives the empty QString
    // that value() returns for a missing key.
    return signatures().value(name.toLower());
}
