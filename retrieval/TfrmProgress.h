#pragma once
#include <QPointer>
#include <QWidget>

#include <functional>

class QFrame;
class QLabel;
class QProgressBar;
class TCorelButton;

// The progress window of downloads: a borderless window over the centre of
// the main window with a status line, a position line, a bar and a Cancel
// button that shows only while a cancel handler is set. Created once and
// hidden between transfers; while it shows, the script window it was shown
// for is disabled.
class TfrmProgress : public QWidget
{
    Q_OBJECT
public:
    using TCancelHandler = std::function<void(QObject *sender)>;

    // mainWindow: the window the progress window is centred over and stays
    // above; may be null.
    explicit TfrmProgress(QWidget *mainWindow = nullptr);
    ~TfrmProgress() override;

    QFrame *Panel1;
    QLabel *lblStatus;
    QLabel *lblPosition;
    QProgressBar *PPosition;
    TCorelButton *btnCancel;

    int Maximum = 1;
    QPointer<QWidget> ScriptWindow;
    TCancelHandler CancelHandler;

    void SetStatus(const QString &text);
    // The percentage of Maximum, rounded half to even, as "%02d %"; nothing
    // when Maximum is not positive or value exceeds it.
    void SetPosition(int value);
    void SetPositionText(const QString &text);
    void SetMaximum(int value);
    // Hourglass cursor, disables window, shows the progress window over the
    // centre of the main window, in front of window and active, so that
    // Cancel and Esc reach it also when window is a modal dialog.
    void ShowFor(QWidget *window);
    // A handler shows the Cancel button ("Abbrechen") and the busy arrow;
    // none hides the button.
    void SetCancelHandler(TCancelHandler handler);
    // Enables the script window again, gives the cursor back and hides the
    // window.
    void Close();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void cancelClicked();
    void placeOverMainWindow();
    void stackAbove(QWidget *window);

    QPointer<QWidget> m_mainWindow;
    // The hourglass pushed by ShowFor; popped again by Close, which so gives
    // back the cursor that was there before.
    bool m_cursorPushed = false;
};
