/*
 * Builds the tip dialog, which does not block its parent: an information icon and a bold header
 * beside a word-wrapped tip label inside a filled panel, with the start-up check box and two
 * buttons below. The tip list starts as DefaultTips(). ShowTip wraps any index into range and
 * stores it in m_current. NextTip only asks for the index after m_current, so the button walks the
 * list in a ring. "Schließen" accepts the dialog, and ShowAtStartup() reads the check box back
 * afterwards.
 */
#include "window/TTipOfDay.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

TTipOfDay::TTipOfDay(QWidget *parent)
    : QDialog(parent)
    , Tips(DefaultTips())
{
    setObjectName(QStringLiteral("JvTipOfDay"));
    setWindowTitle(QStringLiteral("Tips und Tricks"));
    setModal(false);

    auto *icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    icon->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    lblHeader = new QLabel(QStringLiteral("Schon gewusst... ?"), this);
    lblHeader->setObjectName(QStringLiteral("lblHeader"));
    QFont bold = lblHeader->font();
    bold.setBold(true);
    // The header font is 1.2 times the dialog's size, e.g. 9 pt becomes 10.8 pt.
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    lblHeader->setFont(bold);

    lblTip = new QLabel(this);
    lblTip->setObjectName(QStringLiteral("lblTip"));
    lblTip->setWordWrap(true);
    lblTip->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Reserves room for four lines of the dialog's font, however short the tip on show is.
    lblTip->setMinimumHeight(fontMetrics().height() * 4);

    auto *page = new QFrame(this);
    page->setFrameShape(QFrame::StyledPanel);
    // With the Base role filled in, the panel takes the palette's edit background, so a skin's
    // Base colour shows here too.
    page->setBackgroundRole(QPalette::Base);
    page->setAutoFillBackground(true);
    auto *pageLayout = new QHBoxLayout(page);
    pageLayout->addWidget(icon, 0, Qt::AlignTop);
    auto *text = new QVBoxLayout;
    text->addWidget(lblHeader);
    text->addWidget(lblTip, 1);
    pageLayout->addLayout(text, 1);

    cbZeigeTips = new QCheckBox(QStringLiteral("&Zeige Tips"), this);
    cbZeigeTips->setObjectName(QStringLiteral("cbZeigeTips"));
    // Checked until SetShowAtStartup says otherwise.
    cbZeigeTips->setChecked(true);
    btnNaechster = new QPushButton(QStringLiteral("&Nächster Tip"), this);
    btnNaechster->setObjectName(QStringLiteral("btnNaechster"));
    btnSchliessen = new QPushButton(QStringLiteral("&Schließen"), this);
    btnSchliessen->setObjectName(QStringLiteral("btnSchliessen"));
    // The default button, so Enter closes the dialog.
    btnSchliessen->setDefault(true);
    connect(btnNaechster, &QPushButton::clicked, this, &TTipOfDay::NextTip);
    connect(btnSchliessen, &QPushButton::clicked, this, &QDialog::accept);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cbZeigeTips);
    buttons->addStretch(1);
    buttons->addWidget(btnNaechster);
    buttons->addWidget(btnSchliessen);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(page, 1);
    layout->addLayout(buttons);
    resize(420, 220);
    // Tips is already filled by the initializer list, so this shows the first default tip.
    ShowTip(0);
}

QStringList TTipOfDay::DefaultTips()
{
    return {
        QStringLiteral("Sie können die Spalten der Gesamtliste vertauschen. Einfach mit gedrückter linker "
                       "Maustaste an den gewünschten Ort ziehen."),
        QStringLiteral("Sie können bestimmen, welche Spalten in der Gesamtliste angezeigt werden sollen. "
                       "Einfach ein Rechtsklick auf die Spaltenheader und die gewünschten Spalten auswählen."),
    };
}

bool TTipOfDay::ShowAtStartup() const
{
    return cbZeigeTips->isChecked();
}

void TTipOfDay::SetShowAtStartup(bool on)
{
    cbZeigeTips->setChecked(on);
}

void TTipOfDay::ShowTip(int index)
{
    // An empty list clears the label and avoids a modulo by zero below.
    if (Tips.isEmpty()) {
        m_current = 0;
        lblTip->clear();
        return;
    }
    // C++ % keeps the sign of the dividend, so the size is added before the second %. With 2 tips,
    // index 2 gives 0 and index -1 gives ((-1 % 2) + 2) % 2 = 1.
    m_current = ((index % Tips.size()) + Tips.size()) % Tips.size();
    lblTip->setText(Tips.at(m_current));
}

void TTipOfDay::NextTip()
{
    // After the last tip, ShowTip's wrap brings back tip 0.
    ShowTip(m_current + 1);
}
