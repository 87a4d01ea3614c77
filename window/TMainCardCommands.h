#pragma once
#include "window/card/TCardContext.h"

#include <QObject>

#include <memory>

class TCoverCommands;
class TMovieCommands;
class TMovieNumbering;
class TfrmMain;

// Ties the film card's commands (covers, numbering, adding and deleting
// films) to the main window: fills their context from the window and
// connects the window's actions and the card's signals to them.
class TMainCardCommands : public QObject
{
    Q_OBJECT
public:
    explicit TMainCardCommands(TfrmMain *window);
    ~TMainCardCommands() override;

    // Connects the actions; call once the window's document manager exists.
    void Connect();

    // Shows the cover of a film on the card; nullptr empties the cover area.
    void ShowCover(TMovie *movie);

    TCardContext Context;
    std::unique_ptr<TCoverCommands> Covers;
    std::unique_ptr<TMovieNumbering> Numbering;
    std::unique_ptr<TMovieCommands> Movies;

private:
    TfrmMain *m_window;
};
