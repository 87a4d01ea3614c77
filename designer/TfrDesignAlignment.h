#pragma once
#include <QList>
#include <QRectF>

// Lining up several objects of the designer. The rectangles are in one
// coordinate system (design page millimetres); the first one is the
// reference the others are aligned to or sized like. Spreading keeps the
// outermost two objects in place and gives equal gaps between all of them.
namespace TfrDesignAlignment {

enum class TAlign {
    Left,
    Right,
    Top,
    Bottom,
    HorzCenter, // centres on one vertical line
    VertCenter, // centres on one horizontal line
    SameWidth,
    SameHeight,
    SpreadHorz,
    SpreadVert,
};

// The aligned rectangles, in the order given. Fewer than two rectangles (three
// for spreading) come back unchanged.
QList<QRectF> Apply(TAlign how, const QList<QRectF> &rects);

} // namespace TfrDesignAlignment
