#pragma once
#include "retrieval/THttpClient.h"
#include "retrieval/TfrmProgress.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QWidget;
class TDownloadThread;

// The script window's side of downloads: one transfer at a time on a worker
// thread while the GUI thread waits handling events, so the windows stay
// responsive and the progress window shows the transfer and offers to
// cancel it. Every transfer is bounded in size and time (THttpRequest).
//
// DownloadState is 1 while the GUI thread waits, then the worker's final
// state (2 done, 3 failed, 4 connection closed or cancelled). A failure other
// than a closed connection is shown as "OnThreadEnd: " and its message.
class TDownloader : public QObject
{
    Q_OBJECT
public:
    using TMessageFunc = std::function<void(const QString &text)>;

    // progress: the program's progress window; null makes one of its own.
    // scriptWindow: disabled while a transfer shows its progress.
    explicit TDownloader(TfrmProgress *progress = nullptr, QWidget *scriptWindow = nullptr,
                         QObject *parent = nullptr);
    ~TDownloader() override;

    // The HTTP client component: its Request settings are copied into each
    // transfer.
    THttpClient &http() { return m_http; }
    TfrmProgress *Progress() const { return m_progress; }

    // Asked after every event while a transfer waits; true cancels the
    // transfer as the Cancel button does (the script run was stopped).
    using TStopQuery = std::function<bool()>;

    // Fetches a page, waiting until it has arrived, failed or been
    // cancelled. True when it arrived: page is its text with every line break
    // made CR LF, followed by one CR LF (so an empty page is one empty line).
    // Otherwise page is empty.
    bool GetPage(const QString &url, QString &page, const TStopQuery &stopRequested = {});
    // Fetches a picture the same way. True with the bytes when it arrived.
    bool GetPicture(const QString &url, QByteArray &picture, const TStopQuery &stopRequested = {});

    // Termination notification of every download thread (GUI thread).
    void DownloadTerminated(TDownloadThread *thread);
    // The progress window's cancel handler during a page transfer.
    void CancelDownload(QObject *sender = nullptr);

    TDownloadThread *DownloadThread() const { return m_thread; }
    quint8 DownloadState() const { return m_state; }

    // The platform's simple message box; exchangeable so that a caller that
    // must not block sees the text instead.
    void SetMessageFunction(TMessageFunc func) { m_message = std::move(func); }

private:
    // Runs one transfer and waits for its end; returns DownloadState.
    quint8 transfer(const QString &url, const QString &status, QIODevice *stream, bool cancellable,
                    const TStopQuery &stopRequested);
    void showMessage(const QString &text);

    THttpClient m_http;
    QPointer<TfrmProgress> m_progress;
    bool m_ownsProgress = false;
    QPointer<QWidget> m_scriptWindow;
    TDownloadThread *m_thread = nullptr;
    quint8 m_state = 0;
    QString m_text;
    TMessageFunc m_message;
};

// Line breaks CR LF, lone LF and lone CR all become CR LF.
QString WithCrLf(const QString &text);
