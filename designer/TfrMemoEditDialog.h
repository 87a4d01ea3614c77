#pragma once
#include "core/Checked.h"

#include <QDialog>
#include <QList>
#include <QStringList>

#include <functional>

class QLabel;
class QPlainTextEdit;
class QTreeWidget;
class QTreeWidgetItem;

// Edits a text object's lines, with a picker beside the text: the report's
// variables, the engine's system variables and its functions. A double
// click (or Enter, or "Einfügen") puts the picked entry at the cursor. A
// checker, when given, names what the engine could not read while the text
// is typed.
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

    using TChecker = std::function<Checked<void>(const QStringList &lines)>;

    explicit TfrMemoEditDialog(const QList<TGroup> &groups, TChecker checker = {}, QWidget *parent = nullptr);

    void SetLines(const QStringList &lines);
    QStringList Lines() const;
    // Inserts the entry of a group at the cursor; false when there is none.
    bool InsertEntry(const QString &group, const QString &name);

    QPlainTextEdit *Editor() const { return m_text; }
    QTreeWidget *Picker() const { return m_picker; }
    // What the checker says of the text now; empty when all is well.
    QString Problem() const;

private:
    void insertItem(QTreeWidgetItem *item);

    QPlainTextEdit *m_text;
    QTreeWidget *m_picker;
    QLabel *m_problem;
    TChecker m_checker;
};
