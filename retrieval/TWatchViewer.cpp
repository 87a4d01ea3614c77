/*
 * Links a list widget to the watches of a TPascalScripter: row i shows watch i, and an empty row
 * is kept at the end for adding new ones. Unmodified Enter, Insert and Delete, as well as clicks,
 * drive add, edit and delete. Edits go into the engine's watch list first and are evaluated again
 * when the script is paused. Each row's text is then rebuilt from the engine.
 */
#include "retrieval/TWatchViewer.h"

#include "pascal/TPascalScripter.h"
#include "retrieval/TWatchPropertiesDialog.h"

#include <QEvent>
#include <QKeyEvent>
#include <QListWidget>

TWatchViewer::TWatchViewer(QObject *parent, TPascalScripter &engine, QListWidget *list)
    : QObject(parent)
    , m_engine(engine)
    , m_list(list)
{
    m_list->installEventFilter(this);
    connect(m_list, &QListWidget::itemClicked, this, [this] { lbWatchViewerClick(); });
}

void TWatchViewer::EnsureEmptyWatch()
{
    // Adds an empty row when the list is empty or its last row holds text; an empty last row is
    // left as it is.
    if (m_list->count() == 0 || !m_list->item(m_list->count() - 1)->text().isEmpty())
        m_list->addItem(QString());
}

void TWatchViewer::AddWatch()
{
    EnsureEmptyWatch();
    m_list->setCurrentRow(m_list->count() - 1);
    EditWatch();
}

void TWatchViewer::EditWatch()
{
    const int row = m_list->currentRow();
    if (row < 0)
        return;
    // Row i stands for watch i; the rows after the watches are empty rows.
    QList<PascalWatch> &watches = m_engine.watches();
    const bool existing = row < watches.size();
    // A row past the watches starts the dialog with an empty expression.
    QString expression = existing ? watches.at(row).expression : QString();
    TWatchPropertiesDialog dialog(DialogOwner);
    if (dialog.Execute(expression)) {
        if (existing) {
            watches[row].expression = expression;
            // A changed expression has no value until it is evaluated again.
            watches[row].state = PascalWatch::NotEvaluated;
        } else {
            m_engine.addWatch(expression);
            // the new watch belongs to the selected row, which is the first
            // row without a watch
            if (row != watches.size() - 1)
                m_list->insertItem(watches.size() - 1, QString());
        }
        // Values are evaluated only while a running script is paused.
        if (m_engine.isRunning() && m_engine.isPaused())
            m_engine.evaluateWatches();
        // A new watch is the last one in the engine's list.
        UpdateWatchText(existing ? row : int(watches.size()) - 1);
    }
    EnsureEmptyWatch();
}

void TWatchViewer::DeleteWatch()
{
    const int row = m_list->currentRow();
    QList<PascalWatch> &watches = m_engine.watches();
    // The last row (the empty one) and rows past the watches cannot be deleted.
    if (row < 0 || row >= m_list->count() - 1 || row >= watches.size())
        return;
    watches.removeAt(row);
    delete m_list->takeItem(row);
    // The row that moved up into place becomes current.
    m_list->setCurrentRow(row);
}

void TWatchViewer::UpdateWatchText(int row)
{
    const QList<PascalWatch> &watches = m_engine.watches();
    if (row < 0 || row >= watches.size() || row >= m_list->count())
        return;
    // displayText is given whether the engine is running.
    const QString text = watches.at(row).displayText(m_engine.isRunning());
    // A row is one line: a value with line breaks (a fetched page) would
    // otherwise push the other watches out of the narrow panel. The tooltip
    // holds the whole value.
    QString line = text;
    // "\r\n" is replaced first, so a Windows line break becomes one arrow rather than two.
    line.replace(QLatin1String("\r\n"), QString(QChar(0x21B5)));
    line.replace(QLatin1Char('\r'), QChar(0x21B5));
    line.replace(QLatin1Char('\n'), QChar(0x21B5));
    QListWidgetItem *item = m_list->item(row);
    item->setText(line);
    item->setToolTip(text);
}

void TWatchViewer::RefreshWatches()
{
    m_engine.evaluateWatches();
    // Trailing empty rows have no watch and are skipped by UpdateWatchText.
    for (int row = 0; row < m_list->count(); ++row)
        UpdateWatchText(row);
}

bool TWatchViewer::lbWatchViewerKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    // With Shift, Ctrl or Alt held, the key goes to the list as usual.
    if (modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))
        return false;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: EditWatch(); return true;
    case Qt::Key_Insert: AddWatch(); return true;
    case Qt::Key_Delete: DeleteWatch(); return true;
    default: return false;
    }
}

void TWatchViewer::lbWatchViewerClick()
{
    EditWatch();
    EnsureEmptyWatch();
}

bool TWatchViewer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Handled keys stop here; the others reach the list.
        if (lbWatchViewerKeyDown(key->key(), key->modifiers()))
            return true;
    }
    return QObject::eventFilter(watched, event);
}
