/*
 * Runs the main window's print, loan, import and export commands, each hooked by Connect to an
 * action that calls the main window's method of the same name. Every command first brings the
 * card's edits into the current film, then opens a modal window created on the stack with the main
 * window as parent, so it is destroyed when its block ends. Printing first sets print flags in all
 * films from the grid's current row. Loans and import may set the document manager's modified
 * flag, export leaves it alone, and these three refill the grid afterwards.
 */
#include "window/TMainExchangeCommands.h"

#include "core/TFileManager.h"
#include "core/TMovieList.h"
#include "core/TSettings.h"
#include "exchange/TfrmExport.h"
#include "exchange/TfrmImport.h"
#include "exchange/TfrmLoan.h"
#include "exchange/TfrmPrint.h"
#include "window/TMainActions.h"
#include "window/TSkinData.h"
#include "window/TfrmMain.h"
#include "window/card/TDropDownLists.h"
#include "window/card/TMovieFrame.h"
#include "window/grid/TListGrid.h"
#include "kit/THourglass.h"
#include "kit/ZubCommon.h"

#include <QComboBox>

namespace {
// Index of the borrower list among the card's drop-down lists.
constexpr int BorrowerList = 6;
}

TMainExchangeCommands::TMainExchangeCommands(TfrmMain *window)
    : QObject(window)
    , m_window(window)
{
}

// The handlers capture only the window pointer and go through the main window's methods, not
// through this object.
void TMainExchangeCommands::Connect()
{
    TMainActions *a = m_window->Actions;
    TfrmMain *w = m_window;
    a->SetHandler(QStringLiteral("ActionProgramPrint"), [w] { w->ActionProgramPrintExecute(); });
    a->SetHandler(QStringLiteral("ActionProgramLoan"), [w] { w->ActionProgramLoanExecute(); });
    a->SetHandler(QStringLiteral("ActionCatalogImport"), [w] { w->ActionCatalogImportExecute(); });
    a->SetHandler(QStringLiteral("ActionCatalogExport"), [w] { w->ActionCatalogExportExecute(); });
}

void TMainExchangeCommands::ActionProgramPrintExecute()
{
    TfrmMain *w = m_window;
    // Only a modified card is stored here, unlike the other commands, which store the card every
    // time.
    w->StoreCurrentMovieIfModified();
    TfrmPrint dialog(w);
    if (w->SkinData1->Active())
        dialog.SkinFaceColor = w->SkinData1->FaceColor();
    // The flags are set right before the print window receives the whole list.
    MarkPrintSelection();
    dialog.Execute(w->FileManager->FileName(), w->MovieList.get());
}

void TMainExchangeCommands::MarkPrintSelection()
{
    TMovieList *list = m_window->MovieList.get();
    // Without a catalogue there are no films to mark.
    if (!list)
        return;
    // Both flags are cleared first, so a film marked by an earlier print does not keep its mark.
    for (const TMoviePtr &movie : *list) {
        movie->IsCurrent = false;
        movie->SameMedium = false;
    }
    QString label;
    TListGrid *grid = m_window->asgListe;
    // With no film in the current row, the label stays empty and no film gets SameMedium.
    if (TMovie *current = grid->MovieOfRow(grid->Row())) {
        current->IsCurrent = true;
        label = current->MedienLabel();
    }
    for (const TMoviePtr &movie : *list) {
        // Example: the current film has label "DVD 12", so every film labelled "DVD 12" gets
        // SameMedium; with an empty label only the current film itself does.
        movie->SameMedium = (!label.isEmpty() && movie->MedienLabel() == label) || movie->IsCurrent;
        movie->IsLent = !movie->VerliehenAn().isEmpty();
    }
}

void TMainExchangeCommands::ActionProgramLoanExecute()
{
    TfrmMain *w = m_window;
    THourglass hourglass;
    w->StoreCurrentMovie(w->CurrentMovie());
    bool changed = false;
    {
        // The loans already made stay made when the window fails: the flag
        // reaches the catalogue however the window ends.
        struct MarkChanged {
            TFileManager *manager;
            const bool &changed;
            // mark is declared before the dialog, so this runs after the dialog is destroyed, on a
            // normal exit or an exception; changed is a reference, so it sees what Execute wrote.
            ~MarkChanged()
            {
                if (changed && manager)
                    manager->SetModified(true);
            }
        } mark{w->FileManager, changed};
        TfrmLoan dialog(w);
        dialog.Execute(w->MovieList.get(), w->MovieFrame->cbAusleiher, changed);
    }
    // The window hands its borrower list back in its own order.
    if (TSettings *s = Settings(); s && s->Lists[BorrowerList].Sorted)
        TDropDownLists::SortItems(w->MovieFrame->cbAusleiher);
    // The card must show the loan the window left in the current film, or
    // the next storing of the card would undo it.
    if (TMovie *current = w->CurrentMovie())
        w->MovieFrame->LoadFromMovie(*current);
    w->DropDownLists->AddDropDownValues();
    w->FillGrid();
}

void TMainExchangeCommands::ActionCatalogImportExecute()
{
    TfrmMain *w = m_window;
    THourglass hourglass;
    w->StoreCurrentMovie(w->CurrentMovie());
    {
        TfrmImport dialog(w);
        // Only OK appends anything; the grid is refilled on cancel too.
        if (dialog.Execute(w->FileManager->FileName()) == mrOk) {
            // With no catalogue open, the import starts a new, empty one.
            if (!w->MovieList)
                w->SetMovieList(std::make_unique<TMovieList>());
            // This runs inside the block while the dialog, which owns the imported list, still
            // exists.
            w->MovieList->AddFromList(&dialog.ImportedMovies());
            w->FileManager->SetModified(true);
        }
    }
    w->FillGrid();
}

void TMainExchangeCommands::ActionCatalogExportExecute()
{
    TfrmMain *w = m_window;
    THourglass hourglass;
    w->StoreCurrentMovie(w->CurrentMovie());
    {
        TfrmExport dialog(w);
        if (w->SkinData1->Active())
            dialog.SetGutterColor(w->SkinData1->FaceColor());
        dialog.Execute(w->MovieList.get(), w->FileManager->FileName());
    }
    // The export sorted the catalogue in place; the grid follows.
    w->FillGrid();
}
