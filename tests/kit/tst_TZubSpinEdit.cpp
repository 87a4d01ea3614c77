/*
 * Tests a numeric spin edit made of an inner edit and up and down buttons. The tests cover its
 * defaults, how SetValue, SetText, typing, arrow keys and button clicks are held to Min..Max, when
 * empty text is allowed, and how often OnChange fires. The fixture records the shown text at every
 * OnChange report and checks that the sender is the fixture's own control. This lets tests check
 * both how many reports come and what text each one saw.
 */
#include "kit/TZubEdit.h"
#include "kit/TZubSpinEdit.h"

#include <QApplication>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

class SpinEditTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        spin.OnChange = [this](TZubSpinEdit *sender) {
            EXPECT_EQ(&spin, sender);
            changes << spin.Text();
        };
    }

    // The cursor first moves to the end without selecting, so keys append: typing "2" after "1"
    // gives "12", which is above a max of 9.
    void type(const QString &keys)
    {
        spin.Edit()->end(false);
        QTest::keyClicks(spin.Edit(), keys);
    }

    TZubSpinEdit spin;
    QStringList changes;
};

// By default the range is 0..9999 and the empty value is -1, but empty text is not allowed. The
// text starts as "0", there is no tab stop, the text is right-justified and the size is 121 x 21.
TEST_F(SpinEditTest, Defaults)
{
    EXPECT_EQ(0, spin.Min());
    EXPECT_EQ(9999, spin.Max());
    EXPECT_EQ(-1, spin.EmptyValue());
    EXPECT_FALSE(spin.AllowEmpty());
    EXPECT_EQ(QStringLiteral("0"), spin.Text());
    EXPECT_EQ(0, spin.Value());
    EXPECT_FALSE(spin.TabStop());
    EXPECT_EQ(TZubEdit::taRightJustify, spin.Edit()->Alignment());
    EXPECT_TRUE(spin.Edit()->alignment() & Qt::AlignRight);
    EXPECT_EQ(QSize(121, 21), spin.size());
}

// Out-of-range text such as "12" and non-digits such as "1x" are reverted to "1" right away.
TEST_F(SpinEditTest, TypingOutOfRangeIsUndoneAtOnce)
{
    spin.SetMin(1);
    spin.SetMax(9);
    spin.SetValue(1);
    changes.clear();
    type(QStringLiteral("2"));
    EXPECT_EQ(QStringLiteral("1"), spin.Text());
    EXPECT_EQ(1, spin.Value());
    type(QStringLiteral("x"));
    EXPECT_EQ(QStringLiteral("1"), spin.Text());
    // every report comes with the text already corrected
    for (const QString &t : changes)
        EXPECT_EQ(QStringLiteral("1"), t);
}

// SetValue clamps rather than rejects: 20 becomes 9 and -5 becomes 1.
TEST_F(SpinEditTest, ValueIsHeldWithinTheRange)
{
    spin.SetMin(1);
    spin.SetMax(9);
    spin.SetValue(20);
    EXPECT_EQ(QStringLiteral("9"), spin.Text());
    EXPECT_EQ(9, spin.Value());
    spin.SetValue(-5);
    EXPECT_EQ(QStringLiteral("1"), spin.Text());
    EXPECT_EQ(1, spin.Value());
}

// Unlike SetValue, SetText rejects out-of-range or non-numeric text and keeps the previous text.
// "05" is taken as "5". Empty text and "-3" then keep "5", since empty is not allowed and -3 is
// below 1.
TEST_F(SpinEditTest, WritingTextTakesOnlyNumbersInRange)
{
    spin.SetMin(1);
    spin.SetMax(9);
    spin.SetValue(4);
    struct Case {
        const char *written;
        const char *shown;
    } const cases[] = {
        {"0", "4"}, {"10", "4"}, {"abc", "4"}, {"7", "7"}, {"05", "5"}, {"", "5"}, {"-3", "5"},
    };
    for (const Case &c : cases) {
        spin.SetText(QString::fromLatin1(c.written));
        EXPECT_EQ(QString::fromLatin1(c.shown), spin.Text()) << "written " << c.written;
    }
    EXPECT_EQ(5, spin.Value());
}

// With AllowEmpty set, empty text reads as EmptyValue, and SetValue(EmptyValue) shows empty text.
// 30 is accepted because the default max is 9999.
TEST_F(SpinEditTest, EmptyTextWhenAllowed)
{
    spin.SetAllowEmpty(true);
    spin.SetEmptyValue(-1);
    spin.SetValue(12);
    changes.clear();
    spin.SetText(QString());
    EXPECT_EQ(QString(), spin.Text());
    EXPECT_EQ(-1, spin.Value());
    EXPECT_TRUE(changes.isEmpty()); // emptying reports no change

    spin.SetValue(30);
    EXPECT_EQ(QStringLiteral("30"), spin.Text());
    EXPECT_EQ(QStringList{QStringLiteral("30")}, changes);
    spin.SetValue(-1);
    EXPECT_EQ(QString(), spin.Text());
    EXPECT_EQ(-1, spin.Value());
}

// Clearing the inner edit directly is undone and restores "12", because empty text is not allowed
// by default.
TEST_F(SpinEditTest, EmptyingIsUndoneWhenNotAllowed)
{
    spin.SetValue(12);
    spin.Edit()->clear();
    EXPECT_EQ(QStringLiteral("12"), spin.Text());
    EXPECT_EQ(12, spin.Value());
}

// Setting the same value twice reports once, so two SetValue(5) calls and one SetText("8") give
// only "5" and "8".
TEST_F(SpinEditTest, ChangeReportedOncePerChange)
{
    spin.SetValue(5);
    spin.SetValue(5);
    spin.SetText(QStringLiteral("8"));
    EXPECT_EQ((QStringList{QStringLiteral("5"), QStringLiteral("8")}), changes);
}

// Steps stop at the ends: a second up from 3 stays 3, and three downs from 3 stop at 1.
TEST_F(SpinEditTest, ArrowsAndKeysStepWithinTheRange)
{
    spin.SetMin(1);
    spin.SetMax(3);
    spin.SetValue(2);
    spin.UpButton()->click();
    EXPECT_EQ(3, spin.Value());
    spin.UpButton()->click();
    EXPECT_EQ(3, spin.Value());
    QTest::keyClick(spin.Edit(), Qt::Key_Down);
    QTest::keyClick(spin.Edit(), Qt::Key_Down);
    QTest::keyClick(spin.Edit(), Qt::Key_Down);
    EXPECT_EQ(QStringLiteral("1"), spin.Text());
    QTest::keyClick(spin.Edit(), Qt::Key_Up);
    EXPECT_EQ(2, spin.Value());
    spin.DownButton()->click();
    EXPECT_EQ(1, spin.Value());
    EXPECT_EQ(QStringLiteral("1"), changes.last());
}

// Pressing the up arrow moves the focus into the inner edit and steps from 0 to 1. Because spin is
// a fixture member, it is detached at the end so the window's destructor does not delete it.
TEST_F(SpinEditTest, PressOnArrowsFocusesTheEdit)
{
    QWidget window;
    QLineEdit other(&window);
    spin.setParent(&window);
    spin.move(0, 40);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    other.setFocus();
    QTest::mousePress(spin.UpButton(), Qt::LeftButton);
    QTest::mouseRelease(spin.UpButton(), Qt::LeftButton);
    EXPECT_TRUE(spin.Edit()->hasFocus());
    EXPECT_EQ(1, spin.Value());
    spin.setParent(nullptr);
}

// Tab stop and enabled state set on the control reach its inner edit and buttons.
TEST_F(SpinEditTest, TabStopAndEnabledReachTheInnerControls)
{
    spin.SetTabStop(true);
    EXPECT_TRUE(spin.TabStop());
    EXPECT_TRUE(spin.Edit()->focusPolicy() & Qt::TabFocus);
    spin.setEnabled(false);
    EXPECT_FALSE(spin.Edit()->isEnabled());
    EXPECT_FALSE(spin.UpButton()->isEnabled());
}

// Each alignment value maps to the matching Qt horizontal alignment flag, and the getter returns
// the last value set.
TEST(ZubEditTest, AlignmentProperty)
{
    TZubEdit edit;
    edit.SetAlignment(TZubEdit::taCenter);
    EXPECT_TRUE(edit.alignment() & Qt::AlignHCenter);
    edit.SetAlignment(TZubEdit::taLeftJustify);
    EXPECT_TRUE(edit.alignment() & Qt::AlignLeft);
    EXPECT_EQ(TZubEdit::taLeftJustify, edit.Alignment());
}

} // namespace
