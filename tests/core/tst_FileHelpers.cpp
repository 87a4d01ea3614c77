/*
 * Tests the file helpers: file sizes of sparse files, folders, missing paths and wildcard
 * patterns; size texts that are either joined with '+' or summed, in a unit chosen by number;
 * picture-type detection from a device's first bytes; and turning stored links into local paths.
 * Sparse files allow sizes of several gigabytes without writing any data.
 */
#include "core/FieldTables.h"
#include "core/FileHelpers.h"

#include "TestSupport.h"

#include <QBuffer>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {
// A sparse file of the given size (takes no real disk space).
QString sparseFile(const QString &dir, const QString &name, qint64 size)
{
    const QString path = dir + u"/"_qs + name;
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    // QFile::resize extends the empty file to the requested size without writing bytes. EXPECT is
    // used because ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(f.resize(size));
    return path;
}
constexpr qint64 MiB = 1024 * 1024;
}

TEST(FileHelpers, GetFileSize64)
{
    const QString dir = TestSupport::makeTempDir(u"groesse"_qs);
    // 5 GiB is beyond the 32-bit range, so this checks that sizes are 64-bit.
    EXPECT_EQ(GetFileSize64(sparseFile(dir, u"gross.bin"_qs, 5 * 1024 * MiB)), 5LL * 1024 * MiB);
    EXPECT_EQ(GetFileSize64(sparseFile(dir, u"leer.bin"_qs, 0)), 0);
    EXPECT_EQ(GetFileSize64(dir + u"/fehlt.bin"_qs), -1);
    EXPECT_EQ(GetFileSize64(QString()), -1);
    // A folder reports 0, whereas a missing path reports -1.
    EXPECT_EQ(GetFileSize64(dir), 0);
    // The pattern matches only gross.bin and gives its size; a pattern that matches nothing gives
    // -1.
    EXPECT_EQ(GetFileSize64(dir + u"/gr*.bin"_qs), 5LL * 1024 * MiB);
    EXPECT_EQ(GetFileSize64(dir + u"/x*.bin"_qs), -1);
}

TEST(FileHelpers, AddFileSizeText)
{
    const QString dir = TestSupport::makeTempDir(u"summe"_qs);
    const QString big = sparseFile(dir, u"cd1.avi"_qs, 3 * 1024 * MiB);
    const QString small = sparseFile(dir, u"cd2.avi"_qs, MiB);
    const QString missing = dir + u"/cd3.avi"_qs;

    QString joined, summed;
    int joinedCount = 0, summedCount = 0;
    // Unit 0 counts in MiB, so 3 GiB becomes "3072". Passing true appends the number with '+',
    // while false adds it to the number already in the text.
    AddFileSizeText(big, true, joined, 0, joinedCount);
    AddFileSizeText(big, false, summed, 0, summedCount);
    EXPECT_EQ(joined, u"3072"_qs);
    EXPECT_EQ(summed, u"3072"_qs);
    AddFileSizeText(small, true, joined, 0, joinedCount);
    AddFileSizeText(small, false, summed, 0, summedCount);
    EXPECT_EQ(joined, u"3072+1"_qs);
    EXPECT_EQ(summed, u"3073"_qs);
    // A missing file changes neither the text nor the count, so both counts stay at 2.
    AddFileSizeText(missing, true, joined, 0, joinedCount);
    EXPECT_EQ(joined, u"3072+1"_qs);
    EXPECT_EQ(joinedCount, 2);
    EXPECT_EQ(summedCount, 2);

    const struct {
        int unit;
        QString expected;
    } units[] = {{-3, u"1"_qs}, {0, u"1"_qs}, {1, u"1024"_qs}, {2, u"1048576"_qs}, {7, u"1048576"_qs}};
    // Units below 0 act like 0 (MiB), 1 gives KiB, and 2 or higher gives bytes: 1 MiB reads 1,
    // 1024 or 1048576.
    for (const auto &u : units) {
        QString text;
        int count = 0;
        AddFileSizeText(small, false, text, u.unit, count);
        EXPECT_EQ(text, u.expected) << u.unit;
    }
    // Sizes are cut, not rounded: 1.9 MB count as 1.
    const QString odd = sparseFile(dir, u"odd.avi"_qs, 2 * MiB - 1);
    QString text;
    int count = 0;
    // 2097151 bytes divided by 1048576 is 1.99, which is cut to 1.
    AddFileSizeText(odd, false, text, 0, count);
    EXPECT_EQ(text, u"1"_qs);

    // Summing onto a text that is no number leaves it, but counts the file.
    text = u"viel"_qs;
    count = 0;
    AddFileSizeText(small, false, text, 0, count);
    EXPECT_EQ(text, u"viel"_qs);
    EXPECT_EQ(count, 1);
}

TEST(FileHelpers, DetectPictureExt)
{
    // Takes the expected extensions from the table, in the order png, gif, jpg.
    const QString png = PictureExtensions().at(0), gif = PictureExtensions().at(1), jpg = PictureExtensions().at(2);
    const struct {
        const char *what;
        QByteArray bytes;
        QString expected;
    } cases[] = {
        {"png", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), png},
        {"jfif jpeg", QByteArray("\xFF\xD8\xFF\xE0\0\x10JFIF\0", 11), jpg},
        {"exif jpeg", QByteArray("\xFF\xD8\xFF\xE1\x12\x34" "Exif\0\0", 12), jpg},
        {"gif", QByteArray("GIF89a\x01\0\x01\0", 10), gif},
        {"plain text", QByteArray("Hallo Welt, dies ist Text"), QString()},
        {"short", QByteArray("GI"), QString()},
        {"empty", QByteArray(), QString()},
        {"mark beyond ten bytes", QByteArray("0123456789PNG"), QString()},
    };
    for (const auto &c : cases) {
        QByteArray data = c.bytes;
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadOnly);
        buffer.seek(qMin<qint64>(3, data.size())); // read from the start whatever the position
        QString result = u"old"_qs;
        // The arguments come in the order png, jpg, result, gif. The result starts as "old", so an
        // empty result proves it was cleared when nothing matched.
        DetectPictureExt(buffer, png, jpg, result, gif);
        EXPECT_EQ(result, c.expected) << c.what;
        // Afterwards the device stands at byte 10, or at its end if shorter, so only the first ten
        // bytes are examined; that is why "PNG" at offset 10 is not found.
        EXPECT_EQ(buffer.pos(), qMin<qint64>(10, data.size())) << c.what;
    }
}

TEST(FileHelpers, ResolveLinkedPath)
{
    const QString folder = u"/daten/filme"_qs;
    // Links without a catalogue folder resolve against this folder, and the check after the loop
    // makes sure resolving never changed it.
    const QString cwd = QDir::currentPath();
    const struct {
        QString stored;
        QString folder;
        QString expected;
        bool foreign;
    } cases[] = {
        // Relative links: either separator, against the catalogue's folder.
        {u"covers/x.jpg"_qs, folder, u"/daten/filme/covers/x.jpg"_qs, false},
        {u"covers\\x.jpg"_qs, folder, u"/daten/filme/covers/x.jpg"_qs, false},
        {u"covers\\neu/x.jpg"_qs, folder + u"/"_qs, u"/daten/filme/covers/neu/x.jpg"_qs, false},
        {u"..\\bilder\\x.jpg"_qs, folder, u"/daten/bilder/x.jpg"_qs, false},
        {u".\\x.jpg"_qs, folder, u"/daten/filme/x.jpg"_qs, false},
        {u"x.jpg"_qs, folder, u"/daten/filme/x.jpg"_qs, false},
        // Without a catalogue folder: the current folder.
        {u"covers\\x.jpg"_qs, QString(), cwd + u"/covers/x.jpg"_qs, false},
        // Absolute of this system: as it stands, a backslash is part of a name.
        {u"/bilder/a\\b.jpg"_qs, folder, u"/bilder/a\\b.jpg"_qs, false},
        {u"/bilder/../x.jpg"_qs, folder, u"/x.jpg"_qs, false},
        // Windows drive, network and rooted paths: unchanged, not reachable.
        {u"C:\\Bilder\\x.jpg"_qs, folder, u"C:\\Bilder\\x.jpg"_qs, true},
        {u"d:/Bilder/x.jpg"_qs, folder, u"d:/Bilder/x.jpg"_qs, true},
        {u"\\\\server\\bilder\\x.jpg"_qs, folder, u"\\\\server\\bilder\\x.jpg"_qs, true},
        {u"\\Bilder\\x.jpg"_qs, folder, u"\\Bilder\\x.jpg"_qs, true},
        {QString(), folder, QString(), false},
    };
    for (const auto &c : cases) {
        // Expected paths are written with '/' and converted to the platform's separators before
        // comparing.
        EXPECT_EQ(ResolveLinkedPath(c.stored, c.folder), QDir::toNativeSeparators(c.expected))
            << qPrintable(c.stored) << " in " << qPrintable(c.folder);
        // Only Windows drive, network and backslash-rooted paths count as foreign; an empty path
        // does not.
        EXPECT_EQ(IsForeignAbsolutePath(c.stored), c.foreign) << qPrintable(c.stored);
    }
    EXPECT_EQ(QDir::currentPath(), cwd);
}
