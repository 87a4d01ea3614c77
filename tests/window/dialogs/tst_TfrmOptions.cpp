/*
 * Tests the options dialog against a fresh TSettings and a TOptionsHost whose callbacks record
 * what the dialog asks of the program: skin calls go into `calls` and update-check switches into
 * `autoCheck`. Tests either open() the dialog without a modal loop and drive its widgets directly,
 * or run() it through Execute, with a zero-delay timer carrying the action that must close it.
 * Throughout, widget changes are expected to stay in the dialog until StoreOptions or btn3Click
 * (OK) writes them back to the settings. Derived fixtures add a temp folder, skin files under the
 * program folder, or a toolbar.
 */
#include "core/AppDir.h"
#include "core/TSettings.h"
#include "window/dialogs/TfrmOptions.h"
#include "kit/TCorelButton.h"
#include "kit/TZubButtonEdit.h"
#include "kit/TZubEdit.h"
#include "kit/TZubSpinEdit.h"
#include "kit/ZubCommon.h"

#include "TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Walks every item depth-first, not only the top level, so child pages such as "FilmDB" below
// "Filmliste" are found; returns the first exact match in column 0, or nullptr.
QTreeWidgetItem *node(QTreeWidget *tree, const QString &text)
{
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        if ((*it)->text(0) == text)
            return *it;
    }
    return nullptr;
}

// Reads one column of the top-level items in display order; child items are not included, and an
// empty list gives an empty result.
QStringList rows(const QTreeWidget *list, int column)
{
    QStringList result;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        result.append(list->topLevelItem(i)->text(column));
    return result;
}

// Gives the top-level row of the first selected item, or -1 with no selection, so tests can check
// which row the add, move and delete buttons leave selected.
int selectedRow(const QTreeWidget *list)
{
    const auto items = list->selectedItems();
    return items.isEmpty() ? -1 : list->indexOfTopLevelItem(items.first());
}

class OptionsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The fixture keeps only the pointer SetSettings returns; the two search sites seed the
        // film database list that several tests expect to see first.
        settings = SetSettings(std::make_unique<TSettings>());
        settings->SearchSites = {QStringLiteral("IMDb=http://www.imdb.com/find?q=%s"),
                                 QStringLiteral("OFDb=http://www.ofdb.de/?q=%s")};
        // Each skin callback appends a short tag, so tests can compare the exact call order, e.g.
        // {"file <path>", "on", "colors"}.
        host.SetSkinFile = [this](const QString &file) { calls << QStringLiteral("file ") + file; };
        host.SetSkinActive = [this](bool on) { calls << (on ? QStringLiteral("on") : QStringLiteral("off")); };
        host.ApplySkinColors = [this] { calls << QStringLiteral("colors"); };
        host.SetAutoCheck = [this](bool on) { autoCheck << on; };
    }
    void TearDown() override
    {
        // The dialog is reset first, so it never outlives the settings it was opened with.
        dlg.reset();
        SetSettings(nullptr);
    }
    // Creates the dialog and shows it without a modal run (create and show
    // handlers as in a real run).
    TfrmOptions &open()
    {
        // Assigning dlg destroys any earlier dialog, so a reference returned by an earlier open()
        // must not be used after the next call.
        dlg = std::make_unique<TfrmOptions>(nullptr, host);
        dlg->show();
        return *dlg;
    }
    // Runs the dialog modally; act runs once it is up and must close it.
    int run(QToolBar *toolbar, const std::function<void(TfrmOptions &)> &act)
    {
        dlg = std::make_unique<TfrmOptions>(nullptr, host);
        TfrmOptions &d = *dlg;
        // A zero-delay timer fires only once Execute's modal loop is running; if act does not
        // close the dialog, Execute never returns and the test hangs.
        QTimer::singleShot(0, &d, [&] { act(d); });
        // The result is compared with mrOk or mrCancel by the tests.
        return d.Execute(toolbar, 0);
    }

    TSettings *settings = nullptr;
    TOptionsHost host;
    QStringList calls;
    QList<bool> autoCheck;
    std::unique_ptr<TfrmOptions> dlg;
};

TEST_F(OptionsTest, TreeNodesShowTheirPages)
{
    TfrmOptions &d = open();
    // ShowPage(n) selects tree node n and shows stack page n + 1; stack page 0 belongs to the
    // state with no node selected.
    d.ShowPage(0);
    EXPECT_EQ(1, d.PageControl1->currentIndex());
    ASSERT_EQ(1, d.LvCat->selectedItems().size());
    EXPECT_EQ(QStringLiteral("Anzeige"), d.LvCat->selectedItems().first()->text(0));

    // Each node maps to its stack page; selecting the node must switch the page at once, without
    // any OK.
    const struct { const char *node; int page; } cases[] = {
        {"Anzeige", 1}, {"Filmliste", 2}, {"Filminfos", 3}, {"FilmDB", 4},
        {"Katalog", 5}, {"Listen", 6}, {"Ordner", 7}, {"Export", 8},
    };
    for (const auto &c : cases) {
        QTreeWidgetItem *item = node(d.LvCat, QString::fromUtf8(c.node));
        ASSERT_TRUE(item) << c.node;
        d.LvCat->setCurrentItem(item);
        EXPECT_EQ(c.page, d.PageControl1->currentIndex()) << c.node;
    }
    // The children hang below "Filmliste" and the tree is expanded.
    EXPECT_EQ(QStringLiteral("Filmliste"), node(d.LvCat, QStringLiteral("FilmDB"))->parent()->text(0));
    EXPECT_TRUE(node(d.LvCat, QStringLiteral("Filmliste"))->isExpanded());

    // Without a selection the stack falls back to page 0; ShowPage(3) gives page 4 ("FilmDB"), and
    // ShowPage(-1) gives page 0 with no node selected.
    d.LvCat->clearSelection();
    EXPECT_EQ(0, d.PageControl1->currentIndex());
    d.ShowPage(3);
    EXPECT_EQ(4, d.PageControl1->currentIndex());
    d.ShowPage(-1);
    EXPECT_EQ(0, d.PageControl1->currentIndex());
    EXPECT_TRUE(d.LvCat->selectedItems().isEmpty());
}

TEST_F(OptionsTest, NeverSmallerThanItsMinimumOuterSize)
{
    settings->OptionsWidth = 200;
    settings->OptionsHeight = 100;
    TfrmOptions &d = open();
    // frameGeometry includes the window frame, so a stored size far below the minimum (200 x 100)
    // must still yield an outer size of at least 625 x 449.
    const QSize outer = d.frameGeometry().size();
    EXPECT_GE(outer.width(), 625);
    EXPECT_GE(outer.height(), 449);
}

TEST_F(OptionsTest, RecentFilesAreHeldWithinOneToNine)
{
    // Stored counts are clamped into 1..9: 0 and -3 become 1, 12 becomes 9, and ±70000 are clamped
    // too; StoreOptions then writes the clamped value back.
    const struct { int stored, shown; } cases[] = {{5, 5}, {1, 1}, {9, 9}, {0, 1}, {-3, 1}, {12, 9}, {70000, 9}, {-70000, 1}};
    for (const auto &c : cases) {
        settings->RecentFiles = c.stored;
        TfrmOptions &d = open();
        EXPECT_EQ(c.shown, d.edtRecentFiles->Value()) << c.stored;
        d.StoreOptions();
        EXPECT_EQ(c.shown, settings->RecentFiles) << c.stored;
    }
    TfrmOptions &d = open();
    // Text typed beyond the range still leaves Value() within 1..9.
    d.edtRecentFiles->Edit()->setText(QStringLiteral("12"));
    EXPECT_GE(d.edtRecentFiles->Value(), 1);
    EXPECT_LE(d.edtRecentFiles->Value(), 9);
}

TEST_F(OptionsTest, ValuesGoInOnOpenAndBackOnStore)
{
    settings->ConfirmDelete = false;
    settings->ImportInfoLength = true;
    settings->Backup = false;
    settings->ExpFileStyle = 2;
    settings->ExpFileExt = QStringLiteral(".php");
    settings->LineBreak = QStringLiteral("<br />");
    settings->AddZeroes = true;
    TfrmOptions &d = open();
    EXPECT_FALSE(d.CBDelete->isChecked());
    EXPECT_TRUE(d.cbImportLength->isChecked());
    EXPECT_FALSE(d.cbxBackup->isChecked());
    EXPECT_EQ(2, d.cbxExpFileStyle->currentIndex());
    EXPECT_EQ(QStringLiteral(".php"), d.EExpFileExt->currentText());
    EXPECT_EQ(QStringLiteral("<br />"), d.ELineBreaks->currentText());

    d.CBDelete->setChecked(true);
    d.cbImportVideoCodec->setChecked(false);
    d.cbxExpFileStyle->setCurrentIndex(3);
    // An emptied line-break box is stored as an empty string, not as the earlier "<br />".
    d.ELineBreaks->setCurrentText(QString());
    d.CBCopyPictures->setChecked(false);
    d.StoreOptions();
    EXPECT_TRUE(settings->ConfirmDelete);
    EXPECT_FALSE(settings->ImportInfoVideoCodec);
    EXPECT_EQ(3, settings->ExpFileStyle);
    EXPECT_TRUE(settings->LineBreak.isEmpty());
    EXPECT_FALSE(settings->CopyPictures);
    // AddZeroes was never touched in the dialog, so it must come back with its stored value.
    EXPECT_TRUE(settings->AddZeroes);
}

TEST_F(OptionsTest, UpdateCheckFollowsTheSettingAndTheBoxOnOk)
{
    settings->CheckUpdates = false;
    TfrmOptions &d = open();
    // Opening already reports the stored state to SetAutoCheck, at least once and never as true
    // here.
    ASSERT_FALSE(autoCheck.isEmpty());
    EXPECT_FALSE(autoCheck.contains(true));
    autoCheck.clear();
    d.cbCheckUpdates->setChecked(true);
    // Ticking the box alone does not reach the host; only StoreOptions reports the new state,
    // exactly once.
    EXPECT_TRUE(autoCheck.isEmpty()); // not before OK
    d.StoreOptions();
    EXPECT_EQ(QList<bool>{true}, autoCheck);
    EXPECT_TRUE(settings->CheckUpdates);
}

TEST_F(OptionsTest, AutoLoadLastEmptiesAndDisablesTheFileEdit)
{
    settings->AutoLoadEnabled = true;
    settings->AutoLoadLast = true;
    settings->AutoLoadFile = QStringLiteral("/filme/alt.qxc");
    TfrmOptions &d = open();
    // With "load last" set, the file edit is emptied and disabled, and StoreOptions writes the
    // empty path back, so the earlier file name is dropped.
    EXPECT_TRUE(d.edtAutoLoad->Text().isEmpty());
    EXPECT_FALSE(d.edtAutoLoad->isEnabled());
    EXPECT_TRUE(d.cbxAutoLoadLast->isEnabled());
    d.StoreOptions();
    EXPECT_TRUE(settings->AutoLoadFile.isEmpty());

    // Unticking "load last" enables the file edit again; unticking auto-load disables both the
    // file edit and the "load last" box.
    d.cbxAutoLoadLast->setChecked(false);
    EXPECT_TRUE(d.edtAutoLoad->isEnabled());
    d.cbxAutoLoad->setChecked(false);
    EXPECT_FALSE(d.edtAutoLoad->isEnabled());
    EXPECT_FALSE(d.cbxAutoLoadLast->isEnabled());
}

// ---------------------------------------------------------------- folders

class OptionsFolderTest : public OptionsTest
{
protected:
    void SetUp() override
    {
        OptionsTest::SetUp();
        existing = TestSupport::makeTempDir(QStringLiteral("optfolders"));
        // All folders are reset, then folder 1 is set to remember a path that does not exist and
        // folder 3 to the existing temp folder.
        for (TFolder &f : settings->Folders)
            f = TFolder();
        settings->Folders[1].Kind = fkRemember;
        settings->Folders[1].Path = QStringLiteral("/nirgends/cover");
        settings->Folders[3].Kind = fkSpecified;
        settings->Folders[3].Path = existing;
    }
    // cbWindow chooses which folder entry the page shows and edits.
    void choose(TfrmOptions &d, int folder) { d.cbWindow->setCurrentIndex(folder); }
    QString existing;
};

TEST_F(OptionsFolderTest, CopiesStartFromTheSettings)
{
    TfrmOptions &d = open();
    EXPECT_EQ(fkRemember, d.FolderCopies[1].Kind);
    // The dialog's copy of a remembered folder has an empty path, while the settings keep theirs
    // (checked again after OK below).
    EXPECT_TRUE(d.FolderCopies[1].Path.isEmpty());
    EXPECT_EQ(existing, d.FolderCopies[3].Path);
    EXPECT_EQ(0, d.FolderIndex);
    EXPECT_TRUE(d.RBFolderDefault->isChecked());
    EXPECT_FALSE(d.edtFolderSpecified->isEnabled());

    choose(d, 3);
    EXPECT_TRUE(d.RBFolderSpecified->isChecked());
    EXPECT_EQ(existing, d.edtFolderSpecified->Text());
    EXPECT_TRUE(d.edtFolderSpecified->isEnabled());
    choose(d, 1);
    EXPECT_TRUE(d.RBFolderRemember->isChecked());
    EXPECT_TRUE(d.edtFolderSpecified->Text().isEmpty());
}

TEST_F(OptionsFolderTest, TypedFolderSurvivesSwitchingFoldersAndPages)
{
    TfrmOptions &d = open();
    choose(d, 2); // Export
    d.RBFolderSpecified->setChecked(true);
    // A path typed for folder 2 must survive switching to folder 4, to another page and back.
    d.edtFolderSpecified->SetText(existing);
    choose(d, 4); // Import
    d.LvCat->setCurrentItem(node(d.LvCat, QStringLiteral("Listen")));
    d.LvCat->setCurrentItem(node(d.LvCat, QStringLiteral("Ordner")));
    choose(d, 2);
    EXPECT_TRUE(d.RBFolderSpecified->isChecked());
    EXPECT_EQ(existing, d.edtFolderSpecified->Text());

    // A folder that does not exist comes back as the program folder.
    d.edtFolderSpecified->SetText(QStringLiteral("/gibt/es/nicht"));
    // On switching away and back, a path that does not exist is replaced by AppDir().
    choose(d, 4);
    choose(d, 2);
    EXPECT_EQ(AppDir(), d.edtFolderSpecified->Text());

    // OK writes the copies back: folder 4 was only viewed and stays default, and folder 1's
    // remembered path is kept because its empty copy path does not overwrite it.
    d.btn3Click();
    EXPECT_EQ(fkSpecified, settings->Folders[2].Kind);
    EXPECT_EQ(AppDir(), settings->Folders[2].Path);
    EXPECT_EQ(fkDefault, settings->Folders[4].Kind);
    EXPECT_EQ(fkRemember, settings->Folders[1].Kind);
    EXPECT_EQ(QStringLiteral("/nirgends/cover"), settings->Folders[1].Path); // remembered path kept
    EXPECT_FALSE(settings->FoldersSameForAll);
}

TEST_F(OptionsFolderTest, SameForAllOnOkGivesEveryFolderTheShownKind)
{
    TfrmOptions &d = open();
    d.cbxSameForAll->setChecked(true);
    // With "same for all" the folder chooser and its label are disabled, so the page edits one
    // shared entry.
    EXPECT_FALSE(d.cbWindow->isEnabled());
    EXPECT_FALSE(d.LFolderToUse->isEnabled());
    d.RBFolderSpecified->setChecked(true);
    d.edtFolderSpecified->SetText(QStringLiteral("/gibt/es/nicht"));
    // On OK every folder gets the shown kind and the typed path; the existence check that applies
    // on switching folders does not run here.
    d.btn3Click();
    EXPECT_TRUE(settings->FoldersSameForAll);
    for (const TFolder &f : settings->Folders) {
        EXPECT_EQ(fkSpecified, f.Kind);
        EXPECT_EQ(QStringLiteral("/gibt/es/nicht"), f.Path); // as typed, even when missing
    }

    // The settings are changed before reopening; with "same for all" stored, the page shows folder
    // 0, which is specified.
    settings->Folders[1].Kind = fkRemember;
    settings->Folders[1].Path = QStringLiteral("/zuletzt");
    TfrmOptions &again = open();
    // Opened with "same for all": the page shows the first folder.
    EXPECT_TRUE(again.cbxSameForAll->isChecked());
    EXPECT_TRUE(again.RBFolderSpecified->isChecked());
    again.RBFolderRemember->setChecked(true);
    // Choosing Remember for all keeps folder 1's stored path, because remembered folders do not
    // take a path from the dialog.
    again.btn3Click();
    for (const TFolder &f : settings->Folders)
        EXPECT_EQ(fkRemember, f.Kind);
    EXPECT_EQ(QStringLiteral("/zuletzt"), settings->Folders[1].Path);
}

// ---------------------------------------------------------------- lists

TEST_F(OptionsTest, ListCopiesSurviveSwitchingListsAndPages)
{
    settings->Lists[0].Items = {QStringLiteral("DivX"), QStringLiteral("XviD")};
    settings->Lists[3].Items = {QStringLiteral("Deutsch")};
    // List 3 uses catalogue values, so when it is shown its text edit, auto-add box and label must
    // be disabled.
    settings->Lists[3].UseCatalogValues = true;
    TfrmOptions &d = open();
    EXPECT_EQ(QStringLiteral("DivX\nXviD"), d.EComboEdit->toPlainText());

    // The trailing newline does not make an empty fourth item: switching away stores three items,
    // and the text comes back as "DivX\nXviD\nH.264".
    d.EComboEdit->setPlainText(QStringLiteral("DivX\nXviD\nH.264\n"));
    d.CBComboSort->setChecked(false);
    d.cbxComboSelect->setCurrentIndex(3); // Sprache
    EXPECT_EQ(QStringLiteral("Deutsch"), d.EComboEdit->toPlainText());
    EXPECT_TRUE(d.CBComboCatalogValues->isChecked());
    EXPECT_FALSE(d.EComboEdit->isEnabled());
    EXPECT_FALSE(d.CBComboAutoAdd->isEnabled());
    EXPECT_FALSE(d.LListEdit->isEnabled());

    d.LvCat->setCurrentItem(node(d.LvCat, QStringLiteral("Ordner")));
    d.LvCat->setCurrentItem(node(d.LvCat, QStringLiteral("Listen")));
    d.cbxComboSelect->setCurrentIndex(0);
    EXPECT_EQ(QStringLiteral("DivX\nXviD\nH.264"), d.EComboEdit->toPlainText());
    EXPECT_FALSE(d.CBComboSort->isChecked());
    EXPECT_TRUE(d.EComboEdit->isEnabled());

    // The list on show is taken by OK.
    d.EComboEdit->setPlainText(QStringLiteral("MPEG-2"));
    // Text in the edit reaches ListCopies only on switching lists or on OK; the copy still holds
    // the three items stored by the earlier switch.
    EXPECT_EQ(3, d.ListCopies[0].Items.size()); // not yet
    d.btn3Click();
    EXPECT_EQ(QStringList{QStringLiteral("MPEG-2")}, settings->Lists[0].Items);
    EXPECT_FALSE(settings->Lists[0].Sorted);
    EXPECT_EQ(QStringList{QStringLiteral("Deutsch")}, settings->Lists[3].Items);
    EXPECT_TRUE(settings->Lists[3].UseCatalogValues);
}

TEST_F(OptionsTest, ListsSameForAllGivesEveryListTheShownOptions)
{
    settings->Lists[2].Items = {QStringLiteral("Dolby")};
    TfrmOptions &d = open();
    // With "same for all", switching from list 2 to list 5 does not load that list's options, so
    // the boxes keep their state; OK copies them to every list while items stay per list.
    d.CBComboSameForAll->setChecked(true);
    d.cbxComboSelect->setCurrentIndex(2);
    // With "same for all" switching keeps the boxes as they are.
    d.CBComboAutoAdd->setChecked(true);
    d.CBComboAutoComplete->setChecked(false);
    d.cbxComboSelect->setCurrentIndex(5);
    EXPECT_TRUE(d.CBComboAutoAdd->isChecked());
    d.btn3Click();
    EXPECT_TRUE(settings->ListsSameForAll);
    for (const TListSetting &l : settings->Lists) {
        EXPECT_TRUE(l.AutoAdd);
        EXPECT_FALSE(l.AutoComplete);
    }
    EXPECT_EQ(QStringList{QStringLiteral("Dolby")}, settings->Lists[2].Items);
}

// ---------------------------------------------------------------- film databases

TEST_F(OptionsTest, FilmDatabaseListEditing)
{
    TfrmOptions &d = open();
    // Each site line is split at "=" into a name column and an address column.
    EXPECT_EQ((QStringList{"IMDb", "OFDb"}), rows(d.LvSearch, 0));
    EXPECT_EQ(QStringLiteral("http://www.ofdb.de/?q=%s"), d.LvSearch->topLevelItem(1)->text(1));
    EXPECT_FALSE(d.ESearchName->isEnabled());
    EXPECT_FALSE(d.btnSearchDel->isEnabled());

    // Add with nothing selected: at the end, selected, edits ready.
    d.btnSearchAddClick();
    EXPECT_EQ(3, d.LvSearch->topLevelItemCount());
    EXPECT_EQ(2, selectedRow(d.LvSearch));
    EXPECT_TRUE(d.ESearchName->isEnabled());
    EXPECT_TRUE(d.ESearchName->text().isEmpty());
    // Typing in the edits updates the selected row at once, here row 2.
    QTest::keyClicks(d.ESearchName, QStringLiteral("IMDb"));
    d.ESearchAddress->setText(QStringLiteral("http://akas.imdb.com/?q=%s"));
    EXPECT_EQ(QStringLiteral("IMDb"), d.LvSearch->topLevelItem(2)->text(0));
    EXPECT_EQ(QStringLiteral("http://akas.imdb.com/?q=%s"), d.LvSearch->topLevelItem(2)->text(1));

    // Add before the selected row.
    d.LvSearch->setCurrentItem(d.LvSearch->topLevelItem(1));
    EXPECT_EQ(QStringLiteral("OFDb"), d.ESearchName->text());
    d.btnSearchAddClick();
    EXPECT_EQ((QStringList{"IMDb", "", "OFDb", "IMDb"}), rows(d.LvSearch, 0));
    EXPECT_EQ(1, selectedRow(d.LvSearch));

    // Up and down.
    d.btnSearchDownClick();
    EXPECT_EQ((QStringList{"IMDb", "OFDb", "", "IMDb"}), rows(d.LvSearch, 0));
    EXPECT_EQ(2, selectedRow(d.LvSearch));
    d.ESearchName->setText(QStringLiteral("Neu"));
    d.btnSearchUpClick();
    d.btnSearchUpClick();
    // A further Up on row 0 changes nothing.
    d.btnSearchUpClick(); // first already
    EXPECT_EQ((QStringList{"Neu", "IMDb", "OFDb", "IMDb"}), rows(d.LvSearch, 0));
    EXPECT_EQ(0, selectedRow(d.LvSearch));

    // Delete: the row now at the place is selected, the one before for the last.
    d.btnSearchDelClick();
    EXPECT_EQ((QStringList{"IMDb", "OFDb", "IMDb"}), rows(d.LvSearch, 0));
    EXPECT_EQ(0, selectedRow(d.LvSearch));
    EXPECT_EQ(QStringLiteral("IMDb"), d.ESearchName->text());
    d.LvSearch->setCurrentItem(d.LvSearch->topLevelItem(2));
    d.btnSearchDelClick();
    EXPECT_EQ(1, selectedRow(d.LvSearch));
    EXPECT_EQ(QStringLiteral("OFDb"), d.ESearchName->text());

    // Two entries of the same name keep both addresses.
    d.ESearchName->setText(QStringLiteral("IMDb"));
    d.btn3Click();
    EXPECT_EQ((QStringList{"IMDb=http://www.imdb.com/find?q=%s", "IMDb=http://www.ofdb.de/?q=%s"}),
              settings->SearchSites);

    // Two more deletes empty the list, which disables and clears the edits and disables Up; a
    // delete with nothing selected does nothing.
    d.btnSearchDelClick();
    d.btnSearchDelClick();
    EXPECT_EQ(0, d.LvSearch->topLevelItemCount());
    EXPECT_FALSE(d.ESearchName->isEnabled());
    EXPECT_FALSE(d.ESearchAddress->isEnabled());
    EXPECT_TRUE(d.ESearchName->text().isEmpty());
    EXPECT_FALSE(d.btnSearchUp->isEnabled());
    d.btnSearchDelClick(); // nothing selected: nothing happens
}

TEST_F(OptionsTest, EnterWhileEditingAFilmDatabaseKeepsTheDialogOpen)
{
    bool stillOpen = false;
    const int result = run(nullptr, [&](TfrmOptions &d) {
        d.ShowPage(3);
        d.btnSearchAddClick();
        d.activateWindow();
        QTest::qWaitForWindowActive(&d);
        d.ESearchName->setFocus();
        QTest::keyClicks(d.ESearchName, QStringLiteral("OFDb"));
        // Return in the name edit must not trigger the dialog's OK; 20 ms later the dialog is
        // checked to be still visible before OK is clicked.
        QTest::keyClick(d.ESearchName, Qt::Key_Return);
        QTimer::singleShot(20, &d, [&] {
            stillOpen = d.isVisible();
            d.btn3->click();
        });
    });
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(mrOk, result);
    EXPECT_EQ(QStringLiteral("OFDb="), settings->SearchSites.value(2));
}

TEST_F(OptionsTest, SiteLineWithoutEqualsSignIsAName)
{
    // Only the first "=" splits a line: "A=b=c" gives name "A" and address "b=c", and a line
    // without "=" is all name with an empty address.
    settings->SearchSites = {QStringLiteral("Nur ein Name"), QStringLiteral("A=b=c")};
    TfrmOptions &d = open();
    EXPECT_EQ((QStringList{"Nur ein Name", "A"}), rows(d.LvSearch, 0));
    EXPECT_EQ((QStringList{"", "b=c"}), rows(d.LvSearch, 1));
}

// ---------------------------------------------------------------- skins

class OptionsSkinTest : public OptionsTest
{
protected:
    void SetUp() override
    {
        OptionsTest::SetUp();
        // Three .skn files and one .txt file are written into Skins/ below the program folder;
        // TearDown removes that whole folder again.
        skins = AppDir() + QStringLiteral("Skins/");
        QDir().mkpath(skins);
        for (const char *name : {"zebra.skn", "Aqua.skn", "blau.skn", "liesmich.txt"})
            TestSupport::writeFile(skins + QLatin1String(name), "/* skin */");
    }
    void TearDown() override
    {
        QDir(skins).removeRecursively();
        OptionsTest::TearDown();
    }
    QString skins;
};

TEST_F(OptionsSkinTest, SkinListStartsWithNoneAndIsSortedWithoutCase)
{
    TfrmOptions &d = open();
    QStringList items;
    for (int i = 0; i < d.cbSkins->count(); ++i)
        items << d.cbSkins->itemText(i);
    // The list starts with "-- keins --", then holds only the .skn files, sorted without regard to
    // case ("Aqua", "blau", "zebra").
    EXPECT_EQ((QStringList{"-- keins --", "Aqua.skn", "blau.skn", "zebra.skn"}), items);
    EXPECT_TRUE(calls.isEmpty()); // opening applies nothing
}

TEST_F(OptionsSkinTest, ChosenSkinIsAppliedAtOnce)
{
    TfrmOptions &d = open();
    // Index 2 is "blau.skn" given that sorting; choosing it calls the host at once with file, on
    // and colors, in that order, and index 0 calls off and colors.
    d.cbSkins->setCurrentIndex(2);
    EXPECT_EQ((QStringList{"file " + skins + "blau.skn", "on", "colors"}), calls);
    calls.clear();
    d.cbSkins->setCurrentIndex(0);
    EXPECT_EQ((QStringList{"off", "colors"}), calls);
}

TEST_F(OptionsSkinTest, LeavingWithoutOkPutsTheStoredSkinBack)
{
    // The three ways of leaving without OK are the cancel button, Escape and closing the window.
    const std::vector<std::function<void(TfrmOptions &)>> closers = {
        [](TfrmOptions &d) { d.btn2->click(); },
        [](TfrmOptions &d) { QTest::keyClick(&d, Qt::Key_Escape); },
        [](TfrmOptions &d) { d.close(); },
    };
    for (size_t i = 0; i < closers.size(); ++i) {
        settings->Skin = QStringLiteral("Aqua.skn");
        calls.clear();
        const int result = run(nullptr, [&](TfrmOptions &d) {
            d.cbSkins->setCurrentText(QStringLiteral("zebra.skn"));
            // Calls are cleared after choosing "zebra.skn", so the first recorded call must be the
            // restore of the stored "Aqua.skn".
            calls.clear();
            closers[i](d);
        });
        EXPECT_EQ(mrCancel, result) << i;
        ASSERT_FALSE(calls.isEmpty()) << i;
        EXPECT_EQ("file " + skins + "Aqua.skn", calls.first()) << i;
        EXPECT_EQ(QStringLiteral("Aqua.skn"), settings->Skin) << i;
    }
    // No skin stored (an empty name as well): skinning is switched off.
    for (const QString &stored : {QString(), QStringLiteral("-- keins --")}) {
        settings->Skin = stored;
        run(nullptr, [&](TfrmOptions &d) {
            d.cbSkins->setCurrentIndex(1);
            calls.clear();
            d.btn2->click();
        });
        EXPECT_EQ((QStringList{"off", "colors"}), calls);
    }
}

TEST_F(OptionsSkinTest, OkStoresTheChosenSkinAndTheSize)
{
    settings->OptionsWidth = 700;
    settings->OptionsHeight = 500;
    const int result = run(nullptr, [](TfrmOptions &d) {
        // The dialog opens at the stored width; on OK it stores the chosen skin and its current
        // size.
        EXPECT_EQ(700, d.width());
        d.cbSkins->setCurrentText(QStringLiteral("blau.skn"));
        d.resize(720, 520);
        d.btn3->click();
    });
    EXPECT_EQ(mrOk, result);
    EXPECT_EQ(QStringLiteral("blau.skn"), settings->Skin);
    EXPECT_EQ(720, settings->OptionsWidth);
    EXPECT_EQ(520, settings->OptionsHeight);
}

// ---------------------------------------------------------------- toolbar

class OptionsToolbarTest : public OptionsTest
{
protected:
    void SetUp() override
    {
        OptionsTest::SetUp();
        // The toolbar holds an action whose tooltip has text after "|", a separator and a hidden
        // widget action; the fixture owns it and deletes it only after the dialog.
        toolbar = new QToolBar;
        neu = toolbar->addAction(QStringLiteral("neu"));
        neu->setToolTip(QStringLiteral("eine neue Datenbank anlegen|lang"));
        toolbar->addSeparator();
        auto *button = new QToolButton;
        button->setToolTip(QStringLiteral("Drucken"));
        print = toolbar->addWidget(button);
        print->setVisible(false);
    }
    void TearDown() override
    {
        OptionsTest::TearDown();
        delete toolbar;
    }
    QToolBar *toolbar = nullptr;
    QAction *neu = nullptr;
    QAction *print = nullptr;
};

TEST_F(OptionsToolbarTest, ListsTheItemsWithTheirVisibility)
{
    TfrmOptions &d = open();
    d.FillToolbarList(toolbar);
    // Entries show the tooltip text up to "|", separators as "  ---  ", and check marks that
    // follow the actions' visibility.
    EXPECT_EQ((QStringList{"eine neue Datenbank anlegen", "  ---  ", "Drucken"}), rows(d.LvCustomizeToolbar, 0));
    EXPECT_EQ(Qt::Checked, d.LvCustomizeToolbar->topLevelItem(0)->checkState(0));
    EXPECT_EQ(Qt::Unchecked, d.LvCustomizeToolbar->topLevelItem(2)->checkState(0));

    // The one column follows the list's width.
    d.ShowPage(0);
    d.resize(d.width() + 80, d.height());
    QApplication::processEvents();
    // After the resize is processed, the single column is 20 pixels narrower than the list's
    // viewport.
    EXPECT_EQ(d.LvCustomizeToolbar->viewport()->width() - 20, d.LvCustomizeToolbar->columnWidth(0));
}

TEST_F(OptionsToolbarTest, CheckMarksAreAppliedOnOkOnly)
{
    auto toggle = [](TfrmOptions &d) {
        d.LvCustomizeToolbar->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
        d.LvCustomizeToolbar->topLevelItem(2)->setCheckState(0, Qt::Checked);
    };
    EXPECT_EQ(mrCancel, run(toolbar, [&](TfrmOptions &d) {
                  // Execute with a toolbar opens on page 1 with the list filled; on cancel the
                  // toggled marks change nothing, and on OK the actions' visibility follows the
                  // marks.
                  EXPECT_EQ(1, d.PageControl1->currentIndex());
                  toggle(d);
                  d.btn2->click();
              }));
    EXPECT_TRUE(neu->isVisible());
    EXPECT_FALSE(print->isVisible());
    EXPECT_EQ(mrOk, run(toolbar, [&](TfrmOptions &d) {
                  toggle(d);
                  d.btn3->click();
              }));
    EXPECT_FALSE(neu->isVisible());
    EXPECT_TRUE(print->isVisible());
}

TEST_F(OptionsTest, HintsGoToTooltipAndHintLine)
{
    TfrmOptions &d = open();
    // The edit boxes have an empty tooltip but still a status text, and the browse buttons of the
    // button edits carry both.
    const struct { QWidget *w; const char *tip; const char *line; } cases[] = {
        {d.btnSearchAdd, "FilmDB hinzufügen", "FilmDB hinzufügen"},
        {d.btnSearchDel, "FilmDB löschen", "FilmDB löschen"},
        {d.btnSearchUp, "nach oben", "nach oben"},
        {d.btnSearchDown, "nach unten", "nach unten"},
        {d.ELineBreaks, "", "Freilassen falls Zeilenumbrüche nicht ersetzt werden sollen"},
        {d.EExpFileExt, "", "Freilassen um die Endung der exportierten Datei zu verwenden"},
        {d.edtAutoLoad->Button(), "Browse...", "Select file"},
        {d.edtFolderSpecified->Button(), "Browse...", "Select folder"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(QString::fromUtf8(c.tip), c.w->toolTip()) << c.line;
        EXPECT_EQ(QString::fromUtf8(c.line), c.w->statusTip()) << c.line;
    }
}

TEST_F(OptionsTest, SettingsNoPageNamesAreLeftAlone)
{
    // These settings have no widget on any page, so OK must leave their values untouched.
    settings->ImportInfoSizeUnit = 2;
    settings->ShowTipsOnStartup = false;
    settings->Filmnummerierung = 3;
    TfrmOptions &d = open();
    d.btn3Click();
    EXPECT_EQ(2, settings->ImportInfoSizeUnit);
    EXPECT_FALSE(settings->ShowTipsOnStartup);
    EXPECT_EQ(3, settings->Filmnummerierung);
}

} // namespace
