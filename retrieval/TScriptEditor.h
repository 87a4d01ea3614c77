#pragma once
#include "retrieval/ScriptCodeHints.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QAction;
class QCheckBox;
class QDialog;
class QLabel;
class QLineEdit;
class QListWidget;
class QSplitter;
class QStatusBar;
class QToolBar;
class QWidget;
class QsciScintilla;
class TPascalScripter;
class TScriptDebugger;
class TWatchViewer;

// The page "Editor" of the script window: the Pascal source editor with line
// numbers, breakpoint margin, code completion and value hints, the panel of
// watched expressions on the right, the panel of the last fetched page
// (memPage) at the bottom and the status bar; with the edit and debugger
// commands and their tool bars. The window creates it, puts tsEditor on its
// page control and the tool bars into its top dock, and hooks the engine
// through Debugger.
class TScriptEditor : public QObject
{
    Q_OBJECT
public:
    TScriptEditor(QWidget *parent, TPascalScripter &engine);
    ~TScriptEditor() override;

    // --- page and controls
    QWidget *tsEditor = nullptr;
    QsciScintilla *memScript = nullptr;
    QWidget *tbxWatchViewer = nullptr;
    QListWidget *lbWatchViewer = nullptr;
    QWidget *tbxPage = nullptr;
    QsciScintilla *memPage = nullptr;
    QStatusBar *StatusBar1 = nullptr;
    QLabel *StatusPanels[4] = {};
    QDialog *FindDialog1 = nullptr;
    QLineEdit *FindText = nullptr;
    QCheckBox *FindMatchCase = nullptr;
    QCheckBox *FindWholeWord = nullptr;

    TScriptDebugger *Debugger = nullptr;
    TWatchViewer *Watches = nullptr;

    // --- tool bars, items in their order (the window shows them on the
    // editor page only)
    QToolBar *tbAll = nullptr;
    QToolBar *tbEdit = nullptr;
    QToolBar *tbScript = nullptr;

    // --- actions of the page (the run and step actions are the debugger's,
    // repeated here for convenience)
    QAction *ActionAllRun = nullptr;
    QAction *ActionAllPause = nullptr;
    QAction *ActionAllStop = nullptr;
    QAction *ActionEditCopy = nullptr;
    QAction *ActionEditCut = nullptr;
    QAction *ActionEditPaste = nullptr;
    QAction *ActionEditReDo = nullptr;
    QAction *ActionEditUndo = nullptr;
    QAction *ActionEditFind = nullptr;
    QAction *ActionScriptShowExec = nullptr;
    QAction *ActionScriptReset = nullptr;
    QAction *ActionScriptStepOver = nullptr;
    QAction *ActionScriptTraceInto = nullptr;
    QAction *ActionScriptReturn = nullptr;
    QAction *ActionScriptRunTo = nullptr;
    QAction *ActionScriptAddWatch = nullptr;
    QAction *ActionScriptShowWatch = nullptr;
    QAction *ActionScriptToggleBreak = nullptr;
    QAction *ActionScriptShowPage = nullptr;

    // Called on every change of the editor text (the document manager marks
    // the document modified there). Not called while SuppressChange is set.
    std::function<void()> OnChange;
    bool SuppressChange = false;

    // The page's part of the window's show step: compile errors are shown
    // from now on, the status panels are set, the watch list has its empty
    // row.
    void FormShow();

    // --- the text
    QString Text() const;
    // The editor's lines (without line ends).
    QStringList Lines() const;
    // Replaces the text; counts as a change of the text.
    void SetText(const QString &text);
    void ClearUndo();

    // --- handlers
    void memScriptChange();
    void memScriptCursorChange(int line, int column);
    // Called before the insert mode switches; shows the mode switched to.
    void memScriptOverwriteToggle();
    void ShowEditorStatus(); // panels 2 and 3, when the window is shown
    // The completion entries for the token before the cursor.
    QStringList memScriptGetAutoCompletionList(const QString &token) const;
    void ShowAutoCompletion();

    // --- parameter hints below a call being typed: the styler's own two
    // (ShowMessage, MessageDlg), then the routines the engine knows (host
    // routines, system library) and the Classes library's methods.
    QString SignatureOf(const QString &qualifier, const QString &name) const;
    // The call the cursor stands in, as the hint shows it; invalid when no
    // hint shows.
    TCallAtCursor ParamHint;
    // Shows, updates or hides the hint for the cursor's place; the current
    // argument's parameter is marked.
    void UpdateParamHint();
    // Web addresses in the script text are blue and underlined.
    void MarkWebAddresses();
    static constexpr int AddressUnderlineIndicator = 8;
    static constexpr int AddressColourIndicator = 9;

    void ActionEditCopyExecute();
    void ActionEditCutExecute();
    void ActionEditPasteExecute();
    void ActionEditUndoExecute();
    void ActionEditReDoExecute();
    void ActionEditFindExecute();
    // Searches the find dialog's text forward from the cursor; true and the
    // match selected when found, nothing happens otherwise.
    bool FindDialog1Find();
    void ActionScriptAddWatchExecute();
    void ActionScriptShowWatchExecute();
    void ActionScriptShowPageExecute();

    // Panel texts.
    void SetModifiedPanel(bool modified);

    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    // The page panel was closed or shown, or the watch panel: the window may
    // lay out again.
    void panelsChanged();

private:
    void buildPage(QWidget *parent);
    void createActions();
    void buildFindDialog(QWidget *parent);
    void dwellStart(int position, int x, int y);

    TPascalScripter &m_engine;
};
