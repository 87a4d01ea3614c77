#include "retrieval/VideoFileInfo.h"

#include "core/AppDir.h"
#include "core/FieldTables.h"
#include "core/FileHelpers.h"
#include "core/StringHelpers.h"
#include "core/TSettings.h"
#include "retrieval/AviInfo.h"
#include "retrieval/TMediaInfo.h"
#include "retrieval/TMemIniFile.h"
#include "window/card/EConvertError.h"
#include "window/card/TMovieFrame.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>

namespace {
QString &configuredLibraryPath()
{
    static QString path;
    return path;
}

const char *const SystemLibraryName = "libmediainfo.so.0";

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
    if (!ok || text.trimmed().isEmpty() || ms < 0 || ms > 9.0e15)
        return false;
    minutes = qint64(ms) / 60000;
    return true;
}

void readThroughLibrary(const QString &fileName, TMovieFrame &frame)
{
    LibraryCursor cursor;
    TMediaInfo library(libraryToLoad(), true);
    OpenedFile file(library, fileName);
    void *h = file.handle();

    qint64 minutes = 0;
    if (durationMinutes(library.Get(h, TMediaInfo::StreamGeneral, 0, QStringLiteral("Duration")), minutes))
        frame.edtLaenge->setText(QString::number(minutes));

    bool ok = false;
    int count = library.Get(h, TMediaInfo::StreamGeneral, 0, QStringLiteral("VideoCount")).toInt(&ok);
    if (!ok)
        count = 0;
    if (count <= 0)
        return;
    QString codec;
    for (int i = 0; i < count; ++i) {
        const QString name = library.Get(h, TMediaInfo::StreamVideo, i, QStringLiteral("Format"));
        if (name.isEmpty())
            continue;
        if (!codec.isEmpty())
            codec += QStringLiteral(", ");
        codec += name;
    }
    frame.cbCodec->setEditText(codec);
    frame.edtAufloesung->setText(
        QStringLiteral("%1x%2").arg(library.Get(h, TMediaInfo::StreamVideo, 0, QStringLiteral("Width")),
                                    library.Get(h, TMediaInfo::StreamVideo, 0, QStringLiteral("Height"))));
}

void readThroughAviHeader(const QString &fileName, TMovieFrame &frame, const TSettings &settings)
{
    TAviInfo avi;
    if (!ReadAviInfo(fileName, avi))
        return;
    if (settings.ImportInfoResolution)
        frame.edtAufloesung->setText(QStringLiteral("%1x%2").arg(avi.Width).arg(avi.Height));
    if (settings.ImportInfoLength) {
        // Parts of one film add up; a length that is no plain number (a
        // clock time) is replaced.
        const QString old = frame.edtLaenge->text();
        bool ok = false;
        const qint64 value = old.toLongLong(&ok);
        frame.edtLaenge->setText(QString::number(ok ? value + avi.Minutes : qint64(avi.Minutes)));
    }
    if (settings.ImportInfoVideoCodec && !avi.FourCC.isEmpty())
        frame.cbCodec->setEditText(CodecNameForFourCC(avi.FourCC));
}
}

QString MediaInfoLibraryPath()
{
    return configuredLibraryPath();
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

bool ReadVideoFileInfo(const QString &fileName, TMovieFrame &frame)
{
    static const TSettings defaults;
    const TSettings &settings = Settings() ? *Settings() : defaults;
    const QFileInfo info(fileName);
    const QString extension = info.suffix().isEmpty() ? QString() : u'.' + info.suffix().toLower();

    if (settings.ImportInfoSize) {
        QString sizeText = frame.edtGroesse->text();
        const QString disksText = frame.edtDisks->text();
        int disks = 0;
        if (!disksText.isEmpty()) {
            bool ok = false;
            disks = disksText.toInt(&ok, 10);
            if (!ok)
                throw EConvertError(QStringLiteral("'%1' ist kein gültiger Integerwert.").arg(disksText));
        }
        AddFileSizeText(fileName, false, sizeText, settings.ImportInfoSizeUnit, disks);
        frame.edtGroesse->setText(sizeText);
        frame.edtDisks->setText(QString::number(disks));
    }
    if (settings.ImportInfoFileName)
        frame.edtTitel->setText(info.completeBaseName());

    if (IndexOfText(extension, AviExtensions()) >= 0)
        readThroughAviHeader(fileName, frame, settings);
    else
        readThroughLibrary(fileName, frame);
    return true;
}
