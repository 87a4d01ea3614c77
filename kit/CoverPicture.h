#pragma once
#include "core/Checked.h"

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

// Decoding covers and fitting them into a frame; shared by the film card's
// cover area and the cover viewer.
namespace CoverPicture {

// The image format a stored cover's extension selects by its place among
// the picture extensions (PNG, GIF, JPEG, case ignored); nullptr for any
// other extension.
const char *FormatOfExtension(const QString &extension);

// A stored cover decoded with the decoder its extension selects. A null
// image when the extension is unknown or the bytes do not decode.
QImage DecodeStored(const QByteArray &bytes, const QString &extension);
// A picture file loaded by the picture loader (format by extension, else by
// content); refused with the picture loader's reason.
Checked<QImage> LoadFile(const QString &fileName);

// The card's fitting: the picture keeps its proportions inside the frame
// less 10 pixels each way and is centred in the frame. An empty rectangle
// for an empty picture.
QRect FitIntoPanel(const QSize &picture, const QSize &panel);
// The viewer's fitting into its client area: 15 pixels narrower than the
// proportional width, 10 pixels off the height, top fixed at 4.
QRect FitIntoViewer(const QSize &picture, const QSize &client);

} // namespace CoverPicture
