/*
 * Collects a script's found films as a two-level tree and lets the user pick one. AddItem builds
 * the tree in call order: an empty value starts a top-level group that later items go under, and
 * any other value is appended to Values. Each node stores a number: 0 for a group, or the value's
 * 1-based position in Values for an item. selectionChanged enables OK only on an item, and Execute
 * returns that item's value. AddItem also keeps a running byte estimate that Clear resets.
 */
#include "retrieval/TfrmPicktree.h"

#include "core/IMessageBox.h"
#include "kit/TCorelButton.h"
#include "kit/ZubCommon.h"

#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Because group nodes carry 0, a stored number greater than 0 always means an item, and number - 1
// indexes Values.
constexpr int NumberRole = Qt::UserRole;
}

TfrmPicktree::TfrmPicktree(QWidget *owner) : TBaseDlg(owner)
{
    setObjectName(QStringLiteral("frmPicktree"));
    setWindowTitle(QStringLiteral("Film-Auswahl"));

    TreeView1 = new QTreeWidget(ClientArea());
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    TreeView1->setIndentation(19);
    TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TreeView1->setSelectionMode(QAbstractItemView::SingleSelection);
    auto *lay = new QVBoxLayout(ClientArea());
    lay->setContentsMargins(5, 1, 4, 1);
    lay->addWidget(TreeView1);

    btn3->SetCaption(QStringLiteral("OK"));
    btn3->SetModalResult(mrOk);
    btn3->SetDefault(true);
    btn1->SetCaption(QStringLiteral("Cancel"));
    btn1->SetModalResult(mrCancel);
    btn1->SetCancel(true);
    btn2->hide();

    connect(TreeView1, &QTreeWidget::itemSelectionChanged, this, &TfrmPicktree::selectionChanged);
    connect(TreeView1, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (btn3->isEnabled())
            btn3->click();
    });
    resize(430, 398);
    Created();
}

TfrmPicktree::~TfrmPicktree() = default;

// Resets the tree, the values, the current group and the byte count together, so the next AddItem
// starts a new top-level list.
void TfrmPicktree::Clear()
{
    CurrentGroup = nullptr;
    Values.clear();
    TreeView1->clear();
    m_heldBytes = 0;
}

qint64 TfrmPicktree::ItemBytes(const QString &caption, const QString &value)
{
    // A tree item with its column data, its place in the parent, and the
    // value's entry in Values: 592 bytes were measured for an item of two
    // short texts (54 bytes of them), so a node costs no more than this
    // besides its texts. A script adding millions of tiny items reaches the
    // budget by this count, not at several times the budget.
    constexpr qint64 NodeBytes = 576;
    // For example, caption "Alien" (5 chars) and value "42" (2 chars) give 576 + 7 × 2 = 590
    // bytes.
    return NodeBytes + (caption.size() + value.size()) * qint64(sizeof(QChar));
}

void TfrmPicktree::AddItem(const QString &caption, const QString &value)
{
    // Counted before the branch, so groups count too even though they add nothing to Values.
    m_heldBytes += ItemBytes(caption, value);
    if (value.isEmpty()) {
        auto *group = new QTreeWidgetItem(TreeView1, QStringList{caption});
        group->setData(0, NumberRole, 0);
        CurrentGroup = group;
        return;
    }
    Values.append(value);
    auto *item = CurrentGroup ? new QTreeWidgetItem(CurrentGroup, QStringList{caption})
                              : new QTreeWidgetItem(TreeView1, QStringList{caption});
    // Values.size() right after the append is the new value's index + 1; for example, the third
    // item stores 3 and maps to Values[2].
    item->setData(0, NumberRole, int(Values.size()));
}

bool TfrmPicktree::PrepareShow()
{
    if (TreeView1->topLevelItemCount() == 0)
        return false;
    // OK starts disabled, and selectionChanged then decides; it stays off when the first node is a
    // group.
    btn3->setEnabled(false);
    TreeView1->expandAll();
    QTreeWidgetItem *first = TreeView1->topLevelItem(0);
    TreeView1->setCurrentItem(first);
    first->setSelected(true);
    TreeView1->scrollToItem(first);
    selectionChanged();
    return true;
}

QString TfrmPicktree::SelectedValue() const
{
    const QList<QTreeWidgetItem *> sel = TreeView1->selectedItems();
    if (sel.isEmpty())
        return QString();
    const int number = sel.first()->data(0, NumberRole).toInt();
    // Values.value returns an empty string for a number past the end of the list.
    return number > 0 ? Values.value(number - 1) : QString();
}

bool TfrmPicktree::Execute(QString &value)
{
    value.clear();
    if (!PrepareShow()) {
        // A box set with SetMessageBox takes precedence; if neither exists, the warning is skipped
        // but false is still returned.
        IMessageBox *box = m_messageBox ? m_messageBox : frmMessageBox();
        if (box)
            box->Execute(QStringLiteral("No movie found"), MessageKind::Warning, {QStringLiteral("&OK")});
        return false;
    }
    // On anything other than OK, value stays empty.
    if (exec() != mrOk)
        return false;
    const QList<QTreeWidgetItem *> sel = TreeView1->selectedItems();
    // Only an item yields a value; OK with a group selected returns true with an empty value.
    if (!sel.isEmpty() && sel.first()->data(0, NumberRole).toInt() > 0)
        value = SelectedValue();
    return true;
}

void TfrmPicktree::selectionChanged()
{
    const QList<QTreeWidgetItem *> sel = TreeView1->selectedItems();
    // Driven by the tree's selection signal and called directly once by PrepareShow.
    btn3->setEnabled(!sel.isEmpty() && sel.first()->data(0, NumberRole).toInt() > 0);
}
