#include "preview/TfrDesignIcons.h"

#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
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
    "first",      "previous",     "next",        "last",
};
static_assert(std::size(kFiles) == size_t(TIcon::Last) + 1, "one picture for each icon");

// The outline colour every picture is drawn with, and what replaces it on a
// dark palette.
constexpr char kDarkInk[] = "#303030";
constexpr char kLightInk[] = "#d8d8d8";

bool isDark(const QPalette &palette)
{
    return palette.color(QPalette::Window).lightness() < 128;
}

} // namespace

QString ResourcePath(TIcon which)
{
    return QStringLiteral(":/design-icons/%1.svg").arg(QLatin1String(kFiles[size_t(which)]));
}

QIcon Icon(TIcon which)
{
    return Icon(which, QGuiApplication::palette());
}

QIcon Icon(TIcon which, const QPalette &palette)
{
    QIcon icon;
    QFile file(ResourcePath(which));
    if (!file.open(QIODevice::ReadOnly))
        return icon;
    QByteArray text = file.readAll();
    if (isDark(palette))
        text.replace(kDarkInk, kLightInk);
    // Rendered here rather than left to Qt's SVG icon plugin, so that a
    // missing plugin cannot leave the tool bars blank.
    QSvgRenderer svg(text);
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
