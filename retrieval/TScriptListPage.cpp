/*
 * Shows a TScriptList as a two-column list, with the chosen entry's header values in a rich-text
 * label below. Fill builds the rows, and each row carries a raw pointer to its TScriptInfo, so the
 * list must outlive the rows. EntryOf reads that pointer back and RowOfFile finds a row by full
 * path. InfoText turns one entry into the label's HTML with every value escaped, and ShowInfo puts
 * that HTML into the label.
 */
#include "retrieval/TScriptListPage.h"

#include "core/TTextCollation.h"
#include "retrieval/TScriptInfo.h"
#include "retrieval/TScriptList.h"
#include "kit/ZubCommon.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// Role under which column 0 of each row holds its TScriptInfo pointer as a void*.
constexpr int EntryRole = Qt::UserRole;

// The values come from script files off the internet: shown as text, never
// as markup of their own.
QString plain(const QString &value)
{
    return value.toHtmlEscaped();
}
}

TScriptListPage::TScriptListPage(QWidget *parent) : QWidget(parent)
{
    lstScripts = new QTreeWidget(this);
    lstScripts->setObjectName(QStringLiteral("lstScripts"));
    lstScripts->setColumnCount(2);
    lstScripts->setHeaderLabels({QStringLiteral("Titel"), QStringLiteral("Beschreibung")});
    lstScripts->header()->setSectionsClickable(false);
    lstScripts->header()->setStretchLastSection(true);
    lstScripts->setColumnWidth(0, 175);
    lstScripts->setRootIsDecorated(false);
    lstScripts->setSelectionBehavior(QAbstractItemView::SelectRows);
    lstScripts->setSelectionMode(QAbstractItemView::SingleSelection);
    lstScripts->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstScripts->setExpandsOnDoubleClick(false);
    SetHint(lstScripts, QStringLiteral("|Zum Starten eines Skriptes doppelklicken"));

    GroupBox3 = new QGroupBox(QStringLiteral("Eigenschaften des ausgewählten Skriptes"), this);
    GroupBox3->setObjectName(QStringLiteral("GroupBox3"));
    GroupBox3->setMinimumSize(486, 138);
    lblScriptInfo = new QLabel(GroupBox3);
    lblScriptInfo->setObjectName(QStringLiteral("lblScriptInfo"));
    lblScriptInfo->setTextFormat(Qt::RichText);
    lblScriptInfo->setWordWrap(true);
    lblScriptInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The website only looks like a link: external links are not opened and the label takes no
    // text interaction, so clicking it does nothing.
    lblScriptInfo->setOpenExternalLinks(false);
    lblScriptInfo->setTextInteractionFlags(Qt::NoTextInteraction);
    auto *boxLay = new QVBoxLayout(GroupBox3);
    boxLay->setContentsMargins(5, 5, 5, 5);
    boxLay->addWidget(lblScriptInfo);

    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(10, 6, 10, 6);
    lay->setSpacing(6);
    lay->addWidget(lstScripts, 1);
    lay->addWidget(GroupBox3, 0, Qt::AlignLeft);
}

TScriptInfo *TScriptListPage::EntryOf(const QTreeWidgetItem *row)
{
    // A null row gives null, and so does a row whose data holds no pointer.
    return row ? static_cast<TScriptInfo *>(row->data(0, EntryRole).value<void *>()) : nullptr;
}

void TScriptListPage::Fill(const TScriptList &list)
{
    // Clearing deletes the old rows, and their entry pointers go with them.
    lstScripts->clear();
    QList<QTreeWidgetItem *> rows;
    for (int i = 0; i < list.Count(); ++i) {
        TScriptInfo *info = list.Items(i);
        // Entries from AddScript have no file name and get no row.
        if (info->FileName.isEmpty())
            continue;
        auto *row = new QTreeWidgetItem(
            QStringList{info->Titel.isEmpty() ? info->FileName : info->Titel, info->Beschreibung});
        row->setData(0, EntryRole, QVariant::fromValue<void *>(info));
        row->setToolTip(0, info->Beschreibung);
        row->setToolTip(1, info->Beschreibung);
        rows.append(row);
    }
    // The user's word order; letter case counts.
    std::stable_sort(rows.begin(), rows.end(), [](const QTreeWidgetItem *a, const QTreeWidgetItem *b) {
        return TTextCollation::Compare(a->text(0), b->text(0), Qt::CaseSensitive) < 0;
    });
    // The rows are added in one step after sorting, in their final order.
    lstScripts->addTopLevelItems(rows);
}

QTreeWidgetItem *TScriptListPage::RowOfFile(const QString &fileName) const
{
    for (int i = 0; i < lstScripts->topLevelItemCount(); ++i) {
        QTreeWidgetItem *row = lstScripts->topLevelItem(i);
        const TScriptInfo *info = EntryOf(row);
        // Rows without an entry pointer are passed over.
        if (info && info->GetFileName().compare(fileName, Qt::CaseInsensitive) == 0)
            return row;
    }
    return nullptr;
}

QString TScriptListPage::InfoText(const TScriptInfo *info, bool longForm)
{
    // Without an entry the label is emptied.
    if (!info)
        return QString();
    QString text;
    text += QStringLiteral("%1 %2<br>").arg(QStringLiteral("Autor"), plain(info->Autor));
    // The website is drawn as an underlined blue link with a dummy target.
    text += QStringLiteral("%1 <a href=\"#\" style=\"color:blue; text-decoration:underline\">%2</a><br>")
                .arg(QStringLiteral("WebSite"), plain(info->Website));
    text += QStringLiteral("%1 %2<br>").arg(QStringLiteral("Version"), plain(info->Version));
    // The long form ends with the comment line; the short form stops after the required version,
    // without a trailing break.
    if (longForm) {
        text += QStringLiteral("%1 Reelstacker %2<br>").arg(QStringLiteral("erfordert"), plain(info->Erfordert));
        text += QStringLiteral("Kommentar: %1").arg(plain(info->Kommentar));
    } else {
        text += QStringLiteral("%1 Reelstacker %2").arg(QStringLiteral("erfordert"), plain(info->Erfordert));
    }
    return text;
}

void TScriptListPage::ShowInfo(const TScriptInfo *info, bool longForm)
{
    lblScriptInfo->clear();
    lblScriptInfo->setText(InfoText(info, longForm));
}
