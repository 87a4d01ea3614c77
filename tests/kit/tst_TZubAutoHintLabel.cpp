/*
 * Tests how a hint text of the form "short|long" is split into a tooltip and a long part, and
 * checks a label that shows the long hint of whichever control the mouse enters. The fixture shows
 * a dialog with one edit that has a hint, one without, and the label. The helpers send enter and
 * leave events straight to a widget, so no real mouse is needed. Each test then reads the label's
 * text right after the events.
 */
#include "kit/TZubAutoHintLabel.h"
#include "kit/ZubCommon.h"

#include <QApplication>
#include <QDialog>
#include <QEnterEvent>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// The enter event is placed at local point (1,1) with its matching global position and sent
// synchronously, so the label has already reacted when sendEvent returns.
void enter(QWidget *w)
{
    QEnterEvent e(QPointF(1, 1), QPointF(1, 1), w->mapToGlobal(QPointF(1, 1)));
    QApplication::sendEvent(w, &e);
}

void leave(QWidget *w)
{
    QEvent e(QEvent::Leave);
    QApplication::sendEvent(w, &e);
}

// Only the first bar splits: "Kurz|Lang|er" gives "Kurz" and "Lang|er". Text without a bar serves
// as both parts, and a trailing bar leaves the long part empty.
TEST(HintTest, SplitsTooltipAndLongPart)
{
    EXPECT_EQ(QStringLiteral("Kurz"), GetShortHint(QStringLiteral("Kurz|Lang|er")));
    EXPECT_EQ(QStringLiteral("Lang|er"), GetLongHint(QStringLiteral("Kurz|Lang|er")));
    EXPECT_EQ(QStringLiteral("Ganz"), GetShortHint(QStringLiteral("Ganz")));
    EXPECT_EQ(QStringLiteral("Ganz"), GetLongHint(QStringLiteral("Ganz")));
    EXPECT_EQ(QString(), GetLongHint(QStringLiteral("Nur Tip|")));

    QLineEdit edit;
    SetHint(&edit, QStringLiteral("Ordner wählen|Wählt den Ordner der Cover"));
    EXPECT_EQ(QStringLiteral("Ordner wählen"), edit.toolTip());
    EXPECT_EQ(QStringLiteral("Wählt den Ordner der Cover"), edit.statusTip());
}

class AutoHintLabelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto *lay = new QVBoxLayout(&dlg);
        withHint = new QLineEdit(&dlg);
        withoutHint = new QLineEdit(&dlg);
        label = new TZubAutoHintLabel(&dlg);
        lay->addWidget(withHint);
        lay->addWidget(withoutHint);
        lay->addWidget(label);
        SetHint(withHint, QStringLiteral("Tip|Die lange Erklärung"));
        dlg.show();
        // Waiting for exposure makes sure the widgets are placed on screen, which mapToGlobal in
        // enter depends on.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    }

    QDialog dlg;
    QLineEdit *withHint = nullptr;
    QLineEdit *withoutHint = nullptr;
    TZubAutoHintLabel *label = nullptr;
};

// Entering a control without a hint empties the label instead of keeping the previous hint.
TEST_F(AutoHintLabelTest, ShowsLongHintAndClearsOverControlWithoutHint)
{
    enter(withHint);
    EXPECT_EQ(QStringLiteral("Die lange Erklärung"), label->text());
    leave(withHint);
    enter(withoutHint);
    EXPECT_EQ(QString(), label->text());
}

// A disabled label ignores enter events, and a hidden one refuses ExecuteAction by returning
// false; in both cases "alt" stays.
TEST_F(AutoHintLabelTest, DisabledOrHiddenLabelKeepsItsCaption)
{
    label->setText(QStringLiteral("alt"));
    label->setEnabled(false);
    enter(withHint);
    EXPECT_EQ(QStringLiteral("alt"), label->text());
    label->setEnabled(true);
    label->hide();
    EXPECT_FALSE(label->ExecuteAction(QStringLiteral("neu")));
    EXPECT_EQ(QStringLiteral("alt"), label->text());
}

// After the label moves to another dialog, entering the edit of the old dialog leaves it empty,
// while hints in its new window reach it.
TEST_F(AutoHintLabelTest, FollowsTheLabelIntoAnotherWindow)
{
    QDialog other;
    auto *edit = new QLineEdit(&other);
    SetHint(edit, QStringLiteral("Neuer Hinweis"));
    label->setParent(&other);
    label->show();
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    enter(withHint);
    EXPECT_EQ(QString(), label->text());
    enter(edit);
    EXPECT_EQ(QStringLiteral("Neuer Hinweis"), label->text());
}

} // namespace
