/*
 * Loads the SVG text from the resource, swaps the dark ink for the light one when the window
 * colour is dark, and renders one transparent square pixmap per requested size into the icon.
 */
#include "kit/SvgIcon.h"

#include <QFile>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QSvgRenderer>

namespace SvgIcon {

QIcon Render(const QString &resourcePath, const QPalette &palette, std::initializer_list<int> sizes)
{
    QIcon icon;
    QFile file(resourcePath);
    if (!file.open(QIODevice::ReadOnly))
        return icon;
    QByteArray text = file.readAll();
    if (palette.color(QPalette::Window).lightness() < 128)
        text.replace(DarkInk, LightInk);
    QSvgRenderer svg(text);
    if (!svg.isValid())
        return icon;
    for (int size : sizes) {
        QPixmap pm(size, size);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        svg.render(&p);
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}

} // namespace SvgIcon
