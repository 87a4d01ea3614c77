#pragma once
#include <QString>

#include "retrieval/IVideoInfoCard.h"

// Reads the technical data of one video file into the film card: size and
// disk count, the title from the file name, running length, video codec and
// resolution, each as the import-information settings allow. AVI files
// (AviExtensions) go through the AVI header reader and the codec table
// "Codecs.ini" beside the program; every other file through the MediaInfo
// library. True when the reading finished; failures (library missing or
// refused, a disk count that is no number) throw Exception and leave what was
// written until then on the card.
bool ReadVideoFileInfo(const QString &fileName, IVideoInfoCard &card);

// The MediaInfo library the reader loads. Empty (the default) means a copy
// beside the program when there is one, else the system's library.
void SetMediaInfoLibraryPath(const QString &path);

// The codec name for a four-character code from the codec table
// "Codecs.ini" in the program folder; "?" when the table has no entry.
QString CodecNameForFourCC(const QString &fourCC);
