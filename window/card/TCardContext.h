#pragma once
#include "core/TMovie.h"

#include <QString>

#include <functional>
#include <memory>

class IFileDialog;
class IMessageBox;
class QWidget;
class TFileManager;
class TMovieFrame;
class TMovieList;
class TSettings;

// What the cover, numbering and film commands need of the main window. The
// main window fills it once; tests fill it with their own list, card and
// fakes. Hooks left empty fall back to the program's defaults where one
// exists (noted per member) and are skipped otherwise.
struct TCardContext {
    enum class DialogMode { Open, Save };

    // The open catalogue; it is replaced by every New and Open, so it is
    // asked for each time.
    std::function<TMovieList *()> MovieList;
    std::function<TMoviePtr()> CurrentMovie;
    std::function<void(TMoviePtr)> SetCurrentMovie;

    TMovieFrame *Card = nullptr;
    // nullptr: the program's Settings().
    TSettings *Settings = nullptr;
    // The catalogue's document manager: its file name and modified flag.
    TFileManager *FileManager = nullptr;
    // nullptr: the program's frmMessageBox().
    IMessageBox *MessageBox = nullptr;
    // Parent of the dialogs and of the cover viewer.
    QWidget *Owner = nullptr;

    // A file dialog for one command. Empty (or returning nullptr): the
    // command behaves as if the dialog had been cancelled.
    std::function<std::unique_ptr<IFileDialog>(DialogMode)> CreateFileDialog;

    // The platform's standard boxes. Empty: a QMessageBox over Owner.
    std::function<void(const QString &text)> ShowMessage;
    std::function<bool(const QString &text)> ConfirmYesNo;

    // Steps of other parts of the main window; empty ones are skipped.
    // Stores the card into the current film and refills the grid.
    std::function<void()> StoreCurrentMovie;
    std::function<void()> FillGrid;
    // The film of the grid's current row; empty for none.
    std::function<TMoviePtr()> CurrentRowMovie;
    // The grid's cell-click handler for the first film row.
    std::function<void()> ClickFirstRow;
    // Shows the film card's page.
    std::function<void()> ShowCardPage;

    // --- derived from the members above ---
    TMovieList *List() const;
    TMoviePtr Current() const;
    void SetCurrent(TMoviePtr movie) const;
    TSettings *Options() const;
    IMessageBox *Box() const;
    QString CatalogFileName() const;
    void SetModified() const;
    void Message(const QString &text) const;
    bool AskYesNo(const QString &text) const;
    std::unique_ptr<IFileDialog> NewFileDialog(DialogMode mode) const;

    // A cover link made absolute against the catalogue file's folder (the
    // current folder while the catalogue has no file name), by the rule of
    // ResolveLinkedPath. The process's current folder is never changed.
    QString ResolveCoverPath(const QString &path) const;
    // The folder of a file with a trailing separator, as the folder settings
    // remember it.
    static QString FolderOf(const QString &fileName);
};
