/*
 * Tests TBaseDlg through two subclasses: HookDlg logs each settings and show hook it is given, and
 * FocusDlg decides where the focus starts. runWith opens a dialog modally and runs a test action
 * from a zero timer, so the action sees the dialog already shown. The tests check the frame and
 * button layout, the order of RestoreSettings, BeforeShowDialog and StoreSettings, and every way
 * of closing. They also cover Enter and Escape, the focus and Tab order, the override cursor, an
 * exception thrown from BeforeShowDialog, centring over the owner or main window, and the hint
 * line.
 */
#include "kit/TBaseDlg.h"
#include "kit/TCorelButton.h"
#include "kit/TZubAutoHintLabel.h"
#include "kit/ZubCommon.h"

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace {

// Appends each hook's name to calls so tests can compare the order. maximised makes
// RestoreSettings maximise the window, and failOnShow makes BeforeShowDialog throw.
class HookDlg : public TBaseDlg
{
public:
    explicit HookDlg(QWidget *owner = nullptr, bool maximised = false, bool failOnShow = false)
        : TBaseDlg(owner), m_maximised(maximised), m_failOnShow(failOnShow)
    {
        auto *lay = new QVBoxLayout(ClientArea());
        edit = new QLineEdit(ClientArea());
        lay->addWidget(edit);
        // btn1 closes with mrCancel and btn2 with mrOk; btn3 is hidden, and only the layout test
        // shows it again.
        btn1->SetCaption(QStringLiteral("Abbrechen"));
        btn1->SetModalResult(mrCancel);
        btn2->SetCaption(QStringLiteral("OK"));
        btn2->SetModalResult(mrOk);
        btn3->hide();
        // Right after construction calls already holds "Restore". A base constructor cannot reach
        // this override, so the call is expected to come from Created().
        Created();
    }

    QStringList calls;
    QLineEdit *edit = nullptr;

protected:
    void RestoreSettings() override
    {
        calls << QStringLiteral("Restore");
        // The window state is set before the dialog is shown, so CentredOverOwner already reports
        // false and isMaximized holds once it is open.
        if (m_maximised)
            setWindowState(Qt::WindowMaximized);
    }
    void BeforeShowDialog() override
    {
        calls << QStringLiteral("BeforeShow");
        // Throwing here exercises how FormShow, exec and show deal with a hook that fails.
        if (m_failOnShow)
            throw std::runtime_error("Liste fehlt");
    }
    void StoreSettings() override { calls << QStringLiteral("Store"); }

private:
    bool m_maximised;
    bool m_failOnShow;
};

// Runs the dialog modally and does `act` once it is up.
int runWith(QDialog &dlg, const std::function<void()> &act)
{
    // A zero timer fires only once exec is running its event loop, so act runs on a shown dialog.
    // Using dlg as the context drops the timer if the dialog is gone first.
    QTimer::singleShot(0, &dlg, [&dlg, act] {
        dlg.activateWindow();
        act();
    });
    // Returns exec's result, which the tests compare against the modal result codes such as mrOk.
    return dlg.exec();
}

void pressKey(QWidget *w, int key)
{
    QTest::keyClick(w, static_cast<Qt::Key>(key));
}

TEST(BaseDlgTest, FrameOfTheDialog)
{
    HookDlg dlg;
    // HookDlg never sets a title, so "basedlg" must come from TBaseDlg itself.
    EXPECT_EQ(QStringLiteral("basedlg"), dlg.windowTitle());
    EXPECT_TRUE(dlg.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(dlg.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(dlg.windowFlags() & Qt::WindowMaximizeButtonHint);
    dlg.btn3->show();
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    // btn3 leftmost, btn1 rightmost, all in the bottom right corner
    EXPECT_LT(dlg.btn3->x(), dlg.btn2->x());
    EXPECT_LT(dlg.btn2->x(), dlg.btn1->x());
    // right()+1 is the first column past the button. With a 400 px wide dialog, btn1 must end
    // before column 397, leaving a 3 px margin, and the bottom edge has the same margin.
    EXPECT_EQ(dlg.width() - 3, dlg.btn1->geometry().right() + 1);
    EXPECT_EQ(dlg.height() - 3, dlg.btn1->geometry().bottom() + 1);
    EXPECT_EQ(QSize(75, 25), dlg.btn2->size()); // "OK"; a long caption widens its button
    EXPECT_LT(dlg.Bevel1->y(), dlg.btn1->y());
    EXPECT_EQ(16, dlg.ZubAutoHintLabel1->height());
    // The 16 px hint label must end 3 px above the dialog's bottom edge, below the bevel and the
    // buttons.
    EXPECT_EQ(dlg.height(), dlg.ZubAutoHintLabel1->geometry().bottom() + 1 + 3);
    dlg.reject();
}

TEST(BaseDlgTest, HooksRunOnCreateShowAndClose)
{
    HookDlg dlg;
    EXPECT_EQ(QStringList{QStringLiteral("Restore")}, dlg.calls);
    const int result = runWith(dlg, [&] { dlg.btn2->click(); });
    EXPECT_EQ(mrOk, result);
    // Restore comes from construction, BeforeShow from opening and Store from closing, in that
    // order.
    EXPECT_EQ((QStringList{QStringLiteral("Restore"), QStringLiteral("BeforeShow"), QStringLiteral("Store")}),
              dlg.calls);
}

TEST(BaseDlgTest, SettingsStoredWhateverClosesTheDialog)
{
    struct Case {
        const char *name;
        std::function<void(HookDlg &)> close;
        int result;
    };
    // Each case closes a fresh dialog in a different way. All of them must end with exactly one
    // Store as the third hook; the close box counts as mrCancel.
    const Case cases[] = {
        {"OK button", [](HookDlg &d) { d.btn2->click(); }, mrOk},
        {"cancel button", [](HookDlg &d) { d.btn1->click(); }, mrCancel},
        {"close box", [](HookDlg &d) { d.close(); }, mrCancel},
        {"Escape on the cancel button", [](HookDlg &d) { d.btn1->SetCancel(true); pressKey(d.edit, Qt::Key_Escape); },
         mrCancel},
        {"Enter on the default button", [](HookDlg &d) { d.btn2->SetDefault(true); pressKey(d.edit, Qt::Key_Return); },
         mrOk},
        {"modal result set by code", [](HookDlg &d) { d.SetModalResult(mrAbort); }, mrAbort},
    };
    for (const Case &c : cases) {
        HookDlg dlg;
        const int result = runWith(dlg, [&] { c.close(dlg); });
        EXPECT_EQ(c.result, result) << c.name;
        // value(2) yields an empty string when fewer than three hooks ran, so a missing Store
        // fails the check instead of reading past the list.
        EXPECT_EQ(QStringLiteral("Store"), dlg.calls.value(2)) << c.name;
        EXPECT_EQ(3, dlg.calls.size()) << c.name;
    }
}

TEST(BaseDlgTest, EscapeWithoutCancelButtonDoesNothing)
{
    HookDlg dlg;
    bool stillOpen = false;
    const int result = runWith(dlg, [&] {
        pressKey(dlg.edit, Qt::Key_Escape);
        // The 20 ms timer gives the Escape key time to take effect. The dialog is then checked for
        // still being open, and btn2 closes it so exec returns.
        QTimer::singleShot(20, &dlg, [&] {
            stillOpen = dlg.isVisible();
            dlg.btn2->click();
        });
    });
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(mrOk, result);
}

TEST(BaseDlgTest, EnterPressesOnlyTheDefaultOrTheFocusedButton)
{
    // Without a default button Enter in an edit presses nothing.
    {
        HookDlg dlg;
        bool stillOpen = false;
        const int result = runWith(dlg, [&] {
            dlg.edit->setFocus();
            pressKey(dlg.edit, Qt::Key_Return);
            pressKey(dlg.edit, Qt::Key_Enter);
            QTimer::singleShot(20, &dlg, [&] {
                stillOpen = dlg.isVisible();
                dlg.btn2->click();
            });
        });
        EXPECT_TRUE(stillOpen);
        EXPECT_EQ(mrOk, result);
        // The dialog must not pick a default button of its own when the subclass set none.
        EXPECT_FALSE(dlg.btn1->isDefault());
        EXPECT_FALSE(dlg.btn2->isDefault());
    }
    // Enter on a button with the focus presses that button, also when
    // another one is the default button.
    {
        HookDlg dlg;
        const int result = runWith(dlg, [&] {
            // btn2 is made default after opening. Enter on the focused btn1 must still press btn1,
            // so the result is mrCancel.
            dlg.btn2->SetDefault(true);
            dlg.btn1->setFocus();
            pressKey(dlg.btn1, Qt::Key_Return);
        });
        EXPECT_EQ(mrCancel, result);
    }
}

// A dialog with two edits of its own and all three buttons; where it puts
// the focus itself is up to the case.
class FocusDlg : public TBaseDlg
{
public:
    // Chooses whether `second` gets the focus: never, in the constructor before Created(), or in
    // BeforeShowDialog.
    enum class Own { None, InConstructor, OnShow };
    explicit FocusDlg(Own own) : m_own(own)
    {
        auto *lay = new QVBoxLayout(ClientArea());
        first = new QLineEdit(ClientArea());
        second = new QLineEdit(ClientArea());
        lay->addWidget(first);
        lay->addWidget(second);
        btn3->SetCaption(QStringLiteral("Hilfe"));
        btn2->SetCaption(QStringLiteral("OK"));
        btn2->SetModalResult(mrOk);
        // btn3 ("Hilfe") comes first among the buttons in the Tab order, but btn2 is the default.
        btn2->SetDefault(true);
        btn1->SetCaption(QStringLiteral("Abbrechen"));
        btn1->SetModalResult(mrCancel);
        if (m_own == Own::InConstructor)
            second->setFocus();
        Created();
    }
    QLineEdit *first = nullptr;
    QLineEdit *second = nullptr;

protected:
    void BeforeShowDialog() override
    {
        if (m_own == Own::OnShow)
            second->setFocus();
    }

private:
    Own m_own;
};

// The widgets Tab visits, starting behind from.
QList<QWidget *> tabChain(QWidget *from, int count)
{
    QList<QWidget *> out;
    // Follows nextInFocusChain from the widget after `from`. It keeps only widgets that accept Tab
    // focus and are visible within from's window, and stops at count entries or at a null link.
    for (QWidget *w = from->nextInFocusChain(); w && out.size() < count; w = w->nextInFocusChain())
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(from->window()))
            out << w;
    return out;
}

TEST(BaseDlgTest, OpensOnItsFirstControlWithTheButtonsLastInTheTabOrder)
{
    struct Case {
        const char *name;
        FocusDlg::Own own;
        bool secondFocused;
    };
    const Case cases[] = {
        {"focus left to the frame", FocusDlg::Own::None, false},
        {"focus set in the constructor", FocusDlg::Own::InConstructor, true},
        {"focus set when shown", FocusDlg::Own::OnShow, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FocusDlg dlg(c.own);
        QWidget *focus = nullptr;
        QList<QWidget *> chain;
        runWith(dlg, [&] {
            // focus stays null if the window never becomes active, which then fails the comparison
            // below.
            if (QTest::qWaitForWindowActive(&dlg))
                focus = QApplication::focusWidget();
            chain = tabChain(&dlg, 6);
            dlg.btn1->click();
        });
        EXPECT_EQ(c.secondFocused ? dlg.second : dlg.first, focus);
        // The sixth entry is first again, proving the chain wraps around: both edits, then btn3,
        // btn2 and btn1.
        const QList<QWidget *> expected{dlg.first, dlg.second, dlg.btn3, dlg.btn2, dlg.btn1, dlg.first};
        EXPECT_EQ(expected, chain);
        // the default button stays the one the dialog chose
        EXPECT_TRUE(dlg.btn2->isDefault());
        EXPECT_FALSE(dlg.btn3->isDefault());
    }
}

TEST(BaseDlgTest, EnterInTheFirstControlPressesTheDefaultButtonNotHilfe)
{
    FocusDlg dlg(FocusDlg::Own::None);
    QWidget *focus = nullptr;
    const int result = runWith(dlg, [&] {
        if (QTest::qWaitForWindowActive(&dlg))
            focus = QApplication::focusWidget();
        // btn2 is the default. Enter in the first edit must press btn2, not btn3, which follows
        // the edits directly in the Tab order.
        pressKey(dlg.first, Qt::Key_Return);
        // the window closes once the key has been handled; if it did not,
        // close it the other way
        QTimer::singleShot(20, &dlg, [&] {
            if (dlg.isVisible())
                dlg.btn1->click();
        });
    });
    EXPECT_EQ(dlg.first, focus);
    EXPECT_EQ(mrOk, result);
}

TEST(BaseDlgTest, ShownAgainItKeepsTheOrderAndTheLastFocus)
{
    FocusDlg dlg(FocusDlg::Own::None);
    // The first run leaves the focus on `second`, and the second run must reopen on it, not on
    // `first`.
    runWith(dlg, [&] {
        dlg.second->setFocus();
        dlg.btn1->click();
    });
    QWidget *focus = nullptr;
    QList<QWidget *> chain;
    runWith(dlg, [&] {
        if (QTest::qWaitForWindowActive(&dlg))
            focus = QApplication::focusWidget();
        chain = tabChain(&dlg, 5);
        dlg.btn1->click();
    });
    // the dialog comes back to the control it was left on
    EXPECT_EQ(dlg.second, focus);
    EXPECT_EQ((QList<QWidget *>{dlg.first, dlg.second, dlg.btn3, dlg.btn2, dlg.btn1}), chain);
}

TEST(BaseDlgTest, CursorComesBackAfterShow)
{
    // Only one override cursor is pushed. After a single restore the stack must be empty, so the
    // dialog has to replace the wait cursor with the arrow rather than push a new one on top.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    HookDlg dlg;
    runWith(dlg, [&] { dlg.btn1->click(); });
    ASSERT_NE(nullptr, QApplication::overrideCursor());
    EXPECT_EQ(Qt::ArrowCursor, QApplication::overrideCursor()->shape());
    QApplication::restoreOverrideCursor();
    EXPECT_EQ(nullptr, QApplication::overrideCursor());
}

TEST(BaseDlgTest, FailingShowStillResetsTheCursorAndReachesTheCaller)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    {
        HookDlg dlg(nullptr, false, true);
        // FormShow is called directly. The hook's exception must reach the caller, yet the cursor
        // must already be the arrow.
        EXPECT_THROW(dlg.FormShow(), std::runtime_error);
        EXPECT_EQ(Qt::ArrowCursor, QApplication::overrideCursor()->shape());
    }
    // Sets the wait cursor again without pushing, so the one restore at the end still empties the
    // stack.
    QApplication::changeOverrideCursor(Qt::WaitCursor);
    {
        HookDlg dlg(nullptr, false, true);
        bool thrown = false;
        try {
            // The exception from BeforeShowDialog must come out of exec and leave the dialog
            // hidden.
            dlg.exec();
        } catch (const std::runtime_error &e) {
            thrown = true;
            EXPECT_STREQ("Liste fehlt", e.what());
        }
        EXPECT_TRUE(thrown);
        EXPECT_FALSE(dlg.isVisible());
        EXPECT_EQ(Qt::ArrowCursor, QApplication::overrideCursor()->shape());
        // the dialog never really opened: nothing to store
        EXPECT_EQ((QStringList{QStringLiteral("Restore"), QStringLiteral("BeforeShow")}), dlg.calls);
    }
    QApplication::restoreOverrideCursor();
}

TEST(BaseDlgTest, FailingShowWithoutExecClosesTheDialogAgain)
{
    HookDlg dlg(nullptr, false, true);
    // Without exec the exception must not escape show(). The dialog is instead expected to close
    // itself within 500 ms.
    EXPECT_NO_THROW(dlg.show());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dlg.isVisible(); }, 500));
    EXPECT_EQ((QStringList{QStringLiteral("Restore"), QStringLiteral("BeforeShow")}), dlg.calls);
}

TEST(BaseDlgTest, CentredOverItsOwner)
{
    QWidget owner;
    owner.setGeometry(200, 150, 700, 500);
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    HookDlg dlg(&owner);
    dlg.resize(300, 120);
    // Expected to be true before showing, since the dialog is not maximised.
    EXPECT_TRUE(dlg.CentredOverOwner());
    QPoint centre;
    runWith(dlg, [&] {
        // The centre is read while the dialog is open. The check below allows 2 px of rounding
        // between the two frame centres.
        centre = dlg.frameGeometry().center();
        dlg.btn1->click();
    });
    EXPECT_LE((centre - owner.frameGeometry().center()).manhattanLength(), 2);
}

TEST(BaseDlgTest, WithoutOwnerCentredOverTheMainWindow)
{
    QMainWindow main;
    main.setGeometry(40, 60, 500, 400);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    // There is no owner, so the shown QMainWindow is the reference for centring.
    HookDlg dlg;
    dlg.resize(200, 100);
    QPoint centre;
    runWith(dlg, [&] {
        centre = dlg.frameGeometry().center();
        dlg.btn1->click();
    });
    EXPECT_LE((centre - main.frameGeometry().center()).manhattanLength(), 2);
}

TEST(BaseDlgTest, MaximisedDialogIsNotCentred)
{
    QWidget owner;
    owner.setGeometry(200, 150, 300, 200);
    HookDlg dlg(&owner, true);
    EXPECT_FALSE(dlg.CentredOverOwner());
    bool maximised = false;
    runWith(dlg, [&] {
        maximised = dlg.isMaximized();
        dlg.btn1->click();
    });
    EXPECT_TRUE(maximised);
}

TEST(BaseDlgTest, HintLineShowsTheLongHint)
{
    HookDlg dlg;
    // The hint holds two parts split by a bar, and the hint label is expected to show the part
    // after the bar.
    SetHint(dlg.edit, QStringLiteral("Titel|Der Titel des Films"));
    runWith(dlg, [&] {
        // A synthetic enter event on the edit, with local and global positions, stands in for the
        // mouse entering it.
        QEnterEvent e(QPointF(1, 1), QPointF(1, 1), dlg.edit->mapToGlobal(QPointF(1, 1)));
        QApplication::sendEvent(dlg.edit, &e);
        dlg.btn1->click();
    });
    EXPECT_EQ(QStringLiteral("Der Titel des Films"), dlg.ZubAutoHintLabel1->text());
}

} // namespace
