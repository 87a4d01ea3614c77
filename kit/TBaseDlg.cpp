#include "kit/TBaseDlg.h"

#include "core/TSettings.h"
#include "kit/ScreenFit.h"
#include "kit/TCorelButton.h"
#include "kit/TZubAutoHintLabel.h"
#include "kit/ZubCommon.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMainWindow>
#include <QTimer>
#include <QVBoxLayout>

TBaseDlg::TBaseDlg(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                         | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("basedlg"));

    m_client = new QWidget(this);
    Bevel1 = new QFrame(this);
    Bevel1->setFrameShape(QFrame::HLine);
    Bevel1->setFrameShadow(QFrame::Sunken);
    Bevel1->setFixedHeight(2);
    ZubAutoHintLabel1 = new TZubAutoHintLabel(this);
    btn1 = new TCorelButton(QStringLiteral("btn1"), this);
    btn2 = new TCorelButton(QStringLiteral("btn2"), this);
    btn3 = new TCorelButton(QStringLiteral("btn3"), this);

    auto *bottom = new QHBoxLayout;
    bottom->setContentsMargins(3, 3, 3, 3);
    bottom->setSpacing(5);
    bottom->addWidget(ZubAutoHintLabel1, 1, Qt::AlignBottom);
    bottom->addWidget(btn3);
    bottom->addWidget(btn2);
    bottom->addWidget(btn1);

    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    lay->addWidget(m_client, 1);
    auto *line = new QHBoxLayout;
    line->setContentsMargins(3, 0, 3, 0);
    line->addWidget(Bevel1);
    lay->addLayout(line);
    lay->addLayout(bottom);

    resize(329, 88);
}

TBaseDlg::~TBaseDlg() = default;

void TBaseDlg::Created()
{
    if (m_created)
        return;
    m_created = true;
    FormCreate();
}

void TBaseDlg::FormCreate()
{
    RestoreSettings();
    m_centre = !(windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen));
}

void TBaseDlg::FormShow()
{
    struct CursorBack {
        ~CursorBack() { ResetScreenCursor(); }
    } cursorBack;
    BeforeShowDialog();
}

void TBaseDlg::FormClose() { StoreSettings(); }

void TBaseDlg::ShowHelpButton(int helpContext)
{
    setProperty("HelpContext", helpContext);
    btn1->SetCaption(QStringLiteral("Hilfe"));
    btn1->setVisible(true);
    connect(btn1, &QAbstractButton::clicked, this, [this] {
        if (TSettings *s = Settings())
            s->ShowFormHelp(this);
    });
}

void TBaseDlg::SetModalResult(int result) { ::SetModalResult(this, result); }

void TBaseDlg::SetFixedBorder(const QSize &clientSize)
{
    const QSize size = clientSize.expandedTo(minimumSizeHint());
    setFixedSize(size);
    setSizeGripEnabled(false);
}

QSize TBaseDlg::FrameExtra() const
{
    const QSize extra = frameGeometry().size() - geometry().size();
    return extra.expandedTo(QSize(0, 0));
}

void TBaseDlg::SetMinimumOuterSize(const QSize &outer)
{
    m_minimumOuter = outer;
    applyMinimumOuterSize();
}

void TBaseDlg::applyMinimumOuterSize()
{
    if (m_minimumOuter.isValid())
        setMinimumSize((m_minimumOuter - FrameExtra()).expandedTo(QSize(0, 0)));
}

void TBaseDlg::centreOverOwner()
{
    QWidget *owner = parentWidget() ? parentWidget()->window() : nullptr;
    if (!owner) {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (qobject_cast<QMainWindow *>(w) && w->isVisible()) {
                owner = w;
                break;
            }
        }
    }
    if (owner)
        CentreOver(this, owner->frameGeometry());
    else
        CentreOnScreen(this);
}

bool TBaseDlg::isFrameButton(const QWidget *w) const
{
    return w == btn1 || w == btn2 || w == btn3;
}

void TBaseDlg::buttonsLastInTabOrder()
{
    // The buttons exist before any control of the derived dialog, so the
    // focus chain starts with them; a tab order set in the constructor cannot
    // change that. Once all controls exist they go behind the last one, in
    // the order they stand. Repeating this on a later show changes nothing.
    QWidget *last = nullptr;
    for (QWidget *w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
        if (w->focusPolicy() == Qt::NoFocus || isFrameButton(w))
            continue;
        if (btn1->isAncestorOf(w) || btn2->isAncestorOf(w) || btn3->isAncestorOf(w))
            continue;
        last = w;
    }
    // The chain is circular through the dialog. Qt 6.4 leaves a widget where
    // it is when the focusable widget before it, going round, already is the
    // one it should follow, so a button at the head of the chain would stay
    // before the first control. For the moment of the reordering the dialog
    // stops that walk.
    const Qt::FocusPolicy own = focusPolicy();
    setFocusPolicy(Qt::TabFocus);
    QWidget *previous = last;
    for (QWidget *b : {static_cast<QWidget *>(btn3), static_cast<QWidget *>(btn2), static_cast<QWidget *>(btn1)}) {
        if (previous)
            setTabOrder(previous, b);
        previous = b;
    }
    setFocusPolicy(own);
}

void TBaseDlg::focusFirstControl()
{
    // A dialog that chose its focus (in its constructor, or on an earlier
    // show) keeps it; one that sets it in its show handler overrides this.
    if (QWidget *current = focusWidget()) {
        if (current != this && current->isVisibleTo(this) && current->isEnabled())
            return;
    }
    for (QWidget *w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
        if (isFrameButton(w))
            return; // no control of its own: Qt's choice of a button stands
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(this) && w->isEnabled()) {
            w->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

void TBaseDlg::showEvent(QShowEvent *event)
{
    if (!m_created)
        Created();
    applyMinimumOuterSize();
    if (m_centre && !(windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)))
        centreOverOwner();
    buttonsLastInTabOrder();
    focusFirstControl();
    QDialog::showEvent(event);
    try {
        FormShow();
    } catch (...) {
        // Exceptions must not unwind through Qt's event delivery: keep the
        // failure, close again without a close handler (the dialog was never
        // really open), and let exec() throw it on. A dialog shown without
        // exec() has no caller waiting for it, so the failure is only logged.
        if (m_inExec) {
            m_showError = std::current_exception();
        } else {
            try {
                throw;
            } catch (const std::exception &e) {
                qWarning("%s: %s", metaObject()->className(), e.what());
            } catch (...) {
                qWarning("%s: failure while showing", metaObject()->className());
            }
        }
        QTimer::singleShot(0, this, [this] { QDialog::done(mrCancel); });
    }
}

int TBaseDlg::exec()
{
    m_showError = nullptr;
    m_inExec = true;
    int result = mrCancel;
    try {
        result = QDialog::exec();
    } catch (...) {
        m_inExec = false;
        throw;
    }
    m_inExec = false;
    if (m_showError) {
        std::exception_ptr error = m_showError;
        m_showError = nullptr;
        std::rethrow_exception(error);
    }
    return result;
}

void TBaseDlg::done(int result)
{
    if (isVisible() && !m_showError)
        FormClose();
    QDialog::done(result);
}

void TBaseDlg::reject() { done(mrCancel); }

void TBaseDlg::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Escape clicks the cancel button; without one it does nothing.
        for (TCorelButton *b : findChildren<TCorelButton *>()) {
            if (b->Cancel() && b->isVisible() && b->isEnabled()) {
                b->click();
                break;
            }
        }
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
