// Reading video files into the film card: the AVI header reader with the
// codec table, the MediaInfo binding (through a stand-in library with chosen
// answers, and the real library when it is installed) and the settings that
// switch each value on and off.
#include "core/AppDir.h"
#include "core/Exception.h"
#include "core/TSettings.h"
#include "retrieval/AviInfo.h"
#include "retrieval/TMediaInfo.h"
#include "retrieval/TMemIniFile.h"
#include "retrieval/VideoFileInfo.h"
#include "window/card/TMovieFrame.h"

#include "TestSupport.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QtEndian>
#include <gtest/gtest.h>

#include <QGuiApplication>

#include <cstring>
#include <dlfcn.h>

using namespace TestSupport;

namespace {
// Four bytes, little-endian, as RIFF stores every size and header number.
QByteArray le32(quint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

// A RIFF chunk: the four-byte id, the data's size, then the data.
QByteArray chunk(const QByteArray &id, const QByteArray &data)
{
    return id + le32(quint32(data.size())) + data;
}

// A LIST chunk whose data begins with the four-byte list type, so its size counts that type too.
QByteArray list(const QByteArray &type, const QByteArray &body)
{
    return chunk("LIST", type + body);
}

struct Stream {
    QByteArray type;   // "vids" or "auds"
    QByteArray fourCC; // compression code of a video stream
};

// A RIFF AVI file with the header list and a tiny movie list.
QByteArray makeAvi(quint32 microSecPerFrame, quint32 frames, quint32 width, quint32 height,
                   const QList<Stream> &streams)
{
    // The 56-byte main header: microseconds per frame at offset 0, total frames at 16, stream
    // count at 24, width at 32 and height at 36; every other field stays zero.
    QByteArray avih(56, '\0');
    qToLittleEndian(microSecPerFrame, avih.data());
    qToLittleEndian(frames, avih.data() + 16);
    qToLittleEndian(quint32(streams.size()), avih.data() + 24);
    qToLittleEndian(width, avih.data() + 32);
    qToLittleEndian(height, avih.data() + 36);
    QByteArray hdrl = chunk("avih", avih);
    for (const Stream &s : streams) {
        // A stream header with only its type set, in the first four bytes.
        QByteArray strh(56, '\0');
        strh.replace(0, 4, s.type);
        QByteArray strf;
        if (s.type == "vids") {
            // A 40-byte bitmap header whose first field holds its own size and whose compression
            // code sits at offset 16.
            strf = QByteArray(40, '\0');
            qToLittleEndian(quint32(40), strf.data());
            strf.replace(16, 4, s.fourCC);
        } else {
            // An 18-byte sound format.
            strf = QByteArray(18, '\0'); // a sound format
        }
        hdrl += list("strl", chunk("strh", strh) + chunk("strf", strf));
    }
    // Layout: RIFF, form type AVI, the hdrl list with the main header and one strl list per
    // stream, then a movi list with one two-byte frame chunk.
    const QByteArray body = "AVI " + list("hdrl", hdrl) + list("movi", chunk("00dc", "xx"));
    return chunk("RIFF", body);
}

// The stand-in library, kept loaded by the test so that its answers survive
// the reader loading and releasing it.
class FakeLibrary
{
public:
    // Opens the library at the path the build passes in REEL_FAKE_MEDIAINFO and clears its
    // answers, so each test starts with no values set.
    FakeLibrary() : m_handle(dlopen(REEL_FAKE_MEDIAINFO, RTLD_NOW))
    {
        reset();
    }
    ~FakeLibrary()
    {
        if (m_handle)
            dlclose(m_handle);
    }
    bool loaded() const { return m_handle != nullptr; }
    // Each helper looks up the library's exported function by name on every call; set stores the
    // answer the library gives for a key.
    void set(const char *key, const char *value)
    {
        reinterpret_cast<void (*)(const char *, const char *)>(dlsym(m_handle, "FakeMediaInfo_Set"))(key, value);
    }
    void reset() { reinterpret_cast<void (*)()>(dlsym(m_handle, "FakeMediaInfo_Reset"))(); }
    // Handles the reader opened and has not closed yet; the tests expect 0 after each read.
    int openHandles() { return reinterpret_cast<int (*)()>(dlsym(m_handle, "FakeMediaInfo_OpenHandles"))(); }
    // Path of the last file the reader asked the library to open, empty if none.
    QString lastOpened()
    {
        return QString::fromUtf8(reinterpret_cast<const char *(*)()>(dlsym(m_handle, "FakeMediaInfo_LastOpened"))());
    }

private:
    void *m_handle;
};

class VideoFileInfoTest : public ::testing::Test
{
protected:
    // Fresh settings, a temporary folder and no Codecs.ini beside the program, so the codec table
    // is absent unless a test installs it; the reader is pointed at the library.
    void SetUp() override
    {
        SetSettings(std::make_unique<TSettings>());
        settings = Settings();
        dir = makeTempDir(QStringLiteral("video"));
        QFile::remove(AppDir() + QStringLiteral("Codecs.ini"));
        SetMediaInfoLibraryPath(QString::fromUtf8(REEL_FAKE_MEDIAINFO));
        // Without the library every test here would fail for the wrong reason, so the test stops
        // at once.
        ASSERT_TRUE(fake.loaded());
    }
    void TearDown() override
    {
        // Clears the library path and the settings the reader uses, so later tests start without
        // them.
        SetMediaInfoLibraryPath(QString());
        SetSettings(nullptr);
    }
    QString file(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir + name;
        writeFile(path, bytes);
        return path;
    }
    void installShippedCodecTable()
    {
        // The old copy is removed first, since QFile::copy does not overwrite an existing file.
        QFile::remove(AppDir() + QStringLiteral("Codecs.ini"));
        ASSERT_TRUE(QFile::copy(sourceDir() + QStringLiteral("/resources/Codecs.ini"),
                                AppDir() + QStringLiteral("Codecs.ini")));
    }

    FakeLibrary fake;
    TSettings *settings = nullptr;
    QString dir;
    // The card whose edit boxes the reader fills, made anew for each test.
    TMovieFrame frame;
};
}

TEST_F(VideoFileInfoTest, AviMinutesUseWholeMillisecondsPerFrame)
{
    // Minutes are whole milliseconds per frame times the frame count, divided by 60000 and cut
    // off: 40 ms x 135000 = 5,400,000 ms = 90; 41 ms x 131707 = 5,399,987 ms, just under 90, so
    // 89; 999 µs gives 0 ms; 40 ms x 1499 = 59,960 ms, under one minute.
    struct Case {
        quint32 microSecPerFrame, frames, minutes;
    } cases[] = {
        {40000, 135000, 90}, // 25 frames per second for an hour and a half
        {41708, 131707, 89}, // 41.708 ms counts as 41 ms (exactly it would be 91 minutes)
        {999, 1000000, 0},   // below one millisecond per frame
        {40000, 1499, 0},
    };
    for (const Case &c : cases) {
        TAviInfo info;
        // The same file name is rewritten for each case.
        ASSERT_TRUE(ReadAviInfo(file(QStringLiteral("m.avi"),
                                     makeAvi(c.microSecPerFrame, c.frames, 720, 576, {{"vids", "XVID"}})),
                                info));
        EXPECT_EQ(info.Minutes, c.minutes) << c.microSecPerFrame << " " << c.frames;
        EXPECT_EQ(info.Width, 720u);
        EXPECT_EQ(info.Height, 576u);
        EXPECT_EQ(info.FourCC, QStringLiteral("XVID"));
    }
}

TEST_F(VideoFileInfoTest, AviStreamListsAreWalkedToTheVideoStream)
{
    TAviInfo info;
    // An audio stream list before the video list is passed over.
    ASSERT_TRUE(ReadAviInfo(file(QStringLiteral("a.avi"),
                                 makeAvi(40000, 1500, 640, 480, {{"auds", ""}, {"vids", "DX50"}})),
                            info));
    EXPECT_EQ(info.FourCC, QStringLiteral("DX50"));

    // Two video streams: the last one's code stands.
    ASSERT_TRUE(ReadAviInfo(file(QStringLiteral("b.avi"),
                                 makeAvi(40000, 1500, 640, 480, {{"vids", "DIV3"}, {"vids", "XVID"}})),
                            info));
    EXPECT_EQ(info.FourCC, QStringLiteral("XVID"));

    // No stream lists at all: the header still counts, without a code.
    ASSERT_TRUE(ReadAviInfo(file(QStringLiteral("c.avi"), makeAvi(40000, 1500, 640, 480, {})), info));
    // 1500 frames at 40 ms make 60,000 ms, exactly one minute.
    EXPECT_TRUE(info.FourCC.isEmpty());
    EXPECT_EQ(info.Minutes, 1u);
}

TEST_F(VideoFileInfoTest, AviHeaderOddChunksAndDamage)
{
    // A stream header longer than usual and a "strc" chunk between stream
    // lists are stepped over.
    QByteArray avih(56, '\0');
    qToLittleEndian(quint32(40000), avih.data());
    qToLittleEndian(quint32(3000), avih.data() + 16);
    qToLittleEndian(quint32(320), avih.data() + 32);
    qToLittleEndian(quint32(240), avih.data() + 36);
    // 64 bytes instead of 56, so the reader must follow the chunk size, not a fixed length.
    QByteArray strh(64, '\0');
    strh.replace(0, 4, "vids");
    QByteArray strf(40, '\0');
    strf.replace(16, 4, "MJPG");
    const QByteArray hdrl = chunk("avih", avih) + chunk("strc", "abcd")
                            + list("strl", chunk("strh", strh) + chunk("strf", strf));
    TAviInfo info;
    // There is no movi list at all here, and the reader does not need one.
    ASSERT_TRUE(ReadAviInfo(file(QStringLiteral("odd.avi"), chunk("RIFF", "AVI " + list("hdrl", hdrl))), info));
    EXPECT_EQ(info.FourCC, QStringLiteral("MJPG"));
    // 3000 frames at 40 ms give 120,000 ms, two minutes.
    EXPECT_EQ(info.Minutes, 2u);

    // Each damage hits one landmark of the good file: the RIFF id at offset 0, the form type at 8,
    // the list type at 20 and the first chunk id inside hdrl at 24; 60 bytes end inside the main
    // header, which needs 88.
    const QByteArray good = makeAvi(40000, 1500, 640, 480, {{"vids", "XVID"}});
    struct Damaged {
        const char *name;
        QByteArray bytes;
    } damaged[] = {
        {"empty", QByteArray()},
        {"not riff", QByteArray(good).replace(0, 4, "RIFX")},
        {"not avi", QByteArray(good).replace(8, 4, "WAVE")},
        {"no header list", QByteArray(good).replace(20, 4, "JUNK")},
        {"no main header", QByteArray(good).replace(24, 4, "strh")},
        {"cut in the main header", good.left(60)},
    };
    for (const Damaged &d : damaged) {
        // Width is set to 7 before each read, so the check proves that a failed read clears the
        // result.
        info.Width = 7;
        EXPECT_FALSE(ReadAviInfo(file(QStringLiteral("bad.avi"), d.bytes), info)) << d.name;
        EXPECT_EQ(info.Width, 0u) << d.name;
    }
    // A missing file fails like a damaged one.
    EXPECT_FALSE(ReadAviInfo(dir + QStringLiteral("missing.avi"), info));

    // A file cut inside the stream lists keeps what the main header said.
    ASSERT_TRUE(ReadAviInfo(file(QStringLiteral("cut.avi"), good.left(good.size() - 40)), info));
    // Cutting 40 bytes removes the 22-byte movi list and ends inside the last stream format.
    EXPECT_EQ(info.Width, 640u);
}

TEST_F(VideoFileInfoTest, AviHeaderWalksABoundedNumberOfChunks)
{
    // Chunks chained to the end of the file: the walk stops after a number
    // of them far beyond any real header, not at the end of a huge file.
    QByteArray avih(56, '\0');
    // Only the width is set; the other header fields stay zero.
    qToLittleEndian(quint32(320), avih.data() + 32);
    QByteArray strh(56, '\0');
    strh.replace(0, 4, "vids");
    QByteArray strf(40, '\0');
    strf.replace(16, 4, "MJPG");
    const QByteArray stream = list("strl", chunk("strh", strh) + chunk("strf", strf));
    // Empty strc chunks, eight bytes each, sit between the main header and the single stream list.
    auto withFillers = [&](int count) {
        QByteArray hdrl = chunk("avih", avih);
        for (int i = 0; i < count; ++i)
            hdrl += chunk("strc", QByteArray());
        return chunk("RIFF", "AVI " + list("hdrl", hdrl + stream));
    };
    TAviInfo info;
    // 50 fillers stay within the limit, so the stream list is reached.
    ASSERT_TRUE(ReadAviInfo(file(QStringLiteral("few.avi"), withFillers(50)), info));
    EXPECT_EQ(info.FourCC, QStringLiteral("MJPG"));
    // 100000 fillers make 800,000 bytes: the main header still counts and the read succeeds, but
    // the code behind them is never reached.
    ASSERT_TRUE(ReadAviInfo(file(QStringLiteral("many.avi"), withFillers(100000)), info));
    EXPECT_EQ(info.Width, 320u);
    EXPECT_TRUE(info.FourCC.isEmpty());
}

TEST_F(VideoFileInfoTest, AviPathFillsTheCardFromHeaderAndCodecTable)
{
    installShippedCodecTable();
    settings->ImportInfoLength = true;
    settings->ImportInfoFileName = true;
    // 67500 frames at 40 ms make 2,700,000 ms, 45 minutes, and the code is stored in lower case.
    const QByteArray avi = makeAvi(40000, 67500, 720, 304, {{"auds", ""}, {"vids", "xvid"}});

    // The title is the file name without its extension; on an empty card the disk count becomes 1.
    ASSERT_TRUE(ReadVideoFileInfo(file(QStringLiteral("Der Film CD1.avi"), avi), frame));
    EXPECT_EQ(frame.edtTitel->text(), QStringLiteral("Der Film CD1"));
    EXPECT_EQ(frame.edtAufloesung->text(), QStringLiteral("720x304"));
    EXPECT_EQ(frame.edtLaenge->text(), QStringLiteral("45"));
    EXPECT_EQ(frame.cbCodec->currentText(), QStringLiteral("XviD")); // codes compare ignoring case
    EXPECT_EQ(frame.edtDisks->text(), QStringLiteral("1"));

    // The second part adds its minutes and a disk.
    ASSERT_TRUE(ReadVideoFileInfo(file(QStringLiteral("Der Film CD2.DIVX"), avi), frame));
    // The card's 45 plus this part's 45 gives 90, and the disk count goes from 1 to 2; the
    // upper-case extension .DIVX takes the same AVI path.
    EXPECT_EQ(frame.edtLaenge->text(), QStringLiteral("90"));
    EXPECT_EQ(frame.edtDisks->text(), QStringLiteral("2"));

    // A clock-time length is replaced by the part's own minutes.
    frame.edtLaenge->setText(QStringLiteral("1:30:00"));
    // 1:30:00 is no whole number, so the part's minutes replace it instead of being added.
    ASSERT_TRUE(ReadVideoFileInfo(file(QStringLiteral("x.XVID"), avi), frame));
    EXPECT_EQ(frame.edtLaenge->text(), QStringLiteral("45"));
}

TEST_F(VideoFileInfoTest, AviCodecNotInTableOrNoTableGivesQuestionMark)
{
    // ABCD with no codec table beside the program gives ?.
    const QString path = file(QStringLiteral("m.avi"), makeAvi(40000, 1500, 640, 480, {{"vids", "ABCD"}}));
    ASSERT_TRUE(ReadVideoFileInfo(path, frame));
    EXPECT_EQ(frame.cbCodec->currentText(), QStringLiteral("?"));

    installShippedCodecTable();
    // An earlier value is overwritten with ? when the table lacks the code.
    frame.cbCodec->setEditText(QStringLiteral("alt"));
    ASSERT_TRUE(ReadVideoFileInfo(path, frame));
    EXPECT_EQ(frame.cbCodec->currentText(), QStringLiteral("?"));

    // No video stream format: the codec stays.
    frame.cbCodec->setEditText(QStringLiteral("alt"));
    ASSERT_TRUE(ReadVideoFileInfo(file(QStringLiteral("n.avi"), makeAvi(40000, 1500, 640, 480, {{"auds", ""}})),
                                  frame));
    EXPECT_EQ(frame.cbCodec->currentText(), QStringLiteral("alt"));
}

TEST_F(VideoFileInfoTest, AviValuesFollowTheirSettings)
{
    // With every value switched off, the title set before must survive and every other box stays
    // empty, the disk count included.
    settings->ImportInfoSize = false;
    settings->ImportInfoResolution = false;
    settings->ImportInfoLength = false;
    settings->ImportInfoVideoCodec = false;
    settings->ImportInfoFileName = false;
    frame.edtTitel->setText(QStringLiteral("T"));
    ASSERT_TRUE(ReadVideoFileInfo(file(QStringLiteral("m.avi"), makeAvi(40000, 150000, 640, 480, {{"vids", "XVID"}})),
                                  frame));
    EXPECT_EQ(frame.edtTitel->text(), QStringLiteral("T"));
    EXPECT_TRUE(frame.edtAufloesung->text().isEmpty());
    EXPECT_TRUE(frame.edtLaenge->text().isEmpty());
    EXPECT_TRUE(frame.cbCodec->currentText().isEmpty());
    EXPECT_TRUE(frame.edtGroesse->text().isEmpty());
    EXPECT_TRUE(frame.edtDisks->text().isEmpty());
}

TEST_F(VideoFileInfoTest, NoAviFileOnAviPathWritesOnlySizeAndTitle)
{
    settings->ImportInfoFileName = true;
    frame.edtLaenge->setText(QStringLiteral("95"));
    // 3000 bytes of text under an .avi name: the header read fails, yet the call succeeds after
    // writing the title and the disk count, and the length 95 is left as it was.
    ASSERT_TRUE(ReadVideoFileInfo(file(QStringLiteral("kaputt.avi"), QByteArray(3000, 'x')), frame));
    EXPECT_EQ(frame.edtTitel->text(), QStringLiteral("kaputt"));
    EXPECT_EQ(frame.edtDisks->text(), QStringLiteral("1"));
    EXPECT_EQ(frame.edtLaenge->text(), QStringLiteral("95"));
    EXPECT_TRUE(frame.edtAufloesung->text().isEmpty());
    // The library was never opened for this file.
    EXPECT_EQ(fake.openHandles(), 0);
    EXPECT_TRUE(fake.lastOpened().isEmpty()); // no fall-back to the library
}

TEST_F(VideoFileInfoTest, SizesAddUpInTheChosenUnit)
{
    const QString path = dir + QStringLiteral("big.avi");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Resizing an empty file gives 3.5 MiB, 3,670,016 bytes, without writing them.
        ASSERT_TRUE(f.resize(3 * 1024 * 1024 + 512 * 1024)); // sparse, 3.5 MiB
    }
    struct Case {
        int unit;
        const char *first, *second;
    } cases[] = {{0, "3", "6"}, {1, "3584", "7168"}, {2, "3670016", "7340032"}};
    for (const Case &c : cases) {
        settings->ImportInfoSizeUnit = c.unit;
        // Size and disks are cleared per unit, so the second read of each pair adds to the first
        // only.
        frame.edtGroesse->clear();
        frame.edtDisks->clear();
        ASSERT_TRUE(ReadVideoFileInfo(path, frame));
        EXPECT_EQ(frame.edtGroesse->text(), QLatin1String(c.first)) << c.unit;
        EXPECT_EQ(frame.edtDisks->text(), QStringLiteral("1"));
        ASSERT_TRUE(ReadVideoFileInfo(path, frame));
        EXPECT_EQ(frame.edtGroesse->text(), QLatin1String(c.second)) << c.unit;
        EXPECT_EQ(frame.edtDisks->text(), QStringLiteral("2"));
    }
}

TEST_F(VideoFileInfoTest, DiskCountThatIsNoNumberStopsBeforeWriting)
{
    settings->ImportInfoFileName = true;
    // A disk count that is no number makes the read throw the integer conversion error.
    frame.edtDisks->setText(QStringLiteral("zwei"));
    frame.edtGroesse->setText(QStringLiteral("700"));
    const QString path = file(QStringLiteral("m.avi"), makeAvi(40000, 1500, 640, 480, {{"vids", "XVID"}}));
    try {
        ReadVideoFileInfo(path, frame);
        FAIL() << "no error";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("'zwei' ist kein gültiger Integerwert."));
    }
    // The error comes before anything is written: size, title and resolution keep their earlier
    // values.
    EXPECT_EQ(frame.edtGroesse->text(), QStringLiteral("700"));
    EXPECT_TRUE(frame.edtTitel->text().isEmpty());
    EXPECT_TRUE(frame.edtAufloesung->text().isEmpty());
}

TEST_F(VideoFileInfoTest, LibraryPathReadsLengthCodecsAndResolution)
{
    settings->ImportInfoFileName = true;
    // These switches are off, yet the library path writes length, codec and resolution all the
    // same, as the checks below show.
    settings->ImportInfoLength = false; // the library path writes regardless
    settings->ImportInfoVideoCodec = false;
    settings->ImportInfoResolution = false;
    // A version answer that is accepted as at least 0.7.
    fake.set("Info_Version", "MediaInfoLib - v23.04");
    // 5,400,000 ms of duration give 90 minutes.
    fake.set("0:0:Duration", "5400000");
    // Three video streams whose formats are AVC, empty and VP9; the empty one is left out of the
    // joined list.
    fake.set("0:0:VideoCount", "3");
    fake.set("1:0:Format", "AVC");
    fake.set("1:1:Format", "");
    fake.set("1:2:Format", "VP9");
    fake.set("1:0:Width", "1920");
    fake.set("1:0:Height", "800");
    // Earlier length and codec values show that both get replaced.
    frame.edtLaenge->setText(QStringLiteral("12"));
    frame.cbCodec->setEditText(QStringLiteral("alt"));

    // An extension other than the AVI ones takes the library path; the non-ASCII letter in the
    // name checks that the path reaches the library intact.
    const QString path = file(QStringLiteral("Über den Wolken.MKV"), QByteArray(100, 'x'));
    ASSERT_TRUE(ReadVideoFileInfo(path, frame));
    EXPECT_EQ(frame.edtTitel->text(), QStringLiteral("Über den Wolken"));
    EXPECT_EQ(frame.edtLaenge->text(), QStringLiteral("90")); // replaced, not added
    EXPECT_EQ(frame.cbCodec->currentText(), QStringLiteral("AVC, VP9"));
    EXPECT_EQ(frame.edtAufloesung->text(), QStringLiteral("1920x800"));
    EXPECT_EQ(fake.lastOpened(), path);
    EXPECT_EQ(fake.openHandles(), 0); // closed again
}

TEST_F(VideoFileInfoTest, LibraryValuesThatAreNoNumbersChangeNothing)
{
    fake.set("Info_Version", "MediaInfoLib - v23.04");
    // Duration and video count are no numbers, so the length, codec and resolution boxes keep
    // their earlier values.
    fake.set("0:0:Duration", "lang");
    fake.set("0:0:VideoCount", "");
    fake.set("1:0:Format", "AVC");
    frame.edtLaenge->setText(QStringLiteral("1:45:00"));
    frame.cbCodec->setEditText(QStringLiteral("alt"));
    frame.edtAufloesung->setText(QStringLiteral("1x1"));
    ASSERT_TRUE(ReadVideoFileInfo(file(QStringLiteral("m.mp4"), "x"), frame));
    EXPECT_EQ(frame.edtLaenge->text(), QStringLiteral("1:45:00"));
    EXPECT_EQ(frame.cbCodec->currentText(), QStringLiteral("alt"));
    EXPECT_EQ(frame.edtAufloesung->text(), QStringLiteral("1x1"));

    // A fraction of a millisecond still gives the minutes.
    fake.set("0:0:Duration", "5999.999");
    ASSERT_TRUE(ReadVideoFileInfo(file(QStringLiteral("m.mp4"), "x"), frame));
    // 5999.999 ms parse as a number under one minute, so the length becomes 0 and replaces
    // 1:45:00.
    EXPECT_EQ(frame.edtLaenge->text(), QStringLiteral("0"));
}

TEST_F(VideoFileInfoTest, OldLibraryIsRefusedAndReleased)
{
    settings->ImportInfoFileName = true;
    fake.set("Info_Version", "MediaInfoLib - v0.6.1.0 - http://example.org");
    fake.set("0:0:Duration", "5400000");
    try {
        ReadVideoFileInfo(file(QStringLiteral("alt.mkv"), "x"), frame);
        FAIL() << "no error";
    } catch (const Exception &e) {
        // The message names the library file and the version it found.
        EXPECT_EQ(e.Message(),
                  QStringLiteral("libreel_fake_mediainfo.so: Falsche Version: erwartet \"0.7 oder neuer\", "
                                 "aber gefunden \"0.6.1.0\""));
    }
    EXPECT_EQ(frame.edtTitel->text(), QStringLiteral("alt")); // written before the library was loaded
    EXPECT_TRUE(frame.edtLaenge->text().isEmpty());
    // The handle opened for the check is released after the refusal.
    EXPECT_EQ(fake.openHandles(), 0);
}

TEST_F(VideoFileInfoTest, MissingLibraryIsReportedAfterSizeAndTitle)
{
    settings->ImportInfoFileName = true;
    // A path to a file that does not exist.
    SetMediaInfoLibraryPath(dir + QStringLiteral("nicht-da/libmediainfo.so.0"));
    try {
        ReadVideoFileInfo(file(QStringLiteral("film.mkv"), "x"), frame);
        FAIL() << "no error";
    } catch (const Exception &e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Systemfehler: Die Bibliothek \""))) << e.what();
    }
    // Size, title and disk count are written before the library is needed, and the busy cursor the
    // reader sets must be gone again even though it threw.
    EXPECT_EQ(frame.edtTitel->text(), QStringLiteral("film"));
    EXPECT_EQ(frame.edtDisks->text(), QStringLiteral("1"));
    EXPECT_FALSE(QGuiApplication::overrideCursor()); // the hourglass is gone again
}

TEST(MediaInfoBinding, VersionTextAndCheck)
{
    FakeLibrary fake;
    ASSERT_TRUE(fake.loaded());
    // The version is the text after "MediaInfoLib - " without a leading v, up to a following
    // separator, and an answer without a separator is taken whole; 0.7 and later are accepted, and
    // text that is no version is refused.
    struct Case {
        const char *answer, *version;
        bool accepted;
    } cases[] = {
        {"MediaInfoLib - v23.04", "23.04", true},
        {"MediaInfoLib - v0.7.5.0 - http://x", "0.7.5.0", true},
        {"MediaInfoLib - v0.6.1.0 - http://x", "0.6.1.0", false},
        {"MediaInfoLib - 1.0", "1.0", true},
        {"MediaInfoLib", "MediaInfoLib", false}, // no separator: the whole answer
        {"", "", false},
    };
    for (const Case &c : cases) {
        fake.set("Info_Version", c.answer);
        // Made anew per case, so each answer is read fresh.
        TMediaInfo info(QString::fromUtf8(REEL_FAKE_MEDIAINFO), false);
        EXPECT_EQ(info.GetVersion(), QLatin1String(c.version)) << c.answer;
        EXPECT_EQ(TMediaInfo::VersionAccepted(info.GetVersion()), c.accepted) << c.answer;
    }
}

TEST(MediaInfoBinding, MissingFunctionIsReported)
{
    // The C library loads but has none of the functions.
    TMediaInfo info(QStringLiteral("libc.so.6"), false);
    try {
        // Construction succeeds and the missing function shows only when it is first needed, so
        // the error comes from GetVersion.
        info.GetVersion();
        FAIL() << "no error";
    } catch (const Exception &e) {
        EXPECT_TRUE(e.Message().startsWith(
            QStringLiteral("Systemfehler: Die Funktion \"MediaInfoA_Option\" fehlt in der Bibliothek \"libc.so.6\".")))
            << e.what();
    }
}

namespace {
// A tiny Matroska file: header, segment information with a duration and two
// video tracks, no frames.
QByteArray ebml(const QByteArray &id, const QByteArray &data)
{
    // Every element gets an eight-byte, big-endian size field.
    QByteArray size(8, '\0');
    size[0] = 0x01;
    qToBigEndian(quint64(data.size()), size.data());
    size[0] = 0x01; // eight-byte size marker; sizes here stay far below 2^56
    return id + size + data;
}
// An unsigned value stored in four big-endian bytes.
QByteArray ebmlUInt(const QByteArray &id, quint32 v)
{
    QByteArray b(4, '\0');
    qToBigEndian(v, b.data());
    return ebml(id, b);
}
QByteArray makeMkv()
{
    const QByteArray header = ebml("\x1A\x45\xDF\xA3", ebmlUInt("\x42\x86", 1) + ebmlUInt("\x42\xF7", 1)
                                                           + ebmlUInt("\x42\xF2", 4) + ebmlUInt("\x42\xF3", 8)
                                                           + ebml("\x42\x82", "matroska")
                                                           + ebmlUInt("\x42\x87", 4) + ebmlUInt("\x42\x85", 2));
    QByteArray duration(8, '\0');
    // The duration is stored as the big-endian bytes of a double, 5,400,000 ms, which the reader
    // should turn into 90 minutes.
    const double ms = 5400000.0;
    quint64 bits;
    std::memcpy(&bits, &ms, 8);
    qToBigEndian(bits, duration.data());
    const QByteArray info = ebml("\x15\x49\xA9\x66", ebmlUInt(QByteArray("\x2A\xD7\xB1"), 1000000)
                                                         + ebml("\x44\x89", duration) + ebml("\x4D\x80", "t")
                                                         + ebml("\x57\x41", "t"));
    // Each track element carries its number, its codec id and a width and height.
    auto track = [](quint32 number, const QByteArray &codec, quint32 w, quint32 h) {
        return ebml("\xAE", ebmlUInt("\xD7", number) + ebmlUInt("\x73\xC5", number) + ebmlUInt("\x83", 1)
                                + ebml("\x86", codec)
                                + ebml("\xE0", ebmlUInt("\xB0", w) + ebmlUInt("\xBA", h)));
    };
    // Two video tracks; the first gives the resolution expected later.
    const QByteArray tracks =
        ebml("\x16\x54\xAE\x6B", track(1, "V_MPEG4/ISO/AVC", 640, 352) + track(2, "V_VP9", 320, 240));
    return header + ebml("\x18\x53\x80\x67", info + tracks);
}
}

TEST_F(VideoFileInfoTest, InstalledLibraryReadsAMatroskaFile)
{
    // RTLD_NODELETE keeps the library mapped after the reader closes it, so
    // that the leak checker of the sanitizer build can still name the library
    // its never-freed tables belong to.
    void *real = dlopen("libmediainfo.so.0", RTLD_NOW | RTLD_NODELETE);
    if (!real)
        GTEST_SKIP() << "libmediainfo.so.0 is not installed";
    // This is only a presence check; the reader opens the library itself by name.
    dlclose(real);
    SetMediaInfoLibraryPath(QStringLiteral("libmediainfo.so.0"));
    // Expected: 90 minutes from the duration, both codec names joined, and the first track's size.
    ASSERT_TRUE(ReadVideoFileInfo(file(QStringLiteral("Zwei Spuren ä.mkv"), makeMkv()), frame));
    EXPECT_EQ(frame.edtLaenge->text(), QStringLiteral("90"));
    EXPECT_EQ(frame.cbCodec->currentText(), QStringLiteral("AVC, VP9"));
    EXPECT_EQ(frame.edtAufloesung->text(), QStringLiteral("640x352"));
}

TEST(CodecTable, ShippedTableAndIniRules)
{
    // The shipped table finds codes ignoring the case of both section and key.
    const TMemIniFile shipped = TMemIniFile::FromFile(sourceDir() + QStringLiteral("/resources/Codecs.ini"));
    EXPECT_EQ(shipped.ReadString(QStringLiteral("video"), QStringLiteral("xvid")), QStringLiteral("XviD"));
    EXPECT_EQ(shipped.ReadString(QStringLiteral("Video"), QStringLiteral("DX50")), QStringLiteral("DivX 5"));

    TMemIniFile ini;
    // A comment line, a key before any section, a key and value with spaces round them and an =
    // inside the value, a duplicate key, a blank line, and a section ended by a bare newline.
    ini.SetText(QStringLiteral("; Kommentar\r\nvor=Abschnitt\r\n[A]\r\n k = v = w \r\nk=zweite\r\n\r\n[b]\nx=1"));
    // Spaces round key and value are trimmed, the value runs from the first = on, and the first of
    // the two k lines wins.
    EXPECT_EQ(ini.ReadString(QStringLiteral("a"), QStringLiteral("K")), QStringLiteral("v = w"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("B"), QStringLiteral("x")), QStringLiteral("1"));
    // A key above every section belongs to none, so the default - comes back.
    EXPECT_EQ(ini.ReadString(QStringLiteral("A"), QStringLiteral("vor"), QStringLiteral("-")), QStringLiteral("-"));
    // A missing file gives an empty table instead of an error.
    EXPECT_TRUE(TMemIniFile::FromFile(QStringLiteral("/nicht/da.ini")).ReadSection(QStringLiteral("Video")).isEmpty());
}
