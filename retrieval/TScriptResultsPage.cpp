/*
 * Shows, for each film field and for the cover, the film's value beside the scripts' value, and
 * lets the user tick which ones to take. CreateRows builds the fixed rows once. Fill writes values
 * and ticks from a TScriptResults and keeps a pointer to it for colouring and cover clicks.
 * TickedRows reads the ticks back. A scroll that Fill cannot do yet waits until the page is shown.
 */
#include "retrieval/TScriptResultsPage.h"

#include "core/FieldTables.h"
#include "core/Exception.h"
#include "core/FileHelpers.h"
#include "core/IMessageBox.h"
#include "core/TMovie.h"
#include "retrieval/ScriptHostRoutines.h"
#include "retrieval/TScriptResults.h"
#include "kit/TfrmCover.h"

#include <QDir>
#include <QHeaderView>
#include <QLocale>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPalette>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Column 0 of each row holds its field index, or fieldPicture for the cover row.
constexpr int DataRole = Qt::UserRole;
constexpr int ColOld = 1;
constexpr int ColNew = 2;
}

TScriptResultsPage::TScriptResultsPage(QWidget *parent) : QWidget(parent)
{
    lstValues = new QTreeWidget(this);
    lstValues->setObjectName(QStringLiteral("lstValues"));
    lstValues->setColumnCount(3);
    lstValues->setHeaderLabels({QStringLiteral("Feld"), QStringLiteral("alter Wert"), QStringLiteral("neuer Wert")});
    lstValues->header()->setSectionsClickable(false);
    lstValues->setColumnWidth(0, 150);
    lstValues->setColumnWidth(1, 250);
    lstValues->setColumnWidth(2, 250);
    lstValues->setRootIsDecorated(false);
    lstValues->setSelectionBehavior(QAbstractItemView::SelectRows);
    lstValues->setSelectionMode(QAbstractItemView::SingleSelection);
    lstValues->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstValues->setUniformRowHeights(true);
    lstValues->setExpandsOnDoubleClick(false);
    // Mouse clicks arrive at the viewport rather than the tree, so the filter is installed there.
    lstValues->viewport()->installEventFilter(this);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(lstValues);
    // A double click toggles the tick instead of expanding the row.
    connect(lstValues, &QTreeWidget::itemDoubleClicked, this, [this] { lstValuesDblClick(); });
}

void TScriptResultsPage::CreateRows()
{
    // Repainting is off while all the rows are added.
    lstValues->setUpdatesEnabled(false);
    lstValues->clear();
    for (int i = 0; i < FieldCount; ++i) {
        auto *row = new QTreeWidgetItem(lstValues, QStringList{FieldList().value(i)});
        row->setData(0, DataRole, i);
        row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
        row->setCheckState(0, Qt::Unchecked);
    }
    auto *cover = new QTreeWidgetItem(lstValues, QStringList{QString()});
    cover->setData(0, DataRole, int(fieldPicture));
    cover->setFlags(cover->flags() | Qt::ItemIsUserCheckable);
    cover->setCheckState(0, Qt::Unchecked);
    lstValues->setUpdatesEnabled(true);
    // No results are held yet, so every row starts grey.
    lstValuesCustomDrawItem();
}

int TScriptResultsPage::RowData(const QTreeWidgetItem *row)
{
    // A missing row gives -1, which matches neither a field nor the cover row.
    return row ? row->data(0, DataRole).toInt() : -1;
}

QTreeWidgetItem *TScriptResultsPage::RowOf(int data) const
{
    for (int i = 0; i < lstValues->topLevelItemCount(); ++i)
        if (RowData(lstValues->topLevelItem(i)) == data)
            return lstValues->topLevelItem(i);
    return nullptr;
}

QString TScriptResultsPage::CoverText(const TMovie &movie)
{
    if (movie.PictureFile.isEmpty())
        return QString();
    // One decimal, at least four characters, the user's decimal separator.
    QString size = QString::asprintf("%4.1f", double(movie.GetPictureSize(QString())) / 1024.0);
    size.replace(QLatin1Char('.'), QLocale::system().decimalPoint());
    return QStringLiteral("Hier klicken (%1 kb)").arg(size);
}

void TScriptResultsPage::Fill(const TScriptResults &results)
{
    m_results = &results;
    const TMovie *movie = results.Movie;
    QTreeWidgetItem *firstTicked = nullptr;
    for (int i = 0; i < lstValues->topLevelItemCount(); ++i) {
        QTreeWidgetItem *row = lstValues->topLevelItem(i);
        const int d = RowData(row);
        if (AllFields.contains(d)) {
            const bool changed = results.ChangedFields.contains(d);
            if (changed && !firstTicked)
                firstTicked = row;
            row->setText(0, FieldList().value(d));
            // Without a film, the old-value column stays empty.
            row->setText(ColOld, movie ? movie->GetField(d) : QString());
            // The row shows a script's huge text cut short, as a dialog does;
            // taking it over copies the whole value from the result film.
            row->setText(ColNew, changed ? TScriptHost::DialogText(results.ResultMovie->GetField(d)) : QString());
            row->setCheckState(0, changed ? Qt::Checked : Qt::Unchecked);
        } else if (d == fieldPicture) {
            row->setText(0, QStringLiteral("Cover"));
            row->setText(ColOld, movie ? CoverText(*movie) : QString());
            row->setText(ColNew, results.PictureReceived ? CoverText(*results.ResultMovie) : QString());
            // The cover row is ticked only when a new cover was received.
            row->setCheckState(0, results.PictureReceived ? Qt::Checked : Qt::Unchecked);
            if (results.PictureReceived && !firstTicked)
                firstTicked = row;
        }
    }
    // Colours are refreshed to match the new ChangedFields.
    lstValuesCustomDrawItem();
    // The list may still stand where the user left it after an earlier run:
    // the new values are what they come to see. A hidden list has no valid
    // viewport yet (the page shows after the filling), and scrolling it then
    // leaves it past its first rows: it is scrolled once it shows.
    m_scrollTarget = firstTicked ? RowData(firstTicked) : -1;
    if (isVisible())
        scrollToTarget();
}

void TScriptResultsPage::scrollToTarget()
{
    if (QTreeWidgetItem *row = RowOf(m_scrollTarget))
        lstValues->scrollToItem(row);
    // The target is used once.
    m_scrollTarget = -1;
}

void TScriptResultsPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The list has its shown size by now (children get theirs first).
    if (m_scrollTarget >= 0)
        scrollToTarget();
}

void TScriptResultsPage::TickedRows(QSet<int> &fields, bool &picture) const
{
    fields.clear();
    picture = false;
    for (int i = 0; i < lstValues->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = lstValues->topLevelItem(i);
        if (row->checkState(0) != Qt::Checked)
            continue;
        const int d = RowData(row);
        if (AllFields.contains(d))
            fields.insert(d);
        else if (d == fieldPicture)
            picture = true;
    }
}

void TScriptResultsPage::lstValuesCustomDrawItem()
{
    // Selected rows keep the selection's colours; the others are grey when
    // they hold nothing new.
    const QBrush normal = palette().brush(QPalette::WindowText);
    const QBrush grey = palette().brush(QPalette::Disabled, QPalette::Text);
    for (int i = 0; i < lstValues->topLevelItemCount(); ++i) {
        QTreeWidgetItem *row = lstValues->topLevelItem(i);
        const int d = RowData(row);
        bool isGrey = false;
        if (AllFields.contains(d))
            isGrey = !m_results || !m_results->ChangedFields.contains(d);
        else if (d == fieldPicture)
            isGrey = !m_results || !m_results->PictureReceived;
        // Every column of a row gets the same colour.
        for (int c = 0; c < lstValues->columnCount(); ++c)
            row->setForeground(c, isGrey ? grey : normal);
    }
}

void TScriptResultsPage::lstValuesDblClick()
{
    QTreeWidgetItem *row = lstValues->currentItem();
    if (!row)
        return;
    row->setCheckState(0, row->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

void TScriptResultsPage::lstValuesMouseUp(const QPoint &pos)
{
    // By the time of the release, the press has already made the clicked row current.
    QTreeWidgetItem *row = lstValues->currentItem();
    if (!m_results || RowData(row) != fieldPicture)
        return;
    // columnAt gives -1 outside any column; a click on the field-name column opens nothing.
    const int column = lstValues->columnAt(pos.x());
    const TMovie *movie = nullptr;
    if (column == ColOld)
        movie = m_results->Movie;
    else if (column == ColNew)
        movie = m_results->ResultMovie.get();
    if (movie && !movie->PictureFile.isEmpty())
        showCover(*movie);
}

void TScriptResultsPage::showCover(const TMovie &movie)
{
    TfrmCover viewer(window());
    // The viewer is titled with the film's title.
    const QString caption = movie.GetField(fieldTitel);
    if (movie.HasPicture())
        viewer.ShowFromStream(caption, movie.Picture, movie.PictureFile);
    else
        viewer.ShowFromFile(caption, ResolveLinkedPath(movie.PictureFile, QDir::currentPath() + QLatin1Char('/')));
}

void TScriptResultsPage::showFailure(const QString &text)
{
    // Uses the program's message box when there is one, else a plain Qt warning.
    if (IMessageBox *box = frmMessageBox())
        box->Execute(text, MessageKind::Error, {MessageCaption::Ok});
    else
        QMessageBox::warning(window(), QString(), text);
}

bool TScriptResultsPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lstValues->viewport() && event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton) {
            // A failure must not leave the event handler: it is shown here.
            try {
                lstValuesMouseUp(mouse->position().toPoint());
            } catch (const Exception &e) {
                showFailure(e.Message());
            }
        }
    }
    // The release is never swallowed, so the list still handles it as usual.
    return QWidget::eventFilter(watched, event);
}
