/*
 * Builds the database properties dialog: labels and edit fields for the owner's name, e-mail, ICQ
 * number and website, and a description memo, laid out in a two-column grid. The constructor sets
 * up the widgets, tab order and the captions and modal results of the inherited buttons, then
 * calls Created() last. The dialog's size is read from the settings object by RestoreSettings and
 * written back by StoreSettings.
 */
#include "kit/TfrmProperties.h"

#include "kit/TCorelButton.h"
#include "kit/ZubCommon.h"

#include "core/TSettings.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

TfrmProperties::TfrmProperties(QWidget *owner) : TBaseDlg(owner)
{
    setWindowTitle(QStringLiteral("Datenbank Eigenschaften"));
    QWidget *area = ClientArea();

    // The caption is italic and disabled, so it draws greyed as a section heading rather than as
    // the label of a field.
    LHOwnerInfo = new QLabel(QStringLiteral("Eigentümer Informationen:"), area);
    QFont italic = LHOwnerInfo->font();
    italic.setItalic(true);
    LHOwnerInfo->setFont(italic);
    LHOwnerInfo->setEnabled(false);
    // The sunken line sits in the heading row with stretch 1, so it fills whatever width the
    // caption leaves.
    Bevel2 = new QFrame(area);
    Bevel2->setFrameShape(QFrame::HLine);
    Bevel2->setFrameShadow(QFrame::Sunken);

    LOwnerName = new QLabel(QStringLiteral("Name:"), area);
    LOwnerMail = new QLabel(QStringLiteral("eMail:"), area);
    LOwnerICQ = new QLabel(QStringLiteral("ICQ:"), area);
    LOwnerSite = new QLabel(QStringLiteral("Website:"), area);
    LDescription = new QLabel(QStringLiteral("Beschreibung"), area);
    edtOwnerName = new QLineEdit(area);
    edtOwnerEmail = new QLineEdit(area);
    edtOwnerICQ = new QLineEdit(area);
    edtOwnerWebsite = new QLineEdit(area);
    memDescription = new QPlainTextEdit(area);
    memDescription->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memDescription->setTabChangesFocus(true);
    LOwnerName->setBuddy(edtOwnerName);
    LOwnerMail->setBuddy(edtOwnerEmail);
    LOwnerICQ->setBuddy(edtOwnerICQ);
    LOwnerSite->setBuddy(edtOwnerWebsite);
    LDescription->setBuddy(memDescription);

    auto *heading = new QHBoxLayout;
    heading->setSpacing(4);
    heading->addWidget(LHOwnerInfo);
    heading->addWidget(Bevel2, 1);

    auto *grid = new QGridLayout(area);
    grid->setContentsMargins(4, 6, 4, 6);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(3);
    // The heading spans both columns of row 0, so entry i of rows goes to grid row i + 1; the
    // memo, entry 4, lands in row 5.
    grid->addLayout(heading, 0, 0, 1, 2);
    const QList<QPair<QLabel *, QWidget *>> rows{{LOwnerName, edtOwnerName},
                                                 {LOwnerMail, edtOwnerEmail},
                                                 {LOwnerICQ, edtOwnerICQ},
                                                 {LOwnerSite, edtOwnerWebsite},
                                                 {LDescription, memDescription}};
    for (int i = 0; i < rows.size(); ++i) {
        // A label stands level with its one-line edit, and at the top of the memo.
        const Qt::Alignment labelAlign = rows[i].second == memDescription ? Qt::AlignTop : Qt::AlignVCenter;
        grid->addWidget(rows[i].first, i + 1, 0, Qt::AlignLeft | labelAlign);
        grid->addWidget(rows[i].second, i + 1, 1);
    }
    // Labels keep at least 69 px; column 1 alone stretches, so all extra width goes to the edit
    // fields.
    grid->setColumnMinimumWidth(0, 69);
    grid->setColumnStretch(1, 1);
    // rows.size() is 5, which is the memo's grid row, so all extra height goes to the description
    // memo.
    grid->setRowStretch(rows.size(), 1);

    // Tab runs down the fields in display order, then to OK (btn2), then to Cancel (btn1).
    setTabOrder(edtOwnerName, edtOwnerEmail);
    setTabOrder(edtOwnerEmail, edtOwnerICQ);
    setTabOrder(edtOwnerICQ, edtOwnerWebsite);
    setTabOrder(edtOwnerWebsite, memDescription);
    setTabOrder(memDescription, btn2);
    setTabOrder(btn2, btn1);

    // btn2 closes with mrOk and btn1 with mrCancel; btn3 is not used by this dialog and is hidden.
    btn2->SetCaption(QStringLiteral("OK"));
    btn2->SetModalResult(mrOk);
    btn1->SetCaption(QStringLiteral("Cancel"));
    btn1->SetModalResult(mrCancel);
    btn1->SetCancel(true);
    btn3->hide();

    resize(292, 243);
    SetMinimumOuterSize(QSize(300, 270));
    Created();
}

void TfrmProperties::RestoreSettings()
{
    // Without a settings object the size set in the constructor stays.
    if (TSettings *s = Settings())
        resize(s->PropertiesWidth, s->PropertiesHeight);
}

void TfrmProperties::StoreSettings()
{
    // Stores the current size so that the next RestoreSettings reopens the dialog at it.
    if (TSettings *s = Settings()) {
        s->PropertiesWidth = width();
        s->PropertiesHeight = height();
    }
}
