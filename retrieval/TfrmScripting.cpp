#include "retrieval/TfrmScripting.h"

#include "core/AppDir.h"
#include "core/Cp1252.h"
#include "core/FieldTables.h"
#include "core/IMessageBox.h"
#include "core/TFileManager.h"
#include "core/TMovie.h"
#include "core/TSettings.h"
#include "pascal/TPascalScripter.h"
#include "retrieval/ScriptFiles.h"
#include "retrieval/ScriptHostRoutines.h"
#include "retrieval/TDownloader.h"
#include "retrieval/TScriptInfo.h"
#include "retrieval/TScriptList.h"
#include "retrieval/TScriptListPage.h"
#include "retrieval/TScriptResultsPage.h"
#include "retrieval/TfrmPicktree.h"
#include "retrieval/TfrmProgress.h"
#include "retrieval/TfrmScriptProperties.h"
#include "window/kit/TCorelButton.h"
#include "window/kit/TfrmMessage.h"
#include "window/kit/ZubCommon.h"

#include <QAction>
#include <QActionGroup>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSplitter>
#include <QStackedWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <Qsci/qscilexerhtml.h>
#include <Qsci/qscilexerpascal.h>
#include <Qsci/qsciscintilla.h>

#include <algorithm>

namespace {
constexpr int HelpContext = 5000;
// Caption code of "&OK" in the message box's caption table.
constexpr int CaptionOk = 2;
constexpr int KindError = 1;
constexpr int KindInformation = 2;

// The extension of a document's file name, from its last "." on.
QString extensionOf(const QString &fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : fileName.mid(dot);
}

const QString ScriptExt = QStringLiteral(".qxs");
const QString ChainExt = QStringLiteral(".qxv");
}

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
    resize(749, 550);
    Created();
}

TfrmScripting::~TfrmScripting()
{
    // The list's entries go before the rows that point at them.
    m_selectionHandlerAttached = false;
    if (Scripter)
        Scripter->halt();
    delete frmScriptProperties;
    frmScriptProperties = nullptr;
}

void TfrmScripting::createActions()
{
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
    auto *pages = new QActionGroup(this);
    pages->addAction(ActionAnzeigeAuswahl);
    pages->addAction(ActionAnzeigeErgebnisse);
    pages->addAction(ActionAnzeigeEditor);
    connect(ActionAnzeigeAuswahl, &QAction::triggered, this, [this] { ActionAnzeigeAuswahlExecute(); });
    connect(ActionAnzeigeErgebnisse, &QAction::triggered, this, [this] { ActionAnzeigeErgebnisseExecute(); });
    connect(ActionAnzeigeEditor, &QAction::triggered, this, [this] { ActionAnzeigeEditorExecute(); });

    ActionAllRun = make(QStringLiteral("ActionAllRun"), QStringLiteral("Run"));
    ActionAllPause = make(QStringLiteral("ActionAllPause"), QStringLiteral("Pause"));
    ActionAllStop = make(QStringLiteral("ActionAllStop"), QStringLiteral("Stop"));
    connect(ActionAllRun, &QAction::triggered, this, [this] { ActionAllRunExecute(); });
    connect(ActionAllPause, &QAction::triggered, this, [this] { Scripter->setPaused(true); });
    connect(ActionAllStop, &QAction::triggered, this, [this] { Scripter->halt(); });
}

void TfrmScripting::buildControls()
{
    TBTop = new QWidget(ClientArea());
    TBTop->setObjectName(QStringLiteral("TBTop"));
    auto *dock = new QHBoxLayout(TBTop);
    dock->setContentsMargins(0, 0, 0, 0);
    dock->setSpacing(2);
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
    tbAll = bar(QStringLiteral("tbAll"));
    tbAll->addAction(ActionAllRun);
    tbAll->addAction(ActionAllPause);
    tbAll->addAction(ActionAllStop);
    tbFile = bar(QStringLiteral("tbFile"));
    tbEdit = bar(QStringLiteral("tbEdit"));
    tbScript = bar(QStringLiteral("tbScript"));
    for (QToolBar *b : {TBToolbar1, tbAll, tbFile, tbEdit, tbScript})
        dock->addWidget(b);
    dock->addStretch(1);

    pgcKartei = new QStackedWidget(ClientArea());
    pgcKartei->setObjectName(QStringLiteral("pgcKartei"));
    tsAuswahl = new TScriptListPage(pgcKartei);
    tsAuswahl->setObjectName(QStringLiteral("tsAuswahl"));
    lstScripts = tsAuswahl->lstScripts;
    GroupBox3 = tsAuswahl->GroupBox3;
    lblScriptInfo = tsAuswahl->lblScriptInfo;
    tsErgebnisse = new TScriptResultsPage(pgcKartei);
    tsErgebnisse->setObjectName(QStringLiteral("tsErgebnisse"));
    lstValues = tsErgebnisse->lstValues;
    buildEditorPage();
    pgcKartei->addWidget(tsAuswahl);
    pgcKartei->addWidget(tsErgebnisse);
    pgcKartei->addWidget(tsEditor);

    auto *lay = new QVBoxLayout(ClientArea());
    lay->setContentsMargins(5, 0, 0, 3);
    lay->setSpacing(4);
    lay->addWidget(TBTop);
    lay->addWidget(pgcKartei, 1);

    btn1->SetCaption(QStringLiteral("Hilfe"));
    connect(btn1, &QPushButton::clicked, this, [this] { btn1Click(); });
    btn2->SetCaption(QStringLiteral("Schließen"));
    btn2->SetModalResult(mrCancel);
    btn2->SetCancel(true);
    btn3->SetCaption(QStringLiteral("Übernehmen"));
    btn3->SetModalResult(mrOk);
    btn3->setEnabled(false);

    connect(lstScripts, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (m_selectionHandlerAttached)
            lstScriptsSelectItem();
    });
    connect(lstScripts, &QTreeWidget::itemDoubleClicked, this, [this] { lstScriptsDblClick(); });
}

void TfrmScripting::buildEditorPage()
{
    tsEditor = new QWidget(pgcKartei);
    tsEditor->setObjectName(QStringLiteral("tsEditor"));
    auto *split = new QSplitter(Qt::Vertical, tsEditor);
    memScript = new QsciScintilla(split);
    memScript->setObjectName(QStringLiteral("memScript"));
    memScript->setLexer(new QsciLexerPascal(memScript));
    memScript->setMarginLineNumbers(0, true);
    memScript->setMarginWidth(0, 60);
    memScript->setUtf8(true);
    memScript->setEolMode(QsciScintilla::EolWindows);
    tbxPage = new QWidget(split);
    tbxPage->setObjectName(QStringLiteral("tbxPage"));
    memPage = new QsciScintilla(tbxPage);
    memPage->setObjectName(QStringLiteral("memPage"));
    memPage->setLexer(new QsciLexerHTML(memPage));
    memPage->setUtf8(true);
    memPage->setEolMode(QsciScintilla::EolWindows);
    auto *pageLay = new QVBoxLayout(tbxPage);
    pageLay->setContentsMargins(0, 0, 0, 0);
    pageLay->addWidget(memPage);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 1);
    auto *lay = new QVBoxLayout(tsEditor);
    lay->setContentsMargins(3, 0, 2, 0);
    lay->addWidget(split);

    connect(memScript, &QsciScintilla::textChanged, this, [this] {
        m_sourceChanged = true;
        if (FileManager && !m_suppressChange)
            FileManager->SetModified(true);
    });
    PageMemo.SetWidget(memPage);
    PageMemo.CanShow = [this] { return tbxPage->isVisible() && pgcKartei->currentWidget() == tsEditor; };
}

void TfrmScripting::FormCreate()
{
    frmScriptProperties = new TfrmScriptProperties(this);
    RegisterRoutines();
    compileScript();
    SetMovie(nullptr);
    LoadScriptList();

    FileManager = new TFileManager(this);
    FileManager->OnOpen = [this](TFileManager *, const QString &fileName, bool &accept) {
        accept = true;
        scriptFileOpen(fileName);
    };

    TBaseDlg::FormCreate();

    tsErgebnisse->CreateRows();
    btn3->setEnabled(false);
    ActionAllRun->setEnabled(true);
    ActionAllPause->setEnabled(false);
    ActionAllStop->setEnabled(false);
    ActionAnzeigeAuswahlExecute();
}

void TfrmScripting::FormShow()
{
    ResetScreenCursor();
}

void TfrmScripting::done(int result)
{
    if (isVisible() && Scripter->isRunning()) {
        IMessageBox *box = MessageBox();
        const int answer = box ? box->Execute(QStringLiteral("Script Debug Session läuft. Beenden?"), 3,
                                              {0, 1, 3})
                               : 0;
        if (answer != 1)
            return;
    }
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
    ui.showMessage = [this](const QString &text) {
        if (IMessageBox *box = MessageBox())
            box->Execute(text, KindInformation, {CaptionOk});
    };
}

// --- results

void TfrmScripting::SetMovie(TMovie *movie) { Results.SetMovie(movie); }

void TfrmScripting::SetResultField(int field, const QString &value) { Results.SetResultField(field, value); }

void TfrmScripting::PrepareRun(const QSet<int> &fields, bool picture) { Results.PrepareRun(fields, picture); }

void TfrmScripting::FillResultsList()
{
    tsErgebnisse->Fill(Results);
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
    ScriptList = std::make_unique<TScriptList>(AppDir() + QStringLiteral("Scripts/"));
}

void TfrmScripting::FillScriptList()
{
    const bool attached = m_selectionHandlerAttached;
    m_selectionHandlerAttached = false;
    tsAuswahl->Fill(*ScriptList);
    m_selectionHandlerAttached = attached;
}

void TfrmScripting::lstScriptsSelectItem()
{
    const QList<QTreeWidgetItem *> selected = lstScripts->selectedItems();
    TScriptInfo *entry = selected.isEmpty() ? nullptr : TScriptListPage::EntryOf(selected.first());
    if (entry && FileManager->Open(entry->GetFileName()))
        CurrentScript = entry;
    ShowScriptInfo(true);
}

void TfrmScripting::lstScriptsDblClick() { ActionAllRunExecute(); }

void TfrmScripting::DeselectScriptRows(bool runHandler)
{
    const bool attached = m_selectionHandlerAttached;
    m_selectionHandlerAttached = runHandler && attached;
    lstScripts->clearSelection();
    m_selectionHandlerAttached = attached;
}

TScriptInfo *TfrmScripting::SelectScriptRow(const QString &fileName)
{
    const bool attached = m_selectionHandlerAttached;
    m_selectionHandlerAttached = false;
    TScriptInfo *entry = nullptr;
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
    for (QToolBar *b : {tbAll, tbFile, tbEdit, tbScript})
        b->setVisible(editorBars);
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
    btn3->setEnabled(false);
    const QString ext = extensionOf(FileManager->FileName());
    if (ext == ScriptExt) {
        PrepareRun(TScriptResults::AllFieldSet(), CurrentScript ? CurrentScript->Fields->Picture : true);
        if (!RunStep())
            return;
    } else if (ext == ChainExt) {
        if (!RunChain())
            return;
    }
    PageMemo.Flush();
    if (Results.ShowResultsRequested)
        FillResultsList();
}

bool TfrmScripting::RunChain()
{
    TScriptInfo *chainEntry = CurrentScript;
    TScriptChain::TRunHost host;
    host.PrepareRun = [&] {
        PrepareRun(TScriptResults::AllFieldSet(), chainEntry ? chainEntry->Fields->Picture : true);
    };
    host.ClearEditor = [this] { ClearEditor(); };
    host.OpenScript = [this](const QString &script) { FileManager->Open(script); };
    host.Exclude = [this](const QSet<int> &excluded) { Results.AllowedFields.subtract(excluded); };
    host.RunStep = [this] { return RunStep(); };
    const bool ok = Chain.Run(host);
    // The document is now the last step's script: a later save writes that
    // script's own header, not the chain's.
    if (TScriptInfo *entry = ScriptList->FindByFileName(FileManager->FileName()))
        CurrentScript = entry;
    return ok;
}

bool TfrmScripting::RunStep()
{
    if (m_sourceChanged && !Scripter->isRunning() && !compileScript())
        return false;
    Scripter->setPaused(false);
    if (Scripter->execute())
        return true;
    if (!Scripter->lastRunHalted()) {
        const int line = Scripter->lastErrorLine();
        showError(line > 0 ? QStringLiteral("Fehler im Skript in Zeile %1:\n%2").arg(line).arg(Scripter->lastError())
                           : QStringLiteral("Fehler im Skript:\n%1").arg(Scripter->lastError()));
    }
    return false;
}

bool TfrmScripting::compileScript()
{
    Results.ShowResultsRequested = false;
    Scripter->setSourceCode(EditorText());
    m_sourceChanged = false;
    if (Scripter->compile())
        return true;
    if (isVisible())
        showError(Scripter->lastError());
    return false;
}

void TfrmScripting::ClearEditor()
{
    m_suppressChange = true;
    memScript->clear();
    m_suppressChange = false;
}

QString TfrmScripting::EditorText() const { return memScript->text(); }

void TfrmScripting::scriptFileOpen(const QString &fileName)
{
    const QString ext = extensionOf(fileName);
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        showError(QStringLiteral("Die Datei \"%1\" kann nicht geöffnet werden: %2").arg(fileName, file.errorString()));
    } else {
        const QString body = ScriptBody(Cp1252::decode(file.readAll()));
        if (ext == ScriptExt)
            memScript->setText(body);
        else if (ext == ChainExt)
            Chain.Load(body);
    }
    FileManager->SetModified(false);
    ScriptFileName = fileName;
}

// --- messages

void TfrmScripting::SetMessageBox(IMessageBox *box)
{
    m_messageBox = box;
    if (FileManager)
        FileManager->SetMessageBox(box);
    Host->Picktree().SetMessageBox(box);
}

IMessageBox *TfrmScripting::MessageBox() const { return m_messageBox ? m_messageBox : frmMessageBox(); }

void TfrmScripting::showError(const QString &text)
{
    if (IMessageBox *box = MessageBox()) {
        box->Execute(text, KindError, {CaptionOk});
        return;
    }
    TfrmMessage box(this);
    box.Execute(text, KindError, {CaptionOk});
}

// --- settings

void TfrmScripting::RestoreSettings()
{
    TSettings *s = Settings();
    if (!s)
        return;
    restoreToolbarPositions();
    const TWindowSetting &w = s->ScriptsWindow;
    if (w.State == 1 && w.Width > 0 && w.Height > 0)
        resize(w.Width, w.Height);
    else if (w.State == 2)
        setWindowState(windowState() | Qt::WindowMaximized);
    tbxPage->setVisible(s->ShowPagePanel);
}

void TfrmScripting::StoreSettings()
{
    TSettings *s = Settings();
    if (!s)
        return;
    if (windowState() & Qt::WindowMaximized) {
        s->ScriptsWindow.State = 2;
    } else if (!(windowState() & Qt::WindowMinimized)) {
        s->ScriptsWindow.State = 1;
        s->ScriptsWindow.Width = width();
        s->ScriptsWindow.Height = height();
    }
    s->ShowPagePanel = !tbxPage->isHidden();
    storeToolbarPositions();
}

namespace {
const QString DockPos = QStringLiteral("DockPos");
}

void TfrmScripting::restoreToolbarPositions()
{
    // The bars stand in one line in the order of their stored positions.
    TSettings *s = Settings();
    auto *dock = qobject_cast<QHBoxLayout *>(TBTop->layout());
    if (!s || !dock || s->ScriptToolbars.isNull())
        return;
    QList<QPair<int, QToolBar *>> bars;
    const QList<QPair<QToolBar *, int>> defaults = {
        {TBToolbar1, 0}, {tbAll, 230}, {tbFile, 309}, {tbEdit, 400}, {tbScript, 520}};
    for (const auto &[bar, pos] : defaults)
        bars.append({XmlReadPositionInt(bar->objectName(), DockPos, pos, s->ScriptToolbars), bar});
    std::stable_sort(bars.begin(), bars.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    for (int i = 0; i < bars.size(); ++i) {
        dock->removeWidget(bars.at(i).second);
        dock->insertWidget(i, bars.at(i).second);
    }
}

void TfrmScripting::storeToolbarPositions()
{
    TSettings *s = Settings();
    if (!s || s->ScriptToolbars.isNull())
        return;
    for (QToolBar *bar : {TBToolbar1, tbAll, tbFile, tbEdit, tbScript})
        XmlWritePositionInt(bar->objectName(), DockPos, TBTop->layout()->indexOf(bar) * 100,
                            s->ScriptToolbars);
}
