/*
 * Computes new rectangles for the designer's align commands without touching any object. Apply
 * either moves or sizes every rectangle against the first one, or hands three or more to spread,
 * which sorts them along one axis and spaces them evenly.
 */
#include "designer/TfrDesignAlignment.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace TfrDesignAlignment {

namespace {

QList<QRectF> spread(QList<QRectF> rects, bool horizontal)
{
    const auto start = [horizontal](const QRectF &r) { return horizontal ? r.left() : r.top(); };
    const auto extent = [horizontal](const QRectF &r) { return horizontal ? r.width() : r.height(); };
    std::vector<int> order(size_t(rects.size()));
    std::iota(order.begin(), order.end(), 0);
    // Ties keep the selection order, so the result does not depend on the sort.
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return start(rects[a]) < start(rects[b]); });
    // After sorting, first and last have the smallest and largest start; the arithmetic below puts
    // both back exactly where they were.
    const QRectF &first = rects[order.front()];
    const QRectF &last = rects[order.back()];
    double used = 0;
    for (int i : order)
        used += extent(rects[i]);
    const double span = start(last) + extent(last) - start(first);
    // Example: starts 0, 10 and 40, each 5 wide, give span 45, used 15 and gap 15, so the middle
    // one moves to 20. The gap goes negative when the objects overlap.
    const double gap = (span - used) / double(order.size() - 1);
    double pos = start(first);
    for (int i : order) {
        QRectF &r = rects[i];
        if (horizontal)
            r.moveLeft(pos);
        else
            r.moveTop(pos);
        pos += extent(r) + gap;
    }
    return rects;
}

} // namespace

QList<QRectF> Apply(TAlign how, const QList<QRectF> &rects)
{
    const bool spreading = how == TAlign::SpreadHorz || how == TAlign::SpreadVert;
    if (rects.size() < (spreading ? 3 : 2))
        return rects;
    if (spreading)
        return spread(rects, how == TAlign::SpreadHorz);
    // The first rectangle is aligned to itself, so it comes back unchanged.
    const QRectF ref = rects.first();
    QList<QRectF> out = rects;
    for (QRectF &r : out) {
        switch (how) {
        case TAlign::Left: r.moveLeft(ref.left()); break;
        case TAlign::Right: r.moveRight(ref.right()); break;
        case TAlign::Top: r.moveTop(ref.top()); break;
        case TAlign::Bottom: r.moveBottom(ref.bottom()); break;
        // Centring keeps each rectangle's own size; only its position moves.
        case TAlign::HorzCenter: r.moveLeft(ref.center().x() - r.width() / 2); break;
        case TAlign::VertCenter: r.moveTop(ref.center().y() - r.height() / 2); break;
        case TAlign::SameWidth: r.setWidth(ref.width()); break;
        case TAlign::SameHeight: r.setHeight(ref.height()); break;
        // Listed so the switch covers every value; spreading has already returned above.
        case TAlign::SpreadHorz:
        case TAlign::SpreadVert: break;
        }
    }
    return out;
}

} // namespace TfrDesignAlignment
