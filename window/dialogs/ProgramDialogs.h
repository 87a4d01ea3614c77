#pragma once
#include <functional>
#include <memory>

class QToolBar;
class QWidget;
class TFileManager;
class TMovieList;
struct TOptionsHost;

// The main window's three commands that open the program's own dialogs:
// catalogue properties, options and About. Each creates its dialog for this
// one use with the main window as owner, shows it modally and frees it. The
// hourglass is shown while the dialog is created; the dialog shows the
// normal cursor once it is up, and the command gives the cursor back when it
// ends, also when the dialog fails (the failure goes on to the caller).
namespace ProgramDialogs {

// The catalogue's owner data. The dialog shows those of movieList (empty
// texts without a catalogue). On OK the catalogue is marked modified, a new
// empty catalogue is created when there is none, and the five texts are
// taken into its properties; otherwise the modified flag keeps the value it
// had before. fileManager may be null (no modified flag to keep). True on OK.
bool ActionCatalogPropertiesExecute(QWidget *owner, std::unique_ptr<TMovieList> &movieList,
                                    TFileManager *fileManager);

// The options dialog, opened on its first category with the items of
// toolbar (their visibility is set by the dialog on OK). On OK applyOptions
// runs (the main window's ApplyOptions). Returns the modal result.
int ActionProgramConfigExecute(QWidget *owner, QToolBar *toolbar, const TOptionsHost &host,
                               const std::function<void()> &applyOptions);

// The About box.
void ActionProgramInfoExecute(QWidget *owner);

} // namespace ProgramDialogs
