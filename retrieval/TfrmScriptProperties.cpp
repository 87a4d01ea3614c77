/*
 * Edits the text fields of a TScriptInfo in a two-column table, one row per field. RowNames
 * supplies the labels and rowMembers the matching pointers-to-members in the same order, so row i
 * shows the field of member i. LoadFrom copies the info into the value cells and StoreTo copies
 * them back. Execute loads the info, runs the dialog, commits a pending edit and stores only on
 * OK.
 */
#include "retrieval/TfrmScriptProperties.h"

#include "retrieval/TScriptInfo.h"
#include "kit/TCorelButton.h"
#include "kit/ZubCommon.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableWidget>
#include <QVBoxLayout>

#include <array>

namespace {
using Member = QString TScriptInfo::*;
// Must list the same seven fields in the same order as RowNames. The table's row count comes from
// RowNames while LoadFrom and StoreTo loop over this array, so adding a field means changing both.
const std::array<Member, 7> &rowMembers()
{
    static const std::array<Member, 7> members = {
        &TScriptInfo::Autor,   &TScriptInfo::Titel,     &TScriptInfo::Beschreibung, &TScriptInfo::Website,
        &TScriptInfo::Version, &TScriptInfo::Erfordert, &TScriptInfo::Kommentar};
    return members;
}
}

const QStringList &TfrmScriptProperties::RowNames()
{
    static const QStringList names = {QStringLiteral("Autor"),   QStringLiteral("Titel"),
                                      QStringLiteral("Beschreibung"), QStringLiteral("Website"),
                                      QStringLiteral("Version"), QStringLiteral("Erfordert"),
                                      QStringLiteral("Kommentar")};
    return names;
}

TfrmScriptProperties::TfrmScriptProperties(QWidget *owner) : TBaseDlg(owner)
{
    setObjectName(QStringLiteral("frmScriptProperties"));
    setWindowTitle(QStringLiteral("Skripteigenschaften"));

    // One row per name in RowNames.
    lstProperties = new QTableWidget(int(RowNames().size()), 2, ClientArea());
    lstProperties->setObjectName(QStringLiteral("lstProperties"));
    lstProperties->setHorizontalHeaderLabels({QStringLiteral("Eigenschaft"), QStringLiteral("Wert")});
    lstProperties->verticalHeader()->hide();
    lstProperties->setShowGrid(true);
    lstProperties->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    lstProperties->horizontalHeader()->setStretchLastSection(true);
    lstProperties->setColumnWidth(0, 128);
    lstProperties->setColumnWidth(1, 243);
    lstProperties->setSelectionMode(QAbstractItemView::SingleSelection);
    // The value's editor opens as soon as a value cell becomes current.
    lstProperties->setEditTriggers(QAbstractItemView::AllEditTriggers);
    for (int row = 0; row < RowNames().size(); ++row) {
        auto *key = new QTableWidgetItem(RowNames()[row]);
        // Only enabled: the name cells can be neither edited nor selected.
        key->setFlags(Qt::ItemIsEnabled);
        lstProperties->setItem(row, 0, key);
        // Every row gets a value item, so item(row, 1) in LoadFrom and StoreTo never returns null.
        lstProperties->setItem(row, 1, new QTableWidgetItem(QString()));
    }
    // Compact rows as in a value list, all seven visible at the designed
    // size; the value column takes the remaining width, so the names are
    // never scrolled out of view when a value cell becomes current.
    lstProperties->verticalHeader()->setDefaultSectionSize(lstProperties->fontMetrics().height() + 6);
    lstProperties->horizontalHeader()->setHighlightSections(false);
    lstProperties->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lstProperties->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // For example, a 20 px header, seven 19 px rows and a 1 px frame give 20 + 133 + 2 = 155, so
    // the 158 minimum applies.
    const int rowsHeight = lstProperties->horizontalHeader()->sizeHint().height()
                           + int(RowNames().size()) * lstProperties->verticalHeader()->defaultSectionSize()
                           + 2 * lstProperties->frameWidth();
    lstProperties->setMinimumSize(377, qMax(158, rowsHeight));

    auto *lay = new QVBoxLayout(ClientArea());
    lay->setContentsMargins(3, 3, 3, 3);
    lay->addWidget(lstProperties);

    btn3->SetCaption(QStringLiteral("OK"));
    btn3->SetModalResult(mrOk);
    btn3->SetDefault(true);
    btn2->SetCaption(QStringLiteral("Cancel"));
    btn2->SetModalResult(mrCancel);
    btn2->SetCancel(true);
    btn1->SetCaption(QStringLiteral("Help"));
    btn1->hide();

    // At least 383 × 199, or larger if the layout asks for more.
    resize(qMax(383, sizeHint().width()), qMax(199, sizeHint().height()));
    Created();
}

void TfrmScriptProperties::LoadFrom(const TScriptInfo &info)
{
    for (int row = 0; row < int(rowMembers().size()); ++row)
        lstProperties->item(row, 1)->setText(info.*rowMembers()[size_t(row)]);
}

void TfrmScriptProperties::StoreTo(TScriptInfo &info) const
{
    for (int row = 0; row < int(rowMembers().size()); ++row)
        info.*rowMembers()[size_t(row)] = lstProperties->item(row, 1)->text();
}

bool TfrmScriptProperties::Execute(TScriptInfo &info)
{
    LoadFrom(info);
    // Because of AllEditTriggers, making the first value cell current opens its editor straight
    // away.
    lstProperties->setCurrentCell(0, 1);
    // On cancel, info is left as it was.
    if (exec() != mrOk)
        return false;
    // A value still in its editor (OK pressed without leaving the cell)
    // counts: moving the current cell away commits it.
    lstProperties->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    StoreTo(info);
    return true;
}
