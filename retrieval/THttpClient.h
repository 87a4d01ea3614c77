#pragma once
#include "core/Exception.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

class QIODevice;

// The connection was closed under a running transfer (the user cancelled).
class EClosedSocket : public Exception
{
public:
    using Exception::Exception;
};

// A transfer failed: unknown host, refused connection, timeout, an HTTP
// error status, a broken secure connection. The message is German.
class EHttpError : public Exception
{
public:
    using Exception::Exception;
};

// What a request sends and how long it may wait; a transfer works with a
// copy taken when it is set up, so a later change does not reach a running
// transfer.
struct THttpRequest {
    // A transfer fails when no data arrives for this long (connecting
    // included).
    int ReadTimeout = 60000;
    // A transfer fails when it takes longer than this as a whole: a server
    // that sends a byte now and then would otherwise hold it for ever.
    int TotalTimeout = 300000;
    // The most body bytes a transfer takes; a larger announced length is
    // refused before the body comes, a longer body ends the transfer.
    qint64 MaximumSize = 16 * 1024 * 1024;
    bool AllowCookies = true;
    bool HandleRedirects = true;
    int RedirectMaximum = 15;
    QString ContentType = QStringLiteral("*/*");
    QString Accept = QStringLiteral("text/html, */*");
    QString UserAgent = QStringLiteral("Mozilla/3.0 (compatible; Indy Library)");
};

// Called on the transfer's thread: status texts of the connection, and the
// number of body bytes read so far.
struct THttpHandlers {
    std::function<void(const QString &text)> OnStatus;
    std::function<void(qint64 bytes)> OnWork;
};

// The scripts' HTTP client: GET only, into a byte text or a stream. Redirects
// are followed, cookies kept for the client's life and shared by its
// transfers, certificates checked; only http and https addresses are
// fetched. Each transfer opens its own connection and closes it when it
// ends, so nothing stays open between transfers.
//
// A transfer runs on the calling thread; DisconnectSocket may be called from
// any other thread and makes every running transfer fail with EClosedSocket.
class THttpClient
{
public:
    THttpClient();
    ~THttpClient();
    THttpClient(const THttpClient &) = delete;
    THttpClient &operator=(const THttpClient &) = delete;

    // The client's request settings; the owner copies them into each
    // transfer it sets up.
    THttpRequest Request;

    // The response body, unconverted.
    QByteArray Get(const QString &url, const THttpRequest &request, const THttpHandlers &handlers = {});
    // The response body written into stream.
    void Get(const QString &url, QIODevice &stream, const THttpRequest &request,
             const THttpHandlers &handlers = {});

    // True while a transfer runs.
    bool Connected() const;
    // Closes the connection of every running transfer.
    void DisconnectSocket();

    // One running transfer (its state lives in the source file).
    struct Transfer;

private:
    struct Private;
    void run(const QString &url, const THttpRequest &request, const THttpHandlers &handlers,
             const std::function<bool(const char *, size_t)> &sink);

    std::unique_ptr<Private> d;
};
