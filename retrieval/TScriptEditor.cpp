/*
 * Builds the script window's editor page and drives its editing aids. buildPage lays out the
 * Pascal editor with its line-number and symbol margins, the watch panel, the HTML page panel and
 * a status bar, and wires the editor's signals; the constructor then creates the watch viewer and
 * the debugger on top of those widgets, so buildPage must run first, and createActions after the
 * debugger, whose actions it places in the tool bars. Typing drives completion lists and parameter
 * hints from the engine's names and signatures, any text change re-marks web addresses, and
 * hovering asks the debugger for a value hint. Text, Lines, SetText and ClearUndo give the
 * document code access to the script text.
 */
#include "retrieval/TScriptEditor.h"

#include "pascal/PascalSignatures.h"
#include "pascal/TPascalScripter.h"
#include "retrieval/ScriptHostSignatures.h"
#include "retrieval/TScriptDebugger.h"
#include "retrieval/TWatchViewer.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QShortcut>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

#include <Qsci/qscilexerhtml.h>
#include <Qsci/qscilexerpascal.h>
#include <Qsci/qsciscintilla.h>

#include <algorithm>

namespace {
const QColor Navy(0x00, 0x00, 0x80);
const QColor Green(0x00, 0x80, 0x00);
const QColor Fuchsia(0xFF, 0x00, 0xFF);
const QColor RightMarginColor(0xE2, 0xE2, 0xE2);

// The Pascal highlighting of the script editor with the engine's keywords.
class TPascalStyler : public QsciLexerPascal
{
public:
    explicit TPascalStyler(QObject *parent) : QsciLexerPascal(parent) {}

    // Only keyword set 1 gets words, all lower case; every other set is empty.
    const char *keywords(int set) const override
    {
        if (set == 1)
            return "begin break cdecl class const constructor continue default destructor do else end except "
                   "finalise finally for function if implementation inherited initialise interface nil not "
                   "override pascal private procedure program property protected public published raise repeat "
                   "stdcall stored string then to try type unit until uses var virtual while with";
        return nullptr;
    }
};

// The editor takes point sizes only: 13 and 11 pixels high at 96 dpi.
constexpr int EditorPointSize = 10;
// Keywords are drawn in a smaller bold face than the other text.
constexpr int KeywordPointSize = 8;

QFont editorFont(int pointSize = EditorPointSize)
{
    QFont font(QStringLiteral("Courier New"), pointSize);
    font.setStyleHint(QFont::TypeWriter);
    return font;
}

// Each style gets its own copy of the editor font, so bold and italic apply to that style alone.
void setStyle(QsciLexer *lexer, int style, const QColor &color, bool bold = false, bool italic = false)
{
    QFont font = editorFont();
    font.setBold(bold);
    font.setItalic(italic);
    lexer->setColor(color, style);
    lexer->setFont(font, style);
}

QsciLexer *makePascalStyler(QObject *parent)
{
    auto *lexer = new TPascalStyler(parent);
    lexer->setDefaultFont(editorFont());
    lexer->setFont(editorFont());
    // Both the default and the current paper are set, so styles without their own colour also draw
    // on white.
    lexer->setDefaultPaper(Qt::white);
    lexer->setPaper(Qt::white);
    lexer->setColor(Qt::black, QsciLexerPascal::Default);
    lexer->setColor(Qt::black, QsciLexerPascal::Identifier);
    for (int style : {int(QsciLexerPascal::Comment), int(QsciLexerPascal::CommentParenthesis),
                      int(QsciLexerPascal::CommentLine)})
        setStyle(lexer, style, Navy, false, true);
    setStyle(lexer, QsciLexerPascal::Number, Fuchsia, true);
    setStyle(lexer, QsciLexerPascal::HexNumber, Fuchsia, true);
    QFont keyword = editorFont(KeywordPointSize);
    keyword.setBold(true);
    lexer->setColor(Green, QsciLexerPascal::Keyword);
    lexer->setFont(keyword, QsciLexerPascal::Keyword);
    setStyle(lexer, QsciLexerPascal::SingleQuotedString, Qt::blue);
    setStyle(lexer, QsciLexerPascal::Character, Qt::blue);
    setStyle(lexer, QsciLexerPascal::Operator, Qt::red);
    return lexer;
}

QsciLexer *makeHtmlStyler(QObject *parent)
{
    auto *lexer = new QsciLexerHTML(parent);
    lexer->setDefaultFont(editorFont());
    lexer->setFont(editorFont());
    lexer->setDefaultPaper(Qt::white);
    lexer->setPaper(Qt::white);
    setStyle(lexer, QsciLexerHTML::HTMLComment, QColor(0xC0, 0xC0, 0xC0), false, true);
    setStyle(lexer, QsciLexerHTML::Tag, Navy);
    setStyle(lexer, QsciLexerHTML::UnknownTag, Navy);
    setStyle(lexer, QsciLexerHTML::HTMLDoubleQuotedString, Qt::blue);
    // Single-quoted attribute strings are given the same colour as the paper.
    setStyle(lexer, QsciLexerHTML::HTMLSingleQuotedString, Qt::white);
    setStyle(lexer, QsciLexerHTML::OtherInTag, QColor(0x00, 0x80, 0x80));
    return lexer;
}

void setUpMemo(QsciScintilla *memo, const char *name)
{
    memo->setObjectName(QString::fromLatin1(name));
    // In UTF-8 mode Scintilla positions count UTF-8 bytes; bytePosition and the hint code convert
    // string indexes for that reason.
    memo->setUtf8(true);
    memo->setFont(editorFont());
    memo->setMarginsFont(editorFont());
    // New line breaks typed in the editor are CR LF.
    memo->setEolMode(QsciScintilla::EolWindows);
    memo->setWrapMode(QsciScintilla::WrapNone);
    memo->setEdgeMode(QsciScintilla::EdgeLine);
    // A thin grey line marks column 80.
    memo->setEdgeColumn(80);
    memo->setEdgeColor(RightMarginColor);
    memo->setSelectionForegroundColor(Qt::white);
    memo->setSelectionBackgroundColor(Navy);
    memo->setMarginType(0, QsciScintilla::NumberMargin);
    // The margin takes a face of the desktop's palette, so its digits take
    // that face's text colour (the editor's own default is black).
    memo->setMarginsBackgroundColor(memo->palette().color(QPalette::Button));
    memo->setMarginsForegroundColor(memo->palette().color(QPalette::ButtonText));
}
}

TScriptEditor::TScriptEditor(QWidget *parent, TPascalScripter &engine) : QObject(parent), m_engine(engine)
{
    buildPage(parent);
    Watches = new TWatchViewer(this, engine, lbWatchViewer);
    Watches->DialogOwner = tsEditor;
    Debugger = new TScriptDebugger(this, engine, memScript, Watches);
    Debugger->WatchPanelVisible = [this] { return !tbxWatchViewer->isHidden(); };
    createActions();
    buildFindDialog(tsEditor);
}

TScriptEditor::~TScriptEditor() = default;

void TScriptEditor::buildPage(QWidget *parent)
{
    tsEditor = new QWidget(parent);
    tsEditor->setObjectName(QStringLiteral("tsEditor"));
    auto *pageLayout = new QVBoxLayout(tsEditor);
    pageLayout->setContentsMargins(3, 0, 2, 0);
    pageLayout->setSpacing(2);

    auto *vertical = new QSplitter(Qt::Vertical, tsEditor);
    vertical->setObjectName(QStringLiteral("tbBottom"));
    auto *horizontal = new QSplitter(Qt::Horizontal, vertical);
    horizontal->setObjectName(QStringLiteral("tbRight"));

    memScript = new QsciScintilla(horizontal);
    setUpMemo(memScript, "memScript");
    memScript->setLexer(makePascalStyler(memScript));
    // Margin 0 shows line numbers and, being click-sensitive, reports clicks to the debugger like
    // the symbol margin.
    memScript->setMarginWidth(0, 60);
    memScript->setMarginLineNumbers(0, true);
    memScript->setMarginSensitivity(0, true);
    memScript->setMarginType(1, QsciScintilla::SymbolMargin);
    memScript->setMarginWidth(1, 14);
    memScript->setMarginSensitivity(1, true);
    // Only breakpoint and code marks are drawn as symbols in margin 1; the breakpoint and active
    // line markers are Background markers that colour the whole line instead.
    memScript->setMarginMarkerMask(1, (1 << TScriptDebugger::BreakpointMarker) | (1 << TScriptDebugger::ExecutableMarker));
    // The number margin shows no markers at all.
    memScript->setMarginMarkerMask(0, 0);
    memScript->setTabWidth(2);
    memScript->setIndentationsUseTabs(false);
    memScript->setAutoIndent(true);
    memScript->markerDefine(QsciScintilla::Circle, TScriptDebugger::BreakpointMarker);
    memScript->setMarkerBackgroundColor(Qt::red, TScriptDebugger::BreakpointMarker);
    memScript->setMarkerForegroundColor(Qt::darkRed, TScriptDebugger::BreakpointMarker);
    memScript->markerDefine(QsciScintilla::SmallRectangle, TScriptDebugger::ExecutableMarker);
    memScript->setMarkerBackgroundColor(QColor(0x00, 0x80, 0xFF), TScriptDebugger::ExecutableMarker);
    memScript->setMarkerForegroundColor(QColor(0x00, 0x80, 0xFF), TScriptDebugger::ExecutableMarker);
    memScript->markerDefine(QsciScintilla::Background, TScriptDebugger::BreakpointLineMarker);
    memScript->setMarkerBackgroundColor(QColor(0xFF, 0xC8, 0xC8), TScriptDebugger::BreakpointLineMarker);
    memScript->markerDefine(QsciScintilla::Background, TScriptDebugger::ActiveLineMarker);
    memScript->setMarkerBackgroundColor(QColor(0x80, 0xB0, 0xFF), TScriptDebugger::ActiveLineMarker);
    // The pointer must rest 500 ms before SCN_DWELLSTART starts a value hint.
    memScript->SendScintilla(QsciScintillaBase::SCI_SETMOUSEDWELLTIME, 500);
    // Completion lists match what is typed without regard to letter case.
    memScript->SendScintilla(QsciScintillaBase::SCI_AUTOCSETIGNORECASE, 1);
    // Parameter hints: black on the info colour, the current parameter blue.
    memScript->SendScintilla(QsciScintillaBase::SCI_CALLTIPSETBACK, QToolTip::palette().color(QPalette::ToolTipBase));
    memScript->SendScintilla(QsciScintillaBase::SCI_CALLTIPSETFORE, QColor(Qt::black));
    memScript->SendScintilla(QsciScintillaBase::SCI_CALLTIPSETFOREHLT, QColor(Qt::blue));
    // Web addresses get two indicators together: a blue underline and blue text.
    memScript->indicatorDefine(QsciScintilla::PlainIndicator, AddressUnderlineIndicator);
    memScript->setIndicatorForegroundColor(QColor(Qt::blue), AddressUnderlineIndicator);
    memScript->indicatorDefine(QsciScintilla::TextColorIndicator, AddressColourIndicator);
    memScript->setIndicatorForegroundColor(QColor(Qt::blue), AddressColourIndicator);
    // The filter sees key presses before the editor does (see eventFilter).
    memScript->installEventFilter(this);

    tbxWatchViewer = new QWidget(horizontal);
    tbxWatchViewer->setObjectName(QStringLiteral("tbxWatchViewer"));
    auto *watchLayout = new QVBoxLayout(tbxWatchViewer);
    watchLayout->setContentsMargins(0, 0, 0, 0);
    watchLayout->setSpacing(1);
    watchLayout->addWidget(new QLabel(QString::fromUtf8("überwachte Ausdrücke"), tbxWatchViewer));
    lbWatchViewer = new QListWidget(tbxWatchViewer);
    lbWatchViewer->setObjectName(QStringLiteral("lbWatchViewer"));
    watchLayout->addWidget(lbWatchViewer);
    horizontal->addWidget(memScript);
    horizontal->addWidget(tbxWatchViewer);
    // Only the editor grows when the splitter is resized; the watch panel keeps its width.
    horizontal->setStretchFactor(0, 1);
    horizontal->setSizes({560, 161});

    tbxPage = new QWidget(vertical);
    tbxPage->setObjectName(QStringLiteral("tbxPage"));
    auto *pageRow = new QHBoxLayout(tbxPage);
    pageRow->setContentsMargins(0, 0, 0, 0);
    pageRow->setSpacing(1);
    auto *side = new QVBoxLayout;
    auto *close = new QToolButton(tbxPage);
    close->setText(QStringLiteral("×"));
    close->setAutoRaise(true);
    // The page panel's close button hides it and tells the window that the panels changed.
    connect(close, &QToolButton::clicked, this, [this] {
        tbxPage->hide();
        emit panelsChanged();
    });
    side->addWidget(close);
    // the panel's caption, written from top to bottom
    side->addWidget(new QLabel(QStringLiteral("G\ne\nt\nP\na\ng\ne"), tbxPage));
    side->addStretch();
    pageRow->addLayout(side);
    memPage = new QsciScintilla(tbxPage);
    setUpMemo(memPage, "memPage");
    memPage->setLexer(makeHtmlStyler(memPage));
    memPage->setMarginLineNumbers(0, true);
    memPage->setMarginWidth(0, 40);
    memPage->installEventFilter(this);
    memPage->setTabWidth(4);
    pageRow->addWidget(memPage);
    vertical->addWidget(horizontal);
    vertical->addWidget(tbxPage);
    vertical->setStretchFactor(0, 1);
    vertical->setSizes({300, 184});
    pageLayout->addWidget(vertical, 1);

    StatusBar1 = new QStatusBar(tsEditor);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    // Panel 0 has no minimum width and takes the spare room; 1 shows "modified", 2 insert or
    // overwrite, 3 column and line.
    const int widths[4] = {0, 100, 100, 50};
    for (int i = 0; i < 4; ++i) {
        StatusPanels[i] = new QLabel(StatusBar1);
        if (widths[i] > 0)
            StatusPanels[i]->setMinimumWidth(widths[i]);
        StatusBar1->addWidget(StatusPanels[i], i == 0 ? 1 : 0);
    }
    pageLayout->addWidget(StatusBar1);

    connect(memScript, &QsciScintilla::textChanged, this, &TScriptEditor::memScriptChange);
    connect(memScript, &QsciScintilla::cursorPositionChanged, this, &TScriptEditor::memScriptCursorChange);
    connect(memScript, &QsciScintilla::marginClicked, this,
            [this](int, int line, Qt::KeyboardModifiers) { Debugger->memScriptGutterClick(line); });
    connect(memScript, &QsciScintillaBase::SCN_DWELLSTART, this, &TScriptEditor::dwellStart);
    connect(memScript, &QsciScintillaBase::SCN_DWELLEND, this, [] { QToolTip::hideText(); });
    connect(memScript, &QsciScintilla::userListActivated, this, [this](int, const QString &chosen) {
        // The chosen entry replaces the word from its start up to the cursor, not any part after
        // the cursor.
        const long pos = memScript->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
        const long start = memScript->SendScintilla(QsciScintillaBase::SCI_WORDSTARTPOSITION, pos, 1L);
        memScript->SendScintilla(QsciScintillaBase::SCI_SETSEL, start, pos);
        memScript->replaceSelectedText(chosen);
    });
    connect(memScript, &QsciScintillaBase::SCN_CHARADDED, this, [this](int ch) {
        // A call's punctuation opens or moves a hint; while a hint is shown, any typed character
        // refreshes it.
        if (ch == '(' || ch == ',' || ch == ')' || ch == ';' || ParamHint.Valid())
            UpdateParamHint();
    });
    connect(memScript, &QsciScintilla::cursorPositionChanged, this, [this] {
        if (ParamHint.Valid())
            UpdateParamHint();
    });
    // Marked once the change is done, not at every piece of a paste.
    auto *addressTimer = new QTimer(this);
    // A zero-interval single shot: every textChanged in one pass restarts it, so the addresses are
    // marked once after the pass.
    addressTimer->setSingleShot(true);
    addressTimer->setInterval(0);
    connect(addressTimer, &QTimer::timeout, this, &TScriptEditor::MarkWebAddresses);
    connect(memScript, &QsciScintilla::textChanged, addressTimer, qOverload<>(&QTimer::start));
    auto *complete = new QShortcut(QKeySequence(QStringLiteral("Ctrl+Space")), memScript);
    // Ctrl+Space triggers only while the script editor has focus.
    complete->setContext(Qt::WidgetShortcut);
    connect(complete, &QShortcut::activated, this, &TScriptEditor::ShowAutoCompletion);
}

void TScriptEditor::createActions()
{
    auto make = [this](const char *name, const QString &caption, void (TScriptEditor::*handler)()) {
        auto *action = new QAction(caption, this);
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    // The run and debug actions belong to the debugger; these members are copies of its pointers.
    ActionAllRun = Debugger->ActionAllRun;
    ActionAllPause = Debugger->ActionAllPause;
    ActionAllStop = Debugger->ActionAllStop;
    ActionScriptShowExec = Debugger->ActionScriptShowExec;
    ActionScriptReset = Debugger->ActionScriptReset;
    ActionScriptStepOver = Debugger->ActionScriptStepOver;
    ActionScriptTraceInto = Debugger->ActionScriptTraceInto;
    ActionScriptReturn = Debugger->ActionScriptReturn;
    ActionScriptRunTo = Debugger->ActionScriptRunTo;
    ActionScriptToggleBreak = Debugger->ActionScriptToggleBreak;
    ActionEditCopy = make("ActionEditCopy", QStringLiteral("Copy"), &TScriptEditor::ActionEditCopyExecute);
    ActionEditCut = make("ActionEditCut", QStringLiteral("Cut"), &TScriptEditor::ActionEditCutExecute);
    ActionEditPaste = make("ActionEditPaste", QStringLiteral("Paste"), &TScriptEditor::ActionEditPasteExecute);
    ActionEditReDo = make("ActionEditReDo", QStringLiteral("ReDo"), &TScriptEditor::ActionEditReDoExecute);
    ActionEditUndo = make("ActionEditUndo", QStringLiteral("Undo"), &TScriptEditor::ActionEditUndoExecute);
    ActionEditFind = make("ActionEditFind", QStringLiteral("Find"), &TScriptEditor::ActionEditFindExecute);
    ActionScriptAddWatch = make("ActionScriptAddWatch", QStringLiteral("Add Watch"),
                                &TScriptEditor::ActionScriptAddWatchExecute);
    ActionScriptShowWatch = make("ActionScriptShowWatch", QStringLiteral("Show Watch"),
                                 &TScriptEditor::ActionScriptShowWatchExecute);
    ActionScriptShowPage = make("ActionScriptShowPage", QStringLiteral("ShowPage"),
                                &TScriptEditor::ActionScriptShowPageExecute);

    auto bar = [this](const char *name, const QList<QAction *> &actions) {
        auto *toolbar = new QToolBar(tsEditor);
        toolbar->setObjectName(QString::fromLatin1(name));
        // shown by the window, in its tool bar area, on the editor page only
        toolbar->hide();
        toolbar->setMovable(false);
        toolbar->setFloatable(false);
        // A null entry in the list becomes a separator.
        for (QAction *action : actions) {
            if (action)
                toolbar->addAction(action);
            else
                toolbar->addSeparator();
        }
        return toolbar;
    };
    tbAll = bar("tbAll", {ActionAllRun, ActionAllPause, ActionAllStop});
    tbEdit = bar("tbEdit", {ActionEditCopy, ActionEditCut, ActionEditPaste, ActionEditReDo, ActionEditUndo,
                            ActionEditFind});
    tbScript = bar("tbScript", {ActionScriptShowExec, ActionScriptReset, ActionScriptStepOver, ActionScriptTraceInto,
                                ActionScriptReturn, ActionScriptRunTo, nullptr, ActionScriptAddWatch,
                                ActionScriptShowWatch, ActionScriptToggleBreak, ActionScriptShowPage});
}

void TScriptEditor::buildFindDialog(QWidget *parent)
{
    // Shown non-modally, so the user can keep editing between searches.
    FindDialog1 = new QDialog(parent);
    FindDialog1->setObjectName(QStringLiteral("FindDialog1"));
    FindDialog1->setWindowTitle(QStringLiteral("Suchen"));
    auto *layout = new QVBoxLayout(FindDialog1);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Suchen &nach:"), FindDialog1));
    FindText = new QLineEdit(FindDialog1);
    row->addWidget(FindText, 1);
    auto *next = new QPushButton(QStringLiteral("&Weitersuchen"), FindDialog1);
    // Enter in the search field triggers the next search.
    next->setDefault(true);
    row->addWidget(next);
    layout->addLayout(row);
    FindWholeWord = new QCheckBox(QStringLiteral("Nur &ganzes Wort"), FindDialog1);
    FindMatchCase = new QCheckBox(QStringLiteral("Groß-/&Kleinschreibung"), FindDialog1);
    layout->addWidget(FindWholeWord);
    layout->addWidget(FindMatchCase);
    auto *cancel = new QPushButton(QStringLiteral("Abbrechen"), FindDialog1);
    layout->addWidget(cancel, 0, Qt::AlignRight);
    connect(next, &QPushButton::clicked, this, [this] { FindDialog1Find(); });
    connect(cancel, &QPushButton::clicked, FindDialog1, &QDialog::hide);
}

void TScriptEditor::FormShow()
{
    // Compile errors reach the message box only from the first showing of the window on.
    Debugger->ShowErrors = true;
    ShowEditorStatus();
    Watches->EnsureEmptyWatch();
}

// --- the text

QString TScriptEditor::Text() const
{
    return memScript->text();
}

QStringList TScriptEditor::Lines() const
{
    const QString text = memScript->text();
    if (text.isEmpty())
        return {};
    // "\r\n" is tried first, so a CR LF pair counts as one break and not as two with an empty line
    // between.
    static const QRegularExpression breaks(QStringLiteral("\r\n|\n|\r"));
    QStringList lines = text.split(breaks);
    // a text ending with a line break has no further line
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

void TScriptEditor::SetText(const QString &text)
{
    memScript->setText(text);
}

void TScriptEditor::ClearUndo()
{
    // Clears Scintilla's undo and redo history.
    memScript->SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
}

// --- handlers

void TScriptEditor::memScriptChange()
{
    // Set even while SuppressChange is on, so the debugger recompiles before the next run in any
    // case.
    Debugger->SourceChanged = true;
    if (!SuppressChange && OnChange)
        OnChange();
}

void TScriptEditor::memScriptCursorChange(int line, int column)
{
    // Shown as column:line, both counted from 0 as the editor reports them.
    StatusPanels[3]->setText(QStringLiteral("%1:%2").arg(column).arg(line));
}

void TScriptEditor::memScriptOverwriteToggle()
{
    // Called from the key filter before the editor handles Insert, so overwriteMode() still holds
    // the old mode and the panel shows the opposite, the mode about to begin.
    StatusPanels[2]->setText(memScript->overwriteMode() ? QStringLiteral("Einfügen") : QStringLiteral("Überschreiben"));
}

void TScriptEditor::ShowEditorStatus()
{
    // Reads the mode as it is now, hence the texts the other way round from
    // memScriptOverwriteToggle.
    StatusPanels[2]->setText(memScript->overwriteMode() ? QStringLiteral("Überschreiben") : QStringLiteral("Einfügen"));
    int line = 0, column = 0;
    memScript->getCursorPosition(&line, &column);
    memScriptCursorChange(line, column);
}

void TScriptEditor::SetModifiedPanel(bool modified)
{
    StatusPanels[1]->setText(modified ? QStringLiteral("modified") : QString());
}

QStringList TScriptEditor::memScriptGetAutoCompletionList(const QString &token) const
{
    QStringList names = m_engine.completionNames();
    // The two message routines are offered in addition to the engine's names.
    names << QStringLiteral("ShowMessage") << QStringLiteral("MessageDlg");
    QStringList out;
    // Prefix match ignoring case; an empty token keeps every name.
    for (const QString &name : names)
        if (name.startsWith(token, Qt::CaseInsensitive))
            out << name;
    // Duplicates are removed with letter case respected, then the list is sorted ignoring case.
    out.removeDuplicates();
    out.sort(Qt::CaseInsensitive);
    return out;
}

void TScriptEditor::ShowAutoCompletion()
{
    const long pos = memScript->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    const long start = memScript->SendScintilla(QsciScintillaBase::SCI_WORDSTARTPOSITION, pos, 1L);
    int line = 0, index = 0;
    memScript->lineIndexFromPosition(int(start), &line, &index);
    int curLine = 0, curIndex = 0;
    memScript->lineIndexFromPosition(int(pos), &curLine, &curIndex);
    // The token runs from the start of the word to the cursor only, so a cursor inside a word
    // completes its first part.
    const QString token = memScript->text(line).mid(index, curIndex - index);
    const QStringList list = memScriptGetAutoCompletionList(token);
    // List id 1; with no match nothing is shown.
    if (!list.isEmpty())
        memScript->showUserList(1, list);
}

QString TScriptEditor::SignatureOf(const QString &qualifier, const QString &name) const
{
    // A qualified name, such as a method after an object, is looked up among the method signatures
    // alone.
    if (!qualifier.isEmpty())
        return PascalSignatures::method(qualifier, name);
    // The styler's hints, as written there.
    if (name.compare(QLatin1String("ShowMessage"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("ShowMessage(const Msg: string);");
    if (name.compare(QLatin1String("MessageDlg"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("MessageDlg(const Msg: string; DlgType: TMsgDlgType; Buttons: TMsgDlgButtons; "
                              "HelpCtx: Longint): Integer);");
    // The rest only for what the engine knows: a routine of the script
    // itself with a library's name is not described by the library's line.
    if (!m_engine.completionNames().contains(name, Qt::CaseInsensitive))
        return QString();
    const QString host = ScriptHostSignature(name);
    // A host routine's own signature takes precedence over the general Pascal one.
    return host.isEmpty() ? PascalSignatures::routine(name) : host;
}

namespace {
// Scintilla counts UTF-8 bytes.
long bytePosition(const QsciScintilla *memo, int line, const QString &lineText, qsizetype index)
{
    // Line start position plus the UTF-8 size of the text before index; for "äb", index 1 adds 2
    // bytes, not 1.
    return memo->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, long(line))
           + long(lineText.left(index).toUtf8().size());
}

// Calls reach back no more than this many lines.
constexpr int HintLines = 30;
}

void TScriptEditor::UpdateParamHint()
{
    int line = 0, index = 0;
    memScript->getCursorPosition(&line, &index);
    const int firstLine = std::max(0, line - HintLines);
    const long from = memScript->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, long(firstLine));
    const long cursor = memScript->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    const QString before = memScript->text(int(from), int(cursor));
    const TCallAtCursor call = CallAtCursor(
        before, [this](const QString &qualifier, const QString &name) { return SignatureOf(qualifier, name); });
    // No call around the cursor: the stored hint is cleared and any shown tip closed.
    if (!call.Valid()) {
        ParamHint = {};
        memScript->SendScintilla(QsciScintillaBase::SCI_CALLTIPCANCEL);
        return;
    }
    const QByteArray tip = call.Signature.toUtf8();
    // The tip is anchored at the call's name; NameStart indexes the scanned text and is turned
    // into a byte position.
    const long at = from + long(before.left(call.NameStart).toUtf8().size());
    // The tip is shown again only when the signature or call start changed or the tip was closed;
    // otherwise just the highlight moves.
    const bool sameTip = ParamHint.Valid() && ParamHint.Signature == call.Signature && ParamHint.NameStart == call.NameStart
                         && memScript->SendScintilla(QsciScintillaBase::SCI_CALLTIPACTIVE);
    if (!sameTip)
        memScript->SendScintilla(QsciScintillaBase::SCI_CALLTIPSHOW, static_cast<unsigned long>(at), tip.constData());
    const auto span = ParameterSpan(call.Signature, call.Argument);
    // Highlight bounds are byte offsets into the signature; a negative span start highlights
    // nothing (0 to 0).
    const long hlFrom = span.first < 0 ? 0 : long(call.Signature.left(span.first).toUtf8().size());
    const long hlTo = span.first < 0 ? 0 : long(call.Signature.left(span.second).toUtf8().size());
    memScript->SendScintilla(QsciScintillaBase::SCI_CALLTIPSETHLT, static_cast<unsigned long>(hlFrom), hlTo);
    // Stored so later characters and cursor moves know a hint is open.
    ParamHint = call;
}

void TScriptEditor::MarkWebAddresses()
{
    const int lines = memScript->lines();
    const long length = memScript->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    for (int indicator : {AddressUnderlineIndicator, AddressColourIndicator}) {
        memScript->SendScintilla(QsciScintillaBase::SCI_SETINDICATORCURRENT, indicator);
        // Both indicators are cleared over the whole text first, so addresses that were edited
        // away lose their marks.
        memScript->SendScintilla(QsciScintillaBase::SCI_INDICATORCLEARRANGE, 0UL, length);
    }
    for (int line = 0; line < lines; ++line) {
        const QString text = memScript->text(line);
        for (const auto &span : WebAddressSpans(text)) {
            // WebAddressSpans gives string indexes within the line; both ends become byte
            // positions for the indicator calls.
            const long start = bytePosition(memScript, line, text, span.first);
            const long end = bytePosition(memScript, line, text, span.second);
            for (int indicator : {AddressUnderlineIndicator, AddressColourIndicator}) {
                memScript->SendScintilla(QsciScintillaBase::SCI_SETINDICATORCURRENT, indicator);
                memScript->SendScintilla(QsciScintillaBase::SCI_INDICATORFILLRANGE, static_cast<unsigned long>(start),
                                         end - start);
            }
        }
    }
}

void TScriptEditor::dwellStart(int position, int x, int y)
{
    // A negative position means the pointer is not over text.
    if (position < 0)
        return;
    const long start = memScript->SendScintilla(QsciScintillaBase::SCI_WORDSTARTPOSITION, long(position), 1L);
    const long end = memScript->SendScintilla(QsciScintillaBase::SCI_WORDENDPOSITION, long(position), 1L);
    // Word bounds that meet mean the pointer is not on a word character.
    if (end <= start)
        return;
    int line = 0, from = 0, to = 0;
    memScript->lineIndexFromPosition(int(start), &line, &from);
    // The word lies within one line, so the second call gives the same line and only supplies the
    // end column.
    memScript->lineIndexFromPosition(int(end), &line, &to);
    const QString hint = Debugger->HintForToken(memScript->text(line).mid(from, to - from));
    // The debugger gives an empty hint when no script is paused or the token has no value; then
    // nothing is shown.
    if (!hint.isEmpty())
        QToolTip::showText(memScript->viewport()->mapToGlobal(QPoint(x, y)), hint, memScript);
}

void TScriptEditor::ActionEditCopyExecute() { memScript->copy(); }
void TScriptEditor::ActionEditCutExecute() { memScript->cut(); }
void TScriptEditor::ActionEditPasteExecute() { memScript->paste(); }
void TScriptEditor::ActionEditUndoExecute() { memScript->undo(); }
void TScriptEditor::ActionEditReDoExecute() { memScript->redo(); }

void TScriptEditor::ActionEditFindExecute()
{
    FindDialog1->show();
    FindDialog1->raise();
    FindText->setFocus();
}

bool TScriptEditor::FindDialog1Find()
{
    const QString text = FindText->text();
    // An empty search text finds nothing and leaves the editor as it is.
    if (text.isEmpty())
        return false;
    int line = 0, index = 0;
    if (memScript->hasSelectedText()) {
        int lineFrom = 0, indexFrom = 0;
        // With a selection the search starts at its end, so repeated searches move past the last
        // match.
        memScript->getSelection(&lineFrom, &indexFrom, &line, &index);
    } else {
        memScript->getCursorPosition(&line, &index);
    }
    // Plain text, forward, without wrapping: false at the end of the text or when nothing matches.
    if (!memScript->findFirst(text, false, FindMatchCase->isChecked(), FindWholeWord->isChecked(), false, true, line,
                              index))
        return false;
    memScript->setFocus();
    return true;
}

void TScriptEditor::ActionScriptAddWatchExecute()
{
    // The panel is shown before the watch is added, so the new entry is visible.
    tbxWatchViewer->show();
    emit panelsChanged();
    Watches->AddWatch();
}

void TScriptEditor::ActionScriptShowWatchExecute()
{
    // Toggles the panel between shown and hidden.
    tbxWatchViewer->setVisible(tbxWatchViewer->isHidden());
    emit panelsChanged();
}

void TScriptEditor::ActionScriptShowPageExecute()
{
    tbxPage->setVisible(tbxPage->isHidden());
    emit panelsChanged();
}

bool TScriptEditor::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == memScript || watched == memPage) && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Only a bare Insert switches the mode; the panel is updated here before the editor
        // toggles it.
        if (watched == memScript && key->key() == Qt::Key_Insert && key->modifiers() == Qt::NoModifier)
            memScriptOverwriteToggle();
        // Escape closes a completion list or a parameter hint; otherwise it
        // goes on to the window, as from any other control, instead of being
        // swallowed by the editor.
        auto *memo = static_cast<QsciScintilla *>(watched);
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier && !memo->isListActive()
            && !memo->isCallTipActive()) {
            event->ignore();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
