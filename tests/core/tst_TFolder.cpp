/*
 * Checks how a folder setting picks between the application folder and a stored path, and how it
 * round-trips through the settings XML. GetPath falls back to AppDir whenever the stored path is
 * not an existing folder, whatever the kind. RememberPath writes only in the remember kind.
 * SetKind keeps, replaces or clears the path depending on the kind it is given.
 */
#include "core/AppDir.h"
#include "core/SettingsXml.h"
#include "core/TFolder.h"

#include "tests/support/TestSupport.h"

#include <QDomDocument>
#include <gtest/gtest.h>

using namespace TestSupport;

namespace {

TEST(TFolder, StartsAsDefaultWithoutPath)
{
    TFolder f;
    EXPECT_EQ(f.Kind, fkDefault);
    EXPECT_TRUE(f.Path.isEmpty());
    EXPECT_EQ(f.GetPath(), AppDir());
}

TEST(TFolder, GetPathAnswersAnExistingFolderWhateverTheKind)
{
    const QString existing = makeTempDir("folder-exists");
    TFolder f;
    f.Kind = fkSpecified;
    // The subfolder "gone/" is never created, so even a specified kind falls back to AppDir.
    f.Path = existing + "gone/";
    EXPECT_EQ(f.GetPath(), AppDir());
    f.Kind = fkDefault;
    f.Path = existing;
    EXPECT_EQ(f.GetPath(), existing);
    // Setting the default kind clears Path, so the folder that answered in the step before is no
    // longer returned.
    f.SetKind("/ignored/", fkDefault);
    EXPECT_EQ(f.GetPath(), AppDir());
}

TEST(TFolder, RememberPathOnlyForRemember)
{
    // -1 is no known kind; like the default and specified kinds, it leaves the path untouched.
    for (int kind : {int(fkDefault), int(fkSpecified), -1}) {
        TFolder f;
        f.Kind = kind;
        f.Path = "/old/";
        f.RememberPath("/new/");
        EXPECT_EQ(f.Path, "/old/") << kind;
    }
    TFolder f;
    f.Kind = fkRemember;
    f.RememberPath("/new/");
    EXPECT_EQ(f.Path, "/new/");
}

TEST(TFolder, SetKind)
{
    TFolder f;
    f.Path = "/old/";
    // Switching to remember keeps whatever path was there; only the specified kind takes the given
    // path.
    f.SetKind("/given/", fkRemember);
    EXPECT_EQ(f.Kind, fkRemember);
    EXPECT_EQ(f.Path, "/old/");
    f.SetKind("/given/", fkSpecified);
    EXPECT_EQ(f.Path, "/given/");
    f.SetKind("/given/", fkDefault);
    EXPECT_EQ(f.Kind, fkDefault);
    EXPECT_TRUE(f.Path.isEmpty());
}

TEST(TFolder, XmlChildNamedAfterTheFolder)
{
    XmlNode folders("Folders");
    TFolder f;
    // The ampersand and the umlaut check that the path survives XML escaping and the conversion to
    // file bytes.
    f.SetKind(QString::fromUtf8("/Bilder & Töne/"), fkSpecified);
    f.SaveToXml(folders, 1);
    ASSERT_EQ(folders.Children.size(), 1u);
    EXPECT_EQ(folders.Children.front().Name, "Picture");

    QDomDocument doc;
    // The saved bytes are parsed again, so the load reads exactly what a settings file would hold.
    ASSERT_TRUE(doc.setContent(QString::fromLatin1(SettingsXml::toFileBytes(folders))));
    TFolder g;
    g.LoadFromXml(doc.documentElement(), 1);
    EXPECT_EQ(g.Kind, fkSpecified);
    EXPECT_EQ(g.Path, f.Path);

    // A folder missing from the element remembers, without a path yet.
    g.LoadFromXml(doc.documentElement(), 2);
    EXPECT_EQ(g.Kind, fkRemember);
    EXPECT_TRUE(g.Path.isEmpty());
}

} // namespace
