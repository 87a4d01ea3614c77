#pragma once
#include "kit/TBaseDlg.h"

#include <QStringList>

class QTreeWidget;
class QTreeWidgetItem;
class IMessageBox;

// The pick list of the download scripts: groups (found lists) with items
// (found films) under them; the user picks one item and its value goes back
// to the script. Nodes carry 0 for a group and value index + 1 for an item.
class TfrmPicktree : public TBaseDlg
{
    Q_OBJECT
public:
    explicit TfrmPicktree(QWidget *owner = nullptr);
    ~TfrmPicktree() override;

    QTreeWidget *TreeView1 = nullptr;
    // The values of the items in the order of adding.
    QStringList Values;
    // The group added last; null after Clear.
    QTreeWidgetItem *CurrentGroup = nullptr;

    void Clear();
    // An empty value adds a group, any other an item under the current group
    // (at the top while there is none).
    void AddItem(const QString &caption, const QString &value);
    // Shows the list; true with the chosen item's value on OK. An empty list
    // only warns "No movie found".
    bool Execute(QString &value);
    // The steps before the modal showing: everything expanded, the first node
    // selected, OK enabled only for an item. False for an empty list.
    bool PrepareShow();
    // The value of the selected item; empty for a group or nothing selected.
    QString SelectedValue() const;

    // The message box for the warning; null means the program's.
    void SetMessageBox(IMessageBox *box) { m_messageBox = box; }

    // Bytes the list holds since the last Clear: the captions and values,
    // and for every node what the tree and the value list cost besides.
    qint64 HeldBytes() const { return m_heldBytes; }
    // What AddItem(caption, value) adds to HeldBytes.
    static qint64 ItemBytes(const QString &caption, const QString &value);

private:
    void selectionChanged();
    IMessageBox *m_messageBox = nullptr;
    qint64 m_heldBytes = 0;
};
