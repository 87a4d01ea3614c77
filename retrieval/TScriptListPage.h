#pragma once
#include <QWidget>

class QGroupBox;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;
class TScriptInfo;
class TScriptList;

// The selection page of the script window: the scripts and chains of the
// scripts folder with title and description, and the information of the
// chosen one below.
class TScriptListPage : public QWidget
{
    Q_OBJECT
public:
    explicit TScriptListPage(QWidget *parent = nullptr);

    QTreeWidget *lstScripts = nullptr;
    QGroupBox *GroupBox3 = nullptr;
    QLabel *lblScriptInfo = nullptr;

    // One row per entry with a file name, sorted by caption.
    void Fill(const TScriptList &list);
    static TScriptInfo *EntryOf(const QTreeWidgetItem *row);
    // The first row whose entry's full file name is fileName (letter case
    // ignored); null when none.
    QTreeWidgetItem *RowOfFile(const QString &fileName) const;

    // The information of a script as the label shows it: author, website,
    // version, required program version and (long form) the comment.
    static QString InfoText(const TScriptInfo *info, bool longForm);
    void ShowInfo(const TScriptInfo *info, bool longForm);
};
