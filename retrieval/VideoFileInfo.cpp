/*
 * Fills a film card with the technical data of one video file. ReadVideoFileInfo first writes
 * size, disk count and title as the settings allow. It then chooses by extension: AVI extensions
 * go to readThroughAviHeader, which follows the import settings field by field. Every other file
 * goes to readThroughLibrary, which loads the external library chosen by libraryToLoad and writes
 * length, codec list and resolution without checking those settings. The library path is a
 * function-local static that SetMediaInfoLibraryPath sets and each load reads.
 */
#include "retrieval/VideoFileInfo.h"

#include "core/AppDir.h"
#include "core/FieldTables.h"
#include "core/FileHelpers.h"
#include "core/StringHelpers.h"
#include "core/TSettings.h"
#include "retrieval/AviInfo.h"
#include "retrieval/TMediaInfo.h"
#include "retrieval/TMemIniFile.h"
#include "core/EConvertError.h"

#include <QCursor>
#include <QFileInfo>
#include <QGuiApplication>

namespace {
QString &configuredLibraryPath()
{
    // Function-local static, created on first use; it stays empty until SetMediaInfoLibraryPath
    // stores a path.
    static QString path;
    return path;
}

const char *const SystemLibraryName = "libmediainfo.so.0";

// Chooses in order: a configured path, then the library file in ProgramDir if it exists, then the
// bare file name.
QString libraryToLoad()
{
    if (!configuredLibraryPath().isEmpty())
        return configuredLibraryPath();
    const QString beside = ProgramDir() + QLatin1String(SystemLibraryName);
    if (QFileInfo::exists(beside))
        return beside;
    return QLatin1String(SystemLibraryName);
}

// The hourglass while the library reads; back to normal however it ends.
class LibraryCursor
{
public:
    LibraryCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~LibraryCursor() { QGuiApplication::restoreOverrideCursor(); }
};

// An opened file of the library, closed again however the reading ends.
class OpenedFile
{
public:
    // Close runs in the destructor, so the file is closed even when a later Get throws.
    OpenedFile(TMediaInfo &info, const QString &fileName) : m_info(info), m_handle(info.Open(fileName)) {}
    ~OpenedFile() { m_info.Close(m_handle); }
    void *handle() const { return m_handle; }

private:
    TMediaInfo &m_info;
    void *m_handle;
};

// The library gives the running time in milliseconds, sometimes with a
// fraction; the card holds whole minutes.
bool durationMinutes(const QString &text, qint64 &minutes)
{
    bool ok = false;
    const double ms = text.trimmed().toDouble(&ok);
    // Rejects text that is no number, blank, negative or above 9e15 ms, which keeps the qint64
    // conversion in range. Example: "5400000.5" gives 5400000 / 60000 = 90 minutes.
    if (!ok || text.trimmed().isEmpty() || ms < 0 || ms > 9.0e15)
        return false;
    minutes = qint64(ms) / 60000;
    return true;
}

void readThroughLibrary(const QString &fileName, IVideoInfoCard &card)
{
    // Locals are destroyed in reverse order, so the file is closed before the library object goes
    // and the cursor is restored last.
    LibraryCursor cursor;
    TMediaInfo library(libraryToLoad(), true);
    OpenedFile file(library, fileName);
    void *h = file.handle();

    qint64 minutes = 0;
    if (durationMinutes(library.Get(h, TMediaInfo::StreamGeneral, 0, QStringLiteral("Duration")), minutes))
        card.SetVideoInfoText(IVideoInfoCard::Laenge, QString::number(minutes));

    bool ok = false;
    int count = library.Get(h, TMediaInfo::StreamGeneral, 0, QStringLiteral("VideoCount")).toInt(&ok);
    if (!ok)
        count = 0;
    // A missing or non-numeric count ends the reading here and leaves codec and resolution
    // untouched.
    if (count <= 0)
        return;
    QString codec;
    // Joins the formats of all video streams and skips empty ones: two streams "AVC" and "HEVC"
    // give "AVC, HEVC".
    for (int i = 0; i < count; ++i) {
        const QString name = library.Get(h, TMediaInfo::StreamVideo, i, QStringLiteral("Format"));
        if (name.isEmpty())
            continue;
        if (!codec.isEmpty())
            codec += QStringLiteral(", ");
        codec += name;
    }
    card.SetVideoInfoText(IVideoInfoCard::Codec, codec);
    // The resolution comes from the first video stream only.
    card.SetVideoInfoText(IVideoInfoCard::Aufloesung, 
        QStringLiteral("%1x%2").arg(library.Get(h, TMediaInfo::StreamVideo, 0, QStringLiteral("Width")),
                                    library.Get(h, TMediaInfo::StreamVideo, 0, QStringLiteral("Height"))));
}

void readThroughAviHeader(const QString &fileName, IVideoInfoCard &card, const TSettings &settings)
{
    TAviInfo avi;
    if (!ReadAviInfo(fileName, avi))
        return;
    if (settings.ImportInfoResolution)
        card.SetVideoInfoText(IVideoInfoCard::Aufloesung, QStringLiteral("%1x%2").arg(avi.Width).arg(avi.Height));
    if (settings.ImportInfoLength) {
        // Parts of one film add up; a length that is no plain number (a
        // clock time) is replaced.
        const QString old = card.VideoInfoText(IVideoInfoCard::Laenge);
        bool ok = false;
        const qint64 value = old.toLongLong(&ok);
        // Example: a card holding "45" and a header of 30 minutes gives "75"; a card holding
        // "1:30" gives "30".
        card.SetVideoInfoText(IVideoInfoCard::Laenge, QString::number(ok ? value + avi.Minutes : qint64(avi.Minutes)));
    }
    if (settings.ImportInfoVideoCodec && !avi.FourCC.isEmpty())
        card.SetVideoInfoText(IVideoInfoCard::Codec, CodecNameForFourCC(avi.FourCC));
}
}

void SetMediaInfoLibraryPath(const QString &path)
{
    configuredLibraryPath() = path;
}

QString CodecNameForFourCC(const QString &fourCC)
{
    return TMemIniFile::FromFile(ShippedDir() + QStringLiteral("Codecs.ini"))
        .ReadString(QStringLiteral("Video"), fourCC, QStringLiteral("?"));
}

bool ReadVideoFileInfo(const QString &fileName, IVideoInfoCard &card)
{
    static const TSettings defaults;
    // When no settings are loaded, a default-constructed TSettings decides which fields are read.
    const TSettings &settings = Settings() ? *Settings() : defaults;
    const QFileInfo info(fileName);
    // The extension in lower case with a leading dot, e.g. "Film.AVI" gives ".avi"; it is empty
    // when there is no suffix.
    const QString extension = info.suffix().isEmpty() ? QString() : u'.' + info.suffix().toLower();

    if (settings.ImportInfoSize) {
        QString sizeText = card.VideoInfoText(IVideoInfoCard::Groesse);
        const QString disksText = card.VideoInfoText(IVideoInfoCard::Disks);
        int disks = 0;
        // An empty disk count means 0. Any other text must be a base-10 integer, or EConvertError
        // is thrown before this function writes anything to the card.
        if (!disksText.isEmpty()) {
            bool ok = false;
            disks = disksText.toInt(&ok, 10);
            if (!ok)
                throw EConvertError(QStringLiteral("'%1' ist kein gültiger Integerwert.").arg(disksText));
        }
        AddFileSizeText(fileName, false, sizeText, settings.ImportInfoSizeUnit, disks);
        card.SetVideoInfoText(IVideoInfoCard::Groesse, sizeText);
        card.SetVideoInfoText(IVideoInfoCard::Disks, QString::number(disks));
    }
    if (settings.ImportInfoFileName)
        card.SetVideoInfoText(IVideoInfoCard::Titel, info.completeBaseName());

    if (IndexOfText(extension, AviExtensions()) >= 0)
        readThroughAviHeader(fileName, card, settings);
    else
        readThroughLibrary(fileName, card);
    return true;
}
