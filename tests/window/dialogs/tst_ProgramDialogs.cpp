/*
 * Drives the program-level dialogs through ProgramDialogs: the catalogue properties, the program
 * options and the info box. Each dialog runs modally, so every test first queues a callback with
 * whenShown and then calls the action, which blocks until the dialog closes. The callback finds
 * the active modal widget, can record the override cursor, then fills or clicks controls. The
 * fixture installs fresh settings and requires that no override cursor is set before or after each
 * test. Results are read from the movie list, the file manager's modified flag, the settings and a
 * toolbar.
 */
#include "core/TFileManager.h"
#include "core/TMovieList.h"
#include "core/TSettings.h"
#include "window/dialogs/ProgramDialogs.h"
#include "window/dialogs/TOptionsHost.h"
#include "window/dialogs/TfrmOptions.h"
#include "kit/TCorelButton.h"
#include "kit/TfrmInfo.h"
#include "kit/TfrmProperties.h"
#include "kit/ZubCommon.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QTimer>
#include <QToolBar>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace {

// Acts on the modal dialog of type D once it is up; records the cursor the
// user sees while it is shown.
template <class D>
void whenShown(const std::function<void(D &)> &act, Qt::CursorShape *cursorSeen = nullptr)
{
    // singleShot(0) runs from the event loop that the modal dialog starts, so the callback fires
    // only once the dialog is up and active.
    QTimer::singleShot(0, qApp, [act, cursorSeen] {
        auto *d = qobject_cast<D *>(QApplication::activeModalWidget());
        ASSERT_TRUE(d);
        if (cursorSeen)
            *cursorSeen = QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : Qt::ArrowCursor;
        act(*d);
    });
}

class ProgramDialogsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Every test starts from new default settings, and a wait cursor left behind by an earlier
        // test fails here.
        SetSettings(std::make_unique<TSettings>());
        ASSERT_EQ(nullptr, QApplication::overrideCursor());
    }
    void TearDown() override
    {
        EXPECT_EQ(nullptr, QApplication::overrideCursor()); // hourglass gone in every case
        SetSettings(nullptr);
    }
    TFileManager files;
    std::unique_ptr<TMovieList> list;
};

// Fills all owner fields and the multi-line description, then clicks the button chosen by the
// member pointer, so one helper serves both OK and Cancel.
void fillAndPress(TfrmProperties &d, TCorelButton *TfrmProperties::*button)
{
    d.edtOwnerName->setText(QStringLiteral("Jürgen"));
    d.edtOwnerEmail->setText(QStringLiteral("j@example.org"));
    d.edtOwnerICQ->setText(QStringLiteral("12345"));
    d.edtOwnerWebsite->setText(QStringLiteral("example.org"));
    d.memDescription->setPlainText(QStringLiteral("Zeile 1\nZeile 2"));
    (d.*button)->click();
}

TEST_F(ProgramDialogsTest, PropertiesWithoutCatalogueCreateOneOnOk)
{
    // seen starts as the wait cursor so the final check fails if the callback never recorded
    // anything.
    Qt::CursorShape seen = Qt::WaitCursor;
    whenShown<TfrmProperties>(
        [](TfrmProperties &d) {
            EXPECT_TRUE(d.edtOwnerName->text().isEmpty());
            fillAndPress(d, &TfrmProperties::btn2); // OK
        },
        &seen);
    // list is null on entry; on OK the action is expected to create a catalogue with no films that
    // carries the entered properties, and to mark the files modified.
    EXPECT_TRUE(ProgramDialogs::ActionCatalogPropertiesExecute(nullptr, list, &files));
    EXPECT_EQ(Qt::ArrowCursor, seen);
    ASSERT_TRUE(list);
    EXPECT_EQ(0, list->Count());
    EXPECT_EQ(QStringLiteral("Jürgen"), list->Properties.OwnerName);
    EXPECT_EQ(QStringLiteral("j@example.org"), list->Properties.OwnerEmail);
    EXPECT_EQ(QStringLiteral("12345"), list->Properties.OwnerICQ);
    EXPECT_EQ(QStringLiteral("example.org"), list->Properties.OwnerWebsite);
    EXPECT_EQ(QStringLiteral("Zeile 1\nZeile 2"), list->Properties.Description);
    EXPECT_TRUE(files.Modified());
}

TEST_F(ProgramDialogsTest, PropertiesWithoutCatalogueCancelledCreateNothing)
{
    whenShown<TfrmProperties>([](TfrmProperties &d) { fillAndPress(d, &TfrmProperties::btn1); });
    // Cancel creates no catalogue and leaves the modified flag clear.
    EXPECT_FALSE(ProgramDialogs::ActionCatalogPropertiesExecute(nullptr, list, &files));
    EXPECT_FALSE(list);
    EXPECT_FALSE(files.Modified());
}

TEST_F(ProgramDialogsTest, PropertiesOfACatalogueShownAndKeptOnCancel)
{
    list = std::make_unique<TMovieList>();
    list->Properties.OwnerName = QStringLiteral("Anna");
    list->Properties.Description = QStringLiteral("Sammlung");
    // Cancel is tried with the modified flag both clear and set, showing that the flag is left as
    // it was rather than reset.
    for (bool modified : {false, true}) {
        files.SetModified(modified);
        whenShown<TfrmProperties>([](TfrmProperties &d) {
            EXPECT_EQ(QStringLiteral("Anna"), d.edtOwnerName->text());
            EXPECT_EQ(QStringLiteral("Sammlung"), d.memDescription->toPlainText());
            fillAndPress(d, &TfrmProperties::btn1); // Cancel
        });
        EXPECT_FALSE(ProgramDialogs::ActionCatalogPropertiesExecute(nullptr, list, &files));
        EXPECT_EQ(QStringLiteral("Anna"), list->Properties.OwnerName);
        EXPECT_EQ(modified, files.Modified());
    }
    TMovieList *same = list.get();
    // Closing through the window counts as cancel as well.
    whenShown<TfrmProperties>([](TfrmProperties &d) { d.close(); });
    EXPECT_FALSE(ProgramDialogs::ActionCatalogPropertiesExecute(nullptr, list, &files));
    whenShown<TfrmProperties>([](TfrmProperties &d) { fillAndPress(d, &TfrmProperties::btn2); });
    files.SetModified(false);
    EXPECT_TRUE(ProgramDialogs::ActionCatalogPropertiesExecute(nullptr, list, &files));
    // OK edits the existing catalogue in place: the pointer stays the same.
    EXPECT_EQ(same, list.get());
    EXPECT_EQ(QStringLiteral("Jürgen"), list->Properties.OwnerName);
    EXPECT_TRUE(files.Modified());
}

// Here btn2 cancels and btn3 confirms, and the apply callback is expected to run only on OK.
TEST_F(ProgramDialogsTest, OptionsApplyOnlyOnOk)
{
    QToolBar toolbar;
    QAction *item = toolbar.addAction(QStringLiteral("neu"));
    int applied = 0;
    whenShown<TfrmOptions>([](TfrmOptions &d) {
        EXPECT_EQ(1, d.PageControl1->currentIndex()); // "Anzeige"
        d.btn2->click();
    });
    EXPECT_EQ(mrCancel, ProgramDialogs::ActionProgramConfigExecute(nullptr, &toolbar, {}, [&] { ++applied; }));
    EXPECT_EQ(0, applied);

    whenShown<TfrmOptions>([](TfrmOptions &d) {
        d.CBDelete->setChecked(!d.CBDelete->isChecked());
        // Unchecking the first entry of the toolbar list is expected to hide the matching toolbar
        // action once OK applies it.
        d.LvCustomizeToolbar->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
        d.btn3->click();
    });
    const bool before = Settings()->ConfirmDelete;
    EXPECT_EQ(mrOk, ProgramDialogs::ActionProgramConfigExecute(nullptr, &toolbar, {}, [&] { ++applied; }));
    EXPECT_EQ(1, applied);
    EXPECT_NE(before, Settings()->ConfirmDelete);
    EXPECT_FALSE(item->isVisible());
}

// The apply callback throws and the exception passes out of the action; TearDown then checks that
// the override cursor was removed anyway.
TEST_F(ProgramDialogsTest, CursorComesBackWhenApplyingFails)
{
    whenShown<TfrmOptions>([](TfrmOptions &d) { d.btn3->click(); });
    EXPECT_THROW(ProgramDialogs::ActionProgramConfigExecute(nullptr, nullptr, {},
                                                            [] { throw std::runtime_error("kaputt"); }),
                 std::runtime_error);
}

TEST_F(ProgramDialogsTest, AboutBoxShowsAndCloses)
{
    // The info box must be shown with the normal cursor, not the wait cursor.
    Qt::CursorShape seen = Qt::WaitCursor;
    whenShown<TfrmInfo>([](TfrmInfo &d) { d.btn2->click(); }, &seen);
    ProgramDialogs::ActionProgramInfoExecute(nullptr);
    EXPECT_EQ(Qt::ArrowCursor, seen);
}

} // namespace
