#pragma once
#include <QByteArray>
#include <QString>

#include <exception>

// The program's error type: one German message meant for the user. Commands
// let it travel up to whoever shows messages (the main window's error box).
class Exception : public std::exception
{
public:
    explicit Exception(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}

    const QString &Message() const noexcept { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// A file that could not be created or opened for writing; the message comes
// from the file layer and is passed on unchanged by the catalogue writer.
class EFCreateError : public Exception
{
public:
    using Exception::Exception;
};
