#pragma once
#include "kit/TBaseDlg.h"

class QLabel;
class TZubScrollText;

// The About box: the program's logo, scrolling credits and a close button.
class TfrmInfo : public TBaseDlg
{
    Q_OBJECT
public:
    explicit TfrmInfo(QWidget *owner = nullptr);

    void FormCreate() override;
    void FormShow() override;

    // The logo, drawn at run time (219 x 59).
    static QPixmap DrawLogo();
    static QStringList CreditLines();

    QLabel *Image1 = nullptr;
    TZubScrollText *JvScrollText1 = nullptr;
};
