#pragma once
#include "core/TMovie.h"

#include <QObject>
#include <QPointer>

#include <functional>

class TfrmMain;
class TfrmProgress;
class TfrmScripting;

// The main window's commands that fill a film from outside sources: a video
// file's technical data, the script window and the online film database
// window. Each works on the film on the card or, without one, on a film it
// adds first; a window cancelled for an added film removes that film again
// and gives the modified flag back the value it had before.
class TMainInfoCommands : public QObject
{
    Q_OBJECT
public:
    explicit TMainInfoCommands(TfrmMain *window);

    // Connects the actions.
    void Connect();

    void ActionMovieGetInfosExecute();
    void ActionProgramScriptExecute();
    // The script command with a script or chain file opened in the window
    // (a file given on the command line).
    void OpenScriptWindow(const QString &scriptFile);
    void ActionMovieFilmDBExecute();

    // The progress window of downloads made at start-up; the script window
    // makes one of its own while there is none.
    TfrmProgress *Progress = nullptr;

    // For closing the program: the open script window is closed as its close
    // box does (a running script asks first; ending it ends its download
    // too). True while a script window is open: the program must not close
    // under the command that shows it, so it closes again once that command
    // has ended, when the script window did close.
    bool CloseScriptWindowFirst();

private:
    // The steps shared by the script and film database commands. run shows
    // the window for the target film, may hand back another film in its
    // place and answers the modal result; showCover: the window may have
    // changed the cover.
    void fillThroughWindow(const std::function<int(TMoviePtr &)> &run, bool showCover);

    TfrmMain *m_window;
    QPointer<TfrmScripting> m_scripting;
    bool m_closeAfterScript = false;
};
