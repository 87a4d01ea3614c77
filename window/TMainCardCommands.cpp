/*
 * Fills one TCardContext with lambdas that read the main window when they are called, then gives
 * it to the cover, numbering and film command objects, which this object owns. Connect runs later:
 * it copies the window's FileManager into the context, enables the cover and film actions through
 * SetHandler and routes the film frame's two signals to the commands, each through RunCommand.
 */
#include "window/TMainCardCommands.h"

#include "core/TMovieList.h"
#include "window/TMainActions.h"
#include "window/TPlatformDialogs.h"
#include "kit/TQtFileDialog.h"
#include "window/TfrmMain.h"
#include "window/card/TCoverCommands.h"
#include "window/card/TMovieCommands.h"
#include "window/card/TMovieFrame.h"
#include "window/card/TMovieNumbering.h"
#include "window/grid/TListGrid.h"

#include <QTabWidget>

TMainCardCommands::TMainCardCommands(TfrmMain *window)
    : QObject(window)
    , m_window(window)
{
    // The lambdas capture only the window pointer and look up its members when called, so they see
    // a MovieList or current film replaced after construction. Card and Owner are read once here,
    // so MovieFrame must exist before this constructor runs.
    TfrmMain *w = window;
    Context.MovieList = [w] { return w->MovieList.get(); };
    Context.CurrentMovie = [w] { return w->CurrentMovieShared(); };
    Context.SetCurrentMovie = [w](TMoviePtr movie) { w->SetCurrentMovie(std::move(movie)); };
    Context.Card = w->MovieFrame;
    Context.Owner = w;
    Context.CreateFileDialog = [w](TCardContext::DialogMode mode) -> std::unique_ptr<IFileDialog> {
        return std::make_unique<TQtFileDialog>(
            mode == TCardContext::DialogMode::Open ? TQtFileDialog::OpenMode : TQtFileDialog::SaveMode, w);
    };
    Context.ShowMessage = [w](const QString &text) { ShowPlatformWarning(w, text); };
    Context.StoreCurrentMovie = [w] { w->StoreCurrentMovie(w->CurrentMovie()); };
    Context.FillGrid = [w] { w->FillGrid(); };
    // Maps the grid's current row to its film and then to the list's shared pointer; a row with no
    // film, or a window with no list, gives an empty pointer.
    Context.CurrentRowMovie = [w] {
        const TMovie *movie = w->asgListe->MovieOfRow(w->asgListe->Row());
        return movie && w->MovieList ? w->MovieList->SharedOf(movie) : TMoviePtr();
    };
    // After a deletion the first row is clicked; when no film is left to show,
    // the deleted film's cover must not stay on the card.
    Context.ClickFirstRow = [w] {
        w->asgListeClickCell(1, 1);
        if (!w->CurrentMovie())
            w->ShowCover(nullptr);
    };
    Context.ShowCardPage = [w] { w->pgcKartei->setCurrentIndex(1); };

    // Numbering and Covers are created before Movies because TMovieCommands takes both by
    // reference. Movies is declared after them, so it is destroyed first.
    Covers = std::make_unique<TCoverCommands>(Context);
    Numbering = std::make_unique<TMovieNumbering>(Context);
    Movies = std::make_unique<TMovieCommands>(Context, *Numbering, *Covers);
}

TMainCardCommands::~TMainCardCommands() = default;

void TMainCardCommands::Connect()
{
    // The file manager pointer is read only at this point, so the context does not see a manager
    // that the window replaces later.
    Context.FileManager = m_window->FileManager;
    TMainActions *a = m_window->Actions;
    TCoverCommands *covers = Covers.get();
    a->SetHandler(QStringLiteral("ActionCoverImport"), [covers] { covers->ActionCoverImportExecute(); });
    a->SetHandler(QStringLiteral("ActionCoverLink"), [covers] { covers->ActionCoverLinkExecute(); });
    a->SetHandler(QStringLiteral("ActionCoverSaveAs"), [covers] { covers->ActionCoverSaveAsExecute(); });
    a->SetHandler(QStringLiteral("ActionCoverDelete"), [covers] { covers->ActionCoverDeleteExecute(); });
    TMovieCommands *movies = Movies.get();
    a->SetHandler(QStringLiteral("ActionMovieAdd"), [movies] { movies->ActionMovieAddExecute(); });
    a->SetHandler(QStringLiteral("ActionMovieDelete"), [movies] { movies->ActionMovieDeleteExecute(); });

    TMovieNumbering *numbering = Numbering.get();
    // These signals are connected directly rather than through SetHandler, so they do not depend
    // on any action's enabled state; like the action handlers, each runs through RunCommand.
    connect(m_window->MovieFrame, &TMovieFrame::newNumberRequested, this,
            [numbering] { RunCommand([numbering] { numbering->bbtNeueNummerClick(); }); });
    connect(m_window->MovieFrame, &TMovieFrame::coverClicked, this,
            [covers] { RunCommand([covers] { covers->MovieFrameimgCoverClick(); }); });
}

void TMainCardCommands::ShowCover(TMovie *movie)
{
    Covers->ShowCover(movie);
}
