#include "kit/TCorelButton.h"

#include "kit/ZubCommon.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

// Draws lines the way the old GDI calls did: from the current point to the
// end point, leaving the end point itself unpainted. All lines of the button
// are horizontal or vertical.
class LinePen
{
public:
    explicit LinePen(QPainter &p) : m_p(p) {}
    void color(const QColor &c) { m_color = c; }
    void moveTo(int x, int y) { m_x = x; m_y = y; }
    void lineTo(int x, int y)
    {
        const int dx = (x > m_x) - (x < m_x);
        const int dy = (y > m_y) - (y < m_y);
        if (dx != 0 && dy != 0) {
            m_p.setPen(m_color);
            m_p.drawLine(m_x, m_y, x - dx, y - dy);
        } else if (dx != 0 || dy != 0) {
            const int x2 = x - dx, y2 = y - dy;
            m_p.fillRect(QRect(QPoint(qMin(m_x, x2), qMin(m_y, y2)), QPoint(qMax(m_x, x2), qMax(m_y, y2))), m_color);
        }
        m_x = x;
        m_y = y;
    }

private:
    QPainter &m_p;
    QColor m_color;
    int m_x = 0;
    int m_y = 0;
};

// A rectangle with exclusive right and bottom edges, as the drawing steps
// are written.
struct Box {
    int left, top, right, bottom;
    QRect rect() const { return QRect(left, top, right - left, bottom - top); }
    void inflate(int d) { left -= d; top -= d; right += d; bottom += d; }
    void offset(int dx, int dy) { left += dx; right += dx; top += dy; bottom += dy; }
};

// The dotted focus frame: every other pixel along the rectangle's border,
// in a checkerboard pattern as the system's focus rectangle.
void drawFocusFrame(QPainter &p, const Box &r, const QColor &color)
{
    if (r.right <= r.left || r.bottom <= r.top)
        return;
    const auto dot = [&](int x, int y) {
        if (((x - r.left) + (y - r.top)) % 2 == 0)
            p.fillRect(x, y, 1, 1, color);
    };
    for (int x = r.left; x < r.right; ++x) {
        dot(x, r.top);
        dot(x, r.bottom - 1);
    }
    for (int y = r.top + 1; y < r.bottom - 1; ++y) {
        dot(r.left, y);
        dot(r.right - 1, y);
    }
}

} // namespace

TCorelButton::TCorelButton(QWidget *parent) : QPushButton(parent) { init(); }

TCorelButton::TCorelButton(const QString &caption, QWidget *parent) : QPushButton(caption, parent) { init(); }

TCorelButton::~TCorelButton()
{
    // The widget's own destruction still moves the focus (away from this
    // button, for one); by then this is no TCorelButton any more and must not
    // be called.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
}

void TCorelButton::init()
{
    m_ownerDrawn = !ThemesActive();
    // Enter presses the dialog's default button, or the button that has the
    // focus; never one the toolkit picks by itself when the dialog opens
    // (that made Enter in any edit close the dialog through whichever button
    // came first).
    setAutoDefault(false);
    resize(75, 25);
    setAttribute(Qt::WA_Hover);
    // Connected first, so the button's modal result is set before any click
    // handler of the dialog runs (and may take it back).
    connect(this, &QAbstractButton::clicked, this, &TCorelButton::closeDialog);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *) { focusMoved(); });
}

void TCorelButton::closeDialog()
{
    if (m_modalResult == mrNone)
        return;
    if (auto *dialog = qobject_cast<QDialog *>(window()))
        ::SetModalResult(dialog, m_modalResult);
}

void TCorelButton::SetDefault(bool value)
{
    setDefault(value);
    focusMoved();
}

void TCorelButton::focusMoved()
{
    QWidget *focus = QApplication::focusWidget();
    if (focus && focus->window() != window())
        return;
    if (qobject_cast<QAbstractButton *>(focus))
        SetButtonStyle(focus == this);
    else
        SetButtonStyle(isDefault());
}

void TCorelButton::SetButtonStyle(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    update();
}

QSize TCorelButton::sizeHint() const
{
    // The dialogs' buttons are 75 x 25 unless a long caption needs more room.
    QString caption = text();
    caption.remove(QLatin1Char('&'));
    const int textWidth = fontMetrics().horizontalAdvance(caption) + 16;
    return QSize(qMax(75, textWidth), 25);
}

void TCorelButton::paintEvent(QPaintEvent *event)
{
    if (!m_ownerDrawn) {
        QPushButton::paintEvent(event);
        return;
    }
    QPainter p(this);
    DrawItem(p, isDown(), hasFocus(), !isEnabled());
}

void TCorelButton::DrawItem(QPainter &p, bool selected, bool focus, bool disabled)
{
    p.save();
    const QPalette &pal = palette();
    const QColor face = pal.color(QPalette::Button);
    const QColor windowText = pal.color(QPalette::WindowText);
    const QColor highlight = pal.color(QPalette::Light);
    const QColor shadow = pal.color(QPalette::Dark);
    const QColor windowFrame = pal.color(QPalette::Shadow);
    const QColor buttonText = pal.color(QPalette::ButtonText);

    Box r{0, 0, width(), height()};
    m_hot = QRect(mapToGlobal(QPoint(0, 0)), size()).contains(QCursor::pos());

    if (m_active || focus) {
        p.fillRect(r.rect(), windowText);
        r.inflate(-1);
    }
    p.fillRect(r.rect(), face);

    LinePen pen(p);
    if (m_hot) {
        pen.color(windowText);
        pen.moveTo(r.right - 1, r.top);
        pen.lineTo(r.right - 1, r.bottom - 1);
        pen.lineTo(r.left - 1, r.bottom - 1);
        pen.color(highlight);
        pen.moveTo(r.left, r.bottom - 2);
        pen.lineTo(r.left, r.top);
        pen.lineTo(r.right - 1, r.top);
        pen.color(shadow);
        pen.moveTo(r.right - 2, r.top + 1);
        pen.lineTo(r.right - 2, r.bottom - 2);
        pen.lineTo(r.left, r.bottom - 2);
    } else {
        pen.color(highlight);
        pen.moveTo(r.left, r.bottom - 2);
        pen.lineTo(r.left, r.top);
        pen.lineTo(r.right - 1, r.top);
        pen.color(shadow);
        pen.lineTo(r.right - 1, r.bottom - 1);
        pen.lineTo(r.left - 1, r.bottom - 1);
    }

    if (selected) {
        p.fillRect(r.rect(), face);
        pen.color(shadow);
        pen.moveTo(r.left, r.bottom - 2);
        pen.lineTo(r.left, r.top);
        pen.lineTo(r.right - 1, r.top);
        pen.color(highlight);
        pen.lineTo(r.right - 1, r.bottom - 1);
        pen.lineTo(r.left - 1, r.bottom - 1);
    }

    if (m_active && focus) {
        r.inflate(-3);
        drawFocusFrame(p, r, windowFrame);
    }

    if (selected)
        r.offset(1, 1);

    p.setFont(font());
    p.setBrush(Qt::NoBrush);
    const int flags = Qt::AlignCenter | Qt::TextSingleLine | Qt::TextShowMnemonic;
    if (isEnabled() || !disabled) {
        p.setPen(buttonText);
        p.drawText(r.rect(), flags, text());
    } else {
        r.offset(1, 1);
        p.setPen(highlight);
        p.drawText(r.rect(), flags, text());
        r.offset(-1, -1);
        p.setPen(shadow);
        p.drawText(r.rect(), flags, text());
    }
    p.restore();
}

void TCorelButton::enterEvent(QEnterEvent *event)
{
    QPushButton::enterEvent(event);
    if (!m_hot)
        update();
}

void TCorelButton::leaveEvent(QEvent *event)
{
    QPushButton::leaveEvent(event);
    if (m_hot)
        update();
}

void TCorelButton::changeEvent(QEvent *event)
{
    QPushButton::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::EnabledChange)
        update();
}

void TCorelButton::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
        if (isEnabled())
            click();
        event->accept();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void TCorelButton::mouseDoubleClickEvent(QMouseEvent *event)
{
    // A quick double click counts as two clicks.
    if (event->button() == Qt::LeftButton)
        mousePressEvent(event);
    else
        QPushButton::mouseDoubleClickEvent(event);
}
