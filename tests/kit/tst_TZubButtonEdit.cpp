/*
 * Tests an edit with a button beside it: change reports, focus moving to the edit before the click
 * handler runs, the button hint split between tooltip and hint label, and the button's size and
 * enabled state. The fixture shows and activates a dialog holding a plain edit, the button edit
 * and a hint label, so focus and hints behave as they would in a running window.
 */
#include "kit/TZubAutoHintLabel.h"
#include "kit/TZubButtonEdit.h"
#include "kit/ZubCommon.h"

#include <QApplication>
#include <QDialog>
#include <QEnterEvent>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

class ButtonEditTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto *lay = new QVBoxLayout(&dlg);
        other = new QLineEdit(&dlg);
        edit = new TZubButtonEdit(&dlg);
        hintLine = new TZubAutoHintLabel(&dlg);
        lay->addWidget(other);
        lay->addWidget(edit);
        lay->addWidget(hintLine);
        dlg.show();
        dlg.activateWindow();
        // The window must be active, because hasFocus is only true for widgets in the active
        // window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    }

    QDialog dlg;
    QLineEdit *other = nullptr;
    TZubButtonEdit *edit = nullptr;
    TZubAutoHintLabel *hintLine = nullptr;
};

// OnChange fires for SetText as well as for each typed key, and the sender's text is already
// updated. One SetText plus two keys gives three reports.
TEST_F(ButtonEditTest, ReportsEachTextChange)
{
    QStringList seen;
    edit->OnChange = [&](TZubButtonEdit *sender) { seen << sender->Text(); };
    edit->SetText(QStringLiteral("C:/Filme"));
    QTest::keyClicks(edit->Edit(), QStringLiteral("/x"));
    EXPECT_EQ((QStringList{QStringLiteral("C:/Filme"), QStringLiteral("C:/Filme/"), QStringLiteral("C:/Filme/x")}),
              seen);
}

// The handler sees the inner edit already focused. With the edit disabled, the click is still
// reported, but the focus stays on the other edit.
TEST_F(ButtonEditTest, ButtonClickComesAfterTheEditGotTheFocus)
{
    other->setFocus();
    bool focusedWhenClicked = false;
    int clicks = 0;
    edit->OnButtonClick = [&](TZubButtonEdit *) {
        ++clicks;
        focusedWhenClicked = edit->Edit()->hasFocus();
    };
    edit->Button()->click();
    EXPECT_EQ(1, clicks);
    EXPECT_TRUE(focusedWhenClicked);

    other->setFocus();
    edit->Edit()->setEnabled(false);
    edit->Button()->click();
    EXPECT_EQ(2, clicks);
    EXPECT_TRUE(other->hasFocus());
}

// The short part becomes the button's tooltip. Entering the button puts the long part into the
// dialog's hint label.
TEST_F(ButtonEditTest, ButtonHintSplitsIntoTooltipAndHintLine)
{
    edit->SetButtonHint(QStringLiteral("Durchsuchen|Wählt einen Ordner aus"));
    EXPECT_EQ(QStringLiteral("Durchsuchen"), edit->Button()->toolTip());
    QEnterEvent e(QPointF(1, 1), QPointF(1, 1), edit->Button()->mapToGlobal(QPointF(1, 1)));
    QApplication::sendEvent(edit->Button(), &e);
    EXPECT_EQ(QStringLiteral("Wählt einen Ordner aus"), hintLine->text());
}

// The button is 18 px wide and shows an arrow cursor, and autoRaise follows ThemesActive.
// Disabling the whole control disables both the edit and the button.
TEST_F(ButtonEditTest, ShapeAndEnabled)
{
    EXPECT_EQ(18, edit->Button()->width());
    EXPECT_EQ(Qt::ArrowCursor, edit->Button()->cursor().shape());
    EXPECT_EQ(ThemesActive(), edit->Button()->autoRaise());
    edit->setEnabled(false);
    EXPECT_FALSE(edit->Edit()->isEnabled());
    EXPECT_FALSE(edit->Button()->isEnabled());
}

} // namespace
