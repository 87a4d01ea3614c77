#pragma once
#include <QString>

// The film card as the video-file reader sees it: the few texts it reads and
// writes. The main window's film card implements it, so the reader needs no
// window code and a test can hand it a plain card of its own.
class IVideoInfoCard
{
public:
    enum Field { Titel, Laenge, Codec, Aufloesung, Groesse, Disks };

    virtual ~IVideoInfoCard() = default;
    virtual QString VideoInfoText(Field field) const = 0;
    virtual void SetVideoInfoText(Field field, const QString &text) = 0;
};
