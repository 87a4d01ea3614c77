#pragma once
#include <QList>
#include <QString>
#include <QVariant>

// The program's message box as the core sees it. The dialog kit's TfrmMessage
// implements it; tests implement it with scripted answers.
//
// kind: 0 warning, 1 error, 2 information, 3 confirmation.
// buttons: up to four; each is either an int (a code 0..10 into the message
// box's caption table, e.g. 0 "&Ja", 1 "&Nein", 3 "&Abbrechen") or a QString
// (the caption itself).
// Returns the number (1..4) of the pressed button, 0 for Escape or the close box.
class IMessageBox
{
public:
    virtual ~IMessageBox() = default;
    virtual int Execute(const QString &text, int kind, const QList<QVariant> &buttons) = 0;
};

// The one instance the program uses (frmMessage); nullptr until start-up set it.
IMessageBox *frmMessageBox();
void SetFrmMessageBox(IMessageBox *box);
