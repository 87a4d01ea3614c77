/*
 * Tests TCorelButton drawing and behaviour. The fixture turns themes off before creating the
 * button so it is owner drawn, and parks the cursor far off screen so the button is not hot. It
 * also gives the button a palette where each role has its own colour, plus an unantialiased 14 px
 * font, and renders DrawItem into an image prefilled with magenta. As a result each pixel tells
 * which drawing step painted it. Other tests cover hot tracking, double clicks, the active state
 * following the focus, modal results closing a QDialog, and the focus connection being dropped on
 * destruction.
 */
#include "kit/TCorelButton.h"
#include "kit/ZubCommon.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Distinct colours for every system colour the flat button uses, so each
// pixel tells which drawing step painted it.
const QColor kFace(200, 200, 200);
const QColor kWindowText(1, 2, 3);
const QColor kHighlight(255, 255, 254);
const QColor kShadow(100, 100, 101);
const QColor kFrame(10, 200, 10);
const QColor kButtonText(200, 10, 10);

QPalette testPalette()
{
    QPalette pal;
    pal.setColor(QPalette::Button, kFace);
    pal.setColor(QPalette::WindowText, kWindowText);
    pal.setColor(QPalette::Light, kHighlight);
    pal.setColor(QPalette::Dark, kShadow);
    // QPalette::Shadow gets kFrame; the focus dots are expected in this colour.
    pal.setColor(QPalette::Shadow, kFrame);
    pal.setColor(QPalette::ButtonText, kButtonText);
    return pal;
}

class CorelButtonTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Themes are off before the button exists, because OwnerDrawn is fixed at creation.
        SetThemesActive(false);
        // Keeps the cursor away from the button, so Hot() starts out false.
        QCursor::setPos(-5000, -5000);
        button = std::make_unique<TCorelButton>(QStringLiteral("W"));
        button->setPalette(testPalette());
        QFont f = button->font();
        // Without antialiasing, caption pixels are exactly ButtonText, so bounds() finds the whole
        // caption and nothing else.
        f.setStyleStrategy(QFont::NoAntialias);
        f.setPixelSize(14);
        button->setFont(f);
        button->resize(75, 25);
    }

    // The three flags are passed straight to DrawItem. Any pixel left magenta was never painted.
    QImage render(bool selected, bool focus, bool disabled)
    {
        QImage img(button->size(), QImage::Format_RGB32);
        img.fill(Qt::magenta);
        QPainter p(&img);
        button->DrawItem(p, selected, focus, disabled);
        return img;
    }

    static QColor at(const QImage &img, int x, int y) { return img.pixelColor(x, y); }

    // Bounding box of the pixels of one colour, leaving out a border of the
    // given width (where the frame lines are).
    static QRect bounds(const QImage &img, const QColor &c, int margin)
    {
        // Starts empty and is enlarged by each matching pixel. For example, pixels at (5,6) and
        // (9,8) give QRect(5,6,5,3); a colour that never appears leaves the result empty.
        QRect r;
        for (int y = margin; y < img.height() - margin; ++y)
            for (int x = margin; x < img.width() - margin; ++x)
                if (img.pixelColor(x, y) == c)
                    r |= QRect(x, y, 1, 1);
        return r;
    }

    std::unique_ptr<TCorelButton> button;
};

TEST_F(CorelButtonTest, DrawingWayIsFixedWhenTheButtonIsCreated)
{
    EXPECT_TRUE(button->OwnerDrawn());
    // Themes go on only after `button` was made, so it must keep drawing itself while `themed`
    // does not.
    SetThemesActive(true);
    TCorelButton themed;
    EXPECT_FALSE(themed.OwnerDrawn());
    EXPECT_TRUE(button->OwnerDrawn());
    EXPECT_EQ(QSize(75, 25), themed.size());
    themed.resize(75, 25);
    EXPECT_FALSE(themed.grab().isNull()); // the styled path paints too
}

TEST_F(CorelButtonTest, RaisedBorderWhenIdle)
{
    const QImage img = render(false, false, false);
    const int w = img.width(), h = img.height();
    EXPECT_EQ(kHighlight, at(img, 0, 0));
    EXPECT_EQ(kHighlight, at(img, 0, h - 2));
    EXPECT_EQ(kHighlight, at(img, w - 2, 0));
    // the shadow line starts where the highlight line stopped short
    EXPECT_EQ(kShadow, at(img, w - 1, 0));
    EXPECT_EQ(kShadow, at(img, w - 1, h - 1));
    EXPECT_EQ(kShadow, at(img, 0, h - 1));
    EXPECT_EQ(kFace, at(img, 1, 1));
    EXPECT_EQ(kFace, at(img, w - 2, h - 2));
    EXPECT_FALSE(button->Hot());
}

TEST_F(CorelButtonTest, ActiveDefaultButtonHasFrameButNoFocusRectangle)
{
    // Making the button active adds an outer frame in WindowText and moves the bevel in by one
    // pixel.
    button->SetButtonStyle(true);
    const QImage img = render(false, false, false);
    const int w = img.width(), h = img.height();
    EXPECT_EQ(kWindowText, at(img, 0, 0));
    EXPECT_EQ(kWindowText, at(img, w - 1, h - 1));
    EXPECT_EQ(kHighlight, at(img, 1, 1));
    EXPECT_EQ(kShadow, at(img, w - 2, h - 2));
    EXPECT_EQ(kFace, at(img, 4, 4));
}

TEST_F(CorelButtonTest, FocusedActiveButtonShowsDottedFocusRectangle)
{
    button->SetButtonStyle(true);
    const QImage img = render(false, true, false);
    EXPECT_EQ(kWindowText, at(img, 0, 0));
    // The dotted focus rectangle starts at (4,4) and paints every other pixel, across and down.
    EXPECT_EQ(kFrame, at(img, 4, 4));
    EXPECT_EQ(kFace, at(img, 5, 4));
    EXPECT_EQ(kFrame, at(img, 6, 4));
    EXPECT_EQ(kFace, at(img, 4, 5));
    EXPECT_EQ(kFrame, at(img, 4, 6));
}

TEST_F(CorelButtonTest, FocusWithoutActiveDrawsFrameOnly)
{
    // Focus without the active state still draws the outer frame but no dots.
    const QImage img = render(false, true, false);
    EXPECT_EQ(kWindowText, at(img, 0, 0));
    EXPECT_EQ(kFace, at(img, 4, 4));
    EXPECT_EQ(kFace, at(img, 6, 4));
}

TEST_F(CorelButtonTest, PressedButtonIsSunkenAndShiftsItsCaption)
{
    const QImage up = render(false, false, false);
    const QImage down = render(true, false, false);
    const int w = down.width(), h = down.height();
    EXPECT_EQ(kShadow, at(down, 0, 0));
    EXPECT_EQ(kShadow, at(down, w - 2, 0));
    EXPECT_EQ(kHighlight, at(down, w - 1, 5));
    EXPECT_EQ(kHighlight, at(down, 0, h - 1));

    const QRect a = bounds(up, kButtonText, 2);
    const QRect b = bounds(down, kButtonText, 2);
    ASSERT_FALSE(a.isEmpty());
    // When pressed, the caption must move by exactly one pixel right and one down.
    EXPECT_EQ(a.translated(1, 1), b);
}

TEST_F(CorelButtonTest, DisabledCaptionIsEngraved)
{
    const QRect normal = bounds(render(false, false, false), kButtonText, 2);
    button->setEnabled(false);
    const QImage img = render(false, false, true);
    EXPECT_TRUE(bounds(img, kButtonText, 2).isEmpty());
    const QRect shadowText = bounds(img, kShadow, 2);
    const QRect lightText = bounds(img, kHighlight, 2);
    // Disabled text is drawn in Dark at the normal place, with a Light copy offset by one pixel to
    // the lower right.
    EXPECT_EQ(normal, shadowText);
    ASSERT_FALSE(lightText.isEmpty());
    EXPECT_EQ(shadowText.bottomRight() + QPoint(1, 1), lightText.bottomRight());
}

TEST_F(CorelButtonTest, HotWhenTheMouseIsOverTheButton)
{
    // Keeping focus off the button stops it becoming active, so the frame pixels below show the
    // hot border alone.
    button->setFocusPolicy(Qt::NoFocus); // keep it from becoming active
    button->move(100, 100);
    button->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(button.get()));
    QCursor::setPos(button->mapToGlobal(QPoint(10, 10)));
    // Skips the test if moving the cursor had no effect.
    if (!QRect(button->mapToGlobal(QPoint(0, 0)), button->size()).contains(QCursor::pos()))
        GTEST_SKIP() << "platform without a movable cursor";
    const QImage img = render(false, false, false);
    const int w = img.width(), h = img.height();
    EXPECT_TRUE(button->Hot());
    // When hot, the outer right and bottom lines turn WindowText, with the shadow moving one pixel
    // inwards.
    EXPECT_EQ(kWindowText, at(img, w - 1, 0));
    EXPECT_EQ(kWindowText, at(img, 0, h - 1));
    EXPECT_EQ(kHighlight, at(img, 0, 0));
    EXPECT_EQ(kShadow, at(img, w - 2, 1));
    EXPECT_EQ(kShadow, at(img, 1, h - 2));
    QCursor::setPos(-5000, -5000);
    // Renders again after moving the cursor away, and only then checks Hot().
    render(false, false, false);
    EXPECT_FALSE(button->Hot());
}

TEST_F(CorelButtonTest, DoubleClickClicksTwice)
{
    int clicks = 0;
    QObject::connect(button.get(), &QAbstractButton::clicked, [&] { ++clicks; });
    const QPointF pos(10, 10);
    const auto send = [&](QEvent::Type type, Qt::MouseButtons buttons) {
        QMouseEvent e(type, pos, button->mapToGlobal(pos), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(button.get(), &e);
    };
    send(QEvent::MouseButtonPress, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    // The double-click event must also count as a click, giving two clicks in total rather than
    // one.
    send(QEvent::MouseButtonDblClick, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    EXPECT_EQ(2, clicks);
}

TEST_F(CorelButtonTest, ActiveFollowsTheFocus)
{
    QDialog dlg;
    auto *edit = new QLineEdit(&dlg);
    auto *ok = new TCorelButton(QStringLiteral("OK"), &dlg);
    auto *other = new TCorelButton(QStringLiteral("Other"), &dlg);
    auto *lay = new QHBoxLayout(&dlg);
    lay->addWidget(edit);
    lay->addWidget(ok);
    lay->addWidget(other);
    ok->SetDefault(true);
    dlg.show();
    dlg.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));

    // With the focus on the edit, the default button `ok` is the active one. Focusing `other`
    // moves the active state to it, and focusing `ok` moves it back.
    edit->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(ok->Active());
    EXPECT_FALSE(other->Active());

    other->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(ok->Active());
    EXPECT_TRUE(other->Active());

    ok->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(ok->Active());
    EXPECT_FALSE(other->Active());
}

TEST_F(CorelButtonTest, ModalResultClosesTheDialog)
{
    QDialog dlg;
    auto *ok = new TCorelButton(QStringLiteral("OK"), &dlg);
    ok->SetModalResult(mrOk);
    auto *plain = new TCorelButton(QStringLiteral("Nothing"), &dlg);
    bool plainClicked = false;
    QObject::connect(plain, &QAbstractButton::clicked, [&] { plainClicked = true; });
    // `plain` has no modal result, so its click at 0 ms must leave the dialog open until `ok` is
    // clicked at 20 ms.
    QTimer::singleShot(0, plain, [plain] { plain->click(); });
    QTimer::singleShot(20, ok, [ok] { ok->click(); });
    EXPECT_EQ(mrOk, dlg.exec());
    EXPECT_TRUE(plainClicked);
}

TEST_F(CorelButtonTest, ClickHandlerMayTakeTheModalResultBack)
{
    QDialog dlg;
    auto *ok = new TCorelButton(QStringLiteral("OK"), &dlg);
    ok->SetModalResult(mrOk);
    int vetoes = 0;
    // On the first click, the handler resets the dialog's modal result to mrNone and the dialog
    // must stay open. The second click is not vetoed and closes it.
    QObject::connect(ok, &QAbstractButton::clicked, [&] {
        if (vetoes++ == 0)
            SetModalResult(&dlg, mrNone);
    });
    bool openAfterVeto = false;
    QTimer::singleShot(0, ok, [ok] { ok->click(); });
    QTimer::singleShot(30, &dlg, [&] {
        openAfterVeto = dlg.isVisible();
        ok->click();
    });
    EXPECT_EQ(mrOk, dlg.exec());
    EXPECT_TRUE(openAfterVeto);
    EXPECT_EQ(2, vetoes);
}

TEST(TCorelButton, HearsNoMoreOfTheFocusOnceItIsBeingDestroyed)
{
    // A child is destroyed by the widget base after the button's own part
    // has gone; at that moment no focus signal may reach the button.
    struct Probe : QObject {
        bool *stillConnected;
        Probe(QObject *parent, bool *flag) : QObject(parent), stillConnected(flag) {}
        // Runs when QWidget's destructor deletes its children, after TCorelButton's own destructor
        // has finished. disconnect returns true only if a focusChanged connection to the button
        // still exists.
        ~Probe() override
        {
            *stillConnected = QObject::disconnect(qApp, &QApplication::focusChanged, parent(), nullptr);
        }
    };
    QWidget window;
    auto *edit = new QLineEdit(&window);
    auto *button = new TCorelButton(QStringLiteral("OK"), &window);
    bool stillConnected = true;
    new Probe(button, &stillConnected);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    button->setFocus();
    // Deleting the focused button moves the focus, which would raise focusChanged while the button
    // is half destroyed.
    delete button;
    EXPECT_FALSE(stillConnected);
    EXPECT_TRUE(edit->isVisible());
}

} // namespace
