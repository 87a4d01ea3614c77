/*
 * Checks the geometry rules of CoverPicture and the behaviour of the TfrmCover viewer. PanelFit
 * and ViewerFit are parameterised over FitCase, which holds a picture size, an area and the
 * expected rectangle; PrintTo labels each case in gtest output. ModalClicker closes the modal
 * viewer from a queued timer by clicking either the picture or a spot near the bottom-left corner.
 * The rest covers choosing the decoder by extension, the design size, the 128-pixel minimum,
 * resizing, and loading from bytes or from a file.
 */
#include "CardFixture.h"

#include "core/Exception.h"
#include "TestSupport.h"
#include "kit/CoverPicture.h"
#include "kit/TfrmCover.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

struct FitCase {
    QSize picture;
    QSize area;
    QRect expected;
};

// gtest finds this through argument-dependent lookup in the same namespace and prints a case as,
// for example, 600x300 in 341x225.
void PrintTo(const FitCase &c, std::ostream *os)
{
    *os << c.picture.width() << "x" << c.picture.height() << " in " << c.area.width() << "x"
        << c.area.height();
}

class PanelFit : public ::testing::TestWithParam<FitCase>
{
};
class ViewerFit : public ::testing::TestWithParam<FitCase>
{
};

// Clicks the viewer's picture as soon as the viewer runs modally; records
// whether it ran.
struct ModalClicker {
    bool ran = false;
    QString caption;
    QRect pictureGeometry;
    // With onPicture false the click lands at (1, height - 2), near the bottom-left corner, to
    // show that a free spot also closes the viewer.
    void arm(bool onPicture = true)
    {
        QTimer::singleShot(0, [this, onPicture] {
            auto *viewer = qobject_cast<TfrmCover *>(QApplication::activeModalWidget());
            if (!viewer)
                return;
            ran = true;
            caption = viewer->windowTitle();
            pictureGeometry = viewer->imgCover->geometry();
            if (onPicture)
                QTest::mouseClick(viewer->imgCover, Qt::LeftButton);
            else
                QTest::mouseClick(viewer, Qt::LeftButton, {}, QPoint(1, viewer->height() - 2));
        });
    }
};

} // namespace

TEST_P(PanelFit, KeepsProportionsAndCentres)
{
    const FitCase &c = GetParam();
    EXPECT_EQ(CoverPicture::FitIntoPanel(c.picture, c.area), c.expected);
}

// Sixth case, area 340 x 224: W = 330, A = trunc(0.25 x 330) = 82, top (224 - 82) / 2 = 71. A
// zero-width picture gives an empty QRect.
INSTANTIATE_TEST_SUITE_P(
    Cards, PanelFit,
    ::testing::Values(
        // W = 331, H = 215, A = 165, B = 430: H >= A, so full width.
        FitCase{{600, 300}, {341, 225}, QRect(5, 30, 331, 165)},
        // A tall picture: A = 662 > H, so full height, width B = 107.
        FitCase{{300, 600}, {341, 225}, QRect(117, 5, 107, 215)},
        // A = 331 > 215: B = 215.
        FitCase{{100, 100}, {341, 225}, QRect(63, 5, 215, 215)},
        // Exactly fitting height counts as fitting (H < A is false).
        FitCase{{200, 130}, {341, 225}, QRect(5, 5, 331, 215)},
        // trunc, not round: 2/3 x 331 = 220.67 > 215 -> B = trunc(1.5 x 215) = 322.
        FitCase{{3, 2}, {341, 225}, QRect(9, 5, 322, 215)},
        // The odd pixel goes to the right and bottom.
        FitCase{{400, 100}, {340, 224}, QRect(5, 71, 330, 82)},
        FitCase{{0, 10}, {341, 225}, QRect()}));

TEST_P(ViewerFit, FollowsTheClientSize)
{
    const FitCase &c = GetParam();
    EXPECT_EQ(CoverPicture::FitIntoViewer(c.picture, c.area), c.expected);
}

// When a fits, the width is CW - 15 and the height is a; otherwise the height is CH - 10 and the
// width is trunc(w / h x (CH - 10)) - 15. Left is half the free width, truncated, and top is 4.
INSTANTIATE_TEST_SUITE_P(
    Viewers, ViewerFit,
    ::testing::Values(
        // a = trunc(300/600 x 380) = 190; CH - 10 = 421 >= a: width 365, height 190.
        FitCase{{600, 300}, {380, 431}, QRect(7, 4, 365, 190)},
        // a = 760 > 421: height 421, width trunc(0.5 x 421) - 15 = 195.
        FitCase{{300, 600}, {380, 431}, QRect(92, 4, 195, 421)},
        // Square in a wide window: a = 800 > 290; b = 290, width 275.
        FitCase{{50, 50}, {800, 300}, QRect(262, 4, 275, 290)},
        // Left truncates toward zero also when the picture is wider.
        FitCase{{1, 1}, {10, 20}, QRect(7, 4, -5, 10)}));

TEST(CoverPicture, DecoderFollowsTheExtension)
{
    EXPECT_STREQ(CoverPicture::FormatOfExtension(QStringLiteral(".png")), "PNG");
    EXPECT_STREQ(CoverPicture::FormatOfExtension(QStringLiteral(".GIF")), "GIF");
    for (const char *e : {".jpg", ".JPE", ".jpeg"})
        EXPECT_STREQ(CoverPicture::FormatOfExtension(QString::fromLatin1(e)), "JPEG") << e;
    EXPECT_EQ(CoverPicture::FormatOfExtension(QStringLiteral(".bmp")), nullptr);
    // The leading dot is required: jpg without it is unknown.
    EXPECT_EQ(CoverPicture::FormatOfExtension(QStringLiteral("jpg")), nullptr);

    EXPECT_EQ(CoverPicture::DecodeStored(encodedPicture(6, 4, "PNG"), QStringLiteral(".png")).size(),
              QSize(6, 4));
    EXPECT_EQ(CoverPicture::DecodeStored(tinyGif(), QStringLiteral(".gif")).size(), QSize(1, 1));
    EXPECT_EQ(CoverPicture::DecodeStored(encodedPicture(6, 4, "JPEG"), QStringLiteral(".jpe")).size(),
              QSize(6, 4));
    // The decoder is chosen by the extension, not by the bytes.
    EXPECT_TRUE(CoverPicture::DecodeStored(encodedPicture(6, 4, "PNG"), QStringLiteral(".jpg")).isNull());
    EXPECT_TRUE(CoverPicture::DecodeStored(encodedPicture(6, 4, "PNG"), QStringLiteral(".bmp")).isNull());
}

TEST(CoverViewer, DesignSizeAndCaption)
{
    TfrmCover viewer;
    EXPECT_EQ(viewer.windowTitle(), QStringLiteral("Cover"));
    EXPECT_EQ(viewer.size(), QSize(380, 431));
    EXPECT_EQ(viewer.imgCover->geometry(), QRect(4, 4, 365, 357));
}

TEST(CoverViewer, SmallPictureIsAtLeast128SquareBeforeFitting)
{
    TfrmCover viewer;
    ASSERT_TRUE(viewer.LoadFromStream(QStringLiteral("Klein"), encodedPicture(16, 200, "PNG"),
                                      QStringLiteral(".PNG")));
    EXPECT_EQ(viewer.windowTitle(), QStringLiteral("Klein"));
    EXPECT_EQ(viewer.PictureSize(), QSize(16, 200));
    // Loading alone sets the label to 128 x 200: the 16-pixel width is raised to 128 and the
    // height is kept.
    EXPECT_EQ(viewer.imgCover->size(), QSize(128, 200));
}

TEST(CoverViewer, ResizingFitsThePicture)
{
    TfrmCover viewer;
    ASSERT_TRUE(viewer.LoadFromStream(QStringLiteral("Breit"), encodedPicture(600, 300, "JPEG"),
                                      QStringLiteral(".jpg")));
    viewer.resize(380, 431);
    viewer.FormResize();
    EXPECT_EQ(viewer.imgCover->geometry(), QRect(7, 4, 365, 190));
    viewer.resize(500, 200);
    // resizeEvent is delivered when the window is shown or by the event
    // loop; the handler is what matters.
    viewer.FormResize();
    // 500 x 200: a = trunc(0.5 x 500) = 250 exceeds 190, so height 190, width trunc(2 x 190) - 15
    // = 365, left trunc((500 - 365) / 2) = 67.
    EXPECT_EQ(viewer.imgCover->geometry(), QRect(67, 4, 365, 190));
}

TEST(CoverViewer, UnknownExtensionShowsNoWindow)
{
    TfrmCover viewer;
    ModalClicker clicker;
    clicker.arm();
    // With an unknown extension ShowFromStream returns without a modal loop, so the armed timer
    // finds no viewer.
    viewer.ShowFromStream(QStringLiteral("x"), encodedPicture(8, 8, "PNG"), QStringLiteral(".bmp"));
    QApplication::processEvents();
    EXPECT_FALSE(clicker.ran);
    EXPECT_TRUE(viewer.PictureSize().isEmpty());
}

TEST(CoverViewer, ClickOnPictureOrFreeAreaCloses)
{
    for (bool onPicture : {true, false}) {
        TfrmCover viewer;
        ModalClicker clicker;
        clicker.arm(onPicture);
        viewer.ShowFromStream(QStringLiteral("Titel"), encodedPicture(600, 300, "PNG"),
                              QStringLiteral(".png"));
        EXPECT_TRUE(clicker.ran);
        EXPECT_EQ(clicker.caption, QStringLiteral("Titel"));
        // Either kind of click accepts the dialog.
        EXPECT_EQ(viewer.result(), QDialog::Accepted);
        // Fitted when shown: the client size decides.
        EXPECT_EQ(clicker.pictureGeometry,
                  CoverPicture::FitIntoViewer(QSize(600, 300), viewer.size()));
    }
}

TEST(CoverViewer, ShowFromFileLoadsOrRaises)
{
    const QString dir = TestSupport::makeTempDir(QStringLiteral("viewer"));
    const QString file = dir + QStringLiteral("/bild.jpg");
    TestSupport::writeFile(file, encodedPicture(40, 30, "JPEG"));
    {
        TfrmCover viewer;
        ModalClicker clicker;
        clicker.arm();
        viewer.ShowFromFile(QStringLiteral("Datei"), file);
        EXPECT_TRUE(clicker.ran);
        EXPECT_EQ(viewer.PictureSize(), QSize(40, 30));
    }
    TestSupport::writeFile(dir + QStringLiteral("/kaputt.png"), QByteArray("kein Bild"));
    // A missing file and a file that holds no picture both raise with the same prefix.
    for (const QString &bad : {dir + QStringLiteral("/fehlt.jpg"), dir + QStringLiteral("/kaputt.png")}) {
        TfrmCover viewer;
        ModalClicker clicker;
        clicker.arm();
        try {
            viewer.ShowFromFile(QStringLiteral("Datei"), bad);
            ADD_FAILURE() << "no error for " << bad.toStdString();
        } catch (const Exception &e) {
            // The loader's reason follows the prefix.
            const QString prefix = QStringLiteral("Die Bilddatei \"%1\" kann nicht geladen werden: ").arg(bad);
            EXPECT_TRUE(e.Message().startsWith(prefix)) << e.what();
            EXPECT_GT(e.Message().size(), prefix.size()) << e.what();
        }
        QApplication::processEvents();
        // A failed load runs no modal loop.
        EXPECT_FALSE(clicker.ran);
    }
}
