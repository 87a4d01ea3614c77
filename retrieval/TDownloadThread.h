#pragma once
#include "retrieval/THttpClient.h"

#include <QPointer>
#include <QString>
#include <QThread>

#include <atomic>

class QIODevice;
class TfrmProgress;

// One transfer on a worker thread of its own; created for a single transfer
// and never reused. The creator sets State, URL, Mode, HTTP, Stream (stream
// mode) and Progress, connects QThread::finished as the termination
// notification and starts it. The GUI thread reads State and ResultText only
// after the thread has finished.
class TDownloadThread : public QThread
{
    Q_OBJECT
public:
    enum State : quint8 { dsIdle = 0, dsRunning = 1, dsDone = 2, dsFailed = 3, dsClosed = 4 };
    enum Mode : quint8 { dmGetText = 0, dmGetStream = 1 };

    explicit TDownloadThread(QObject *parent = nullptr);
    ~TDownloadThread() override;

    QString StatusText;
    // The page after a text transfer (8-bit text, undecoded bytes as
    // Windows-1252 characters), the failure's message after a failure.
    QString ResultText;
    quint8 State = dsIdle;
    QString URL;
    QIODevice *Stream = nullptr;
    quint8 Mode = dmGetText;
    THttpClient *HTTP = nullptr;
    // The request settings of this transfer, copied from HTTP's when it is
    // set up.
    THttpRequest Request;
    // The window whose status line shows this transfer; may be null.
    QPointer<TfrmProgress> Progress;

    // GUI thread: shows StatusText on the progress window when that is
    // visible.
    void ShowStatus();
    // Closes the transfer's connection and waits for the thread to end,
    // still answering its status calls so that it cannot block on them.
    void Finish();

protected:
    void run() override; // Execute

private:
    void DoStatus(const QString &text);
    void DoWork(qint64 count);
    void synchronizeStatus();

    std::atomic<bool> m_silent{false};
};
