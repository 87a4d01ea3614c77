#pragma once
#include "core/TMovie.h"

struct TCardContext;
class TCoverCommands;
class TMovieNumbering;

// Adding and deleting films of the open catalogue.
class TMovieCommands
{
public:
    TMovieCommands(const TCardContext &context, const TMovieNumbering &numbering,
                   TCoverCommands &covers);

    // Stores the card, appends a new empty film with the next free number,
    // makes it the current film and loads it on the card (today as "Stand").
    // The grid is not refilled: the film shows up with the next refill.
    // nullptr while there is no catalogue.
    TMoviePtr AddMovie();
    // AddMovie, then the card's page.
    void ActionMovieAddExecute();
    // Deletes the film of the grid's current row, after the question when
    // the settings ask for one. Only that film: another film may carry the
    // same number. Afterwards the first row's film becomes the current one.
    void ActionMovieDeleteExecute();
    // Removes the film from the catalogue, first deleting a linked cover file
    // (asking when the settings say so) and dropping it as the current film;
    // then refills the grid.
    void DeleteMovieEntry(TMovie *movie);

    // The confirmation text for deleting a film with number N.
    static QString DeleteQuestion(int number, const QString &title);

private:
    void deleteFilmOfCurrentRow();

    const TCardContext &m_context;
    const TMovieNumbering &m_numbering;
    TCoverCommands &m_covers;
};
