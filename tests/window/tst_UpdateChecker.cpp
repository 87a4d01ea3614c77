// The update check: the information file, the automatic and the on-demand
// check, served by a local HTTP server.
#include "TestSupport.h"
#include "window/TUpdateChecker.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>

namespace {

// Answers every request with one fixed HTTP response.
class TinyHttpServer : public QObject
{
public:
    // Listens on the local host at a port the system chooses. Each accepted socket gathers its
    // bytes until the blank line that ends the request headers arrives, counts the request, writes
    // one fixed response and disconnects; the socket deletes itself once disconnected.
    explicit TinyHttpServer(QByteArray body, int status = 200)
        : m_body(std::move(body))
        , m_status(status)
    {
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = m_server.nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    m_request += s->readAll();
                    // A request can arrive in several pieces, so nothing is answered until its
                    // header block is complete.
                    if (!m_request.contains("\r\n\r\n"))
                        return;
                    ++m_requests;
                    // Any status other than 200 gets the reason "Not Found", as for the 404 used
                    // below.
                    const QByteArray reason = m_status == 200 ? "OK" : "Not Found";
                    s->write("HTTP/1.1 " + QByteArray::number(m_status) + " " + reason + "\r\n"
                             "Content-Type: text/plain\r\nConnection: close\r\nContent-Length: "
                             + QByteArray::number(m_body.size()) + "\r\n\r\n" + m_body);
                    // With "Connection: close" and the exact Content-Length, closing here marks
                    // the end of the body for the client.
                    s->disconnectFromHost();
                    m_request.clear();
                });
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }
    // The port comes from the listening server; the path is never looked at, since every request
    // gets the same answer.
    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/version.ini").arg(m_server.serverPort())); }
    // Counts complete requests only, so two checks must show as two.
    int requests() const { return m_requests; }

private:
    QTcpServer m_server;
    QByteArray m_body;
    int m_status;
    QByteArray m_request;
    int m_requests = 0;
};

// Groups one spy per checker signal; they are made before CheckNow so no emission is missed, and
// finished.wait runs the event loop until Finished.
struct Spies {
    explicit Spies(TUpdateChecker &c)
        : available(&c, &TUpdateChecker::UpdateAvailable)
        , none(&c, &TUpdateChecker::NoUpdate)
        , failed(&c, &TUpdateChecker::CheckFailed)
        , finished(&c, &TUpdateChecker::Finished)
    {
    }
    QSignalSpy available, none, failed, finished;
};

}

TEST(UpdateInfo, ParseReadsNumberVersionAndOnlyWebPages)
{
    // A successful parse is true and carries an empty Reason.
    Checked<TUpdateInfo> info =
        TUpdateInfo::Parse("; comment\n[Update]\nNumber=2\nVersion=2.1.0\nPage=https://example.org/dl.html\n");
    ASSERT_TRUE(info);
    EXPECT_TRUE(info.Reason().isEmpty());
    EXPECT_EQ(info->Number, 2);
    EXPECT_EQ(info->Version, QStringLiteral("2.1.0"));
    EXPECT_EQ(info->Page, QUrl("https://example.org/dl.html"));

    // A non-web page does not fail the parse; only the page is dropped. Without a Version line the
    // Number stands in, so 3 reads as "3".
    info = TUpdateInfo::Parse("[Update]\nNumber=3\nPage=file:///usr/bin/evil\n");
    ASSERT_TRUE(info);
    EXPECT_FALSE(info->Page.isValid()) << "only http and https pages are offered";
    EXPECT_EQ(info->Version, QStringLiteral("3"));

    // Neither an HTML page nor a file lacking the [Update] section gives a Number, and both fail
    // with the same reason.
    for (const char *text : {"<html>not found</html>", "[Other]\nNumber=5\n"}) {
        info = TUpdateInfo::Parse(text);
        EXPECT_FALSE(info) << text;
        EXPECT_EQ(info.Reason(), QStringLiteral("Die Update-Informationen enthalten keine Versionsnummer.")) << text;
    }
}

TEST(UpdateChecker, AutomaticCheckWaits20SecondsAfterSwitchedOn)
{
    TUpdateChecker c;
    EXPECT_EQ(c.InfoUrl(), TUpdateChecker::DefaultInfoUrl());
    EXPECT_FALSE(c.AutoCheckTimer().isActive());
    c.SetAutoCheck(true);
    EXPECT_TRUE(c.AutoCheckTimer().isActive());
    EXPECT_TRUE(c.AutoCheckTimer().isSingleShot());
    // One shot of 20000 ms, so switching the check on schedules exactly one later check.
    EXPECT_EQ(c.AutoCheckTimer().interval(), 20000);
    c.SetAutoCheck(false);
    EXPECT_FALSE(c.AutoCheckTimer().isActive());
}

TEST(UpdateChecker, NewerVersionIsAnnouncedWithItsPage)
{
    TinyHttpServer server("[Update]\nNumber=2\nVersion=2.1.0\nPage=https://example.org/download.html\n");
    TUpdateChecker c;
    c.SetInfoUrl(server.url());
    Spies spies(c);
    c.CheckNow();
    // wait returns false if Finished has not come within 5 seconds.
    ASSERT_TRUE(spies.finished.wait(5000));
    ASSERT_EQ(spies.available.count(), 1);
    const auto info = spies.available.at(0).at(0).value<TUpdateInfo>();
    EXPECT_EQ(info.Version, QStringLiteral("2.1.0"));
    EXPECT_EQ(info.Page, QUrl("https://example.org/download.html"));
    EXPECT_EQ(spies.none.count(), 0);
}

TEST(UpdateChecker, NoUpdateIsReportedOnlyOnDemand)
{
    TinyHttpServer server("[Update]\nNumber=1\nVersion=2.0.0\n");
    TUpdateChecker c;
    c.SetInfoUrl(server.url());
    Spies spies(c);

    // Number=1 is announced neither as available nor, with ShowNoUpdate still off, as no update;
    // Finished still arrives.
    c.CheckNow();   // as the automatic check: silent
    ASSERT_TRUE(spies.finished.wait(5000));
    EXPECT_EQ(spies.none.count(), 0);

    c.SetShowNoUpdate(true);
    c.CheckNow();
    ASSERT_TRUE(spies.finished.wait(5000));
    EXPECT_EQ(spies.none.count(), 1);
    EXPECT_EQ(spies.available.count(), 0);
    // Both checks fetched the file: the flag changes only which signals are sent.
    EXPECT_EQ(server.requests(), 2);
}

TEST(UpdateChecker, FailuresAreReportedOnlyOnDemand)
{
    TinyHttpServer server("missing", 404);
    TUpdateChecker c;
    c.SetInfoUrl(server.url());
    Spies spies(c);
    c.CheckNow();
    ASSERT_TRUE(spies.finished.wait(5000));
    // The 404 is a failure, yet with ShowNoUpdate off only Finished is emitted.
    EXPECT_EQ(spies.failed.count(), 0);

    c.SetShowNoUpdate(true);
    c.CheckNow();
    ASSERT_TRUE(spies.finished.wait(5000));
    ASSERT_EQ(spies.failed.count(), 1);
    // The message is the first argument of CheckFailed.
    EXPECT_TRUE(spies.failed.at(0).at(0).toString().startsWith(
        QStringLiteral("Die Update-Informationen konnten nicht abgerufen werden")));
}

TEST(UpdateChecker, InformationFileFromALocalFile)
{
    const QString dir = TestSupport::makeTempDir(QStringLiteral("update"));
    TestSupport::writeFile(dir + "version.ini", "[Update]\nNumber=7\nVersion=7.0\nPage=http://example.org/\n");
    TUpdateChecker c;
    // A file URL works without any server.
    c.SetInfoUrl(QUrl::fromLocalFile(dir + "version.ini"));
    Spies spies(c);
    c.CheckNow();
    ASSERT_TRUE(spies.finished.wait(5000));
    EXPECT_EQ(spies.available.count(), 1);
}
