/*
 * Tests the message box dialog in two ways: the pure layout computation for given text, icon and
 * button sizes, and the real box. For the real box it checks the geometry after PrepareMessage,
 * the caption table, button captions, the result Execute returns for each way of closing,
 * clipboard copying, and a file manager's save question sent through the box. Modal runs go
 * through `answer`, which queues a zero-delay timer so the action runs inside Execute's event loop
 * once the box is active. The fixture gives each test a fresh box, and several tests run Execute
 * on that one box more than once.
 */
#include "kit/TCorelButton.h"
#include "kit/TZubStringList.h"
#include "kit/TfrmMessage.h"
#include "kit/ZubCommon.h"

#include "core/TFileManager.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

using Buttons = QList<QVariant>;

// Runs Execute and does `act` with the box once it is shown.
int answer(TfrmMessage &box, const QString &text, int kind, const Buttons &buttons,
           const std::function<void(TfrmMessage &)> &act)
{
    // The zero-delay timer can only fire once Execute's modal loop is processing events, so `act`
    // always sees the box already shown; `act` is captured by value.
    QTimer::singleShot(0, &box, [&box, act] {
        box.activateWindow();
        // Key clicks go to the focus widget, which only means something once the box is the active
        // window; a failed wait is reported, but `act` still runs.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&box));
        act(box);
    });
    return box.Execute(text, kind, buttons);
}

// Sends the key to whichever widget holds focus, so default-button and shortcut handling run as
// for a real key press; with no focus widget the box itself gets the key.
void key(TfrmMessage &box, Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QWidget *target = QApplication::focusWidget();
    QTest::keyClick(target ? target : &box, k, mods);
}

TEST(MessageLayoutTest, ButtonRowsForZeroToFourButtons)
{
    // With a 200 x 13 text the client is 300 + 62 wide and 32 + 60 high. The button row is
    // centred: n buttons of 75 with 10 between them, so 2 buttons take 160 of 362 and start at
    // 101. An odd leftover rounds up, so 1 button (287 left over) starts at 144, and 0 buttons
    // leave the size unchanged.
    const QSize text(200, 13), icon(32, 32), button(75, 25);
    struct Case {
        int count;
        QList<int> lefts;
    } const cases[] = {
        {0, {}}, {1, {144}}, {2, {101, 186}}, {3, {59, 144, 229}}, {4, {16, 101, 186, 271}},
    };
    for (const Case &c : cases) {
        const TMessageLayout l = TfrmMessage::ComputeLayout(text, icon, c.count, button);
        EXPECT_EQ(QSize(362, 92), l.client) << c.count;
        EXPECT_EQ(57, l.buttonTop) << c.count;
        EXPECT_EQ(c.lefts, l.buttonLefts) << c.count;
    }
}

// Width is max(text width, 300) + 62, height is max(text height, 32) + 60, and the row top is 35
// above the bottom; for example, 301 x 40 gives 363 x 100 with the top at 65.
TEST(MessageLayoutTest, TextSizeDrivesTheClientArea)
{
    struct Case {
        QSize text;
        QSize client;
        int top;
    } const cases[] = {
        {{0, 0}, {362, 92}, 57},       // empty text: never below 300 + 30 + icon
        {{300, 13}, {362, 92}, 57},
        {{301, 40}, {363, 100}, 65},   // three lines: higher than the icon
        {{400, 80}, {462, 140}, 105},  // a wrapped text at its widest
        {{523, 13}, {585, 92}, 57},    // a single word wider than 400
    };
    for (const Case &c : cases) {
        const TMessageLayout l = TfrmMessage::ComputeLayout(c.text, QSize(32, 32), 2, QSize(75, 25));
        EXPECT_EQ(c.client, l.client) << c.text.width();
        EXPECT_EQ(c.top, l.buttonTop) << c.text.width();
        // The second of two buttons starts 5 pixels right of the centre, which is half of the
        // 10-pixel gap.
        EXPECT_EQ(c.client.width() / 2 + 5, l.buttonLefts.value(1));
    }
}

// The box lives for the whole test, so tests that call `answer` repeatedly rely on each Execute
// leaving it ready for the next.
class MessageBoxTest : public ::testing::Test
{
protected:
    TfrmMessage box;
};

TEST_F(MessageBoxTest, CaptionTable)
{
    const QStringList &c = box.Captions->Strings();
    // Four kind titles, indexed by kind, come first, followed by eleven button captions, so button
    // code n reads entry n + 4 (code 0 is "&Ja", code 3 is "&Abbrechen").
    ASSERT_EQ(15, c.size());
    EXPECT_EQ((QStringList{"Warnung", "Fehler", "Information", "Bestätigung"}), c.mid(0, 4));
    EXPECT_EQ((QStringList{"&Ja", "&Nein", "&OK", "&Abbrechen", "&Abbruch", "&Wiederholen", "&Ignorieren", "&Alle",
                           "Nein für alle", "Ja für alle", "&Hilfe"}),
              c.mid(4));
}

TEST_F(MessageBoxTest, ShortTextGivesTheMinimumBox)
{
    // PrepareMessage sizes and places everything without showing the box, so geometry can be
    // checked without a modal loop.
    box.PrepareMessage(QStringLiteral("Kurz."), QStringLiteral("Warnung"), {0, 1});
    const QSize text = TfrmMessage::MeasureText(QFontMetrics(box.font()), QStringLiteral("Kurz."));
    EXPECT_EQ(362, box.width());
    EXPECT_EQ(qMax(text.height(), 32) + 60, box.height());
    EXPECT_EQ(box.height() - 35, box.btn1->y());
    EXPECT_EQ(101, box.btn1->x());
    EXPECT_EQ(186, box.btn2->x());
    EXPECT_EQ(QRect(52, 10, text.width(), text.height()), box.TextLabel->geometry());
}

TEST_F(MessageBoxTest, LongTextWrapsAt400Pixels)
{
    const QString longText = QStringLiteral("Der Film konnte nicht gespeichert werden, weil die Datei von einem "
                                            "anderen Programm geöffnet ist. Schließen Sie das andere Programm und "
                                            "versuchen Sie es noch einmal, oder wählen Sie eine andere Datei.");
    // This text needs at least three lines at the 400-pixel wrap width, so the box grows in height
    // while its width stays within 462.
    box.PrepareMessage(longText, QStringLiteral("Fehler"), {2});
    const QSize text = TfrmMessage::MeasureText(QFontMetrics(box.font()), longText);
    EXPECT_LE(text.width(), 400);
    EXPECT_GT(text.height(), 3 * QFontMetrics(box.font()).height() - 1);
    EXPECT_LE(box.width(), 462);
    EXPECT_EQ(qMax(text.width(), 300) + 62, box.width());
    EXPECT_EQ(text.height() + 60, box.height());
    // A single button is centred: (width - 75) / 2 rounded up, which equals width / 2 - 37.
    EXPECT_EQ(box.width() / 2 - 37, box.btn1->x());
    EXPECT_EQ(box.height() - 35, box.btn1->y());
}

TEST_F(MessageBoxTest, SingleWordWiderThan400Widens)
{
    // A run of 120 W has no break point, so the measured text is wider than 400 and the box widens
    // past 462 instead of clipping it.
    const QString word = QString(120, QLatin1Char('W'));
    box.PrepareMessage(word, QStringLiteral("Warnung"), {2});
    const int wordWidth = QFontMetrics(box.font()).horizontalAdvance(word);
    ASSERT_GT(wordWidth, 400);
    EXPECT_EQ(TfrmMessage::MeasureText(QFontMetrics(box.font()), word).width() + 62, box.width());
    EXPECT_GT(box.width(), 462);
}

TEST_F(MessageBoxTest, ResultForEveryWayOfClosing)
{
    struct Case {
        const char *name;
        std::function<void(TfrmMessage &)> act;
        int result;
    };
    // A button's result is its 1-based position, not its code: the buttons here are {0, 1, 3}, so
    // the second (code 1) gives 2. Escape and the close box give 0, and Enter gives 1 through the
    // default first button.
    const Case cases[] = {
        {"first button", [](TfrmMessage &b) { b.btn1->click(); }, 1},
        {"second button", [](TfrmMessage &b) { b.btn2->click(); }, 2},
        {"third button", [](TfrmMessage &b) { b.btn3->click(); }, 3},
        {"Escape", [](TfrmMessage &b) { key(b, Qt::Key_Escape); }, 0},
        {"close box", [](TfrmMessage &b) { b.close(); }, 0},
        {"Enter", [](TfrmMessage &b) { key(b, Qt::Key_Return); }, 1},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.result, answer(box, QStringLiteral("Speichern?"), 3, {0, 1, 3}, c.act)) << c.name;
        // Every way of closing must hide the box, since the next case runs Execute on the same box
        // again.
        EXPECT_FALSE(box.isVisible()) << c.name;
    }
}

TEST_F(MessageBoxTest, EnterPressesTheFirstButtonWhichHasTheFocus)
{
    bool focused = false;
    EXPECT_EQ(1, answer(box, QStringLiteral("?"), 3, {0, 1}, [&](TfrmMessage &b) {
                  focused = b.btn1->hasFocus() && b.btn1->isDefault();
                  key(b, Qt::Key_Enter);
              }));
    EXPECT_TRUE(focused);
}

TEST_F(MessageBoxTest, NoButtonsCloseOnlyByEscapeOrCloseBox)
{
    bool anyShown = true;
    EXPECT_EQ(0, answer(box, QStringLiteral("Bitte warten"), 2, {}, [&](TfrmMessage &b) {
                  // With no buttons shown, Return must leave the box open; the Escape sent 10 ms
                  // later is what ends the run with 0.
                  anyShown = b.btn1->isVisible() || b.btn2->isVisible() || b.btn3->isVisible() || b.btn4->isVisible();
                  key(b, Qt::Key_Return);
                  QTimer::singleShot(10, &b, [&b] { key(b, Qt::Key_Escape); });
              }));
    EXPECT_FALSE(anyShown);
    EXPECT_EQ(0, answer(box, QStringLiteral("Bitte warten"), 2, {}, [](TfrmMessage &b) { b.close(); }));
}

TEST_F(MessageBoxTest, OnlyTheFirstFourSpecifiersCount)
{
    QStringList captions;
    // Five specifiers are given but only four buttons exist, so code 9 is dropped; the fourth
    // button carries code 8 and returns 4.
    EXPECT_EQ(4, answer(box, QStringLiteral("Wie weiter?"), 3, {0, 1, 7, 8, 9}, [&](TfrmMessage &b) {
                  captions = QStringList{b.btn1->text(), b.btn2->text(), b.btn3->text(), b.btn4->text()};
                  b.btn4->click();
              }));
    EXPECT_EQ((QStringList{"&Ja", "&Nein", "&Alle", "Nein für alle"}), captions);
}

TEST_F(MessageBoxTest, TextAndCodeMixed)
{
    QString left, right;
    bool thirdShown = true;
    // A string specifier is used as the caption as written, while an int code is looked up in the
    // table; with two specifiers the third button stays hidden, and order follows the list.
    EXPECT_EQ(2, answer(box, QStringLiteral("Überschreiben?"), 0, {QStringLiteral("&Überschreiben"), 3},
                        [&](TfrmMessage &b) {
                            left = b.btn1->text();
                            right = b.btn2->text();
                            thirdShown = b.btn3->isVisible();
                            b.btn2->click();
                        }));
    EXPECT_EQ(QStringLiteral("&Überschreiben"), left);
    EXPECT_EQ(QStringLiteral("&Abbrechen"), right);
    EXPECT_FALSE(thirdShown);
    EXPECT_LT(box.btn1->x(), box.btn2->x());
}

TEST_F(MessageBoxTest, TitleAndIconOfEachKind)
{
    const char *titles[] = {"Warnung", "Fehler", "Information", "Bestätigung"};
    for (int kind = 0; kind < 4; ++kind) {
        QString title;
        bool icon = false, checkBox = true;
        // Each kind 0 to 3 picks its title and shows a non-empty 32 x 32 icon; the check box stays
        // hidden for all of them.
        answer(box, QStringLiteral("Text"), kind, {2}, [&](TfrmMessage &b) {
            title = b.windowTitle();
            icon = b.Image1->isVisible() && !b.Image1->pixmap().isNull();
            checkBox = b.CheckBox1->isVisible();
            b.btn1->click();
        });
        EXPECT_EQ(QString::fromUtf8(titles[kind]), title);
        EXPECT_TRUE(icon) << kind;
        EXPECT_FALSE(checkBox) << kind;
        EXPECT_EQ(QSize(32, 32), box.Image1->size());
    }
}

TEST_F(MessageBoxTest, ClipboardText)
{
    // The copied text frames the title, the message and the button captions with rules of 27
    // dashes and CRLF. Each caption has its & removed and is followed by three spaces.
    const QString rule = QString(27, QLatin1Char('-')) + QStringLiteral("\r\n");
    const QString expected = rule + QStringLiteral("Bestätigung\r\n") + rule + QStringLiteral("Film löschen?\r\n") + rule
                             + QStringLiteral("Ja   Nein   \r\n") + rule;
    box.PrepareMessage(QStringLiteral("Film löschen?"), QStringLiteral("Bestätigung"), {0, 1});
    EXPECT_EQ(expected, box.GetClipboardText());
}

TEST_F(MessageBoxTest, CtrlCAndCtrlInsertCopyButCtrlShiftCDoesNot)
{
    QClipboard *clip = QGuiApplication::clipboard();
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        bool copies;
    } const cases[] = {
        {Qt::Key_C, Qt::ControlModifier, true},
        {Qt::Key_Insert, Qt::ControlModifier, true},
        {Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier, false},
        {Qt::Key_C, Qt::NoModifier, false},
    };
    for (const Case &c : cases) {
        // Seeding the clipboard with a known text shows whether the key press replaced it.
        clip->setText(QStringLiteral("vorher"));
        QString expected;
        answer(box, QStringLiteral("Datei fehlt"), 1, {2}, [&](TfrmMessage &b) {
            expected = b.GetClipboardText();
            key(b, c.key, c.mods);
            b.btn1->click();
        });
        EXPECT_EQ(c.copies ? expected : QStringLiteral("vorher"), clip->text()) << int(c.key) << " " << int(c.mods);
    }
}

TEST_F(MessageBoxTest, AmpersandInTheTextIsShownAsWritten)
{
    // The label uses plain text, so & is not turned into a mnemonic and <b> is not read as markup.
    box.PrepareMessage(QStringLiteral("Tom & Jerry <b>"), QStringLiteral("Information"), {2});
    EXPECT_EQ(QStringLiteral("Tom & Jerry <b>"), box.TextLabel->text());
    EXPECT_EQ(Qt::PlainText, box.TextLabel->textFormat());
}

TEST_F(MessageBoxTest, DocumentManagerAsksItsSaveQuestionThroughTheBox)
{
    // Routes the global message box to this fixture box; it is reset to nullptr at the end so no
    // later code reaches the destroyed box.
    SetFrmMessageBox(&box);
    TFileManager manager;
    manager.Prompt = QStringLiteral("Änderungen speichern?");
    manager.SetModified(true);
    QString title;
    QStringList captions;
    // CanClose asks its question modally, so the answer is queued beforehand. "No" (the second
    // button) lets a modified document close without saving, and "Cancel" (the third) refuses the
    // close.
    QTimer::singleShot(0, &box, [&] {
        title = box.windowTitle();
        captions = QStringList{box.btn1->text(), box.btn2->text(), box.btn3->text()};
        box.btn2->click();
    });
    EXPECT_TRUE(manager.CanClose());
    EXPECT_EQ(QStringLiteral("Bestätigung"), title);
    EXPECT_EQ((QStringList{"&Ja", "&Nein", "&Abbrechen"}), captions);

    QTimer::singleShot(0, &box, [&] { box.btn3->click(); });
    EXPECT_FALSE(manager.CanClose());
    SetFrmMessageBox(nullptr);
}

} // namespace
