/*
 * Drives TCoverCommands through CardFixture's scripted dialogs and checks the film's stored or
 * linked cover, the modified flag, the remembered picture folder and the geometry of the card's
 * cover label. CoverFixture adds a temporary picture folder, a current film numbered 7 with no
 * cover, and remembering for folder slot 1. ViewerWatch closes the modal cover viewer from a
 * queued timer, so commands that open it can return. The cases cover importing bytes, linking by
 * path, deleting after a scripted question, links resolved against the catalogue file, saving
 * stored covers and the full view.
 */
#include "CardFixture.h"

#include "TestSupport.h"
#include "core/Exception.h"
#include "kit/TfrmCover.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using TestSupport::makeTempDir;
using TestSupport::readFile;
using TestSupport::writeFile;

namespace {

// The fixture starts the film at Nein, so a successful import or link has to change it to Ja.
const QString Ja = QStringLiteral("ja");
const QString Nein = QStringLiteral("nein");

// Paths that the commands store and put into questions are compared in this platform's separator
// form.
QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// A fixture with a current film and the picture folder remembering.
struct CoverFixture : CardFixture {
    QString dir;
    CoverFixture()
    {
        // makeTempDir's result ends in a separator, as other tests append names to it directly;
        // chopping it leaves dir without one, and file() adds it back.
        dir = makeTempDir(QStringLiteral("covers")).chopped(1);
        current = addFilm(7, QStringLiteral("Der Film"));
        current->SetCoverVorhanden(Nein);
        // Slot 1 is the folder the cover dialogs start in and write back to, as the checks on
        // initialDir and Folders[1].Path show.
        settings.Folders[1].Kind = fkRemember;
        settings.Folders[1].Path = dir;
    }
    QString file(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir + QLatin1Char('/') + name;
        writeFile(path, bytes);
        return path;
    }
    void choose(const QString &path)
    {
        dialog.accept = true;
        dialog.answer = path;
    }
    QRect coverGeometry() const { return card.imgCover->geometry(); }
};

// Watches for the cover viewer while a command runs and closes it.
struct ViewerWatch {
    bool shown = false;
    QString caption;
    QSize picture;
    // Queues a one-shot check that the modal viewer's own event loop runs; clicking the picture
    // closes the viewer so the command returns. Each arm fires once, and it does nothing if no
    // viewer is modal at that moment.
    void arm()
    {
        QTimer::singleShot(0, [this] {
            auto *viewer = qobject_cast<TfrmCover *>(QApplication::activeModalWidget());
            if (!viewer)
                return;
            shown = true;
            caption = viewer->windowTitle();
            picture = viewer->PictureSize();
            QTest::mouseClick(viewer->imgCover, Qt::LeftButton);
        });
    }
};

} // namespace

TEST(CoverCommands, ImportStoresTheBytesUnderTheLowerCaseExtension)
{
    CoverFixture f;
    const QString sub = makeTempDir(QStringLiteral("import"));
    const QByteArray bytes = encodedPicture(600, 300, "JPEG");
    const QString path = sub + QStringLiteral("Cover.JPG");
    writeFile(path, bytes);
    f.choose(path);

    f.covers.ActionCoverImportExecute();

    EXPECT_EQ(f.dialog.runs, 1);
    EXPECT_EQ(f.dialog.mode, TCardContext::DialogMode::Open);
    EXPECT_EQ(f.dialog.filter, QStringLiteral("PNG, JPEG, GIF (*.png, *.jpg, *.jpe, *.jpeg, *.gif)|"
                                              "*.png;*.jpg;*.jpe;*.jpeg;*.gif"));
    EXPECT_EQ(f.dialog.initialDir, f.dir);
    EXPECT_TRUE(f.dialog.proposedName.isEmpty());
    // A stored cover keeps only its extension, lower-cased, in PictureFile; the bytes go unchanged
    // into Picture.
    EXPECT_EQ(f.current->PictureFile, QStringLiteral(".jpg"));
    EXPECT_EQ(f.current->Picture, bytes);
    EXPECT_EQ(f.current->CoverVorhanden(), Ja);
    EXPECT_TRUE(f.fileManager.Modified());
    // The folder of the chosen file is remembered, with its separator.
    EXPECT_EQ(f.settings.Folders[1].Path, native(sub));
    // The card shows it fitted into the panel.
    EXPECT_EQ(f.coverGeometry(), QRect(5, 30, 331, 165));
    EXPECT_FALSE(f.card.imgCover->pixmap().isNull());
    EXPECT_TRUE(f.box.asked.isEmpty());
}

TEST(CoverCommands, CancelledDialogChangesNothing)
{
    CoverFixture f;
    f.current->PictureFile = QStringLiteral("alt.jpg");
    f.dialog.accept = false;
    f.covers.ActionCoverImportExecute();
    f.covers.ActionCoverLinkExecute();
    // Import and link each open the dialog once, hence two runs; a refusal leaves the film, the
    // flag and the folder as they were.
    EXPECT_EQ(f.dialog.runs, 2);
    EXPECT_EQ(f.current->PictureFile, QStringLiteral("alt.jpg"));
    EXPECT_FALSE(f.fileManager.Modified());
    EXPECT_EQ(f.settings.Folders[1].Path, f.dir);
}

TEST(CoverCommands, ImportWithoutAFilmSaysSo)
{
    CoverFixture f;
    // With no current film the command reports through the platform message callback, not the
    // message box, and the label stays at 0 x 0.
    f.current.reset();
    f.choose(f.file(QStringLiteral("a.png"), encodedPicture(4, 4, "PNG")));
    f.covers.ActionCoverImportExecute();
    EXPECT_EQ(f.platformMessages, QStringList{QStringLiteral("kein Eintrag")});
    EXPECT_FALSE(f.fileManager.Modified());
    EXPECT_EQ(f.coverGeometry().size(), QSize(0, 0));
}

TEST(CoverCommands, TypedFileWithAnotherExtensionIsToldByItsBytes)
{
    struct Case {
        const char *name;
        QByteArray bytes;
        const char *extension; // stored extension, nullptr: refused
    };
    // The chosen name's extension is ignored: the stored extension follows the bytes, so JPEG
    // bytes named .jfif are kept as .jpg and PNG bytes named .bmp as .png; text and empty files
    // are refused.
    const Case cases[] = {
        {"bild.jfif", encodedPicture(20, 10, "JPEG"), ".jpg"},
        {"bild.bmp", encodedPicture(20, 10, "PNG"), ".png"},
        {"animation", tinyGif(), ".gif"},
        {"liesmich.txt", QByteArray("kein Bild"), nullptr},
        {"leer.jpg", QByteArray(), nullptr},
    };
    for (const Case &c : cases) {
        CoverFixture f;
        // The film gets a 2 x 2 cover first, so a refusal can be seen to keep it.
        const QByteArray earlier = encodedPicture(2, 2, "PNG");
        f.current->Picture = earlier;
        f.current->PictureFile = QStringLiteral(".png");
        f.current->SetCoverVorhanden(Ja);
        const QString path = f.file(QString::fromLatin1(c.name), c.bytes);
        f.choose(path);

        f.covers.ActionCoverImportExecute();

        if (c.extension) {
            EXPECT_EQ(f.current->PictureFile, QString::fromLatin1(c.extension)) << c.name;
            EXPECT_EQ(f.current->Picture, c.bytes) << c.name;
            EXPECT_TRUE(f.fileManager.Modified()) << c.name;
            EXPECT_TRUE(f.box.asked.isEmpty()) << c.name;
        } else {
            // Refused with a message; the earlier cover stays.
            EXPECT_EQ(f.current->PictureFile, QStringLiteral(".png")) << c.name;
            EXPECT_EQ(f.current->Picture, earlier) << c.name;
            EXPECT_EQ(f.current->CoverVorhanden(), Ja) << c.name;
            EXPECT_FALSE(f.fileManager.Modified()) << c.name;
            ASSERT_EQ(f.box.asked.size(), 1) << c.name;
            EXPECT_EQ(f.box.asked[0].text,
                      QStringLiteral("Die Datei \"%1\" ist kein Bild im Format PNG, JPEG oder GIF.").arg(path));
            EXPECT_EQ(f.box.asked[0].kind, 1);
            EXPECT_EQ(f.card.imgCover->size(), QSize(215, 215)) << c.name; // the earlier 2 x 2 cover
        }
    }
}

TEST(CoverCommands, UnreadableFileKeepsTheEarlierCover)
{
    CoverFixture f;
    f.current->PictureFile = QStringLiteral("alt.png");
    f.current->SetCoverVorhanden(Ja);
    const QString missing = f.dir + QStringLiteral("/weg.png");
    // Calls the import step directly with a path that does not exist, without any dialog; the
    // result is Unreadable and the film is untouched.
    EXPECT_EQ(f.covers.ImportCoverFile(missing, f.current.get()),
              TCoverCommands::ImportResult::Unreadable);
    EXPECT_EQ(f.current->PictureFile, QStringLiteral("alt.png"));
    EXPECT_EQ(f.current->CoverVorhanden(), Ja);
    EXPECT_FALSE(f.fileManager.Modified());
    // ImportMessage is static, so its text can be checked without running a command.
    EXPECT_EQ(TCoverCommands::ImportMessage(TCoverCommands::ImportResult::Unreadable, missing),
              QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden.").arg(missing));
}

TEST(CoverCommands, LinkKeepsTheFullPathAndDropsTheStoredPicture)
{
    CoverFixture f;
    f.current->Picture = encodedPicture(2, 2, "PNG");
    f.current->PictureFile = QStringLiteral(".png");
    const QString path = f.file(QStringLiteral("hoch.png"), encodedPicture(300, 600, "PNG"));
    f.choose(path);

    f.covers.ActionCoverLinkExecute();

    // A link stores the full native path in place of an extension and drops any stored bytes.
    EXPECT_EQ(f.current->PictureFile, native(path));
    EXPECT_FALSE(f.current->HasPicture());
    EXPECT_EQ(f.current->CoverVorhanden(), Ja);
    EXPECT_TRUE(f.fileManager.Modified());
    // 300 x 600 is tall: trunc(2 x 331) = 662 exceeds 215, so height 215, width trunc(0.5 x 215) =
    // 107, left (341 - 107) / 2 = 117, top 5.
    EXPECT_EQ(f.coverGeometry(), QRect(117, 5, 107, 215));

    // Without a film nothing changes and nothing is said.
    f.covers.LinkCoverFile(path, nullptr);
    // LinkCoverFile with a null film returns without a message.
    EXPECT_TRUE(f.platformMessages.isEmpty());
}

TEST(CoverCommands, LinkTakesAnyFileThePictureLoaderReads)
{
    CoverFixture f;
    // A linked file is not restricted to the picture table: the loader
    // shows what it can read and the card stays empty for the rest.
    f.choose(f.file(QStringLiteral("bild.bmp"), encodedPicture(600, 300, "BMP")));
    f.covers.ActionCoverLinkExecute();
    // 600 x 300 in the 341 x 225 panel: width 331, height trunc(0.5 x 331) = 165, left (341 - 331)
    // / 2 = 5, top (225 - 165) / 2 = 30.
    EXPECT_EQ(f.coverGeometry(), QRect(5, 30, 331, 165));

    const QString text = f.file(QStringLiteral("notiz.txt"), QByteArray("kein Bild"));
    f.choose(text);
    f.covers.ActionCoverLinkExecute();
    // The text file is linked all the same; only the displayed picture comes out empty.
    EXPECT_EQ(f.current->PictureFile, native(text));
    EXPECT_EQ(f.current->CoverVorhanden(), Ja);
    EXPECT_EQ(f.coverGeometry().size(), QSize(0, 0));
    EXPECT_TRUE(f.box.asked.isEmpty());
}

TEST(CoverCommands, DeleteLinkedCoverAsksAndFollowsTheAnswer)
{
    struct Case {
        const char *name;
        int answer;
        bool fileStays;
        bool linkStays;
    };
    // answer is what the scripted box returns: Ja removes both the file and the link, Nein only
    // the link, and Abbrechen and Escape (0, also the box's answer once the script is empty) keep
    // both.
    const Case cases[] = {
        {"Ja", 1, false, false},
        {"Nein", 2, true, false},
        {"Abbrechen", 3, true, true},
        {"Escape", 0, true, true},
    };
    for (const Case &c : cases) {
        CoverFixture f;
        const QString path = f.file(QStringLiteral("link.png"), encodedPicture(10, 10, "PNG"));
        f.choose(path);
        f.covers.ActionCoverLinkExecute();
        // Clears the flag that linking set, so the checks below see only what deletion did.
        f.fileManager.SetModified(false);
        f.box.answers = {c.answer};

        f.covers.ActionCoverDeleteExecute();

        ASSERT_EQ(f.box.asked.size(), 1) << c.name;
        EXPECT_EQ(f.box.asked[0].text,
                  QStringLiteral("Soll die Cover-Datei %1 auch gelöscht werden?").arg(native(path)));
        EXPECT_EQ(f.box.asked[0].kind, 3);
        EXPECT_EQ(f.box.asked[0].buttons, (QList<QVariant>{0, 1, 3}));
        EXPECT_EQ(QFile::exists(path), c.fileStays) << c.name;
        if (c.linkStays) {
            EXPECT_EQ(f.current->PictureFile, native(path)) << c.name;
            EXPECT_EQ(f.current->CoverVorhanden(), Ja) << c.name;
            EXPECT_FALSE(f.fileManager.Modified()) << c.name;
            // The 10 x 10 link is square: 331 exceeds 215, so 215 x 215 at left (341 - 215) / 2 =
            // 63, top 5.
            EXPECT_EQ(f.coverGeometry(), QRect(63, 5, 215, 215)) << c.name;
        } else {
            EXPECT_TRUE(f.current->PictureFile.isEmpty()) << c.name;
            EXPECT_EQ(f.current->CoverVorhanden(), Nein) << c.name;
            EXPECT_TRUE(f.fileManager.Modified()) << c.name;
            EXPECT_EQ(f.coverGeometry().size(), QSize(0, 0)) << c.name;
        }
    }
}

TEST(CoverCommands, RelativeLinkCountsFromTheCatalogueFolder)
{
    CoverFixture f;
    const QString catalogDir = makeTempDir(QStringLiteral("katalog"));
    QDir(catalogDir).mkdir(QStringLiteral("bilder"));
    const QString cover = catalogDir + QStringLiteral("bilder/cover.png");
    writeFile(cover, encodedPicture(600, 300, "PNG"));
    f.fileManager.SetFileName(catalogDir + QStringLiteral("filme.qxc"));
    // A relative link in native separators, to be resolved against the catalogue's folder rather
    // than the process's current folder.
    f.current->PictureFile = native(QStringLiteral("bilder/cover.png"));
    // Kept so the end of the test can show that resolving the link did not move the current
    // folder.
    const QString cwd = QDir::currentPath();

    f.covers.ShowCover(f.current.get());
    EXPECT_EQ(f.coverGeometry(), QRect(5, 30, 331, 165));

    ViewerWatch watch;
    watch.arm();
    // The click opens the viewer modally; the armed watch closes it and records the caption (the
    // film's title) and the picture's full size.
    f.covers.MovieFrameimgCoverClick();
    EXPECT_TRUE(watch.shown);
    EXPECT_EQ(watch.caption, QStringLiteral("Der Film"));
    EXPECT_EQ(watch.picture, QSize(600, 300));

    // 3 is Abbrechen, as in the delete cases, so the question is asked and the link kept.
    f.box.answers = {3};
    f.covers.ActionCoverDeleteExecute();
    ASSERT_EQ(f.box.asked.size(), 1);
    EXPECT_EQ(f.box.asked[0].text,
              QStringLiteral("Soll die Cover-Datei %1 auch gelöscht werden?").arg(native(cover)));
    // Cancelled: the link stays, now with its full path.
    EXPECT_EQ(f.current->PictureFile, native(cover));
    EXPECT_TRUE(QFile::exists(cover));
    // The process's folder is left where it was.
    EXPECT_EQ(QDir::currentPath(), cwd);
}

TEST(CoverCommands, LinksWrittenOnWindowsUseBackslashes)
{
    CoverFixture f;
    const QString catalogDir = makeTempDir(QStringLiteral("windows"));
    QDir(catalogDir).mkpath(QStringLiteral("covers/neu"));
    const QString cover = catalogDir + QStringLiteral("covers/neu/x.png");
    writeFile(cover, encodedPicture(600, 300, "PNG"));
    f.fileManager.SetFileName(catalogDir + QStringLiteral("filme.qxc"));

    // A relative link with Windows separators is found beside the catalogue,
    // and showing it leaves the stored text alone.
    f.current->PictureFile = QStringLiteral("covers\\neu\\x.png");
    f.covers.ShowCover(f.current.get());
    EXPECT_EQ(f.coverGeometry(), QRect(5, 30, 331, 165));
    EXPECT_EQ(f.current->PictureFile, QStringLiteral("covers\\neu\\x.png"));

    ViewerWatch watch;
    watch.arm();
    f.covers.MovieFrameimgCoverClick();
    EXPECT_TRUE(watch.shown);
    EXPECT_EQ(watch.picture, QSize(600, 300));

    // Delete asks with the full path of that file and removes it on "&Ja".
    f.box.answers = {1};
    f.covers.ActionCoverDeleteExecute();
    ASSERT_EQ(f.box.asked.size(), 1);
    EXPECT_EQ(f.box.asked[0].text,
              QStringLiteral("Soll die Cover-Datei %1 auch gelöscht werden?").arg(native(cover)));
    // Ja removed the file that was found through the relative Windows-style link.
    EXPECT_FALSE(QFile::exists(cover));
    EXPECT_TRUE(f.current->PictureFile.isEmpty());
}

TEST(CoverCommands, WindowsDriveAndNetworkPathsAreNotReachable)
{
    // Drive-letter, network and root-relative Windows forms; none of them leads to a file here, so
    // nothing is shown.
    for (const QString &link : {QStringLiteral("C:\\Bilder\\x.png"), QStringLiteral("d:/Bilder/x.png"),
                                QStringLiteral("\\\\server\\bilder\\x.png"),
                                QStringLiteral("\\Bilder\\x.png")}) {
        CoverFixture f;
        f.fileManager.SetFileName(f.dir + QStringLiteral("/k.qxc"));
        f.current->PictureFile = link;
        f.current->SetCoverVorhanden(Ja);
        f.covers.ShowCover(f.current.get());
        EXPECT_EQ(f.coverGeometry().size(), QSize(0, 0)) << qPrintable(link);

        // The question names the link as written; "&Ja" removes the link only.
        f.box.answers = {1};
        f.covers.ActionCoverDeleteExecute();
        ASSERT_EQ(f.box.asked.size(), 1);
        EXPECT_EQ(f.box.asked[0].text,
                  QStringLiteral("Soll die Cover-Datei %1 auch gelöscht werden?").arg(link));
        EXPECT_TRUE(f.current->PictureFile.isEmpty());
        EXPECT_EQ(f.current->CoverVorhanden(), Nein);
    }
}

TEST(CoverCommands, AbsoluteLinkOfThisSystemIsTakenAsItStands)
{
    // A backslash in a file name of this system is no separator.
    CoverFixture f;
    // A single file whose name contains a backslash, in the picture folder.
    const QString cover = f.file(QStringLiteral("a\\b.png"), encodedPicture(600, 300, "PNG"));
    // The catalogue lies in another folder, so the link can only be found as the absolute path it
    // is.
    f.fileManager.SetFileName(makeTempDir(QStringLiteral("anderswo")) + QStringLiteral("k.qxc"));
    f.current->PictureFile = cover;
    f.covers.ShowCover(f.current.get());
    EXPECT_EQ(f.coverGeometry(), QRect(5, 30, 331, 165));
}

TEST(CoverCommands, DeleteStoredCoverTouchesNoFile)
{
    CoverFixture f;
    // A file named like a relative link would be: it must survive.
    const QString decoy = f.file(QStringLiteral(".png"), QByteArray("x"));
    f.fileManager.SetFileName(f.dir + QStringLiteral("/k.qxc"));
    f.current->Picture = encodedPicture(4, 4, "PNG");
    f.current->PictureFile = QStringLiteral(".png");
    f.current->SetCoverVorhanden(Ja);

    f.covers.ActionCoverDeleteExecute();

    EXPECT_TRUE(f.box.asked.isEmpty());
    EXPECT_FALSE(f.current->HasPicture());
    EXPECT_TRUE(f.current->PictureFile.isEmpty());
    EXPECT_EQ(f.current->CoverVorhanden(), Nein);
    EXPECT_TRUE(f.fileManager.Modified());
    EXPECT_TRUE(QFile::exists(decoy));

    // No cover, no film: nothing happens.
    f.fileManager.SetModified(false);
    // First call: the film has no cover left; second call: there is no film. Neither call sets the
    // flag or asks.
    f.covers.ActionCoverDeleteExecute();
    f.current.reset();
    f.covers.ActionCoverDeleteExecute();
    EXPECT_FALSE(f.fileManager.Modified());
    EXPECT_TRUE(f.box.asked.isEmpty());
}

TEST(CoverCommands, SaveAsProposesNameFilterAndExtension)
{
    struct Case {
        const char *title;
        int number;
        const char *extension;
        QByteArray bytes;
        const char *proposed;
        const char *filter;
    };
    // The proposed names show the title becoming a file name: an empty title falls back to the
    // number, ':' and '/' become '-', '"' becomes an apostrophe, and the '?' case ends in '.'. The
    // filter follows the stored extension without regard to case, and an unknown one gets the
    // all-files filter.
    const Case cases[] = {
        {"", 42, ".gif", tinyGif(), "42", "GIF (*.gif)|*.gif"},
        {"Alien: Die Rückkehr?", 3, ".png", encodedPicture(3, 3, "PNG"), "Alien- Die Rückkehr.",
         "PNG (*.png)|*.png"},
        {"Sag \"Ja\"", 1, ".jpe", encodedPicture(3, 3, "JPEG"), "Sag 'Ja'",
         "JPEG (*.jpg, *.jpe, *.jpeg)|*.jpg;*.jpe;*.jpeg"},
        {"A/B", 1, ".JPEG", encodedPicture(3, 3, "JPEG"), "A-B",
         "JPEG (*.jpg, *.jpe, *.jpeg)|*.jpg;*.jpe;*.jpeg"},
        {"Alt", 1, ".bmp", QByteArray("BM...."), "Alt", "All files (*.*)|*.*"},
    };
    for (const Case &c : cases) {
        CoverFixture f;
        f.current->SetTitel(QString::fromUtf8(c.title));
        f.current->Nummer = c.number;
        f.current->Picture = c.bytes;
        f.current->PictureFile = QString::fromLatin1(c.extension);
        // A fresh target folder for each case, so no case sees an earlier case's file.
        const QString target = makeTempDir(QStringLiteral("ziel")) + QStringLiteral("gespeichert.bin");
        f.choose(target);

        f.covers.ActionCoverSaveAsExecute();

        EXPECT_EQ(f.dialog.mode, TCardContext::DialogMode::Save);
        EXPECT_EQ(f.dialog.proposedName, QString::fromUtf8(c.proposed)) << c.title;
        EXPECT_EQ(f.dialog.filter, QString::fromLatin1(c.filter)) << c.title;
        // The default extension is the stored one without its dot, case kept: .JPEG gives JPEG.
        EXPECT_EQ(f.dialog.defaultExt, QString::fromLatin1(c.extension).mid(1)) << c.title;
        EXPECT_EQ(f.dialog.initialDir, f.dir);
        EXPECT_EQ(readFile(target), c.bytes) << c.title;
        // The saved file's folder is remembered, and saving does not mark the catalogue modified.
        EXPECT_EQ(f.settings.Folders[1].Path, TCardContext::FolderOf(target));
        EXPECT_FALSE(f.fileManager.Modified());
    }
}

TEST(CoverCommands, SaveAsNeedsAStoredCoverAndReportsWriteFailures)
{
    CoverFixture f;
    f.choose(f.dir + QStringLiteral("/x.png"));
    f.covers.ActionCoverSaveAsExecute(); // no cover
    f.current->PictureFile = f.file(QStringLiteral("link.png"), encodedPicture(3, 3, "PNG"));
    f.covers.ActionCoverSaveAsExecute(); // linked cover
    f.current.reset();
    f.covers.ActionCoverSaveAsExecute(); // no film
    // None of the three calls opens the dialog: no cover, a linked cover (a path and no stored
    // bytes), and no film.
    EXPECT_EQ(f.dialog.runs, 0);

    CoverFixture g;
    g.current->Picture = encodedPicture(3, 3, "PNG");
    g.current->PictureFile = QStringLiteral(".png");
    // The target's folder does not exist; the write failure comes back as an Exception, not as a
    // message.
    g.choose(g.dir + QStringLiteral("/fehlt/x.png"));
    EXPECT_THROW(g.covers.ActionCoverSaveAsExecute(), Exception);
}

TEST(CoverCommands, ShowCoverFailuresLeaveNoPicture)
{
    CoverFixture f;
    f.current->Picture = encodedPicture(600, 300, "PNG");
    f.current->PictureFile = QStringLiteral(".png");
    f.covers.ShowCover(f.current.get());
    ASSERT_EQ(f.coverGeometry(), QRect(5, 30, 331, 165));
    // A shown cover carries the pointing-hand cursor.
    EXPECT_EQ(f.card.imgCover->cursor().shape(), Qt::PointingHandCursor);

    // Re-shows the current film and expects a 0 x 0 label with no pixmap.
    const auto expectNone = [&f](const char *what) {
        f.covers.ShowCover(f.current.get());
        EXPECT_EQ(f.coverGeometry().size(), QSize(0, 0)) << what;
        EXPECT_TRUE(f.card.imgCover->pixmap().isNull()) << what;
    };
    f.current->PictureFile = QStringLiteral(".bmp");
    expectNone("stored cover with an unknown extension");
    // The decoder is chosen by extension, so PNG bytes under .jpg fail to decode.
    f.current->PictureFile = QStringLiteral(".jpg");
    expectNone("stored PNG bytes under a JPEG extension");
    f.current->Picture.clear();
    f.current->PictureFile = f.dir + QStringLiteral("/fehlt.png");
    expectNone("missing linked file");
    f.current->PictureFile.clear();
    expectNone("no cover");
    f.covers.ShowCover(nullptr);
    EXPECT_EQ(f.coverGeometry().size(), QSize(0, 0));
}

TEST(CoverCommands, FullViewOnlyForAShownCover)
{
    CoverFixture f;
    ViewerWatch watch;
    // Armed before the first click; processEvents lets the timer fire, and it finds no modal
    // viewer.
    watch.arm();
    // No cover: the picture is 0 x 0, nothing opens.
    f.covers.ShowCover(f.current.get());
    f.covers.MovieFrameimgCoverClick();
    QApplication::processEvents();
    EXPECT_FALSE(watch.shown);

    f.current->Picture = encodedPicture(50, 80, "PNG");
    f.current->PictureFile = QStringLiteral(".png");
    f.covers.ShowCover(f.current.get());
    watch.arm();
    f.covers.MovieFrameimgCoverClick();
    EXPECT_TRUE(watch.shown);
    EXPECT_EQ(watch.picture, QSize(50, 80));
    // The command leaves no override cursor behind.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // A hidden picture or no current film: nothing.
    ViewerWatch again;
    again.arm();
    f.card.imgCover->hide();
    f.covers.MovieFrameimgCoverClick();
    f.card.imgCover->show();
    f.current.reset();
    f.covers.MovieFrameimgCoverClick();
    QApplication::processEvents();
    EXPECT_FALSE(again.shown);
}

TEST(CoverCommands, FullViewOfAVanishedLinkRaises)
{
    CoverFixture f;
    const QString path = f.file(QStringLiteral("bald.png"), encodedPicture(8, 8, "PNG"));
    f.current->PictureFile = path;
    f.covers.ShowCover(f.current.get());
    ASSERT_FALSE(f.coverGeometry().isEmpty());
    // The link is removed after it was shown; the full view reads the file again, raises, and
    // still leaves no override cursor.
    QFile::remove(path);
    EXPECT_THROW(f.covers.MovieFrameimgCoverClick(), Exception);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}
