// Fuzz target of the AVI header reader: any file gives an answer without
// reading past what the file holds; a refused file leaves nothing behind.
#include "retrieval/AviInfo.h"

#include "FuzzFiles.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = FuzzFiles::writeScratch(QStringLiteral("video.avi"),
                                                 QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    TAviInfo info;
    info.Width = 1;
    info.FourCC = QStringLiteral("left");
    if (!ReadAviInfo(path, info)) {
        if (info.Width || info.Height || info.Minutes || !info.FourCC.isEmpty())
            std::abort();
        return 0;
    }
    if (!info.FourCC.isEmpty() && info.FourCC.size() != 4)
        std::abort();
    return 0;
}
