#pragma once
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class QAction;
class QToolBar;
class QWidget;
class TFileManager;
class TScriptEditor;
class TScriptInfo;
class TScriptList;

// What the script documents need of the script window: its script list
// with the list rows, the current entry, the chain's steps, the script
// properties dialog and the caption.
class IScriptDocumentHost
{
public:
    virtual ~IScriptDocumentHost() = default;

    virtual QWidget *HostWindow() = 0;
    virtual TScriptList *HostScriptList() = 0;
    virtual TScriptInfo *HostCurrentScript() const = 0;
    virtual void SetHostCurrentScript(TScriptInfo *info) = 0;
    // Deselects every row of the script list. With runHandler the list's
    // selection handler runs for a row that was selected; without, none runs.
    virtual void DeselectScriptRows(bool runHandler) = 0;
    // Selects, focuses and scrolls into view the first row (in list order)
    // whose entry's full file name equals fileName, letter case ignored,
    // without running the selection handler; its entry, or null without one.
    virtual TScriptInfo *SelectScriptRow(const QString &fileName) = 0;
    // The script information of the current entry: short form, or long form
    // with the comment.
    virtual void ShowScriptInfo(bool longForm) = 0;
    virtual void SetHostCaption(const QString &caption) = 0;
    // The chain page's step lines (each without line end), and replacing them.
    virtual QStringList ChainLines() const = 0;
    virtual void SetChainLines(const QStringList &lines) = 0;
    // Edits the entry's header values in the script properties dialog; true
    // when confirmed.
    virtual bool ExecuteScriptProperties(TScriptInfo &info) = 0;
};

// The document of the script window: one script file ("*.qxs", its source in
// the editor) or chain file ("*.qxv", its steps on the chain page) at a
// time, opened, created and saved through the window's document manager;
// the caption and the script list follow the document. Also the commands of
// the tool bar tbFile.
class TScriptDocuments : public QObject
{
    Q_OBJECT
public:
    // Installs its handlers and file dialogs on fileManager (owned by the
    // window) and marks the document modified on every editor change.
    TScriptDocuments(QObject *parent, TFileManager &fileManager, TScriptEditor &editor, IScriptDocumentHost &host);
    ~TScriptDocuments() override;

    TFileManager &FileManager() const { return m_files; }

    // The file name in the caption; empty for a new script.
    QString ScriptFileName;

    // The plain message box for a failed save; QMessageBox by default.
    std::function<void(const QString &text)> ShowMessage;

    QAction *ActionFileNew = nullptr;
    QAction *ActionFileOpen = nullptr;
    QAction *ActionFileSave = nullptr;
    QAction *ActionFileSaveAs = nullptr;
    QAction *ActionFileProperties = nullptr;
    QToolBar *tbFile = nullptr;

    static QString FileFilter();
    // "Reelstacker Script Editor - [%s]" with the file name or "untitled".
    static QString CaptionFor(const QString &scriptFileName);

    bool SelectScript(const QString &fileName);
    void UpdateCaption();

    // --- document manager handlers
    void ScriptFileNew(const QString &fileName, bool &accept);
    void ScriptFileOpen(const QString &fileName, bool &accept);
    void ScriptFileSave(const QString &fileName, bool &accept);
    void ScriptFileModifiedChange(bool modified);

    // --- commands
    void ActionFileNewExecute();
    void ActionFileOpenExecute();
    // What the Open command does with the file its dialog gave, for a file
    // chosen elsewhere (the command line): the save question, reading with
    // its messages, the row in the script list, the scripts folder.
    void OpenFile(const QString &fileName);
    void ActionFileSaveExecute();
    void ActionFileSaveAsExecute();
    void ActionFilePropertiesExecute();

private:
    void createActions();
    void takeOpenedFile();

    TFileManager &m_files;
    TScriptEditor &m_editor;
    IScriptDocumentHost &m_host;
    // The window may free the manager and the editor before this object.
    QPointer<TFileManager> m_filesAlive;
    QPointer<TScriptEditor> m_editorAlive;
};
