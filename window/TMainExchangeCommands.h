#pragma once
#include <QObject>

class TfrmMain;

// The main window's data-exchange commands: printing (with the marking of
// films for the print window), loans, import and export. Each creates its
// window for this one use with the main window as owner and frees it again,
// also when the window fails; the commands that show the hourglass give the
// cursor back in every case.
class TMainExchangeCommands : public QObject
{
    Q_OBJECT
public:
    explicit TMainExchangeCommands(TfrmMain *window);

    // Connects the four actions.
    void Connect();

    // Stores a modified card, marks the films and opens the print window on
    // the catalogue.
    void ActionProgramPrintExecute();
    // The loan window on the catalogue and the card's borrower list; the
    // card then shows what the window left in the current film, and the
    // catalogue is modified when films were lent or returned.
    void ActionProgramLoanExecute();
    // The import window; on its OK copies of the read films are appended
    // (renumbered where their numbers clash) and the catalogue is modified.
    void ActionCatalogImportExecute();
    // The export window on the catalogue, which it leaves sorted the way it
    // exported; the modified flag stays.
    void ActionCatalogExportExecute();

    // Sets the print flags of every film: IsCurrent for the film of the
    // grid's current row, SameMedium for films with exactly its non-empty
    // "Medienlabel" (and itself), IsLent for lent films.
    void MarkPrintSelection();

private:
    TfrmMain *m_window;
};
