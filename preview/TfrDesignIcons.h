#pragma once
#include <QIcon>

// The tool-bar pictures of the designer and the preview window: SVG files
// in the resource (preview/icons), drawn on a 24 x 24 grid with outlines
// around light fills and blue for what the command acts on. The outlines
// are dark on a light palette and light on a dark one, where dark ink would
// vanish into the tool bar. Rendered at 16, 24, 32 and 48 pixels.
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
    First,
    Previous,
    Next,
    Last,
};

// An empty icon only when the picture is missing from the resource. The
// outline follows the application's palette at the time of the call.
QIcon Icon(TIcon which);
// The same for a given palette.
QIcon Icon(TIcon which, const QPalette &palette);
// The picture's file in the resource.
QString ResourcePath(TIcon which);

} // namespace TfrDesignIcons
