/*
 * Builds the designer window around a TfrDesignDocument: menus and a toolbar of actions, a tab per
 * page above a scrollable TfrDesignPage, and a side panel with the property panel over the
 * variable tree. Commands go to the document, and its FileChanged, PageChanged and
 * SelectionChanged signals update the title, tabs and Delete action. File commands that would drop
 * the current report ask CanClose first. Closing, the close box included, passes through done(),
 * where the unsaved-changes question is asked. Load and save errors arrive as TfrError and are
 * shown in a message box.
 */
#include "report/TfrDesignerForm.h"

#include "report/TfrDesignDocument.h"
#include "report/TfrPropertyPanel.h"
#include "report/TfrDesignPage.h"
#include "report/TfrError.h"
#include "report/TfrPageSetupDialog.h"
#include "report/TfrReport.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTabBar>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Template files use the .frf suffix, which FileSaveAs adds when none is typed.
const QString kFilter = QStringLiteral("Berichtsvorlagen (*.frf);;Alle Dateien (*)");

// The kinds offered in the Band menu, in design order; group bands are not among them.
const TfrBandType kBandTypes[] = {TfrBandType::ReportTitle, TfrBandType::PageHeader,   TfrBandType::MasterHeader,
                                  TfrBandType::MasterData,  TfrBandType::MasterFooter, TfrBandType::PageFooter,
                                  TfrBandType::ReportSummary};

void showFailure(QWidget *parent, const QString &message)
{
    QMessageBox::critical(parent, QStringLiteral("Fehler"), message);
}
}

TfrDesignerForm::TfrDesignerForm(TfrReport *report, QWidget *parent)
    : QDialog(parent, Qt::Window), m_report(report)
{
    setObjectName(QStringLiteral("frDesignerForm"));
    // Parented to the form, so the form deletes the document with itself.
    m_doc = new TfrDesignDocument(report, this);
    // The actions must exist before buildWindow puts them into the menus, toolbar and page.
    buildActions();
    buildWindow();
    connect(m_doc, &TfrDesignDocument::FileChanged, this, &TfrDesignerForm::updateTitle);
    connect(m_doc, &TfrDesignDocument::PageChanged, this, &TfrDesignerForm::refreshTabs);
    // Delete is enabled only while an object or a band is selected.
    connect(m_doc, &TfrDesignDocument::SelectionChanged, this, [this] {
        ActionDelete->setEnabled(m_doc->SelectedObject() || m_doc->SelectedBand() >= 0);
    });
    connect(m_page, &TfrDesignPage::ToolChanged, this, &TfrDesignerForm::syncTools);
    RefreshVariables();
    refreshTabs();
    updateTitle();
    ActionDelete->setEnabled(false);
    resize(1100, 760);
}

TfrDesignerForm::~TfrDesignerForm() = default;

int TfrDesignerForm::DesignReport(TfrReport *report, QWidget *parent)
{
    // Gives an empty report a page before the designer opens.
    if (report->PageCount() == 0)
        report->AddPage();
    TfrDesignerForm form(report, parent);
    // Runs modally and returns the dialog's result code; the form is destroyed when this function
    // returns.
    return form.exec();
}

void TfrDesignerForm::buildActions()
{
    // Each action is owned by the form; an empty key sequence leaves it without a shortcut.
    auto make = [this](const QString &text, const QKeySequence &key = QKeySequence()) {
        auto *a = new QAction(text, this);
        if (!key.isEmpty())
            a->setShortcut(key);
        return a;
    };
    ActionNew = make(QStringLiteral("&Neu"), QKeySequence::New);
    ActionOpen = make(QStringLiteral("Ö&ffnen..."), QKeySequence::Open);
    ActionSave = make(QStringLiteral("&Speichern"), QKeySequence::Save);
    ActionSaveAs = make(QStringLiteral("Speichern &unter..."));
    ActionPageSetup = make(QStringLiteral("Seite &einrichten..."));
    ActionExit = make(QStringLiteral("&Beenden"));
    ActionDelete = make(QStringLiteral("&Löschen"), QKeySequence::Delete);
    // The shortcut acts only while a widget carrying the action has focus, here the design page.
    // So Delete typed into a property field edits that field instead of deleting the selection.
    ActionDelete->setShortcutContext(Qt::WidgetShortcut);
    ActionAddPage = make(QStringLiteral("Seite &hinzufügen"));
    ActionDeletePage = make(QStringLiteral("Seite l&öschen"));
    ActionToolSelect = make(QStringLiteral("&Auswahl"));
    ActionToolMemo = make(QStringLiteral("&Textfeld"));
    ActionToolPicture = make(QStringLiteral("&Bild"));
    ActionToolLine = make(QStringLiteral("&Linie"));
    ActionZoomIn = make(QStringLiteral("Vergrößern"), QKeySequence::ZoomIn);
    ActionZoomOut = make(QStringLiteral("Verkleinern"), QKeySequence::ZoomOut);

    m_toolGroup = new QActionGroup(this);
    // The group is exclusive, so checking one tool unchecks the others.
    for (QAction *a : {ActionToolSelect, ActionToolMemo, ActionToolPicture, ActionToolLine}) {
        a->setCheckable(true);
        m_toolGroup->addAction(a);
    }
    ActionToolSelect->setChecked(true);

    connect(ActionNew, &QAction::triggered, this, [this] {
        // A new report replaces the current one only after unsaved changes are settled.
        if (CanClose())
            FileNew();
    });
    connect(ActionOpen, &QAction::triggered, this, &TfrDesignerForm::FileOpen);
    connect(ActionSave, &QAction::triggered, this, &TfrDesignerForm::FileSave);
    connect(ActionSaveAs, &QAction::triggered, this, &TfrDesignerForm::FileSaveAs);
    connect(ActionPageSetup, &QAction::triggered, this, &TfrDesignerForm::PageSetup);
    connect(ActionExit, &QAction::triggered, this, &QDialog::close);
    connect(ActionDelete, &QAction::triggered, this, [this] { m_doc->DeleteSelection(); });
    connect(ActionAddPage, &QAction::triggered, this, [this] { m_doc->AddPage(); });
    connect(ActionDeletePage, &QAction::triggered, this, [this] { m_doc->DeletePage(); });
    connect(ActionToolSelect, &QAction::triggered, this, [this] { m_page->SetTool(TfrDesignPage::TTool::Select); });
    connect(ActionToolMemo, &QAction::triggered, this, [this] { m_page->SetTool(TfrDesignPage::TTool::Memo); });
    connect(ActionToolPicture, &QAction::triggered, this,
            [this] { m_page->SetTool(TfrDesignPage::TTool::Picture); });
    connect(ActionToolLine, &QAction::triggered, this, [this] { m_page->SetTool(TfrDesignPage::TTool::Line); });
    // Zoom steps by 25 percentage points each way.
    connect(ActionZoomIn, &QAction::triggered, this, [this] { m_page->SetZoom(m_page->Zoom() + 25); });
    connect(ActionZoomOut, &QAction::triggered, this, [this] { m_page->SetZoom(m_page->Zoom() - 25); });
}

void TfrDesignerForm::buildWindow()
{
    m_menu = new QMenuBar(this);
    QMenu *file = m_menu->addMenu(QStringLiteral("&Datei"));
    file->addActions({ActionNew, ActionOpen, ActionSave, ActionSaveAs});
    file->addSeparator();
    file->addAction(ActionPageSetup);
    file->addSeparator();
    file->addAction(ActionExit);
    QMenu *edit = m_menu->addMenu(QStringLiteral("&Bearbeiten"));
    edit->addAction(ActionDelete);
    edit->addSeparator();
    edit->addActions({ActionAddPage, ActionDeletePage});
    QMenu *insert = m_menu->addMenu(QStringLiteral("&Einfügen"));
    insert->addActions({ActionToolSelect, ActionToolMemo, ActionToolPicture, ActionToolLine});
    QMenu *bands = insert->addMenu(QStringLiteral("B&and"));
    for (TfrBandType t : kBandTypes) {
        QAction *a = bands->addAction(TfrDesignDocument::BandCaption(t));
        // Each band action captures its kind by value; AddBand places the band in order and
        // selects it.
        connect(a, &QAction::triggered, this, [this, t] { m_doc->AddBand(t); });
    }
    QMenu *view = m_menu->addMenu(QStringLiteral("&Ansicht"));
    view->addActions({ActionZoomIn, ActionZoomOut});

    m_tools = new QToolBar(this);
    m_tools->addActions({ActionNew, ActionOpen, ActionSave});
    m_tools->addSeparator();
    m_tools->addActions({ActionToolSelect, ActionToolMemo, ActionToolPicture, ActionToolLine});
    m_tools->addSeparator();
    m_tools->addAction(ActionDelete);
    m_tools->addSeparator();
    m_tools->addActions({ActionZoomOut, ActionZoomIn});

    m_tabs = new QTabBar(this);
    m_tabs->setExpanding(false);
    // Choosing a tab switches the document's page; refreshTabs blocks this signal when it sets the
    // tab itself.
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) { m_doc->SetPageIndex(index); });

    m_page = new TfrDesignPage(m_doc);
    // The Delete action must sit on the page widget for its widget-context shortcut to fire there.
    m_page->addAction(ActionDelete);
    m_scroll = new QScrollArea;
    m_scroll->setWidget(m_page);
    // The page keeps its own size and the scroll area scrolls it instead of stretching it.
    m_scroll->setWidgetResizable(false);
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);

    m_inspector = new TfrPropertyPanel(m_doc);
    auto *inspectorScroll = new QScrollArea;
    inspectorScroll->setWidget(m_inspector);
    inspectorScroll->setWidgetResizable(true);
    // The panel scrolls up and down only: its fields take the panel's width,
    // also while the vertical scroll bar takes part of it.
    inspectorScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    m_variables = new QTreeWidget;
    m_variables->setObjectName(QStringLiteral("VariableTree"));
    m_variables->setHeaderLabel(QStringLiteral("Variablen"));
    m_variables->setToolTip(QStringLiteral("Doppelklick fügt die Variable in das gewählte Textfeld ein"));
    connect(m_variables, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem *item) { variableActivated(item); });

    auto *side = new QSplitter(Qt::Vertical);
    side->addWidget(inspectorScroll);
    side->addWidget(m_variables);
    side->setStretchFactor(0, 3);
    side->setStretchFactor(1, 1);
    side->setSizes({540, 200});
    side->setMinimumWidth(300);

    auto *centre = new QWidget;
    auto *cl = new QVBoxLayout(centre);
    cl->setContentsMargins(0, 0, 0, 0);
    cl->setSpacing(0);
    cl->addWidget(m_tabs);
    cl->addWidget(m_scroll, 1);

    auto *split = new QSplitter(Qt::Horizontal);
    split->addWidget(centre);
    split->addWidget(side);
    split->setStretchFactor(0, 1);
    split->setSizes({780, 340});

    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    lay->setMenuBar(m_menu);
    lay->addWidget(m_tools);
    lay->addWidget(split, 1);
}

QStringList TfrDesignerForm::SystemVariables()
{
    // These names are offered in their own category after the report's categories.
    return {QStringLiteral("PAGE#"), QStringLiteral("TOTALPAGES"), QStringLiteral("DATE"), QStringLiteral("TIME"),
            QStringLiteral("LINE#")};
}

void TfrDesignerForm::RefreshVariables()
{
    // The tree is rebuilt from scratch, because a loaded or new report may bring other categories.
    m_variables->clear();
    for (const QString &category : m_report->VariableCategories()) {
        auto *c = new QTreeWidgetItem(m_variables, {category});
        for (const QString &name : m_report->CategoryVariables(category))
            new QTreeWidgetItem(c, {name});
        // Report categories open expanded, while the system category starts collapsed.
        c->setExpanded(true);
    }
    auto *system = new QTreeWidgetItem(m_variables, {QStringLiteral("Systemvariablen")});
    for (const QString &name : SystemVariables())
        new QTreeWidgetItem(system, {name});
}

void TfrDesignerForm::variableActivated(QTreeWidgetItem *item)
{
    // Only leaf rows are variables; a category row has no parent and is ignored.
    if (item && item->parent())
        InsertVariable(item->text(0));
}

bool TfrDesignerForm::InsertVariable(const QString &name)
{
    // The property panel gets the first chance. If it declines, the document appends the name to
    // the selected memo, and false means neither took it.
    return m_inspector->InsertVariable(name) || m_doc->InsertVariable(name);
}

void TfrDesignerForm::updateTitle()
{
    // An untitled report shows Neuer Bericht, and a modified one gets a trailing asterisk, as in
    // Berichtsdesigner - liste.frf *.
    const QString name = m_doc->FileName().isEmpty() ? QStringLiteral("Neuer Bericht")
                                                     : QFileInfo(m_doc->FileName()).fileName();
    setWindowTitle(QStringLiteral("Berichtsdesigner - %1%2").arg(name, m_doc->Modified() ? QStringLiteral(" *")
                                                                                         : QString()));
}

void TfrDesignerForm::refreshTabs()
{
    // Signals are blocked so setting the current tab does not call SetPageIndex back.
    const QSignalBlocker block(m_tabs);
    // Tabs are added and removed only at the end, so the labels stay Seite 1 to Seite n in order.
    while (m_tabs->count() > m_report->PageCount())
        m_tabs->removeTab(m_tabs->count() - 1);
    while (m_tabs->count() < m_report->PageCount())
        m_tabs->addTab(QStringLiteral("Seite %1").arg(m_tabs->count() + 1));
    m_tabs->setCurrentIndex(m_doc->PageIndex());
    // Matches DeletePage, which refuses to remove the last page.
    ActionDeletePage->setEnabled(m_report->PageCount() > 1);
}

void TfrDesignerForm::syncTools()
{
    // Keeps the checked tool action in step when the page changes tool itself, such as back to
    // Select after an object is drawn.
    switch (m_page->Tool()) {
    case TfrDesignPage::TTool::Select: ActionToolSelect->setChecked(true); break;
    case TfrDesignPage::TTool::Memo: ActionToolMemo->setChecked(true); break;
    case TfrDesignPage::TTool::Picture: ActionToolPicture->setChecked(true); break;
    case TfrDesignPage::TTool::Line: ActionToolLine->setChecked(true); break;
    }
}

QString TfrDesignerForm::InitialDir() const
{
    // Uses the current file's folder first, then the report's start folder if it exists. An empty
    // result leaves the choice to the file dialog.
    if (!m_doc->FileName().isEmpty())
        return QFileInfo(m_doc->FileName()).absolutePath();
    const QString dir = m_report->DesignInitialDir;
    if (!dir.isEmpty() && QFileInfo(dir).isDir())
        return dir;
    return QString();
}

bool TfrDesignerForm::OpenFile(const QString &fileName)
{
    bool ok = false;
    try {
        // LoadFromFile resets the document even when it throws, so the refresh below runs in every
        // case. A file that is no template returns false.
        ok = m_doc->LoadFromFile(fileName);
    } catch (const TfrError &e) {
        showFailure(this, e.Message());
    }
    RefreshVariables();
    refreshTabs();
    updateTitle();
    return ok;
}

bool TfrDesignerForm::SaveFile(const QString &fileName)
{
    try {
        m_doc->SaveToFile(fileName);
    } catch (const TfrError &e) {
        showFailure(this, e.Message());
        // A failed save leaves the report modified, so CanClose still treats it as unsaved.
        return false;
    }
    updateTitle();
    return true;
}

void TfrDesignerForm::FileNew()
{
    m_doc->NewReport();
    RefreshVariables();
    refreshTabs();
    updateTitle();
}

void TfrDesignerForm::FileOpen()
{
    // Unsaved changes are settled before the file dialog; an empty name means the dialog was
    // cancelled.
    if (!CanClose())
        return;
    const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("Bericht öffnen"), InitialDir(), kFilter);
    if (!file.isEmpty())
        OpenFile(file);
}

bool TfrDesignerForm::FileSave()
{
    // An untitled report takes the Save As path. The result tells CanClose whether saving
    // happened.
    if (m_doc->FileName().isEmpty())
        return FileSaveAs();
    return SaveFile(m_doc->FileName());
}

bool TfrDesignerForm::FileSaveAs()
{
    QString start = InitialDir();
    // A named report starts the dialog at its own file rather than only its folder.
    if (!m_doc->FileName().isEmpty())
        start = m_doc->FileName();
    QString file = QFileDialog::getSaveFileName(this, QStringLiteral("Bericht speichern unter"), start, kFilter);
    if (file.isEmpty())
        return false;
    // Without a suffix, .frf is added: Liste becomes Liste.frf, while a typed suffix is kept.
    if (QFileInfo(file).suffix().isEmpty())
        file += QStringLiteral(".frf");
    return SaveFile(file);
}

void TfrDesignerForm::PageSetup()
{
    TfrPage *page = m_doc->CurrentPage();
    // Only a confirmed dialog marks the report changed.
    if (page && TfrPageSetupDialog::Execute(*page, this))
        m_doc->NotifyChanged();
}

bool TfrDesignerForm::CanClose()
{
    if (!m_doc->Modified())
        return true;
    QMessageBox box(QMessageBox::Question, QStringLiteral("Berichtsdesigner"),
                    QStringLiteral("Der Bericht wurde geändert.\nÄnderungen speichern?"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, this);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("&Ja"));
    box.button(QMessageBox::No)->setText(QStringLiteral("&Nein"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("&Abbrechen"));
    // Yes returns whether the save worked, so cancelling the save dialog keeps the window open. No
    // discards the changes, and any other answer keeps the window.
    switch (box.exec()) {
    case QMessageBox::Yes:
        return FileSave();
    case QMessageBox::No:
        return true;
    default:
        return false;
    }
}

void TfrDesignerForm::done(int result)
{
    // A hidden window closes without asking. m_closing stays set during QDialog::done, so a nested
    // done call does not ask a second time.
    if (!m_closing && isVisible()) {
        // A refusal returns without calling QDialog::done, so the window stays open.
        if (!CanClose())
            return;
        m_closing = true;
    }
    QDialog::done(result);
    m_closing = false;
}

void TfrDesignerForm::closeEvent(QCloseEvent *event)
{
    // The close box goes through done() like Escape and "Beenden".
    event->ignore();
    // reject() leads to done(), which hides the window only if CanClose agrees.
    reject();
}
