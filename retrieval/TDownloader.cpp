#include "retrieval/TDownloader.h"

#include "retrieval/TDownloadThread.h"
#include "retrieval/TfrmProgress.h"

#include <QApplication>
#include <QBuffer>
#include <QCoreApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QWidget>

TDownloader::TDownloader(TfrmProgress *progress, QWidget *scriptWindow, QObject *parent)
    : QObject(parent), m_progress(progress), m_scriptWindow(scriptWindow)
{
    if (!m_progress) {
        m_progress = new TfrmProgress();
        m_ownsProgress = true;
    }
}

TDownloader::~TDownloader()
{
    // Threads still running (a cancelled transfer ends later) are closed and
    // waited for; their termination handlers no longer run.
    const auto threads = findChildren<TDownloadThread *>(Qt::FindDirectChildrenOnly);
    for (TDownloadThread *t : threads) {
        disconnect(t, nullptr, this, nullptr);
        t->Finish();
        delete t;
    }
    if (m_ownsProgress)
        delete m_progress.data();
}

QString WithCrLf(const QString &text)
{
    QString out;
    out.reserve(text.size() + text.size() / 16);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r') {
            out += QStringLiteral("\r\n");
            if (i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
        } else if (c == u'\n') {
            out += QStringLiteral("\r\n");
        } else {
            out += c;
        }
    }
    return out;
}

bool TDownloader::GetPage(const QString &url, QString &page, const TStopQuery &stopRequested)
{
    page.clear();
    m_http.Request.ContentType = QStringLiteral("*/*");
    if (transfer(url, QStringLiteral("Import der Daten aus dem Internet..."), nullptr, true, stopRequested) != 2)
        return false;
    page = WithCrLf(m_text) + QStringLiteral("\r\n");
    return true;
}

bool TDownloader::GetPicture(const QString &url, QByteArray &picture, const TStopQuery &stopRequested)
{
    picture.clear();
    QBuffer stream;
    stream.open(QIODevice::WriteOnly);
    // Cancellable like a page: a slow picture server must not hold the
    // script window until the time limit.
    if (transfer(url, QStringLiteral("Import des Covers aus dem Internet..."), &stream, true, stopRequested) != 2)
        return false;
    picture = stream.data();
    return true;
}

quint8 TDownloader::transfer(const QString &url, const QString &status, QIODevice *stream, bool cancellable,
                             const TStopQuery &stopRequested)
{
    struct CloseProgress {
        TDownloader *self;
        ~CloseProgress()
        {
            if (self->m_progress) {
                self->m_progress->SetCancelHandler(nullptr);
                self->m_progress->Close();
            }
            QCoreApplication::processEvents();
        }
    } closeProgress{this};

    TfrmProgress *progress = m_progress;
    progress->SetMaximum(1);
    progress->SetPosition(0);
    progress->SetStatus(status);
    progress->ShowFor(m_scriptWindow);
    QCoreApplication::processEvents();

    auto *thread = new TDownloadThread(this);
    m_thread = thread;
    thread->State = 0;
    thread->URL = url;
    thread->Mode = stream ? TDownloadThread::dmGetStream : TDownloadThread::dmGetText;
    thread->Stream = stream;
    thread->HTTP = &m_http;
    thread->Request = m_http.Request;
    thread->Progress = progress;
    connect(thread, &QThread::finished, this, [this, thread] { DownloadTerminated(thread); },
            Qt::QueuedConnection);

    if (cancellable)
        progress->SetCancelHandler([this](QObject *sender) { CancelDownload(sender); });

    m_state = 1;
    thread->start();
    progress->SetPosition(1);
    // Sleeps until the next event arrives; the worker's status calls and its
    // end are events, as is a click on Cancel. Stop, and closing the script
    // window or the program, halt the run from an event as well: the
    // transfer is cancelled then, so the run ends at once, not when the
    // server gives up.
    while (m_state == 1) {
        if (stopRequested && stopRequested()) {
            CancelDownload(nullptr);
            break;
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }

    // A cancelled picture transfer's thread still writes into the stream,
    // which lives on this stack: it must be done before the stream goes.
    if (stream && m_thread == thread && thread->isRunning())
        thread->Finish();
    return m_state;
}

void TDownloader::DownloadTerminated(TDownloadThread *thread)
{
    // A transfer cancelled earlier may end while a newer one runs: only the
    // current transfer's end counts, a late one is just released.
    if (thread == m_thread) {
        m_state = thread->State;
        m_text.clear();
        if (thread->State == TDownloadThread::dsDone)
            m_text = thread->ResultText;
        m_thread = nullptr;
        if (thread->State == TDownloadThread::dsFailed)
            showMessage(QStringLiteral("OnThreadEnd: ") + thread->ResultText);
    }
    thread->deleteLater();
}

void TDownloader::CancelDownload(QObject *)
{
    if (m_thread)
        m_http.DisconnectSocket();
    if (m_progress) {
        m_progress->SetCancelHandler(nullptr);
        m_progress->Close();
    }
    QCoreApplication::processEvents();
    m_state = 4;
}

void TDownloader::showMessage(const QString &text)
{
    if (m_message) {
        m_message(text);
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, QCoreApplication::applicationName(), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}
