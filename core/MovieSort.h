#pragma once
#include "core/TMovie.h"

#include <QList>

// Sorts films ascending by a field the way TMovieComparer orders them, but with
// each film's key computed once (collation keys for text), which is what
// makes sorting a large catalogue by title fast.
void SortMoviesByField(QList<TMoviePtr> &movies, int fieldIndex);
