#include "kit/ScreenFit.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <optional>

QRect FitFrameIntoArea(const QRect &frame, const QSize &minimumFrame, const QRect &area)
{
    if (!area.isValid())
        return frame;
    const QSize size = frame.size().boundedTo(area.size()).expandedTo(minimumFrame);
    const int x = std::clamp(frame.x(), area.left(), std::max(area.left(), area.x() + area.width() - size.width()));
    const int y = std::clamp(frame.y(), area.top(), std::max(area.top(), area.y() + area.height() - size.height()));
    return QRect(QPoint(x, y), size);
}

namespace {

const char WatcherName[] = "ScreenFitFrameWatcher";

bool isNormal(const QWidget *window)
{
    return !(window->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen));
}

// The frame the window system drew around a shown window; none (null
// margins) before it did.
QMargins drawnFrame(const QWidget *window)
{
    const QWindow *handle = window->windowHandle();
    return handle && window->isVisible() ? handle->frameMargins() : QMargins();
}

QMargins estimatedFrame(const QWidget *window)
{
    for (QWidget *other : QApplication::topLevelWidgets()) {
        if (other == window || !other->isVisible() || !isNormal(other))
            continue;
        const QMargins frame = drawnFrame(other);
        if (!frame.isNull())
            return frame;
    }
    const QStyle *style = window->style();
    const int title = style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
    const int border = style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, window);
    return QMargins(border, title + border, border, border);
}

QScreen *ownerScreen(const QWidget *window)
{
    if (const QWidget *owner = window->parentWidget())
        return owner->window()->screen();
    return window->screen();
}

QScreen *screenUnder(const QWidget *window, const QPoint &centre)
{
    if (QScreen *screen = QGuiApplication::screenAt(centre))
        return screen;
    return ownerScreen(window);
}

void place(QWidget *window, std::optional<QRect> centreOver, bool centreOnScreen);

// Fits the window once more when the window system has drawn its frame.
class FrameWatcher : public QObject
{
public:
    explicit FrameWatcher(QWidget *window) : QObject(window), m_window(window)
    {
        setObjectName(QLatin1String(WatcherName));
        window->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_window)
            return false;
        switch (event->type()) {
        case QEvent::Hide:
            deleteLater();
            m_window->removeEventFilter(this);
            break;
        case QEvent::Show:
        case QEvent::Move:
        case QEvent::Resize:
            if (!drawnFrame(m_window).isNull()) {
                m_window->removeEventFilter(this);
                deleteLater();
                place(m_window, std::nullopt, false);
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    QPointer<QWidget> m_window;
};

void place(QWidget *window, std::optional<QRect> centreOver, bool centreOnScreen)
{
    if (!window || !window->isWindow() || !isNormal(window))
        return;
    // A window without frame needs no waiting for one.
    const bool frameless = window->windowFlags() & Qt::FramelessWindowHint;
    QMargins frame = drawnFrame(window);
    const bool drawn = frameless || !frame.isNull();
    if (!drawn)
        frame = estimatedFrame(window);
    const QSize extra(frame.left() + frame.right(), frame.top() + frame.bottom());
    // A window that exists in the window system but has no frame yet stands
    // where its client area is; Qt then moves the client area, not the frame.
    const QPoint clientOffset = !drawn && window->testAttribute(Qt::WA_WState_Created)
                                    ? QPoint(frame.left(), frame.top())
                                    : QPoint();
    QRect outer(window->pos() - clientOffset, window->size() + extra);
    // A window never placed has no place of its own yet: it opens on the
    // screen of its owner.
    const bool placed = window->isVisible() || window->testAttribute(Qt::WA_Moved);
    if (!centreOver && !placed)
        centreOnScreen = true;

    QScreen *screen = centreOver ? screenUnder(window, centreOver->center())
                      : placed   ? screenUnder(window, outer.center())
                                 : ownerScreen(window);
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // A minimum size larger than the screen would keep part of the window,
    // its buttons perhaps, beyond the edge: squeezed controls are the lesser
    // harm there.
    const QSize room = (area.size() - extra).expandedTo(QSize(1, 1));
    const QSize minimum = window->minimumSize();
    if (minimum.width() > room.width() || minimum.height() > room.height())
        window->setMinimumSize(minimum.boundedTo(room));
    const QRect wanted = FitFrameIntoArea(outer, QSize(), area);
    if (wanted.size() != outer.size())
        window->resize(wanted.size() - extra);
    // The window keeps to its own minimum and maximum size.
    outer.setSize(window->size() + extra);
    if (centreOver)
        outer.moveCenter(centreOver->center());
    else if (centreOnScreen)
        outer.moveCenter(area.center());
    const QRect fitted = FitFrameIntoArea(outer, outer.size(), area);
    if (fitted.topLeft() != outer.topLeft() || centreOver || centreOnScreen)
        window->move(fitted.topLeft() + clientOffset);

    if (!drawn && !window->findChild<FrameWatcher *>(QLatin1String(WatcherName), Qt::FindDirectChildrenOnly))
        new FrameWatcher(window);
}

} // namespace

void FitOntoScreen(QWidget *window) { place(window, std::nullopt, false); }

void CentreOnScreen(QWidget *window) { place(window, std::nullopt, true); }

void CentreOver(QWidget *window, const QRect &over) { place(window, over, false); }
