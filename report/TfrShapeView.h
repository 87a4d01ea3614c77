#pragma once
#include "report/TfrView.h"

// A rectangle, a rectangle with rounded corners or an ellipse filling its
// rectangle. The outline is drawn in the frame width and colour when
// FrameSides is not None (any side draws the whole outline); the inside is
// filled with FillColor (transparent: not filled).
class TfrShapeView : public TfrView
{
public:
    enum class Shape { Rectangle, RoundRect, Ellipse };

    TfrShapeView() { FrameSides = TfrFrame::All; }
    TfrViewKind Kind() const override { return TfrViewKind::Shape; }
    std::unique_ptr<TfrView> Clone() const override;

    Shape ShapeType = Shape::Rectangle;
    // Radius of the corners of a RoundRect in millimetres (0..100); the
    // renderer keeps it at most half the shorter side.
    double CornerRadius = 3.0;
};
