/*
 * Tests of RestorePlacement and StorePlacement, which move a window's state and size between a
 * widget and a TWindowSetting of State, Width and Height; state 1 is normal and 2 maximised.
 */
#include "core/TSettings.h"
#include "kit/DialogPlacement.h"

#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

TEST(DialogPlacement, RestoreResizesOrMaximisesOnlyForAUsableSetting)
{
    struct Case {
        const char *name;
        TWindowSetting setting;
        QSize size;
        bool maximised;
    };
    // Each case starts from 400 × 250; only state 1 with both sizes positive resizes, state 2
    // maximises without resizing, and any other state is ignored.
    const Case cases[] = {
        {"normal with size", {1, 500, 300}, QSize(500, 300), false},
        {"normal without size keeps the designed size", {1, 0, 0}, QSize(400, 250), false},
        {"normal with a negative size", {1, -5, 300}, QSize(400, 250), false},
        {"maximised", {2, 500, 300}, QSize(400, 250), true},
        {"minimised is not restored", {0, 500, 300}, QSize(400, 250), false},
        {"unknown state", {7, 500, 300}, QSize(400, 250), false},
    };
    for (const Case &c : cases) {
        QWidget w;
        w.resize(400, 250);
        RestorePlacement(&w, c.setting);
        EXPECT_EQ(c.size, w.size()) << c.name;
        EXPECT_EQ(c.maximised, bool(w.windowState() & Qt::WindowMaximized)) << c.name;
    }
}

TEST(DialogPlacement, StoreWritesStateAndSize)
{
    QWidget w;
    w.resize(420, 260);
    // Starts as {2, 1, 1}, so each field must be overwritten.
    TWindowSetting setting{2, 1, 1};
    StorePlacement(&w, setting);
    EXPECT_EQ(1, setting.State);
    EXPECT_EQ(420, setting.Width);
    EXPECT_EQ(260, setting.Height);

    // A hidden window has no frame yet: the frame variant stores its size.
    TWindowSetting framed{0, 0, 0};
    StorePlacement(&w, framed, StoredSize::Frame);
    EXPECT_EQ(1, framed.State);
    EXPECT_EQ(420, framed.Width);

    // Minimised: the last normal size stays.
    w.setWindowState(Qt::WindowMinimized);
    setting = {1, 300, 200};
    StorePlacement(&w, setting);
    EXPECT_EQ(1, setting.State);
    EXPECT_EQ(300, setting.Width);
    EXPECT_EQ(200, setting.Height);

    w.setWindowState(Qt::WindowMaximized);
    StorePlacement(&w, setting);
    // Maximised stores state 2 but keeps the last normal width.
    EXPECT_EQ(2, setting.State);
    EXPECT_EQ(300, setting.Width);
}

} // namespace
