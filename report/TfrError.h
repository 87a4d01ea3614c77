#pragma once
#include <QString>
#include <stdexcept>

// A failure inside the report engine or raised by a host hook (for example a
// cover that cannot be read). Carries a German message for the user.
class TfrError : public std::runtime_error
{
public:
    explicit TfrError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &Message() const { return m_message; }

private:
    QString m_message;
};
