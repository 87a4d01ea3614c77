/*
 * Filters key presses for an edit box. eventFilter hands each KeyPress to Accepts and swallows the
 * ones it refuses, while other events pass on. Accepts lets the editing keys through and refuses
 * copy, cut and paste and other modified keys. It admits typed text only when every character is
 * 0..9.
 */
#include "window/card/TDigitFilter.h"

#include <QKeyEvent>
#include <QKeySequence>

TDigitFilter::TDigitFilter(QObject *parent)
    : QObject(parent)
{
}

bool TDigitFilter::Accepts(const QKeyEvent &event)
{
    switch (event.key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        return true;
    default:
        break;
    }
    // Some platforms deliver these shortcuts without any text.
    if (event.matches(QKeySequence::Copy) || event.matches(QKeySequence::Cut)
        || event.matches(QKeySequence::Paste))
        return false;
    const QString text = event.text();
    // Keys that type nothing, such as the arrows, pass here.
    if (text.isEmpty())
        return true;
    // This check comes after the empty-text case, so Ctrl+Left, which types nothing, still moves
    // the cursor.
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

bool TDigitFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && !Accepts(*static_cast<QKeyEvent *>(event)))
        return true;
    return QObject::eventFilter(watched, event);
}
