#pragma once
#include <QList>
#include <QString>
#include <QVariant>

// The program's message box as the core sees it. The dialog kit's TfrmMessage
// implements it; tests implement it with scripted answers.
//
// kind: one of MessageKind; it picks the title and the icon.
// buttons: up to four; each is either a MessageCaption code (a caption of the
// message box's caption table) or a QString (the caption itself).
// Returns the number (1..4) of the pressed button, 0 for Escape or the close box.

// The kinds of message; the numbers are the box's own and index its titles.
namespace MessageKind {
enum : int { Warning = 0, Error = 1, Information = 2, Confirmation = 3 };
}

// Button captions by code, in the order of the caption table.
namespace MessageCaption {
enum : int {
    Yes = 0,       // "&Ja"
    No = 1,        // "&Nein"
    Ok = 2,        // "&OK"
    Cancel = 3,    // "&Abbrechen"
    Abort = 4,     // "&Abbruch"
    Retry = 5,     // "&Wiederholen"
    Ignore = 6,    // "&Ignorieren"
    All = 7,       // "&Alle"
    NoToAll = 8,   // "Nein für alle"
    YesToAll = 9,  // "Ja für alle"
    Help = 10      // "&Hilfe"
};
}

class IMessageBox
{
public:
    virtual ~IMessageBox() = default;
    virtual int Execute(const QString &text, int kind, const QList<QVariant> &buttons) = 0;
};

// The one instance the program uses (frmMessage); nullptr until start-up set it.
IMessageBox *frmMessageBox();
void SetFrmMessageBox(IMessageBox *box);
