#pragma once
#include "kit/TBaseDlg.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;

// The owner data of the open catalogue. The command that opens it fills the
// fields, shows it modally and takes them back after OK. Its size is kept in
// the settings from one showing to the next.
class TfrmProperties : public TBaseDlg
{
    Q_OBJECT
public:
    explicit TfrmProperties(QWidget *owner = nullptr);

    QLabel *LHOwnerInfo = nullptr;
    QFrame *Bevel2 = nullptr;
    QLabel *LOwnerName = nullptr;
    QLabel *LOwnerMail = nullptr;
    QLabel *LOwnerICQ = nullptr;
    QLabel *LOwnerSite = nullptr;
    QLabel *LDescription = nullptr;
    QLineEdit *edtOwnerName = nullptr;
    QLineEdit *edtOwnerEmail = nullptr;
    QLineEdit *edtOwnerICQ = nullptr;
    QLineEdit *edtOwnerWebsite = nullptr;
    QPlainTextEdit *memDescription = nullptr;

protected:
    void RestoreSettings() override;
    void StoreSettings() override;
};
