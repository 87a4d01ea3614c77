/*
 * Export dialog with a CSV page (column picker and delimiter options) and an HTML page (what to
 * export, sort order and template editor). Execute stores the catalogue and its file name and runs
 * the dialog modally; the export button asks for a target file, remembers its folder, sorts the
 * catalogue, sets up m_naming and then exports by the page shown. Errors and questions go to the
 * injected message box, else the global one, else a local TfrmMessage. RestoreSettings and
 * StoreSettings move the options between the widgets and TSettings when there are settings.
 */
#include "exchange/TfrmExport.h"

#include "core/Exception.h"
#include "core/FieldTables.h"
#include "core/AnsiLoss.h"
#include "core/IMessageBox.h"
#include "core/TMovieList.h"
#include "core/TSettings.h"
#include "exchange/CsvExport.h"
#include "exchange/HtmlColorTable.h"
#include "exchange/HtmlExport.h"
#include "exchange/TfrmHtmlTemplate.h"
#include "kit/DialogPlacement.h"
#include "kit/TColumnPicker.h"
#include "kit/TCorelButton.h"
#include "kit/TQtFileDialog.h"
#include "kit/TfrmMessage.h"
#include "kit/ZubCommon.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Index into TSettings::Folders of the folder remembered for export targets.
constexpr int ExportFolder = 2;
constexpr int HelpContext = 7000;

// The buttons stand side by side, so the template editor below keeps its width.
QGroupBox *radioGroup(const char *name, const QString &caption, const QStringList &items, QButtonGroup *&group)
{
    // The button ids are the item positions, so checkedId yields the chosen index; the first
    // button is checked, so items must not be empty.
    auto *box = new QGroupBox(caption);
    box->setObjectName(QLatin1String(name));
    group = new QButtonGroup(box);
    auto *layout = new QHBoxLayout(box);
    for (int i = 0; i < items.size(); ++i) {
        auto *button = new QRadioButton(items.at(i));
        group->addButton(button, i);
        layout->addWidget(button);
    }
    group->button(0)->setChecked(true);
    return box;
}

} // namespace

TfrmExport::TfrmExport(QWidget *owner) : TBaseDlg(owner)
{
    setObjectName(QStringLiteral("frmExport"));
    setWindowTitle(QStringLiteral("Export"));
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    setSizeGripEnabled(true);
    setProperty("HelpContext", HelpContext);

    pgcExport = new QTabWidget;
    pgcExport->setObjectName(QStringLiteral("pgcExport"));
    buildCsvPage();
    buildHtmlPage();
    // Both pages are built before the tabs are added; buildHtmlPage creates HtmlTemplate, which
    // the managers below are taken from.
    pgcExport->addTab(tsCSVExport, QStringLiteral("CSV"));
    pgcExport->addTab(tsHTMLExport, QStringLiteral("HTML"));
    auto *layout = new QVBoxLayout(ClientArea());
    layout->setContentsMargins(4, 4, 4, 2);
    layout->addWidget(pgcExport);

    btn1->SetCaption(QStringLiteral("Hilfe"));
    btn2->SetCaption(QStringLiteral("Schliessen"));
    // The close button also answers Escape and ends the dialog with mrOk.
    btn2->SetModalResult(mrOk);
    btn2->SetCancel(true);
    btn3->SetCaption(QStringLiteral("Exportieren"));
    connect(btn1, &QAbstractButton::clicked, this, &TfrmExport::btn1Click);
    // A lambda, since btn3Click returns a bool the clicked signal has no use for.
    connect(btn3, &QAbstractButton::clicked, this, [this] { btn3Click(); });

    FullTemplateManager = HtmlTemplate->FullTemplateManager;
    DetailTemplateManager = HtmlTemplate->DetailTemplateManager;
    resize(675, 475);
    Created();
}

TfrmExport::~TfrmExport() = default;

void TfrmExport::buildCsvPage()
{
    tsCSVExport = new QWidget;
    tsCSVExport->setObjectName(QStringLiteral("tsCSVExport"));
    Picker = new TColumnPicker(TColumnPicker::SideButtons::Centred);
    // The list widgets are the picker's own, kept under these names.
    lbAllColumns = Picker->lbAllColumns;
    lbSelectedColumns = Picker->lbSelectedColumns;

    edtCSVDelimiter = new QLineEdit(QStringLiteral(";"));
    edtCSVDelimiter->setObjectName(QStringLiteral("edtCSVDelimiter"));
    edtCSVReplaceDelimiter = new QLineEdit(QStringLiteral(","));
    edtCSVReplaceDelimiter->setObjectName(QStringLiteral("edtCSVReplaceDelimiter"));
    for (QLineEdit *edit : {edtCSVDelimiter, edtCSVReplaceDelimiter}) {
        // The delimiter and its replacement are one character each.
        edit->setMaxLength(1);
        edit->setFixedWidth(40);
    }
    cbCSVColumnTitles = new QCheckBox(QStringLiteral("Spaltenbezeichner hinzufügen"));
    cbCSVColumnTitles->setObjectName(QStringLiteral("cbCSVColumnTitles"));
    cbSaveCover = new QCheckBox(QStringLiteral("Cover ins Export-Verzeichnis kopieren"));
    cbSaveCover->setObjectName(QStringLiteral("cbSaveCover"));

    auto *options = new QGridLayout;
    options->addWidget(new QLabel(QStringLiteral("Delimiter:")), 0, 0);
    options->addWidget(edtCSVDelimiter, 0, 1);
    options->addWidget(new QLabel(QStringLiteral("Ersetze Delimiter durch:")), 1, 0);
    options->addWidget(edtCSVReplaceDelimiter, 1, 1);
    options->addWidget(cbCSVColumnTitles, 2, 0, 1, 2);
    options->addWidget(cbSaveCover, 3, 0, 1, 2);
    options->setRowStretch(4, 1);

    auto *layout = new QHBoxLayout(tsCSVExport);
    layout->addWidget(Picker, 1);
    layout->addLayout(options);

    // A click on an available field takes it over at once.
    connect(lbAllColumns, &QListWidget::itemClicked, this, &TfrmExport::lbAllColumnsClick);
    connect(lbSelectedColumns, &QListWidget::itemClicked, this, &TfrmExport::lbSelectedColumnsClick);
}

void TfrmExport::buildHtmlPage()
{
    tsHTMLExport = new QWidget;
    tsHTMLExport->setObjectName(QStringLiteral("tsHTMLExport"));
    rgExportSelect = radioGroup("rgExportSelect", QStringLiteral("Exportieren..."),
                                {QStringLiteral("beides"), QStringLiteral("nur Gesamtliste"),
                                 QStringLiteral("nur Detailseiten")},
                                m_exportSelect);
    rgSortierung = radioGroup("rgSortierung", QStringLiteral("Sortierung nach..."),
                              {QStringLiteral("Filmnummer"), QStringLiteral("Filmtitel")}, m_sortierung);
    HtmlTemplate = new TfrmHtmlTemplate;
    auto *top = new QHBoxLayout;
    top->addWidget(rgExportSelect);
    top->addWidget(rgSortierung);
    top->addStretch(1);
    auto *layout = new QVBoxLayout(tsHTMLExport);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addLayout(top);
    layout->addWidget(HtmlTemplate, 1);
}

// The catalogue may be null; exports then run over an empty list.
int TfrmExport::Execute(TMovieList *movies, const QString &catalogFileName)
{
    CatalogMovies = movies;
    CatalogFileName = catalogFileName;
    return exec();
}

void TfrmExport::FormCreate()
{
    TBaseDlg::FormCreate();
    // Each time the form is created it opens on the CSV page and the full-list template.
    pgcExport->setCurrentWidget(tsCSVExport);
    HtmlTemplate->pgcHTMLExport->setCurrentWidget(HtmlTemplate->tsGesamt);
}

void TfrmExport::SetGutterColor(const QColor &color) { HtmlTemplate->SetGutterColor(color); }

void TfrmExport::SetMessageBox(IMessageBox *box)
{
    m_messageBox = box;
    HtmlTemplate->SetMessageBox(box);
}

void TfrmExport::RestoreSettings()
{
    // The picker is reset to all field names with none chosen, even when there are no settings.
    Picker->SetEntries(FieldNames(), {});
    TSettings *s = Settings();
    if (!s)
        return;
    RestorePlacement(this, s->ExportWindow);
    edtCSVDelimiter->setText(s->CsvDelimiter);
    edtCSVReplaceDelimiter->setText(s->CsvReplaceDelimiter);
    cbCSVColumnTitles->setChecked(s->CsvColumnTitles);
    // StoreSettings writes back only the placement and the CSV options, not these two.
    DetailFileStyle = s->ExpFileStyle;
    cbSaveCover->setChecked(s->CopyPictures);
}

void TfrmExport::StoreSettings()
{
    TSettings *s = Settings();
    if (!s)
        return;
    StorePlacement(this, s->ExportWindow);
    s->CsvDelimiter = edtCSVDelimiter->text();
    s->CsvReplaceDelimiter = edtCSVReplaceDelimiter->text();
    s->CsvColumnTitles = cbCSVColumnTitles->isChecked();
}

int TfrmExport::ExportSelectIndex() const { return m_exportSelect->checkedId(); }

void TfrmExport::SetExportSelectIndex(int index)
{
    // An index with no button leaves the choice as it is.
    if (QAbstractButton *b = m_exportSelect->button(index))
        b->setChecked(true);
}

int TfrmExport::SortierungIndex() const { return m_sortierung->checkedId(); }

void TfrmExport::SetSortierungIndex(int index)
{
    if (QAbstractButton *b = m_sortierung->button(index))
        b->setChecked(true);
}

void TfrmExport::btn1Click()
{
    if (TSettings *s = Settings())
        s->ShowFormHelp(this);
}

void TfrmExport::sbAddClick() { Picker->AddSelected(); }

void TfrmExport::sbRemoveClick() { Picker->RemoveSelected(); }

void TfrmExport::sbAddAllClick() { Picker->AddAll(); }

void TfrmExport::sbRemoveAllClick() { Picker->RemoveAll(); }

void TfrmExport::spUpClick() { Picker->MoveUp(); }

void TfrmExport::sbDownClick() { Picker->MoveDown(); }

// A click selects the item, so adding the selection takes over the clicked field.
void TfrmExport::lbAllColumnsClick() { sbAddClick(); }

bool TfrmExport::btn3Click()
{
    const bool csv = pgcExport->currentWidget() == tsCSVExport;
    // SaveDialogFactory lets another dialog be supplied; otherwise a Qt save dialog is used.
    std::unique_ptr<IFileDialog> dialog =
        SaveDialogFactory ? SaveDialogFactory()
                          : std::make_unique<TQtFileDialog>(TQtFileDialog::SaveMode, this);
    if (!dialog)
        return false;
    if (csv) {
        // Filters take the form "description|patterns".
        dialog->Filter = QStringLiteral("CSV Datei (*.csv, *.txt)|*.csv;*.txt");
        dialog->DefaultExt = QStringLiteral("csv");
        dialog->Title = QStringLiteral("als CSV exportieren");
    } else {
        dialog->Filter = QStringLiteral("HTML Files (*.html, *.htm)|*.html;*.htm");
        dialog->DefaultExt = QStringLiteral("html");
        dialog->Title = QStringLiteral("als HTML exportieren");
    }
    TSettings *s = Settings();
    dialog->InitialDir = s ? s->Folders[ExportFolder].GetPath() : QString();
    // A cancelled dialog or an empty name exports nothing and returns false.
    if (!dialog->Execute() || dialog->FileName.isEmpty())
        return false;
    const QString chosen = dialog->FileName;
    // The folder is remembered before exporting, so it is kept even when the export fails.
    if (s)
        s->Folders[ExportFolder].RememberPath(QFileInfo(chosen).absolutePath());

    TMovieList empty;
    TMovieList *movies = CatalogMovies ? CatalogMovies : &empty;
    const bool addZeroes = s && s->AddZeroes;
    // With AddZeroes the number format is derived from the largest film number; otherwise from 0.
    const QString numberFormat = TExportNaming::MakeNumberFormat(addZeroes, addZeroes ? movies->GetMaxNumber() : 0);
    // Sorts the catalogue in place, by title for index 1 and by number otherwise, so the caller's
    // list keeps this order.
    movies->SortByField(SortierungIndex() == 1 ? fieldTitel : fieldNummer);

    ExportFileName = chosen;
    // Detail pages take the extension from the settings, or from the chosen file when none is set.
    DetailFileExt = s && !s->ExpFileExt.isEmpty() ? s->ExpFileExt : TExportNaming::ExtractExt(chosen);
    // Set up before either export, which both name their files through m_naming.
    m_naming.Setup(DetailFileStyle, chosen, CatalogFileName, DetailFileExt, numberFormat);
    return csv ? ExportCsv() : ExportHtml();
}

bool TfrmExport::ExportCsv()
{
    CsvExport writer;
    writer.Columns = Picker->Chosen();
    writer.Delimiter = edtCSVDelimiter->text();
    writer.Replacement = edtCSVReplaceDelimiter->text();
    writer.ColumnTitles = cbCSVColumnTitles->isChecked();
    writer.Covers = cbSaveCover->isChecked();
    TMovieList empty;
    const TMovieList &movies = CatalogMovies ? *CatalogMovies : empty;
    // When the chosen columns or covers hold characters that would be lost, the user is asked
    // first; "no" ends the export with false.
    if (!confirmAnsiLoss(movies, writer.Columns, writer.Covers))
        return false;
    try {
        // Only Exception is caught and shown; other exceptions pass on to the caller.
        writer.Write(ExportFileName, movies, m_naming);
    } catch (const Exception &e) {
        showError(e.Message());
        return false;
    }
    return true;
}

bool TfrmExport::ExportHtml()
{
    // Takes the editors' text first, so unsaved edits are exported.
    HtmlTemplate->TakeTemplatesFromEditors();
    TSettings *s = Settings();
    HtmlExport html;
    html.FullTemplate = HtmlTemplate->FullTemplate;
    html.DetailTemplate = HtmlTemplate->DetailTemplate;
    html.FullColors = HtmlTemplate->ValueListEditorFull->Rows();
    html.DetailColors = HtmlTemplate->ValueListEditorDetail->Rows();
    html.Movies = CatalogMovies;
    html.CatalogFileName = CatalogFileName;
    html.ExportFileName = ExportFileName;
    html.ExportSelect = ExportSelectIndex();
    html.LineBreak = s ? s->LineBreak : QString();
    html.AddZeroes = s && s->AddZeroes;
    // Without settings pictures are copied.
    html.CopyPictures = !s || s->CopyPictures;
    html.Version = QStringLiteral(REEL_VERSION);
    html.Naming = &m_naming;
    const QStringList errors = html.Run();
    if (errors.isEmpty())
        return true;
    // Only the first error is shown in full; with 3 errors the text adds that 2 more files could
    // not be saved.
    QString text = errors.first();
    if (errors.size() > 1)
        text += QStringLiteral("\r\n\r\nWeitere %1 Dateien konnten nicht gespeichert werden.").arg(errors.size() - 1);
    showError(text);
    return false;
}

bool TfrmExport::confirmAnsiLoss(const TMovieList &movies, const QStringList &columns, bool covers)
{
    QList<int> fields;
    // Picker entries are stored field names, mapped back to field indices.
    for (const QString &column : columns)
        fields.append(FieldIndexOfStoredName(column));
    if (covers)
        fields.append(AnsiLoss::CoverField);
    const AnsiLoss::TReport loss = AnsiLoss::Check(movies, fields, false);
    if (loss.IsEmpty())
        return true;
    const QString text = AnsiLoss::Question(loss, ExportFileName, QStringLiteral("exportieren"));
    const QList<QVariant> buttons{QStringLiteral("&Ja"), QStringLiteral("&Nein")};
    IMessageBox *box = m_messageBox ? m_messageBox : frmMessageBox();
    // Only a result of 1 counts as consent.
    if (box)
        return box->Execute(text, 3, buttons) == 1;
    TfrmMessage message(this);
    return message.Execute(text, 3, buttons) == 1;
}

void TfrmExport::showError(const QString &text)
{
    // Same fallback as above: injected box, global box, then a local message window.
    IMessageBox *box = m_messageBox ? m_messageBox : frmMessageBox();
    if (box) {
        box->Execute(text, MessageKind::Error, {QStringLiteral("&OK")});
        return;
    }
    TfrmMessage message(this);
    message.Execute(text, MessageKind::Error, {QStringLiteral("&OK")});
}
