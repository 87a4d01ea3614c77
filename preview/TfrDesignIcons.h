#pragma once
#include <QIcon>

// The designer's tool-bar pictures, drawn in code so they need no files and
// stay sharp at every size: dark strokes on a light ground, blue for what
// the command acts on.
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

QIcon Icon(TIcon which);

} // namespace TfrDesignIcons
