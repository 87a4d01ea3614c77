#include "preview/TfrDesignIcons.h"

#include <QFile>
#include <QImage>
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
    for (int i = 0; i <= int(TIcon::Band); ++i) {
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
    for (int i = 0; i <= int(TIcon::Band); ++i) {
        const QImage image = TfrDesignIcons::Icon(TIcon(i)).pixmap(24).toImage();
        for (int j = 0; j < seen.size(); ++j)
            EXPECT_NE(image, seen[j]) << i << " and " << j;
        seen << image;
    }
}
