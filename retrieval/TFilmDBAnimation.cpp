/*
 * Draws a ring of eight dots that a 100 ms timer steps round. Each tick advances the frame and
 * repaints, and the dot at the frame index is drawn opaque while the dots behind it fade. Stop
 * resets the frame to 0 and repaints, so at rest every dot is drawn faintly.
 */
#include "retrieval/TFilmDBAnimation.h"

#include <QPainter>
#include <QTimer>

#include <cmath>

namespace {
constexpr int DotCount = 8;
}

TFilmDBAnimation::TFilmDBAnimation(QWidget *parent) : QWidget(parent)
{
    setFixedSize(34, 24);
    m_timer = new QTimer(this);
    m_timer->setInterval(100);
    connect(m_timer, &QTimer::timeout, this, [this] {
        m_frame = (m_frame + 1) % DotCount;
        update();
    });
}

void TFilmDBAnimation::Start()
{
    // Calling Start while the timer runs does nothing, so the current interval is not restarted.
    if (!m_timer->isActive())
        m_timer->start();
}

void TFilmDBAnimation::Stop()
{
    m_timer->stop();
    m_frame = 0;
    update();
}

bool TFilmDBAnimation::Active() const { return m_timer->isActive(); }

void TFilmDBAnimation::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QPointF centre(width() / 2.0, height() / 2.0);
    const double radius = qMin(width(), height()) / 2.0 - 3.0;
    const QColor base = palette().color(QPalette::WindowText);
    for (int i = 0; i < DotCount; ++i) {
        // The dot at the current frame is darkest; the others fade behind it.
        // At rest every dot is drawn faintly.
        const int age = (m_frame - i + DotCount) % DotCount;
        QColor c = base;
        // Age counts steps behind the current frame. With frame 2, dot 2 has age 0 and alpha 1.0,
        // and dot 3 has age 7 and alpha 1.0 − 0.77 = 0.23.
        c.setAlphaF(Active() ? 1.0 - 0.11 * age : 0.2);
        p.setBrush(c);
        const double angle = 2.0 * M_PI * i / DotCount;
        p.drawEllipse(centre + QPointF(radius * std::cos(angle), radius * std::sin(angle)), 2.0, 2.0);
    }
}
