#pragma once
#include <QIcon>

// The tool-bar pictures of the designer and the preview window: SVG files
// in the resource (preview/icons), drawn on a 24 x 24 grid with dark strokes
// on light fills and blue for what the command acts on, so they read on
// light and dark palettes alike. Rendered at 16, 24, 32 and 48 pixels.
namespace TfrDesignIcons {

enum class TIcon {
    New,
    Open,
    Save,
    Undo,
    Redo,
    Cut,
    Copy,
    Paste,
    Delete,
    Select,
    Memo,
    Picture,
    Line,
    Shape,
    AlignLeft,
    AlignRight,
    AlignTop,
    AlignBottom,
    AlignHorzCenter,
    AlignVertCenter,
    SameWidth,
    SameHeight,
    SpreadHorz,
    SpreadVert,
    ToFront,
    ToBack,
    ZoomIn,
    ZoomOut,
    Preview,
    Band,
};

// An empty icon only when the picture is missing from the resource.
QIcon Icon(TIcon which);
// The picture's file in the resource.
QString ResourcePath(TIcon which);

} // namespace TfrDesignIcons
