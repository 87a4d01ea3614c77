// Downloads against a small HTTP server inside the test: pages, pictures,
// redirects, cookies, error status, timeout, refused connections, cancelling,
// and the progress window.
#include "retrieval/TDownloadThread.h"
#include "retrieval/TDownloader.h"
#include "retrieval/TfrmProgress.h"
#include "retrieval/UriEncoding.h"
#include "kit/TCorelButton.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
// Answers GET requests by path. Runs on the GUI thread, so the downloader's
// waiting loop serves it.
class TestServer : public QObject
{
public:
    // Listens on a loopback port the system picks; url() reads that port back, so no test depends
    // on a fixed one. Each accepted socket is kept and sends every readyRead to onRead.
    TestServer()
    {
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            // Drains all pending connections in a loop, because several can arrive before one
            // newConnection signal is served.
            while (QTcpSocket *s = m_server.nextPendingConnection()) {
                m_sockets.append(s);
                connect(s, &QTcpSocket::readyRead, this, [this, s] { onRead(s); });
            }
        });
    }
    QString url(const QString &path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path);
    }
    // Holds the head of each complete request in arrival order, without the blank line that ends
    // it. Tests read the last entry to check the request line and headers the client sent.
    QList<QByteArray> requests;

private:
    // Collects bytes per socket until the blank line that ends the headers arrives, so a request
    // split over several reads is answered only once it is whole. Clearing the buffer rather than
    // dropping it lets a later request on the same socket start fresh.
    void onRead(QTcpSocket *s)
    {
        QByteArray &buf = m_buffers[s];
        buf += s->readAll();
        const qsizetype end = buf.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QByteArray request = buf.left(end);
        buf.clear();
        requests.append(request);
        // The path is the second space-separated word of the request line: "GET /page HTTP/1.1"
        // gives "/page". A line with fewer words gives an empty path, which falls through to the
        // 500 answer.
        const QByteArray path = request.split(' ').value(1);
        answer(s, path, request);
    }
    // Builds a whole answer with Content-Length and Connection: close. Each line in extra must
    // already end in CRLF; the following "\r\n" is the blank line that closes the header.
    static QByteArray response(const QByteArray &status, const QByteArray &body,
                               const QByteArray &extra = QByteArray())
    {
        return "HTTP/1.1 " + status + "\r\nContent-Length: " + QByteArray::number(body.size())
               + "\r\nConnection: close\r\n" + extra + "\r\n" + body;
    }
    void answer(QTcpSocket *s, const QByteArray &path, const QByteArray &request)
    {
        if (path == "/page") {
            // The body mixes LF, CR and CRLF breaks and has no final break, so a test can see each
            // kind turned into CRLF and one break appended. It also holds bytes above 0x7F.
            s->write(response("200 OK", "Zeile 1\nZeile 2\rZeile 3\r\n\xE4 \x81 Ende"));
        } else if (path == "/empty") {
            s->write(response("200 OK", ""));
        } else if (path == "/pic") {
            // The length 16 is passed explicitly because the literal holds zero bytes, which would
            // cut a plain C string short.
            s->write(response("200 OK", QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16),
                              "Content-Type: image/png\r\n"));
        } else if (path == "/redirect") {
            s->write(response("302 Found", "weiter", "Location: /page\r\n"));
        } else if (path == "/loop") {
            // Points back at itself, so the client follows it until its own redirect limit ends
            // the transfer.
            s->write(response("302 Found", "", "Location: /loop\r\n"));
        } else if (path == "/missing") {
            s->write(response("404 Not Found", "<html>nicht da</html>"));
        } else if (path == "/cookie-set") {
            s->write(response("200 OK", "gesetzt", "Set-Cookie: sitzung=abc123; Path=/\r\n"));
        } else if (path == "/echo") {
            // Sends the request head back as the body, letting a test see which headers the client
            // sent, such as a cookie stored earlier.
            s->write(response("200 OK", request));
        } else if (path.startsWith("/echo%20")) {
            s->write(response("200 OK", path));
        } else if (path == "/trickle" || path == "/slowpic") {
            // Part of the body now, the rest a little later.
            const QByteArray body(2000, 'x');
            // Sends all but the last 1000 body bytes now while still announcing 2000, so the
            // client must keep waiting until the timer writes the rest 400 ms later.
            s->write(response("200 OK", body).left(response("200 OK", body).size() - 1000));
            // The guard becomes null if the socket is destroyed before the timer fires, so the
            // late write is skipped.
            QPointer<QTcpSocket> guard(s);
            QTimer::singleShot(400, this, [guard] {
                if (guard)
                    guard->write(QByteArray(1000, 'x'));
            });
        } else if (path == "/slow") {
            // Never answers.
        } else if (path == "/endless" || path == "/drip") {
            // A body without end: fast in big pieces, or one byte at a time.
            // Bounded by the socket's life and a few seconds at most.
            const bool endless = path == "/endless";
            // No Content-Length is sent, so the body ends only when the connection closes and the
            // client cannot learn its size in advance.
            s->write("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n");
            auto *timer = new QTimer(s);
            // Lives on the heap because the timer lambda outlives this call; it is deleted when
            // the socket is destroyed.
            auto *left = new QElapsedTimer;
            left->start();
            connect(timer, &QTimer::timeout, s, [s, timer, left, endless] {
                // Stops after six seconds or once the client is gone, so a run in which the client
                // never cuts the transfer still ends.
                if (left->elapsed() > 6000 || s->state() != QAbstractSocket::ConnectedState) {
                    timer->stop();
                    return;
                }
                // For the endless body, another 64 KB piece is queued only while less than 1 MB is
                // still unsent, which keeps the server's own memory bounded if the client reads
                // slowly.
                if (!endless || s->bytesToWrite() < 1024 * 1024)
                    s->write(endless ? QByteArray(64 * 1024, 'x') : QByteArray("x"));
            });
            connect(s, &QObject::destroyed, [left] { delete left; });
            // With 1 ms ticks the endless body comes fast. With 100 ms ticks of one byte each, the
            // read timeout never fires while the total time keeps growing.
            timer->start(endless ? 1 : 100);
        } else if (path == "/huge") {
            // Announces a terabyte, sends a few bytes and waits.
            s->write("HTTP/1.1 200 OK\r\nContent-Length: 1000000000000\r\n\r\nabc");
        } else {
            // Any path not listed above gets status 500 with an empty body.
            s->write(response("500 Internal Server Error", ""));
        }
    }

    QTcpServer m_server;
    QList<QTcpSocket *> m_sockets;
    QHash<QTcpSocket *, QByteArray> m_buffers;
};

// Gives each test a shown script window, a progress window and a downloader tied to both. Messages
// the downloader would show are collected in messages instead.
class DownloaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        scriptWindow.resize(200, 100);
        scriptWindow.show();
        downloader = std::make_unique<TDownloader>(&progress, &scriptWindow);
        downloader->SetMessageFunction([this](const QString &text) { messages.append(text); });
    }
    // Releases the downloader first, while the windows it was handed and the server still exist.
    void TearDown() override { downloader.reset(); }

    // Waits until a cancelled transfer's thread has ended and been released.
    void waitForThreads()
    {
        // A cancelled transfer keeps its thread object as a child of the downloader until it ends.
        // Polling until no such child is left lets a test check what a late end brings.
        QTRY_VERIFY_WITH_TIMEOUT(downloader->findChildren<TDownloadThread *>().isEmpty(), 5000);
    }

    TestServer server;
    QWidget scriptWindow;
    TfrmProgress progress;
    std::unique_ptr<TDownloader> downloader;
    QStringList messages;
};
}

TEST_F(DownloaderTest, PageArrivesWithCrLfLineBreaks)
{
    QString page;
    ASSERT_TRUE(downloader->GetPage(server.url(QStringLiteral("/page")), page));
    // Bytes are kept as 8-bit text: E4 is "ä", the undefined 81 stays 0x81.
    EXPECT_EQ(page, QStringLiteral("Zeile 1\r\nZeile 2\r\nZeile 3\r\n\u00E4 \u0081 Ende\r\n"));
    // State 2 follows a successful transfer; the other tests expect 3 after a failure and 4 after
    // a cancel.
    EXPECT_EQ(downloader->DownloadState(), 2);
    EXPECT_TRUE(messages.isEmpty());
    // Once GetPage returns, the progress window is hidden, the script window is enabled again and
    // no override cursor is left.
    EXPECT_FALSE(progress.isVisible());
    EXPECT_TRUE(scriptWindow.isEnabled());
    EXPECT_FALSE(QGuiApplication::overrideCursor());

    const QByteArray request = server.requests.last();
    EXPECT_TRUE(request.startsWith("GET /page HTTP/1.1")) << request.constData();
    EXPECT_TRUE(request.contains("User-Agent: Mozilla/3.0 (compatible; Indy Library)\r\n"));
    EXPECT_TRUE(request.contains("Accept: text/html, */*"));

    // An empty page is one empty line.
    ASSERT_TRUE(downloader->GetPage(server.url(QStringLiteral("/empty")), page));
    // Even an empty body gets the final CRLF.
    EXPECT_EQ(page, QStringLiteral("\r\n"));
}

TEST_F(DownloaderTest, RedirectsAndCookiesAreHandledByTheClient)
{
    QString page;
    ASSERT_TRUE(downloader->GetPage(server.url(QStringLiteral("/redirect")), page));
    EXPECT_TRUE(page.startsWith(QStringLiteral("Zeile 1\r\n")));

    ASSERT_TRUE(downloader->GetPage(server.url(QStringLiteral("/cookie-set")), page));
    ASSERT_TRUE(downloader->GetPage(server.url(QStringLiteral("/echo")), page));
    EXPECT_TRUE(page.contains(QStringLiteral("Cookie: sitzung=abc123"))) << page.toStdString();

    // The self-redirect fails with exactly one message, which names too many redirects.
    ASSERT_FALSE(downloader->GetPage(server.url(QStringLiteral("/loop")), page));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("OnThreadEnd: Zu viele Weiterleitungen"))) << messages[0].toStdString();
}

TEST_F(DownloaderTest, AddressesAreEncodedBeforeSending)
{
    QString page;
    // The space becomes %20 and "ä" becomes the single byte %E4, so the server answers through the
    // "/echo%20" branch.
    ASSERT_TRUE(downloader->GetPage(server.url(QStringLiteral("/echo pfad?titel=\u00E4")), page));
    EXPECT_EQ(page, QStringLiteral("/echo%20pfad?titel=%E4\r\n"));
}

TEST_F(DownloaderTest, FailuresAreReportedAndGiveNoPage)
{
    // Listening and closing at once yields a port that was free a moment ago and now refuses
    // connections.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();

    struct Case {
        QString url;
        QString message;
    } cases[] = {
        {server.url(QStringLiteral("/missing")), QStringLiteral("OnThreadEnd: HTTP-Fehler 404: Not Found")},
        {QStringLiteral("http://127.0.0.1:%1/").arg(port),
         QStringLiteral("OnThreadEnd: Keine Verbindung zum Server \"127.0.0.1\" möglich.")},
        // Names under .invalid never resolve.
        {QStringLiteral("http://nicht-vorhanden.invalid/seite"),
         QStringLiteral("OnThreadEnd: Der Server \"nicht-vorhanden.invalid\" wurde nicht gefunden.")},
        {QStringLiteral("file:///etc/passwd"),
         QStringLiteral("OnThreadEnd: Die Adresse \"file:///etc/passwd\" ist keine http- oder https-Adresse.")},
    };
    for (const Case &c : cases) {
        messages.clear();
        // Starts as "alt" to prove that a failed download empties the page.
        QString page = QStringLiteral("alt");
        EXPECT_FALSE(downloader->GetPage(c.url, page)) << c.url.toStdString();
        EXPECT_TRUE(page.isEmpty());
        EXPECT_EQ(downloader->DownloadState(), 3);
        EXPECT_EQ(messages, QStringList{c.message});
        EXPECT_FALSE(progress.isVisible());
    }
}

TEST_F(DownloaderTest, ReadTimeoutEndsASilentServer)
{
    // With an 800 ms read timeout, the server that never answers ends the transfer quickly.
    downloader->http().Request.ReadTimeout = 800;
    QString page;
    EXPECT_FALSE(downloader->GetPage(server.url(QStringLiteral("/slow")), page));
    EXPECT_EQ(messages, QStringList{QStringLiteral("OnThreadEnd: Zeitüberschreitung beim Lesen von \"127.0.0.1\".")});

    // Pictures end the same way, by the timeout only.
    messages.clear();
    QByteArray picture("alt");
    EXPECT_FALSE(downloader->GetPicture(server.url(QStringLiteral("/slow")), picture));
    EXPECT_TRUE(picture.isEmpty());
    EXPECT_EQ(messages.size(), 1);
}

// Clicks Cancel 300 ms into a wait on a server that never answers. The lambda records that the
// button was visible and the script window disabled during the wait.
TEST_F(DownloaderTest, CancelEndsTheWaitAtOnceWithoutMessage)
{
    bool buttonShown = false;
    bool windowDisabled = false;
    QTimer::singleShot(300, [&] {
        buttonShown = progress.btnCancel->isVisible();
        windowDisabled = !scriptWindow.isEnabled();
        EXPECT_EQ(progress.btnCancel->text(), QStringLiteral("Abbrechen"));
        QTest::mouseClick(progress.btnCancel, Qt::LeftButton);
    });
    QString page;
    EXPECT_FALSE(downloader->GetPage(server.url(QStringLiteral("/slow")), page));
    EXPECT_TRUE(page.isEmpty());
    EXPECT_EQ(downloader->DownloadState(), 4);
    EXPECT_TRUE(buttonShown);
    EXPECT_TRUE(windowDisabled);
    EXPECT_FALSE(progress.isVisible());
    EXPECT_FALSE(progress.btnCancel->isVisible());
    EXPECT_TRUE(scriptWindow.isEnabled());

    // The worker ends later; its closed connection brings no message.
    waitForThreads();
    EXPECT_EQ(downloader->DownloadState(), 4);
    // Once the worker thread has ended, the downloader no longer points to it.
    EXPECT_EQ(downloader->DownloadThread(), nullptr);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(DownloaderTest, LateEndOfACancelledTransferDoesNotDisturbTheNextOne)
{
    // Cancels the first transfer after 200 ms; its thread may still be running when the next
    // GetPage starts.
    QTimer::singleShot(200, [&] { progress.btnCancel->click(); });
    QString page;
    EXPECT_FALSE(downloader->GetPage(server.url(QStringLiteral("/slow")), page));
    // Straight on with the next transfer while the cancelled one still runs.
    ASSERT_TRUE(downloader->GetPage(server.url(QStringLiteral("/trickle")), page));
    // 2000 body bytes plus the CRLF appended to every page.
    EXPECT_EQ(page.size(), 2000 + 2);
    EXPECT_EQ(downloader->DownloadState(), 2);
    waitForThreads();
    // The state stays 2, so the late end of the cancelled thread does not overwrite the result of
    // the newer transfer.
    EXPECT_EQ(downloader->DownloadState(), 2);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(DownloaderTest, PictureShowsItsProgressAndOffersCancel)
{
    bool buttonShown = false;
    QString status, position;
    QTimer::singleShot(250, [&] {
        buttonShown = progress.btnCancel->isVisible();
        status = progress.lblStatus->text();
        position = progress.lblPosition->text();
    });
    QByteArray picture;
    ASSERT_TRUE(downloader->GetPicture(server.url(QStringLiteral("/slowpic")), picture));
    EXPECT_EQ(picture, QByteArray(2000, 'x'));
    EXPECT_TRUE(buttonShown);
    EXPECT_EQ(status, QStringLiteral("Import des Covers aus dem Internet..."));
    EXPECT_TRUE(position.startsWith(QStringLiteral("Downloading: "))) << position.toStdString();
    EXPECT_TRUE(position.endsWith(QStringLiteral(" bytes")));

    ASSERT_TRUE(downloader->GetPicture(server.url(QStringLiteral("/pic")), picture));
    EXPECT_TRUE(picture.startsWith("\x89PNG"));
    EXPECT_TRUE(messages.isEmpty());

    // A picture server that never answers no longer holds the script until
    // the read timeout: Esc ends the wait with no picture and no message.
    downloader->http().Request.ReadTimeout = 5000;
    // Esc on the progress window acts as the Cancel button.
    QTimer::singleShot(250, [&] { QTest::keyClick(&progress, Qt::Key_Escape); });
    picture = "alt";
    EXPECT_FALSE(downloader->GetPicture(server.url(QStringLiteral("/slow")), picture));
    EXPECT_TRUE(picture.isEmpty());
    EXPECT_EQ(downloader->DownloadState(), 4);
    EXPECT_FALSE(progress.isVisible());
    waitForThreads();
    EXPECT_TRUE(messages.isEmpty());
}

// A stopped script run cancels its transfer as the Cancel button does: the
// wait ends at the next event, and the worker's connection is closed at once
// rather than at its next time-out check.
TEST_F(DownloaderTest, StoppedRunCancelsTheTransfer)
{
    downloader->http().Request.ReadTimeout = 5000;
    downloader->http().Request.TotalTimeout = 5000;
    for (const bool picture : {false, true}) {
        // A server that never answers, and one that sends a byte now and then.
        for (const char *path : {"/slow", "/drip"}) {
            SCOPED_TRACE(std::string(picture ? "picture " : "page ") + path);
            bool stopped = false;
            QElapsedTimer sinceStop;
            // Sets the stop flag after 200 ms. sinceStop then measures how long the call takes to
            // return after the stop.
            QTimer::singleShot(200, [&] {
                stopped = true;
                sinceStop.start();
            });
            const auto stopRequested = [&] { return stopped; };
            QByteArray bytes("alt");
            QString page = QStringLiteral("alt");
            const bool arrived = picture ? downloader->GetPicture(server.url(path), bytes, stopRequested)
                                         : downloader->GetPage(server.url(path), page, stopRequested);
            ASSERT_TRUE(sinceStop.isValid());
            // Under one second, far below the 5 s timeouts, so the return comes from the stop and
            // not from a timeout.
            EXPECT_LT(sinceStop.elapsed(), 1000);
            EXPECT_FALSE(arrived);
            EXPECT_TRUE(picture ? bytes.isEmpty() : page.isEmpty());
            EXPECT_EQ(downloader->DownloadState(), 4);
            EXPECT_FALSE(progress.isVisible());
            // The worker's thread must also be gone within a second, which shows its connection
            // was closed without waiting for a timeout.
            QTRY_VERIFY_WITH_TIMEOUT(downloader->findChildren<TDownloadThread *>().isEmpty(), 1000);
            EXPECT_LT(sinceStop.elapsed(), 1500);
            EXPECT_TRUE(messages.isEmpty());
        }
    }
}

TEST_F(DownloaderTest, EveryTransferIsBoundedInSizeAndTime)
{
    auto &request = downloader->http().Request;
    request.ReadTimeout = 5000;
    // The endless body arrives in 64 KB pieces, so it passes this 256 KB limit after a few of
    // them.
    request.MaximumSize = 256 * 1024;
    const QString tooLarge =
        QStringLiteral("OnThreadEnd: Der Abruf von \"127.0.0.1\" wurde abgebrochen: die Daten sind größer als 256 KB.");

    // An endless body is cut at the limit, for pages and pictures.
    QString page = QStringLiteral("alt");
    EXPECT_FALSE(downloader->GetPage(server.url(QStringLiteral("/endless")), page));
    EXPECT_TRUE(page.isEmpty());
    EXPECT_EQ(messages, QStringList{tooLarge});
    messages.clear();
    QByteArray picture("alt");
    EXPECT_FALSE(downloader->GetPicture(server.url(QStringLiteral("/endless")), picture));
    EXPECT_TRUE(picture.isEmpty());
    EXPECT_EQ(messages, QStringList{tooLarge});

    // An announced length beyond the limit is refused before the body comes.
    messages.clear();
    // The announced 1000000000000 bytes exceed 16 MB, so the transfer is refused from the header
    // alone and the message names the new limit.
    request.MaximumSize = 16 * 1024 * 1024;
    EXPECT_FALSE(downloader->GetPage(server.url(QStringLiteral("/huge")), page));
    EXPECT_EQ(messages, QStringList{QStringLiteral("OnThreadEnd: Der Abruf von \"127.0.0.1\" wurde abgebrochen: "
                                                   "die Daten sind größer als 16 MB.")});

    // A byte now and then keeps the read timeout away, not the overall limit.
    messages.clear();
    // The drip sends a byte every 100 ms, well inside the 5 s read timeout, so only this 2 s total
    // limit ends the transfer.
    request.TotalTimeout = 2000;
    EXPECT_FALSE(downloader->GetPage(server.url(QStringLiteral("/drip")), page));
    EXPECT_EQ(messages, QStringList{QStringLiteral("OnThreadEnd: Der Abruf von \"127.0.0.1\" wurde abgebrochen: "
                                                   "er dauerte länger als 2 Sekunden.")});
    EXPECT_EQ(downloader->DownloadState(), 3);
}

TEST_F(DownloaderTest, PageStatusLine)
{
    QString status;
    QTimer::singleShot(250, [&] { status = progress.lblStatus->text(); });
    QString page;
    ASSERT_TRUE(downloader->GetPage(server.url(QStringLiteral("/trickle")), page));
    EXPECT_EQ(status, QStringLiteral("Import der Daten aus dem Internet..."));
}

// The percentage reads as value times 100 over maximum, rounded half to even and shown with at
// least two digits: 1/3 gives "33", 1/200 = 0.5 gives "00". Both labels start as "H".
TEST(ProgressWindow, PositionPercentages)
{
    TfrmProgress p;
    EXPECT_EQ(p.lblStatus->text(), QStringLiteral("H"));
    EXPECT_EQ(p.lblPosition->text(), QStringLiteral("H"));
    struct Case {
        int maximum, value;
        const char *shown;
    } cases[] = {
        {1, 0, "00 %"}, {1, 1, "100 %"}, {3, 1, "33 %"}, {8, 1, "12 %"}, // 12.5 to even
        {8, 3, "38 %"},                                                    // 37.5 to even
        {200, 1, "00 %"},                                                  // 0.5 to even
    };
    for (const Case &c : cases) {
        p.SetMaximum(c.maximum);
        p.SetPosition(c.value);
        EXPECT_EQ(p.lblPosition->text(), QLatin1String(c.shown)) << c.maximum << "/" << c.value;
        EXPECT_EQ(p.PPosition->value(), c.value);
    }
    p.SetMaximum(1);
    p.SetPosition(1);
    p.SetPosition(2); // beyond the maximum: nothing
    EXPECT_EQ(p.lblPosition->text(), QStringLiteral("100 %"));
    EXPECT_EQ(p.PPosition->value(), 1);
    // After maximum 0 and position 0, the label still shows "100 %", the text it had before.
    p.SetMaximum(0);
    p.SetPosition(0);
    EXPECT_EQ(p.lblPosition->text(), QStringLiteral("100 %"));
}

// ShowFor disables the given window, puts a wait cursor over the one set before and centres the
// progress window on its parent. Close undoes all three.
TEST(ProgressWindow, ShowForDisablesTheWindowAndCloseGivesItBack)
{
    QWidget main;
    main.setGeometry(100, 100, 800, 600);
    QWidget script;
    script.show();
    TfrmProgress p(&main);
    QGuiApplication::setOverrideCursor(Qt::IBeamCursor);
    p.ShowFor(&script);
    EXPECT_TRUE(p.isVisible());
    EXPECT_FALSE(script.isEnabled());
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    EXPECT_EQ(p.frameGeometry().center(), main.frameGeometry().center());

    int cancelled = 0;
    // Setting a handler shows the Cancel button and switches to the busy cursor. Esc and Return
    // each call the handler with the progress window as sender, and clearing the handler hides the
    // button again.
    p.SetCancelHandler([&](QObject *sender) {
        EXPECT_EQ(sender, &p);
        ++cancelled;
    });
    EXPECT_TRUE(p.btnCancel->isVisibleTo(&p));
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BusyCursor);
    QTest::keyClick(&p, Qt::Key_Escape);
    QTest::keyClick(&p, Qt::Key_Return);
    EXPECT_EQ(cancelled, 2);
    p.SetCancelHandler(nullptr);
    EXPECT_FALSE(p.btnCancel->isVisibleTo(&p));

    p.Close();
    EXPECT_FALSE(p.isVisible());
    EXPECT_TRUE(script.isEnabled());
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::IBeamCursor);
    // Pops the I-beam cursor this test pushed, so later tests start with no override cursor.
    QGuiApplication::restoreOverrideCursor();
}

TEST(UriEncoding, FormAndAddressEncoding)
{
    // Form encoding turns a space into "+" and percent-encodes every other character except
    // letters and digits, even "-._~". Each character becomes one byte, so "€" gives %80.
    EXPECT_EQ(FormEncode(QStringLiteral("Der Pate")), QStringLiteral("Der+Pate"));
    EXPECT_EQ(FormEncode(QStringLiteral("a-b._~")), QStringLiteral("a%2Db%2E%5F%7E"));
    EXPECT_EQ(FormEncode(QStringLiteral("\u00E4\u20AC")), QStringLiteral("%E4%80"));
    EXPECT_EQ(FormEncode(QString()), QString());
    // Address encoding keeps an existing escape such as %41 and the separators ":/?&=". It encodes
    // the space, "ä", "|" and the quote.
    EXPECT_EQ(EncodeAddress(QStringLiteral("http://h/a b?q=%41&x=\u00E4|\"")),
              QByteArray("http://h/a%20b?q=%41&x=%E4%7C%22"));
}

TEST(LineBreaks, AllKindsBecomeCrLf)
{
    // "\n\r" counts as two breaks, LF then CR, and gives two CRLF. A null string stays null, with
    // no break added.
    EXPECT_EQ(WithCrLf(QStringLiteral("a\nb\rc\r\nd\n\re")), QStringLiteral("a\r\nb\r\nc\r\nd\r\n\r\ne"));
    EXPECT_EQ(WithCrLf(QString()), QString());
}
