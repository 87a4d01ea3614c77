#pragma once
#include <QPushButton>

class QPainter;

// The dialogs' push button: a flat button with hot tracking when the
// application runs without themes, a normal styled push button otherwise.
// Which of the two it is stays as decided when it was created.
//
// Besides the push button's own properties it carries the dialog roles of a
// button: ModalResult (clicking it closes its dialog with that result) and
// Cancel (Escape clicks it, see TBaseDlg).
class TCorelButton : public QPushButton
{
    Q_OBJECT
public:
    explicit TCorelButton(QWidget *parent = nullptr);
    explicit TCorelButton(const QString &caption, QWidget *parent = nullptr);
    ~TCorelButton() override;

    QString Caption() const { return text(); }
    void SetCaption(const QString &caption) { setText(caption); }
    int ModalResult() const { return m_modalResult; }
    void SetModalResult(int result) { m_modalResult = result; }
    bool Cancel() const { return m_cancel; }
    void SetCancel(bool cancel) { m_cancel = cancel; }
    bool Default() const { return isDefault(); }
    void SetDefault(bool value);

    // True when the button draws itself (created while ThemesActive was false).
    bool OwnerDrawn() const { return m_ownerDrawn; }
    // The button Enter would press: it has the focus, or it is the default
    // button while the focus is on a control that is not a button.
    bool Active() const { return m_active; }
    // The mouse was over the button at the last painting.
    bool Hot() const { return m_hot; }

    // Called whenever the focus moves inside the button's window.
    void SetButtonStyle(bool active);

    // One painting of the flat button onto p, in the button's own
    // coordinates; selected = pressed. Decides and stores Hot.
    void DrawItem(QPainter &p, bool selected, bool focus, bool disabled);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void init();
    void focusMoved();
    void closeDialog();

    bool m_ownerDrawn = false;
    bool m_active = false;
    bool m_hot = false;
    bool m_cancel = false;
    int m_modalResult = 0;
};
