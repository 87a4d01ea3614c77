#include "preview/TfrDesignIcons.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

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
};
static_assert(std::size(kFiles) == size_t(TIcon::Band) + 1, "one picture for each icon");

} // namespace

QString ResourcePath(TIcon which)
{
    return QStringLiteral(":/design-icons/%1.svg").arg(QLatin1String(kFiles[size_t(which)]));
}

QIcon Icon(TIcon which)
{
    // Rendered here rather than left to Qt's SVG icon plugin, so that a
    // missing plugin cannot leave the tool bars blank.
    QSvgRenderer svg(ResourcePath(which));
    QIcon icon;
    if (!svg.isValid())
        return icon;
    for (int size : {16, 24, 32, 48}) {
        QPixmap pm(size, size);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        svg.render(&p);
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}

} // namespace TfrDesignIcons
