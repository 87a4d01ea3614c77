/*
 * Checks the in-memory INI store. Section and key names match ignoring case, also for letters such
 * as Ä and ä. Keys keep the order and spelling in which they were first seen, and the first of two
 * duplicate keys wins. Erased sections are gone, and Clear empties everything. The store must also
 * load a very large section, survive many erase-and-write rounds, and read UTF-8, UTF-8 with a
 * byte order mark and Windows-1252 files alike.
 */
#include "core/Cp1252.h"
#include "retrieval/TMemIniFile.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(TMemIniFile, SectionsAndKeysIgnoreCaseAndKeepTheirOrder)
{
    TMemIniFile ini;
    // XVID=spaeter repeats xvid in another case, so it must neither replace the first value nor
    // add a third key.
    ini.SetText(QStringLiteral("[Video]\r\nxvid=XviD\r\nDX50=DivX 5\r\nXVID=spaeter\r\n[Ä]\r\nÖl=1\r\n"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("VIDEO"), QStringLiteral("XviD")), QStringLiteral("XviD"));
    // The list keeps the file's order and each key's original spelling.
    EXPECT_EQ(ini.ReadSection(QStringLiteral("video")), (QStringList{"xvid", "DX50"}));
    EXPECT_EQ(ini.ReadString(QStringLiteral("ä"), QStringLiteral("öl")), QStringLiteral("1"));

    // Writing an existing key in another case changes only its value: DX50 keeps its spelling and
    // place, and mp42 is new, so it goes to the end.
    ini.WriteString(QStringLiteral("VIDEO"), QStringLiteral("dx50"), QStringLiteral("neu"));
    ini.WriteString(QStringLiteral("video"), QStringLiteral("mp42"), QStringLiteral("MS MPEG-4"));
    EXPECT_EQ(ini.ReadSection(QStringLiteral("Video")), (QStringList{"xvid", "DX50", "mp42"}));
    EXPECT_EQ(ini.ReadString(QStringLiteral("Video"), QStringLiteral("DX50")), QStringLiteral("neu"));

    // An erased section is gone, and written again it starts empty.
    ini.EraseSection(QStringLiteral("VIDEO"));
    EXPECT_FALSE(ini.SectionExists(QStringLiteral("Video")));
    EXPECT_FALSE(ini.ValueExists(QStringLiteral("Video"), QStringLiteral("xvid")));
    EXPECT_TRUE(ini.ReadSection(QStringLiteral("Video")).isEmpty());
    // Erasing one section leaves the others as they were.
    EXPECT_TRUE(ini.SectionExists(QStringLiteral("ä")));
    ini.WriteString(QStringLiteral("Video"), QStringLiteral("Date"), QStringLiteral("1"));
    EXPECT_TRUE(ini.SectionExists(QStringLiteral("video")));
    EXPECT_EQ(ini.ReadSection(QStringLiteral("Video")), QStringList{"Date"});
    // Clear drops every section at once.
    ini.Clear();
    EXPECT_FALSE(ini.SectionExists(QStringLiteral("ä")));
}

TEST(TMemIniFile, ManyKeysAndSections)
{
    // Three million keys never finished when every key was compared with
    // all earlier ones; this many take a moment now.
    QString text = QStringLiteral("[Codecs]\n");
    constexpr int Keys = 300000;
    for (int i = 0; i < Keys; ++i)
        text += QStringLiteral("k%1=v%1\n").arg(i);
    TMemIniFile ini;
    ini.SetText(text);
    EXPECT_EQ(ini.ReadSection(QStringLiteral("codecs")).size(), Keys);
    // The last of the 300000 keys is looked up with a different case in both the section and the
    // key.
    EXPECT_EQ(ini.ReadString(QStringLiteral("Codecs"), QStringLiteral("K299999")), QStringLiteral("v299999"));

    // The header cache erases and writes one section per script.
    TMemIniFile cache;
    // The second round erases and rewrites every section written in the first, so each must end
    // with the value 1.
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 50000; ++i) {
            const QString section = QStringLiteral("script%1.qxs").arg(i);
            cache.EraseSection(section);
            cache.WriteString(section, QStringLiteral("Infos.Date"), QString::number(round));
        }
    }
    EXPECT_EQ(cache.ReadString(QStringLiteral("SCRIPT49999.QXS"), QStringLiteral("infos.date")), QStringLiteral("1"));
}

} // namespace

namespace {

// A codec table saved by a Linux editor (UTF-8) reads like the Windows-1252
// one.
TEST(TMemIniFile, Utf8AndWindows1252FilesReadAlike)
{
    const QString dir = TestSupport::makeTempDir(QStringLiteral("ini-utf8"));
    const QString text = QString::fromUtf8("[Video]\r\nDX50=DivX 5 – Qualität\r\n");
    TestSupport::writeFile(dir + QStringLiteral("utf8.ini"), text.toUtf8());
    // The same UTF-8 text behind a byte order mark.
    TestSupport::writeFile(dir + QStringLiteral("marked.ini"), QByteArray("\xEF\xBB\xBF") + text.toUtf8());
    TestSupport::writeFile(dir + QStringLiteral("ansi.ini"), Cp1252::encode(text));
    // All three encodings must decode to the same value, and a failure names the file.
    for (const char *name : {"utf8.ini", "marked.ini", "ansi.ini"}) {
        const TMemIniFile ini = TMemIniFile::FromFile(dir + QLatin1String(name));
        EXPECT_EQ(ini.ReadString(QStringLiteral("video"), QStringLiteral("dx50")),
                  QString::fromUtf8("DivX 5 – Qualität"))
            << name;
    }
}

}
