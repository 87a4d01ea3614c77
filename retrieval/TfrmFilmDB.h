#pragma once
#include "core/TMovie.h"
#include "kit/TBaseDlg.h"

#include <QStringList>

class QAction;
class QComboBox;
class QLabel;
class QStatusBar;
class QToolBar;
class TFilmDBAnimation;
class TFilmDBBrowser;

// The online film database window: film database sites in a browser; text
// selected on a page is taken into a chosen field of the film with one click.
// Every taken value goes straight into the film handed to Execute, so it stays
// there also when the window is cancelled.
//
// The main window's film database command uses it like this:
//     TfrmFilmDB dlg(this);
//     if (dlg.Execute(target) == mrOk) ... // target: the film handed back
class TfrmFilmDB : public TBaseDlg
{
    Q_OBJECT
public:
    explicit TfrmFilmDB(QWidget *owner = nullptr);
    ~TfrmFilmDB() override;

    // Sets Movie, shows the window modally and returns mrOk ("Übernehmen")
    // or mrCancel ("Abbrechen", the close box). movie is handed back as the
    // same film. A window whose browser cannot start (see
    // TFilmDBBrowser::StartProblem) says why in the message box, does not
    // open and returns mrCancel.
    int Execute(TMoviePtr &movie);

    // The film the window fills (shared with the caller, may be empty).
    TMoviePtr Movie;

    // The text selected in the page and in all its frames.
    QString GetSelectedText();
    // The selection made ready for a field.
    QString GetCleanSelection();
    // The new content of a list field: new when old is empty, else old and
    // new joined by ", " when the user says yes to adding, else new.
    QString AskAppendValue(const QString &name, const QString &oldValue, const QString &newValue);

    // The handlers.
    void ActionSelectValueExecute();
    void cbFilmDBNameChange();
    // Opens an address typed into the address box (Enter there).
    void OpenAddress(const QString &address);
    void ActionNavLastExecute();
    void ActionNavNextExecute();
    void ActionNavStopExecute();
    void ActionNavRefreshExecute();

    // The site list in use: the settings' list, or the window's own when the
    // program has no settings object.
    QStringList &SearchSites();

    QWidget *TBDock1 = nullptr;
    QToolBar *TBToolbar1 = nullptr;
    QToolBar *TBToolbar2 = nullptr;
    QAction *ActionNavLast = nullptr;
    QAction *ActionNavNext = nullptr;
    QAction *ActionNavStop = nullptr;
    QAction *ActionNavRefresh = nullptr;
    QAction *ActionSelectValue = nullptr;
    QComboBox *cbFilmDBName = nullptr;
    QComboBox *cbURL = nullptr;
    QLabel *Label1 = nullptr;
    QComboBox *cbFieldSelect = nullptr;
    TFilmDBAnimation *URLAnimation = nullptr;
    QWidget *Panel1 = nullptr;
    TFilmDBBrowser *WebBrowser = nullptr;
    QStatusBar *StatusBar = nullptr;

    void FormCreate() override;

protected:
    void RestoreSettings() override;
    void StoreSettings() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildToolbars();
    void placeAnimation();
    void fitAddressBox();
    void showStatus(const QString &text);
    // Through the program's message box, or one of the window's own.
    int ask(const QString &text, int kind, const QList<QVariant> &buttons);
    void showError(const QString &text);

    QStringList m_ownSites;
    bool m_filling = false;
};
