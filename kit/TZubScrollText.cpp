#include "kit/TZubScrollText.h"

#include <QFontInfo>
#include <QFontMetrics>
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

namespace {
constexpr int kMargin = 2;
constexpr qreal kSmallestPixels = 6;
}

QFont TZubScrollText::LineFont(const QString &line) const
{
    QFont f = font();
    const int room = width() - 2 * kMargin;
    const int needed = fontMetrics().horizontalAdvance(line);
    if (needed <= room || room <= 0)
        return f;
    // Fonts differ in width from system to system; a line written for a
    // narrow font shrinks rather than losing its ends.
    qreal pixels = QFontInfo(f).pixelSize() * qreal(room) / needed;
    for (; pixels > kSmallestPixels; pixels -= 0.5) {
        f.setPixelSize(int(pixels));
        if (QFontMetrics(f).horizontalAdvance(line) <= room)
            break;
    }
    return f;
}

void TZubScrollText::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    const int lineHeight = fontMetrics().lineSpacing();
    int y = height() - m_offset;
    for (const QString &line : m_lines) {
        if (y + lineHeight > 0 && y < height()) {
            p.setFont(LineFont(line));
            p.drawText(QRect(kMargin, y, width() - 2 * kMargin, lineHeight), Qt::AlignLeft | Qt::AlignVCenter, line);
        }
        y += lineHeight;
    }
}
