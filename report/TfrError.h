#pragma once
#include "core/Exception.h"

#include <QString>

class QFileDevice;

// A failure inside the report engine or raised by a host hook (for example a
// cover that cannot be read). Carries a German message for the user.
class TfrError : public Exception
{
public:
    using Exception::Exception;

    // Why file (named fileName) failed, as a German sentence for the end of
    // a message: the system's own texts are English.
    enum class FileStep { Open, Read, Create, Write };
    static QString FileCause(const QFileDevice &file, const QString &fileName, FileStep step);
};
