/*
 * Tests the input box: Execute shows it modally with a title and prompt. On OK it returns true and
 * writes the edited text back; on cancel or close it returns false and leaves the value alone. The
 * run helper queues each test's actions on a zero timer, so they run inside Execute's event loop
 * after the box is shown and activated. Values seen during the run are kept in captured variables
 * and checked after Execute returns.
 */
#include "kit/TCorelButton.h"
#include "kit/TfrmInput.h"
#include "kit/ZubCommon.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

bool run(TfrmInput &box, QString &value, const std::function<void(TfrmInput &)> &act)
{
    // The timer belongs to the box and copies act, so the actions run only while the box exists.
    QTimer::singleShot(0, &box, [&box, act] {
        box.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&box));
        act(box);
    });
    return box.Execute(QStringLiteral("Ausleiher"), QStringLiteral("Name des Ausleihers:"), value);
}

// The initial "alt" is focused and fully selected, so typing "Anna" replaces it instead of
// appending.
TEST(InputBoxTest, OkTakesTheEditedText)
{
    TfrmInput box;
    QString value = QStringLiteral("alt");
    QString title, prompt;
    bool selectedAll = false;
    EXPECT_TRUE(run(box, value, [&](TfrmInput &b) {
        title = b.windowTitle();
        prompt = b.lblPrompt->text();
        selectedAll = b.edtInput->hasFocus() && b.edtInput->selectedText() == QStringLiteral("alt");
        QTest::keyClicks(b.edtInput, QStringLiteral("Anna"));
        b.btn2->click();
    }));
    EXPECT_EQ(QStringLiteral("Anna"), value);
    EXPECT_EQ(QStringLiteral("Ausleiher"), title);
    EXPECT_EQ(QStringLiteral("Name des Ausleihers:"), prompt);
    EXPECT_TRUE(selectedAll);
}

// Return in the edit closes the box as OK, so "Ben" is written back.
TEST(InputBoxTest, EnterPressesOk)
{
    TfrmInput box;
    QString value;
    EXPECT_TRUE(run(box, value, [](TfrmInput &b) {
        QTest::keyClicks(b.edtInput, QStringLiteral("Ben"));
        QTest::keyClick(b.edtInput, Qt::Key_Return);
    }));
    EXPECT_EQ(QStringLiteral("Ben"), value);
}

TEST(InputBoxTest, EmptyValueShowsEmptyFocusedEditAndOkGivesEmpty)
{
    TfrmInput box;
    QString value;
    bool emptyAndFocused = false;
    EXPECT_TRUE(run(box, value, [&](TfrmInput &b) {
        emptyAndFocused = b.edtInput->text().isEmpty() && b.edtInput->hasFocus();
        b.btn2->click();
    }));
    EXPECT_TRUE(value.isEmpty());
    EXPECT_TRUE(emptyAndFocused);
}

TEST(InputBoxTest, CancelAndCloseBoxLeaveTheValue)
{
    TfrmInput box;
    // The same box is run once per closer. Each run types "x" and then cancels or closes, and
    // "bleibt" must survive both.
    const std::function<void(TfrmInput &)> closers[] = {
        [](TfrmInput &b) { QTest::keyClicks(b.edtInput, QStringLiteral("x")); b.btn1->click(); },
        [](TfrmInput &b) { QTest::keyClicks(b.edtInput, QStringLiteral("x")); b.close(); },
    };
    for (const auto &close : closers) {
        QString value = QStringLiteral("bleibt");
        EXPECT_FALSE(run(box, value, close));
        EXPECT_EQ(QStringLiteral("bleibt"), value);
    }
}

// Escape leaves the box open: a check 20 ms later still sees it visible, and only then does OK
// close it with true.
TEST(InputBoxTest, EscapeDoesNothing)
{
    TfrmInput box;
    QString value = QStringLiteral("a");
    bool openAfterEscape = false;
    EXPECT_TRUE(run(box, value, [&](TfrmInput &b) {
        QTest::keyClick(b.edtInput, Qt::Key_Escape);
        QTimer::singleShot(20, &b, [&] {
            openAfterEscape = b.isVisible();
            b.btn2->click();
        });
    }));
    EXPECT_TRUE(openAfterEscape);
}

// Unlike the about box, showing this box keeps the caller's wait cursor instead of switching to
// the arrow.
TEST(InputBoxTest, ShowLeavesTheCursorAlone)
{
    TfrmInput box;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString value;
    Qt::CursorShape during = Qt::ArrowCursor;
    run(box, value, [&](TfrmInput &b) {
        during = QApplication::overrideCursor()->shape();
        b.btn1->click();
    });
    QApplication::restoreOverrideCursor();
    EXPECT_EQ(Qt::WaitCursor, during);
}

// The minimum and maximum sizes are equal, so the box cannot be resized, and it is at least 265 x
// 100. btn3 is hidden, and neither btn1 nor btn2 has Cancel set.
TEST(InputBoxTest, FixedSizeBox)
{
    TfrmInput box;
    EXPECT_EQ(box.minimumSize(), box.maximumSize());
    EXPECT_GE(box.width(), 265);
    EXPECT_GE(box.height(), 100);
    EXPECT_FALSE(box.btn3->isVisibleTo(&box));
    EXPECT_FALSE(box.btn1->Cancel());
    EXPECT_FALSE(box.btn2->Cancel());
}

} // namespace
