#pragma once
#include <QDialog>
#include <QList>
#include <QStringList>

class QPlainTextEdit;
class QTreeWidget;
class QTreeWidgetItem;

// Edits a text object's lines, with a picker beside the text: the report's
// variables, the engine's system variables and its functions. A double
// click (or Enter, or "Einfügen") puts the picked entry at the cursor.
class TfrMemoEditDialog : public QDialog
{
    Q_OBJECT
public:
    struct TGroup {
        QString Title;
        QStringList Names;   // as listed
        QStringList Inserts; // what goes into the text, one per name ("[name]" when missing)
        QStringList Tips;    // tooltips, one per name (the insert when missing)
    };

    explicit TfrMemoEditDialog(const QList<TGroup> &groups, QWidget *parent = nullptr);

    void SetLines(const QStringList &lines);
    QStringList Lines() const;
    // Inserts the entry of a group at the cursor; false when there is none.
    bool InsertEntry(const QString &group, const QString &name);

    QPlainTextEdit *Editor() const { return m_text; }
    QTreeWidget *Picker() const { return m_picker; }

private:
    void insertItem(QTreeWidgetItem *item);

    QPlainTextEdit *m_text;
    QTreeWidget *m_picker;
};
