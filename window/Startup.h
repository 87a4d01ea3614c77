#pragma once
#include <QString>
#include <QStringList>

class TfrmMain;

// The program block of the catalogue program, split so that tests can run
// the steps before the message loop.

// Step 1: the application title, Qt's German texts and the help window.
void InitApplication();
// Lets every window's help command end in the program's help window.
void InstallHelpWindow();
// Step 2: the settings object for settingsFile (empty: the program file's
// name with ".dat" in the program folder) loaded, the start-up windows
// created, the global field list set. Failures are swallowed; whatever was
// created stays. Returns the main window or nullptr.
TfrmMain *CreateStartupWindows(const QString &settingsFile = QString());
// The settings file that belongs to the running program.
QString DefaultSettingsFileName();
// Files given on the command line, as a file manager passes a document it
// opens with the program: the first script or chain file ("*.qxs", "*.qxv",
// any letter case) and the first other file, which is taken for a catalogue
// (the reader says so when it is none). Options ("-...") are passed over;
// names are made absolute.
struct TStartupFiles {
    QString Catalogue;
    QString Script;
};
TStartupFiles StartupFilesOf(const QStringList &arguments);
// Hands them to the main window before it is shown: the catalogue opens in
// the show step, the script in the script window once the message loop runs.
void OpenStartupFiles(TfrmMain *frmMain, const TStartupFiles &files);
// The whole program: steps 1 to 3 with the files of arguments (the program
// name first, as QCoreApplication::arguments gives them); returns the exit
// code.
int RunProgram(const QStringList &arguments = QStringList());
