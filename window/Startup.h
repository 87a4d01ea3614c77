#pragma once
#include <QString>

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
// The whole program: steps 1 to 3; returns the exit code.
int RunProgram();
