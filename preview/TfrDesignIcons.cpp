/*
 * Maps each TIcon to an SVG file name in the resource and renders that picture through SvgIcon at
 * four sizes, coloured by a palette.
 */
#include "preview/TfrDesignIcons.h"

#include "kit/SvgIcon.h"

#include <QGuiApplication>
#include <QPalette>

#include <iterator>

namespace TfrDesignIcons {

namespace {

// File names in the resource, in the order of TIcon.
constexpr const char *kFiles[] = {
    "new",        "open",         "save",        "undo",           "redo",
    "cut",        "copy",         "paste",       "delete",         "select",
    "memo",       "picture",      "line",        "shape",          "align-left",
    "align-right", "align-top",   "align-bottom", "align-horz-center", "align-vert-center",
    "same-width", "same-height",  "spread-horz", "spread-vert",    "to-front",
    "to-back",    "zoom-in",      "zoom-out",    "preview",        "band",
    "first",      "previous",     "next",        "last",
};
// Ties the table to the enum: adding an icon without its file name, or a file name without its
// icon, stops the build.
static_assert(std::size(kFiles) == size_t(TIcon::Last) + 1, "one picture for each icon");

} // namespace

QString ResourcePath(TIcon which)
{
    // The enum's value indexes kFiles, so TIcon::Undo, value 3, gives ":/design-icons/undo.svg".
    return QStringLiteral(":/design-icons/%1.svg").arg(QLatin1String(kFiles[size_t(which)]));
}

QIcon Icon(TIcon which)
{
    return Icon(which, QGuiApplication::palette());
}

QIcon Icon(TIcon which, const QPalette &palette)
{
    return SvgIcon::Render(ResourcePath(which), palette, {16, 24, 32, 48});
}

} // namespace TfrDesignIcons
