/*
 * Fetches one URL per call with libcurl on the calling thread. run builds an easy handle from a
 * THttpRequest and places it alone on its own multi handle, so that perform can poll with a wait
 * that DisconnectSocket can wake. While it runs, the Transfer sits in a mutex-guarded set that
 * Connected and DisconnectSocket read from other threads. Three callbacks share the Transfer
 * record: writeBody counts bytes and passes them to the sink chosen by the Get overload,
 * readHeader keeps the status line, and progress reports and enforces the read timeout.
 * Afterwards, flags and curl codes become German EClosedSocket or EHttpError messages, with HTTP
 * status checked last.
 */
#include "retrieval/THttpClient.h"

#include "retrieval/UriEncoding.h"

#include <QElapsedTimer>
#include <QIODevice>
#include <QUrl>

#include <curl/curl.h>

#include <atomic>
#include <mutex>
#include <set>

namespace {
void globalInit()
{
    static std::once_flag once;
    // curl_global_init must not run concurrently, so call_once makes the first client to be
    // constructed run it exactly once, on whatever thread builds it.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// "16 MB" or, below a megabyte, "64 KB".
QString sizeText(qint64 bytes)
{
    // Example: 1572864 bytes is 1.5 MB but shows as "1 MB", because the division truncates. Below
    // 1024 bytes, qMax shows "1 KB" instead of "0 KB".
    constexpr qint64 Mega = 1024 * 1024;
    if (bytes >= Mega)
        return QStringLiteral("%1 MB").arg(bytes / Mega);
    return QStringLiteral("%1 KB").arg(qMax<qint64>(1, bytes / 1024));
}

QString hostOf(const QString &url)
{
    // An address with no parsable host is named whole in the messages.
    const QString host = QUrl(url).host();
    return host.isEmpty() ? url : host;
}
}

// One running transfer: what its callbacks need.
struct THttpClient::Transfer {
    // These three point into run's arguments. The Transfer lives on run's stack, so they stay
    // valid for every callback.
    const THttpRequest *request = nullptr;
    const THttpHandlers *handlers = nullptr;
    const std::function<bool(const char *, size_t)> *sink = nullptr;
    // Atomic because DisconnectSocket sets it on another thread while the callbacks read it on the
    // transfer's thread.
    std::atomic<bool> closed{false};
    bool timedOut = false;
    bool sinkFailed = false;
    bool tooLarge = false;
    bool connectedReported = false;
    // Starts at -1 so that the first progress call, which reports 0 bytes, counts as new data and
    // restarts the read clock.
    curl_off_t lastBytes = -1;
    qint64 bytes = 0;
    QElapsedTimer sinceData;
    QByteArray statusLine;
    CURL *easy = nullptr;
    // The transfer's own stack; DisconnectSocket wakes its wait.
    CURLM *multi = nullptr;
};

struct THttpClient::Private {
    CURLSH *share = nullptr;
    // One mutex per curl_lock_data kind, indexed by the kind that curl passes to lock and unlock.
    std::mutex shareLocks[CURL_LOCK_DATA_LAST];
    // Guards transfers; it is mutable so that the const Connected can lock it.
    mutable std::mutex transfersLock;
    std::set<Transfer *> transfers;

    static void lock(CURL *, curl_lock_data data, curl_lock_access, void *self)
    {
        static_cast<Private *>(self)->shareLocks[data].lock();
    }
    static void unlock(CURL *, curl_lock_data data, void *self)
    {
        static_cast<Private *>(self)->shareLocks[data].unlock();
    }
};

THttpClient::THttpClient() : d(std::make_unique<Private>())
{
    globalInit();
    d->share = curl_share_init();
    curl_share_setopt(d->share, CURLSHOPT_LOCKFUNC, &Private::lock);
    curl_share_setopt(d->share, CURLSHOPT_UNLOCKFUNC, &Private::unlock);
    curl_share_setopt(d->share, CURLSHOPT_USERDATA, d.get());
    // Only cookies are shared, so a cookie received by one transfer is sent by later transfers
    // that join the share.
    curl_share_setopt(d->share, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
}

THttpClient::~THttpClient()
{
    curl_share_cleanup(d->share);
}

bool THttpClient::Connected() const
{
    std::lock_guard<std::mutex> guard(d->transfersLock);
    return !d->transfers.empty();
}

void THttpClient::DisconnectSocket()
{
    // Holding transfersLock keeps each Transfer alive while it is touched, because run erases it
    // under the same lock before its stack frame ends.
    std::lock_guard<std::mutex> guard(d->transfersLock);
    // The wait for data is woken at once, so a cancel does not have to
    // wait for the next turn of the time-out checks.
    for (Transfer *t : d->transfers) {
        t->closed = true;
        curl_multi_wakeup(t->multi);
    }
}

QByteArray THttpClient::Get(const QString &url, const THttpRequest &request, const THttpHandlers &handlers)
{
    QByteArray body;
    run(url, request, handlers, [&body](const char *data, size_t size) {
        body.append(data, qsizetype(size));
        return true;
    });
    return body;
}

void THttpClient::Get(const QString &url, QIODevice &stream, const THttpRequest &request,
                      const THttpHandlers &handlers)
{
    run(url, request, handlers, [&stream](const char *data, size_t size) {
        // A short write makes the sink report failure, which writeBody turns into an aborted
        // transfer with sinkFailed set.
        return stream.write(data, qint64(size)) == qint64(size);
    });
}

namespace {
size_t writeBody(char *data, size_t size, size_t count, void *user)
{
    auto *t = static_cast<THttpClient::Transfer *>(user);
    // curl hands over size times count bytes. Returning any other number makes curl stop with
    // CURLE_WRITE_ERROR.
    const size_t n = size * count;
    // Counted before the status is looked at: an endless error page must end
    // as well.
    t->bytes += qint64(n);
    // A MaximumSize of 0 or less turns the check off. Otherwise the chunk that takes the running
    // total past the limit ends the transfer, whatever the status is.
    if (t->request->MaximumSize > 0 && t->bytes > t->request->MaximumSize) {
        t->tooLarge = true;
        return 0;
    }
    // Error responses are not body data for the caller.
    long status = 0;
    curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
    // The bytes of an error page are swallowed but counted; run reports the status after the
    // transfer.
    if (status >= 400)
        return n;
    if (!(*t->sink)(data, n)) {
        t->sinkFailed = true;
        return 0;
    }
    return n;
}

size_t readHeader(char *data, size_t size, size_t count, void *user)
{
    auto *t = static_cast<THttpClient::Transfer *>(user);
    // Called once per header line, including the lines of redirect responses, so a later status
    // line replaces an earlier one.
    const QByteArray line(data, qsizetype(size * count));
    // The status line of the last response (after redirects) stays.
    if (line.startsWith("HTTP/"))
        t->statusLine = line.trimmed();
    return size * count;
}
}

namespace {
// Runs the transfer until it ends or its connection is closed under it.
CURLcode perform(THttpClient::Transfer &t)
{
    int running = 1;
    for (;;) {
        if (curl_multi_perform(t.multi, &running) != CURLM_OK)
            return CURLE_FAILED_INIT;
        // closed is tested after every perform, so a cancel ends the loop even while data keeps
        // arriving.
        if (!running || t.closed)
            break;
        // Wakes on data, on the library's own time-outs, on DisconnectSocket
        // and at the latest after a second, for the read time-out.
        if (curl_multi_poll(t.multi, nullptr, 0, 1000, nullptr) != CURLM_OK)
            return CURLE_FAILED_INIT;
    }
    // A cancel takes precedence over any result curl has recorded.
    if (t.closed)
        return CURLE_ABORTED_BY_CALLBACK;
    int left = 0;
    // run adds one handle per multi handle, so the DONE message for t.easy carries this transfer's
    // result.
    while (CURLMsg *m = curl_multi_info_read(t.multi, &left))
        if (m->msg == CURLMSG_DONE && m->easy_handle == t.easy)
            return m->data.result;
    // Reached when the loop ended without a DONE message for the handle.
    return CURLE_FAILED_INIT;
}

// curl calls this repeatedly during the transfer, also while no data moves. Returning nonzero
// aborts the transfer with CURLE_ABORTED_BY_CALLBACK.
int progress(void *user, curl_off_t, curl_off_t now, curl_off_t, curl_off_t)
{
    auto *t = static_cast<THttpClient::Transfer *>(user);
    if (t->closed)
        return 1;
    // "Verbunden." is reported once, on the first call after the connect time becomes non-zero.
    if (!t->connectedReported) {
        curl_off_t connected = 0;
        curl_easy_getinfo(t->easy, CURLINFO_CONNECT_TIME_T, &connected);
        if (connected > 0) {
            t->connectedReported = true;
            if (t->handlers->OnStatus)
                t->handlers->OnStatus(QStringLiteral("Verbunden."));
        }
    }
    // The read clock restarts whenever the received count changes. Example: with ReadTimeout
    // 60000, a count stuck at 5000 bytes for more than 60 seconds sets timedOut and aborts. OnWork
    // is not told about 0 bytes.
    if (now != t->lastBytes) {
        t->lastBytes = now;
        t->sinceData.restart();
        if (now > 0 && t->handlers->OnWork)
            t->handlers->OnWork(qint64(now));
    } else if (t->sinceData.elapsed() > t->request->ReadTimeout) {
        t->timedOut = true;
        return 1;
    }
    return 0;
}
}

void THttpClient::run(const QString &url, const THttpRequest &request, const THttpHandlers &handlers,
                      const std::function<bool(const char *, size_t)> &sink)
{
    Transfer t;
    t.request = &request;
    t.handlers = &handlers;
    t.sink = &sink;
    t.sinceData.start();
    QElapsedTimer total;
    total.start();
    t.easy = curl_easy_init();
    if (!t.easy)
        throw EHttpError(QStringLiteral("Die Verbindung kann nicht angelegt werden."));
    // Frees the handle on every way out, including the throws below.
    std::unique_ptr<CURL, void (*)(CURL *)> easyGuard(t.easy, curl_easy_cleanup);

    const QByteArray address = EncodeAddress(url);
    const QByteArray agent = request.UserAgent.toLatin1();
    // curl writes its own detail text here. It is zeroed so that an untouched buffer falls back to
    // curl_easy_strerror below.
    char errorText[CURL_ERROR_SIZE] = {0};
    curl_slist *headers = nullptr;
    headers = curl_slist_append(headers, ("Accept: " + request.Accept.toLatin1()).constData());
    if (!request.ContentType.isEmpty())
        headers = curl_slist_append(headers, ("Content-Type: " + request.ContentType.toLatin1()).constData());
    std::unique_ptr<curl_slist, void (*)(curl_slist *)> headersGuard(headers, curl_slist_free_all);

    CURL *e = t.easy;
    curl_easy_setopt(e, CURLOPT_URL, address.constData());
    curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    // Only http and https are fetched, and redirect targets are held to the same rule; any other
    // scheme ends in CURLE_UNSUPPORTED_PROTOCOL.
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, request.HandleRedirects ? 1L : 0L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, long(request.RedirectMaximum));
    curl_easy_setopt(e, CURLOPT_USERAGENT, agent.constData());
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, errorText);
    // Keeps curl from using signals for its timeouts, as the transfer may run on a worker thread.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    // The read timeout also limits connecting, so connecting counts towards it.
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, long(request.ReadTimeout));
    if (request.TotalTimeout > 0)
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, long(request.TotalTimeout));
    if (request.MaximumSize > 0)
        curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(request.MaximumSize));
    curl_easy_setopt(e, CURLOPT_FORBID_REUSE, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (request.AllowCookies) {
        curl_easy_setopt(e, CURLOPT_SHARE, d->share);
        // An empty file name switches curl's cookie engine on without reading any file.
        curl_easy_setopt(e, CURLOPT_COOKIEFILE, "");
    }
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &writeBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &readHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &t);
    // Progress callbacks are off by default; the read timeout and the connected report both depend
    // on them.
    curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &progress);
    curl_easy_setopt(e, CURLOPT_XFERINFODATA, &t);

    t.multi = curl_multi_init();
    if (!t.multi)
        throw EHttpError(QStringLiteral("Die Verbindung kann nicht angelegt werden."));
    // Declared after the easy handle's guard, so the handle leaves the stack
    // before either is freed.
    struct MultiGuard {
        THttpClient::Transfer &t;
        ~MultiGuard()
        {
            curl_multi_remove_handle(t.multi, t.easy);
            curl_multi_cleanup(t.multi);
        }
    } multiGuard{t};
    curl_multi_add_handle(t.multi, e);

    {
        std::lock_guard<std::mutex> guard(d->transfersLock);
        // From here on, DisconnectSocket and Connected see this transfer.
        d->transfers.insert(&t);
    }
    if (handlers.OnStatus)
        handlers.OnStatus(QStringLiteral("Verbinde mit %1.").arg(hostOf(url)));
    const CURLcode code = perform(t);
    {
        std::lock_guard<std::mutex> guard(d->transfersLock);
        // Removed before any throw below, so DisconnectSocket never reaches a Transfer whose stack
        // frame is gone.
        d->transfers.erase(&t);
    }
    if (handlers.OnStatus)
        handlers.OnStatus(QStringLiteral("Getrennt."));

    const QString host = hostOf(url);
    const QString detail = QString::fromLocal8Bit(errorText[0] ? errorText : curl_easy_strerror(code));
    // Checked first: a cancel also ends curl with CURLE_ABORTED_BY_CALLBACK, which would otherwise
    // be reported as a read timeout.
    if (t.closed)
        throw EClosedSocket(QStringLiteral("Die Verbindung wurde getrennt."));
    // Checked before the switch, because a size abort in writeBody reaches curl as a write error
    // and must not read as a storage failure.
    if (code == CURLE_FILESIZE_EXCEEDED || t.tooLarge)
        throw EHttpError(QStringLiteral("Der Abruf von \"%1\" wurde abgebrochen: die Daten sind größer als %2.")
                             .arg(host, sizeText(request.MaximumSize)));
    // The library may end the transfer a little before our own clock, which
    // started first, reaches the limit; a connect time-out is far from it.
    constexpr qint64 TimerSlackMs = 250;
    // Example: with TotalTimeout 300000, if curl stops when this clock reads 299900 ms, then
    // 299900 + 250 ≥ 300000 and the message names 300 seconds. A connect timeout after 60000 ms
    // falls through to the read-timeout message.
    if (code == CURLE_OPERATION_TIMEDOUT && request.TotalTimeout > 0
        && total.elapsed() + TimerSlackMs >= request.TotalTimeout)
        throw EHttpError(QStringLiteral("Der Abruf von \"%1\" wurde abgebrochen: er dauerte länger als %2 Sekunden.")
                             .arg(host)
                             .arg(qMax(1, request.TotalTimeout / 1000)));
    switch (code) {
    case CURLE_OK:
        break;
    // With closed handled above, the only other abort that progress makes is the read timeout.
    case CURLE_ABORTED_BY_CALLBACK:
    case CURLE_OPERATION_TIMEDOUT:
        throw EHttpError(QStringLiteral("Zeitüberschreitung beim Lesen von \"%1\".").arg(host));
    case CURLE_COULDNT_RESOLVE_HOST:
        throw EHttpError(QStringLiteral("Der Server \"%1\" wurde nicht gefunden.").arg(host));
    case CURLE_COULDNT_CONNECT:
        throw EHttpError(QStringLiteral("Keine Verbindung zum Server \"%1\" möglich.").arg(host));
    case CURLE_UNSUPPORTED_PROTOCOL:
        throw EHttpError(QStringLiteral("Die Adresse \"%1\" ist keine http- oder https-Adresse.").arg(url));
    case CURLE_URL_MALFORMAT:
        throw EHttpError(QStringLiteral("Die Adresse \"%1\" ist ungültig.").arg(url));
    case CURLE_TOO_MANY_REDIRECTS:
        throw EHttpError(QStringLiteral("Zu viele Weiterleitungen beim Abruf von \"%1\".").arg(url));
    case CURLE_WRITE_ERROR:
        // Without sinkFailed, a write error falls through to the general message with curl's
        // detail.
        if (t.sinkFailed)
            throw EHttpError(QStringLiteral("Die empfangenen Daten können nicht gespeichert werden."));
        [[fallthrough]];
    default:
        if (code == CURLE_PEER_FAILED_VERIFICATION || code == CURLE_SSL_CONNECT_ERROR
            || code == CURLE_SSL_CACERT_BADFILE)
            throw EHttpError(QStringLiteral("Die sichere Verbindung zu \"%1\" kann nicht hergestellt werden: %2")
                                 .arg(host, detail));
        throw EHttpError(QStringLiteral("Fehler beim Abruf von \"%1\": %2").arg(url, detail));
    }

    // Only a transfer that curl ended with CURLE_OK gets here; an error status is a completed
    // transfer for curl.
    long status = 0;
    curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &status);
    if (status >= 400) {
        // "HTTP/1.1 404 Not Found": the server's own reason after the code.
        const QList<QByteArray> parts = t.statusLine.split(' ');
        const QString reason = parts.size() > 2 ? QString::fromLatin1(t.statusLine.mid(
                                                      parts[0].size() + parts[1].size() + 2))
                                                : QString();
        throw EHttpError(reason.isEmpty() ? QStringLiteral("HTTP-Fehler %1").arg(status)
                                          : QStringLiteral("HTTP-Fehler %1: %2").arg(status).arg(reason));
    }
}
