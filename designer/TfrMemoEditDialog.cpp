/*
 * Builds a text editor beside a tree of entries that can be inserted. Each group becomes a
 * top-level item, and each name becomes a child that stores its insert text under kInsertRole. A
 * double click or Enter on an item, the insert button and InsertEntry all lead to insertItem,
 * which types the stored text at the editor's cursor. Every text change reruns the optional
 * checker through Problem and shows its reason in a red line under the text.
 */
#include "designer/TfrMemoEditDialog.h"

#include "kit/DialogButtons.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Item data role for the text a child entry inserts, kept apart from the name it shows.
constexpr int kInsertRole = Qt::UserRole + 1;
}

TfrMemoEditDialog::TfrMemoEditDialog(const QList<TGroup> &groups, TChecker checker, QWidget *parent)
    : QDialog(parent), m_checker(std::move(checker))
{
    setWindowTitle(QStringLiteral("Text bearbeiten"));
    m_text = new QPlainTextEdit;
    // Tab moves focus to the picker instead of typing a tab into the memo.
    m_text->setTabChangesFocus(true);
    QFont mono(QStringLiteral("Monospace"));
    mono.setStyleHint(QFont::TypeWriter);
    m_text->setFont(mono);
    m_problem = new QLabel;
    m_problem->setWordWrap(true);
    m_problem->setStyleSheet(QStringLiteral("color: #b00000"));
    m_problem->hide();
    // Recomputed on each change. The red line stays hidden while the checker finds nothing or no
    // checker was given.
    connect(m_text, &QPlainTextEdit::textChanged, this, [this] {
        m_problem->setText(Problem());
        m_problem->setVisible(!m_problem->text().isEmpty());
    });

    m_picker = new QTreeWidget;
    m_picker->setHeaderLabel(QStringLiteral("Einfügen"));
    m_picker->setToolTip(QStringLiteral("Doppelklick fügt den Eintrag an der Schreibmarke ein"));
    for (const TGroup &g : groups) {
        auto *top = new QTreeWidgetItem(m_picker, {g.Title});
        for (int i = 0; i < g.Names.size(); ++i) {
            auto *item = new QTreeWidgetItem(top, {g.Names[i]});
            // A name with no matching insert falls back to the name in brackets: name Titel
            // without an insert puts "[Titel]".
            item->setData(0, kInsertRole, g.Inserts.value(i, QLatin1Char('[') + g.Names[i] + QLatin1Char(']')));
            const QString insert = item->data(0, kInsertRole).toString();
            // The tooltip shows the tip with the insert text below it, or only the insert text
            // when there is no tip.
            item->setToolTip(0, g.Tips.size() > i ? g.Tips[i] + QStringLiteral("\n") + insert : insert);
        }
        top->setExpanded(true);
    }
    connect(m_picker, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *item) { insertItem(item); });

    auto *insert = new QPushButton(QStringLiteral("&Einfügen"));
    // Not auto-default, so Enter in the dialog reaches OK instead of pressing this button after it
    // had focus.
    insert->setAutoDefault(false);
    connect(insert, &QPushButton::clicked, this, [this] { insertItem(m_picker->currentItem()); });

    auto *left = new QWidget;
    auto *ll = new QVBoxLayout(left);
    ll->setContentsMargins(0, 0, 0, 0);
    auto *label = new QLabel(QStringLiteral("&Text:"));
    label->setBuddy(m_text);
    ll->addWidget(label);
    ll->addWidget(m_text);
    ll->addWidget(m_problem);
    auto *right = new QWidget;
    auto *rl = new QVBoxLayout(right);
    rl->setContentsMargins(0, 0, 0, 0);
    rl->addWidget(m_picker);
    rl->addWidget(insert, 0, Qt::AlignRight);
    auto *split = new QSplitter;
    split->addWidget(left);
    split->addWidget(right);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);

    auto *buttons = OkCancelButtons(this);

    auto *lay = new QVBoxLayout(this);
    lay->addWidget(split, 1);
    lay->addWidget(buttons);
    resize(720, 420);
    m_text->setFocus();
}

void TfrMemoEditDialog::SetLines(const QStringList &lines)
{
    m_text->setPlainText(lines.join(QLatin1Char('\n')));
    // The cursor goes to the end, so a picked entry lands after the loaded text.
    m_text->moveCursor(QTextCursor::End);
}

QString TfrMemoEditDialog::Problem() const
{
    return m_checker ? m_checker(Lines()).Reason() : QString();
}

QStringList TfrMemoEditDialog::Lines() const
{
    const QString text = m_text->toPlainText();
    // An empty editor gives no lines rather than one empty line; "a\nb" gives two lines.
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

void TfrMemoEditDialog::insertItem(QTreeWidgetItem *item)
{
    // Group headings (items without a parent) and a missing current item insert nothing.
    if (!item || !item->parent())
        return;
    m_text->insertPlainText(item->data(0, kInsertRole).toString());
    // Focus returns to the text, so typing goes on right after the inserted entry.
    m_text->setFocus();
}

bool TfrMemoEditDialog::InsertEntry(const QString &group, const QString &name)
{
    // Takes the first entry of that name in any group with that title; groups with other titles
    // are skipped.
    for (int g = 0; g < m_picker->topLevelItemCount(); ++g) {
        QTreeWidgetItem *top = m_picker->topLevelItem(g);
        if (top->text(0) != group)
            continue;
        for (int i = 0; i < top->childCount(); ++i)
            if (top->child(i)->text(0) == name) {
                insertItem(top->child(i));
                return true;
            }
    }
    return false;
}
