#pragma once
#include "retrieval/ScriptChains.h"
#include "retrieval/TPageMemo.h"
#include "retrieval/TScriptDocuments.h"
#include "retrieval/TScriptResults.h"
#include "kit/TBaseDlg.h"

#include <QSet>
#include <QString>

#include <memory>

class IMessageBox;
class QAction;
class QGroupBox;
class QLabel;
class QStackedWidget;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;
class QsciScintilla;
class TDownloader;
class TFileManager;
class TMovie;
class TPascalScripter;
class TScriptHost;
class TScriptInfo;
class TScriptList;
class TScriptListPage;
class TScriptResultsPage;
class TScriptEditor;
class TfrmProgress;
class TfrmScriptProperties;

// The script window: fills one film from download scripts. The user picks a
// script (or chain) of the scripts folder, runs it, compares the values it
// found with the film's present ones on the results page, ticks what to take
// and confirms with "Übernehmen"; only then does the film change. The same
// window holds the script editor and debugger.
//
// Use: create it for one film, call Execute, free it.
class TfrmScripting : public TBaseDlg, public IScriptDocumentHost
{
    Q_OBJECT
public:
    // progress: the program's progress window for downloads; null makes one
    // of the window's own.
    explicit TfrmScripting(QWidget *owner = nullptr, TfrmProgress *progress = nullptr);
    ~TfrmScripting() override;

    // Prepares the window for movie, shows it modally and, on "Übernehmen",
    // writes the ticked results into movie. Returns the modal result (mrOk
    // after "Übernehmen"); on any other result movie is unchanged.
    int Execute(TMovie &movie);

    // --- results (the scripts write into Results.ResultMovie only)
    TScriptResults Results;
    void SetMovie(TMovie *movie);
    void SetResultField(int field, const QString &value);
    void PrepareRun(const QSet<int> &fields, bool picture);
    void FillResultsList();
    // Takes the ticked rows as the user's choice (what "Übernehmen" does
    // before ApplyResults).
    void TakeSelection();
    void ApplyResults(TMovie &movie);

    // --- scripts
    TScriptInfo *CurrentScript = nullptr;
    std::unique_ptr<TScriptList> ScriptList;
    TFileManager *FileManager = nullptr;
    // A script or chain file to open when the window is shown, as the Open
    // command opens it (a file given on the command line).
    QString StartScript;
    // The document handling and the commands of tbFile.
    TScriptDocuments *Documents = nullptr;
    // The file name in the caption; empty for a new script.
    QString ScriptFileName() const;
    // The steps of the open chain document.
    TScriptChain Chain;
    void LoadScriptList();
    void FillScriptList();

    // --- engine, downloads, routines
    std::unique_ptr<TPascalScripter> Scripter;
    TDownloader *http = nullptr;
    TPageMemo PageMemo;
    std::unique_ptr<TScriptHost> Host;
    void RegisterRoutines();

    // --- controls; the editor page with its tool bars, the debugger and the
    // watches is Editor's
    TScriptEditor *Editor = nullptr;
    QWidget *TBTop = nullptr;
    QToolBar *TBToolbar1 = nullptr;
    QToolBar *tbAll = nullptr;
    QToolBar *tbFile = nullptr;
    QToolBar *tbEdit = nullptr;
    QToolBar *tbScript = nullptr;
    QStackedWidget *pgcKartei = nullptr;
    TScriptListPage *tsAuswahl = nullptr;
    TScriptResultsPage *tsErgebnisse = nullptr;
    QWidget *tsEditor = nullptr;
    QTreeWidget *lstScripts = nullptr;
    QGroupBox *GroupBox3 = nullptr;
    QLabel *lblScriptInfo = nullptr;
    QTreeWidget *lstValues = nullptr;
    QsciScintilla *memScript = nullptr;
    QsciScintilla *memPage = nullptr;
    QWidget *tbxPage = nullptr;
    TfrmScriptProperties *frmScriptProperties = nullptr;

    QAction *ActionAnzeigeAuswahl = nullptr;
    QAction *ActionAnzeigeErgebnisse = nullptr;
    QAction *ActionAnzeigeEditor = nullptr;
    QAction *ActionAllRun = nullptr;
    QAction *ActionAllPause = nullptr;
    QAction *ActionAllStop = nullptr;

    // --- handlers
    void FormCreate() override;
    void FormShow() override;
    void FormClose() override;
    void btn1Click();
    void ActionAnzeigeAuswahlExecute();
    void ActionAnzeigeErgebnisseExecute();
    void ActionAnzeigeEditorExecute();
    void ActionAllRunExecute();
    void lstScriptsSelectItem();
    void lstScriptsDblClick();

    // --- run
    // Compiles the editor text when it changed and runs it to its end; false
    // when the run ended early (compile error, script failure, refused
    // restart) and the command must end. The editor's debugger shows why.
    bool RunStep();
    bool CompileScript();
    // Runs every step of the open chain; false when a step ended the run.
    bool RunChain();
    // Empties the editor without marking the document modified.
    void ClearEditor();
    // The editor's text.
    QString EditorText() const;

    // The message box for errors and questions; null means the program's.
    void SetMessageBox(IMessageBox *box);
    IMessageBox *MessageBox() const;

    // --- the document host (script documents)
    QWidget *HostWindow() override { return this; }
    TScriptList *HostScriptList() override { return ScriptList.get(); }
    TScriptInfo *HostCurrentScript() const override { return CurrentScript; }
    void SetHostCurrentScript(TScriptInfo *info) override { CurrentScript = info; }
    void DeselectScriptRows(bool runHandler) override;
    TScriptInfo *SelectScriptRow(const QString &fileName) override;
    void ShowScriptInfo(bool longForm) override;
    void SetHostCaption(const QString &caption) override;
    QStringList ChainLines() const override { return Chain.Steps; }
    void SetChainLines(const QStringList &lines) override { Chain.Steps = lines; }
    bool ExecuteScriptProperties(TScriptInfo &info) override;

    void done(int result) override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void RestoreSettings() override;
    void StoreSettings() override;

private:
    void buildControls();
    void buildEditorPage();
    void createActions();
    void createDocuments();
    void showPage(QWidget *page, bool editorBars);
    void placeToolbars();
    void restoreToolbarPositions();
    void storeToolbarPositions();

    IMessageBox *m_messageBox = nullptr;
    bool m_selectionHandlerAttached = true;
    // The tool bars in their order in the top dock.
    QList<QToolBar *> m_barOrder;
    // The line of each bar as last placed.
    QList<int> m_barLines;
};
