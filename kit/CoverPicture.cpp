/*
 * Turns stored cover bytes and picture files into images, and works out where a picture of a given
 * size is drawn in the card's frame or the viewer's client area. Both fittings use scaled for the
 * proportional side.
 */
#include "kit/CoverPicture.h"

#include "core/FieldTables.h"
#include "core/StringHelpers.h"

#include <QImageReader>

#include <cmath>
#include <limits>

namespace CoverPicture {

namespace {

// trunc(a / b * c) in extended precision, the way the fitting has always been
// computed, so that borderline ratios round to the same pixel.
int scaled(int a, int b, int c)
{
    // The quotient is taken before the multiplication and then truncated. A result beyond the int
    // range, as for a very thin picture, is clamped instead of overflowing in the cast.
    const long double v = std::trunc(static_cast<long double>(a) / b * c);
    if (v > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

} // namespace

const char *FormatOfExtension(const QString &extension)
{
    switch (IndexOfText(extension, PictureExtensions())) {
    case 0: return "PNG";
    case 1: return "GIF";
    case 2: case 3: case 4: return "JPEG";
    default: return nullptr;
    }
}

QImage DecodeStored(const QByteArray &bytes, const QString &extension)
{
    const char *format = FormatOfExtension(extension);
    if (!format)
        return QImage();
    return QImage::fromData(bytes, format);
}

Checked<QImage> LoadFile(const QString &fileName)
{
    QImageReader reader(fileName);
    reader.setDecideFormatFromContent(false);
    QImage image = reader.read();
    if (image.isNull()) {
        // A picture whose extension lies about its type still loads.
        QImageReader byContent(fileName);
        byContent.setDecideFormatFromContent(true);
        image = byContent.read();
        if (image.isNull()) {
            // The reason reported comes from the attempt by extension, not from the read by
            // content.
            const QString reason = reader.errorString();
            return Checked<QImage>::Failed(reason.isEmpty() ? QStringLiteral("Unknown error") : reason);
        }
    }
    return image;
}

QRect FitIntoPanel(const QSize &picture, const QSize &panel)
{
    const int pw = picture.width();
    const int ph = picture.height();
    // Both sides must be positive, so scaled never divides by zero.
    if (pw <= 0 || ph <= 0)
        return QRect();
    const int w = panel.width() - 10;
    const int h = panel.height() - 10;
    const int a = scaled(ph, pw, w);
    const int b = scaled(pw, ph, h);
    // For a 200 x 100 picture in a 110 x 110 panel: w = h = 100, a = 50, b = 200. Since 100 < 50
    // is false, the size is 100 x 50 at left 5, top 30. A 100 x 200 picture gives a = 200, so 50 x
    // 100 at left 30, top 5.
    QSize size = h < a ? QSize(b, h) : QSize(w, a);
    // C++ integer division truncates toward zero, as the layout expects.
    const int top = (panel.height() - size.height()) / 2;
    const int left = (panel.width() - size.width()) / 2;
    return QRect(QPoint(left, top), size);
}

QRect FitIntoViewer(const QSize &picture, const QSize &client)
{
    const int pw = picture.width();
    const int ph = picture.height();
    if (pw <= 0 || ph <= 0)
        return QRect();
    const int cw = client.width();
    const int ch = client.height();
    const int a = scaled(ph, pw, cw);
    const int b = scaled(pw, ph, ch - 10);
    // For a 200 x 100 picture in a 300 x 200 client: a = 150, b = 380. Since 190 < 150 is false,
    // the size is 285 x 150 at left 7.
    const QSize size = ch - 10 < a ? QSize(b - 15, ch - 10) : QSize(cw - 15, a);
    const int left = (cw - size.width()) / 2;
    return QRect(QPoint(left, 4), size);
}

} // namespace CoverPicture
