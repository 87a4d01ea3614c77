#pragma once
#include <QDialog>

#include <exception>

class QFrame;
class TCorelButton;
class TZubAutoHintLabel;

// The frame every dialog of the catalogue window shares: a client area for
// the dialog's own controls, a line, up to three buttons in the bottom right
// corner (btn3 leftmost, btn1 rightmost) and the hint line along the bottom.
//
// Life of a dialog: create (FormCreate: RestoreSettings, centring over the
// owner unless restored maximised or minimised), show (FormShow:
// BeforeShowDialog, then the normal cursor again), modal run, close
// (FormClose: StoreSettings, whatever closed it).
//
// The constructor of the most derived dialog ends with Created(), which runs
// FormCreate once all its controls exist. A dialog overrides FormCreate or
// FormShow to run code of its own around the base behaviour, and leaves the
// base call out where it must not run.
//
// Focus: the dialog opens on its first own control (not on a button) unless
// it focuses a control itself, and Tab reaches the buttons last, from left to
// right. Enter presses the default button the dialog sets, or the focused
// button; no button becomes the default by itself.
class TBaseDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TBaseDlg(QWidget *owner = nullptr);
    ~TBaseDlg() override;

    QFrame *Bevel1 = nullptr;
    TZubAutoHintLabel *ZubAutoHintLabel1 = nullptr;
    TCorelButton *btn1 = nullptr;
    TCorelButton *btn2 = nullptr;
    TCorelButton *btn3 = nullptr;

    // Where the dialog puts its own controls (give it a layout).
    QWidget *ClientArea() const { return m_client; }

    virtual void FormCreate();
    virtual void FormShow();
    virtual void FormClose();

    // Decided by FormCreate: the dialog is placed over the centre of its
    // owner (or of the main window when it has none) each time it is shown,
    // and made to fit the screen it comes to (see ScreenFit.h).
    bool CentredOverOwner() const { return m_centre; }

    // Gives the dialog its help context (the property "HelpContext") and
    // makes btn1 the button "Hilfe", which opens the help at that context.
    void ShowHelpButton(int helpContext);

    void SetModalResult(int result);
    int ModalResult() const { return result(); }

    // A failure of the show handler closes the dialog again and is thrown on
    // from here.
    int exec() override;
    void done(int result) override;
    // The close box and reject() close with mrCancel.
    void reject() override;

protected:
    virtual void RestoreSettings() {}
    virtual void BeforeShowDialog() {}
    virtual void StoreSettings() {}

    void Created();
    // Fixed dialog border: the dialog keeps the given client size (or what
    // its controls need at least).
    void SetFixedBorder(const QSize &clientSize);
    // The smallest size of the whole window, frame included (as far as the
    // window system tells the frame; without a frame it is the client size).
    void SetMinimumOuterSize(const QSize &outer);
    // The extra size of the window frame around the client area.
    QSize FrameExtra() const;

    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void centreOverOwner();
    bool isFrameButton(const QWidget *w) const;
    // The three buttons come behind the dialog's own controls in the tab
    // order, btn3, btn2, btn1 as they stand.
    void buttonsLastInTabOrder();
    // Unless the dialog set its focus itself, it opens on its first control.
    void focusFirstControl();
    void applyMinimumOuterSize();

    QWidget *m_client = nullptr;
    bool m_created = false;
    bool m_centre = false;
    bool m_inExec = false;
    QSize m_minimumOuter;
    std::exception_ptr m_showError;
};
