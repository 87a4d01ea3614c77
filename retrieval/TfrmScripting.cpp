/*
 * Runs download scripts for one film inside a modal dialog that also holds the script editor and
 * debugger. The constructor builds the actions, the three stacked pages, the editor and the
 * document manager in that order, because each step uses pointers set by the one before it.
 * Choosing a row in the script list opens that file and makes its entry CurrentScript. Code-driven
 * selection changes switch m_selectionHandlerAttached off around themselves, so they open nothing.
 * The run command dispatches on the open document's kind to RunStep or RunChain and may then fill
 * the results page. Execute applies the ticked results only when the dialog ends with mrOk.
 */
#include "retrieval/TfrmScripting.h"
#include "retrieval/ScriptFiles.h"

#include "retrieval/ScriptToolIcons.h"

#include "core/AppDir.h"
#include "core/FieldTables.h"
#include "core/IMessageBox.h"
#include "core/TFileManager.h"
#include "core/TMovie.h"
#include "core/TSettings.h"
#include "pascal/TPascalScripter.h"
#include "retrieval/ScriptHostRoutines.h"
#include "retrieval/TDownloader.h"
#include "retrieval/TScriptDebugger.h"
#include "retrieval/TScriptEditor.h"
#include "retrieval/TScriptInfo.h"
#include "retrieval/TScriptList.h"
#include "retrieval/TScriptListPage.h"
#include "retrieval/TScriptResultsPage.h"
#include "retrieval/TfrmPicktree.h"
#include "retrieval/TfrmProgress.h"
#include "retrieval/TfrmScriptProperties.h"
#include "kit/DialogPlacement.h"
#include "kit/TCorelButton.h"
#include "kit/ZubCommon.h"

#include <QAction>
#include <QToolButton>
#include <QActionGroup>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <Qsci/qsciscintilla.h>

#include <algorithm>
#include <utility>

namespace {
constexpr int HelpContext = 5000;

}

// Scripter is created in the initializer list because buildEditorPage hands *Scripter to the
// editor. http must exist before Host, which keeps a reference to it. Host also keeps references
// to Results and PageMemo, which are declared before Host, so they are destroyed after it.
TfrmScripting::TfrmScripting(QWidget *owner, TfrmProgress *progress)
    : TBaseDlg(owner), Scripter(std::make_unique<TPascalScripter>())
{
    setObjectName(QStringLiteral("frmScripting"));
    setWindowTitle(QStringLiteral("Filminfos via Skript"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setProperty("HelpContext", HelpContext);
    setSizeGripEnabled(true);

    http = new TDownloader(progress, this, this);
    Host = std::make_unique<TScriptHost>(Results, *http, PageMemo, this);

    createActions();
    buildControls();
    createDocuments();
    resize(749, 550);
    Created();
}

TfrmScripting::~TfrmScripting()
{
    // The list's entries go before the rows that point at them.
    m_selectionHandlerAttached = false;
    Scripter->halt();
    delete frmScriptProperties;
    frmScriptProperties = nullptr;
    // The editor's parts refer to the engine and the document manager.
    delete Documents;
    Documents = nullptr;
    // Scripter and Host are unique_ptr members, so they are destroyed only after this body; the
    // engine still exists while the debugger unhooks from it.
    Editor->Debugger->UnhookEngine();
    delete Editor;
    Editor = nullptr;
}

void TfrmScripting::createActions()
{
    // Every action is parented to the dialog, which owns it, and named through objectName.
    auto make = [this](const QString &name, const QString &caption) {
        auto *a = new QAction(caption, this);
        a->setObjectName(name);
        return a;
    };
    ActionAnzeigeAuswahl = make(QStringLiteral("ActionAnzeigeAuswahl"), QStringLiteral("Auswahl"));
    ActionAnzeigeErgebnisse = make(QStringLiteral("ActionAnzeigeErgebnisse"), QStringLiteral("Ergebnisse"));
    ActionAnzeigeEditor = make(QStringLiteral("ActionAnzeigeEditor"), QStringLiteral("Editor"));
    for (QAction *a : {ActionAnzeigeAuswahl, ActionAnzeigeErgebnisse, ActionAnzeigeEditor})
        a->setCheckable(true);
    // A QActionGroup is exclusive by default, so checking one page action unchecks the other two.
    auto *pages = new QActionGroup(this);
    pages->addAction(ActionAnzeigeAuswahl);
    pages->addAction(ActionAnzeigeErgebnisse);
    pages->addAction(ActionAnzeigeEditor);
    // The Execute methods also set their own action checked, because FormCreate and other code
    // call them directly, not only through a click.
    connect(ActionAnzeigeAuswahl, &QAction::triggered, this, [this] { ActionAnzeigeAuswahlExecute(); });
    connect(ActionAnzeigeErgebnisse, &QAction::triggered, this, [this] { ActionAnzeigeErgebnisseExecute(); });
    connect(ActionAnzeigeEditor, &QAction::triggered, this, [this] { ActionAnzeigeEditorExecute(); });
}

void TfrmScripting::buildControls()
{
    // TBTop starts with an empty vertical layout; placeToolbars fills it with one horizontal row
    // per line of bars.
    TBTop = new QWidget(ClientArea());
    TBTop->setObjectName(QStringLiteral("TBTop"));
    // The bars keep their height in a low window; the pages give way.
    TBTop->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *dock = new QVBoxLayout(TBTop);
    dock->setContentsMargins(0, 0, 0, 0);
    dock->setSpacing(0);
    auto bar = [this](const QString &name) {
        auto *b = new QToolBar(TBTop);
        b->setObjectName(name);
        b->setMovable(false);
        b->setFloatable(false);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        return b;
    };
    TBToolbar1 = bar(QStringLiteral("TBToolbar1"));
    TBToolbar1->addAction(ActionAnzeigeAuswahl);
    TBToolbar1->addAction(ActionAnzeigeErgebnisse);
    TBToolbar1->addAction(ActionAnzeigeEditor);

    pgcKartei = new QStackedWidget(ClientArea());
    pgcKartei->setObjectName(QStringLiteral("pgcKartei"));
    tsAuswahl = new TScriptListPage(pgcKartei);
    tsAuswahl->setObjectName(QStringLiteral("tsAuswahl"));
    // These members alias widgets owned by the pages, so the rest of the class reaches them
    // directly.
    lstScripts = tsAuswahl->lstScripts;
    GroupBox3 = tsAuswahl->GroupBox3;
    lblScriptInfo = tsAuswahl->lblScriptInfo;
    tsErgebnisse = new TScriptResultsPage(pgcKartei);
    tsErgebnisse->setObjectName(QStringLiteral("tsErgebnisse"));
    lstValues = tsErgebnisse->lstValues;
    // This must run before tsEditor is added below, because buildEditorPage is what sets tsEditor.
    buildEditorPage();
    pgcKartei->addWidget(tsAuswahl);
    pgcKartei->addWidget(tsErgebnisse);
    pgcKartei->addWidget(tsEditor);

    auto *lay = new QVBoxLayout(ClientArea());
    lay->setContentsMargins(5, 0, 0, 3);
    lay->setSpacing(4);
    lay->addWidget(TBTop);
    // Stretch factor 1 gives all spare height to the pages; TBTop has a fixed vertical policy.
    lay->addWidget(pgcKartei, 1);

    btn1->SetCaption(QStringLiteral("Hilfe"));
    connect(btn1, &QPushButton::clicked, this, [this] { btn1Click(); });
    btn2->SetCaption(QStringLiteral("Schließen"));
    btn2->SetModalResult(mrCancel);
    btn2->SetCancel(true);
    btn3->SetCaption(QStringLiteral("Übernehmen"));
    btn3->SetModalResult(mrOk);
    // Übernehmen stays disabled until FillResultsList enables it, so the dialog cannot end with
    // mrOk before a results page exists.
    btn3->setEnabled(false);

    // With the flag off, selection changes made by FillScriptList, SelectScriptRow or
    // DeselectScriptRows open no file.
    connect(lstScripts, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (m_selectionHandlerAttached)
            lstScriptsSelectItem();
    });
    connect(lstScripts, &QTreeWidget::itemDoubleClicked, this, [this] { lstScriptsDblClick(); });
}

void TfrmScripting::buildEditorPage()
{
    Editor = new TScriptEditor(pgcKartei, *Scripter);
    tsEditor = Editor->tsEditor;
    memScript = Editor->memScript;
    memPage = Editor->memPage;
    tbxPage = Editor->tbxPage;
    tbAll = Editor->tbAll;
    tbEdit = Editor->tbEdit;
    tbScript = Editor->tbScript;
    ActionAllRun = Editor->ActionAllRun;
    ActionAllPause = Editor->ActionAllPause;
    ActionAllStop = Editor->ActionAllStop;
    connect(ActionAllRun, &QAction::triggered, this, [this] { ActionAllRunExecute(); });
    // Each compile clears ShowResultsRequested, so the results page after a run appears only if
    // that run sets the flag again.
    Editor->Debugger->OnCompile = [this] { Results.ShowResultsRequested = false; };
    // Script units are looked up in $(CURDIR), in the folder of the script
    // in work, then in $(APPDIR).
    Editor->Debugger->LibraryPaths = [this] {
        // For an unsaved script FileManager->FileName() is empty, so only two paths are returned:
        // the current directory and AppDir().
        QStringList paths{QDir::currentPath()};
        const QString file = FileManager ? FileManager->FileName() : QString();
        if (!file.isEmpty())
            paths << QFileInfo(file).absolutePath();
        paths << AppDir();
        return paths;
    };
    Editor->Debugger->ScriptFile = [this] { return FileManager ? FileManager->FileName() : QString(); };
    PageMemo.SetWidget(memPage);
    // The page memo may show only while its panel is visible and the editor page is the current
    // page.
    PageMemo.CanShow = [this] { return tbxPage->isVisible() && pgcKartei->currentWidget() == tsEditor; };
}

void TfrmScripting::createDocuments()
{
    FileManager = new TFileManager(this);
    // Documents keeps references to FileManager and Editor, so it is deleted before Editor in the
    // destructor.
    Documents = new TScriptDocuments(this, *FileManager, *Editor, *this);
    tbFile = Documents->tbFile;
    // The page switcher reads like tabs; run, file and edit commands are
    // known by their pictures, so that the bars above the editor take one
    // line at the designed size; the debugger's commands keep their captions.
    TBToolbar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    SetScriptToolIcons({tbAll, tbFile, tbEdit}, Qt::ToolButtonIconOnly);
    SetScriptToolIcons({tbScript}, Qt::ToolButtonTextBesideIcon);
    // The watch, breakpoint and page switches by picture alone, so that the
    // debugger bar fits one line at the designed size.
    for (QAction *a : {Editor->ActionScriptAddWatch, Editor->ActionScriptShowWatch,
                       Editor->ActionScriptToggleBreak, Editor->ActionScriptShowPage})
        if (auto *button = qobject_cast<QToolButton *>(tbScript->widgetForAction(a)))
            button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // This is the default left-to-right order; restoreToolbarPositions can replace it with the
    // stored one.
    m_barOrder = {TBToolbar1, tbAll, tbFile, tbEdit, tbScript};
    placeToolbars();
}

namespace {
// The width a tool bar needs for all its buttons (picture and caption); its
// own size hint is not reliable before it was shown.
int barWidth(const QToolBar *bar)
{
    // Worked example: a text-only bar with two actions whose texts advance 40 and 30 needs 16 +
    // (8+40+8) + (8+30+8) = 118.
    const QFontMetrics metrics(bar->font());
    const bool pictures = bar->toolButtonStyle() != Qt::ToolButtonTextOnly;
    const bool barCaptions = bar->toolButtonStyle() != Qt::ToolButtonIconOnly;
    int width = 16;
    for (QAction *a : bar->actions()) {
        if (a->isSeparator()) {
            width += 8;
            continue;
        }
        const auto *button = qobject_cast<const QToolButton *>(bar->widgetForAction(a));
        // A button's own style overrides the bar's style; createDocuments sets some debugger
        // buttons to icon-only on a bar that otherwise shows text beside the icon.
        const bool captions = button ? button->toolButtonStyle() != Qt::ToolButtonIconOnly : barCaptions;
        const bool picture = pictures && !a->icon().isNull();
        // An action without an icon always counts its caption, even on an icon-only bar, because a
        // button with no picture still shows its text. An icon-only button with a 16-pixel icon
        // counts 8+16+4 = 28.
        width += 8 + (picture ? bar->iconSize().width() + 4 : 0)
                 + (captions || !picture ? metrics.horizontalAdvance(a->text()) + 8 : 0);
    }
    return width;
}
}

void TfrmScripting::placeToolbars()
{
    // The bars with text buttons need more room than one line of the window
    // gives: they stand in their order, a bar that does not fit beside the
    // ones before it starts a new line. Hidden bars take no room.
    const int room = qMax(width() - 10, 200);
    QList<int> lineOf;
    int line = 0;
    int used = 0;
    for (QToolBar *bar : m_barOrder) {
        // A hidden bar has width 0 and still gets the current line number, so lineOf stays
        // index-aligned with m_barOrder.
        const int w = bar->isHidden() ? 0 : barWidth(bar);
        if (used > 0 && used + w > room) {
            ++line;
            used = 0;
        }
        used += w;
        lineOf.append(line);
    }
    // When the wrapping is unchanged, the dock is not rebuilt, so most resizes cost no layout
    // work.
    if (lineOf == m_barLines)
        return;
    m_barLines = lineOf;
    auto *dock = qobject_cast<QVBoxLayout *>(TBTop->layout());
    // Deleting a layout item does not delete its widget. The bars stay children of TBTop and are
    // added again below.
    while (QLayoutItem *item = dock->takeAt(0)) {
        if (QLayout *inner = item->layout()) {
            while (QLayoutItem *w = inner->takeAt(0))
                delete w;
        }
        delete item;
    }
    // The variable line holds the index of the last line used, so this loop creates exactly as
    // many rows as there are lines. The stretch keeps each row's bars at its left edge.
    for (int l = 0; l <= line; ++l) {
        auto *row = new QHBoxLayout;
        row->setSpacing(2);
        for (int i = 0; i < m_barOrder.size(); ++i)
            if (lineOf.at(i) == l)
                row->addWidget(m_barOrder.at(i));
        row->addStretch(1);
        dock->addLayout(row);
    }
    // Place the dock and its bars now, not on a later layout pass: the dock
    // first takes the height of its new lines, so no line is squeezed, and a
    // page switch shows no half-arranged dock.
    dock->invalidate();
    TBTop->updateGeometry();
    if (QLayout *outer = ClientArea()->layout()) {
        outer->invalidate();
        outer->activate();
    }
    dock->activate();
}

void TfrmScripting::resizeEvent(QResizeEvent *event)
{
    TBaseDlg::resizeEvent(event);
    // Each resize re-checks the wrapping; placeToolbars returns early when nothing moves.
    placeToolbars();
}

QString TfrmScripting::ScriptFileName() const { return Documents->ScriptFileName; }

void TfrmScripting::FormCreate()
{
    // The properties dialog is created here, so ExecuteScriptProperties returns false if it is
    // called before FormCreate.
    frmScriptProperties = new TfrmScriptProperties(this);
    Editor->Debugger->RefreshWatchesPending = false;
    Editor->Debugger->HookEngine();
    RegisterRoutines();
    // The engine is hooked and the routines are registered before this first compile. The form
    // then starts with no movie and a freshly read script list.
    CompileScript();
    SetMovie(nullptr);
    LoadScriptList();

    TBaseDlg::FormCreate();

    tsErgebnisse->CreateRows();
    btn3->setEnabled(false);
    Editor->Debugger->UpdateDebugActions();
    // The dialog starts on the selection page with Übernehmen disabled and the editor bars hidden.
    ActionAnzeigeAuswahlExecute();
}

void TfrmScripting::FormShow()
{
    Editor->FormShow();
    ResetScreenCursor();
    // std::exchange empties StartScript before the file opens, so the file opens only on the first
    // show.
    if (!StartScript.isEmpty())
        Documents->OpenFile(std::exchange(StartScript, QString()));
}

void TfrmScripting::done(int result)
{
    // Closing while a script runs needs the user's yes; it halts the script.
    if (isVisible() && !Editor->Debugger->CloseQuery())
        return;
    TBaseDlg::done(result);
}

void TfrmScripting::FormClose()
{
    Scripter->halt();
    TBaseDlg::FormClose();
}

void TfrmScripting::RegisterRoutines()
{
    Host->RegisterRoutines(*Scripter);
    PascalUi &ui = Scripter->ui();
    // Without any message box the script's message is dropped.
    ui.showMessage = [this](const QString &text) {
        if (IMessageBox *box = MessageBox())
            box->Execute(TScriptHost::DialogText(text), MessageKind::Information, {MessageCaption::Ok});
    };
    ui.messageDlg = [this](const QString &text, int kind, const QList<int> &buttons) {
        IMessageBox *box = MessageBox();
        if (!box)
            return int(mrCancel);
        // The scripts' button codes are the message box's caption codes; it
        // shows four buttons at most.
        const QList<int> shown = buttons.mid(0, 4);
        QList<QVariant> captions;
        for (int b : shown)
            captions << b;
        const int answer = box->Execute(TScriptHost::DialogText(text),
                                        kind >= 0 && kind <= 3 ? kind : MessageKind::Information, captions);
        // Any answer outside 1..shown.size() counts as mrCancel, and so does an empty button list.
        if (answer < 1 || answer > shown.size())
            return int(mrCancel);
        // mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll,
        // mbNoToAll, mbYesToAll, mbHelp give these results.
        static const int results[] = {mrYes, mrNo, mrOk, mrCancel, mrAbort, mrRetry, mrIgnore, 8, 9, 10, 0};
        const int code = shown.at(answer - 1);
        // A code outside 0 to 10 gives 0.
        return code >= 0 && code <= 10 ? results[code] : 0;
    };
}

// --- results

void TfrmScripting::SetMovie(TMovie *movie) { Results.SetMovie(movie); }

void TfrmScripting::SetResultField(int field, const QString &value) { Results.SetResultField(field, value); }

void TfrmScripting::PrepareRun(const QSet<int> &fields, bool picture) { Results.PrepareRun(fields, picture); }

void TfrmScripting::FillResultsList()
{
    tsErgebnisse->Fill(Results);
    // This switches the page directly, not through showPage, so the bar visibility stays as it
    // was.
    pgcKartei->setCurrentWidget(tsErgebnisse);
    ActionAnzeigeErgebnisse->setChecked(true);
    btn3->setEnabled(true);
}

void TfrmScripting::TakeSelection()
{
    tsErgebnisse->TickedRows(Results.SelectedFields, Results.PictureSelected);
}

void TfrmScripting::ApplyResults(TMovie &movie) { Results.ApplyResults(movie); }

int TfrmScripting::Execute(TMovie &movie)
{
    // Results holds a pointer to movie from here on; the ticked values reach movie only through
    // ApplyResults after mrOk.
    SetMovie(&movie);
    FillScriptList();
    const int result = exec();
    if (result == mrOk) {
        TakeSelection();
        ApplyResults(movie);
    }
    return result;
}

// --- script list

void TfrmScripting::LoadScriptList()
{
    CurrentScript = nullptr;
    // CurrentScript is cleared together with replacing the list. The list is read from the Scripts
    // folder under AppDir().
    ScriptList = std::make_unique<TScriptList>(AppDir() + QStringLiteral("Scripts/"));
}

void TfrmScripting::FillScriptList()
{
    // The previous flag value is saved and restored rather than set back to true, so nested
    // guarded calls keep an outer guard in place.
    const bool attached = m_selectionHandlerAttached;
    m_selectionHandlerAttached = false;
    tsAuswahl->Fill(*ScriptList);
    m_selectionHandlerAttached = attached;
}

void TfrmScripting::lstScriptsSelectItem()
{
    const QList<QTreeWidgetItem *> selected = lstScripts->selectedItems();
    TScriptInfo *entry = selected.isEmpty() ? nullptr : TScriptListPage::EntryOf(selected.first());
    // CurrentScript changes only when the file opens. On an empty selection or a failed open, the
    // previous entry stays and its info is shown again.
    if (entry && FileManager->Open(entry->GetFileName()))
        CurrentScript = entry;
    ShowScriptInfo(true);
}

void TfrmScripting::lstScriptsDblClick() { ActionAllRunExecute(); }

void TfrmScripting::DeselectScriptRows(bool runHandler)
{
    const bool attached = m_selectionHandlerAttached;
    // When runHandler is true and the handler was attached, clearing the selection runs
    // lstScriptsSelectItem with no selection. That keeps CurrentScript and refreshes the info.
    m_selectionHandlerAttached = runHandler && attached;
    lstScripts->clearSelection();
    m_selectionHandlerAttached = attached;
}

TScriptInfo *TfrmScripting::SelectScriptRow(const QString &fileName)
{
    const bool attached = m_selectionHandlerAttached;
    m_selectionHandlerAttached = false;
    TScriptInfo *entry = nullptr;
    // When no row belongs to fileName, the selection is left as it is and null is returned.
    if (QTreeWidgetItem *row = tsAuswahl->RowOfFile(fileName)) {
        lstScripts->setCurrentItem(row);
        row->setSelected(true);
        lstScripts->scrollToItem(row);
        entry = TScriptListPage::EntryOf(row);
    }
    m_selectionHandlerAttached = attached;
    return entry;
}

void TfrmScripting::ShowScriptInfo(bool longForm) { tsAuswahl->ShowInfo(CurrentScript, longForm); }

void TfrmScripting::SetHostCaption(const QString &caption) { setWindowTitle(caption); }

bool TfrmScripting::ExecuteScriptProperties(TScriptInfo &info)
{
    return frmScriptProperties && frmScriptProperties->Execute(info);
}

// --- pages

void TfrmScripting::showPage(QWidget *page, bool editorBars)
{
    pgcKartei->setCurrentWidget(page);
    // The four editor bars show only on the editor page. Because hidden bars take no room, the
    // bars are then wrapped again.
    for (QToolBar *b : {tbAll, tbFile, tbEdit, tbScript})
        b->setVisible(editorBars);
    placeToolbars();
}

void TfrmScripting::ActionAnzeigeAuswahlExecute()
{
    ActionAnzeigeAuswahl->setChecked(true);
    showPage(tsAuswahl, false);
}

void TfrmScripting::ActionAnzeigeErgebnisseExecute()
{
    ActionAnzeigeErgebnisse->setChecked(true);
    showPage(tsErgebnisse, false);
}

void TfrmScripting::ActionAnzeigeEditorExecute()
{
    ActionAnzeigeEditor->setChecked(true);
    showPage(tsEditor, true);
}

void TfrmScripting::btn1Click()
{
    if (TSettings *s = Settings())
        s->ShowFormHelp(this);
}

// --- run

void TfrmScripting::ActionAllRunExecute()
{
    // Übernehmen stays disabled unless this run ends in FillResultsList.
    btn3->setEnabled(false);
    Editor->Debugger->RefreshWatchesPending = true;
    // A document that is neither a script nor a chain runs nothing; its page memo is still flushed
    // and any pending results are still shown.
    const ScriptDocumentKind kind = DocumentKindOf(FileManager->FileName());
    if (kind == ScriptDocumentKind::Script) {
        // Without a current entry, the picture is requested as well.
        PrepareRun(TScriptResults::AllFieldSet(), CurrentScript ? CurrentScript->Fields->Picture : true);
        if (!RunStep())
            return;
    } else if (kind == ScriptDocumentKind::Chain) {
        if (!RunChain())
            return;
    }
    PageMemo.Flush();
    if (Results.ShowResultsRequested)
        FillResultsList();
}

bool TfrmScripting::RunChain()
{
    // chainEntry and chainFile are read before any step opens another script. Each step's
    // PrepareRun therefore still uses the chain's own picture setting.
    TScriptInfo *chainEntry = CurrentScript;
    const QString chainFile = FileManager->FileName();
    TScriptChain::TRunHost host;
    host.PrepareRun = [&] {
        PrepareRun(TScriptResults::AllFieldSet(), chainEntry ? chainEntry->Fields->Picture : true);
    };
    host.ClearEditor = [this] { ClearEditor(); };
    host.OpenScript = [this](const QString &script) { FileManager->Open(script); };
    // Fields excluded by one step stay excluded from Results.AllowedFields for the steps after it.
    host.Exclude = [this](const QSet<int> &excluded) { Results.AllowedFields.subtract(excluded); };
    host.RunStep = [this] { return RunStep(); };
    const bool ok = Chain.Run(host);
    // The document is now the last step's script: its row and entry become
    // current, so that a later save writes that script's own header, not the
    // chain's, and a click on the chain's row loads the chain again.
    if (FileManager->FileName() != chainFile)
        Documents->SelectScript(FileManager->FileName());
    return ok;
}

bool TfrmScripting::RunStep() { return Editor->Debugger->RunStep(); }

bool TfrmScripting::CompileScript() { return Editor->Debugger->CompileScript(); }

void TfrmScripting::ClearEditor()
{
    Editor->SuppressChange = true;
    memScript->clear();
    Editor->SuppressChange = false;
}

QString TfrmScripting::EditorText() const { return Editor->Text(); }

// --- messages

void TfrmScripting::SetMessageBox(IMessageBox *box)
{
    m_messageBox = box;
    if (FileManager)
        FileManager->SetMessageBox(box);
    Host->Picktree().SetMessageBox(box);
}

// When no box was set, the program's box from frmMessageBox() is used.
IMessageBox *TfrmScripting::MessageBox() const { return m_messageBox ? m_messageBox : frmMessageBox(); }

// --- settings

void TfrmScripting::RestoreSettings()
{
    TSettings *s = Settings();
    if (!s)
        return;
    // The bar order is restored before the placement, so the bars are already wrapped when the
    // window takes its stored size.
    restoreToolbarPositions();
    RestorePlacement(this, s->ScriptsWindow);
    Editor->tbxWatchViewer->setVisible(s->ShowWatchViewer);
    tbxPage->setVisible(s->ShowPagePanel);
}

void TfrmScripting::StoreSettings()
{
    TSettings *s = Settings();
    if (!s)
        return;
    StorePlacement(this, s->ScriptsWindow);
    // isHidden reads the panel's own flag. isVisible would be false for every child while the
    // dialog itself is hidden.
    s->ShowWatchViewer = !Editor->tbxWatchViewer->isHidden();
    s->ShowPagePanel = !tbxPage->isHidden();
    storeToolbarPositions();
}

namespace {
const QString DockPos = QStringLiteral("DockPos");
}

void TfrmScripting::restoreToolbarPositions()
{
    // The bars stand in the order of their stored positions.
    TSettings *s = Settings();
    // Without stored bar positions, the default order from createDocuments stays.
    if (!s || s->ScriptToolbars.isNull())
        return;
    QList<QPair<int, QToolBar *>> bars;
    const QList<QPair<QToolBar *, int>> defaults = {
        {TBToolbar1, 0}, {tbAll, 230}, {tbFile, 309}, {tbEdit, 400}, {tbScript, 520}};
    // A bar without a stored value uses its default (0, 230, 309, 400 or 520). std::stable_sort
    // keeps the listed order when two positions are equal.
    for (const auto &[bar, pos] : defaults)
        bars.append({XmlReadPositionInt(bar->objectName(), DockPos, pos, s->ScriptToolbars), bar});
    std::stable_sort(bars.begin(), bars.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    m_barOrder.clear();
    for (const auto &bar : bars)
        m_barOrder.append(bar.second);
    placeToolbars();
}

void TfrmScripting::storeToolbarPositions()
{
    TSettings *s = Settings();
    if (!s || s->ScriptToolbars.isNull())
        return;
    // Positions are written as index × 100 (0, 100, 200, …), so reading them back and sorting
    // gives the same order again.
    for (QToolBar *bar : {TBToolbar1, tbAll, tbFile, tbEdit, tbScript})
        XmlWritePositionInt(bar->objectName(), DockPos, int(m_barOrder.indexOf(bar)) * 100,
                            s->ScriptToolbars);
}
