/*
 * A progress tool window for transfers that run while the caller blocks. ShowFor pushes a wait
 * cursor, disables the waiting window, then places and shows the progress window above it. Close
 * reverses these steps, and the destructor repeats them if the window is destroyed while still
 * shown. The setters pump events so their changes repaint and a Cancel click can arrive during the
 * transfer. A cancel handler makes the Cancel button visible, and Esc, Return and Enter all run
 * that handler.
 */
#include "retrieval/TfrmProgress.h"

#include "kit/ScreenFit.h"
#include "kit/TCorelButton.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QProgressBar>
#include <QWindow>

#include <cmath>

TfrmProgress::TfrmProgress(QWidget *mainWindow)
    : QWidget(mainWindow, Qt::Tool | Qt::FramelessWindowHint), m_mainWindow(mainWindow)
{
    setObjectName(QStringLiteral("frmProgress"));
    // The window that waits for a transfer is often modal itself (the script
    // window): the progress window has to be above it in the modal order,
    // or its Cancel button and Esc would never be reached.
    setWindowModality(Qt::ApplicationModal);
    // All children use fixed geometry inside the 345 × 137 panel, so the size must not change.
    setFixedSize(345, 137);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
    QFont f = font();
    f.setPixelSize(11);
    setFont(f);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setFrameShadow(QFrame::Raised);
    Panel1->setGeometry(0, 0, 345, 137);

    lblStatus = new QLabel(QStringLiteral("H"), Panel1);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setGeometry(10, 15, 326, 21);
    lblStatus->setAlignment(Qt::AlignCenter);

    lblPosition = new QLabel(QStringLiteral("H"), Panel1);
    lblPosition->setObjectName(QStringLiteral("lblPosition"));
    lblPosition->setGeometry(5, 45, 336, 16);
    lblPosition->setAlignment(Qt::AlignCenter);
    QFont pf = lblPosition->font();
    pf.setPixelSize(13);
    lblPosition->setFont(pf);

    PPosition = new QProgressBar(Panel1);
    PPosition->setObjectName(QStringLiteral("PPosition"));
    PPosition->setGeometry(5, 73, 336, 26);
    PPosition->setTextVisible(false);
    // The range starts at 0 to Maximum (1); SetMaximum later changes Maximum and the bar together.
    PPosition->setRange(0, Maximum);
    PPosition->setValue(0);

    btnCancel = new TCorelButton(QStringLiteral("Cancel"), Panel1);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setGeometry(136, 105, 75, 25);
    btnCancel->SetCancel(true);
    btnCancel->SetDefault(true);
    // Hidden until SetCancelHandler sets a handler.
    btnCancel->setVisible(false);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmProgress::cancelClicked);
}

TfrmProgress::~TfrmProgress()
{
    // If the window is destroyed while shown, this undoes what ShowFor did, as Close would.
    if (m_cursorPushed)
        QGuiApplication::restoreOverrideCursor();
    if (ScriptWindow)
        ScriptWindow->setEnabled(true);
}

void TfrmProgress::SetStatus(const QString &text)
{
    lblStatus->setText(text);
    // Processing events lets the label repaint and clicks arrive while the caller is still busy.
    QCoreApplication::processEvents();
}

void TfrmProgress::SetPosition(int value)
{
    // Values above Maximum are dropped, but zero and negative values are passed through.
    if (Maximum <= 0 || value > Maximum)
        return;
    // Rounds halves to the even neighbour (the default rounding mode).
    const int percent = int(std::nearbyint(double(value) / double(Maximum) * 100.0));
    lblPosition->setText(QString::asprintf("%02d %%", percent));
    PPosition->setValue(value);
    QCoreApplication::processEvents();
}

void TfrmProgress::SetPositionText(const QString &text)
{
    lblPosition->setText(text);
    QCoreApplication::processEvents();
}

void TfrmProgress::SetMaximum(int value)
{
    Maximum = value;
    PPosition->setMaximum(value);
}

void TfrmProgress::ShowFor(QWidget *window)
{
    // The cursor is pushed only once, so repeated ShowFor calls need just one restore in Close.
    if (!m_cursorPushed) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        m_cursorPushed = true;
    }
    ScriptWindow = window;
    placeOverMainWindow();
    // Done before show so the transient parent is set before the window first appears.
    stackAbove(window);
    show();
    raise();
    activateWindow();
    // Disabled after the progress window is shown and active, so input goes to the progress
    // window.
    if (ScriptWindow)
        ScriptWindow->setEnabled(false);
}

void TfrmProgress::stackAbove(QWidget *window)
{
    // Kept above the waiting window by the window system, not only above
    // the main window it belongs to.
    QWidget *top = window ? window->window() : m_mainWindow.data();
    // Nothing to stack above if there is no window, or if the window found is this one.
    if (!top || top == this)
        return;
    // setTransientParent needs a native window, and create() makes one before the first show.
    if (!windowHandle())
        create();
    if (QWindow *own = windowHandle())
        own->setTransientParent(top->windowHandle());
}

void TfrmProgress::SetCancelHandler(TCancelHandler handler)
{
    CancelHandler = std::move(handler);
    // An empty handler hides the button.
    btnCancel->setVisible(bool(CancelHandler));
    if (CancelHandler) {
        if (m_cursorPushed)
            QGuiApplication::changeOverrideCursor(Qt::BusyCursor);
        btnCancel->SetCaption(QStringLiteral("Abbrechen"));
    }
}

void TfrmProgress::Close()
{
    // ScriptWindow is a QPointer, so a script window destroyed in the meantime is skipped.
    if (ScriptWindow)
        ScriptWindow->setEnabled(true);
    if (m_cursorPushed) {
        QGuiApplication::restoreOverrideCursor();
        m_cursorPushed = false;
    }
    QCoreApplication::processEvents();
    hide();
}

void TfrmProgress::closeEvent(QCloseEvent *event)
{
    // Closing by the window system does the same as Close; the window is
    // only hidden.
    event->ignore();
    Close();
}

void TfrmProgress::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    // With no handler set, these keys are consumed and do nothing.
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        cancelClicked();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void TfrmProgress::cancelClicked()
{
    if (CancelHandler) {
        // The handler may clear itself while it runs.
        const TCancelHandler handler = CancelHandler;
        handler(this);
    }
}

void TfrmProgress::placeOverMainWindow()
{
    // Without a main window, falls back to the first visible QMainWindow among the top-level
    // widgets, and to the screen centre if there is none.
    QWidget *main = m_mainWindow;
    if (!main) {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<QMainWindow *>(w) && w->isVisible()) {
                main = w;
                break;
            }
    }
    if (main)
        CentreOver(this, main->frameGeometry());
    else
        CentreOnScreen(this);
}
