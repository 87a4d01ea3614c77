#pragma once
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

#include "core/IFileDialog.h"
class IMessageBox;

// Runs the file commands of a window that edits one document at a time
// (New, Open, Save, Save As, Close) and asks whether unsaved changes should
// be saved first. It keeps the document's file name and modified flag; the
// reading and writing happen in the owner's handlers.
//
// Extensions: the open dialog lists files with the extensions of its filter
// in either case; a name typed into the save dialog without extension gets
// the default extension in lower case.
//
// Handlers are plain callables. Each one may be left empty. The file handlers
// receive the manager, the current file name and an in/out Accept flag; a
// handler that sets Accept to false makes the operation answer false (only
// Save As acts on it). An exception thrown by a handler leaves the operation
// where it was and reaches the caller.
class TFileManager : public QObject
{
    Q_OBJECT
public:
    using TFileEvent = std::function<void(TFileManager *sender, const QString &fileName, bool &accept)>;
    using TModifiedEvent = std::function<void(TFileManager *sender, bool modified)>;

    // The owner (usually the window) becomes the QObject parent. The dialogs
    // may also be handed over later with SetOpenDialog/SetSaveDialog.
    explicit TFileManager(QObject *owner = nullptr,
                          std::unique_ptr<IFileDialog> openDialog = {},
                          std::unique_ptr<IFileDialog> saveDialog = {});
    ~TFileManager() override;

    // The save question asked by CanClose.
    QString Prompt;

    TFileEvent OnNew;
    TFileEvent OnOpen;
    TFileEvent OnSave;
    TFileEvent OnFileNameChange;
    TModifiedEvent OnModifiedChange;

    QString FileName() const { return m_fileName; }
    // Sets the name without firing anything (the commands below fire events).
    void SetFileName(const QString &fileName) { m_fileName = fileName; }
    bool Modified() const { return m_modified; }

    // Owned dialogs; the owner sets their filter, default extension and
    // initial folder. nullptr until one was handed over; a missing dialog
    // behaves as a cancelled one.
    IFileDialog *OpenDialog() const { return m_openDialog.get(); }
    IFileDialog *SaveDialog() const { return m_saveDialog.get(); }
    void SetOpenDialog(std::unique_ptr<IFileDialog> dialog);
    void SetSaveDialog(std::unique_ptr<IFileDialog> dialog);

    // The message box that asks the save question; nullptr (the default)
    // means the program's frmMessageBox(). Not owned.
    void SetMessageBox(IMessageBox *box) { m_messageBox = box; }

    // An open dialog's filter ("Katalog (*.qxc)|*.qxc") with every pattern
    // also in lower and in upper case ("*.qxc;*.QXC"): file names on Linux
    // keep their case, and files from Windows often carry upper-case
    // extensions. Patterns already there are not repeated.
    static QString FilterInBothCases(const QString &filter);

    bool CanClose();
    bool New();
    bool OpenWithDialog();
    bool Open(const QString &fileName);
    bool Save();
    bool SaveAs();
    bool Close();
    void SetModified(bool value);

private:
    bool fire(const TFileEvent &event, bool accept);

    QString m_fileName;
    bool m_modified = false;
    std::unique_ptr<IFileDialog> m_openDialog;
    std::unique_ptr<IFileDialog> m_saveDialog;
    IMessageBox *m_messageBox = nullptr;
};
