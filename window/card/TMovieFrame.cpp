/*
 * Builds the film card: a title panel with number, titles and dates, a cover panel with four
 * buttons, and a page control with five pages of fields. Each data field is made through addEdit,
 * addCombo or addMemo, which place it with a label in a grid and record a binding of field id and
 * control; LoadFromMovie and StoreToMovie walk these bindings, with the number and the two dates
 * handled apart. Memos keep the text they were loaded with, so unchanged text is stored back
 * exactly. An application-wide focus watch reports when focus enters one of the six panels, and an
 * event filter handles Tab in the date boxes, refits the cover when its panel is resized and
 * reports cover clicks. The number box is disabled and face-coloured until "manuell" is ticked.
 */
#include "window/card/TMovieFrame.h"

#include "core/FieldTables.h"
#include "core/TMovie.h"
#include "kit/CoverPicture.h"
#include "core/EConvertError.h"
#include "window/card/ShortDate.h"
#include "window/card/TDigitFilter.h"
#include "window/card/TNoDateEdit.h"
#include "kit/TPageControl.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <limits>

namespace {

// A memo keeps the exact text it was loaded with, so that storing a memo
// whose text did not change gives the film back its own line breaks.
const char *const LoadedTextProperty = "reelLoadedText";

// Returns the text to store for a memo: the loaded text itself when the shown text equals what the
// memo makes of it, otherwise the shown text with CRLF breaks. Example: loaded "a\rb" is shown as
// "a\nb"; if untouched, "a\rb" is returned unchanged; if the user made it "a\nbc", "a\r\nbc" is
// returned.
QString memoText(const QPlainTextEdit *memo)
{
    const QString loaded = memo->property(LoadedTextProperty).toString();
    QString text = memo->toPlainText();
    // What the memo makes of a text when it shows it: every kind of line
    // break becomes one line feed, no-break spaces become blanks.
    QString shownLoaded = loaded;
    // CRLF must be replaced before the lone CR, or "\r\n" would turn into two line feeds and never
    // match the shown text.
    shownLoaded.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
        .replace(QLatin1Char('\r'), QLatin1Char('\n'))
        .replace(QChar::ParagraphSeparator, QLatin1Char('\n'))
        .replace(QChar::Nbsp, QLatin1Char(' '));
    // Exact comparison: any edit, even one that only adds or removes a line break, falls through
    // to the CRLF form.
    if (text == shownLoaded)
        return loaded;
    // Changed text is written with the line breaks the catalogue files use.
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

// Only CRLF is turned into a line feed before showing; the property keeps the raw text so memoText
// can compare against it later.
void setMemoText(QPlainTextEdit *memo, const QString &text)
{
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    memo->setPlainText(shown);
    memo->setProperty(LoadedTextProperty, text);
}

// Reads a bound control as text; every control given to bind in this frame is a line edit, combo
// or memo, and any other widget yields an empty string.
QString controlText(const QWidget *control)
{
    if (auto *edit = qobject_cast<const QLineEdit *>(control))
        return edit->text();
    if (auto *combo = qobject_cast<const QComboBox *>(control))
        return combo->currentText();
    if (auto *memo = qobject_cast<const QPlainTextEdit *>(control))
        return memoText(memo);
    return {};
}

// Combos receive the text as edit text, so a value not in the drop-down list still shows; widgets
// of other kinds are left untouched.
void setControlText(QWidget *control, const QString &text)
{
    if (auto *edit = qobject_cast<QLineEdit *>(control))
        edit->setText(text);
    else if (auto *combo = qobject_cast<QComboBox *>(control))
        combo->setEditText(text);
    else if (auto *memo = qobject_cast<QPlainTextEdit *>(control))
        setMemoText(memo, text);
}

// Preset entries for the genre combo, built once on the first call and shared afterwards.
const QStringList &genres()
{
    static const QStringList list = {
        QStringLiteral("Abenteuer"), QStringLiteral("Action"), QStringLiteral("Drama"),
        QStringLiteral("Erotik"), QStringLiteral("Fantasy"), QStringLiteral("Horror"),
        QStringLiteral("Klassiker"), QStringLiteral("Komödie"), QStringLiteral("Musik"),
        QStringLiteral("Romantik"), QStringLiteral("Satire"), QStringLiteral("Science Fiction"),
        QStringLiteral("Thriller"), QStringLiteral("Zeichentrick"), QStringLiteral("Actionthriller"),
        QStringLiteral("Horrorthriller"), QStringLiteral("Psychothriller"),
        QStringLiteral("SF-Thriller"), QStringLiteral("Sonstige")};
    return list;
}

} // namespace

// The panels and controls must exist before the layouts and the tab chain that use them, so the
// build steps run first.
TMovieFrame::TMovieFrame(QWidget *parent)
    : QWidget(parent), m_digitFilter(new TDigitFilter(this))
{
    setObjectName(QStringLiteral("MovieFrame"));
    // Registers QFrame pointers with the meta-type system so they can be carried in queued signals
    // and variants.
    qRegisterMetaType<QFrame *>();
    // Number box colours start from the frame's own palette; ApplyNumberBoxColors can replace them
    // later.
    m_windowColor = palette().color(QPalette::Active, QPalette::Base);
    m_faceColor = palette().color(QPalette::Active, QPalette::Button);

    buildTitlePanel();
    buildCoverArea();
    buildPages();

    auto *left = new QVBoxLayout;
    left->setContentsMargins(0, 0, 0, 0);
    left->addWidget(pnlTitel);
    left->addWidget(Panel5, 1);
    auto *coverButtons = new QHBoxLayout;
    // The cover buttons are children of the frame, laid out in one row under the cover panel.
    for (QPushButton *b : {BitBtn1, BitBtn2, BitBtn3, BitBtn4})
        coverButtons->addWidget(b);
    left->addLayout(coverButtons);

    auto *main = new QHBoxLayout(this);
    main->setContentsMargins(4, 4, 4, 4);
    main->addLayout(left, 0);
    main->addWidget(PageControl1, 1);

    // The panels watched by onFocusChanged for focus entering them.
    m_panels = {pnlTitel, pnlFilminfos, pnlFilmdatei, pnlDVDInfos, pnlSerInfos, pnlExInfos};

    // The number, size and FSK boxes share one digit filter object.
    for (QLineEdit *e : {edtFilmnummer, edtGroesse, edtFSK})
        e->installEventFilter(m_digitFilter);

    connect(cbManuell, &QCheckBox::toggled, this, [this] { cbManuellClick(); });
    connect(bbtNeueNummer, &QToolButton::clicked, this, [this] { bbtNeueNummerClick(); });
    // Listens to every focus change in the application; the destructor cuts this connection.
    connect(qApp, &QApplication::focusChanged, this, &TMovieFrame::onFocusChanged);
    // This frame filters events of the cover label, its panel and both date boxes; eventFilter
    // tells them apart by the watched object.
    imgCover->installEventFilter(this);
    Panel5->installEventFilter(this);
    dtpStand->installEventFilter(this);
    dpeVerliehenSeit->installEventFilter(this);

    // Tab follows the fields as they stand on screen: the left column row by
    // row, the cover buttons under it, then the pages (whose fields were
    // made in their own order).
    const QList<QWidget *> screenOrder = {edtFilmnummer, bbtNeueNummer, cbManuell, edtTitel, edtOriginalTitel,
                                          edtAlternativTitel, edtMedienLabel, cbSchonGesehen, cbStatus, dtpStand,
                                          cbAusleiher, dpeVerliehenSeit, BitBtn1, BitBtn2, BitBtn3, BitBtn4,
                                          PageControl1};
    // Chains each widget to the next, so Tab walks the list from the number box to the page
    // control.
    for (int i = 1; i < screenOrder.size(); ++i)
        setTabOrder(screenOrder[i - 1], screenOrder[i]);

    // Automatic numbering until the user ticks "manuell".
    cbManuellClick();
}

// The frame is removed from the focus signal before its children are destroyed.
TMovieFrame::~TMovieFrame()
{
    // Focus moves while the children are destroyed; this object must no
    // longer hear of it.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
}

// Panels are created with the frame as parent; a layout or page control takes them over later.
QFrame *TMovieFrame::newPanel(const char *name)
{
    auto *panel = new QFrame(this);
    panel->setObjectName(QLatin1String(name));
    return panel;
}

// Bindings are kept in creation order, which is the order LoadFromMovie and StoreToMovie visit the
// fields.
void TMovieFrame::bind(int field, QWidget *control)
{
    m_bindings.push_back({field, control});
}

// Places a label at the given cell and links it to its control as buddy.
QLabel *TMovieFrame::addLabel(QGridLayout *grid, int row, int column, const QString &text,
                              QWidget *buddy)
{
    auto *label = new QLabel(text, grid->parentWidget());
    label->setBuddy(buddy);
    // Labels of memos stay at the memo's top line.
    const bool tall = qobject_cast<QPlainTextEdit *>(buddy) != nullptr;
    grid->addWidget(label, row, column, Qt::AlignLeft | (tall ? Qt::AlignTop : Qt::AlignVCenter));
    return label;
}

// The label goes into the given column and the control into the next, spanning span columns; a
// second field on a row uses column 2, so its control sits in column 3.
void TMovieFrame::placeField(QGridLayout *grid, int row, const QString &label, const char *name,
                             int field, int column, int span, QWidget *control)
{
    control->setObjectName(QLatin1String(name));
    addLabel(grid, row, column, label, control);
    grid->addWidget(control, row, column + 1, 1, span);
    bind(field, control);
}

QLineEdit *TMovieFrame::addEdit(QGridLayout *grid, int row, const QString &label,
                                const char *name, int field, int column, int span)
{
    auto *edit = new QLineEdit(grid->parentWidget());
    // Film texts have no length limit.
    edit->setMaxLength(std::numeric_limits<int>::max());
    placeField(grid, row, label, name, field, column, span, edit);
    return edit;
}

QComboBox *TMovieFrame::addCombo(QGridLayout *grid, int row, const QString &label,
                                 const char *name, int field, int column, int span)
{
    auto *combo = new QComboBox(grid->parentWidget());
    combo->setEditable(true);
    // Enter must not add the typed text to the list; new values are added
    // by the main window's drop-down rules when the card is stored.
    combo->setInsertPolicy(QComboBox::NoInsert);
    // The combo sizes itself from a minimum of eight characters instead of its longest entry.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(8);
    combo->lineEdit()->setMaxLength(std::numeric_limits<int>::max());
    placeField(grid, row, label, name, field, column, span, combo);
    return combo;
}

QPlainTextEdit *TMovieFrame::addMemo(QGridLayout *grid, int row, const QString &label,
                                     const char *name, int field, int column, int span)
{
    auto *memo = new QPlainTextEdit(grid->parentWidget());
    // Tab moves on to the next field instead of inserting a tab character.
    memo->setTabChangesFocus(true);
    // Gives the memo an empty loaded text, so an untouched new memo stores as empty.
    setMemoText(memo, QString());
    placeField(grid, row, label, name, field, column, span, memo);
    // The memo's row takes the spare height of the page.
    grid->setRowStretch(row, 1);
    return memo;
}

void TMovieFrame::buildTitlePanel()
{
    pnlTitel = newPanel("pnlTitel");
    auto *grid = new QGridLayout(pnlTitel);
    grid->setContentsMargins(2, 2, 2, 2);

    edtFilmnummer = new QLineEdit(pnlTitel);
    edtFilmnummer->setObjectName(QStringLiteral("edtFilmnummer"));
    edtFilmnummer->setMaximumWidth(80);
    cbManuell = new QCheckBox(QStringLiteral("manuell"), pnlTitel);
    cbManuell->setObjectName(QStringLiteral("cbManuell"));
    bbtNeueNummer = new QToolButton(pnlTitel);
    bbtNeueNummer->setObjectName(QStringLiteral("bbtNeueNummer"));
    bbtNeueNummer->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    bbtNeueNummer->setAccessibleName(QStringLiteral("neue Nummer"));
    addLabel(grid, 0, 0, QStringLiteral("Nummer"), edtFilmnummer);
    auto *numberRow = new QHBoxLayout;
    numberRow->addWidget(edtFilmnummer);
    numberRow->addWidget(bbtNeueNummer);
    numberRow->addWidget(cbManuell);
    numberRow->addStretch(1);
    // The number box, refresh button and check box share one row spanning columns 1 to 3.
    grid->addLayout(numberRow, 0, 1, 1, 3);
    // Bound like the other fields for loading; StoreToMovie writes the number on its own before
    // the loop.
    bind(fieldNummer, edtFilmnummer);

    edtTitel = addEdit(grid, 1, QStringLiteral("Titel"), "edtTitel", fieldTitel, 0, 3);
    edtOriginalTitel = addEdit(grid, 2, QStringLiteral("orig. Titel"), "edtOriginalTitel",
                               fieldOriginalTitel, 0, 3);
    edtAlternativTitel = addEdit(grid, 3, QStringLiteral("alt. Titel"), "edtAlternativTitel",
                                 fieldAlternativTitel, 0, 3);
    edtMedienLabel = addEdit(grid, 4, QStringLiteral("Medienlabel"), "edtMedienLabel",
                             fieldMedienLabel);
    cbSchonGesehen = addCombo(grid, 4, QStringLiteral("schon gesehen?"), "cbSchonGesehen",
                              fieldSchonGesehen, 2);
    cbSchonGesehen->addItems({QStringLiteral("nein"), QStringLiteral("ja")});
    cbStatus = addCombo(grid, 5, QStringLiteral("Status:"), "cbStatus", fieldStatus);

    dtpStand = new QDateEdit(pnlTitel);
    dtpStand->setObjectName(QStringLiteral("dtpStand"));
    dtpStand->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    // Accepts dates from the year 100 to 9999.
    dtpStand->setDateRange(QDate(100, 1, 1), QDate(9999, 12, 31));
    dtpStand->setCalendarPopup(true);
    // Shows today until a film is loaded.
    dtpStand->setDate(QDate::currentDate());
    addLabel(grid, 5, 2, QStringLiteral("Stand:"), dtpStand);
    grid->addWidget(dtpStand, 5, 3);

    cbAusleiher = addCombo(grid, 6, QStringLiteral("Verliehen an:"), "cbAusleiher",
                           fieldVerliehenAn);
    dpeVerliehenSeit = new TNoDateEdit(pnlTitel);
    dpeVerliehenSeit->setObjectName(QStringLiteral("dpeVerliehenSeit"));
    addLabel(grid, 6, 2, QStringLiteral("Verliehen seit:"), dpeVerliehenSeit);
    grid->addWidget(dpeVerliehenSeit, 6, 3);

    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
}

void TMovieFrame::buildCoverArea()
{
    Panel5 = newPanel("Panel5");
    Panel5->setFrameShape(QFrame::StyledPanel);
    // Minimum size of the cover panel in pixels.
    Panel5->setMinimumSize(341, 225);
    // The cover commands place and size the picture themselves (centred and
    // fitted into the panel), so it sits in the panel without a layout.
    imgCover = new QLabel(Panel5);
    imgCover->setObjectName(QStringLiteral("imgCover"));
    imgCover->setScaledContents(true);
    // Zero size marks "no cover placed yet"; refitCover does nothing while the label is empty.
    imgCover->setGeometry(0, 0, 0, 0);

    const auto button = [this](const char *name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    BitBtn1 = button("BitBtn1", QStringLiteral("Importieren"));
    BitBtn2 = button("BitBtn2", QStringLiteral("Verlinken"));
    BitBtn3 = button("BitBtn3", QStringLiteral("Speichern als"));
    BitBtn4 = button("BitBtn4", QStringLiteral("Löschen"));
}

void TMovieFrame::buildPages()
{
    // Changing the page must not carry the focus into the next page's panel,
    // which would count as an edit.
    PageControl1 = new TPageControl(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    buildFilminfos();
    buildFilmdatei();
    buildDVDInfos();
    buildSerInfos();
    buildExInfos();
    // Pages are added after all five panels are built, in this order of tabs.
    PageControl1->addTab(pnlFilminfos, QStringLiteral("Filminfos"));
    PageControl1->addTab(pnlFilmdatei, QStringLiteral("Filmdatei"));
    PageControl1->addTab(pnlDVDInfos, QStringLiteral("DVD Infos"));
    PageControl1->addTab(pnlSerInfos, QStringLiteral("Serieninfos"));
    PageControl1->addTab(pnlExInfos, QStringLiteral("erweiterte Infos"));
}

void TMovieFrame::buildFilminfos()
{
    pnlFilminfos = newPanel("pnlFilminfos");
    auto *grid = new QGridLayout(pnlFilminfos);
    edtLaenge = addEdit(grid, 0, QStringLiteral("Länge"), "edtLaenge", fieldLaenge);
    edtFSK = addEdit(grid, 0, QStringLiteral("FSK"), "edtFSK", fieldFSK, 2);
    cbGenre = addCombo(grid, 1, QStringLiteral("Genre:"), "cbGenre", fieldGenre);
    // Preset genres; the combo is editable, so other values can still be typed.
    cbGenre->addItems(genres());
    edtJahr = addEdit(grid, 1, QStringLiteral("Jahr"), "edtJahr", fieldJahr, 2);
    edtRegie = addEdit(grid, 2, QStringLiteral("Regie"), "edtRegie", fieldRegie);
    edtLand = addEdit(grid, 2, QStringLiteral("Land"), "edtLand", fieldLand, 2);
    memDarsteller = addMemo(grid, 3, QStringLiteral("Darsteller"), "memDarsteller",
                            fieldDarsteller, 0, 3);
    memInhalt = addMemo(grid, 4, QStringLiteral("Filminhalt"), "memInhalt", fieldInhalt, 0, 3);
    memKommentar = addMemo(grid, 5, QStringLiteral("Filmkritik /\nKommentar:"), "memKommentar",
                           fieldKommentar, 0, 3);

    edtRating = new QLineEdit(pnlFilminfos);
    edtRating->setObjectName(QStringLiteral("edtRating"));
    edtRating->setMaximumWidth(60);
    addLabel(grid, 6, 0, QStringLiteral("Bewertung"), edtRating);
    auto *ratingRow = new QHBoxLayout;
    ratingRow->addWidget(edtRating);
    ratingRow->addWidget(new QLabel(QStringLiteral("/ 10"), pnlFilminfos));
    ratingRow->addStretch(1);
    // The rating box and its "/ 10" label share columns 1 to 3.
    grid->addLayout(ratingRow, 6, 1, 1, 3);
    bind(fieldRating, edtRating);

    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(3, 1);
}

void TMovieFrame::buildFilmdatei()
{
    pnlFilmdatei = newPanel("pnlFilmdatei");
    auto *grid = new QGridLayout(pnlFilmdatei);
    edtDisks = addEdit(grid, 0, QStringLiteral("Disks"), "edtDisks", fieldDisks);
    cbCodec = addCombo(grid, 0, QStringLiteral("Codec"), "cbCodec", fieldCodec, 2);

    edtGroesse = new QLineEdit(pnlFilmdatei);
    edtGroesse->setObjectName(QStringLiteral("edtGroesse"));
    addLabel(grid, 1, 0, QStringLiteral("Größe"), edtGroesse);
    auto *sizeRow = new QHBoxLayout;
    sizeRow->addWidget(edtGroesse, 1);
    sizeRow->addWidget(new QLabel(QStringLiteral("MB"), pnlFilmdatei));
    // The size box and its "MB" label fill column 1.
    grid->addLayout(sizeRow, 1, 1);
    bind(fieldGroesse, edtGroesse);

    cbBildQualitaet = addCombo(grid, 1, QStringLiteral("Bild-Qualität"), "cbBildQualitaet",
                               fieldBildQualitaet, 2);
    edtAufloesung = addEdit(grid, 2, QStringLiteral("Auflösung"), "edtAufloesung",
                            fieldAufloesung);
    cbTonQualitaet = addCombo(grid, 2, QStringLiteral("Ton-Qualität"), "cbTonQualitaet",
                              fieldTonQualitaet, 2);
    cbMedienTyp = addCombo(grid, 3, QStringLiteral("Medientyp"), "cbMedienTyp", fieldMedientyp);
    cbSprache = addCombo(grid, 3, QStringLiteral("Sprache"), "cbSprache", fieldSprache, 2);
    memInfo = addMemo(grid, 4, QStringLiteral("Info"), "memInfo", fieldInfo, 0, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
}

void TMovieFrame::buildDVDInfos()
{
    pnlDVDInfos = newPanel("pnlDVDInfos");
    auto *grid = new QGridLayout(pnlDVDInfos);
    edtUntertitel = addEdit(grid, 0, QStringLiteral("Untertitel"), "edtUntertitel",
                            fieldUntertitel, 0, 3);
    edtSprachen = addEdit(grid, 1, QStringLiteral("Sprachen"), "edtSprachen", fieldSprachen, 0, 3);
    edtBildformate = addEdit(grid, 2, QStringLiteral("Bildformate"), "edtBildformate",
                             fieldBildformate, 0, 3);
    edtTonformate = addEdit(grid, 3, QStringLiteral("Tonformate"), "edtTonformate",
                            fieldTonformate, 0, 3);
    memExtras = addMemo(grid, 4, QStringLiteral("Extras"), "memExtras", fieldExtras, 0, 3);
    edtCase = addEdit(grid, 5, QStringLiteral("Case"), "edtCase", fieldCase);
    edtRegioncode = addEdit(grid, 5, QStringLiteral("RegionCode"), "edtRegioncode",
                            fieldRegionCode, 2);
    edtEAN = addEdit(grid, 6, QStringLiteral("EAN"), "edtEAN", fieldEAN);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
}

void TMovieFrame::buildSerInfos()
{
    pnlSerInfos = newPanel("pnlSerInfos");
    auto *grid = new QGridLayout(pnlSerInfos);
    edtSerientitel = addEdit(grid, 0, QStringLiteral("Serientitel"), "edtSerientitel",
                             fieldSerientitel, 0, 3);
    edtStaffelnummer = addEdit(grid, 1, QStringLiteral("Staffelnr"), "edtStaffelnummer",
                               fieldStaffelnummer);
    edtEpisodentitel = addEdit(grid, 2, QStringLiteral("Episodentitel"), "edtEpisodentitel",
                               fieldEpisodentitel, 0, 3);
    edtEpisodennummer = addEdit(grid, 3, QStringLiteral("Episodennr"), "edtEpisodennummer",
                                fieldEpisodennummer);
    // An empty stretching row keeps the fields at the top of the page.
    grid->setRowStretch(4, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 2);
}

void TMovieFrame::buildExInfos()
{
    pnlExInfos = newPanel("pnlExInfos");
    auto *grid = new QGridLayout(pnlExInfos);
    edtTerminKino = addEdit(grid, 0, QStringLiteral("Termin (Kino)"), "edtTerminKino",
                            fieldTerminKino);
    edtTerminVerkauf = addEdit(grid, 1, QStringLiteral("Termin (Verkauf)"), "edtTerminVerkauf",
                               fieldTerminVerkauf);
    edtTerminVerleih = addEdit(grid, 2, QStringLiteral("Termin (Verleih)"), "edtTerminVerleih",
                               fieldTerminVerleih);
    edtDrehbuch = addEdit(grid, 3, QStringLiteral("Drehbuch"), "edtDrehbuch", fieldDrehbuch);
    edtKamera = addEdit(grid, 4, QStringLiteral("Kamera"), "edtKamera", fieldKamera);
    edtStudio = addEdit(grid, 5, QStringLiteral("Studio"), "edtStudio", fieldStudio);
    edtVerleih = addEdit(grid, 6, QStringLiteral("Verleih"), "edtVerleih", fieldVerleih);
    edtMusik = addEdit(grid, 7, QStringLiteral("Musik"), "edtMusik", fieldMusik);
    edtWebsite = addEdit(grid, 8, QStringLiteral("Website"), "edtWebsite", fieldWebsite);
    grid->setRowStretch(9, 1);
    grid->setColumnStretch(1, 1);
}

// Each bound control gets the film's value: integer fields as the decimal of GetIntField, others
// as their stored text. A Stand date that does not parse is shown as today; a lending date is set
// only when valid and later than ShortDate::DayZero, else the box is set to no date.
void TMovieFrame::LoadFromMovie(const TMovie &movie)
{
    for (const Binding &b : m_bindings) {
        const QString text = IsIntegerField(b.field) ? QString::number(movie.GetIntField(b.field))
                                                     : movie.GetField(b.field);
        setControlText(b.control, text);
    }
    const QDate stand = ShortDate::Parse(movie.GetField(fieldStand));
    dtpStand->setDate(stand.isValid() ? stand : QDate::currentDate());
    const QDate lent = ShortDate::Parse(movie.GetField(fieldVerliehenSeit));
    if (lent.isValid() && lent > ShortDate::DayZero())
        dpeVerliehenSeit->setDate(lent);
    else
        dpeVerliehenSeit->SetNoDate();
}

// The number is checked first: text that is not a decimal integer throws EConvertError before any
// field is written, so the film stays as it was. Example: "12a" throws; "007" is stored as "7".
// Other integer fields never throw: text that does not parse, such as an empty FSK box, is stored
// as "0".
void TMovieFrame::StoreToMovie(TMovie *movie) const
{
    if (!movie)
        return;
    bool ok = false;
    const QString numberText = edtFilmnummer->text();
    const int number = numberText.toInt(&ok, 10);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' ist kein gültiger Integerwert.").arg(numberText));
    movie->SetField(fieldNummer, QString::number(number));

    for (const Binding &b : m_bindings) {
        // Already written above from the checked number.
        if (b.field == fieldNummer)
            continue;
        QString text = controlText(b.control);
        if (IsIntegerField(b.field)) {
            const int value = text.toInt(&ok, 10);
            text = QString::number(ok ? value : 0);
        }
        movie->SetField(b.field, text);
    }
    // Both dates are always written back, formatted by ShortDate.
    movie->SetField(fieldStand, ShortDate::Format(dtpStand->date()));
    movie->SetField(fieldVerliehenSeit, ShortDate::Format(dpeVerliehenSeit->date()));
}

// Ticking "manuell" enables the number box with the window colours; clearing it disables the box
// with the face colours.
void TMovieFrame::cbManuellClick()
{
    const bool manual = cbManuell->isChecked();
    edtFilmnummer->setEnabled(manual);
    if (manual)
        colorNumberBox(m_windowColor, m_windowTextColor);
    else
        colorNumberBox(m_faceColor, m_faceTextColor);
}

// Only signals the request; the frame does not pick a number itself.
void TMovieFrame::bbtNeueNummerClick()
{
    emit newNumberRequested();
}

// Uses the palette's window colours, not the stored face colours.
void TMovieFrame::DisableNumberBox()
{
    edtFilmnummer->setEnabled(false);
    colorNumberBox(palette().color(QPalette::Active, QPalette::Window),
                   palette().color(QPalette::Active, QPalette::WindowText));
}

void TMovieFrame::ApplyNewNumber(int number)
{
    DisableNumberBox();
    edtFilmnummer->setText(QString::number(number));
    // Clearing the box runs cbManuellClick through its toggled signal,
    // which gives the disabled box the face colour.
    cbManuell->setChecked(false);
}

// Focus goes to the number box when it is editable, else to the title; selecting all lets typing
// replace the current content.
void TMovieFrame::FocusFirstField()
{
    QLineEdit *first = edtFilmnummer->isEnabled() ? edtFilmnummer : edtTitel;
    first->setFocus(Qt::OtherFocusReason);
    first->selectAll();
}

// Stores the four colours, then repaints the number box with the pair that matches its current
// enabled state.
void TMovieFrame::ApplyNumberBoxColors(const QColor &windowColor, const QColor &faceColor,
                                       const QColor &windowTextColor, const QColor &faceTextColor)
{
    m_windowColor = windowColor;
    m_faceColor = faceColor;
    m_windowTextColor = windowTextColor;
    m_faceTextColor = faceTextColor;
    if (edtFilmnummer->isEnabled())
        colorNumberBox(m_windowColor, m_windowTextColor);
    else
        colorNumberBox(m_faceColor, m_faceTextColor);
}

// Sets the base colour for the active, inactive and disabled groups alike, so the disabled box
// still shows the chosen colour; when the text colour is not valid, the frame's own text colour of
// each group is used.
void TMovieFrame::colorNumberBox(const QColor &color, const QColor &textColor)
{
    QPalette pal = edtFilmnummer->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        pal.setColor(group, QPalette::Base, color);
        if (textColor.isValid())
            pal.setColor(group, QPalette::Text, textColor);
        else
            pal.setColor(group, QPalette::Text, palette().color(group, QPalette::Text));
    }
    edtFilmnummer->setPalette(pal);
}

// Maps drop-down list indices 0 to 6 to their combos; any other index gives nullptr.
QComboBox *TMovieFrame::DropDownCombo(int listIndex) const
{
    switch (listIndex) {
    case 0: return cbCodec;
    case 1: return cbBildQualitaet;
    case 2: return cbTonQualitaet;
    case 3: return cbSprache;
    case 4: return cbMedienTyp;
    case 5: return cbStatus;
    case 6: return cbAusleiher;
    default: return nullptr;
    }
}

// Each button triggers its action when clicked and follows the action's enabled state whenever the
// action changes; a null action leaves its button unconnected.
void TMovieFrame::BindCoverActions(QAction *import, QAction *link, QAction *saveAs,
                                   QAction *remove)
{
    const std::array<std::pair<QPushButton *, QAction *>, 4> pairs = {
        {{BitBtn1, import}, {BitBtn2, link}, {BitBtn3, saveAs}, {BitBtn4, remove}}};
    for (const auto &pair : pairs) {
        // Plain pointers, not structured bindings: clang 14 (the fuzz and
        // sanitizer builds) cannot capture a binding in a lambda.
        QPushButton *button = pair.first;
        QAction *action = pair.second;
        if (!action)
            continue;
        connect(button, &QPushButton::clicked, action, &QAction::trigger);
        connect(action, &QAction::changed, button,
                [button, action] { button->setEnabled(action->isEnabled()); });
        // Copies the current state once, since changed fires only on later changes.
        button->setEnabled(action->isEnabled());
    }
}

// Fits the shown cover into the panel's current size.
void TMovieFrame::refitCover()
{
    // The panel grows with the card; a cover shown while the card page was
    // hidden (or before a resize) is fitted again to the panel's new size.
    const QPixmap picture = imgCover->pixmap();
    // No picture, or a label never placed, leaves the geometry alone.
    if (picture.isNull() || imgCover->size().isEmpty())
        return;
    const QRect r = CoverPicture::FitIntoPanel(picture.size(), Panel5->size());
    // A fit with no width or height keeps the old geometry.
    if (r.width() > 0 && r.height() > 0)
        imgCover->setGeometry(r);
}

// Only plain Tab and Backtab in the date boxes are consumed; resize and click events are only
// observed and still go to the base class.
bool TMovieFrame::eventFilter(QObject *watched, QEvent *event)
{
    // Tab leaves a date box for the next field, as in every other box; a
    // date box would keep it to step through day, month and year, and what
    // the user types for the next field would change the date.
    if ((watched == dtpStand || watched == dpeVerliehenSeit) && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool plain = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        // With Ctrl or Alt held, the key reaches the date box unchanged.
        if (plain && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab))
            return focusNextPrevChild(key->key() == Qt::Key_Tab);
    }
    if (watched == Panel5 && event->type() == QEvent::Resize)
        refitCover();
    // A left-button release on the cover counts as a click; other buttons are ignored.
    if (watched == imgCover && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
        emit coverClicked();
    return QWidget::eventFilter(watched, event);
}

// Emits panelEntered for each watched panel that contains the new focus widget but not the
// previous one. Example: focus moving from the title box to the length box enters only the
// Filminfos panel; returning from a file dialog to the length box emits nothing, because the last
// focus widget is taken as previous.
void TMovieFrame::onFocusChanged(QWidget *old, QWidget *now)
{
    if (!now)
        return;
    // When the window is reactivated, focus returns from nowhere, or from
    // another window such as a closing file dialog, to the widget that had
    // it; that is no entry into a panel (Save As would otherwise mark the
    // catalogue modified again right after saving it).
    QWidget *previous = old ? old : m_lastFocus.data();
    if (old && old->window() != window())
        previous = m_lastFocus.data();
    // Focus in another window leaves the remembered widget as it was.
    if (now->window() != window())
        return;
    m_lastFocus = now;
    for (QFrame *panel : m_panels) {
        const bool inNow = panel->isAncestorOf(now);
        // A panel that had the focus itself counts as already entered.
        const bool inPrevious = previous && (previous == panel || panel->isAncestorOf(previous));
        if (inNow && !inPrevious)
            emit panelEntered(panel);
    }
}

// Gives the current text of six card fields by Field; any other value yields an empty string.
QString TMovieFrame::VideoInfoText(Field field) const
{
    switch (field) {
    case Titel: return edtTitel->text();
    case Laenge: return edtLaenge->text();
    case Codec: return cbCodec->currentText();
    case Aufloesung: return edtAufloesung->text();
    case Groesse: return edtGroesse->text();
    case Disks: return edtDisks->text();
    }
    return {};
}

// Writes one of the same six fields; the codec combo gets the text as edit text.
void TMovieFrame::SetVideoInfoText(Field field, const QString &text)
{
    switch (field) {
    case Titel: edtTitel->setText(text); break;
    case Laenge: edtLaenge->setText(text); break;
    case Codec: cbCodec->setEditText(text); break;
    case Aufloesung: edtAufloesung->setText(text); break;
    case Groesse: edtGroesse->setText(text); break;
    case Disks: edtDisks->setText(text); break;
    }
}
