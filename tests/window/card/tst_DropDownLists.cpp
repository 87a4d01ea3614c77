/*
 * Tests TDropDownLists, which fills the card's editable combo boxes either from per-list settings
 * or from values found in the film catalogue, adds typed values back, and copies a box's items
 * into the settings. The fixture owns the settings, a TMovieFrame and a TMovieList, and gives the
 * lists object a Catalog callback that returns the catalogue or null depending on haveCatalog. It
 * also resets every list setting to empty, unsorted, not auto-adding, auto-completing and
 * settings-sourced, so each test switches on only what it checks. Lists are addressed by index,
 * and results are compared as whole item lists through items().
 */
#include "core/FieldTables.h"
#include "core/TFileManager.h"
#include "core/TMovieList.h"
#include "core/TSettings.h"
#include "window/card/TDropDownLists.h"
#include "window/card/TMovieFrame.h"

#include <QComboBox>
#include <QCompleter>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// Indices into settings.Lists and into DropDownCombo; the MovieFrame test pins 0 to cbCodec, 5 to
// cbStatus and 6 to cbAusleiher.
enum { Codec = 0, Status = 5, Ausleiher = 6 };

// Collects the item texts in row order so a whole box can be compared in one EXPECT_EQ; the edit
// text is not part of the result.
QStringList items(const QComboBox *c)
{
    QStringList result;
    for (int i = 0; i < c->count(); ++i)
        result << c->itemText(i);
    return result;
}

struct DropDownFixture : ::testing::Test {
    TSettings settings;
    TMovieFrame frame;
    TMovieList catalog;
    // Members are constructed in declaration order, so frame and settings already exist when their
    // addresses are handed to the lists object here.
    TDropDownLists lists{&frame, &settings};
    bool haveCatalog = true;

    DropDownFixture()
    {
        // The callback reads haveCatalog on every call rather than once, so a test can take the
        // catalogue away later and the next fill sees null.
        lists.Catalog = [this] { return haveCatalog ? &catalog : nullptr; };
        // Clears every list setting so defaults from TSettings cannot leak into the expected item
        // lists.
        for (auto &l : settings.Lists) {
            l.Items.clear();
            l.AutoAdd = false;
            l.Sorted = false;
            l.AutoComplete = true;
            l.UseCatalogValues = false;
        }
    }

    void addFilm(const QString &codec, const QString &status)
    {
        // Only codec and status are set, because these are the two fields the catalogue-value
        // tests read back.
        TMovie *m = catalog.AddNew();
        m->SetCodec(codec);
        m->SetStatus(status);
    }
};

} // namespace

TEST_F(DropDownFixture, FillsFromTheSettingsInGivenOrderOrSorted)
{
    // The settings order is deliberately unsorted and mixes case and an umlaut, so the two fills
    // below can only match if sorting is really applied.
    settings.Lists[Codec].Items = {"XviD", "divx", "Ärger", "AVC", "b"};
    lists.FillDropDownList(frame.cbCodec, Codec);
    EXPECT_EQ(items(frame.cbCodec), QStringList({"XviD", "divx", "Ärger", "AVC", "b"}));

    settings.Lists[Codec].Sorted = true;
    lists.FillDropDownList(frame.cbCodec, Codec);
    // This order only comes out of a case-insensitive comparison that ranks Ä with A; a plain
    // code-unit sort would give AVC, XviD, b, divx, Ärger.
    EXPECT_EQ(items(frame.cbCodec), QStringList({"Ärger", "AVC", "b", "divx", "XviD"}));
    // The list setting itself keeps its order.
    EXPECT_EQ(settings.Lists[Codec].Items.first(), "XviD");
}

TEST_F(DropDownFixture, FillingKeepsTheFilmsValueInTheBox)
{
    settings.Lists[Status].Items = {"gekauft", "bestellt"};
    // The film's value is not among the list items; after the refill the box must still show it
    // while holding only the two list entries.
    frame.cbStatus->setEditText(QStringLiteral("verschollen"));
    lists.FillDropDownList(frame.cbStatus, Status);
    EXPECT_EQ(frame.cbStatus->currentText(), "verschollen");
    EXPECT_EQ(frame.cbStatus->count(), 2);

    // An empty edit text must stay empty after filling, so filling does not select the first item.
    frame.cbStatus->setEditText(QString());
    lists.FillDropDownList(frame.cbStatus, Status);
    EXPECT_EQ(frame.cbStatus->currentText(), QString());
}

TEST_F(DropDownFixture, CatalogValuesInOrderOfFirstUse)
{
    // Codec values in order are DivX, divx, empty and XviD; the expected DivX, XviD shows that
    // duplicates are matched ignoring case with the first spelling kept, and that empty values are
    // dropped.
    addFilm("DivX", "gesehen");
    addFilm("divx", "");
    addFilm("", "ungesehen");
    addFilm("XviD", "gesehen");
    settings.Lists[Codec].UseCatalogValues = true;
    // This settings item must not appear, because a catalogue-sourced list takes its items from
    // the films alone.
    settings.Lists[Codec].Items = {"MPEG2"};
    settings.Lists[Status].UseCatalogValues = true;
    lists.FillDropDownList(frame.cbCodec, Codec);
    lists.FillDropDownList(frame.cbStatus, Status);
    EXPECT_EQ(items(frame.cbCodec), QStringList({"DivX", "XviD"}));
    EXPECT_EQ(items(frame.cbStatus), QStringList({"gesehen", "ungesehen"}));

    settings.Lists[Status].Sorted = true;
    // Added after the unsorted fill, so the sorted result proves that Sorted also applies to
    // catalogue values: bestellt moves to the front.
    addFilm("", "bestellt");
    lists.FillDropDownList(frame.cbStatus, Status);
    EXPECT_EQ(items(frame.cbStatus), QStringList({"bestellt", "gesehen", "ungesehen"}));

    // No catalogue yet (first filling at start-up): the list is empty.
    haveCatalog = false;
    // With haveCatalog false the callback returns nullptr, and the box ends up with no items at
    // all.
    lists.FillDropDownList(frame.cbStatus, Status);
    EXPECT_EQ(frame.cbStatus->count(), 0);
}

TEST_F(DropDownFixture, AutoCompletionFollowsTheSetting)
{
    settings.Lists[Codec].Items = {"XviD"};
    lists.FillDropDownList(frame.cbCodec, Codec);
    // With AutoComplete on, the box gets a completer that ignores case.
    ASSERT_NE(frame.cbCodec->completer(), nullptr);
    EXPECT_EQ(frame.cbCodec->completer()->caseSensitivity(), Qt::CaseInsensitive);
    settings.Lists[Codec].AutoComplete = false;
    lists.FillDropDownList(frame.cbCodec, Codec);
    // Turning AutoComplete off and refilling removes the completer entirely.
    EXPECT_EQ(frame.cbCodec->completer(), nullptr);
    // Refilling does not pile up completers.
    settings.Lists[Codec].AutoComplete = true;
    // Three refills must still leave exactly one QCompleter child, so each refill replaces or
    // reuses the previous completer instead of adding another.
    for (int i = 0; i < 3; ++i)
        lists.FillDropDownList(frame.cbCodec, Codec);
    EXPECT_EQ(frame.cbCodec->findChildren<QCompleter *>().size(), 1);
    ASSERT_NE(frame.cbCodec->completer(), nullptr);
    EXPECT_EQ(frame.cbCodec->completer()->completionMode(), QCompleter::InlineCompletion);
}

TEST_F(DropDownFixture, FillingAllListsEmitsSkinRequestsAndKeepsTheModifiedFlag)
{
    // The file manager is attached so FillDropDownLists can save and put back its modified flag.
    TFileManager fm;
    lists.FileManager = &fm;
    // A main window that counts every text change as an edit.
    for (int i = 0; i < ListCount; ++i)
        QObject::connect(frame.DropDownCombo(i), &QComboBox::editTextChanged, &fm,
                         [&fm] { fm.SetModified(true); });
    // Gives each list its own item, so every box is checked against its own settings.
    for (int i = 0; i < ListCount; ++i)
        settings.Lists[i].Items = {QStringLiteral("Eintrag %1").arg(i)};
    // A non-empty edit text makes the refill change the text, which fires the connected handler
    // and sets the modified flag.
    frame.cbCodec->setEditText(QStringLiteral("x"));
    fm.SetModified(false);

    QSignalSpy skin(&lists, &TDropDownLists::skinReapplyRequested);
    lists.FillDropDownLists();
    // One skinReapplyRequested signal is expected for each filled list.
    EXPECT_EQ(skin.count(), ListCount);
    // The handler set the flag during the fill, yet it reads false afterwards, so the flag is put
    // back to its value from before the fill.
    EXPECT_FALSE(fm.Modified());
    for (int i = 0; i < ListCount; ++i)
        EXPECT_EQ(items(frame.DropDownCombo(i)), settings.Lists[i].Items) << i;

    fm.SetModified(true);
    // Starting from true, the flag stays true; it is kept as it was, not cleared.
    lists.FillDropDownLists();
    EXPECT_TRUE(fm.Modified());
}

TEST_F(DropDownFixture, TypedValueNotAddedWithoutAutoAdd)
{
    settings.Lists[Codec].Items = {"XviD"};
    lists.FillDropDownList(frame.cbCodec, Codec);
    frame.cbCodec->setEditText(QStringLiteral("H.264"));
    // AutoAdd is off, so the typed H.264 reaches neither the box nor the settings.
    lists.AddDropDownValue(frame.cbCodec, Codec);
    EXPECT_EQ(items(frame.cbCodec), QStringList({"XviD"}));
    EXPECT_EQ(settings.Lists[Codec].Items, QStringList({"XviD"}));
}

TEST_F(DropDownFixture, AutoAddIgnoresCaseAndKeepsSortOrder)
{
    settings.Lists[Codec].Items = {"XviD", "DivX"};
    settings.Lists[Codec].AutoAdd = true;
    settings.Lists[Codec].Sorted = true;
    lists.FillDropDownList(frame.cbCodec, Codec);

    // xvid matches the existing XviD when case is ignored, so nothing is added.
    frame.cbCodec->setEditText(QStringLiteral("xvid"));
    lists.AddDropDownValue(frame.cbCodec, Codec);
    EXPECT_EQ(items(frame.cbCodec), QStringList({"DivX", "XviD"}));

    // Empty text is never added; the count stays at the two filled items.
    frame.cbCodec->setEditText(QString());
    lists.AddDropDownValue(frame.cbCodec, Codec);
    EXPECT_EQ(frame.cbCodec->count(), 2);

    frame.cbCodec->setEditText(QStringLiteral("H.264"));
    lists.AddDropDownValue(frame.cbCodec, Codec);
    // H.264 is inserted between DivX and XviD in both the box and the settings, and the typed text
    // stays current.
    EXPECT_EQ(items(frame.cbCodec), QStringList({"DivX", "H.264", "XviD"}));
    EXPECT_EQ(settings.Lists[Codec].Items, QStringList({"DivX", "H.264", "XviD"}));
    EXPECT_EQ(frame.cbCodec->currentText(), "H.264");

    // Unsorted lists append at the end.
    settings.Lists[Status].AutoAdd = true;
    settings.Lists[Status].Items = {"z", "a"};
    lists.FillDropDownList(frame.cbStatus, Status);
    frame.cbStatus->setEditText(QStringLiteral("m"));
    lists.AddDropDownValue(frame.cbStatus, Status);
    // Without Sorted the new value m goes after z and a instead of being placed in order.
    EXPECT_EQ(settings.Lists[Status].Items, QStringList({"z", "a", "m"}));
}

TEST_F(DropDownFixture, CatalogValueListsTakeNewValuesOnlyIntoTheBox)
{
    // The catalogue supplies the single status gesehen; Status AutoAdd is still false here.
    addFilm("", "gesehen");
    settings.Lists[Status].UseCatalogValues = true;
    settings.Lists[Status].Items = {"aus den Einstellungen"};
    lists.FillDropDownList(frame.cbStatus, Status);
    frame.cbStatus->setEditText(QStringLiteral("verliehen"));
    lists.AddDropDownValue(frame.cbStatus, Status);
    // For a catalogue-sourced list the typed value joins the box even without AutoAdd, while the
    // settings items stay untouched.
    EXPECT_EQ(items(frame.cbStatus), QStringList({"gesehen", "verliehen"}));
    EXPECT_EQ(settings.Lists[Status].Items, QStringList({"aus den Einstellungen"}));

    // Storing the box items also leaves the settings of a catalogue-sourced list as they were.
    lists.StoreDropDownItems(frame.cbStatus, Status);
    EXPECT_EQ(settings.Lists[Status].Items, QStringList({"aus den Einstellungen"}));
}

TEST_F(DropDownFixture, AddDropDownValuesCoversAllSevenLists)
{
    for (int i = 0; i < ListCount; ++i)
        settings.Lists[i].AutoAdd = true;
    lists.FillDropDownLists();
    for (int i = 0; i < ListCount; ++i)
        frame.DropDownCombo(i)->setEditText(QStringLiteral("Wert %1").arg(i));
    // After the fill every list is empty, so each settings list must end with exactly its one
    // typed value, which proves AddDropDownValues visits every index.
    lists.AddDropDownValues();
    for (int i = 0; i < ListCount; ++i)
        EXPECT_EQ(settings.Lists[i].Items, QStringList({QStringLiteral("Wert %1").arg(i)})) << i;
}

TEST_F(DropDownFixture, StoreDropDownItemsCopiesTheBoxList)
{
    // Items are put into the box directly, without any fill, so StoreDropDownItems must read the
    // box itself.
    frame.cbAusleiher->addItems({"Anna", "Bernd"});
    lists.StoreDropDownItems(frame.cbAusleiher, Ausleiher);
    EXPECT_EQ(settings.Lists[Ausleiher].Items, QStringList({"Anna", "Bernd"}));
    // Out-of-range indices and missing boxes are ignored.
    lists.StoreDropDownItems(frame.cbAusleiher, ListCount);
    lists.StoreDropDownItems(nullptr, 0);
    lists.FillDropDownList(frame.cbAusleiher, -1);
}
