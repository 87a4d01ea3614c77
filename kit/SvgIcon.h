#pragma once
#include <QIcon>

#include <initializer_list>

class QPalette;

// A tool-bar picture from an SVG file in the resource. The pictures draw
// their outlines in one dark ink, which turns light on a dark palette, where
// it would vanish into the tool bar. Rendered here rather than left to Qt's
// SVG icon plugin, so that a missing plugin cannot leave the tool bars blank.
namespace SvgIcon {

// The outline colour the pictures are drawn with, and what replaces it on a
// dark palette.
inline constexpr char DarkInk[] = "#303030";
inline constexpr char LightInk[] = "#d8d8d8";

// The picture at each of the given pixel sizes; an empty icon when the file
// is missing or holds no SVG.
QIcon Render(const QString &resourcePath, const QPalette &palette, std::initializer_list<int> sizes);

} // namespace SvgIcon
