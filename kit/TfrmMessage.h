#pragma once
#include "core/IMessageBox.h"

#include <QDialog>
#include <QList>
#include <QVariant>

#include <array>

class QCheckBox;
class QLabel;
class TCorelButton;
class TZubStringList;

// Where the message box puts its parts for a text of a given size.
struct TMessageLayout {
    QSize client;            // client area of the box
    int buttonTop = 0;       // top of every shown button
    QList<int> buttonLefts;  // left edges of btn1 .. btnN
};

// The program's message box: a text with the icon of its kind, a title and
// up to four buttons; answers the position (1..4) of the pressed button, or
// 0 for Escape and the close box. It is the message box the core asks its
// questions through (install it with SetFrmMessageBox).
class TfrmMessage : public QDialog, public IMessageBox
{
    Q_OBJECT
public:
    explicit TfrmMessage(QWidget *owner = nullptr);
    ~TfrmMessage() override;

    // kind: 0 warning, 1 error, 2 information, 3 confirmation. Each button
    // specifier is a caption (QString) or a code 0..10 into Captions (code + 4).
    int Execute(const QString &text, int kind, const QList<QVariant> &buttons) override;
    int ShowMessageDialog(const QString &text, const QString &title, const QList<QVariant> &buttons);

    // Sets up the box for a message without showing it: captions, title,
    // size, button places, text label. ShowMessageDialog runs this first.
    void PrepareMessage(const QString &text, const QString &title, const QList<QVariant> &buttons);
    // Sizes the box to its text and places the first count buttons.
    void ArrangeButtons(int count);
    // The box as plain text (Ctrl+C).
    QString GetClipboardText() const;

    // The geometry behind ArrangeButtons: text size measured word-wrapped at
    // 400 pixels, icon size, number of buttons (0..4), button size.
    static TMessageLayout ComputeLayout(const QSize &text, const QSize &icon, int count, const QSize &button);
    // The text size as the box measures it in the given font.
    static QSize MeasureText(const QFontMetrics &metrics, const QString &text);

    QLabel *Image1 = nullptr;
    TCorelButton *btn1 = nullptr;
    TCorelButton *btn2 = nullptr;
    TCorelButton *btn3 = nullptr;
    TCorelButton *btn4 = nullptr;
    QCheckBox *CheckBox1 = nullptr;
    TZubStringList *Captions = nullptr;
    QLabel *TextLabel = nullptr;

    QString MessageText() const { return m_messageText; }
    QRect TextRect() const { return m_textRect; }

    void reject() override;

protected:
    void FormShow();
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool handleKey(QKeyEvent *event);
    void setIcon(int kind);

    std::array<TCorelButton *, 4> m_buttons{};
    QString m_messageText;
    QRect m_textRect;
};
