#include "retrieval/TDownloadThread.h"

#include "core/Cp1252.h"
#include "retrieval/THttpClient.h"
#include "retrieval/TfrmProgress.h"

#include <QCoreApplication>

TDownloadThread::TDownloadThread(QObject *parent) : QThread(parent)
{
}

TDownloadThread::~TDownloadThread()
{
    Finish();
}

void TDownloadThread::Finish()
{
    if (!isRunning())
        return;
    m_silent = true;
    // Closed again on every turn: a transfer that had not yet opened its
    // connection at the first close is caught by a later one.
    do {
        if (HTTP)
            HTTP->DisconnectSocket();
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    } while (!wait(10));
}

void TDownloadThread::run()
{
    try {
        State = dsIdle;
        StatusText = QStringLiteral("Idle");
        synchronizeStatus();
        THttpHandlers handlers;
        handlers.OnWork = [this](qint64 count) { DoWork(count); };
        handlers.OnStatus = [this](const QString &text) { DoStatus(text); };
        if (Mode == dmGetText) {
            State = dsRunning;
            ResultText = Cp1252::decode(HTTP->Get(URL, Request, handlers));
            State = dsDone;
        } else {
            ResultText.clear();
            State = dsRunning;
            HTTP->Get(URL, *Stream, Request, handlers);
            State = dsDone;
        }
    } catch (const EClosedSocket &) {
        State = dsClosed;
        ResultText.clear();
    } catch (const std::exception &e) {
        State = dsFailed;
        const auto *own = dynamic_cast<const Exception *>(&e);
        ResultText = own ? own->Message() : QString::fromLocal8Bit(e.what());
    }
    // Each transfer closes its connection when it ends; a socket closed
    // under it is reported above, closing it again is not needed.
}

void TDownloadThread::DoStatus(const QString &text)
{
    StatusText = text;
    synchronizeStatus();
}

void TDownloadThread::DoWork(qint64 count)
{
    StatusText = QStringLiteral("Downloading: %1 bytes").arg(count);
    synchronizeStatus();
}

void TDownloadThread::synchronizeStatus()
{
    if (m_silent)
        return;
    // The worker waits until the GUI thread has shown the text, so
    // StatusText is not changed while it is read.
    QMetaObject::invokeMethod(this, [this] { ShowStatus(); }, Qt::BlockingQueuedConnection);
}

void TDownloadThread::ShowStatus()
{
    if (Progress && Progress->isVisible())
        Progress->SetPositionText(StatusText);
}
