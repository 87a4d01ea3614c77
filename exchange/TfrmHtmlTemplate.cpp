/*
 * Edits the two HTML export templates, the overview ("Gesamt") and the detail template, each on
 * its own tab with a QScintilla editor and a colour table beside it. Each template has its own
 * TFileManager, and all four manager callbacks lead to TemplateNew, TemplateOpen or TemplateSave,
 * which use TemplateOf and ColorTableOf to pick the template string and colour table of the
 * calling manager. Toolbar actions, placeholder insertion and search work on whichever tab is
 * current, through ActiveTemplateManager and ActiveTemplateEditor. Typing in an editor marks the
 * current tab's manager as modified, and saving first copies both editors into FullTemplate and
 * DetailTemplate. Errors and questions go to the box set by SetMessageBox, else the program's
 * message box, else a local TfrmMessage.
 */
#include "exchange/TfrmHtmlTemplate.h"

#include "core/AppDir.h"
#include "core/Exception.h"
#include "core/FieldTables.h"
#include "core/AnsiLoss.h"
#include "core/IMessageBox.h"
#include "core/TFileManager.h"
#include "core/TSettings.h"
#include "exchange/HtmlColorTable.h"
#include "exchange/HtmlExport.h"
#include "kit/TQtFileDialog.h"
#include "kit/TfrmMessage.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QIcon>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>
#include <Qsci/qscilexerhtml.h>
#include <Qsci/qsciscintilla.h>

namespace {

// Filter in "description|patterns" form, set on every open and save dialog by prepareDialog.
const QString TemplateFilter = QStringLiteral("HTML Files (*.html, *.htm)|*.html;*.htm");
// First combo entry and the combo's tooltip; cbPlatzhalterChange never inserts it and returns the
// combo to it after each pick.
const QString PickPlaceholder = QStringLiteral("Platzhalter setzen");
// Index into the settings' Folders array read by templatesFolder.
constexpr int TemplatesFolder = 3;

// The TypeWriter hint lets Qt fall back to another fixed-pitch font when Courier New is not
// installed.
QFont editorFont()
{
    QFont font(QStringLiteral("Courier New"), 10);
    font.setStyleHint(QFont::TypeWriter);
    return font;
}

// The font is set on the lexer as well as on the editor, because the lexer's styles decide how
// text is drawn. The lexer is parented to the editor, so it is freed with it. Margin 0 shows line
// numbers and is sized to fit five digits. Lines are not wrapped, and new lines are written as
// CRLF.
QsciScintilla *makeEditor(const char *name)
{
    auto *editor = new QsciScintilla;
    editor->setObjectName(QLatin1String(name));
    editor->setUtf8(true);
    auto *lexer = new QsciLexerHTML(editor);
    lexer->setDefaultFont(editorFont());
    lexer->setFont(editorFont());
    editor->setLexer(lexer);
    editor->setFont(editorFont());
    editor->setMarginsFont(editorFont());
    editor->setMarginLineNumbers(0, true);
    editor->setMarginWidth(0, QStringLiteral("00000"));
    editor->setTabWidth(4);
    editor->setWrapMode(QsciScintilla::WrapNone);
    editor->setEolMode(QsciScintilla::EolWindows);
    return editor;
}

// SP_CustomBase serves as the "no icon" default; only other values get a standard style icon.
QAction *makeAction(QObject *parent, const char *name, const QString &caption, const QString &hint,
                    QStyle::StandardPixmap icon = QStyle::SP_CustomBase)
{
    auto *action = new QAction(caption, parent);
    action->setObjectName(QLatin1String(name));
    action->setToolTip(hint);
    action->setStatusTip(hint);
    if (icon != QStyle::SP_CustomBase)
        action->setIcon(QApplication::style()->standardIcon(icon));
    // Without an icon the tool button shows the caption.
    return action;
}

// Returns null when no settings object exists, and callers must handle that.
TFolder *templatesFolder()
{
    TSettings *s = Settings();
    return s ? &s->Folders[TemplatesFolder] : nullptr;
}

// Without settings the dialogs start in the application directory.
QString templatesPath()
{
    TFolder *folder = templatesFolder();
    return folder ? folder->GetPath() : AppDir();
}

// Every template dialog shows HTML files and starts in the templates folder.
void prepareDialog(IFileDialog *dialog)
{
    // A manager without a dialog hands over null, and then nothing is prepared.
    if (!dialog)
        return;
    dialog->Filter = TemplateFilter;
    dialog->DefaultExt = QStringLiteral("html");
    dialog->InitialDir = templatesPath();
}

} // namespace

TfrmHtmlTemplate::TfrmHtmlTemplate(QWidget *parent) : QWidget(parent)
{
    // Default picker: a cancelled QColorDialog gives an invalid colour, so the input colour stays
    // unchanged and false is returned. The member can be replaced, for example by a picker that
    // needs no user.
    ColorPicker = [this](QColor &color) {
        const QColor chosen = QColorDialog::getColor(color, this);
        if (!chosen.isValid())
            return false;
        color = chosen;
        return true;
    };

    // buildToolbar must run before the toolbar is added to this panel.
    Panel1 = new QWidget;
    Panel1->setObjectName(QStringLiteral("Panel1"));
    buildToolbar();
    auto *panelLayout = new QHBoxLayout(Panel1);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->addWidget(TBToolbar1);

    pgcHTMLExport = new QTabWidget;
    pgcHTMLExport->setObjectName(QStringLiteral("pgcHTMLExport"));
    // buildPage fills the editor, panel and table members through its reference parameters, so
    // they exist once it returns.
    tsGesamt = buildPage(amGesamt, tbxColorSetupFull, ValueListEditorFull, "amGesamt", "tbxColorSetupFull",
                         "ValueListEditorFull");
    tsGesamt->setObjectName(QStringLiteral("tsGesamt"));
    tsDetail = buildPage(amDetail, tbxColorSetupDetail, ValueListEditorDetail, "amDetail",
                         "tbxColorSetupDetail", "ValueListEditorDetail");
    tsDetail->setObjectName(QStringLiteral("tsDetail"));
    pgcHTMLExport->addTab(tsGesamt, QStringLiteral("Gesamt"));
    pgcHTMLExport->addTab(tsDetail, QStringLiteral("Detail"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(5);
    layout->addWidget(Panel1);
    layout->addWidget(pgcHTMLExport, 1);

    // SetGutterColor needs both editors, so it runs after both pages are built; the button colour
    // is only the starting value.
    buildFindDialog();
    SetGutterColor(palette().color(QPalette::Button));

    // The text signals are connected only after the pages are built. The managers are created
    // after this, so no early text change can reach a manager that is still null.
    connect(amGesamt, &QsciScintilla::textChanged, this, &TfrmHtmlTemplate::amGesamtChange);
    connect(amDetail, &QsciScintilla::textChanged, this, &TfrmHtmlTemplate::amDetailChange);
    connect(ValueListEditorFull, &HtmlColorTable::EditButtonClick, this,
            &TfrmHtmlTemplate::ValueListEditorFullEditButtonClick);
    connect(ValueListEditorDetail, &HtmlColorTable::EditButtonClick, this,
            &TfrmHtmlTemplate::ValueListEditorDetailEditButtonClick);

    // Both managers are children of this widget and are freed with it. They are created last
    // because their callbacks use the editors and colour tables.
    FullTemplateManager = new TFileManager(this);
    FullTemplateManager->setObjectName(QStringLiteral("FullTemplateManager"));
    InitTemplateManager(FullTemplateManager);
    DetailTemplateManager = new TFileManager(this);
    DetailTemplateManager->setObjectName(QStringLiteral("DetailTemplateManager"));
    InitTemplateManager(DetailTemplateManager);
    // Starting on the Gesamt tab makes FullTemplateManager the active manager.
    pgcHTMLExport->setCurrentWidget(tsGesamt);
}

TfrmHtmlTemplate::~TfrmHtmlTemplate() = default;

void TfrmHtmlTemplate::buildToolbar()
{
    TBToolbar1 = new QToolBar;
    TBToolbar1->setObjectName(QStringLiteral("TBToolbar1"));
    TBToolbar1->setToolButtonStyle(Qt::ToolButtonIconOnly);
    TBToolbar1->setIconSize(QSize(16, 16));

    ActionFileNew = makeAction(this, "ActionFileNew", QStringLiteral("Neu"), QStringLiteral("neues Template"),
                               QStyle::SP_FileIcon);
    ActionFileOpen = makeAction(this, "ActionFileOpen", QStringLiteral("Öffnen"), QStringLiteral("Template öffnen"),
                                QStyle::SP_DialogOpenButton);
    ActionFileSave = makeAction(this, "ActionFileSave", QStringLiteral("Sichern"),
                                QStringLiteral("Template sichern"), QStyle::SP_DialogSaveButton);
    ActionFileSaveAs = makeAction(this, "ActionFileSaveAs", QStringLiteral("Sichern als"),
                                  QStringLiteral("Template sichern als"));
    ActionEditCut = makeAction(this, "ActionEditCut", QStringLiteral("Cut"), QStringLiteral("ausschneiden"));
    ActionEditCopy = makeAction(this, "ActionEditCopy", QStringLiteral("Copy"), QStringLiteral("kopieren"));
    ActionEditPaste = makeAction(this, "ActionEditPaste", QStringLiteral("Paste"), QStringLiteral("einfügen"));
    ActionEditUndo = makeAction(this, "ActionEditUndo", QStringLiteral("Undo"), QStringLiteral("rückgängig machen"),
                                QStyle::SP_ArrowBack);
    ActionEditRedo = makeAction(this, "ActionEditRedo", QStringLiteral("Redo"), QStringLiteral("wiederherstellen"),
                                QStyle::SP_ArrowForward);
    ActionEditFind = makeAction(this, "ActionEditFind", QStringLiteral("Find"), QStringLiteral("finden"),
                                QStyle::SP_FileDialogContentsView);
    ActionColorShowHide = makeAction(this, "ActionColorShowHide", QString(),
                                     QStringLiteral("zeige/verberge die Farbtabelle"),
                                     QStyle::SP_FileDialogDetailedView);

    // Cut, copy and paste take icons from the desktop theme; where the theme has none the icon is
    // empty and the button shows the caption.
    ActionEditCut->setIcon(QIcon::fromTheme(QStringLiteral("edit-cut")));
    ActionEditCopy->setIcon(QIcon::fromTheme(QStringLiteral("edit-copy")));
    ActionEditPaste->setIcon(QIcon::fromTheme(QStringLiteral("edit-paste")));

    cbPlatzhalter = new QComboBox;
    cbPlatzhalter->setObjectName(QStringLiteral("cbPlatzhalter"));
    cbPlatzhalter->addItems(PlaceholderEntries());
    cbPlatzhalter->setFixedWidth(200);
    cbPlatzhalter->setMaxVisibleItems(25);
    cbPlatzhalter->setToolTip(PickPlaceholder);

    TBToolbar1->addAction(ActionFileNew);
    TBToolbar1->addAction(ActionFileOpen);
    TBToolbar1->addAction(ActionFileSave);
    TBToolbar1->addAction(ActionFileSaveAs);
    TBToolbar1->addSeparator();
    TBToolbar1->addWidget(cbPlatzhalter);
    TBToolbar1->addSeparator();
    // Undo and redo keep their style icons from makeAction.
    for (QAction *a : {ActionEditCut, ActionEditCopy, ActionEditPaste, ActionEditUndo, ActionEditRedo})
        TBToolbar1->addAction(a);
    TBToolbar1->addSeparator();
    TBToolbar1->addAction(ActionEditFind);
    TBToolbar1->addAction(ActionColorShowHide);

    connect(ActionFileNew, &QAction::triggered, this, &TfrmHtmlTemplate::ActionFileNewExecute);
    connect(ActionFileOpen, &QAction::triggered, this, &TfrmHtmlTemplate::ActionFileOpenExecute);
    connect(ActionFileSave, &QAction::triggered, this, &TfrmHtmlTemplate::ActionFileSaveExecute);
    connect(ActionFileSaveAs, &QAction::triggered, this, &TfrmHtmlTemplate::ActionFileSaveAsExecute);
    // Each edit action looks up the current tab's editor when it fires, so one action serves both
    // editors.
    connect(ActionEditCut, &QAction::triggered, this, [this] { ActiveTemplateEditor()->cut(); });
    connect(ActionEditCopy, &QAction::triggered, this, [this] { ActiveTemplateEditor()->copy(); });
    connect(ActionEditPaste, &QAction::triggered, this, [this] { ActiveTemplateEditor()->paste(); });
    connect(ActionEditUndo, &QAction::triggered, this, [this] { ActiveTemplateEditor()->undo(); });
    connect(ActionEditRedo, &QAction::triggered, this, [this] { ActiveTemplateEditor()->redo(); });
    connect(ActionEditFind, &QAction::triggered, this, &TfrmHtmlTemplate::ActionEditFindExecute);
    connect(ActionColorShowHide, &QAction::triggered, this, &TfrmHtmlTemplate::ActionColorShowHideExecute);
    // activated fires only on a user choice, even when the same entry is picked again. The
    // handler's setCurrentIndex(0) therefore does not trigger it a second time.
    connect(cbPlatzhalter, &QComboBox::activated, this, &TfrmHtmlTemplate::cbPlatzhalterChange);
}

// Builds one tab with the editor on the left, taking all extra width, and the fixed 240-pixel
// "Farbsetup" panel holding the colour table on the right.
QWidget *TfrmHtmlTemplate::buildPage(QsciScintilla *&editor, QGroupBox *&panel, HtmlColorTable *&table,
                                     const char *editorName, const char *panelName, const char *tableName)
{
    auto *page = new QWidget;
    editor = makeEditor(editorName);
    panel = new QGroupBox(QStringLiteral("Farbsetup"));
    panel->setObjectName(QLatin1String(panelName));
    panel->setFixedWidth(240);
    table = new HtmlColorTable;
    table->setObjectName(QLatin1String(tableName));
    auto *panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(2, 2, 2, 2);
    panelLayout->addWidget(table);
    auto *layout = new QHBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(editor, 1);
    layout->addWidget(panel);
    return page;
}

// The dialog is not modal and is kept for reuse, so its text and options stay between searches;
// the search runs downward by default.
void TfrmHtmlTemplate::buildFindDialog()
{
    FindDialog1 = new QDialog(this);
    FindDialog1->setObjectName(QStringLiteral("FindDialog1"));
    FindDialog1->setWindowTitle(QStringLiteral("Suchen"));
    FindText = new QLineEdit;
    FindMatchCase = new QCheckBox(QStringLiteral("Groß-/Kleinschreibung"));
    FindWholeWord = new QCheckBox(QStringLiteral("Nur ganzes Wort"));
    auto *up = new QRadioButton(QStringLiteral("Aufwärts"));
    FindDown = new QRadioButton(QStringLiteral("Abwärts"));
    FindDown->setChecked(true);
    auto *direction = new QGroupBox(QStringLiteral("Richtung"));
    auto *dirLayout = new QHBoxLayout(direction);
    dirLayout->addWidget(up);
    dirLayout->addWidget(FindDown);
    auto *findNext = new QPushButton(QStringLiteral("Weitersuchen"));
    findNext->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Abbrechen"));

    auto *grid = new QGridLayout(FindDialog1);
    grid->addWidget(new QLabel(QStringLiteral("Suchen nach:")), 0, 0);
    grid->addWidget(FindText, 0, 1);
    grid->addWidget(findNext, 0, 2);
    grid->addWidget(FindMatchCase, 1, 0, 1, 2);
    grid->addWidget(cancel, 1, 2);
    grid->addWidget(FindWholeWord, 2, 0, 1, 2);
    grid->addWidget(direction, 3, 0, 1, 2);
    // Weitersuchen leaves the dialog open, so each click finds the next match.
    connect(findNext, &QPushButton::clicked, this, [this] { FindDialog1Find(); });
    connect(cancel, &QPushButton::clicked, FindDialog1, &QDialog::close);
}

// Order: the prompt entry, then headings starting with "---" followed by their placeholders.
// cbPlatzhalterChange recognises headings by that prefix.
QStringList TfrmHtmlTemplate::PlaceholderEntries()
{
    QStringList entries{PickPlaceholder, QStringLiteral("--- Color-Bereich")};
    // Adds $$COLOR1 to $$COLOR9.
    for (int i = 1; i <= 9; ++i)
        entries << QStringLiteral("$$COLOR%1").arg(i);
    entries << QStringLiteral("--- Gesamt-Bereich") << QStringLiteral("$$EIGNER_NAME")
            << QStringLiteral("$$EIGNER_MAIL") << QStringLiteral("$$EIGNER_ICQ") << QStringLiteral("$$EIGNER_SITE")
            << QStringLiteral("$$EIGNER_BESCHREIBUNG") << QStringLiteral("$$FILM_ANFANG")
            << QStringLiteral("$$FILM_ENDE") << QStringLiteral("$$FILMEGESAMT")
            << QStringLiteral("$$FILMEGESAMTDAUER") << QStringLiteral("$$FILMEGESAMTMEDIEN")
            << QStringLiteral("$$FILMEGESAMTGROESSE") << QStringLiteral("$$DATUM") << QStringLiteral("$$ZEIT")
            << QStringLiteral("$$VERSION") << QStringLiteral("--- Detail-Bereich") << QStringLiteral("$$FILM_RECNR")
            << QStringLiteral("$$FILM_DETAILDATEINAME");
    // Fields with no placeholder give an empty string and are left out.
    for (int field = 0; field < FieldCount; ++field) {
        const QString placeholder = HtmlExport::FieldPlaceholder(field);
        if (!placeholder.isEmpty())
            entries << placeholder;
    }
    entries << QStringLiteral("$$FILM_COVERBILD") << QStringLiteral("$$FILM_COVERDATEINAME");
    return entries;
}

// Each callback receives the calling manager, so the same handlers serve both templates. Each
// manager gets its own open and save dialog, passed as unique_ptr.
void TfrmHtmlTemplate::InitTemplateManager(TFileManager *manager)
{
    manager->OnNew = [this](TFileManager *m, const QString &f, bool &a) { TemplateNew(m, f, a); };
    manager->OnOpen = [this](TFileManager *m, const QString &f, bool &a) { TemplateOpen(m, f, a); };
    manager->OnSave = [this](TFileManager *m, const QString &f, bool &a) { TemplateSave(m, f, a); };
    manager->OnFileNameChange = [this](TFileManager *m, const QString &f, bool &a) {
        TemplateFileNameChange(m, f, a);
    };
    manager->SetOpenDialog(std::make_unique<TQtFileDialog>(TQtFileDialog::OpenMode, this));
    manager->SetSaveDialog(std::make_unique<TQtFileDialog>(TQtFileDialog::SaveMode, this));
}

// Any manager other than the detail one, null included, maps to the overview template.
QString &TfrmHtmlTemplate::TemplateOf(TFileManager *manager)
{
    return manager == DetailTemplateManager ? DetailTemplate : FullTemplate;
}

HtmlColorTable *TfrmHtmlTemplate::ColorTableOf(TFileManager *manager) const
{
    return manager == DetailTemplateManager ? ValueListEditorDetail : ValueListEditorFull;
}

// The current tab decides which manager, editor and template count as active.
TFileManager *TfrmHtmlTemplate::ActiveTemplateManager() const
{
    return pgcHTMLExport->currentWidget() == tsDetail ? DetailTemplateManager : FullTemplateManager;
}

QString &TfrmHtmlTemplate::ActiveTemplate() { return TemplateOf(ActiveTemplateManager()); }

QsciScintilla *TfrmHtmlTemplate::ActiveTemplateEditor() const
{
    return pgcHTMLExport->currentWidget() == tsDetail ? amDetail : amGesamt;
}

// EditorText turns the stored template into the text the editor shows.
void TfrmHtmlTemplate::ShowActiveTemplate()
{
    // Filling the editor is no edit of the template.
    QsciScintilla *editor = ActiveTemplateEditor();
    // Without the blocker, setText would emit textChanged and mark the manager modified.
    const QSignalBlocker block(editor);
    editor->setText(HtmlTemplateFile::EditorText(ActiveTemplate()));
}

// Both editors are read, whichever manager is saving.
void TfrmHtmlTemplate::TakeTemplatesFromEditors()
{
    FullTemplate = HtmlTemplateFile::TemplateText(amGesamt->text());
    DetailTemplate = HtmlTemplateFile::TemplateText(amDetail->text());
}

// Clears the template, refreshes the editor of the current tab and resets the colour table to the
// default rows.
void TfrmHtmlTemplate::TemplateNew(TFileManager *manager, const QString &, bool &accept)
{
    accept = true;
    TemplateOf(manager).clear();
    ShowActiveTemplate();
    ColorTableOf(manager)->SetRows(HtmlTemplateFile::DefaultRows());
}

void TfrmHtmlTemplate::TemplateOpen(TFileManager *manager, const QString &fileName, bool &accept)
{
    accept = true;
    // Load receives the default rows to fill and returns the template text.
    QList<THtmlColorRow> rows = HtmlTemplateFile::DefaultRows();
    QString text;
    try {
        text = HtmlTemplateFile::Load(fileName, rows);
    } catch (const Exception &e) {
        // Said aloud, then the template starts empty as a new one.
        showError(e.Message());
        // New runs TemplateNew through OnNew, which clears the template and resets the rows.
        manager->New();
        return;
    }
    // Template and rows are only replaced after Load has succeeded.
    TemplateOf(manager) = text;
    ColorTableOf(manager)->SetRows(rows);
    ShowActiveTemplate();
}

void TfrmHtmlTemplate::TemplateSave(TFileManager *manager, const QString &fileName, bool &accept)
{
    accept = true;
    TakeTemplatesFromEditors();
    // Not saved when the user keeps text the 8-bit file cannot hold: the
    // changes stay marked. A template declaring UTF-8 is saved in UTF-8 and
    // holds every character.
    const bool eightBit =
        HtmlTemplateFile::DeclaredEncoding(TemplateOf(manager)) == TextFileEncoding::Encoding::Cp1252;
    // Lists the lines of the full file text, colour rows plus template, that an 8-bit file cannot
    // hold.
    const QList<int> lost = eightBit ? AnsiLoss::LinesConcerned(HtmlTemplateFile::Build(
                                           ColorTableOf(manager)->Rows(), TemplateOf(manager)))
                                     : QList<int>();
    // Answering "Nein" sets accept to false, so the manager treats the save as refused.
    if (!lost.isEmpty() && !confirm(AnsiLoss::TextQuestion(lost, fileName, QStringLiteral("speichern")))) {
        accept = false;
        return;
    }
    try {
        HtmlTemplateFile::Save(fileName, ColorTableOf(manager)->Rows(), TemplateOf(manager));
    } catch (const Exception &e) {
        // Not saved: the changes stay marked, so they are not lost unnoticed.
        showError(e.Message());
        accept = false;
    }
}

// Name changes need no action here.
void TfrmHtmlTemplate::TemplateFileNameChange(TFileManager *, const QString &, bool &) {}

// Stores the folder of the manager's file, so later template dialogs start there. A manager with
// no file name is skipped.
void TfrmHtmlTemplate::rememberTemplateFolder(TFileManager *manager)
{
    TFolder *folder = templatesFolder();
    if (folder && !manager->FileName().isEmpty())
        folder->RememberPath(QFileInfo(manager->FileName()).absolutePath());
}

void TfrmHtmlTemplate::ActionFileNewExecute() { ActiveTemplateManager()->New(); }

// The dialog is prepared right before each use, so InitialDir reflects the folder most recently
// remembered.
void TfrmHtmlTemplate::ActionFileOpenExecute()
{
    TFileManager *manager = ActiveTemplateManager();
    prepareDialog(manager->OpenDialog());
    // The folder is remembered only after a successful open.
    if (manager->OpenWithDialog())
        rememberTemplateFolder(manager);
}

void TfrmHtmlTemplate::ActionFileSaveExecute()
{
    TFileManager *manager = ActiveTemplateManager();
    // The save dialog gets the same preparation as for Save As.
    prepareDialog(manager->SaveDialog());
    if (manager->Save())
        rememberTemplateFolder(manager);
}

void TfrmHtmlTemplate::ActionFileSaveAsExecute()
{
    TFileManager *manager = ActiveTemplateManager();
    prepareDialog(manager->SaveDialog());
    if (manager->SaveAs())
        rememberTemplateFolder(manager);
}

void TfrmHtmlTemplate::ActionEditFindExecute()
{
    FindDialog1->show();
    FindDialog1->raise();
    FindText->setFocus();
}

void TfrmHtmlTemplate::ActionColorShowHideExecute()
{
    // Both panels follow the overview panel's state, so they are shown and hidden together.
    const bool show = tbxColorSetupFull->isHidden();
    tbxColorSetupFull->setVisible(show);
    tbxColorSetupDetail->setVisible(show);
}

// Marks the current tab's manager, not a fixed one.
void TfrmHtmlTemplate::amGesamtChange() { ActiveTemplateManager()->SetModified(true); }

void TfrmHtmlTemplate::amDetailChange() { ActiveTemplateManager()->SetModified(true); }

// Index 0 and "---" headings insert nothing. Otherwise the selection collapses to the caret and
// the entry is inserted there, so selected text stays in place. Example: with the caret right
// after "<p>", choosing $$DATUM gives "<p>$$DATUM".
void TfrmHtmlTemplate::cbPlatzhalterChange(int index)
{
    const QString entry = cbPlatzhalter->itemText(index);
    if (index > 0 && entry != PickPlaceholder && !entry.startsWith(QStringLiteral("---"))) {
        QsciScintilla *editor = ActiveTemplateEditor();
        const long pos = editor->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
        editor->SendScintilla(QsciScintillaBase::SCI_SETEMPTYSELECTION, pos);
        // The entry is passed as UTF-8 because the editor is in UTF-8 mode.
        editor->SendScintilla(QsciScintillaBase::SCI_REPLACESEL, 0UL, entry.toUtf8().constData());
        editor->setFocus();
    }
    // Resetting the combo shows the prompt again, so the same placeholder can be picked twice in a
    // row.
    cbPlatzhalter->setCurrentIndex(0);
}

bool TfrmHtmlTemplate::FindDialog1Find()
{
    const QString text = FindText->text();
    // An empty search text returns false without searching.
    if (text.isEmpty())
        return false;
    QsciScintilla *editor = ActiveTemplateEditor();
    const bool forward = FindDown->isChecked();
    int line = 0, index = 0;
    // A forward search starts at the end of the selection and a backward search at its start, so
    // the match already selected is not found again.
    if (editor->hasSelectedText()) {
        int lineFrom = 0, indexFrom = 0, lineTo = 0, indexTo = 0;
        editor->getSelection(&lineFrom, &indexFrom, &lineTo, &indexTo);
        line = forward ? lineTo : lineFrom;
        index = forward ? indexTo : indexFrom;
    } else {
        editor->getCursorPosition(&line, &index);
    }
    // Plain text search without wrapping: past the last match findFirst fails and false is
    // returned.
    if (!editor->findFirst(text, false, FindMatchCase->isChecked(), FindWholeWord->isChecked(), false, forward,
                           line, index))
        return false;
    editor->setFocus();
    return true;
}

// The row's value must parse as an HTML colour before the picker opens; otherwise an error is
// shown and the row stays unchanged.
void TfrmHtmlTemplate::editButtonClick(HtmlColorTable *table, int row)
{
    const QString value = table->Value(row);
    QColor color;
    if (!HtmlTemplateFile::HtmlToColor(value, color)) {
        showError(QStringLiteral("\"%1\" ist kein gültiger Farbwert.").arg(value));
        return;
    }
    // With no picker set, or after a cancel, the row stays unchanged; a chosen colour is written
    // back in HTML form.
    if (ColorPicker && ColorPicker(color))
        table->SetValue(row, HtmlTemplateFile::ColorToHtml(color));
}

void TfrmHtmlTemplate::ValueListEditorFullEditButtonClick(int row) { editButtonClick(ValueListEditorFull, row); }

void TfrmHtmlTemplate::ValueListEditorDetailEditButtonClick(int row)
{
    editButtonClick(ValueListEditorDetail, row);
}

// Sets the background of the line-number margins of both editors.
void TfrmHtmlTemplate::SetGutterColor(const QColor &color)
{
    amGesamt->setMarginsBackgroundColor(color);
    amDetail->setMarginsBackgroundColor(color);
}

// Passed on to both managers, so their errors appear in the same box.
void TfrmHtmlTemplate::SetMessageBox(IMessageBox *box)
{
    m_messageBox = box;
    FullTemplateManager->SetMessageBox(box);
    DetailTemplateManager->SetMessageBox(box);
}

// True only when Execute returns 1. The box is chosen in this order: the one set by SetMessageBox,
// then frmMessageBox, then a TfrmMessage on this window.
bool TfrmHtmlTemplate::confirm(const QString &question)
{
    const QList<QVariant> buttons{QStringLiteral("&Ja"), QStringLiteral("&Nein")};
    IMessageBox *box = m_messageBox ? m_messageBox : frmMessageBox();
    if (box)
        return box->Execute(question, 3, buttons) == 1;
    TfrmMessage message(window());
    return message.Execute(question, 3, buttons) == 1;
}

// Uses the same box order as confirm, with a single OK button.
void TfrmHtmlTemplate::showError(const QString &text)
{
    IMessageBox *box = m_messageBox ? m_messageBox : frmMessageBox();
    if (box) {
        box->Execute(text, MessageKind::Error, {QStringLiteral("&OK")});
        return;
    }
    TfrmMessage message(window());
    message.Execute(text, MessageKind::Error, {QStringLiteral("&OK")});
}
