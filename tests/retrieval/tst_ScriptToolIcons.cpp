#include "retrieval/ScriptToolIcons.h"

#include <QFile>
#include <QGuiApplication>
#include <QPalette>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <gtest/gtest.h>

namespace {

// How many pixels of a picture are not transparent.
int drawnPixels(const QIcon &icon)
{
    const QImage image = icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
    int drawn = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            drawn += qAlpha(image.pixel(x, y)) > 0;
    return drawn;
}

// The commands whose pictures the window brings along as SVG files (the
// style has none for them, or only dark ones), each with its file.
TEST(ScriptToolIcons, CommandsWithoutAStylePictureShowTheirSvgFile)
{
    // No icon theme: the window's own pictures, as on a desktop without one.
    QIcon::setThemeName(QString());
    const struct {
        const char *action;
        const char *file;
    } pictures[] = {
        {"ActionAllRun", "run"},           {"ActionAllPause", "pause"},
        {"ActionAllStop", "stop"},         {"ActionEditCopy", "copy"},
        {"ActionEditCut", "cut"},          {"ActionEditPaste", "paste"},
        {"ActionEditFind", "find"},        {"ActionScriptToggleBreak", "breakpoint"},
        {"ActionScriptAddWatch", "add-watch"}, {"ActionScriptShowWatch", "show-watch"},
    };
    for (const auto &picture : pictures) {
        const QString file = QStringLiteral(":/script-icons/%1.svg").arg(QLatin1String(picture.file));
        EXPECT_TRUE(QFile::exists(file)) << picture.file;
        const QIcon icon = ScriptToolIcon(QLatin1String(picture.action));
        ASSERT_FALSE(icon.isNull()) << picture.action;
        // Drawn, but not a filled square: the shape leaves the corners free.
        EXPECT_GT(drawnPixels(icon), 20) << picture.action;
        EXPECT_EQ(qAlpha(icon.pixmap(16, 16).toImage().pixel(0, 15)), 0) << picture.action;
        EXPECT_FALSE(icon.pixmap(32, 32).isNull()) << picture.action;
    }
    // Adding a watch shows the same glasses as showing them, with a plus.
    EXPECT_GT(drawnPixels(ScriptToolIcon(QStringLiteral("ActionScriptAddWatch"))),
              drawnPixels(ScriptToolIcon(QStringLiteral("ActionScriptShowWatch"))));
}

// The dark ink of scissors and magnifier turns light on a dark palette, where
// it would vanish into the bar; the coloured parts stay.
TEST(ScriptToolIcons, DarkInkTurnsLightOnADarkPalette)
{
    QIcon::setThemeName(QString());
    const QPalette light = QGuiApplication::palette();
    const QImage onLight = ScriptToolIcon(QStringLiteral("ActionEditCut")).pixmap(16, 16).toImage();
    QPalette dark = light;
    dark.setColor(QPalette::Window, QColor(0x30, 0x30, 0x30));
    QGuiApplication::setPalette(dark);
    const QImage onDark = ScriptToolIcon(QStringLiteral("ActionEditCut")).pixmap(16, 16).toImage();
    const QImage stopOnDark = ScriptToolIcon(QStringLiteral("ActionAllStop")).pixmap(16, 16).toImage();
    QGuiApplication::setPalette(light);
    // A point on the upper blade, and one on a red handle.
    EXPECT_LT(qGray(onLight.pixel(8, 5)), 100);
    EXPECT_GT(qGray(onDark.pixel(8, 5)), 150);
    EXPECT_EQ(onLight.pixel(4, 15), onDark.pixel(4, 15));
    EXPECT_EQ(stopOnDark, ScriptToolIcon(QStringLiteral("ActionAllStop")).pixmap(16, 16).toImage());
}

TEST(ScriptToolIcons, EveryOtherCommandHasAStylePictureAndUnknownNamesNone)
{
    QIcon::setThemeName(QString());
    for (const char *action : {"ActionAnzeigeAuswahl", "ActionFileNew", "ActionEditUndo", "ActionScriptStepOver",
                               "ActionScriptShowPage"})
        EXPECT_FALSE(ScriptToolIcon(QLatin1String(action)).isNull()) << action;
    EXPECT_TRUE(ScriptToolIcon(QStringLiteral("ActionGibtEsNicht")).isNull());
}

} // namespace
