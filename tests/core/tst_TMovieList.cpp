/*
 * Tests the film list and its binary catalogue format. Reading and writing must match byte for
 * byte, covering Windows-1252 text, stored and linked pictures, two header versions, files that
 * are cut short or damaged, and reads through windows of any size. The expected bytes are built
 * independently with CatalogBytes (Record, owner, the header constants), so they do not come from
 * the writer under test. Further tests cover failed saves, merging with AddFromList checked
 * against a one-film-at-a-time reference, the list helpers, and how films are shared between lists
 * through shared pointers.
 */
#include "core/Exception.h"
#include "core/TMovieList.h"

#include "CatalogBytes.h"
#include "TestSupport.h"

#include <QBuffer>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <csignal>
#include <random>
#include <sys/resource.h>

using namespace CatalogBytes;

namespace {

// The counter gives each call its own temporary folder, so tests that reuse a file name never see
// each other's files.
QString tempFile(const QString &name)
{
    static int n = 0;
    return TestSupport::makeTempDir(u"list%1"_qs.arg(++n)) + u"/"_qs + name;
}

// Nummer -3 and field 43 at the largest qint32 put signed integers at both extremes. The record is
// also used to compute where the third film starts.
Record thirdFilm()
{
    Record c;
    c.ints = {{0, -3}, {43, 0x7FFFFFFF}};
    c.texts = {{2, "Dritter"}, {29, "Episode"}, {46, "2010"}};
    return c;
}

// The three films of the round-trip fixture: umlauts in Windows-1252, a
// stored picture, a linked cover, integers of both signs, Reserved text and
// field 18 in its place after field 50.
QByteArray threeFilmCatalogue(const QByteArray &header = kHeader20)
{
    // The first film fills every integer field and most text fields, and carries a 1000-byte
    // stored picture with the extension ".jpg".
    Record a;
    a.ints = {{0, 1}, {5, 1999}, {6, 700}, {9, 1}, {22, 12}, {28, -1}, {30, 3}, {43, 2}};
    a.texts = {{1, "DVD-01"}, {2, "Die S\xFC\xDF" "e \x84Welt\x93"}, {3, "The Sweet World"}, {4, "D"},
               {7, "DivX"}, {8, "640x480"}, {10, "Deutsch"}, {11, "1:30:00"}, {12, "Regisseur"},
               {13, "A, B, C"}, {14, "01.02.2003"}, {16, "Kom\xF6" "die"}, {17, "Fritz"},
               {18, "05.06.2007"}, {19, "ja"}, {20, "gut"}, {21, "mittel"}, {23, "8/10"},
               {24, "Inhalt \x80 100"}, {26, "vorhanden"}, {31, "Englisch"}, {41, "http://x.example"},
               {47, "Amaray"}, {48, "Alt"}, {49, "DVD"}, {50, "ja"}};
    a.reserved = "r";
    a.pictureFile = ".jpg";
    a.picture = QByteArray(1000, '\xAB');
    Record b;
    b.ints = {{0, 2}, {5, -1}};
    b.texts = {{2, "Zweiter Film"}, {50, "nein"}};
    // The second film has only a link, written with a backslash, and no picture bytes.
    b.pictureFile = "covers\\zwei.png";
    const Record c = thirdFilm();
    // A catalogue is the header, the owner block, and then the records in list order.
    return header + owner("Hans M\xFCller", "hm@example.org", "123", "http://example.org", "Meine Filme")
        + a.bytes() + b.bytes() + c.bytes();
}

QString loadError(const QByteArray &bytes, const QString &name = u"kaputt.qxc"_qs)
{
    const QString path = tempFile(name);
    TestSupport::writeFile(path, bytes);
    TMovieList list;
    try {
        list.LoadFromFile(path);
    } catch (const Exception &e) {
        return QString(e.Message()).replace(path, u"<file>"_qs);
    }
    return u"<no error>"_qs;
}

QList<int> numbers(const TMovieList &list)
{
    QList<int> out;
    for (const TMoviePtr &m : list)
        out << m->Nummer;
    return out;
}

}

TEST(TMovieList, HeaderTexts)
{
    // The header helpers and the fixture constants must agree, and the newer header is exactly
    // CatalogHeader::Size bytes long.
    EXPECT_EQ(CatalogHeader::Version20(), kHeader20);
    EXPECT_EQ(CatalogHeader::Version12(), kHeader12);
    EXPECT_EQ(kHeader20.size(), CatalogHeader::Size);
}

TEST(TMovieList, EmptyCatalogueIs69Bytes)
{
    const QString path = tempFile(u"leer.qxc"_qs);
    const QByteArray bytes = kHeader20 + owner();
    // A catalogue without films or owner texts is just the header plus an empty owner block.
    ASSERT_EQ(bytes.size(), 69);
    TestSupport::writeFile(path, bytes);
    TMovieList list;
    list.LoadFromFile(path);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_TRUE(list.Properties.OwnerName.isEmpty());
    EXPECT_TRUE(list.Properties.Description.isEmpty());

    const QString out = tempFile(u"neu.qxc"_qs);
    TMovieList fresh;
    // A fresh list saves exactly those 69 bytes.
    fresh.SaveToFile(out);
    EXPECT_EQ(TestSupport::readFile(out), bytes);
}

TEST(TMovieList, RoundTripIsByteForByte)
{
    const QByteArray bytes = threeFilmCatalogue();
    const QString path = tempFile(u"drei.qxc"_qs);
    TestSupport::writeFile(path, bytes);
    TMovieList list;
    list.LoadFromFile(path);

    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Properties.OwnerName, u"Hans Müller"_qs);
    EXPECT_EQ(list.Properties.OwnerEmail, u"hm@example.org"_qs);
    EXPECT_EQ(list.Properties.OwnerICQ, u"123"_qs);
    EXPECT_EQ(list.Properties.OwnerWebsite, u"http://example.org"_qs);
    EXPECT_EQ(list.Properties.Description, u"Meine Filme"_qs);

    const TMovie *a = list[0];
    EXPECT_EQ(a->Nummer, 1);
    // The text fields come back decoded from Windows-1252.
    EXPECT_EQ(a->Titel(), u"Die Süße „Welt“"_qs);
    EXPECT_EQ(a->Inhalt(), u"Inhalt € 100"_qs);
    EXPECT_EQ(a->Genre(), u"Komödie"_qs);
    EXPECT_EQ(a->VerliehenAn(), u"Fritz"_qs);
    EXPECT_EQ(a->VerliehenSeit(), u"05.06.2007"_qs);
    EXPECT_EQ(a->SchonGesehen(), u"ja"_qs);
    EXPECT_EQ(a->GetField(fieldCoverVorhanden), u"ja"_qs);
    EXPECT_EQ(a->Case(), u"Amaray"_qs);
    EXPECT_EQ(a->Jahr, 1999);
    EXPECT_EQ(a->Groesse, 700);
    EXPECT_EQ(a->FSK, 12);
    EXPECT_EQ(a->Staffelnummer, -1);
    EXPECT_EQ(a->Episodennummer, 3);
    EXPECT_EQ(a->RegionCode, 2);
    EXPECT_EQ(a->Reserved, u"r"_qs);
    EXPECT_EQ(a->PictureFile, u".jpg"_qs);
    EXPECT_EQ(a->Picture, QByteArray(1000, '\xAB'));
    const TMovie *b = list[1];
    // Jahr -1 in the file reads back as empty text.
    EXPECT_EQ(b->GetField(fieldJahr), QString());
    EXPECT_EQ(b->PictureFile, u"covers\\zwei.png"_qs);
    // A link alone is not a stored picture.
    EXPECT_FALSE(b->HasPicture());
    EXPECT_EQ(list[2]->Nummer, -3);
    EXPECT_EQ(list[2]->RegionCode, 0x7FFFFFFF);
    EXPECT_EQ(list[2]->Episodentitel(), u"Episode"_qs);
    EXPECT_EQ(list[2]->TerminVerleih(), u"2010"_qs);

    const QString out = tempFile(u"kopie.qxc"_qs);
    list.SaveToFile(out);
    // The save reproduces the input exactly, including the reserved text and field 18 in its place
    // after field 50.
    EXPECT_EQ(TestSupport::readFile(out), bytes);
    // Saving over the file it came from gives the same bytes again.
    list.SaveToFile(path);
    EXPECT_EQ(TestSupport::readFile(path), bytes);
}

TEST(TMovieList, TextOutsideWindows1252IsSavedAsQuestionMarks)
{
    TMovieList list;
    TMovie *m = list.AddNew();
    // Ω and the emoji have no Windows-1252 byte and each becomes a single '?', the emoji too
    // although it is a surrogate pair in QString; the dash and the curly quotes do have bytes.
    m->SetTitel(u"Ωmega – “Zitat” 😀"_qs);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    list.SaveToDevice(buffer);
    Record expected;
    expected.texts = {{2, QByteArray("?mega \x96 \x93Zitat\x94 ?")}};
    EXPECT_EQ(buffer.data(), kHeader20 + owner() + expected.bytes());
}

TEST(TMovieList, LongTextsSurviveTheWriterBuffer)
{
    // Texts longer than the writer's buffer and the SIMD blocks, with the
    // Windows-1252-only characters at block edges.
    QString longText;
    for (int i = 0; i < 300000; ++i)
        longText += QChar(char16_t(i % 17 == 0 ? 0x20AC : (i % 13 == 0 ? 0xE4 : u'a' + i % 26)));
    TMovieList list;
    list.AddNew()->SetInhalt(longText);
    // A text of 1.2 million characters is far larger than the writer's buffer.
    const QString biggerThanTheBuffer(1200000, u'k');
    list[0]->SetKommentar(biggerThanTheBuffer);
    // A 3 MiB stored picture is also larger than the buffer.
    list[0]->Picture = QByteArray(3 << 20, 'p');
    list[0]->PictureFile = u".png"_qs;
    const QString path = tempFile(u"lang.qxc"_qs);
    list.SaveToFile(path);
    TMovieList back;
    back.LoadFromFile(path);
    ASSERT_EQ(back.Count(), 1);
    EXPECT_EQ(back[0]->Inhalt(), longText);
    EXPECT_EQ(back[0]->Kommentar(), biggerThanTheBuffer);
    EXPECT_EQ(back[0]->Picture, list[0]->Picture);
}

TEST(TMovieList, OldVersionLoadsAndIsSavedAsTheNewOne)
{
    const QByteArray v12 = threeFilmCatalogue(kHeader12);
    const QString path = tempFile(u"alt.qxc"_qs);
    TestSupport::writeFile(path, v12);
    TMovieList list;
    list.LoadFromFile(path);
    EXPECT_EQ(list.Count(), 3);
    const QString out = tempFile(u"neu.qxc"_qs);
    list.SaveToFile(out);
    EXPECT_EQ(TestSupport::readFile(out), threeFilmCatalogue(kHeader20));
}

TEST(TMovieList, RecordCutShortEndsTheCatalogueAndIsReported)
{
    const QByteArray full = threeFilmCatalogue();
    // The third record's start is found by subtracting its own encoding from the total size.
    const qsizetype thirdStart = full.size() - thirdFilm().bytes().size();
    {
        TMovieList whole;
        whole.LoadFromData(full, u"ganz.qxc"_qs);
        // A complete load leaves nothing unread.
        EXPECT_FALSE(whole.LoadedIncomplete());
        EXPECT_EQ(whole.UnreadBytes(), 0);
    }
    // Cut inside the third record at every kind of place: inside an integer,
    // a count, a text, the picture count.
    for (qsizetype cut : {thirdStart + 1, thirdStart + 4, thirdStart + 10, full.size() - 1, full.size() - 4}) {
        // Each cut loses only the third film, and the unread count is exactly the part of it that
        // was present, cut - thirdStart.
        const QString path = tempFile(u"kurz.qxc"_qs);
        TestSupport::writeFile(path, full.left(cut));
        TMovieList list;
        list.LoadFromFile(path);
        ASSERT_EQ(list.Count(), 2) << cut;
        // The list knows that the file held more than it could read.
        EXPECT_TRUE(list.LoadedIncomplete()) << cut;
        EXPECT_EQ(list.UnreadBytes(), cut - thirdStart) << cut;
        const QString out = tempFile(u"zwei.qxc"_qs);
        list.SaveToFile(out);
        // Only the two complete films are saved, so the output equals the file up to the start of
        // the third record.
        EXPECT_EQ(TestSupport::readFile(out), full.left(thirdStart)) << cut;
        // Loading the saved part again is complete.
        TMovieList again;
        again.LoadFromFile(out);
        EXPECT_FALSE(again.LoadedIncomplete()) << cut;
    }
    // A picture whose count runs past the end drops that film only.
    Record r;
    r.ints = {{0, 1}};
    // One complete film, followed by a film whose picture count promises 100 bytes while only 50
    // follow.
    QByteArray pic = kHeader20 + owner() + r.bytes();
    Record broken;
    broken.ints = {{0, 2}};
    broken.picture = QByteArray(100, 'x');
    pic += broken.bytes().left(broken.bytes().size() - 50);
    const QString path = tempFile(u"bild.qxc"_qs);
    TestSupport::writeFile(path, pic);
    TMovieList list;
    list.LoadFromFile(path);
    EXPECT_EQ(numbers(list), QList<int>{1});
    // The unread bytes are what was present of the broken record: its full size minus the 50 bytes
    // removed.
    EXPECT_EQ(list.UnreadBytes(), broken.bytes().size() - 50);
}

TEST(TMovieList, ReadingThroughAnyWindowGivesTheSameCatalogue)
{
    // A picture bigger than every window below makes the window grow.
    Record big;
    big.ints = {{0, 4}};
    // The 3000-byte text also exceeds every small window.
    big.texts = {{2, "Gro\xDF"}, {24, QByteArray(3000, 'i')}};
    big.pictureFile = ".png";
    big.picture = QByteArray(5000, '\x11');
    const QByteArray full = threeFilmCatalogue() + big.bytes();
    TMovieList reference;
    reference.LoadFromData(full, u"ganz.qxc"_qs);
    ASSERT_EQ(reference.Count(), 4);
    QBuffer expected;
    expected.open(QIODevice::WriteOnly);
    reference.SaveToDevice(expected);
    // The reference save must equal the input, so the input can stand for the expected output in
    // the loop.
    ASSERT_EQ(expected.data(), full);

    // The window sizes run from a single byte up to more than the whole file.
    for (qsizetype window : {1, 2, 3, 7, 48, 49, 50, 64, 1000, 4096, 1 << 20}) {
        // Each window reads the whole file and also a copy cut 10 bytes short, which ends inside
        // the big record.
        for (qsizetype cut : {full.size(), full.size() - 10}) {
            QByteArray bytes = full.left(cut);
            QBuffer in(&bytes);
            in.open(QIODevice::ReadOnly);
            TMovieList list;
            list.LoadFromDevice(in, u"fenster.qxc"_qs, window);
            QBuffer out;
            out.open(QIODevice::WriteOnly);
            list.SaveToDevice(out);
            TMovieList fromMemory;
            fromMemory.LoadFromData(bytes, u"fenster.qxc"_qs);
            EXPECT_EQ(list.Count(), fromMemory.Count()) << window << " " << cut;
            EXPECT_EQ(list.UnreadBytes(), fromMemory.UnreadBytes()) << window << " " << cut;
            // When the file is cut, the big fourth film is dropped and only the first three are
            // saved.
            EXPECT_EQ(out.data(), cut == full.size() ? full : full.left(full.size() - big.bytes().size()))
                << window << " " << cut;
            EXPECT_EQ(list.Properties.OwnerName, u"Hans Müller"_qs) << window;
        }
    }
}

TEST(TMovieList, NegativeCountsReadAsEmptyTexts)
{
    Record r;
    r.ints = {{0, 4}};
    QByteArray rec = r.bytes();
    // The title's count (after Nummer and MedienLabel) becomes -5, with no bytes.
    qToLittleEndian<qint32>(-5, rec.data() + 4 + 4);
    QByteArray ownerBytes;
    // The owner block's first count becomes -1 in place of its own four bytes, which mid(4) skips.
    i32(ownerBytes, -1);
    ownerBytes += owner().mid(4);
    const QString path = tempFile(u"neg.qxc"_qs);
    TestSupport::writeFile(path, kHeader20 + ownerBytes + rec);
    TMovieList list;
    list.LoadFromFile(path);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list[0]->Nummer, 4);
    EXPECT_TRUE(list[0]->Titel().isEmpty());
    // A negative count reads no bytes and gives empty text, both in a record and in the owner
    // block.
    EXPECT_TRUE(list.Properties.OwnerName.isEmpty());
}

TEST(TMovieList, DamagedAndForeignFilesGiveTheLoadMessage)
{
    // Every unrecognised header, including an empty file and a file of another type, gives the
    // version message.
    const QString version = u"Die Datei \"<file>\" kann nicht geladen werden: Die Datei-Version konnte nicht erkannt werden."_qs;
    QByteArray oneCharOff = kHeader20 + owner();
    // Each of these copies changes a single header byte: a different letter, a different case, a
    // zero byte.
    oneCharOff[3] = 'x';
    QByteArray caseOff = kHeader20 + owner();
    caseOff[2] = 'q';
    QByteArray zeroInHeader = kHeader20 + owner();
    zeroInHeader[30] = '\0';
    const struct {
        const char *what;
        QByteArray bytes;
        QString message;
    } cases[] = {
        {"one character off", oneCharOff, version},
        {"case differs", caseOff, version},
        {"zero byte inside the header", zeroInHeader, version},
        {"shorter than the header", kHeader20.left(48), version},
        {"empty file", QByteArray(), version},
        {"foreign file", QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(100, '\0'), version},
        {"owner data cut short", kHeader20 + owner().left(10),
         u"Die Datei \"<file>\" kann nicht geladen werden: Unerwartetes Dateiende."_qs},
        {"owner count beyond the end", kHeader20 + QByteArray("\xFF\xFF\xFF\x7F", 4),
         u"Die Datei \"<file>\" kann nicht geladen werden: Unerwartetes Dateiende."_qs},
        {"header only", kHeader20, u"Die Datei \"<file>\" kann nicht geladen werden: Unerwartetes Dateiende."_qs},
    };
    // A valid header followed by a short owner block, or an owner count past the end, gives the
    // end-of-file message; a cut record instead ends the list quietly.
    for (const auto &c : cases)
        EXPECT_EQ(loadError(c.bytes), c.message) << c.what;
}

TEST(TMovieList, FileThatCannotBeOpenedGivesTheLoadMessage)
{
    const QString dir = TestSupport::makeTempDir(u"fehlt"_qs);
    TMovieList list;
    list.AddNew()->Nummer = 9;
    try {
        // A missing file is reported as not existing; a folder gives the load message with some
        // reason.
        list.LoadFromFile(dir + u"/gibtsnicht.qxc"_qs);
        FAIL() << "no error";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), u"Die Datei \"%1/gibtsnicht.qxc\" kann nicht geladen werden: Die Datei existiert nicht."_qs.arg(dir));
    }
    try {
        list.LoadFromFile(dir);
        FAIL() << "no error";
    } catch (const Exception &e) {
        EXPECT_TRUE(e.Message().startsWith(u"Die Datei \"%1\" kann nicht geladen werden: "_qs.arg(dir)));
    }
    // A failed load adds nothing and keeps the owner data.
    EXPECT_EQ(numbers(list), QList<int>{9});
}

TEST(TMovieList, LoadAppendsToTheFilmsAlreadyThere)
{
    const QString path = tempFile(u"drei.qxc"_qs);
    TestSupport::writeFile(path, threeFilmCatalogue());
    TMovieList list;
    list.AddNew()->Nummer = 42;
    list.Properties.OwnerName = u"alt"_qs;
    // Loading appends the films after the ones already there and replaces the owner data.
    list.LoadFromFile(path);
    EXPECT_EQ(numbers(list), (QList<int>{42, 1, 2, -3}));
    EXPECT_EQ(list.Properties.OwnerName, u"Hans Müller"_qs);
}

TEST(TMovieList, FileThatCannotBeCreatedPassesTheFileError)
{
    TMovieList list;
    const QString dir = TestSupport::makeTempDir(u"anlegen"_qs);
    // A missing parent folder and a target that is itself a folder both raise EFCreateError with
    // the create message.
    for (const QString &target : {dir + u"/fehlt/x.qxc"_qs, dir}) {
        try {
            list.SaveToFile(target);
            FAIL() << "no error for " << target.toStdString();
        } catch (const EFCreateError &e) {
            EXPECT_TRUE(e.Message().startsWith(u"Die Datei \"%1\" kann nicht erstellt werden."_qs.arg(target)))
                << e.Message().toStdString();
        }
    }
}

TEST(TMovieList, FailedSaveKeepsTheOldFile)
{
    const QString dir = TestSupport::makeTempDir(u"voll"_qs);
    const QString path = dir + u"/katalog.qxc"_qs;
    const QByteArray old = threeFilmCatalogue();
    TestSupport::writeFile(path, old);

    // 50 pictures of 40000 bytes make about 2 MB, well past the 256 KB limit set below.
    TMovieList big;
    for (int i = 0; i < 50; ++i) {
        TMovie *m = big.AddNew();
        m->Nummer = i + 1;
        m->Picture = QByteArray(40000, 'c');
        m->PictureFile = u".jpg"_qs;
    }
    // Make every write beyond 256 KB fail, as a full disk would.
    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the
    // process.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // Only the soft limit is lowered, so the saved limits can be put back afterwards.
    small.rlim_cur = 256 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    QString message;
    bool created = false;
    try {
        big.SaveToFile(path);
    } catch (const EFCreateError &) {
        created = true;
    } catch (const Exception &e) {
        message = e.Message();
    }
    // Limit and handler are restored before the checks, so a failing check cannot leave later
    // tests with the small limit.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    // Creating the file works; the failure comes while writing and is reported with the save
    // message, not as EFCreateError.
    EXPECT_FALSE(created);
    EXPECT_TRUE(message.startsWith(u"Die Datei \"%1\" kann nicht gespeichert werden: "_qs.arg(path)))
        << message.toStdString();
    // The catalogue that was there before must be untouched.
    EXPECT_EQ(TestSupport::readFile(path), old);
    // No half-written temporary file is left behind.
    EXPECT_EQ(QDir(dir).entryList(QDir::Files), QStringList{u"katalog.qxc"_qs});
}

TEST(TMovieList, StoredPictureCountAndBytes)
{
    TMovieList list;
    TMovie *without = list.AddNew();
    without->Nummer = 1;
    TMovie *with = list.AddNew();
    with->Nummer = 2;
    with->PictureFile = u".png"_qs;
    with->Picture = QByteArray(1000, '\x5A');
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    list.SaveToDevice(buffer);
    Record r1;
    r1.ints = {{0, 1}};
    Record r2;
    r2.ints = {{0, 2}};
    r2.pictureFile = ".png";
    r2.picture = QByteArray(1000, '\x5A');
    const QByteArray expected = kHeader20 + owner() + r1.bytes() + r2.bytes();
    EXPECT_EQ(buffer.data(), expected);
    // The count sits right before the picture bytes.
    EXPECT_EQ(qFromLittleEndian<qint32>(expected.constData() + expected.size() - 1004), 1000);
    // A film without a picture ends with a count of 0.
    EXPECT_EQ(qFromLittleEndian<qint32>(r1.bytes().right(4).constData()), 0);
}

TEST(TMovieList, AStoredCoverMustCarryAPictureExtension)
{
    // Crafted catalogues: the extension of a stored cover names a path.
    struct Case {
        const char *what;
        QByteArray pictureFile;
        QByteArray picture;
        QString ext;      // PictureFile after loading
        bool keepsPicture;
    };
    // The picture's bytes decide. Bytes with a picture extension keep it in any case, and PNG or
    // GIF bytes replace a path or a missing extension with the matching one. Bytes of no picture
    // type drop the cover entirely, and a link with no bytes stays as written.
    const Case cases[] = {
        {"picture extension in any case stays", ".JPG", "\xFF\xD8\xFF\xE0x", ".JPG", true},
        {"a path becomes the type of a PNG", "/../../victim/.bashrc", "\x89PNG\r\n\x1A\nx", ".png", true},
        {"a GIF without extension", "", "GIF89a..", ".gif", true},
        {"no picture behind a path: the cover goes", "/../../victim/.bashrc", "#!/bin/sh\nrm -rf ~\n", "", false},
        {"a linked cover is a path and stays", "covers\\eins.png", "", "covers\\eins.png", false},
    };
    for (const Case &c : cases) {
        Record r;
        r.ints = {{0, 1}};
        r.pictureFile = c.pictureFile;
        r.picture = c.picture;
        const QString path = TestSupport::makeTempDir(u"stored-cover"_qs) + u"k.qxc"_qs;
        TestSupport::writeFile(path, kHeader20 + owner() + r.bytes());
        TMovieList list;
        list.LoadFromFile(path);
        ASSERT_EQ(list.Count(), 1) << c.what;
        EXPECT_EQ(list[0]->PictureFile, c.ext) << c.what;
        EXPECT_EQ(list[0]->HasPicture(), c.keepsPicture) << c.what;
    }
}

TEST(TMovieList, FindByNumberGivesTheFirstMatch)
{
    TMovieList list;
    for (int n : {5, 2, 5})
        list.AddNew()->Nummer = n;
    // With the number 5 present twice, the first film in list order is returned; a number not
    // present gives nullptr.
    EXPECT_EQ(list.FindByNumber(5), list[0]);
    EXPECT_EQ(list.FindByNumber(2), list[1]);
    EXPECT_EQ(list.FindByNumber(7), nullptr);
    EXPECT_EQ(TMovieList().FindByNumber(0), nullptr);
}

TEST(TMovieList, GetMaxNumberSortsByNumber)
{
    TMovieList empty;
    // An empty list answers 0.
    EXPECT_EQ(empty.GetMaxNumber(), 0);
    TMovieList list;
    for (int n : {4, 9, -2, 1})
        list.AddNew()->Nummer = n;
    EXPECT_EQ(list.GetMaxNumber(), 9);
    // As a side effect, GetMaxNumber leaves the list sorted by number.
    EXPECT_EQ(numbers(list), (QList<int>{-2, 1, 4, 9}));
}

TEST(TMovieList, AddFromListRenumbersClashes)
{
    TMovieList catalogue;
    for (int n : {1, 3})
        catalogue.AddNew()->Nummer = n;
    TMovieList import;
    for (int n : {3, 0, 3}) {
        TMovie *m = import.AddNew();
        m->Nummer = n;
        m->SetTitel(u"Film %1"_qs.arg(import.Count()));
    }
    import[1]->Picture = QByteArray("PIC");
    import[1]->PictureFile = u".gif"_qs;
    const TMovie *importedZero = import[1];

    // The import is sorted by number first. A number of 0 or below, or one already taken, gets
    // max+1 in turn: 0 becomes 4, the first 3 becomes 5 and the second 3 becomes 6.
    catalogue.AddFromList(&import);
    EXPECT_EQ(numbers(catalogue), (QList<int>{1, 3, 4, 5, 6}));
    // The import list was sorted by number and keeps its own films.
    EXPECT_EQ(numbers(import), (QList<int>{0, 3, 3}));
    EXPECT_EQ(import[0], importedZero);
    // The catalogue holds a copy, not the import's own film.
    EXPECT_EQ(catalogue.IndexOf(importedZero), -1);
    // The film numbered 0 came first and got 4, with its fields and picture.
    const TMovie *copy = catalogue.FindByNumber(4);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Titel(), u"Film 2"_qs);
    EXPECT_EQ(copy->Picture, QByteArray("PIC"));
    EXPECT_EQ(copy->PictureFile, u".gif"_qs);

    TMovieList unsorted;
    for (int n : {5, 2})
        unsorted.AddNew()->Nummer = n;
    TMovieList seven;
    seven.AddNew()->Nummer = 7;
    // 7 is positive and free, so it is appended under its own number and the target is not
    // re-sorted.
    unsorted.AddFromList(&seven);
    EXPECT_EQ(numbers(unsorted), (QList<int>{5, 2, 7}));

    // A null list or an empty list changes nothing.
    unsorted.AddFromList(nullptr);
    TMovieList none;
    unsorted.AddFromList(&none);
    EXPECT_EQ(numbers(unsorted), (QList<int>{5, 2, 7}));
}

TEST(TMovieList, AddFromItselfCopiesEachFilmOnce)
{
    TMovieList list;
    for (int n : {2, 1})
        list.AddNew()->Nummer = n;
    // Only the two films present at the start are copied. Sorted to 1, 2, both clash and become 3
    // and 4.
    list.AddFromList(&list);
    EXPECT_EQ(numbers(list), (QList<int>{1, 2, 3, 4}));
}

// The merge as it was first written, one film at a time: a linear search for
// each number and a sort by number whenever a film is renumbered.
void mergeOneByOne(TMovieList &target, TMovieList &other)
{
    other.SortByField(fieldNummer);
    // sources is a copy of the pointer list, so when target and other are the same list the films
    // added in the loop are not visited.
    const QList<TMoviePtr> sources = other.Movies();
    for (const TMoviePtr &source : sources) {
        qint32 number = source->Nummer;
        // Each renumbering calls GetMaxNumber, which sorts target by number; AddFromList must
        // produce that same order.
        if (number <= 0 || target.FindByNumber(number))
            number = target.GetMaxNumber() + 1;
        TMovie *m = target.AddNew();
        m->Nummer = number;
        // Assign with false keeps the number set just before.
        m->Assign(*source, false);
    }
}

QStringList numbersAndTitles(const TMovieList &list)
{
    QStringList out;
    for (const TMoviePtr &m : list)
        out << u"%1:%2"_qs.arg(m->Nummer).arg(m->Titel());
    return out;
}

TEST(TMovieList, AddFromListMergesLikeOneFilmAtATime)
{
    // Duplicates, zero and negative numbers on both sides, lists of every
    // small size, unsorted targets: the order and numbers must come out as
    // the one-by-one merge makes them.
    std::mt19937 rng(7);
    for (int round = 0; round < 400; ++round) {
        TMovieList target, targetRef, import, importRef;
        const int targetSize = int(rng() % 8), importSize = 1 + int(rng() % 8);
        for (int i = 0; i < targetSize; ++i) {
            // Numbers from -3 to 8 mix zero, negatives and clashes on both sides.
            const int n = int(rng() % 12) - 3;
            for (TMovieList *l : {&target, &targetRef}) {
                TMovie *m = l->AddNew();
                m->Nummer = n;
                m->SetTitel(u"t%1"_qs.arg(i));
            }
        }
        for (int i = 0; i < importSize; ++i) {
            const int n = int(rng() % 12) - 3;
            for (TMovieList *l : {&import, &importRef}) {
                TMovie *m = l->AddNew();
                m->Nummer = n;
                m->SetTitel(u"i%1"_qs.arg(i));
            }
        }
        mergeOneByOne(targetRef, importRef);
        target.AddFromList(&import);
        ASSERT_EQ(numbersAndTitles(target), numbersAndTitles(targetRef)) << round;
        EXPECT_EQ(numbersAndTitles(import), numbersAndTitles(importRef)) << round;
    }
}

TEST(TMovieList, AddNewAppendsAnEmptyFilm)
{
    TMovieList list;
    list.AddNew()->Nummer = 3;
    TMovie *m = list.AddNew();
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list[1], m);
    // A new film starts empty, whatever the films before it hold.
    EXPECT_EQ(m->Nummer, 0);
    EXPECT_TRUE(m->Titel().isEmpty());
}

TEST(TMovieList, CollectFieldValuesKeepsTheFirstFormOfEachValue)
{
    TMovieList list;
    for (const char *codec : {"DivX", "divx", "", "XviD", "DivX"})
        list.AddNew()->SetCodec(QString::fromLatin1(codec));
    QStringList target{u"alt"_qs};
    // Empty values are skipped, values that differ only in case keep their first spelling, and the
    // old content of target is replaced, so "alt" is gone.
    CollectFieldValues(list, target, fieldCodec);
    EXPECT_EQ(target, (QStringList{u"DivX"_qs, u"XviD"_qs}));
    CollectFieldValues(list, target, fieldCodec, Qt::CaseSensitive);
    EXPECT_EQ(target, (QStringList{u"DivX"_qs, u"divx"_qs, u"XviD"_qs}));
    list[0]->Jahr = 2001;
    CollectFieldValues(list, target, fieldJahr);
    // Integer fields are collected as text, and the other films' 0 is kept as a value.
    EXPECT_EQ(target, (QStringList{u"2001"_qs, u"0"_qs}));
}

TEST(TMovieList, FilmsLiveAsLongAsSomethingHoldsThem)
{
    std::weak_ptr<TMovie> watch;
    TMoviePtr current;
    {
        TMovieList catalogue;
        catalogue.AddNew()->Nummer = 1;
        catalogue.AddNew()->Nummer = 2;
        TMovieList selection;
        // The selection shares film 0 with the catalogue.
        selection.Add(catalogue.Shared(0));
        watch = catalogue.Shared(1);
        current = catalogue.SharedOf(catalogue[0]);
        // Remove returns the index the film had.
        EXPECT_EQ(catalogue.Remove(catalogue[1]), 1);
        EXPECT_TRUE(watch.expired()); // nothing else held it
        catalogue.Clear();
        EXPECT_EQ(selection[0], current.get());
        // The selection and current still hold the film after the catalogue is cleared.
        EXPECT_EQ(current.use_count(), 2);
    }
    // The current-film reference outlives the lists.
    EXPECT_EQ(current->Nummer, 1);
    // With both lists gone, only current holds the film.
    EXPECT_EQ(current.use_count(), 1);
}

TEST(TMovieList, ListOperations)
{
    TMovieList list;
    for (int n : {1, 2, 3})
        list.AddNew()->Nummer = n;
    list.Exchange(0, 2);
    EXPECT_EQ(numbers(list), (QList<int>{3, 2, 1}));
    // Move takes the film at 0 and puts it at index 2.
    list.Move(0, 2);
    EXPECT_EQ(numbers(list), (QList<int>{2, 1, 3}));
    auto extra = std::make_shared<TMovie>();
    extra->Nummer = 9;
    list.Insert(1, extra);
    EXPECT_EQ(list.IndexOf(extra.get()), 1);
    list.Delete(0);
    EXPECT_EQ(numbers(list), (QList<int>{9, 1, 3}));
    EXPECT_EQ(list.Remove(extra.get()), 0);
    // Removing a film that is not in the list returns -1, and SharedOf gives nullptr for it.
    EXPECT_EQ(list.Remove(extra.get()), -1);
    EXPECT_EQ(list.SharedOf(extra.get()), nullptr);
}
