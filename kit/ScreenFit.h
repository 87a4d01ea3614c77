#pragma once
#include <QRect>
#include <QSize>

class QWidget;

// The one rule that keeps the program's windows on the screen. Sizes are
// saved on one screen and restored on another (a laptop away from its
// monitor), designed sizes may be larger than a small screen, and a dialog
// centred over its owner may reach past the screen's edge.
//
// The rule works on the frame (the window with its title bar and borders)
// and on the screen's available area (the screen without the desktop's
// panels): the frame becomes no larger than the area, though never smaller
// than the window allows, and moves so that all of it lies inside the area.
// A frame that is still larger than the area keeps its top-left corner at the
// area's, so that the title bar, by which the user moves the window, stays on
// the screen. (FitOntoScreen below first lowers a window's minimum size to
// the area, so a real window always fits.)
QRect FitFrameIntoArea(const QRect &frame, const QSize &minimumFrame, const QRect &area);

// Apply the rule to a top-level window in its normal state (a maximised,
// minimised or full-screen window is left to the window system). Call them
// once the window has its size, before it is shown or while it is shown.
//
// The window system draws the frame and tells its size only once the window
// is on the screen. Until then the frame of another window of the program is
// taken (the frames of one program are alike), or, for the first window, one
// estimated from the style's title bar; the window is fitted once more as
// soon as its own frame is known.
//
// FitOntoScreen keeps the window where it stands, on the screen under its
// centre (else its owner's screen, else the primary screen); a window never
// placed is centred on that screen. CentreOnScreen centres it on that
// screen, CentreOver over a rectangle (an owner's frame), on the screen under
// the rectangle's centre.
void FitOntoScreen(QWidget *window);
void CentreOnScreen(QWidget *window);
void CentreOver(QWidget *window, const QRect &over);
