/*
 * The designer window. It builds the actions, menus, toolbars, page tabs, a scrolled page view
 * with rulers, a property panel and a variable tree around a TfrDesignDocument that holds the
 * report, the selection and the undo stack. Most actions forward to the document or to the page.
 * The document's signals then drive the refresh of the title, tabs, enabled states and hint line.
 * Opening, creating and closing go through CanClose, which offers to save a modified report; every
 * way of closing ends in done(). Preview copies the report into a separate report that is fed
 * sample values.
 */
#include "designer/TfrDesignerForm.h"

#include "designer/TfrDesignClipboard.h"
#include "designer/TfrDesignDocument.h"
#include "designer/TfrDesignFunctions.h"
#include "designer/TfrDesignPage.h"
#include "designer/TfrDesignRuler.h"
#include "designer/TfrDesignerSettings.h"
#include "designer/TfrMemoEditDialog.h"
#include "designer/TfrPageSetupDialog.h"
#include "designer/TfrPropertyPanel.h"
#include "kit/ScreenFit.h"
#include "preview/TfrDesignIcons.h"
#include "report/TfrError.h"
#include "report/TfrMemoView.h"
#include "report/TfrPage.h"
#include "report/TfrReport.h"
#include "report/TfrTextTemplate.h"
#include "report/TfrUserDataset.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTabBar>
#include <QToolBar>
#include <QTreeWidget>
#include <QUndoStack>
#include <QVBoxLayout>

namespace {
// File dialog filter for open and save; FileSaveAs adds ".frf" itself when the chosen name has no
// suffix.
const QString kFilter = QStringLiteral("Berichtsvorlagen (*.frf);;Alle Dateien (*)");

// Modal error box, used for the TfrError caught while loading or saving.
void showFailure(QWidget *parent, const QString &message)
{
    QMessageBox::critical(parent, QStringLiteral("Fehler"), message);
}

// Says why nothing was pasted, or which bands were refused; true when
// something went in.
bool showPasted(const std::function<void(const QString &)> &show, const Checked<TfrDesignClipboard::Pasted> &pasted)
{
    // An empty message shows nothing, so a paste in which every band went in stays silent; the
    // return value only says whether anything was pasted.
    const QString &message = pasted ? pasted->Refused : pasted.Reason();
    if (!message.isEmpty())
        show(message);
    return bool(pasted);
}

using TfrDesignIcons::TIcon;
using TAlign = TfrDesignAlignment::TAlign;

// updateActions turns a position in AlignActions back into a TAlign with TAlign(i), so an entry
// moved out of TAlign's order would be enabled by the wrong count rule.
struct AlignEntry {
    TAlign How;
    const char *Text;
    TIcon Icon;
};
// In the order of TAlign.
const AlignEntry kAlignments[] = {
    {TAlign::Left, "Links ausrichten", TIcon::AlignLeft},
    {TAlign::Right, "Rechts ausrichten", TIcon::AlignRight},
    {TAlign::Top, "Oben ausrichten", TIcon::AlignTop},
    {TAlign::Bottom, "Unten ausrichten", TIcon::AlignBottom},
    {TAlign::HorzCenter, "Horizontal zentrieren", TIcon::AlignHorzCenter},
    {TAlign::VertCenter, "Vertikal zentrieren", TIcon::AlignVertCenter},
    {TAlign::SameWidth, "Gleiche Breite", TIcon::SameWidth},
    {TAlign::SameHeight, "Gleiche Höhe", TIcon::SameHeight},
    {TAlign::SpreadHorz, "Waagerecht gleichmäßig verteilen", TIcon::SpreadHorz},
    {TAlign::SpreadVert, "Senkrecht gleichmäßig verteilen", TIcon::SpreadVert},
};

// Sample values of the preview: "Titel 2" for [Titel] in the second record.
QVariant nameAndRecord(int record, const QString &name)
{
    // The record number counts from zero, hence the +1 in the text.
    return QStringLiteral("%1 %2").arg(name).arg(record + 1);
}
}

// The document must exist before buildActions, which connects to its undo stack, and m_page only
// exists after buildWindow, so the page's signals are connected after both.
TfrDesignerForm::TfrDesignerForm(TfrReport *report, QWidget *parent)
    : QDialog(parent, Qt::Window), m_report(report)
{
    setObjectName(QStringLiteral("frDesignerForm"));
    m_doc = new TfrDesignDocument(report, this);
    m_settings = std::make_unique<TfrDesignerSettings>();
    // Defaults that a caller may replace, for example in DesignReport's setUp, before the window
    // is shown.
    SampleValue = nameAndRecord;
    ShowMessage = [this](const QString &message) {
        QMessageBox::information(this, QStringLiteral("Berichtsdesigner"), message);
    };
    buildActions();
    buildWindow();
    connect(m_doc, &TfrDesignDocument::FileChanged, this, &TfrDesignerForm::updateTitle);
    connect(m_doc, &TfrDesignDocument::PageChanged, this, &TfrDesignerForm::refreshTabs);
    connect(m_doc, &TfrDesignDocument::SelectionChanged, this, &TfrDesignerForm::updateActions);
    // The lambda calls ShowMessage when the signal arrives, so a handler assigned after
    // construction is the one used.
    connect(m_doc, &TfrDesignDocument::Refused, this, [this](const QString &message) { ShowMessage(message); });
    connect(m_page, &TfrDesignPage::ToolChanged, this, &TfrDesignerForm::syncTools);
    connect(m_page, &TfrDesignPage::ObjectActivated, this, [this](TfrView *v) { EditMemoText(v); });
    connect(m_page, &TfrDesignPage::ContextMenuWanted, this, &TfrDesignerForm::showContextMenu);
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &TfrDesignerForm::updateActions);
    // One initial fill for the report passed in; after this, the connections above keep these
    // parts current.
    RefreshVariables();
    refreshTabs();
    refreshRecent();
    updateTitle();
    updateActions();
    resize(1180, 800);
}

TfrDesignerForm::~TfrDesignerForm()
{
    // A field of the property panel still being edited commits on losing the
    // focus; let it do so while the window is whole, then stop listening, as
    // hiding the dialog in its base destructor moves the focus again.
    if (QWidget *field = focusWidget())
        field->clearFocus();
    // Each of these objects sends signals to slots of this form, and the application clipboard
    // outlives it; cutting them here keeps a signal sent during teardown from reaching a partly
    // destroyed form.
    for (QObject *source : std::initializer_list<QObject *>{m_doc, m_doc->UndoStack(), m_page, QGuiApplication::clipboard()})
        disconnect(source, nullptr, this, nullptr);
}

// An empty function hides both the action and the help menu, so help is only offered while a
// handler is set.
void TfrDesignerForm::SetHelp(std::function<void()> showHelp)
{
    // Removes every earlier handler on the action, so calling SetHelp again replaces the handler
    // instead of adding a second one.
    disconnect(ActionHelp, &QAction::triggered, this, nullptr);
    const bool offered = bool(showHelp);
    if (offered)
        connect(ActionHelp, &QAction::triggered, this, std::move(showHelp));
    ActionHelp->setVisible(offered);
    m_helpMenu->menuAction()->setVisible(offered);
}

// Runs a modal designer on the report and returns exec()'s result. setUp runs before the window is
// fitted and shown, so hooks such as SetHelp, SampleValue or SetSettingsFile take effect from the
// start.
int TfrDesignerForm::DesignReport(TfrReport *report, QWidget *parent,
                                  const std::function<void(TfrDesignerForm &)> &setUp)
{
    // A report without pages gets one, so the designer opens with a page to show.
    if (report->PageCount() == 0)
        report->AddPage();
    TfrDesignerForm form(report, parent);
    if (setUp)
        setUp(form);
    FitOntoScreen(&form);
    return form.exec();
}

void TfrDesignerForm::buildActions()
{
    // Builds an action with an icon. Without an explicit tip, the tooltip is the text with '&' and
    // "..." removed. A shortcut adds its native name, for example "&Rückgängig" with the undo key
    // becomes "Rückgängig (Ctrl+Z)" where that is the platform's key.
    auto make = [this](const QString &text, TIcon icon, const QKeySequence &key = QKeySequence(),
                       const QString &tip = QString()) {
        auto *a = new QAction(TfrDesignIcons::Icon(icon), text, this);
        if (!key.isEmpty())
            a->setShortcut(key);
        QString tooltip = tip.isEmpty() ? QString(text).remove(QLatin1Char('&')).remove(QStringLiteral("...")) : tip;
        if (!key.isEmpty())
            tooltip += QStringLiteral(" (%1)").arg(key.toString(QKeySequence::NativeText));
        a->setToolTip(tooltip);
        return a;
    };
    // Actions for menus only: no icon and no tooltip of their own.
    auto plain = [this](const QString &text, const QKeySequence &key = QKeySequence()) {
        auto *a = new QAction(text, this);
        a->setShortcut(key);
        return a;
    };
    ActionNew = make(QStringLiteral("&Neu"), TIcon::New, QKeySequence::New, QStringLiteral("Neuer Bericht"));
    ActionOpen = make(QStringLiteral("Ö&ffnen..."), TIcon::Open, QKeySequence::Open, QStringLiteral("Bericht öffnen"));
    ActionSave = make(QStringLiteral("&Speichern"), TIcon::Save, QKeySequence::Save, QStringLiteral("Bericht speichern"));
    ActionSaveAs = plain(QStringLiteral("Speichern &unter..."), QKeySequence(QStringLiteral("Ctrl+Shift+S")));
    ActionPageSetup = plain(QStringLiteral("Seite &einrichten..."));
    ActionPreview = make(QStringLiteral("Vor&schau"), TIcon::Preview, QKeySequence(QStringLiteral("Ctrl+P")),
                         QStringLiteral("Vorschau mit Beispieldaten"));
    ActionExit = plain(QStringLiteral("&Beenden"), QKeySequence(QStringLiteral("Ctrl+Q")));
    ActionUndo = make(QStringLiteral("&Rückgängig"), TIcon::Undo, QKeySequence::Undo);
    ActionRedo = make(QStringLiteral("&Wiederholen"), TIcon::Redo, QKeySequence(QStringLiteral("Ctrl+Y")));
    ActionCut = make(QStringLiteral("&Ausschneiden"), TIcon::Cut, QKeySequence::Cut);
    ActionCopy = make(QStringLiteral("&Kopieren"), TIcon::Copy, QKeySequence::Copy);
    ActionPaste = make(QStringLiteral("E&infügen"), TIcon::Paste, QKeySequence::Paste);
    ActionDuplicate = plain(QStringLiteral("&Duplizieren"), QKeySequence(QStringLiteral("Ctrl+D")));
    ActionDelete = make(QStringLiteral("&Löschen"), TIcon::Delete, QKeySequence::Delete);
    ActionSelectAll = plain(QStringLiteral("Alles &markieren"), QKeySequence::SelectAll);
    ActionEditText = plain(QStringLiteral("&Text bearbeiten..."), QKeySequence(QStringLiteral("F2")));
    ActionToFront = make(QStringLiteral("In den &Vordergrund"), TIcon::ToFront, QKeySequence(QStringLiteral("Ctrl+]")));
    ActionToBack = make(QStringLiteral("In den &Hintergrund"), TIcon::ToBack, QKeySequence(QStringLiteral("Ctrl+[")));
    ActionAddPage = plain(QStringLiteral("Seite &hinzufügen"));
    ActionDeletePage = plain(QStringLiteral("Seite l&öschen"));
    ActionToolSelect = make(QStringLiteral("&Auswahl"), TIcon::Select, {}, QStringLiteral("Auswählen und verschieben"));
    ActionToolMemo = make(QStringLiteral("&Textfeld"), TIcon::Memo, {}, QStringLiteral("Textfeld zeichnen"));
    ActionToolPicture = make(QStringLiteral("&Bild"), TIcon::Picture, {}, QStringLiteral("Bild zeichnen"));
    ActionToolLine = make(QStringLiteral("&Linie"), TIcon::Line, {}, QStringLiteral("Linie zeichnen"));
    ActionToolShape = make(QStringLiteral("&Form"), TIcon::Shape, {},
                           QStringLiteral("Rechteck, abgerundetes Rechteck oder Ellipse zeichnen"));
    ActionSortBands = make(QStringLiteral("Bänder in &Druckreihenfolge"), TIcon::Band, {},
                           QStringLiteral("Bänder in die Reihenfolge bringen, in der sie gedruckt werden"));
    ActionZoomIn = make(QStringLiteral("Vergrößern"), TIcon::ZoomIn, QKeySequence::ZoomIn);
    ActionZoomOut = make(QStringLiteral("Verkleinern"), TIcon::ZoomOut, QKeySequence::ZoomOut);
    // Hidden until SetHelp installs a handler. It is added to the form so that its shortcut
    // belongs to the window, not just to the menu.
    ActionHelp = plain(QStringLiteral("&Hilfe"), QKeySequence::HelpContents);
    ActionHelp->setVisible(false);
    addAction(ActionHelp);
    // Delete acts on the page only: on a check box of the property panel it
    // would remove the object being edited. The text fields take the other
    // editing keys for themselves while they have the focus.
    ActionDelete->setShortcutContext(Qt::WidgetShortcut);
    // Adding these to the form lets their shortcuts act from any child widget. Delete is left out:
    // it is given to the page in buildPageArea.
    for (QAction *a : {ActionUndo, ActionRedo, ActionCut, ActionCopy, ActionPaste, ActionDuplicate, ActionSelectAll,
                       ActionEditText, ActionToFront, ActionToBack, ActionPreview, ActionSaveAs, ActionExit})
        addAction(a);

    // A QActionGroup is exclusive by default, so checking one drawing tool unchecks the previous
    // one.
    m_toolGroup = new QActionGroup(this);
    for (QAction *a : {ActionToolSelect, ActionToolMemo, ActionToolPicture, ActionToolLine, ActionToolShape}) {
        a->setCheckable(true);
        m_toolGroup->addAction(a);
    }
    ActionToolSelect->setChecked(true);

    // New asks about unsaved changes here; Open asks inside FileOpen, and the recent-file actions
    // ask in their own lambdas.
    connect(ActionNew, &QAction::triggered, this, [this] {
        if (CanClose())
            FileNew();
    });
    connect(ActionOpen, &QAction::triggered, this, &TfrDesignerForm::FileOpen);
    connect(ActionSave, &QAction::triggered, this, &TfrDesignerForm::FileSave);
    connect(ActionSaveAs, &QAction::triggered, this, &TfrDesignerForm::FileSaveAs);
    connect(ActionPageSetup, &QAction::triggered, this, &TfrDesignerForm::PageSetup);
    connect(ActionPreview, &QAction::triggered, this, &TfrDesignerForm::Preview);
    // close() arrives in closeEvent, which routes it through reject() and done(), so Exit also
    // gets the save question.
    connect(ActionExit, &QAction::triggered, this, &QDialog::close);
    connect(ActionUndo, &QAction::triggered, this, [this] { m_doc->Undo(); });
    connect(ActionRedo, &QAction::triggered, this, [this] { m_doc->Redo(); });
    connect(ActionCut, &QAction::triggered, this, &TfrDesignerForm::Cut);
    connect(ActionCopy, &QAction::triggered, this, &TfrDesignerForm::Copy);
    connect(ActionPaste, &QAction::triggered, this, &TfrDesignerForm::Paste);
    connect(ActionDuplicate, &QAction::triggered, this, &TfrDesignerForm::Duplicate);
    connect(ActionDelete, &QAction::triggered, this, [this] { m_doc->DeleteSelection(); });
    connect(ActionSelectAll, &QAction::triggered, this, [this] { m_doc->SelectAll(); });
    // EditMemoText does nothing for no selection or a selected object that is not a memo.
    connect(ActionEditText, &QAction::triggered, this, [this] { EditMemoText(m_doc->SelectedObject()); });
    connect(ActionToFront, &QAction::triggered, this, [this] { m_doc->BringToFront(); });
    connect(ActionToBack, &QAction::triggered, this, [this] { m_doc->SendToBack(); });
    connect(ActionAddPage, &QAction::triggered, this, [this] { m_doc->AddPage(); });
    connect(ActionDeletePage, &QAction::triggered, this, [this] { m_doc->DeletePage(); });
    connect(ActionToolSelect, &QAction::triggered, this, [this] { m_page->SetTool(TfrDesignPage::TTool::Select); });
    connect(ActionToolMemo, &QAction::triggered, this, [this] { m_page->SetTool(TfrDesignPage::TTool::Memo); });
    connect(ActionToolPicture, &QAction::triggered, this,
            [this] { m_page->SetTool(TfrDesignPage::TTool::Picture); });
    connect(ActionToolLine, &QAction::triggered, this, [this] { m_page->SetTool(TfrDesignPage::TTool::Line); });
    connect(ActionToolShape, &QAction::triggered, this, [this] { m_page->SetTool(TfrDesignPage::TTool::Shape); });
    connect(ActionSortBands, &QAction::triggered, this, [this] { m_doc->SortBands(); });
    // Zoom moves in steps of 25 in either direction; any lower or upper bound is left to SetZoom.
    connect(ActionZoomIn, &QAction::triggered, this, [this] { m_page->SetZoom(m_page->Zoom() + 25); });
    connect(ActionZoomOut, &QAction::triggered, this, [this] { m_page->SetZoom(m_page->Zoom() - 25); });

    // The menu names the step that would be undone: "Rückgängig: Verschieben".
    QUndoStack *undo = m_doc->UndoStack();
    connect(undo, &QUndoStack::undoTextChanged, this, [this](const QString &text) {
        ActionUndo->setText(text.isEmpty() ? QStringLiteral("&Rückgängig") : QStringLiteral("&Rückgängig: %1").arg(text));
    });
    connect(undo, &QUndoStack::redoTextChanged, this, [this](const QString &text) {
        ActionRedo->setText(text.isEmpty() ? QStringLiteral("&Wiederholen")
                                           : QStringLiteral("&Wiederholen: %1").arg(text));
    });
    // updateActions also enables Undo while the document is modified with an empty stack;
    // whichever of the two runs last decides the state.
    connect(undo, &QUndoStack::canUndoChanged, ActionUndo, &QAction::setEnabled);
    connect(undo, &QUndoStack::canRedoChanged, ActionRedo, &QAction::setEnabled);
    connect(m_doc, &TfrDesignDocument::Changed, this, &TfrDesignerForm::updateActions);
    // Built here so that buildWindow can place AlignActions in the menus and the layout toolbar.
    buildAlignActions();
}

// Appends one action per table entry in table order, so AlignActions[i] performs TAlign(i).
void TfrDesignerForm::buildAlignActions()
{
    for (const AlignEntry &e : kAlignments) {
        auto *a = new QAction(TfrDesignIcons::Icon(e.Icon), QString::fromUtf8(e.Text), this);
        a->setToolTip(QString::fromUtf8(e.Text) + QStringLiteral(" (am zuerst gewählten Objekt)"));
        const TAlign how = e.How;
        // The alignment is captured by value; each action applies it through the document, which
        // aligns to the first selected object as the tooltip says.
        connect(a, &QAction::triggered, this, [this, how] { m_doc->Align(how); });
        AlignActions << a;
    }
}

void TfrDesignerForm::buildWindow()
{
    m_menu = new QMenuBar(this);
    QMenu *file = m_menu->addMenu(QStringLiteral("&Datei"));
    file->addActions({ActionNew, ActionOpen});
    // Left empty here; refreshRecent fills it from the settings and rebuilds it whenever the list
    // changes.
    RecentMenu = file->addMenu(QStringLiteral("&Zuletzt geöffnet"));
    file->addActions({ActionSave, ActionSaveAs});
    file->addSeparator();
    file->addActions({ActionPageSetup, ActionPreview});
    file->addSeparator();
    file->addAction(ActionExit);
    QMenu *edit = m_menu->addMenu(QStringLiteral("&Bearbeiten"));
    edit->addActions({ActionUndo, ActionRedo});
    edit->addSeparator();
    edit->addActions({ActionCut, ActionCopy, ActionPaste, ActionDuplicate, ActionDelete});
    edit->addSeparator();
    edit->addActions({ActionSelectAll, ActionEditText});
    edit->addSeparator();
    edit->addActions({ActionAddPage, ActionDeletePage});
    QMenu *insert = m_menu->addMenu(QStringLiteral("&Einfügen"));
    insert->addActions({ActionToolSelect, ActionToolMemo, ActionToolPicture, ActionToolLine, ActionToolShape});
    QMenu *bands = insert->addMenu(TfrDesignIcons::Icon(TIcon::Band), QStringLiteral("B&and"));
    // The band submenu lists the band types in the order the band rules give for design.
    for (TfrBandType t : TfrDesignBandRules::TypesInDesignOrder()) {
        QAction *a = bands->addAction(TfrDesignDocument::BandCaption(t));
        connect(a, &QAction::triggered, this, [this, t] { m_doc->AddBand(t); });
    }
    QMenu *arrange = m_menu->addMenu(QStringLiteral("&Anordnen"));
    // The first six entries move or centre objects, the remaining four equalise sizes or spread
    // them, hence the separator between the two groups.
    arrange->addActions(AlignActions.mid(0, 6));
    arrange->addSeparator();
    arrange->addActions(AlignActions.mid(6));
    arrange->addSeparator();
    arrange->addActions({ActionToFront, ActionToBack});
    arrange->addSeparator();
    arrange->addAction(ActionSortBands);
    QMenu *view = m_menu->addMenu(QStringLiteral("A&nsicht"));
    view->addActions({ActionZoomIn, ActionZoomOut});
    m_helpMenu = m_menu->addMenu(QStringLiteral("&Hilfe"));
    m_helpMenu->addAction(ActionHelp);
    m_helpMenu->menuAction()->setVisible(false);

    m_tools = new QToolBar(this);
    m_tools->setIconSize(QSize(20, 20));
    m_tools->addActions({ActionNew, ActionOpen, ActionSave, ActionPreview});
    m_tools->addSeparator();
    m_tools->addActions({ActionUndo, ActionRedo});
    m_tools->addSeparator();
    m_tools->addActions({ActionCut, ActionCopy, ActionPaste, ActionDelete});
    m_tools->addSeparator();
    m_tools->addActions({ActionToolSelect, ActionToolMemo, ActionToolPicture, ActionToolLine, ActionToolShape});
    m_tools->addSeparator();
    m_tools->addActions({ActionZoomOut, ActionZoomIn});
    // The layout toolbar takes the row's spare width, so the main toolbar keeps its natural size
    // on the left.
    m_layoutTools = new QToolBar(this);
    m_layoutTools->setIconSize(QSize(20, 20));
    m_layoutTools->addActions(AlignActions);
    m_layoutTools->addSeparator();
    m_layoutTools->addActions({ActionToFront, ActionToBack});
    auto *toolRow = new QWidget;
    auto *tl = new QHBoxLayout(toolRow);
    tl->setContentsMargins(0, 0, 0, 0);
    tl->setSpacing(0);
    tl->addWidget(m_tools);
    tl->addWidget(m_layoutTools, 1);

    m_tabs = new QTabBar(this);
    m_tabs->setExpanding(false);
    // A tab change picks the document's page; refreshTabs blocks the tab bar's signals while it
    // adjusts tabs, so its own changes do not feed back here.
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) { m_doc->SetPageIndex(index); });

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
    // Only items with a parent are variables; variableActivated ignores category headers.
    connect(m_variables, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem *item) { variableActivated(item); });

    auto *side = new QSplitter(Qt::Vertical);
    side->addWidget(inspectorScroll);
    side->addWidget(m_variables);
    // The property panel gets three parts of extra height for each part given to the variable
    // tree.
    side->setStretchFactor(0, 3);
    side->setStretchFactor(1, 1);
    side->setSizes({540, 200});
    side->setMinimumWidth(300);

    auto *centre = new QWidget;
    auto *cl = new QVBoxLayout(centre);
    cl->setContentsMargins(0, 0, 0, 0);
    cl->setSpacing(0);
    cl->addWidget(m_tabs);
    cl->addWidget(buildPageArea(), 1);

    auto *split = new QSplitter(Qt::Horizontal);
    split->addWidget(centre);
    split->addWidget(side);
    split->setStretchFactor(0, 1);
    split->setSizes({840, 340});

    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    // The layout puts the menu bar above all its other items.
    lay->setMenuBar(m_menu);
    lay->addWidget(toolRow);
    lay->addWidget(split, 1);

    // The hint line: what the page shows but the user may not have meant.
    HintLine = new QLabel;
    HintLine->setObjectName(QStringLiteral("HintLine"));
    HintLine->setContentsMargins(6, 3, 6, 3);
    HintLine->setWordWrap(true);
    HintLine->hide();
    lay->addWidget(HintLine);
    // An empty hint hides the label, so the line takes no space while the page has nothing to
    // report.
    const auto showHint = [this] {
        const QString hint = m_page->OverhangHint();
        HintLine->setText(hint);
        HintLine->setVisible(!hint.isEmpty());
    };
    // The hint is recomputed after every change to the document, page switch and selection change.
    for (auto signal : {&TfrDesignDocument::Changed, &TfrDesignDocument::PageChanged, &TfrDesignDocument::SelectionChanged})
        connect(m_doc, signal, HintLine, showHint);
    showHint(); // a report loaded before the window opened
}

QWidget *TfrDesignerForm::buildPageArea()
{
    m_page = new TfrDesignPage(m_doc);
    // Delete has a widget shortcut context, so its key only works while the page itself has the
    // focus.
    m_page->addAction(ActionDelete);
    m_scroll = new QScrollArea;
    m_scroll->setWidget(m_page);
    // The page keeps the size it gives itself for the zoom instead of being stretched to the
    // viewport; it sits centred at the top when smaller.
    m_scroll->setWidgetResizable(false);
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);

    // The rulers read their position and scale from the page; each scroll bar repaints both of
    // them so they follow the scrolled page.
    m_hruler = new TfrDesignRuler(Qt::Horizontal, m_page);
    m_vruler = new TfrDesignRuler(Qt::Vertical, m_page);
    for (QScrollBar *bar : {m_scroll->horizontalScrollBar(), m_scroll->verticalScrollBar()}) {
        connect(bar, &QScrollBar::valueChanged, m_hruler, qOverload<>(&QWidget::update));
        connect(bar, &QScrollBar::valueChanged, m_vruler, qOverload<>(&QWidget::update));
    }
    auto *area = new QWidget;
    auto *grid = new QGridLayout(area);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    // The top-left cell stays empty, so each ruler lines up with the scroll area's edge next to
    // it.
    grid->addWidget(m_hruler, 0, 1);
    grid->addWidget(m_vruler, 1, 0);
    grid->addWidget(m_scroll, 1, 1);
    return area;
}

// Delete, Cut, Copy and Duplicate need selected objects or a selected band; front and back
// ordering needs objects; Edit text needs the single selected object to be a memo.
void TfrDesignerForm::updateActions()
{
    const bool objects = !m_doc->SelectedObjects().isEmpty();
    const bool anything = objects || m_doc->SelectedBand() >= 0;
    ActionDelete->setEnabled(anything);
    ActionCut->setEnabled(anything);
    ActionCopy->setEnabled(anything);
    ActionDuplicate->setEnabled(anything);
    ActionToFront->setEnabled(objects);
    ActionToBack->setEnabled(objects);
    const TfrView *v = m_doc->SelectedObject();
    ActionEditText->setEnabled(v && v->Kind() == TfrViewKind::Memo);
    const int count = int(m_doc->SelectedObjects().size());
    for (int i = 0; i < AlignActions.size(); ++i) {
        const auto how = TAlign(i);
        // Aligning needs at least two objects, spreading three: with two selected, "Links
        // ausrichten" is on and the spread actions are off.
        AlignActions[i]->setEnabled(count >= (how == TAlign::SpreadHorz || how == TAlign::SpreadVert ? 3 : 2));
    }
    // Paste follows the clipboard's content, and the constructor connects clipboard changes here
    // too.
    ActionPaste->setEnabled(TfrDesignClipboard::CanPaste(QGuiApplication::clipboard()->mimeData()));
    ActionUndo->setEnabled(m_doc->UndoStack()->canUndo() || m_doc->Modified());
    ActionRedo->setEnabled(m_doc->UndoStack()->canRedo());
}

// The menu lives only while exec() runs; the band actions created for it are owned by its submenu
// and go with it.
void TfrDesignerForm::showContextMenu(const QPoint &globalPos)
{
    QMenu menu(this);
    if (!m_doc->SelectedObjects().isEmpty()) {
        menu.addAction(ActionEditText);
        menu.addSeparator();
        menu.addActions({ActionCut, ActionCopy, ActionPaste, ActionDuplicate, ActionDelete});
        menu.addSeparator();
        menu.addActions({ActionToFront, ActionToBack});
        // The align submenu appears only for more than one selected object, since every alignment
        // needs at least two.
        if (m_doc->SelectedObjects().size() > 1) {
            QMenu *align = menu.addMenu(QStringLiteral("Ausrichten"));
            align->addActions(AlignActions);
        }
    } else {
        menu.addActions({ActionCut, ActionCopy, ActionPaste, ActionDelete});
        menu.addSeparator();
        QMenu *bands = menu.addMenu(TfrDesignIcons::Icon(TIcon::Band), QStringLiteral("Band einfügen"));
        for (TfrBandType t : TfrDesignBandRules::TypesInDesignOrder()) {
            QAction *a = bands->addAction(TfrDesignDocument::BandCaption(t));
            connect(a, &QAction::triggered, this, [this, t] { m_doc->AddBand(t); });
        }
        menu.addAction(ActionSelectAll);
    }
    menu.exec(globalPos);
}

// Fixed names the report engine fills in itself; they appear both in the variable tree and in the
// memo editor's groups.
QStringList TfrDesignerForm::SystemVariables()
{
    return {QStringLiteral("PAGE#"), QStringLiteral("TOTALPAGES"), QStringLiteral("DATE"), QStringLiteral("TIME"),
            QStringLiteral("LINE#")};
}

// Rebuilds the tree from the report's categories, which change with the loaded report. Report
// categories open expanded; the system category starts collapsed.
void TfrDesignerForm::RefreshVariables()
{
    m_variables->clear();
    for (const QString &category : m_report->VariableCategories()) {
        auto *c = new QTreeWidgetItem(m_variables, {category});
        for (const QString &name : m_report->CategoryVariables(category))
            new QTreeWidgetItem(c, {name});
        c->setExpanded(true);
    }
    auto *system = new QTreeWidgetItem(m_variables, {QStringLiteral("Systemvariablen")});
    for (const QString &name : SystemVariables())
        new QTreeWidgetItem(system, {name});
}

void TfrDesignerForm::variableActivated(QTreeWidgetItem *item)
{
    // Category rows have no parent and insert nothing.
    if (item && item->parent())
        InsertVariable(item->text(0));
}

bool TfrDesignerForm::InsertVariable(const QString &name)
{
    // The property panel gets the first chance, for a field it is editing. Only when it declines
    // does the document insert the variable into the selection.
    return m_inspector->InsertVariable(name) || m_doc->InsertVariable(name);
}

bool TfrDesignerForm::Copy()
{
    // A null result means there was nothing to encode, and the clipboard stays untouched.
    std::unique_ptr<QMimeData> data = TfrDesignClipboard::Encode(*m_doc);
    if (!data)
        return false;
    // The clipboard takes ownership of the mime data, hence release().
    QGuiApplication::clipboard()->setMimeData(data.release());
    return true;
}

bool TfrDesignerForm::Cut()
{
    // The selection is deleted only after the copy succeeded, as one undo step named
    // "Ausschneiden".
    if (!Copy())
        return false;
    m_doc->DeleteSelection(QStringLiteral("Ausschneiden"));
    return true;
}

bool TfrDesignerForm::Paste()
{
    // Messages about refused bands or a failed paste go through ShowMessage.
    return showPasted(ShowMessage, TfrDesignClipboard::Paste(*m_doc, QGuiApplication::clipboard()->mimeData()));
}

bool TfrDesignerForm::Duplicate()
{
    // Objects are duplicated by the document directly.
    if (!m_doc->SelectedObjects().isEmpty())
        return m_doc->Duplicate();
    // A band goes the clipboard's way, under the band rules, but leaves the
    // clipboard as it was.
    const std::unique_ptr<QMimeData> band = TfrDesignClipboard::Encode(*m_doc);
    if (!band)
        return false;
    return showPasted(ShowMessage, TfrDesignClipboard::Paste(*m_doc, band.get(), QStringLiteral("Duplizieren")));
}

// Returns early for no view, a non-memo view or unchanged lines, so no empty undo step is
// recorded. The document is notified of the change before the state is committed to the history.
void TfrDesignerForm::SetMemoText(TfrView *view, const QStringList &lines)
{
    if (!view || view->Kind() != TfrViewKind::Memo || view->Memo == lines)
        return;
    view->Memo = lines;
    m_doc->NotifyChanged();
    m_doc->Commit(QStringLiteral("Text bearbeiten"));
}

// Offers the report's variables by category, then the system variables, then the functions with
// their insert text and help. Returns true only if the dialog was accepted and the view still
// belongs to the report.
bool TfrDesignerForm::EditMemoText(TfrView *view)
{
    if (!view || view->Kind() != TfrViewKind::Memo)
        return false;
    QList<TfrMemoEditDialog::TGroup> groups;
    for (const QString &category : m_report->VariableCategories())
        groups.append({category, m_report->CategoryVariables(category), {}, {}});
    groups.append({QStringLiteral("Systemvariablen"), SystemVariables(), {}, {}});
    TfrMemoEditDialog::TGroup functions{QStringLiteral("Funktionen"), {}, {}, {}};
    for (const TfrDesignFunctions::TEntry &f : TfrDesignFunctions::Entries()) {
        functions.Names << f.Name;
        functions.Inserts << f.Insert;
        functions.Tips << f.Help;
    }
    groups.append(functions);
    const QString name = view->Name;
    // The checker keeps a copy of the view's name, so it never touches the view itself while the
    // dialog runs.
    TfrMemoEditDialog dialog(
        groups, [name](const QStringList &lines) { return TfrTextTemplate::CheckLines(name, lines); }, this);
    dialog.setWindowTitle(QStringLiteral("Text bearbeiten - %1").arg(view->Name));
    dialog.SetLines(view->Memo);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The dialog is modal, but a preview hook may have replaced the report.
    if (m_doc->BandOf(view) < 0)
        return false;
    SetMemoText(view, dialog.Lines());
    return true;
}

bool TfrDesignerForm::PreparePreview(TfrReport &target)
{
    // The preview works on a copy made through the saved data, so preparing it leaves the designed
    // report as it is.
    target.LoadFromData(m_report->SaveToData(), QStringLiteral("Vorschau"));
    target.Title = m_report->Title;
    auto dataset = std::make_shared<TfrUserDataset>();
    dataset->SetRecordCount(SampleRecordCount);
    target.SetDataset(dataset.get());
    // A copy of the hook is taken at this point; a null hook leaves every value as the engine has
    // it.
    const auto sample = SampleValue;
    // The callback holds the dataset's shared pointer, so the dataset lives as long as the
    // callback is installed, and it reports the current record for each value.
    target.SetValuesByName([dataset, sample](const QString &name, QVariant &value) {
        if (sample)
            value = sample(dataset->RecNo(), name);
    });
    const bool ok = target.PrepareReport();
    // The report was given only a raw pointer to the dataset, which dies with this function, so
    // both links are cleared before returning.
    target.SetDataset(nullptr);
    target.SetValuesByName(nullptr);
    return ok;
}

void TfrDesignerForm::Preview()
{
    TfrReport preview;
    // Errors of the preview go to the same error box as the designed report's.
    preview.SetErrorBox(m_report->ErrorBox());
    if (PreparePreview(preview))
        preview.ShowPreparedReport();
}

void TfrDesignerForm::SetSettingsFile(const QString &fileName)
{
    // Replaces the settings object, and with it the recent-file list, which is then rebuilt from
    // the new file.
    m_settings = std::make_unique<TfrDesignerSettings>(fileName);
    refreshRecent();
}

void TfrDesignerForm::refreshRecent()
{
    RecentMenu->clear();
    const QStringList files = m_settings->RecentFiles();
    for (int i = 0; i < files.size(); ++i) {
        const QString file = files[i];
        // Position 0 with "Rechnung.frf" gives "&1 Rechnung.frf": the number doubles as the
        // keyboard mnemonic, and the tooltip shows the full path.
        QAction *a = RecentMenu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(QFileInfo(file).fileName()));
        a->setToolTip(QDir::toNativeSeparators(file));
        a->setStatusTip(a->toolTip());
        connect(a, &QAction::triggered, this, [this, file] {
            // A vanished file is taken out of the list and the menu is rebuilt, instead of
            // attempting to load it.
            if (!QFileInfo::exists(file)) {
                ShowMessage(QStringLiteral("Die Datei \"%1\" gibt es nicht mehr; sie wird aus der Liste genommen.")
                                .arg(QDir::toNativeSeparators(file)));
                m_settings->RemoveRecentFile(file);
                refreshRecent();
                return;
            }
            // Unsaved changes are asked about before the file replaces the report.
            if (CanClose())
                OpenFile(file);
        });
    }
    // An empty list leaves the submenu disabled, not merely empty.
    RecentMenu->setEnabled(!files.isEmpty());
}

void TfrDesignerForm::updateTitle()
{
    const QString name = m_doc->FileName().isEmpty() ? QStringLiteral("Neuer Bericht")
                                                     : QFileInfo(m_doc->FileName()).fileName();
    // For example "Berichtsdesigner - Rechnung.frf *" while modified, or "Berichtsdesigner - Neuer
    // Bericht" without a file name.
    setWindowTitle(QStringLiteral("Berichtsdesigner - %1%2").arg(name, m_doc->Modified() ? QStringLiteral(" *")
                                                                                         : QString()));
}

void TfrDesignerForm::refreshTabs()
{
    // Adding, removing or re-selecting tabs would emit currentChanged and call SetPageIndex with
    // intermediate indexes.
    const QSignalBlocker block(m_tabs);
    // Tabs are named by position, so removing from the end keeps "Seite n" on tab n after any page
    // is deleted.
    while (m_tabs->count() > m_report->PageCount())
        m_tabs->removeTab(m_tabs->count() - 1);
    while (m_tabs->count() < m_report->PageCount())
        m_tabs->addTab(QStringLiteral("Seite %1").arg(m_tabs->count() + 1));
    m_tabs->setCurrentIndex(m_doc->PageIndex());
    // The last remaining page cannot be deleted.
    ActionDeletePage->setEnabled(m_report->PageCount() > 1);
}

void TfrDesignerForm::syncTools()
{
    // Keeps the checked tool action in step whenever the page reports that its tool changed.
    switch (m_page->Tool()) {
    case TfrDesignPage::TTool::Select: ActionToolSelect->setChecked(true); break;
    case TfrDesignPage::TTool::Memo: ActionToolMemo->setChecked(true); break;
    case TfrDesignPage::TTool::Picture: ActionToolPicture->setChecked(true); break;
    case TfrDesignPage::TTool::Line: ActionToolLine->setChecked(true); break;
    case TfrDesignPage::TTool::Shape: ActionToolShape->setChecked(true); break;
    }
}

// Starts from the current file's folder, otherwise the report's design folder if it exists as a
// directory. Otherwise it returns an empty string, leaving the file dialog to its own default.
QString TfrDesignerForm::InitialDir() const
{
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
        // A TfrError is reported here; a plain false result shows no message from this method.
        ok = m_doc->LoadFromFile(fileName);
    } catch (const TfrError &e) {
        showFailure(this, e.Message());
    }
    // Only a successful load enters the recent-file list.
    if (ok) {
        m_settings->AddRecentFile(fileName);
        refreshRecent();
    }
    // Refreshed whether or not the load succeeded, so these parts match whatever the report now
    // holds.
    RefreshVariables();
    refreshTabs();
    updateTitle();
    return ok;
}

bool TfrDesignerForm::SaveFile(const QString &fileName)
{
    try {
        // After a thrown error the file name, the title and the recent list stay as they were.
        m_doc->SaveToFile(fileName);
    } catch (const TfrError &e) {
        showFailure(this, e.Message());
        return false;
    }
    m_settings->AddRecentFile(fileName);
    refreshRecent();
    updateTitle();
    return true;
}

// Asks nothing itself; the New action calls CanClose first.
void TfrDesignerForm::FileNew()
{
    m_doc->NewReport();
    RefreshVariables();
    refreshTabs();
    updateTitle();
}

void TfrDesignerForm::FileOpen()
{
    // Asks before the file dialog; cancelling the dialog keeps the current report.
    if (!CanClose())
        return;
    const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("Bericht öffnen"), InitialDir(), kFilter);
    if (!file.isEmpty())
        OpenFile(file);
}

bool TfrDesignerForm::FileSave()
{
    // An unnamed report goes through Save As.
    if (m_doc->FileName().isEmpty())
        return FileSaveAs();
    return SaveFile(m_doc->FileName());
}

bool TfrDesignerForm::FileSaveAs()
{
    QString start = InitialDir();
    // An existing file name pre-fills the dialog with the whole path, not just its folder.
    if (!m_doc->FileName().isEmpty())
        start = m_doc->FileName();
    QString file = QFileDialog::getSaveFileName(this, QStringLiteral("Bericht speichern unter"), start, kFilter);
    if (file.isEmpty())
        return false;
    // Only a missing suffix is completed: "Rechnung" becomes "Rechnung.frf", while "Rechnung.txt"
    // stays as it is.
    if (QFileInfo(file).suffix().isEmpty())
        file += QStringLiteral(".frf");
    return SaveFile(file);
}

void TfrDesignerForm::PageSetup()
{
    TfrPage *page = m_doc->CurrentPage();
    // Changes are recorded as an undo step only when the dialog reports success.
    if (page && TfrPageSetupDialog::Execute(*page, this)) {
        m_doc->NotifyChanged();
        m_doc->Commit(QStringLiteral("Seite einrichten"));
    }
}

// Returns true when there is nothing to save or the user chose not to save. Yes returns FileSave's
// result, so a cancelled Save As or a failed save keeps the window open. Cancel and Escape return
// false.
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
    // The question is asked only while the window is visible and not already closing; m_closing
    // stays set during QDialog::done, so a nested done() from that step passes straight through.
    if (!m_closing && isVisible()) {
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
    reject();
}
