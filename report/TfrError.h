#pragma once
#include <QString>
#include <stdexcept>

class QFileDevice;

// A failure inside the report engine or raised by a host hook (for example a
// cover that cannot be read). Carries a German message for the user.
class TfrError : public std::runtime_error
{
public:
    explicit TfrError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &Message() const { return m_message; }

    // Why file (named fileName) failed, as a German sentence for the end of
    // a message: the system's own texts are English.
    enum class FileStep { Open, Read, Create, Write };
    static QString FileCause(const QFileDevice &file, const QString &fileName, FileStep step);

private:
    QString m_message;
};
