#pragma once
#include <QObject>
#include <QString>

class TFileManager;
class TMovieList;
class TfrmMain;
class TRecentFiles;

// The catalogue document commands of the main window: New, Open, Save,
// Save As, the recent files, and the handlers through which the document
// manager calls the window back.
class TMainDocuments : public QObject
{
    Q_OBJECT
public:
    explicit TMainDocuments(TfrmMain *window);

    // Wires the window's document manager to the handlers below and gives it
    // its dialogs with their filters.
    void SetupFileManager(TFileManager *manager);

    void ActionCatalogNewExecute();
    void ActionCatalogOpenExecute();
    // The Open command for a file chosen elsewhere (the command line): the
    // save question, reading with its messages, the catalogue folder and
    // the recent files, as for a file picked in the open dialog.
    void OpenCatalogFile(const QString &fileName);
    void ActionCatalogSaveExecute();
    void ActionCatalogSaveAsExecute();
    void TBMRUList1Click(TRecentFiles *sender, const QString &fileName);

    void CatalogNew(TFileManager *sender, const QString &fileName, bool &accept);
    void CatalogOpen(TFileManager *sender, const QString &fileName, bool &accept);
    void CatalogSave(TFileManager *sender, const QString &fileName, bool &accept);
    void CatalogFileNameChange(TFileManager *sender, const QString &fileName, bool &accept);
    void CatalogModifiedChange(TFileManager *sender, bool modified);

    void AddRecentFile(const QString &fileName);
    void PrepareSaveDialog();
    void UpdateCaption();
    void GetCatalogFileName(QString &fileName) const;

    // The backup step of saving: "Filme.qxc" is kept as "Filme.bak",
    // replacing an older backup; the catalogue itself stays where it is.
    // Failures are ignored.
    static void MakeBackup(const QString &fileName);
    // Text the catalogue file cannot hold would be lost: asks the user
    // whether to save all the same. True when there is none or the user
    // agrees.
    static bool ConfirmAnsiLoss(const TMovieList &movies, const QString &fileName);

    static const QString OpenFilter;
    static const QString SaveFilter;

private:
    // The Open command's last step, once the document manager has opened.
    void takeOpenedFile();

    TfrmMain *m_window;
};
