// A first start, without a settings file: what the settings hold before any
// window but the main window has been opened.
#include "MainWindowFixture.h"
#include "core/TSettings.h"
#include "retrieval/FilmDBRules.h"
#include "window/dialogs/TfrmOptions.h"

#include <QFile>
#include <QTreeWidget>
#include <gtest/gtest.h>

TEST_F(MainWindowTest, FirstStartHasThePresetFilmDatabaseSitesOnTheOptionsPage)
{
    ASSERT_FALSE(QFile::exists(settingsFile()));
    ASSERT_TRUE(start());
    EXPECT_EQ(Settings()->SearchSites, FilmDBPresetSites());
    EXPECT_EQ(FilmDBPresetSites().size(), 7);

    {
        // The options page "FilmDB" lists them, name and address.
        TfrmOptions options(w.get());
        options.show();
        ASSERT_EQ(options.LvSearch->topLevelItemCount(), 7);
        for (int i = 0; i < 7; ++i) {
            const QString &line = FilmDBPresetSites().at(i);
            EXPECT_EQ(options.LvSearch->topLevelItem(i)->text(0), FilmDBSiteName(line));
            EXPECT_EQ(options.LvSearch->topLevelItem(i)->text(1), FilmDBSiteAddress(line));
        }
        options.close();
    }

    // A list the user keeps is not topped up on the next start.
    Settings()->SearchSites = {QStringLiteral("Eigene=https://example.org/?q=%s")};
    Settings()->Save();
    w->FileManager->SetModified(false);
    w->close();
    w.reset();
    ASSERT_TRUE(start());
    EXPECT_EQ(Settings()->SearchSites, QStringList{QStringLiteral("Eigene=https://example.org/?q=%s")});
}
