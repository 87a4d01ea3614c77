/*
 * Edits the paper size, orientation and margins of a page in millimetres. The format combo and the
 * width and height boxes keep each other in step. Picking a format fills in the measures, and
 * typed measures select the matching format, or else the last item, "Benutzerdefiniert". LoadFrom
 * fills the fields from a page and ApplyTo writes them back. Execute runs both around a modal exec
 * and leaves the page untouched on cancel.
 */
#include "designer/TfrPageSetupDialog.h"

#include "kit/DialogButtons.h"
#include "report/TfrPage.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

struct Paper {
    const char *name;
    double width, height;
};
// The combo lists these entries in order and then the custom entry. So a table index is also the
// combo index, and size(kPapers) is the index of the custom entry.
const Paper kPapers[] = {
    {"A4", 210.0, 297.0},        {"A5", 148.0, 210.0},          {"A3", 297.0, 420.0},
    {"B5", 176.0, 250.0},        {"Letter", 215.9, 279.4},      {"Legal", 215.9, 355.6},
};

QDoubleSpinBox *mmBox(double min, double max)
{
    auto *b = new QDoubleSpinBox;
    b->setRange(min, max);
    b->setDecimals(1);
    b->setSuffix(QStringLiteral(" mm"));
    return b;
}

} // namespace

TfrPageSetupDialog::TfrPageSetupDialog(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Seite einrichten"));
    auto *paper = new QGroupBox(QStringLiteral("Papier"));
    auto *pf = new QFormLayout(paper);
    cbPaper = new QComboBox;
    for (const Paper &p : kPapers)
        cbPaper->addItem(QString::fromLatin1(p.name));
    cbPaper->addItem(QStringLiteral("Benutzerdefiniert"));
    edtPaperWidth = mmBox(10.0, 2000.0);
    edtPaperHeight = mmBox(10.0, 2000.0);
    pf->addRow(QStringLiteral("Format:"), cbPaper);
    pf->addRow(QStringLiteral("Breite:"), edtPaperWidth);
    pf->addRow(QStringLiteral("Höhe:"), edtPaperHeight);

    auto *orientation = new QGroupBox(QStringLiteral("Ausrichtung"));
    auto *ol = new QVBoxLayout(orientation);
    rbPortrait = new QRadioButton(QStringLiteral("Hochformat"));
    rbLandscape = new QRadioButton(QStringLiteral("Querformat"));
    ol->addWidget(rbPortrait);
    ol->addWidget(rbLandscape);

    auto *margins = new QGroupBox(QStringLiteral("Ränder"));
    auto *mf = new QFormLayout(margins);
    edtMarginLeft = mmBox(0.0, 500.0);
    edtMarginTop = mmBox(0.0, 500.0);
    edtMarginRight = mmBox(0.0, 500.0);
    edtMarginBottom = mmBox(0.0, 500.0);
    mf->addRow(QStringLiteral("Links:"), edtMarginLeft);
    mf->addRow(QStringLiteral("Oben:"), edtMarginTop);
    mf->addRow(QStringLiteral("Rechts:"), edtMarginRight);
    mf->addRow(QStringLiteral("Unten:"), edtMarginBottom);

    auto *buttons = OkCancelButtons(this);

    auto *lay = new QVBoxLayout(this);
    lay->addWidget(paper);
    lay->addWidget(orientation);
    lay->addWidget(margins);
    lay->addWidget(buttons);

    connect(cbPaper, &QComboBox::currentIndexChanged, this, &TfrPageSetupDialog::paperChosen);
    connect(edtPaperWidth, &QDoubleSpinBox::valueChanged, this, &TfrPageSetupDialog::sizeEdited);
    connect(edtPaperHeight, &QDoubleSpinBox::valueChanged, this, &TfrPageSetupDialog::sizeEdited);
    // Starts from a default page, so the fields hold usable values even before a caller loads its
    // own page.
    LoadFrom(TfrPage());
}

void TfrPageSetupDialog::paperChosen(int index)
{
    // The custom entry and -1 (no item) leave the measures as they are, so choosing custom keeps
    // the last size for editing.
    if (index < 0 || index >= int(std::size(kPapers)))
        return;
    // Blocked so that sizeEdited does not re-pick the combo from a size with only one of its two
    // values updated.
    const QSignalBlocker bw(edtPaperWidth), bh(edtPaperHeight);
    edtPaperWidth->setValue(kPapers[index].width);
    edtPaperHeight->setValue(kPapers[index].height);
}

void TfrPageSetupDialog::sizeEdited()
{
    // Starts at the custom index and takes a table entry whose two measures both lie within 0.05
    // mm. For example, 210.0 × 297.0 selects A4 (index 0), while 210.0 × 298.0 selects
    // Benutzerdefiniert.
    int found = int(std::size(kPapers));
    for (int i = 0; i < int(std::size(kPapers)); ++i)
        if (qAbs(kPapers[i].width - edtPaperWidth->value()) < 0.05
            && qAbs(kPapers[i].height - edtPaperHeight->value()) < 0.05)
            found = i;
    // Blocked so that the matched format does not run paperChosen and overwrite the measures just
    // typed.
    const QSignalBlocker block(cbPaper);
    cbPaper->setCurrentIndex(found);
}

void TfrPageSetupDialog::LoadFrom(const TfrPage &page)
{
    {
        // Both values are set with their signals blocked, and the combo is matched once afterwards
        // against the full loaded size.
        const QSignalBlocker bw(edtPaperWidth), bh(edtPaperHeight);
        edtPaperWidth->setValue(page.PaperSize.width());
        edtPaperHeight->setValue(page.PaperSize.height());
    }
    sizeEdited();
    rbPortrait->setChecked(page.PageOrientation == TfrPage::Orientation::Portrait);
    rbLandscape->setChecked(page.PageOrientation == TfrPage::Orientation::Landscape);
    edtMarginLeft->setValue(page.Margins.left());
    edtMarginTop->setValue(page.Margins.top());
    edtMarginRight->setValue(page.Margins.right());
    edtMarginBottom->setValue(page.Margins.bottom());
}

void TfrPageSetupDialog::ApplyTo(TfrPage &page) const
{
    page.PaperSize = QSizeF(edtPaperWidth->value(), edtPaperHeight->value());
    page.PageOrientation = rbLandscape->isChecked() ? TfrPage::Orientation::Landscape : TfrPage::Orientation::Portrait;
    // Margins that would leave no room are cut back to half the page each.
    const QSizeF size = page.PageSize();
    // PageSize is read after the new size and orientation are set. Example: for a PageSize of 210
    // × 297 mm, maxH is 104 and maxV is 147.5, so a left margin of 150 is stored as 104 while a
    // top margin of 20 stays.
    const double maxH = size.width() / 2 - 1, maxV = size.height() / 2 - 1;
    page.Margins = QMarginsF(qMin(edtMarginLeft->value(), maxH), qMin(edtMarginTop->value(), maxV),
                             qMin(edtMarginRight->value(), maxH), qMin(edtMarginBottom->value(), maxV));
}

bool TfrPageSetupDialog::Execute(TfrPage &page, QWidget *parent)
{
    TfrPageSetupDialog dlg(parent);
    dlg.LoadFrom(page);
    // On cancel the page is not touched.
    if (dlg.exec() != QDialog::Accepted)
        return false;
    dlg.ApplyTo(page);
    return true;
}
