/*
 * The print window lets the user pick a report template from the Templates folder and builds the
 * list of films to print from the catalogue, using the two radio groups. It shows the report in a
 * preview that can be paged, zoomed, printed or opened in the designer. Execute fills the template
 * list and runs the window modally. A user's change of template or of a radio button triggers the
 * refresh action, and RefreshPreview reloads the template, rebuilds PrintMovies and the record
 * count, and renders again at the same zoom. While rendering, the report's callbacks read the
 * current record of PrintMovies.
 */
#include "exchange/TfrmPrint.h"

#include "core/AppDir.h"
#include "core/IMessageBox.h"
#include "core/StringHelpers.h"
#include "core/SystemHelpers.h"
#include "core/TMovieList.h"
#include "core/TSettings.h"
#include "core/TTextCollation.h"
#include "exchange/PrintVariables.h"
#include "kit/DialogPlacement.h"
#include "kit/TCorelButton.h"
#include "kit/TfrmMessage.h"
#include "kit/ZubCommon.h"
#include "preview/TfrPreview.h"
#include "report/TfrError.h"
#include "report/TfrReport.h"
#include "report/TfrValue.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QSplitter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Smallest width of the left panel and its first share of the splitter; buildControls raises the
// panel's minimum further when its layout needs more room.
constexpr int kLeftMinimum = 163;

// Restores the cursor on every way out of the scope, including an exception thrown while a
// template loads.
struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

// Quotes one argument for ExecuteFile's command-line splitting; a quote
// character inside a file name must not end the argument early.
QString quoted(QString text)
{
    // Each quote becomes three, then the whole is wrapped in quotes: a"b becomes "a"""b".
    text.replace(QLatin1String("\""), QLatin1String("\"\"\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}
}

TfrmPrint::TfrmPrint(QWidget *owner)
    : TBaseDlg(owner)
{
    setObjectName(QStringLiteral("frmPrint"));
    setWindowTitle(QStringLiteral("Drucken"));
    setProperty("HelpContext", HelpContext);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, true);
    // Default for the StartProgram seam; the designer is started only through this member, so it
    // can be replaced.
    StartProgram = [](const QString &file, const QString &parameters, const QString &dir) {
        ExecuteFile(file, parameters, dir);
    };

    frReport1 = new TfrReport(this);
    frReport1->setObjectName(QStringLiteral("frReport1"));
    // The report draws its records from frUserDataset1. OnBindValue turns a variable name into an
    // int key, OnGetValue receives such keys, and both callbacks read the dataset's current
    // record.
    frReport1->SetDataset(&frUserDataset1);
    frReport1->OnBindValue = [](const QString &name) { return PrintVariables::ValueKey(name); };
    frReport1->OnGetValue = [this](int key, TfrValue &value) { frReport1GetValue(key, value); };
    frReport1->OnEnterRect = [this](const QStringList &memo, TfrView *view) { frReport1EnterRect(memo, view); };

    buildControls();
    // Only possible after buildControls, which creates frPreview1.
    frReport1->SetPreview(frPreview1);
    resize(640, 480);
    // The template list, not the preview's zoom box that comes first.
    LvScripts->setFocus(Qt::OtherFocusReason);
    Created();
}

TfrmPrint::~TfrmPrint()
{
    // Destroying the items must not start a refresh.
    if (LvScripts)
        LvScripts->disconnect(this);
    // These callbacks capture this; the report is a child destroyed after this body has run, so it
    // must not call back into a half-destroyed window.
    frReport1->OnBindValue = nullptr;
    frReport1->OnGetValue = nullptr;
    frReport1->OnEnterRect = nullptr;
}

void TfrmPrint::buildControls()
{
    // Each action is owned by the window, named for lookup by object name, and runs its handler
    // when triggered.
    auto makeAction = [this](const QString &text, const char *name, void (TfrmPrint::*slot)()) {
        auto *a = new QAction(text, this);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    ActionDesigner = makeAction(QStringLiteral("Designer"), "ActionDesigner", &TfrmPrint::ActionDesignerExecute);
    ActionPreviewRefresh = makeAction(QStringLiteral("Refresh"), "ActionPreviewRefresh",
                                      &TfrmPrint::ActionPreviewRefreshExecute);
    ActionPreviewPageFirst = makeAction(QStringLiteral("First"), "ActionPreviewPageFirst",
                                        &TfrmPrint::ActionPreviewPageFirstExecute);
    ActionPreviewPagePrevious = makeAction(QStringLiteral("Previous"), "ActionPreviewPagePrevious",
                                           &TfrmPrint::ActionPreviewPagePreviousExecute);
    ActionPreviewPageNext = makeAction(QStringLiteral("Next"), "ActionPreviewPageNext",
                                       &TfrmPrint::ActionPreviewPageNextExecute);
    ActionPreviewPageLast = makeAction(QStringLiteral("Last"), "ActionPreviewPageLast",
                                       &TfrmPrint::ActionPreviewPageLastExecute);
    ActionPreviewPageFull = makeAction(QStringLiteral("Full Page"), "ActionPreviewPageFull",
                                       &TfrmPrint::ActionPreviewPageFullExecute);
    ActionPreviewPageTwo = makeAction(QStringLiteral("Two"), "ActionPreviewPageTwo",
                                      &TfrmPrint::ActionPreviewPageTwoExecute);
    ActionPreviewPageWidth = makeAction(QStringLiteral("PageWidth"), "ActionPreviewPageWidth",
                                        &TfrmPrint::ActionPreviewPageWidthExecute);
    ActionPreviewZoomOut = makeAction(QStringLiteral("ZoomOut"), "ActionPreviewZoomOut",
                                      &TfrmPrint::ActionPreviewZoomOutExecute);
    ActionPreviewZoomIn = makeAction(QStringLiteral("ZoomIn"), "ActionPreviewZoomIn",
                                     &TfrmPrint::ActionPreviewZoomInExecute);
    ActionPrint = makeAction(QStringLiteral("Drucken"), "ActionPrint", &TfrmPrint::ActionPrintExecute);

    ToolPrint = new QToolBar(ClientArea());
    ToolPrint->setObjectName(QStringLiteral("ToolPrint"));
    ToolPrint->setFloatable(false);
    ToolPrint->setMovable(false);
    ToolPrint->addAction(ActionDesigner);
    ToolPrint->addSeparator();
    ToolPrint->addAction(ActionPreviewRefresh);
    ToolPrint->addSeparator();
    ToolPrint->addAction(ActionPreviewPageFirst);
    ToolPrint->addAction(ActionPreviewPagePrevious);
    ToolPrint->addAction(ActionPreviewPageNext);
    ToolPrint->addAction(ActionPreviewPageLast);
    ToolPrint->addSeparator();
    ToolPrint->addAction(ActionPreviewPageFull);
    ToolPrint->addAction(ActionPreviewPageTwo);
    ToolPrint->addAction(ActionPreviewPageWidth);
    ToolPrint->addSeparator();
    ToolPrint->addAction(ActionPreviewZoomOut);
    edtZoom = new QLineEdit(ToolPrint);
    edtZoom->setObjectName(QStringLiteral("edtZoom"));
    // As wide as the widest zoom it shows, in the font it shows it in (a
    // fixed width cut "100 %" off under a larger system font), and no wider,
    // so that the whole tool bar fits the window's first size.
    {
        // Width is asked of the style for a line edit holding "2000 %" plus QLineEdit's 2 px
        // margin on each side, so frame and padding follow the platform.
        QStyleOptionFrame opt;
        opt.initFrom(edtZoom);
        opt.lineWidth = edtZoom->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, edtZoom);
        const QFontMetrics fm(edtZoom->font());
        const int lineEditMargins = 2 * 2; // QLineEdit's own space beside the text
        const QSize text(fm.horizontalAdvance(QStringLiteral("2000 %")) + lineEditMargins, fm.height());
        edtZoom->setFixedWidth(edtZoom->style()->sizeFromContents(QStyle::CT_LineEdit, &opt, text, edtZoom).width());
    }
    ToolPrint->addWidget(edtZoom);
    ToolPrint->addAction(ActionPreviewZoomIn);

    // Created without a parent; adding it to Splitter1 below gives it one.
    pnlLeft = new QWidget;
    pnlLeft->setObjectName(QStringLiteral("pnlLeft"));
    pnlLeft->setMinimumWidth(kLeftMinimum);
    LvScripts = new QTreeWidget(pnlLeft);
    LvScripts->setObjectName(QStringLiteral("LvScripts"));
    LvScripts->setColumnCount(2);
    LvScripts->setHeaderLabels({QStringLiteral("Verfügbare Templates"), QString()});
    // Column 1 holds the template's full path; the caption, the loading and the designer argument
    // read it there, while column 0 shows only the name.
    LvScripts->setColumnHidden(1, true);
    LvScripts->setRootIsDecorated(false);
    LvScripts->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LvScripts->setSelectionBehavior(QAbstractItemView::SelectRows);
    LvScripts->setSelectionMode(QAbstractItemView::SingleSelection);
    LvScripts->header()->setSectionsClickable(false);
    LvScripts->setSortingEnabled(false);
    connect(LvScripts, &QTreeWidget::itemSelectionChanged, this, &TfrmPrint::LvScriptsSelectItem);

    // The button ids are the item positions 0 to 3, which MovieIncludeIndex and SortByIndex hand
    // on to the print list as they are.
    rgMovieInclude = radioGroup(QStringLiteral("aufzulistende Filme..."),
                                {QStringLiteral("alle Filme"), QStringLiteral("einzelner Film"),
                                 QStringLiteral("Filme auf gleichem Medium"), QStringLiteral("verliehene Filme")},
                                m_include);
    rgMovieInclude->setObjectName(QStringLiteral("rgMovieInclude"));
    rgSortBy = radioGroup(QStringLiteral("Sortieren nach..."),
                          {QStringLiteral("Nummer"), QStringLiteral("Titel"), QStringLiteral("Originaltitel"),
                           QStringLiteral("Medienlabel")},
                          m_sort);
    rgSortBy->setObjectName(QStringLiteral("rgSortBy"));
    // Any click on a radio button renders again at once; there is no separate apply step.
    connect(m_include, &QButtonGroup::idClicked, this, [this] { ActionPreviewRefreshExecute(); });
    connect(m_sort, &QButtonGroup::idClicked, this, [this] { ActionPreviewRefreshExecute(); });

    auto *left = new QVBoxLayout(pnlLeft);
    left->setContentsMargins(0, 0, 0, 0);
    left->addWidget(LvScripts, 1);
    left->addWidget(rgMovieInclude);
    left->addWidget(rgSortBy);
    // The radio captions must stay readable however narrow the panel is dragged.
    pnlLeft->setMinimumWidth(qMax(kLeftMinimum, left->minimumSize().width()));

    frPreview1 = new TfrPreview;
    frPreview1->setObjectName(QStringLiteral("frPreview1"));
    frPreview1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    frPreview1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    // Collapsing is off, so neither side can vanish; the stretch factor gives all extra width to
    // the preview.
    Splitter1 = new QSplitter(Qt::Horizontal, ClientArea());
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setChildrenCollapsible(false);
    Splitter1->addWidget(pnlLeft);
    Splitter1->addWidget(frPreview1);
    Splitter1->setStretchFactor(1, 1);
    Splitter1->setSizes({kLeftMinimum, 480});

    auto *lay = new QVBoxLayout(ClientArea());
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    lay->addWidget(ToolPrint);
    lay->addWidget(Splitter1, 1);
    // No tool bar command may disappear into the overflow menu.
    setMinimumWidth(ToolPrint->sizeHint().width());

    // The print button stays hidden until FormShow and follows ActionPrint's enabled state, so it
    // is greyed out while a print runs.
    btn1->SetCaption(QStringLiteral("Hilfe"));
    connect(btn1, &QPushButton::clicked, this, &TfrmPrint::btn1Click);
    btn2->SetCaption(QStringLiteral("Schliessen"));
    btn2->SetModalResult(mrOk);
    btn2->SetCancel(true);
    btn3->SetCaption(ActionPrint->text());
    connect(btn3, &QPushButton::clicked, ActionPrint, &QAction::trigger);
    connect(ActionPrint, &QAction::changed, btn3, [this] { btn3->setEnabled(ActionPrint->isEnabled()); });
    btn3->setVisible(false);
}

// Button ids equal the item positions and the first button is checked, so items must not be empty:
// button(0) is dereferenced.
QGroupBox *TfrmPrint::radioGroup(const QString &title, const QStringList &items, QButtonGroup *&group)
{
    auto *box = new QGroupBox(title, pnlLeft);
    auto *lay = new QVBoxLayout(box);
    group = new QButtonGroup(box);
    for (int i = 0; i < items.size(); ++i) {
        auto *b = new QRadioButton(items.at(i), box);
        group->addButton(b, i);
        lay->addWidget(b);
    }
    group->button(0)->setChecked(true);
    return box;
}

// checkedId is -1 only when no button is checked; radioGroup checks the first, so it is normally 0
// to 3.
int TfrmPrint::MovieIncludeIndex() const { return m_include->checkedId(); }
// An index with no button, such as a stale stored value, is ignored and the current choice stays.
void TfrmPrint::SetMovieIncludeIndex(int index)
{
    if (QAbstractButton *b = m_include->button(index))
        b->setChecked(true);
}
int TfrmPrint::SortByIndex() const { return m_sort->checkedId(); }
void TfrmPrint::SetSortByIndex(int index)
{
    if (QAbstractButton *b = m_sort->button(index))
        b->setChecked(true);
}

// Ends in a slash, so a file name can be appended directly.
QString TfrmPrint::TemplateFolder() { return AppDir() + QStringLiteral("Templates/"); }
// The designer is a program beside this one, even where the templates are
// the user's own copies elsewhere.
QString TfrmPrint::DesignerFile() { return ProgramDir() + QStringLiteral("QXReport"); }

void TfrmPrint::FormCreate()
{
    // The print list exists before the base class runs its own creation steps.
    PrintMovies = std::make_unique<TMovieList>();
    TBaseDlg::FormCreate();
}

// The template list is rebuilt on every run, so new .frf files appear and nothing is selected
// until a template is chosen.
int TfrmPrint::Execute(const QString &catalogFileName, TMovieList *movies)
{
    CatalogMovies = movies;
    CatalogFileName = catalogFileName;
    FillTemplateList();
    return exec();
}

void TfrmPrint::FillTemplateList()
{
    // Without the blocker, clearing and refilling would fire itemSelectionChanged and start
    // refreshes.
    const QSignalBlocker block(LvScripts);
    LvScripts->clear();
    const QString folder = TemplateFolder();
    // Process-wide: relative paths resolved later, such as a relative catalogue name, resolve
    // against this folder.
    QDir::setCurrent(folder);
    QDir dir(folder);
    const QStringList names = dir.entryList({QStringLiteral("*.frf")}, QDir::Files, QDir::NoSort);
    QList<QTreeWidgetItem *> items;
    for (const QString &name : names) {
        auto *item = new QTreeWidgetItem;
        // completeBaseName drops only the last suffix: "Liste.A4.frf" shows as "Liste.A4".
        item->setText(0, QFileInfo(name).completeBaseName());
        item->setText(1, folder + name);
        items << item;
    }
    // NoSort leaves the file system's order, so the list is sorted here by the program's text
    // collation.
    std::sort(items.begin(), items.end(), [](const QTreeWidgetItem *a, const QTreeWidgetItem *b) {
        return TTextCollation::Compare(a->text(0), b->text(0)) < 0;
    });
    LvScripts->addTopLevelItems(items);
    LvScripts->resizeColumnToContents(0);
}

QTreeWidgetItem *TfrmPrint::SelectedTemplate() const
{
    const QList<QTreeWidgetItem *> items = LvScripts->selectedItems();
    return items.isEmpty() ? nullptr : items.first();
}

// An empty caption clears the selection and counts as success. Otherwise the first exact match is
// selected, which also starts a refresh through itemSelectionChanged; with no match the selection
// stays and false is returned.
bool TfrmPrint::SelectTemplate(const QString &caption)
{
    if (caption.isEmpty()) {
        LvScripts->clearSelection();
        return true;
    }
    for (int i = 0; i < LvScripts->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = LvScripts->topLevelItem(i);
        if (item->text(0) == caption) {
            LvScripts->setCurrentItem(item, 0, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            return true;
        }
    }
    return false;
}

// The list width is applied after the base class has shown the window, when the splitter has a
// real width; the preview is rendered before its zoom is set to 100 %.
void TfrmPrint::FormShow()
{
    TBaseDlg::FormShow();
    applyListWidth();
    updateCaption();
    RefreshPreview();
    ChangeZoom(QStringLiteral("100"), 0);
    ApplyToolbarColor();
    btn3->setVisible(true);
}

void TfrmPrint::updateCaption()
{
    const QTreeWidgetItem *item = SelectedTemplate();
    // Shows the full path from the hidden column.
    setWindowTitle(item ? QStringLiteral("Drucken - %1").arg(item->text(1))
                        : QStringLiteral("Drucken - <keine Vorlage gewählt>"));
}

void TfrmPrint::LvScriptsSelectItem()
{
    updateCaption();
    ActionPreviewRefresh->trigger();
}

// Uses the program's shared message box when there is one, otherwise a local message window.
void TfrmPrint::showError(const QString &text)
{
    const QList<QVariant> buttons{QStringLiteral("&OK")};
    if (IMessageBox *box = frmMessageBox()) {
        box->Execute(text, MessageKind::Error, buttons);
        return;
    }
    TfrmMessage message(this);
    message.Execute(text, MessageKind::Error, buttons);
}

void TfrmPrint::RefreshPreview()
{
    // Taken before rendering and set again afterwards, so a refresh keeps the zoom the user chose.
    const double zoom = frPreview1->Zoom();
    WaitCursor wait;

    if (QTreeWidgetItem *item = SelectedTemplate()) {
        bool loaded = false;
        try {
            // A template that is no report has been reported by the engine.
            loaded = frReport1->LoadFromFile(item->text(1));
        } catch (const TfrError &e) {
            showError(QStringLiteral("Template zur Vorschau konnte nicht geladen werden: %1").arg(e.Message()));
        }
        // Covers both a thrown error and a plain false result.
        if (!loaded)
            dropTemplate();
    }

    // Without a selected template the list stays empty, the record count is 0 and the cleared
    // report renders nothing.
    PrintMovies->Clear();
    // A relative catalogue name resolves against the current folder, which
    // may have changed since the last refresh.
    m_catalogueFolderOf.clear();
    m_catalogueFolder.clear();
    if (SelectedTemplate() && CatalogMovies)
        PrintVariables::BuildPrintList(*CatalogMovies, MovieIncludeIndex(), SortByIndex(), *PrintMovies);
    // RecNo, which the callbacks use to index PrintMovies, runs over these records.
    frUserDataset1.SetRecordCount(PrintMovies->Count());

    frReport1->ShowReport();
    frPreview1->SetZoom(zoom);
}

void TfrmPrint::dropTemplate()
{
    // The report still holds the template loaded before, which must not be
    // shown or printed under the failed one's name: the window holds none.
    frReport1->Clear();
    {
        const QSignalBlocker block(LvScripts);
        LvScripts->clearSelection();
        LvScripts->setCurrentItem(nullptr);
    }
    updateCaption();
}

void TfrmPrint::frReport1GetValue(int key, TfrValue &value)
{
    // Reads the value for key from the film at the current record.
    value = PrintVariables::Value(*PrintMovies, frUserDataset1.RecNo(), key);
}

void TfrmPrint::frReport1EnterRect(const QStringList &memo, TfrView *view)
{
    // Relative cover links are relative to the catalogue's folder. This runs
    // for every object of every record: the folder is worked out once per
    // catalogue file name, not per object.
    if (m_catalogueFolderOf != CatalogFileName) {
        // Example: a relative name Filme/kat resolves against the current folder, which
        // FillTemplateList may have set to the Templates folder.
        m_catalogueFolderOf = CatalogFileName;
        m_catalogueFolder = CatalogFileName.isEmpty() ? QString() : QFileInfo(CatalogFileName).absolutePath();
    }
    PrintVariables::EnterRect(*PrintMovies, frUserDataset1.RecNo(), memo, view, m_catalogueFolder);
}

void TfrmPrint::ActionPreviewPageFirstExecute() { frPreview1->SetPage(1); }
void TfrmPrint::ActionPreviewPagePreviousExecute() { frPreview1->SetPage(frPreview1->Page() - 1); }
void TfrmPrint::ActionPreviewPageNextExecute() { frPreview1->SetPage(frPreview1->Page() + 1); }
// Pages are counted from 1; the last is the preview's page count.
void TfrmPrint::ActionPreviewPageLastExecute() { frPreview1->SetPage(frPreview1->AllPages()); }

void TfrmPrint::ChangeZoom(const QString &text, int change)
{
    // With "5 %" and zoom out: 5 - 10 = -5, raised to 1; the box then shows the zoom the preview
    // actually took.
    int value = LeadingNumber(text, 100) + change;
    if (value <= 0)
        value = 1;
    frPreview1->SetZoom(value);
    edtZoom->setText(ZoomText());
}

// Rounds to whole percent: 99.6 shows as "100 %".
QString TfrmPrint::ZoomText() const { return QString::asprintf("%.0f %%", frPreview1->Zoom()); }

void TfrmPrint::ActionPreviewZoomOutExecute() { ChangeZoom(edtZoom->text(), -10); }
void TfrmPrint::ActionPreviewZoomInExecute() { ChangeZoom(edtZoom->text(), 10); }

void TfrmPrint::ActionPreviewPageFullExecute()
{
    // The fit modes compute the zoom inside the preview; the box is updated afterwards to show it.
    frPreview1->OnePage();
    edtZoom->setText(ZoomText());
}

void TfrmPrint::ActionPreviewPageTwoExecute()
{
    frPreview1->TwoPages();
    edtZoom->setText(ZoomText());
}

void TfrmPrint::ActionPreviewPageWidthExecute()
{
    frPreview1->PageWidth();
    edtZoom->setText(ZoomText());
}

void TfrmPrint::ActionPrintExecute()
{
    // The job is named after the template; without one there is nothing of
    // the user's choosing to print.
    const QTreeWidgetItem *item = SelectedTemplate();
    if (!item)
        return;
    // Disabled so neither the action nor the mirrored button starts a second print; the guard
    // re-enables it on every way out, an exception included.
    ActionPrint->setEnabled(false);
    struct Enable {
        QAction *a;
        ~Enable() { a->setEnabled(true); }
    } enable{ActionPrint};
    frReport1->Title = PrintJobTitle(CatalogFileName, item->text(0));
    frPreview1->Print();
}

QString TfrmPrint::PrintJobTitle(const QString &catalogFileName, const QString &templateCaption)
{
    // The title is also the file name a PDF printer proposes; a catalogue
    // that has no name yet leaves its part out instead of a gap.
    const QString catalogue = QFileInfo(catalogFileName).fileName();
    // Example: "Filme.vrs" and "Liste" give the prefix, then "Filme.vrs - Liste"; with no
    // catalogue name only the prefix and "Liste".
    if (catalogue.isEmpty())
        return QStringLiteral("vividReelstacker - %1").arg(templateCaption);
    return QStringLiteral("vividReelstacker - %1 - %2").arg(catalogue, templateCaption);
}

QString TfrmPrint::DesignerArgument() const
{
    const QTreeWidgetItem *item = SelectedTemplate();
    // With no template selected, the designer gets the template folder instead of a file.
    return quoted(item ? item->text(1) : TemplateFolder());
}

void TfrmPrint::ActionDesignerExecute()
{
    const QString file = DesignerFile();
    // The designer is started only if its file exists, with the template folder as its working
    // folder.
    if (QFileInfo(file).isFile()) {
        StartProgram(file, DesignerArgument(), TemplateFolder());
        return;
    }
    showError(QStringLiteral("Report Designer nicht gefunden! %1 muss sich im selben Verzeichnis befinden wie "
                             "vividReelstacker.")
                  .arg(QFileInfo(file).fileName()));
}

void TfrmPrint::btn1Click()
{
    if (TSettings *s = Settings())
        s->ShowFormHelp(this);
}

void TfrmPrint::ApplyToolbarColor()
{
    // An invalid skin colour falls back to the platform's button colour; auto-fill makes the tool
    // bar paint its Window role.
    const QColor face = SkinFaceColor.isValid() ? SkinFaceColor : QApplication::palette().color(QPalette::Button);
    QPalette p = ToolPrint->palette();
    p.setColor(QPalette::Window, face);
    p.setColor(QPalette::Button, face);
    ToolPrint->setPalette(p);
    ToolPrint->setAutoFillBackground(true);
}

void TfrmPrint::RestoreSettings()
{
    TSettings *s = Settings();
    if (!s)
        return;
    RestorePlacement(this, s->PrintWindow);
    // A stored width below the panel's minimum is raised: 100 with a minimum of 163 becomes 163.
    m_listWidth = qMax(pnlLeft->minimumWidth(), s->ReportsListWidth);
    applyListWidth();
}

void TfrmPrint::applyListWidth()
{
    // The splitter shares out its own width only once it is laid out.
    if (layout())
        layout()->activate();
    // Before the window has a width the total is at least list width plus 100: a list of 200 gets
    // sizes 200 and 100.
    const int total = qMax(Splitter1->width(), m_listWidth + 100);
    Splitter1->setSizes({m_listWidth, total - m_listWidth});
}

void TfrmPrint::StoreSettings()
{
    TSettings *s = Settings();
    if (!s)
        return;
    StorePlacement(this, s->PrintWindow, StoredSize::Frame);
    // Falls back to the panel's own width if the splitter reports no sizes.
    s->ReportsListWidth = Splitter1->sizes().value(0, pnlLeft->width());
}
