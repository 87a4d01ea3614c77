/*
 * Fetches a small INI-style information file over HTTP and compares its number with OwnNumber.
 * CheckNow starts one GET at a time, limited in size and time. replyFinished parses the body with
 * TUpdateInfo::Parse and emits UpdateAvailable. It emits NoUpdate or CheckFailed only while
 * m_showNoUpdate is set, and Finished after every reply. The auto-check timer fires once after
 * AutoCheckDelay and clears m_showNoUpdate before checking, so a background check stays silent
 * unless there is an update.
 */
#include "window/TUpdateChecker.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace {
// The information file is a few lines; anything much larger is not one.
constexpr qint64 MaxInfoSize = 64 * 1024;
// The transfer is aborted after 30 s without data.
constexpr int TransferTimeoutMs = 30000;
}

QUrl TUpdateChecker::DefaultInfoUrl()
{
    return QUrl(QStringLiteral("https://update.vividreelstacker.de/reelstacker2/version.ini"));
}

Checked<TUpdateInfo> TUpdateInfo::Parse(const QByteArray &text)
{
    TUpdateInfo result;
    // Keys count only below an "[Update]" header; any other header switches them off until the
    // next "[Update]".
    bool inSection = false;
    bool haveNumber = false;
    const QString all = QString::fromUtf8(text);
    for (QString line : all.split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            inSection = line.compare(QLatin1String("[Update]"), Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!inSection)
            continue;
        const int eq = line.indexOf(QLatin1Char('='));
        // Skips lines without '=' and lines whose key is empty.
        if (eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed();
        QString value = line.mid(eq + 1);
        // Anything after ';' is dropped: "Number=42 ; neu" gives "42".
        const int comment = value.indexOf(QLatin1Char(';'));
        if (comment >= 0)
            value = value.left(comment);
        value = value.trimmed();
        if (key.compare(QLatin1String("Number"), Qt::CaseInsensitive) == 0) {
            bool ok = false;
            // A repeated key wins over earlier ones; a later unreadable Number makes the result
            // fail.
            result.Number = value.toInt(&ok);
            haveNumber = ok;
        } else if (key.compare(QLatin1String("Version"), Qt::CaseInsensitive) == 0) {
            result.Version = value;
        } else if (key.compare(QLatin1String("Page"), Qt::CaseInsensitive) == 0) {
            result.Page = QUrl(value, QUrl::StrictMode);
        }
    }
    if (!haveNumber)
        return Checked<TUpdateInfo>::Failed(QStringLiteral("Die Update-Informationen enthalten keine Versionsnummer."));
    if (result.Page.isValid()) {
        const QString scheme = result.Page.scheme().toLower();
        if ((scheme != QLatin1String("http") && scheme != QLatin1String("https")) || result.Page.host().isEmpty())
            result.Page = QUrl();
    } else {
        result.Page = QUrl();
    }
    if (result.Version.isEmpty())
        result.Version = QString::number(result.Number);
    return result;
}

TUpdateChecker::TUpdateChecker(QObject *parent)
    : QObject(parent)
    , m_url(DefaultInfoUrl())
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(AutoCheckDelay);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_showNoUpdate = false;
        CheckNow();
    });
}

TUpdateChecker::~TUpdateChecker()
{
    if (m_reply) {
        // abort() can finish the reply at once, so the connection is cut first to keep
        // replyFinished from running in a checker being destroyed.
        m_reply->disconnect(this);
        m_reply->abort();
    }
}

void TUpdateChecker::SetAutoCheck(bool on)
{
    m_autoCheck = on;
    if (on)
        m_timer.start();
    else
        m_timer.stop();
}

void TUpdateChecker::CheckNow()
{
    // Only one request at a time; a call during a running check does nothing.
    if (m_reply)
        return;
    // Created on the first check and owned by the checker.
    if (!m_nam)
        m_nam = new QNetworkAccessManager(this);
    QNetworkRequest request(m_url);
    request.setTransferTimeout(TransferTimeoutMs);
    // Redirects are followed unless they go from https down to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setHeader(QNetworkRequest::UserAgentHeader,
                      QStringLiteral("vividReelstacker/%1").arg(QStringLiteral(REEL_VERSION)));
    m_reply = m_nam->get(request);
    // More than 64 KiB received aborts the reply, which then ends with an error.
    connect(m_reply, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64) {
        if (received > MaxInfoSize && m_reply)
            m_reply->abort();
    });
    connect(m_reply, &QNetworkReply::finished, this, &TUpdateChecker::replyFinished);
}

void TUpdateChecker::replyFinished()
{
    QNetworkReply *reply = m_reply;
    // Cleared before any signal, so a handler may start the next check.
    m_reply = nullptr;
    if (!reply)
        return;
    reply->deleteLater();
    const bool report = m_showNoUpdate;
    if (reply->error() != QNetworkReply::NoError) {
        if (report)
            emit CheckFailed(QStringLiteral("Die Update-Informationen konnten nicht abgerufen werden: %1")
                                 .arg(reply->errorString()));
        emit Finished();
        return;
    }
    // One byte past the limit is read to detect an oversized body: 65537 bytes are rejected as
    // invalid.
    const QByteArray body = reply->read(MaxInfoSize + 1);
    const Checked<TUpdateInfo> info = body.size() > MaxInfoSize
                                          ? Checked<TUpdateInfo>::Failed(QStringLiteral("Die Update-Informationen sind ungültig."))
                                          : TUpdateInfo::Parse(body);
    if (!info) {
        if (report)
            emit CheckFailed(info.Reason());
        emit Finished();
        return;
    }
    // Only a strictly higher number is an update; an equal or lower one reports NoUpdate when
    // reporting.
    if (info->Number > OwnNumber)
        emit UpdateAvailable(*info);
    else if (report)
        emit NoUpdate();
    emit Finished();
}
