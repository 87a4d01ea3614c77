// Skin files: header keys, the style sheet, missing files, the shipped skins.
#include "TestSupport.h"
#include "window/TSkinData.h"

#include <QApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QWidget>
#include <gtest/gtest.h>

namespace {
const QByteArray kSkin =
    "/* vividReelstacker skin\n"
    " * Name: Test\n"
    " * FaceColor: #102030        a comment after the value\n"
    " * WindowColor: nonsense\n"
    " */\n"
    "QWidget { background: #102030; }\n";
}

TEST(SkinData, HeaderKeysAreReadWithoutCaseAndBadColoursFallBack)
{
    const auto header = TSkinFile::ParseHeader(QString::fromUtf8(kSkin));
    EXPECT_EQ(header.value("name"), QStringLiteral("Test"));
    EXPECT_EQ(header.value("facecolor"), QStringLiteral("#102030"));

    const QString dir = TestSupport::makeTempDir(QStringLiteral("skins1"));
    TestSupport::writeFile(dir + "t.skn", kSkin);
    TSkinData skin;
    skin.SetSkinFile(dir + "t.skn");
    ASSERT_TRUE(skin.Loaded());
    EXPECT_EQ(skin.FaceColor(), QColor(0x10, 0x20, 0x30));
    EXPECT_EQ(skin.WindowColor(), TSkinFile::BasePalette().color(QPalette::Base)) << "the skin's palette";
}

TEST(SkinData, FileWithoutHeaderIsAPlainStyleSheet)
{
    EXPECT_TRUE(TSkinFile::ParseHeader(QStringLiteral("QWidget { color: red; }")).isEmpty());
    // A comment later in the file is not a header.
    EXPECT_TRUE(TSkinFile::ParseHeader(QStringLiteral("QWidget {}\n/* FaceColor: #fff */")).isEmpty());
}

TEST(SkinData, ActiveSkinStylesItsTargetAndInactiveRemovesIt)
{
    const QString dir = TestSupport::makeTempDir(QStringLiteral("skins2"));
    TestSupport::writeFile(dir + "t.skn", kSkin);
    QWidget target;
    TSkinData skin;
    skin.SetTarget(&target);
    QSignalSpy formSkin(&skin, &TSkinData::FormSkin);
    QSignalSpy changed(&skin, &TSkinData::SkinChanged);

    skin.SetSkinFile(dir + "t.skn");
    EXPECT_TRUE(target.styleSheet().isEmpty()) << "an inactive skin only carries the file";
    skin.SetActive(true);
    EXPECT_EQ(target.styleSheet(), QString::fromUtf8(kSkin));
    EXPECT_GE(formSkin.count(), 1);
    skin.SetActive(false);
    EXPECT_TRUE(target.styleSheet().isEmpty());
    EXPECT_EQ(changed.count(), 3);
}

TEST(SkinData, MissingFileLoadsNothing)
{
    QWidget target;
    TSkinData skin;
    skin.SetTarget(&target);
    skin.SetActive(true);
    QSignalSpy changed(&skin, &TSkinData::SkinChanged);
    skin.SetSkinFile(TestSupport::testAppDir() + "Skins/fehlt.skn");
    EXPECT_FALSE(skin.Loaded());
    EXPECT_TRUE(skin.SkinFile().isEmpty());
    EXPECT_TRUE(target.styleSheet().isEmpty());
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(skin.FaceColor(), TSkinFile::BasePalette().color(QPalette::Button));
}

TEST(SkinData, ShippedSkinsHaveNameAndColours)
{
    const QDir dir(TestSupport::sourceDir() + "resources/Skins");
    const QStringList files = dir.entryList({"*.skn"}, QDir::Files);
    ASSERT_GE(files.size(), 2);
    EXPECT_TRUE(files.contains("mxskin24.skn")) << "the default skin of a fresh settings file";
    for (const QString &f : files) {
        TSkinFile skin;
        ASSERT_TRUE(skin.Load(dir.filePath(f))) << f.toStdString();
        EXPECT_FALSE(skin.Name().isEmpty()) << f.toStdString();
        // Every colour the program paints by hand comes with its text.
        for (const char *key : {"FaceColor", "FaceTextColor", "WindowColor", "Window", "WindowText", "Base", "Text",
                                "Button", "ButtonText"})
            EXPECT_TRUE(skin.Color(key).isValid()) << f.toStdString() << " " << key;
    }
}

TEST(SkinData, ActiveSkinOwnsTheApplicationsColoursAndGivesTheDesktopsBack)
{
    const QPalette desktop = QApplication::palette();
    QPalette dark = desktop;
    dark.setColor(QPalette::Window, QColor(0x30, 0x30, 0x30));
    dark.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
    QApplication::setPalette(dark);

    const QString dir = TestSupport::makeTempDir(QStringLiteral("skins3"));
    TestSupport::writeFile(dir + "t.skn", "/* vividReelstacker skin\n * Window: #e0e4ea\n */\nQToolBar {}\n");
    QWidget target;
    {
        TSkinData skin;
        skin.SetTarget(&target);
        skin.SetSkinFile(dir + "t.skn");
        skin.SetActive(true);
        const QPalette p = QApplication::palette();
        // The role the skin names, and the light text its palette starts
        // from, whatever the desktop had.
        EXPECT_EQ(p.color(QPalette::Window), QColor("#e0e4ea"));
        EXPECT_EQ(p.color(QPalette::WindowText), QColor(Qt::black));
        EXPECT_EQ(p.color(QPalette::Base), QColor(Qt::white));
        EXPECT_EQ(skin.FaceTextColor(), QColor(Qt::black)) << "no FaceTextColor: the palette's button text";
        skin.SetActive(false);
        EXPECT_EQ(QApplication::palette().color(QPalette::Window), dark.color(QPalette::Window));
        skin.SetActive(true);
    }
    EXPECT_EQ(QApplication::palette().color(QPalette::WindowText), dark.color(QPalette::WindowText))
        << "a skin that goes away gives the desktop's colours back";
    QApplication::setPalette(desktop);
}

namespace {
// The window colour of the dark desktop below.
const QColor DarkWindow(0x22, 0x20, 0x20);

// A dark colour scheme of the qt6ct platform theme, one colour per palette
// role in the role order.
QByteArray darkScheme()
{
    const QByteArray colours = "#ffffffff, #ff424245, #ff979797, #ff5e5c5b, #ff302f2e, #ff4a4947, #ffffffff, "
                               "#ffffffff, #ffffffff, #ff3d3d3d, #ff222020, #ffe7e4e0, #ff12608a, #fff9f9f9, "
                               "#ff0986d3, #ffa70b06, #ff5c5b5a, #ffffffff, #ff3f3f36, #ffffffff, #80ffffff";
    return "[ColorScheme]\nactive_colors=" + colours + "\ninactive_colors=" + colours + "\ndisabled_colors="
           + colours + "\n";
}
}

// A desktop theme such as qt6ct gives its palette until the program sets
// one of its own, and from then on no longer: a skin at start-up does that.
// The colours of the desktop must still come back when the skin is switched
// off. A theme is chosen when the application starts, so the check runs in
// a copy of this program started with the theme and a dark colour scheme.
TEST(SkinData, SkinSwitchedOffGivesBackTheDarkDesktopOfAThemeThatWithdrewItsPalette)
{
    if (qEnvironmentVariableIsSet("REEL_SKIN_THEME_COPY")) {
        ASSERT_EQ(QApplication::palette().color(QPalette::Window), DarkWindow) << "the theme gives its palette";
        const QString dir = TestSupport::makeTempDir(QStringLiteral("skins5"));
        TestSupport::writeFile(dir + "t.skn", "/* vividReelstacker skin\n * Window: #e0e4ea\n */\nQToolBar {}\n");
        QWidget target;
        TSkinData skin;
        skin.SetTarget(&target);
        skin.SetSkinFile(dir + "t.skn");
        // As at start-up: the skin comes before the message loop, where the
        // theme sets itself up.
        skin.SetActive(true);
        QCoreApplication::processEvents();
        skin.SetActive(false);
        EXPECT_EQ(QApplication::palette().color(QPalette::Window), DarkWindow);
        EXPECT_EQ(QApplication::palette().color(QPalette::WindowText), QColor(Qt::white));
        return;
    }
    const QString plugin = QLibraryInfo::path(QLibraryInfo::PluginsPath) + "/platformthemes/libqt6ct.so";
    if (!QFile::exists(plugin))
        GTEST_SKIP() << "the qt6ct platform theme is not installed";
    const QString config = TestSupport::makeTempDir(QStringLiteral("theme-config"));
    QDir().mkpath(config + "qt6ct");
    TestSupport::writeFile(config + "qt6ct/dark.conf", darkScheme());
    TestSupport::writeFile(config + "qt6ct/qt6ct.conf", "[Appearance]\ncustom_palette=true\ncolor_scheme_path="
                                                            + (config + "qt6ct/dark.conf").toUtf8() + "\n");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("REEL_SKIN_THEME_COPY", "1");
    env.insert("QT_QPA_PLATFORMTHEME", "qt6ct");
    env.insert("XDG_CONFIG_HOME", config);
    QProcess copy;
    copy.setProcessEnvironment(env);
    copy.setProcessChannelMode(QProcess::MergedChannels);
    const QString name = QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name());
    copy.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=SkinData." + name});
    ASSERT_TRUE(copy.waitForFinished(60000));
    const QByteArray output = copy.readAll();
    EXPECT_EQ(copy.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}
