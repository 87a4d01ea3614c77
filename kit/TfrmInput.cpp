/*
 * Lays out a prompt label above a line edit on TBaseDlg's client area, with OK and Cancel as the
 * second and first buttons. Execute fills in the title, prompt and text, runs the dialog modally
 * and writes the edit back only on OK.
 */
#include "kit/TfrmInput.h"

#include "kit/TCorelButton.h"
#include "kit/ZubCommon.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

TfrmInput::TfrmInput(QWidget *owner) : TBaseDlg(owner)
{
    setWindowTitle(QString());
    lblPrompt = new QLabel(QStringLiteral("lblPrompt.."), ClientArea());
    lblPrompt->setTextFormat(Qt::PlainText);
    edtInput = new QLineEdit(ClientArea());
    // The buddy lets a mnemonic in the prompt move the focus to the edit.
    lblPrompt->setBuddy(edtInput);

    auto *lay = new QVBoxLayout(ClientArea());
    lay->setContentsMargins(6, 13, 6, 6);
    lay->setSpacing(8);
    lay->addWidget(lblPrompt);
    lay->addWidget(edtInput);
    lay->addStretch(1);

    btn2->SetCaption(QStringLiteral("OK"));
    btn2->SetModalResult(mrOk);
    btn2->SetDefault(true);
    btn1->SetCaption(QStringLiteral("Cancel"));
    btn1->SetModalResult(mrCancel);
    btn3->hide();
    setTabOrder(edtInput, btn2);
    setTabOrder(btn2, btn1);

    SetFixedBorder(QSize(265, 100));
    Created();
}

bool TfrmInput::Execute(const QString &caption, const QString &prompt, QString &value)
{
    setWindowTitle(caption);
    lblPrompt->setText(prompt);
    edtInput->setText(value);
    // A long prompt widens the box rather than being cut off.
    SetFixedBorder(QSize(265, 100));
    if (exec() != mrOk)
        return false;
    value = edtInput->text();
    return true;
}

void TfrmInput::FormShow()
{
    edtInput->setFocus(Qt::OtherFocusReason);
    // Selecting the whole text lets typing replace the previous value at once.
    edtInput->selectAll();
}
