#pragma once
#include "kit/TBaseDlg.h"

class QLabel;
class QLineEdit;

// A one-line input box with a title and a prompt. One instance lives for the
// whole run and is reused; Escape does not close it.
class TfrmInput : public TBaseDlg
{
    Q_OBJECT
public:
    explicit TfrmInput(QWidget *owner = nullptr);

    // True when closed with OK; only then is value replaced by the text.
    bool Execute(const QString &caption, const QString &prompt, QString &value);

    // Focuses the edit with its whole text selected. Runs instead of the
    // base show handler: no BeforeShowDialog, the cursor stays as it is.
    void FormShow() override;

    QLabel *lblPrompt = nullptr;
    QLineEdit *edtInput = nullptr;
};
