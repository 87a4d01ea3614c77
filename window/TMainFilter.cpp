/*
 * Links the main window's index buttons and search controls to the list grid's filter. Each
 * button, each edit of the search text, Enter in it, and each change of operator runs through
 * RunCommand, so an error shows as a message instead of leaving the slot. The constructor also
 * fills the column and operator boxes and sets their starting texts.
 */
#include "window/TMainFilter.h"

#include "window/TMainActions.h"
#include "window/TPlatformDialogs.h"
#include "window/TfrmMain.h"
#include "window/grid/IndexFilter.h"
#include "window/grid/TListGrid.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>

TMainFilter::TMainFilter(TfrmMain *window)
    : QObject(window)
    , m_window(window)
{
    TMainActions *a = window->Actions;
    // i is captured by value, so each button's handler keeps its own index.
    for (int i = 0; i < a->IndexButtons.size(); ++i)
        connect(a->IndexButtons.at(i), &QAction::triggered, this,
                [this, i] { RunCommand([this, i] { IndexButtonClick(i); }); });

    a->cbFilterColumn->setEditable(true);
    a->cbFilterColumn->addItems(SearchColumnItems());
    // With no item selected, the starting "Titel" counts as typed text in edtFilterChange until an
    // item is picked from the list.
    a->cbFilterColumn->setCurrentIndex(-1);
    a->cbFilterColumn->setEditText(QStringLiteral("Titel"));
    a->cbFilterOp->addItems({QStringLiteral("="), QStringLiteral("<"), QStringLiteral(">"), QStringLiteral("<="),
                             QStringLiteral(">=")});
    a->cbFilterOp->setCurrentIndex(0);
    a->edtFilter->setText(QStringLiteral("Suchbegriff"));

    auto change = [this] { RunCommand([this] { edtFilterChange(); }); };
    connect(a->edtFilter, &QLineEdit::textChanged, this, change);
    connect(a->edtFilter, &QLineEdit::returnPressed, this, change);
    // A change of column alone is not connected; it applies at the next text or operator change.
    connect(a->cbFilterOp, &QComboBox::currentTextChanged, this, change);
}

void TMainFilter::ApplyFilter(const QString &title, const QString &condition)
{
    m_window->asgListe->ApplyFilter(title, condition);
}

void TMainFilter::IndexButtonClick(int index)
{
    const QList<TIndexButton> &buttons = IndexButtons();
    // An index outside the button table is ignored.
    if (index < 0 || index >= buttons.size())
        return;
    if (buttons.at(index).ShowsListPage)
        m_window->pgcKartei->setCurrentIndex(0);
    // A button without a condition removes the filter instead of applying one.
    if (const auto condition = IndexButtonCondition(index))
        ApplyFilter(QStringLiteral("Titel"), *condition);
    else
        m_window->asgListe->ClearFilter();
}

void TMainFilter::edtFilterChange()
{
    TMainActions *a = m_window->Actions;
    QComboBox *column = a->cbFilterColumn;
    // Only an item chosen from the list decides how the condition is built;
    // a typed text is searched like a text column.
    const int i = column->currentIndex();
    // Example: the item "Jahr" is picked and then edited to "Jahr2", so currentText no longer
    // matches and selected is empty, while "Jahr2" is still passed as the title.
    const QString selected = (i >= 0 && column->itemText(i) == column->currentText()) ? column->itemText(i) : QString();
    ApplyFilter(column->currentText(), SearchCondition(selected, a->cbFilterOp->currentText(), a->edtFilter->text()));
}
