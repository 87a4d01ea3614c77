/*
 * Builds the online film database window: a dock with two toolbars above a browser pane and a
 * status line. Choosing a site in cbFilmDBName looks up its address in the site list and opens it
 * with the film's title. Pressing Enter in cbURL opens whatever address is typed there.
 * ActionSelectValue takes the cleaned browser selection into the field named in cbFieldSelect,
 * writing straight into Movie. FormCreate fills the combos with m_filling set, so the site handler
 * does not navigate while the lists are being built. The event filter repositions the busy sign
 * and refits the address box whenever the dock is resized.
 */
#include "retrieval/TfrmFilmDB.h"

#include "core/FieldTables.h"
#include "core/IMessageBox.h"
#include "core/TSettings.h"
#include "retrieval/FilmDBRules.h"
#include "retrieval/TFilmDBAnimation.h"
#include "retrieval/TFilmDBBrowser.h"
#include "kit/DialogPlacement.h"
#include "kit/TCorelButton.h"
#include "kit/TfrmMessage.h"
#include "kit/ZubCommon.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

#include <memory>

namespace {
// Set as the dialog's "HelpContext" property in the constructor.
constexpr int HelpContext = 4000;
// The size the constructor passes to resize before Created().
const QSize DesignedSize(708, 523);

// Editable with NoInsert, so typed text never becomes a list entry by itself; only the address box
// adds entries, explicitly, in eventFilter. The fixed width is later changed for cbURL by
// fitAddressBox.
QComboBox *makeCombo(QWidget *parent, const char *name, int width)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setFixedWidth(width);
    return box;
}

// Toolbars are fixed in place (neither movable nor floatable) and use 16-pixel icons.
QToolBar *makeToolbar(QWidget *parent, const char *name)
{
    auto *bar = new QToolBar(parent);
    bar->setObjectName(QLatin1String(name));
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setIconSize(QSize(16, 16));
    return bar;
}
}

// buildToolbars must run first: it creates TBDock1, which the layout below adds, and URLAnimation,
// which the connects below use as the receiver.
TfrmFilmDB::TfrmFilmDB(QWidget *owner) : TBaseDlg(owner)
{
    setObjectName(QStringLiteral("frmFilmDB"));
    setWindowTitle(QStringLiteral("Online-Filmdatenbank"));
    setWindowFlag(Qt::WindowMinMaxButtonsHint, true);
    setProperty("HelpContext", HelpContext);

    buildToolbars();

    Panel1 = new QWidget(ClientArea());
    Panel1->setObjectName(QStringLiteral("Panel1"));
    WebBrowser = new TFilmDBBrowser(Panel1);
    WebBrowser->setObjectName(QStringLiteral("WebBrowser"));
    StatusBar = new QStatusBar(Panel1);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setSizeGripEnabled(false);
    auto *panelLay = new QVBoxLayout(Panel1);
    panelLay->setContentsMargins(0, 0, 0, 0);
    panelLay->setSpacing(0);
    panelLay->addWidget(WebBrowser, 1);
    panelLay->addWidget(StatusBar);

    auto *lay = new QVBoxLayout(ClientArea());
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    lay->addWidget(TBDock1);
    lay->addWidget(Panel1, 1);

    // The busy sign runs from the start of a download to its end.
    connect(WebBrowser, &TFilmDBBrowser::DownloadBegin, URLAnimation, &TFilmDBAnimation::Start);
    connect(WebBrowser, &TFilmDBBrowser::DownloadComplete, URLAnimation, &TFilmDBAnimation::Stop);
    connect(WebBrowser, &TFilmDBBrowser::StatusTextChange, this, &TfrmFilmDB::showStatus);
    connect(WebBrowser, &TFilmDBBrowser::UrlChanged, this, [this](const QUrl &url) {
        // The address box follows the page, except while the user types in it.
        if (!cbURL->hasFocus() && !url.isEmpty()) {
            cbURL->setEditText(url.toDisplayString());
            // The start of the address (its host) shows when the box is narrow.
            cbURL->lineEdit()->setCursorPosition(0);
        }
    });

    // btn3 closes the window with mrOk and btn2 with mrCancel; btn1 only opens help and does not
    // close the window.
    btn3->SetCaption(QStringLiteral("Übernehmen"));
    btn3->SetModalResult(mrOk);
    btn2->SetCaption(QStringLiteral("Abbrechen"));
    btn2->SetModalResult(mrCancel);
    btn2->SetCancel(true);
    btn1->SetCaption(QStringLiteral("Hilfe"));
    // Help is shown only when the program has a settings object; without one the button does
    // nothing.
    connect(btn1, &QPushButton::clicked, this, [this] {
        if (TSettings *s = Settings())
            s->ShowFormHelp(this);
    });

    resize(DesignedSize);
    Created();
}

TfrmFilmDB::~TfrmFilmDB() = default;

// The order of addAction and addWidget calls sets the left-to-right order on the bar, which
// fitAddressBox walks to measure the space in front of cbURL.
void TfrmFilmDB::buildToolbars()
{
    TBDock1 = new QWidget(ClientArea());
    TBDock1->setObjectName(QStringLiteral("TBDock1"));

    TBToolbar1 = makeToolbar(TBDock1, "TBToolbar1");
    TBToolbar1->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // Each action is parented to the dialog and takes its icon from the current style.
    auto action = [this](const char *name, const QString &tip, QStyle::StandardPixmap icon) {
        auto *a = new QAction(style()->standardIcon(icon), tip, this);
        a->setObjectName(QLatin1String(name));
        TBToolbar1->addAction(a);
        return a;
    };
    ActionNavLast = action("ActionNavLast", QStringLiteral("Zurück"), QStyle::SP_ArrowBack);
    ActionNavNext = action("ActionNavNext", QStringLiteral("Vorwärts"), QStyle::SP_ArrowForward);
    TBToolbar1->addSeparator();
    ActionNavStop = action("ActionNavStop", QStringLiteral("Stopp"), QStyle::SP_BrowserStop);
    ActionNavRefresh = action("ActionNavRefresh", QStringLiteral("Neu laden"), QStyle::SP_BrowserReload);
    TBToolbar1->addSeparator();
    cbFilmDBName = makeCombo(TBToolbar1, "cbFilmDBName", 145);
    // Picking a site by typing its name must not jump to the first name that
    // starts with the typed letters.
    cbFilmDBName->setCompleter(nullptr);
    TBToolbar1->addWidget(cbFilmDBName);
    TBToolbar1->addSeparator();
    cbURL = makeCombo(TBToolbar1, "cbURL", 300);
    // Filtered on both the combo and its line edit, so Enter is caught whichever of the two
    // receives the key.
    cbURL->installEventFilter(this);
    cbURL->lineEdit()->installEventFilter(this);
    TBToolbar1->addWidget(cbURL);

    TBToolbar2 = makeToolbar(TBDock1, "TBToolbar2");
    TBToolbar2->setToolButtonStyle(Qt::ToolButtonTextOnly);
    Label1 = new QLabel(QStringLiteral("Markierten Text übernehmen als:   "), TBToolbar2);
    Label1->setObjectName(QStringLiteral("Label1"));
    TBToolbar2->addWidget(Label1);
    cbFieldSelect = makeCombo(TBToolbar2, "cbFieldSelect", 145);
    TBToolbar2->addWidget(cbFieldSelect);
    ActionSelectValue = new QAction(QStringLiteral("OK"), this);
    ActionSelectValue->setObjectName(QStringLiteral("ActionSelectValue"));
    TBToolbar2->addAction(ActionSelectValue);

    auto *dockLay = new QVBoxLayout(TBDock1);
    dockLay->setContentsMargins(0, 0, 0, 0);
    dockLay->setSpacing(0);
    // Each bar sits in its own row with a trailing stretch, so it keeps its natural width and
    // stays left-aligned.
    for (QToolBar *bar : {TBToolbar1, TBToolbar2}) {
        auto *row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(bar);
        row->addStretch(1);
        dockLay->addLayout(row);
    }

    // The busy sign is a child of the dock but belongs to no layout; placeAnimation positions it
    // by hand on every dock resize.
    URLAnimation = new TFilmDBAnimation(TBDock1);
    URLAnimation->setObjectName(QStringLiteral("URLAnimation"));
    // Watched for Resize events, which trigger placeAnimation.
    TBDock1->installEventFilter(this);

    connect(ActionNavLast, &QAction::triggered, this, &TfrmFilmDB::ActionNavLastExecute);
    connect(ActionNavNext, &QAction::triggered, this, &TfrmFilmDB::ActionNavNextExecute);
    connect(ActionNavStop, &QAction::triggered, this, &TfrmFilmDB::ActionNavStopExecute);
    connect(ActionNavRefresh, &QAction::triggered, this, &TfrmFilmDB::ActionNavRefreshExecute);
    connect(ActionSelectValue, &QAction::triggered, this, &TfrmFilmDB::ActionSelectValueExecute);
    // clear, addItems and setEditText in FormCreate all emit currentTextChanged; without the
    // m_filling check, filling the list would already open a site.
    connect(cbFilmDBName, &QComboBox::currentTextChanged, this, [this] {
        if (!m_filling)
            cbFilmDBNameChange();
    });
}

// The field combo shows "Titel" as its text without selecting a list entry (index -1). One combo
// entry is added per site line in list order, so combo index i always matches sites[i];
// cbFilmDBNameChange relies on this. The presets are added to the list in use, so they end up in
// the settings' list when there is one.
void TfrmFilmDB::FormCreate()
{
    TBaseDlg::FormCreate();
    m_filling = true;
    cbFieldSelect->clear();
    cbFieldSelect->addItems(FilmDBFieldNames());
    cbFieldSelect->setCurrentIndex(-1);
    cbFieldSelect->setEditText(QStringLiteral("Titel"));

    cbFilmDBName->clear();
    QStringList &sites = SearchSites();
    AddFilmDBPresetSites(sites);
    for (const QString &line : std::as_const(sites))
        cbFilmDBName->addItem(FilmDBSiteName(line));
    cbFilmDBName->setCurrentIndex(-1);
    cbFilmDBName->setEditText(QString());
    m_filling = false;
}

// Returns a reference, so callers that change the list change the settings' list itself.
QStringList &TfrmFilmDB::SearchSites()
{
    if (TSettings *s = Settings())
        return s->SearchSites;
    return m_ownSites;
}

int TfrmFilmDB::Execute(TMoviePtr &movie)
{
    // Without its browser the window is of no use; the film stays untouched.
    const QString problem = TFilmDBBrowser::StartProblem();
    if (!problem.isEmpty()) {
        showError(QStringLiteral("Die Online-Filmdatenbank kann nicht geöffnet werden. ") + problem);
        return mrCancel;
    }
    Movie = movie;
    // While exec runs, values taken from the page are written into *Movie; exec's result is
    // returned unchanged.
    const int result = exec();
    movie = Movie;
    return result;
}

QString TfrmFilmDB::GetSelectedText() { return WebBrowser->SelectedText(); }

QString TfrmFilmDB::GetCleanSelection() { return CleanFilmDBSelection(GetSelectedText()); }

// If the program has no message box, a TfrmMessage owned by the unique_ptr is used and destroyed
// when ask returns. The result is whatever the box's Execute returns.
int TfrmFilmDB::ask(const QString &text, int kind, const QList<QVariant> &buttons)
{
    IMessageBox *box = frmMessageBox();
    std::unique_ptr<TfrmMessage> ownBox;
    if (!box) {
        ownBox = std::make_unique<TfrmMessage>(this);
        box = ownBox.get();
    }
    return box->Execute(text, kind, buttons);
}

void TfrmFilmDB::showError(const QString &text) { ask(text, MessageKind::Error, {MessageCaption::Ok}); }

QString TfrmFilmDB::AskAppendValue(const QString &name, const QString &oldValue, const QString &newValue)
{
    if (oldValue.isEmpty())
        return newValue;
    const int answer = ask(name + QStringLiteral(" hinzufügen?"), MessageKind::Confirmation,
                           {QStringLiteral("&Ja"), QStringLiteral("&Nein")});
    // Only answer 1 (the first button, "&Ja") joins the values; any other answer replaces the old
    // value. For example, old "Drama", new "Krimi" and answer 1 give "Drama, Krimi".
    return answer == 1 ? oldValue + QStringLiteral(", ") + newValue : newValue;
}

void TfrmFilmDB::ActionSelectValueExecute()
{
    const QString fieldName = cbFieldSelect->currentText();
    // Returns without doing anything when there is no film, or when the combo's text names no
    // known field (for example, free text typed into it).
    if (!Movie || FilmDBFieldKind(FilmDBFieldIndex(fieldName)) == TFilmDBFieldKind::None)
        return;
    const QString value = GetCleanSelection();
    // TakeFilmDBValue writes into the shared film; the callback asks the user only when the field
    // already has content.
    TakeFilmDBValue(*Movie, fieldName, value,
                    [this](const QString &name, const QString &oldValue, const QString &newValue) {
                        return AskAppendValue(name, oldValue, newValue);
                    });
}

void TfrmFilmDB::cbFilmDBNameChange()
{
    // MatchFixedString matches the whole text, ignoring case, so typing "kino" finds an entry
    // "Kino". A typed name not in the list gives -1, which the bounds check rejects.
    const int index = cbFilmDBName->findText(cbFilmDBName->currentText(), Qt::MatchFixedString);
    const QStringList &sites = SearchSites();
    if (index < 0 || index >= sites.size())
        return;
    const QString name = FilmDBSiteName(sites.at(index));
    const QString address = FilmDBAddressOf(sites, name);
    // A site with a blank address is ignored. With no film, the URL is built with an empty title.
    if (address.trimmed().isEmpty())
        return;
    OpenAddress(FilmDBSiteUrl(address, Movie ? Movie->Titel() : QString()));
    // Moving focus away from the address box lets the UrlChanged handler write the new page's
    // address into it.
    WebBrowser->setFocus();
}

void TfrmFilmDB::OpenAddress(const QString &address)
{
    // Blank input is ignored. An address that FilmDBLoadableUrl turns into an invalid URL is
    // reported in the status line rather than in a message box.
    if (address.trimmed().isEmpty())
        return;
    const QUrl url = FilmDBLoadableUrl(address);
    if (!url.isValid()) {
        showStatus(FilmDBRefusedText(address.trimmed()));
        return;
    }
    WebBrowser->Navigate(url);
}

void TfrmFilmDB::ActionNavLastExecute() { WebBrowser->GoBack(); }
void TfrmFilmDB::ActionNavNextExecute() { WebBrowser->GoForward(); }
void TfrmFilmDB::ActionNavStopExecute() { WebBrowser->Stop(); }
void TfrmFilmDB::ActionNavRefreshExecute() { WebBrowser->Refresh(); }

void TfrmFilmDB::showStatus(const QString &text) { StatusBar->showMessage(text); }

void TfrmFilmDB::placeAnimation()
{
    // Right-aligned 20 px from the dock's edge and vertically centred in the first toolbar's row,
    // never above 0. For example, a dock 708 wide and a sign 24 wide put it at x 664.
    URLAnimation->move(TBDock1->width() - URLAnimation->width() - 20,
                       qMax(0, (TBToolbar1->height() - URLAnimation->height()) / 2));
    URLAnimation->raise();
    // The room left for the address box depends on the sign's new x, so the box is refitted after
    // every placement.
    fitAddressBox();
}

void TfrmFilmDB::fitAddressBox()
{
    // In a narrow window the address box gives up width (down to a third of
    // its designed 300) instead of vanishing behind the bar's extension
    // button or under the busy sign.
    const QMargins margins = TBToolbar1->layout()->contentsMargins();
    const int spacing = TBToolbar1->layout()->spacing();
    // Sums the bar's left margin and, for each item before cbURL, its size hint plus the layout
    // spacing; an action without a widget adds only the spacing.
    int before = margins.left();
    for (QAction *a : TBToolbar1->actions()) {
        QWidget *w = TBToolbar1->widgetForAction(a);
        if (w == cbURL)
            break;
        before += (w ? w->sizeHint().width() : 0) + spacing;
    }
    // Leaves 8 px before the busy sign. For example, sign x 500, right margin 2 and 230 used in
    // front give room 260, so the width is 260; with sign x 300, room is 60 and the width is
    // clamped to 100.
    const int room = URLAnimation->x() - 8 - margins.right() - before;
    const int width = qBound(100, room, 300);
    if (cbURL->width() != width) {
        cbURL->setFixedWidth(width);
        // The bar keeps the sizes of its items until told.
        TBToolbar1->layout()->invalidate();
        TBToolbar1->updateGeometry();
    }
}

bool TfrmFilmDB::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == TBDock1 && event->type() == QEvent::Resize) {
        placeAnimation();
    } else if ((watched == cbURL || watched == cbURL->lineEdit()) && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Enter trims the text, puts it at the top of the list unless an exactly matching entry
        // already exists, writes the trimmed text back and opens it. Returning true stops the key
        // at the address box.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            const QString address = cbURL->currentText().trimmed();
            if (!address.isEmpty() && cbURL->findText(address) < 0)
                cbURL->insertItem(0, address);
            cbURL->setEditText(address);
            OpenAddress(address);
            return true;
        }
    }
    return TBaseDlg::eventFilter(watched, event);
}

void TfrmFilmDB::RestoreSettings()
{
    // Without a stored size the window keeps its designed size.
    if (const TSettings *s = Settings())
        RestorePlacement(this, s->FilmDBWindow);
}

void TfrmFilmDB::StoreSettings()
{
    TSettings *s = Settings();
    if (!s)
        return;
    StorePlacement(this, s->FilmDBWindow);
}
