#pragma once
#include <QString>

struct TCardContext;
class TMovie;

// The cover commands of the film card (import, link, save as, delete), the
// cover display on the card and the full view.
//
// A film has no cover, a stored cover (the picture file's bytes inside the
// catalogue, PictureFile holding only its extension) or a linked cover
// (PictureFile a path, relative ones counting from the catalogue file's
// folder). Relative paths are resolved against that folder explicitly; the
// process's current folder is left alone.
class TCoverCommands
{
public:
    // The filter of the import and link dialogs.
    static const QString OpenFilter;

    enum class ImportResult {
        Imported,
        NoMovie,
        // The file could not be read, or is empty: the film keeps its cover.
        Unreadable,
        // Neither the extension nor the first bytes name PNG, JPEG or GIF:
        // the film keeps its cover.
        NotAPicture,
    };

    explicit TCoverCommands(const TCardContext &context);

    void ActionCoverImportExecute();
    void ActionCoverLinkExecute();
    void ActionCoverSaveAsExecute();
    void ActionCoverDeleteExecute();
    // The card's cover was clicked: the viewer shows it larger.
    void MovieFrameimgCoverClick();

    // Stores the file's bytes in the film; a file with an extension outside
    // the picture table is taken when its first bytes show a PNG, JPEG or
    // GIF picture and stored under that type's extension. Marks the
    // catalogue modified on success. Without a film "kein Eintrag" is shown.
    ImportResult ImportCoverFile(const QString &fileName, TMovie *movie);
    // Links the film to the file by its full path; nothing without a film.
    void LinkCoverFile(const QString &fileName, TMovie *movie);
    // Shows the film's cover fitted into the card's cover panel; no cover
    // (or one that cannot be shown) leaves the picture 0 x 0.
    void ShowCover(TMovie *movie);

    // The save dialog's filter for a stored cover's extension.
    static QString SaveAsFilter(const QString &extension);
    // The message for an import that was refused; empty for the others.
    static QString ImportMessage(ImportResult result, const QString &fileName);

private:
    // Runs the open dialog of import and link; empty when cancelled.
    QString choosePictureFile();

    const TCardContext &m_context;
};
