#pragma once
// Shared parts of the script window tests: a message box with scripted
// answers, a small HTTP server, script files in the scripts folder.
#include "core/AppDir.h"
#include "core/Cp1252.h"
#include "core/IMessageBox.h"
#include "retrieval/ScriptFiles.h"
#include "retrieval/TScriptInfo.h"

#include <QByteArray>
#include <QDir>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QVariant>

#include <functional>
#include <ostream>

inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

// Records every message; answers through onExecute when it is set, else
// from a queue (0 when it is empty).
class FakeMessageBox : public IMessageBox
{
public:
    QStringList texts;
    QList<int> answers;
    std::function<int(const QString &text)> onExecute;
    int Execute(const QString &text, int, const QList<QVariant> &) override
    {
        texts << text;
        if (onExecute)
            return onExecute(text);
        return answers.isEmpty() ? 0 : answers.takeFirst();
    }
};

// Answers GET requests by path with fixed bodies; runs on the GUI thread,
// so the downloader's wait serves it. Listens on the loopback address only.
class PageServer : public QObject
{
public:
    QHash<QByteArray, QByteArray> bodies;
    // Paths whose requests are taken and never answered.
    QSet<QByteArray> silent;
    // Paths answered with a header and then one byte of body a second, for
    // as long as the connection lasts.
    QSet<QByteArray> trickling;

    PageServer()
    {
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = m_server.nextPendingConnection())
                connect(s, &QTcpSocket::readyRead, this, [this, s] { onRead(s); });
        });
    }
    QString url(const QString &path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path);
    }

private:
    void onRead(QTcpSocket *s)
    {
        m_buffer[s] += s->readAll();
        const qsizetype end = m_buffer[s].indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QByteArray path = m_buffer[s].left(end).split(' ').value(1);
        m_buffer.remove(s);
        if (silent.contains(path))
            return;
        if (trickling.contains(path)) {
            s->write("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\nx");
            auto *drip = new QTimer(s);
            QPointer<QTcpSocket> guard(s);
            connect(drip, &QTimer::timeout, s, [guard] {
                if (guard && guard->state() == QAbstractSocket::ConnectedState)
                    guard->write("x");
            });
            drip->start(1000);
            return;
        }
        const bool found = bodies.contains(path);
        const QByteArray body = found ? bodies.value(path) : QByteArray("<html>nicht da</html>");
        s->write((found ? QByteArray("HTTP/1.1 200 OK") : QByteArray("HTTP/1.1 404 Not Found"))
                 + "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n"
                 + body);
        s->disconnectFromHost();
    }

    QTcpServer m_server;
    QHash<QTcpSocket *, QByteArray> m_buffer;
};

// The scripts folder below the program folder, emptied.
inline QString freshScriptsFolder()
{
    const QString folder = AppDir() + QStringLiteral("Scripts/");
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    return folder;
}

// Writes a script or chain file with a header naming its title.
inline QString writeScript(const QString &folder, const QString &name, const QString &titel, const QString &body)
{
    TScriptInfo info(nullptr, folder, name);
    info.Titel = titel;
    info.Beschreibung = QStringLiteral("Beschreibung von ") + titel;
    QFile file(folder + name);
    file.open(QIODevice::WriteOnly);
    file.write(Cp1252::encode(ScriptHeaderText(info) + body));
    return folder + name;
}
