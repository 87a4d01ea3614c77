#pragma once
#include "report/TfrView.h"

// A straight line from the top-left to the bottom-right corner of its
// rectangle (a zero height gives a horizontal, a zero width a vertical line),
// drawn with the frame width and colour.
class TfrLineView : public TfrView
{
public:
    TfrLineView() { FrameSides = TfrFrame::All; }
    TfrViewKind Kind() const override { return TfrViewKind::Line; }
    std::unique_ptr<TfrView> Clone() const override;
};
