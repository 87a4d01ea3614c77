/*
 * A framed line edit with a "..." tool button beside it. The frame takes no focus and hands it to
 * the edit. OnChange is called with this control on each change of the edit's text, and
 * OnButtonClick after a click on the button.
 */
#include "kit/TZubButtonEdit.h"

#include "kit/ZubCommon.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

TZubButtonEdit::TZubButtonEdit(QWidget *parent) : QFrame(parent)
{
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
    setFocusPolicy(Qt::NoFocus);

    m_edit = new QLineEdit(this);
    m_edit->setFrame(false);
    setFocusProxy(m_edit);

    m_button = new QToolButton(this);
    m_button->setFixedWidth(18);
    m_button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Ignored);
    m_button->setCursor(Qt::ArrowCursor);
    m_button->setFocusPolicy(Qt::NoFocus);
    // The button is flat until hovered only while themes are active.
    m_button->setAutoRaise(ThemesActive());
    m_button->setText(QStringLiteral("..."));

    auto *lay = new QHBoxLayout(this);
    lay->setContentsMargins(1, 1, 1, 1);
    lay->setSpacing(0);
    lay->addWidget(m_edit, 1);
    lay->addWidget(m_button);

    // textChanged also fires for SetText, so OnChange runs on changes made in code too.
    connect(m_edit, &QLineEdit::textChanged, this, [this] {
        if (OnChange)
            OnChange(this);
    });
    connect(m_button, &QToolButton::clicked, this, &TZubButtonEdit::buttonClicked);
    resize(121, 21);
}

// Never lower than 21 pixels; an edit hint of 23 gives 25, which leaves room for the one-pixel
// margin above and below.
QSize TZubButtonEdit::sizeHint() const { return QSize(121, qMax(21, m_edit->sizeHint().height() + 2)); }

QString TZubButtonEdit::Text() const { return m_edit->text(); }

void TZubButtonEdit::SetText(const QString &text) { m_edit->setText(text); }

void TZubButtonEdit::SetButtonHint(const QString &hint)
{
    SetHint(m_button, hint);
}

// Without a tab stop the edit can still be focused by a click.
void TZubButtonEdit::SetTabStop(bool tabStop) { m_edit->setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::ClickFocus); }

void TZubButtonEdit::buttonClicked()
{
    // The edit gets the focus before OnButtonClick runs.
    if (m_edit->isEnabled())
        m_edit->setFocus(Qt::MouseFocusReason);
    if (OnButtonClick)
        OnButtonClick(this);
}
