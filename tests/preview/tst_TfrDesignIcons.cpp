#include "preview/TfrDesignIcons.h"

#include <QFile>
#include <QImage>
#include <QPalette>
#include <QPixmap>
#include <gtest/gtest.h>

using TfrDesignIcons::TIcon;

namespace {

struct Ink {
    int opaque = 0;
    int clear = 0;
};

Ink inkOf(const QImage &image)
{
    Ink ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const int alpha = qAlpha(image.pixel(x, y));
            if (alpha >= 128)
                ++ink.opaque;
            else if (alpha == 0)
                ++ink.clear;
        }
    return ink;
}

} // namespace

// Each picture is in the resource and draws something at every tool-bar size,
// on a clear ground, so it shows on light and dark palettes alike.
TEST(TfrDesignIcons, EveryPictureDrawsAtEverySize)
{
    for (int i = 0; i <= int(TIcon::Last); ++i) {
        const auto which = TIcon(i);
        const QString path = TfrDesignIcons::ResourcePath(which);
        SCOPED_TRACE(path.toStdString());
        ASSERT_TRUE(QFile::exists(path));
        const QIcon icon = TfrDesignIcons::Icon(which);
        ASSERT_FALSE(icon.isNull());
        for (int size : {16, 24, 32, 48}) {
            const QImage image = icon.pixmap(size).toImage();
            ASSERT_EQ(image.size(), QSize(size, size));
            const Ink ink = inkOf(image);
            // At least half a stroke across the square drawn (the thinnest
            // picture is one thin diagonal line), and some of it left clear.
            EXPECT_GT(ink.opaque, size / 2) << size;
            EXPECT_GT(ink.clear, 0) << size;
        }
    }
}

// The pictures are told apart: no two icons render alike.
TEST(TfrDesignIcons, NoTwoPicturesAreTheSame)
{
    QList<QImage> seen;
    for (int i = 0; i <= int(TIcon::Last); ++i) {
        const QImage image = TfrDesignIcons::Icon(TIcon(i)).pixmap(24).toImage();
        for (int j = 0; j < seen.size(); ++j)
            EXPECT_NE(image, seen[j]) << i << " and " << j;
        seen << image;
    }
}

// On a dark palette the outlines turn light, so that they do not vanish into
// a dark tool bar; the fills and the blue stay as they are.
TEST(TfrDesignIcons, OutlinesAreLightOnADarkPalette)
{
    QPalette light(QColor(240, 240, 240));
    light.setColor(QPalette::Window, QColor(240, 240, 240));
    QPalette dark(QColor(50, 50, 52));
    dark.setColor(QPalette::Window, QColor(45, 45, 48));
    // The magnifier's handle is outline ink only.
    const QImage onLight = TfrDesignIcons::Icon(TIcon::ZoomIn, light).pixmap(24).toImage();
    const QImage onDark = TfrDesignIcons::Icon(TIcon::ZoomIn, dark).pixmap(24).toImage();
    EXPECT_LT(QColor(onLight.pixel(18, 18)).lightness(), 80);
    EXPECT_GT(QColor(onDark.pixel(18, 18)).lightness(), 180);
    EXPECT_EQ(qAlpha(onDark.pixel(18, 18)), 255);
    // Every picture keeps its shape; those with outlines change colour (a
    // few, like the red cross of "delete", have none).
    int outlined = 0;
    for (int i = 0; i <= int(TIcon::Last); ++i) {
        SCOPED_TRACE(i);
        const QImage a = TfrDesignIcons::Icon(TIcon(i), light).pixmap(24).toImage();
        const QImage b = TfrDesignIcons::Icon(TIcon(i), dark).pixmap(24).toImage();
        EXPECT_EQ(inkOf(a).opaque, inkOf(b).opaque);
        outlined += a != b;
    }
    EXPECT_GE(outlined, int(TIcon::Last) + 1 - 3);
}
