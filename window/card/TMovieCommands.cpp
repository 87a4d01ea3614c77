#include "window/card/TMovieCommands.h"

#include "core/FileHelpers.h"
#include "core/IMessageBox.h"
#include "core/TMovieList.h"
#include "core/TSettings.h"
#include "window/card/TCardContext.h"
#include "window/card/TCoverCommands.h"
#include "window/card/TMovieFrame.h"
#include "window/card/TMovieNumbering.h"

#include <QDate>
#include <QDateEdit>
#include <QFile>

#include <exception>

namespace {
constexpr int AnswerYes = 1;
} // namespace

TMovieCommands::TMovieCommands(const TCardContext &context, const TMovieNumbering &numbering,
                               TCoverCommands &covers)
    : m_context(context)
    , m_numbering(numbering)
    , m_covers(covers)
{
}

TMoviePtr TMovieCommands::AddMovie()
{
    if (m_context.StoreCurrentMovie)
        m_context.StoreCurrentMovie();
    TMovieList *list = m_context.List();
    if (!list)
        return nullptr;
    auto movie = std::make_shared<TMovie>();
    movie->Nummer = m_numbering.NextFreeNumber(*list);
    list->Add(movie);
    m_context.SetCurrent(movie);
    if (TMovieFrame *card = m_context.Card) {
        card->LoadFromMovie(*movie);
        card->dtpStand->setDate(QDate::currentDate());
    }
    m_covers.ShowCover(movie.get());
    m_context.SetModified();
    return movie;
}

void TMovieCommands::ActionMovieAddExecute()
{
    AddMovie();
    if (m_context.ShowCardPage)
        m_context.ShowCardPage();
    // The user adds a film to type it in: whatever is typed next belongs to
    // the new film's first field.
    if (m_context.Card)
        m_context.Card->FocusFirstField();
}

QString TMovieCommands::DeleteQuestion(int number, const QString &title)
{
    return QStringLiteral("Diesen Filmeintrag löschen?\r\r\nFilmnummer: %1\r\nFilmtitel: %2")
        .arg(QString::number(number), title);
}

void TMovieCommands::ActionMovieDeleteExecute()
{
    // A row without a film, or an error while deleting, ends the
    // deletion quietly; the first row is selected again in every case.
    try {
        deleteFilmOfCurrentRow();
    } catch (const std::exception &) {
    }
    if (m_context.ClickFirstRow)
        m_context.ClickFirstRow();
}

void TMovieCommands::deleteFilmOfCurrentRow()
{
    // The row's own film: a number given twice must not let the command
    // reach the other film.
    const TMoviePtr film = m_context.CurrentRowMovie ? m_context.CurrentRowMovie() : TMoviePtr();
    TMovieList *list = m_context.List();
    if (!film || !list || list->IndexOf(film.get()) < 0)
        return;
    const TSettings *s = m_context.Options();
    const bool confirm = !s || s->ConfirmDelete;
    if (confirm && !m_context.AskYesNo(DeleteQuestion(film->Nummer, film->Titel())))
        return;
    // Marked modified also when a later step of the deletion fails: the film
    // may already be gone from the catalogue.
    try {
        DeleteMovieEntry(film.get());
    } catch (...) {
        m_context.SetModified();
        throw;
    }
    m_context.SetModified();
}

void TMovieCommands::DeleteMovieEntry(TMovie *movie)
{
    if (!movie)
        return;
    TMovieList *list = m_context.List();
    // Held until the end: the film may be the last reference's owner.
    const TMoviePtr keep = list ? list->SharedOf(movie) : TMoviePtr();

    if (!movie->HasPicture() && !movie->PictureFile.isEmpty()) {
        const QString path = m_context.ResolveCoverPath(movie->PictureFile);
        if (!m_context.CatalogFileName().isEmpty())
            movie->PictureFile = path;
        const TSettings *s = m_context.Options();
        bool remove = true;
        if (!s || s->ConfirmDeleteLinkedCover) {
            IMessageBox *box = m_context.Box();
            remove = box
                     && box->Execute(QStringLiteral("Soll die Cover-Datei %1 auch gelöscht werden?").arg(path),
                                     MessageKind::Confirmation, {MessageCaption::Yes, MessageCaption::No})
                            == AnswerYes;
        }
        if (remove && !IsForeignAbsolutePath(path))
            QFile::remove(path);
    }

    // The card's content goes with the film: nothing may store into it later.
    if (m_context.Current().get() == movie)
        m_context.SetCurrent(nullptr);
    if (list)
        list->Remove(movie);
    if (m_context.FillGrid)
        m_context.FillGrid();
}
