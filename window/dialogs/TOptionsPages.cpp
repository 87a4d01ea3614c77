/*
 * Builds the options dialog's widgets: the category tree LvCat and the stack PageControl1, with a
 * placeholder page followed by one page per category. Each control the dialog reads or fills is
 * stored in a member. Pages are vertical layouts assembled from small helpers for headings,
 * indented check boxes and rows, so each page builder only creates its controls and places them.
 * No option values are loaded, saved or connected here. Each page's object name is its category
 * text, and the placeholder is "Leer".
 */
#include "window/dialogs/TOptionsPages.h"

#include "kit/TZubButtonEdit.h"
#include "kit/TZubSpinEdit.h"
#include "kit/ZubCommon.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// A section heading: an italic label over a rule across the page. Bold, not
// greyed: a greyed heading reads as a switched-off option, and greyed text
// is too faint on the skins' faces.
void addHeading(QVBoxLayout *layout, const QString &text)
{
    auto *label = new QLabel(text);
    label->setObjectName(QStringLiteral("lblHeading"));
    QFont f = label->font();
    f.setItalic(true);
    f.setBold(true);
    label->setFont(f);
    auto *rule = new QFrame;
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    auto *row = new QHBoxLayout;
    row->addWidget(label);
    // The rule gets stretch 1, so it fills the rest of the row after the label's natural width.
    row->addWidget(rule, 1);
    layout->addLayout(row);
}

// Each check box sits on its own row: spacing, the box, then a stretch that keeps the box at its
// natural width on the left. Boxes inside a frame pass 0 as the indent.
QCheckBox *addCheck(QVBoxLayout *layout, const QString &caption, int indent = 8)
{
    auto *box = new QCheckBox(caption);
    auto *row = new QHBoxLayout;
    row->addSpacing(indent);
    row->addWidget(box);
    row->addStretch(1);
    layout->addLayout(row);
    return box;
}

QVBoxLayout *pageLayout(QWidget *page)
{
    // Constructing the layout with page as parent installs it on the page; the margins are 4
    // pixels on every side.
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(4, 4, 4, 4);
    return layout;
}

// Indents a widget under a check box or radio button.
void addIndented(QVBoxLayout *layout, QWidget *w, int indent = 28, bool stretch = false)
{
    auto *row = new QHBoxLayout;
    row->addSpacing(indent);
    // With stretch the widget takes the rest of the row, as the path edits do; without it, the
    // trailing stretch keeps the widget at its natural width on the left.
    row->addWidget(w, stretch ? 1 : 0);
    if (!stretch)
        row->addStretch(1);
    layout->addLayout(row);
}

QToolButton *flatButton(QStyle::StandardPixmap pixmap, const QString &hint)
{
    auto *b = new QToolButton;
    b->setAutoRaise(true);
    // Each button is auto-raised at a fixed 23 by 21 pixels and shows the standard icon of the
    // application's current style; the hint goes through SetHint.
    b->setFixedSize(23, 21);
    b->setIcon(QApplication::style()->standardIcon(pixmap));
    SetHint(b, hint);
    return b;
}

} // namespace

void TOptionsPages::BuildOptionsPages(QWidget *parent)
{
    buildTree(parent);
    // Neither the tree nor the stack is put into a layout here; both are only parented, so the
    // caller must place them.
    PageControl1 = new QStackedWidget(parent);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // The placeholder comes first, then pages in tree order. The tree item whose stored index is i
    // therefore matches the page at stack index i + 1; for example Katalog, stored as 4, matches
    // the catalogue page at 5.
    PageControl1->addWidget(buildEmptyPage());
    PageControl1->addWidget(buildDisplayPage());
    PageControl1->addWidget(buildMovieListPage());
    PageControl1->addWidget(buildMovieInfoPage());
    PageControl1->addWidget(buildFilmDBPage());
    PageControl1->addWidget(buildCatalogPage());
    PageControl1->addWidget(buildListsPage());
    PageControl1->addWidget(buildFoldersPage());
    PageControl1->addWidget(buildExportPage());
}

void TOptionsPages::buildTree(QWidget *parent)
{
    LvCat = new QTreeWidget(parent);
    LvCat->setObjectName(QStringLiteral("LvCat"));
    LvCat->setHeaderHidden(true);
    LvCat->setColumnCount(1);
    LvCat->setFixedWidth(151);
    LvCat->setIndentation(19);
    // No edit triggers, so double-clicking a category does not start renaming it.
    LvCat->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LvCat->setSelectionMode(QAbstractItemView::SingleSelection);

    // Absolute index = position in tree order, parents before children.
    int index = 0;
    // index is captured by reference and raised once per node. Each child is created right after
    // its parent, so the stored numbers follow tree order: Anzeige 0, Filmliste 1, Filminfos 2,
    // FilmDB 3, up to Export 7.
    auto node = [&](const QString &text, QTreeWidgetItem *parentNode) {
        // A node without a parent becomes a top-level item of LvCat.
        auto *item = parentNode ? new QTreeWidgetItem(parentNode) : new QTreeWidgetItem(LvCat);
        item->setText(0, text);
        item->setData(0, Qt::UserRole, index++);
        return item;
    };
    node(QStringLiteral("Anzeige"), nullptr);
    QTreeWidgetItem *list = node(QStringLiteral("Filmliste"), nullptr);
    node(QStringLiteral("Filminfos"), list);
    node(QStringLiteral("FilmDB"), list);
    node(QStringLiteral("Katalog"), nullptr);
    node(QStringLiteral("Listen"), nullptr);
    node(QStringLiteral("Ordner"), nullptr);
    node(QStringLiteral("Export"), nullptr);
}

QWidget *TOptionsPages::buildEmptyPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("Leer"));
    auto *layout = pageLayout(page);
    layout->addWidget(new QLabel(QStringLiteral("Bitte wählen Sie links eine Kategorie...")));
    // The trailing stretch keeps the hint at the top of the page; the other pages do the same
    // unless a list takes the spare height.
    layout->addStretch(1);
    return page;
}

QWidget *TOptionsPages::buildDisplayPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("Anzeige"));
    auto *layout = pageLayout(page);
    addHeading(layout, QStringLiteral("Updates"));
    cbCheckUpdates = addCheck(layout, QStringLiteral("Nach Programmstart auf Updates prüfen"));

    addHeading(layout, QStringLiteral("Anzeige"));
    cbSkins = new QComboBox;
    // Editable with NoInsert: a skin name can be typed, but pressing Enter does not add it to the
    // list.
    cbSkins->setEditable(true);
    cbSkins->setInsertPolicy(QComboBox::NoInsert);
    cbSkins->setFixedWidth(171);
    auto *skinRow = new QHBoxLayout;
    skinRow->addSpacing(8);
    skinRow->addWidget(new QLabel(QStringLiteral("Skins: ")));
    skinRow->addWidget(cbSkins);
    skinRow->addStretch(1);
    layout->addLayout(skinRow);

    addHeading(layout, QStringLiteral("Auswahl der Icons in der Toolbar"));
    LvCustomizeToolbar = new QTreeWidget;
    LvCustomizeToolbar->setObjectName(QStringLiteral("LvCustomizeToolbar"));
    LvCustomizeToolbar->setColumnCount(1);
    LvCustomizeToolbar->setHeaderHidden(true);
    LvCustomizeToolbar->setRootIsDecorated(false);
    // Whole rows are selected, and items cannot be edited in place.
    LvCustomizeToolbar->setSelectionBehavior(QAbstractItemView::SelectRows);
    LvCustomizeToolbar->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LvCustomizeToolbar->setIconSize(QSize(16, 16));
    // The one column is sized by the dialog (client width - 20).
    LvCustomizeToolbar->header()->setStretchLastSection(false);
    // Stretch 1 gives the toolbar list all the spare height of the page.
    layout->addWidget(LvCustomizeToolbar, 1);
    return page;
}

QWidget *TOptionsPages::buildMovieListPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("Filmliste"));
    auto *layout = pageLayout(page);
    addHeading(layout, QStringLiteral("Bestätigungen"));
    CBDelete = addCheck(layout, QStringLiteral("Löschen bestätigen"));
    cbdeleteLinkedCover = addCheck(layout, QStringLiteral("Löschen verlinkter Cover bestätigen"));
    addHeading(layout, QStringLiteral("Nummerierung"));
    // cbxFirstAvailable is the check box for the "first free number" rule, as opposed to counting
    // on from the highest number.
    cbxFirstAvailable = addCheck(layout, QStringLiteral("erste freie Nummer statt fortlaufende Vergabe"));
    layout->addStretch(1);
    return page;
}

QWidget *TOptionsPages::buildMovieInfoPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("Filminfos"));
    auto *layout = pageLayout(page);
    addHeading(layout, QStringLiteral("Import aus Filmdateien"));
    cbImportFileName = addCheck(layout, QStringLiteral("Importiere Dateinamen als Titel"));
    cbImportSize = addCheck(layout, QStringLiteral("Importiere Größe:"));
    cbImportResolution = addCheck(layout, QStringLiteral("Importiere Auflösung"));
    cbImportLength = addCheck(layout, QStringLiteral("Importiere Spieldauer"));
    cbImportVideoCodec = addCheck(layout, QStringLiteral("Importiere Video Codec"));
    layout->addStretch(1);
    return page;
}

QWidget *TOptionsPages::buildFilmDBPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("FilmDB"));
    auto *layout = pageLayout(page);
    addHeading(layout, QStringLiteral("Filmdatenbanken"));

    btnSearchAdd = flatButton(QStyle::SP_FileDialogNewFolder, QStringLiteral("FilmDB hinzufügen"));
    btnSearchDel = flatButton(QStyle::SP_TrashIcon, QStringLiteral("FilmDB löschen"));
    btnSearchUp = flatButton(QStyle::SP_ArrowUp, QStringLiteral("nach oben"));
    btnSearchDown = flatButton(QStyle::SP_ArrowDown, QStringLiteral("nach unten"));
    auto *top = new QHBoxLayout;
    top->addSpacing(8);
    top->addWidget(new QLabel(QStringLiteral("Markierten Eintrag editieren:")));
    // The stretch before the four buttons pushes them to the right edge of the row.
    top->addStretch(1);
    top->addWidget(btnSearchAdd);
    top->addWidget(btnSearchDel);
    top->addWidget(btnSearchUp);
    top->addWidget(btnSearchDown);
    layout->addLayout(top);

    ESearchName = new QLineEdit;
    ESearchName->setFixedWidth(150);
    ESearchAddress = new QLineEdit;
    ESearchAddress->setMinimumWidth(284);
    auto *edits = new QHBoxLayout;
    edits->addSpacing(8);
    edits->addWidget(ESearchName);
    // The name edit keeps 150 pixels; the address edit has a minimum of 284 and takes the rest of
    // the row.
    edits->addWidget(ESearchAddress, 1);
    layout->addLayout(edits);

    LvSearch = new QTreeWidget;
    LvSearch->setObjectName(QStringLiteral("LvSearch"));
    LvSearch->setColumnCount(2);
    LvSearch->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Address")});
    // The header labels are set, but the header itself stays hidden.
    LvSearch->setHeaderHidden(true);
    LvSearch->setRootIsDecorated(false);
    LvSearch->setColumnWidth(0, 146);
    // The first column is 146 pixels wide; the address column stretches to the remaining width.
    LvSearch->header()->setStretchLastSection(true);
    LvSearch->setSelectionBehavior(QAbstractItemView::SelectRows);
    LvSearch->setSelectionMode(QAbstractItemView::SingleSelection);
    LvSearch->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(LvSearch, 1);
    return page;
}

QWidget *TOptionsPages::buildCatalogPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("Katalog"));
    auto *layout = pageLayout(page);
    addHeading(layout, QStringLiteral("Katalog"));
    cbxBackup = addCheck(layout, QStringLiteral("autom. Anlegen eines Backups"));
    cbxAutoLoad = addCheck(layout,
                           QStringLiteral("Beim Start autom. folgende DB öffnen anstatt eine leere anzulegen:"));
    edtAutoLoad = new TZubButtonEdit;
    edtAutoLoad->SetButtonHint(QStringLiteral("Browse...|Select file"));
    edtAutoLoad->SetTabStop(true);
    // The file edit is indented under cbxAutoLoad and stretched across the page.
    addIndented(layout, edtAutoLoad, 28, true);
    auto *lastBox = new QCheckBox(QStringLiteral("Die zuletzt benutzte DB öffnen"));
    cbxAutoLoadLast = lastBox;
    // The "last used" box is indented at the default 28 under the same option.
    addIndented(layout, lastBox);

    edtRecentFiles = new TZubSpinEdit;
    // The count of recent files is limited to 1 .. 9.
    edtRecentFiles->SetMax(9);
    edtRecentFiles->SetMin(1);
    edtRecentFiles->SetTabStop(true);
    edtRecentFiles->setFixedWidth(41);
    auto *row = new QHBoxLayout;
    row->addSpacing(8);
    row->addWidget(new QLabel(QStringLiteral("Anzahl der zuletzt benutzten DBs im Datei-Menü:")));
    row->addWidget(edtRecentFiles);
    row->addStretch(1);
    layout->addLayout(row);
    layout->addStretch(1);
    return page;
}

QWidget *TOptionsPages::buildListsPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("Listen"));
    auto *layout = pageLayout(page);
    addHeading(layout, QStringLiteral("Listen"));
    CBComboSameForAll = addCheck(layout, QStringLiteral("Dieselben Optionen für alle Listen"));

    cbxComboSelect = new QComboBox;
    // The seven entries follow the same order as the card's drop-down lists 0 .. 6, Codec to
    // Ausleiher.
    cbxComboSelect->addItems({QStringLiteral("Codec"), QStringLiteral("Bild-Qualität"),
                              QStringLiteral("Ton-Qualität"), QStringLiteral("Sprache"),
                              QStringLiteral("Medientyp"), QStringLiteral("Status"),
                              QStringLiteral("Ausleiher")});
    auto *select = new QHBoxLayout;
    select->addSpacing(8);
    select->addWidget(new QLabel(QStringLiteral("Optionen für Listen:")));
    select->addWidget(cbxComboSelect);
    select->addStretch(1);
    layout->addLayout(select);

    // A styled panel groups the options of the chosen list; the check boxes inside use indent 0
    // because the frame already sets them apart.
    auto *frame = new QFrame;
    frame->setFrameShape(QFrame::StyledPanel);
    auto *inner = new QVBoxLayout(frame);
    CBComboSort = addCheck(inner, QStringLiteral("autom. Sortieren der Einträge"), 0);
    CBComboAutoComplete = addCheck(inner, QStringLiteral("Auto-Vervollständigung"), 0);
    CBComboCatalogValues =
        addCheck(inner, QStringLiteral("Nur Werte des aktuellen Kataloges nutzen statt vordefinierter Liste"), 0);
    CBComboAutoAdd = addCheck(inner, QStringLiteral("autom. Hinzufügen von noch nicht vorhandenen Werten"), 0);
    LListEdit = new QLabel(QStringLiteral("Einträge:"));
    inner->addWidget(LListEdit);
    EComboEdit = new QPlainTextEdit;
    // With NoWrap a long line stays on one row, and the vertical bar is always shown.
    EComboEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
    EComboEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The entry editor takes the frame's spare height, and the frame takes the page's.
    inner->addWidget(EComboEdit, 1);
    layout->addWidget(frame, 1);
    return page;
}

QWidget *TOptionsPages::buildFoldersPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("Ordner"));
    auto *layout = pageLayout(page);
    addHeading(layout, QStringLiteral("Standardordner"));
    cbxSameForAll = addCheck(layout, QStringLiteral("Dieselbe Einstellung für alle Ordner"));

    LFolderToUse = new QLabel(QStringLiteral("Standardordner für:"));
    cbWindow = new QComboBox;
    // The eight entries pick the purpose whose default folder the radio buttons below describe.
    cbWindow->addItems({QStringLiteral("Laden/Speichern von Katalogen"), QStringLiteral("Laden von Filmcovern"),
                        QStringLiteral("Export"), QStringLiteral("Laden/Speichern von Templates"),
                        QStringLiteral("Import"), QStringLiteral("Filminfos aus Dateien"),
                        QStringLiteral("Speichern von Grafiken"), QStringLiteral("Laden/Speichern von Skripten")});
    auto *row = new QHBoxLayout;
    row->addSpacing(8);
    row->addWidget(LFolderToUse);
    row->addWidget(cbWindow);
    row->addStretch(1);
    layout->addLayout(row);

    RBFolderDefault = new QRadioButton(QStringLiteral("Programmverzeichnis"));
    RBFolderRemember = new QRadioButton(QStringLiteral("zuletzt genutzten Ordner merken"));
    RBFolderSpecified = new QRadioButton(QStringLiteral("diesen Ordner verwenden:"));
    // The exclusive group, parented to page and freed with it, allows one of the three folder
    // choices at a time; each button gets its own row at indent 8.
    auto *group = new QButtonGroup(page);
    group->setExclusive(true);
    for (QRadioButton *rb : {RBFolderDefault, RBFolderRemember, RBFolderSpecified}) {
        group->addButton(rb);
        addIndented(layout, rb, 8);
    }
    edtFolderSpecified = new TZubButtonEdit;
    edtFolderSpecified->SetButtonHint(QStringLiteral("Browse...|Select folder"));
    edtFolderSpecified->SetTabStop(true);
    // The folder edit is stretched under the third radio button.
    addIndented(layout, edtFolderSpecified, 28, true);
    layout->addStretch(1);
    return page;
}

QWidget *TOptionsPages::buildExportPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("Export"));
    auto *layout = pageLayout(page);
    addHeading(layout, QStringLiteral("HTML"));
    ELineBreaks = new QComboBox;
    ELineBreaks->setEditable(true);
    ELineBreaks->setInsertPolicy(QComboBox::NoInsert);
    // Editable with NoInsert, so another tag can be typed without being added to the list; the
    // fixed-pitch font shows the tags as written.
    ELineBreaks->addItems({QStringLiteral("<br>"), QStringLiteral("<br />"), QStringLiteral("<p>")});
    ELineBreaks->setFont(QFont(QStringLiteral("Courier New")));
    SetHint(ELineBreaks, QStringLiteral("|Freilassen falls Zeilenumbrüche nicht ersetzt werden sollen"));
    auto *lineRow = new QHBoxLayout;
    lineRow->addSpacing(8);
    lineRow->addWidget(new QLabel(QStringLiteral("Line Breaks durch folgenden Tag ersetzen:")));
    lineRow->addWidget(ELineBreaks);
    lineRow->addStretch(1);
    layout->addLayout(lineRow);

    addHeading(layout, QStringLiteral("Dateinamen"));
    cbxExpFileStyle = new QComboBox;
    cbxExpFileStyle->addItems({QStringLiteral("Exportierter Dateiname + Filmnummer"),
                               QStringLiteral("Katalogname + Filmnummer"), QStringLiteral("Filmtitel"),
                               QStringLiteral("Filmnummer")});
    // Column 0 is an empty 8-pixel indent. Labels go in row 0 above their combos in row 1, and
    // column 3 takes all extra width, so columns 1 and 2 stay at their natural size.
    auto *styleRow = new QGridLayout;
    styleRow->setColumnMinimumWidth(0, 8);
    styleRow->addWidget(new QLabel(QStringLiteral("Dateinamen-Format für Detailseiten und Cover:")), 0, 1);
    styleRow->addWidget(cbxExpFileStyle, 1, 1);
    EExpFileExt = new QComboBox;
    EExpFileExt->setEditable(true);
    EExpFileExt->setInsertPolicy(QComboBox::NoInsert);
    // Editable like the line-break combo, so another extension can be typed.
    EExpFileExt->addItems({QStringLiteral(".html"), QStringLiteral(".htm"), QStringLiteral(".php"),
                           QStringLiteral(".asp"), QStringLiteral(".shtml")});
    SetHint(EExpFileExt, QStringLiteral("|Freilassen um die Endung der exportierten Datei zu verwenden"));
    styleRow->addWidget(new QLabel(QStringLiteral("Dateiendung:")), 0, 2);
    styleRow->addWidget(EExpFileExt, 1, 2);
    styleRow->setColumnStretch(3, 1);
    layout->addLayout(styleRow);
    // This check box comes after the grid and belongs to the "Dateinamen" section.
    CBAddZeroes = addCheck(layout, QStringLiteral("Führende Nullen bei niedrigen Filmnummern"));

    addHeading(layout, QStringLiteral("Cover"));
    CBCopyPictures = addCheck(layout, QStringLiteral("Cover in das Verzeichnis der exportierten Datei kopieren"));
    // The final stretch keeps the export controls at the top of the page.
    layout->addStretch(1);
    return page;
}
