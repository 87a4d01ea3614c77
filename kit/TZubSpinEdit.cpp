/*
 * Builds the spin edit from an inner TZubEdit and two arrow buttons, and keeps a position that the
 * edit's text is checked against. Arrow clicks and the Up/Down keys go through Step. Typed text
 * goes through editChanged, which rewrites any text that is not an in-range number to the last
 * valid position before OnChange fires. readNumber is the range check shared by SetText, Value,
 * Step and editChanged.
 */
#include "kit/TZubSpinEdit.h"

#include "kit/TZubEdit.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QToolButton>
#include <QVBoxLayout>

TZubSpinEdit::TZubSpinEdit(QWidget *parent) : QFrame(parent)
{
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
    // The frame never takes focus itself; the focus proxy below hands it on to the edit.
    setFocusPolicy(Qt::NoFocus);

    m_edit = new TZubEdit(this);
    m_edit->setFrame(false);
    m_edit->setFocusPolicy(Qt::ClickFocus);
    // The filter lets the frame see the edit's Up/Down keys before the line edit handles them.
    m_edit->installEventFilter(this);
    setFocusProxy(m_edit);

    auto *arrows = new QWidget(this);
    auto *arrowLayout = new QVBoxLayout(arrows);
    arrowLayout->setContentsMargins(0, 0, 0, 0);
    arrowLayout->setSpacing(0);
    m_up = new QToolButton(arrows);
    m_down = new QToolButton(arrows);
    for (QToolButton *b : {m_up, m_down}) {
        b->setFocusPolicy(Qt::NoFocus);
        // Auto-repeat makes a held arrow emit clicked again and again, and each click is one more
        // step.
        b->setAutoRepeat(true);
        b->setFixedWidth(16);
        // The Ignored vertical policy lets the two buttons share the frame's height instead of
        // each asking for its own.
        b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Ignored);
        arrowLayout->addWidget(b);
        // A press on the arrows first moves the focus into the edit.
        connect(b, &QToolButton::pressed, this, &TZubSpinEdit::focusEdit);
    }
    m_up->setArrowType(Qt::UpArrow);
    m_down->setArrowType(Qt::DownArrow);
    connect(m_up, &QToolButton::clicked, this, [this] { Step(1); });
    connect(m_down, &QToolButton::clicked, this, [this] { Step(-1); });

    auto *lay = new QHBoxLayout(this);
    lay->setContentsMargins(1, 1, 1, 1);
    lay->setSpacing(0);
    lay->addWidget(m_edit, 1);
    lay->addWidget(arrows);

    // The start position is shown before textChanged is connected, so no OnChange fires during
    // construction.
    m_edit->setText(QString::number(m_position));
    connect(m_edit, &QLineEdit::textChanged, this, &TZubSpinEdit::editChanged);
    resize(121, 21);
}

// The width is fixed at 121; the height is the edit's plus 2 for the one-pixel frame, never below
// 21.
QSize TZubSpinEdit::sizeHint() const { return QSize(121, qMax(21, m_edit->sizeHint().height() + 2)); }

bool TZubSpinEdit::readNumber(const QString &text, int &value) const
{
    bool ok = false;
    const int v = text.toInt(&ok);
    // Rejects non-numbers and numbers outside m_min .. m_max and leaves value untouched then; with
    // 0..9999, "12a" and "10000" both fail.
    if (!ok || v < m_min || v > m_max)
        return false;
    value = v;
    return true;
}

QString TZubSpinEdit::Text() const { return m_edit->text(); }

void TZubSpinEdit::SetText(const QString &text)
{
    // An empty text is dropped unless AllowEmpty is set, and a rejected number leaves the edit as
    // it was.
    if (text.isEmpty()) {
        if (m_allowEmpty)
            m_edit->setText(QString());
        return;
    }
    int v = 0;
    if (readNumber(text, v))
        m_edit->setText(text);
}

qint16 TZubSpinEdit::Value() const
{
    const QString text = m_edit->text();
    if (text.isEmpty() && m_allowEmpty)
        return m_emptyValue;
    int v = 0;
    if (readNumber(text, v))
        return static_cast<qint16>(v);
    // Falls back to the last valid position when the text does not read; for example, text "-"
    // with Min 0 returns m_position.
    return m_position;
}

void TZubSpinEdit::SetValue(qint16 value)
{
    // qMax(m_min, m_max) keeps qBound valid when Max lies below Min. The edit first shows the
    // unclamped value, and editChanged then replaces it by the clamped position; 20000 with Max
    // 9999 ends as "9999".
    m_position = qBound(m_min, value, qMax(m_min, m_max));
    if (m_allowEmpty && value == m_emptyValue)
        m_edit->setText(QString());
    else
        m_edit->setText(QString::number(value));
}

void TZubSpinEdit::SetMin(qint16 min)
{
    m_min = min;
    // Only the position is re-clamped; the edit's text stays until it next changes.
    m_position = qBound(m_min, m_position, qMax(m_min, m_max));
}

void TZubSpinEdit::SetMax(qint16 max)
{
    m_max = max;
    m_position = qBound(m_min, m_position, qMax(m_min, m_max));
}

// StrongFocus includes the TabFocus bit and ClickFocus does not, so the bit tells which one
// SetTabStop chose.
bool TZubSpinEdit::TabStop() const { return m_edit->focusPolicy() & Qt::TabFocus; }

void TZubSpinEdit::SetTabStop(bool tabStop) { m_edit->setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::ClickFocus); }

void TZubSpinEdit::Step(int delta)
{
    if (!isEnabled())
        return;
    int pos = m_position;
    int v = 0;
    // Steps from the typed number when it reads, and from the stored position otherwise; with
    // range 0..10, text "10" and delta 1, qBound(0, 11, 10) gives 10.
    if (readNumber(m_edit->text(), v))
        pos = v;
    pos = qBound(int(m_min), pos + delta, int(qMax(m_min, m_max)));
    m_position = static_cast<qint16>(pos);
    m_edit->setText(QString::number(pos));
}

void TZubSpinEdit::focusEdit()
{
    if (m_edit->isEnabled() && m_edit->isVisible())
        m_edit->setFocus(Qt::MouseFocusReason);
}

void TZubSpinEdit::editChanged(const QString &text)
{
    // An empty edit is kept only with AllowEmpty; otherwise it fails readNumber and is refilled
    // below.
    if (m_allowEmpty && text.isEmpty())
        return;
    int v = 0;
    if (readNumber(text, v))
        m_position = static_cast<qint16>(v);
    const QString normal = QString::number(m_position);
    if (normal != text) {
        // The corrected text comes back through this handler, which then
        // reports the change.
        m_edit->setText(normal);
        return;
    }
    // This is reached only once the text equals its normal form, so OnChange sees a valid value.
    if (OnChange)
        OnChange(this);
}

bool TZubSpinEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_edit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            Step(key == Qt::Key_Up ? 1 : -1);
            // Returning true keeps the line edit from handling the arrow keys itself.
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}
