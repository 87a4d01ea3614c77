/*
 * A widget that scrolls its lines upward. Start resets the offset and runs a 50 ms timer, and each
 * Step moves the text up one pixel and repaints. paintEvent draws the lines starting at the height
 * minus the offset and skips any line outside the widget.
 */
#include "window/kit/TZubScrollText.h"

#include <QPainter>

TZubScrollText::TZubScrollText(QWidget *parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
    m_timer.setInterval(50);
    connect(&m_timer, &QTimer::timeout, this, &TZubScrollText::Step);
}

void TZubScrollText::SetLines(const QStringList &lines)
{
    m_lines = lines;
    update();
}

void TZubScrollText::Start()
{
    m_offset = 0;
    m_timer.start();
    update();
}

void TZubScrollText::Stop() { m_timer.stop(); }

int TZubScrollText::textHeight() const { return int(m_lines.size()) * fontMetrics().lineSpacing(); }

void TZubScrollText::Step()
{
    // Once the last line has left at the top, the text comes in again from
    // the bottom.
    if (++m_offset > height() + textHeight())
        m_offset = 0;
    update();
}

void TZubScrollText::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    const int lineHeight = fontMetrics().lineSpacing();
    // At offset 0 the first line starts at the bottom edge; for example, height 100 and offset 30
    // put it at y 70.
    int y = height() - m_offset;
    for (const QString &line : m_lines) {
        if (y + lineHeight > 0 && y < height())
            p.drawText(QRect(2, y, width() - 4, lineHeight), Qt::AlignLeft | Qt::AlignVCenter, line);
        y += lineHeight;
    }
}
