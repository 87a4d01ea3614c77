/*
 * Shows as plain text the status tips that reach the label's top-level window, by filtering that
 * window's events. watchWindow moves the filter whenever a parent change gives the label another
 * window.
 */
#include "kit/TZubAutoHintLabel.h"

#include <QStatusTipEvent>

TZubAutoHintLabel::TZubAutoHintLabel(QWidget *parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setAutoFillBackground(false);
    setFixedHeight(16);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    watchWindow();
}

bool TZubAutoHintLabel::ExecuteAction(const QString &hint)
{
    // A hidden or disabled label leaves the tip to the window's own handling.
    if (!isEnabled() || !isVisible())
        return false;
    setText(hint);
    return true;
}

void TZubAutoHintLabel::watchWindow()
{
    QWidget *w = window();
    if (w == m_watched)
        return;
    if (m_watched)
        m_watched->removeEventFilter(this);
    m_watched = w;
    // A label that is its own window watches nothing.
    if (m_watched && m_watched != this)
        m_watched->installEventFilter(this);
    else
        m_watched = nullptr;
}

bool TZubAutoHintLabel::event(QEvent *event)
{
    if (event->type() == QEvent::ParentChange)
        watchWindow();
    return QLabel::event(event);
}

bool TZubAutoHintLabel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_watched && event->type() == QEvent::StatusTip) {
        // Status tips travel up to the window when no widget on the way
        // takes them; this is the window of the label.
        if (ExecuteAction(static_cast<QStatusTipEvent *>(event)->tip())) {
            event->accept();
            // Returning true keeps the window from handling the tip as well.
            return true;
        }
    }
    return QLabel::eventFilter(watched, event);
}
