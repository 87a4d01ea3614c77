// The online film database window against a small local web server: site
// list and placement, addresses it opens, selected text of pages and frames,
// and values taken into the film.
#include "core/IMessageBox.h"
#include "core/TMovie.h"
#include "core/TSettings.h"
#include "retrieval/FilmDBRules.h"
#include "retrieval/TFilmDBAnimation.h"
#include "retrieval/TFilmDBBrowser.h"
#include "retrieval/TfrmFilmDB.h"
#include "kit/TCorelButton.h"
#include "kit/ZubCommon.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <deque>
#include <memory>
#include <optional>
#include <unistd.h>
#include <ostream>

// Google Test calls a PrintTo overload it finds for the value's type when it reports a failed
// comparison, so QString values appear as quoted text instead of raw bytes.
void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }

namespace {

// Serves fixed pages over HTTP/1.0 and records every requested target. A
// page registered as held is answered only when Release is called.
class PageServer : public QObject
{
public:
    // Listens on a local port the system chooses; Port() stays 0 if listening failed, which the
    // fixture's SetUp checks.
    PageServer()
    {
        // One newConnection signal can stand for several queued connections, so the loop takes
        // them all; each socket then feeds onRead as its bytes arrive.
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = m_server.nextPendingConnection())
                connect(s, &QTcpSocket::readyRead, this, [this, s] { onRead(s); });
        });
        m_server.listen(QHostAddress::LocalHost);
    }

    quint16 Port() const { return m_server.serverPort(); }
    // The host can be given as another name for the same server, such as localhost, which puts the
    // page in a different origin from pages loaded through 127.0.0.1.
    QString Url(const QString &path, const QString &host = QStringLiteral("127.0.0.1")) const
    {
        return QStringLiteral("http://%1:%2%3").arg(host).arg(Port()).arg(path);
    }
    // Registers or replaces the reply for an exact path; a request's query is not part of the key,
    // so /find?q=... is served by /find.
    void Page(const QString &path, const QByteArray &body, const QByteArray &type = "text/html; charset=utf-8")
    {
        m_pages.insert(path, {type, body});
    }
    // Requests for a held path are parked in m_waiting without a reply until Release.
    void Hold(const QString &path) { m_held.insert(path); }
    void Release()
    {
        m_held.clear();
        // The waiting list is copied and emptied before answering, so it is not changed while
        // being walked; sockets destroyed meanwhile have a null QPointer and are skipped.
        const auto waiting = m_waiting;
        m_waiting.clear();
        for (const auto &[socket, path] : waiting)
            if (socket)
                answer(socket, path);
    }
    // Compares the whole target as the browser sent it, query and percent-encoding included.
    bool Requested(const QString &target) const { return m_requests.contains(target); }
    const QStringList &Requests() const { return m_requests; }

private:
    // Bytes may arrive in pieces, so they gather per socket until the blank line that ends the
    // request headers; a request body is never read.
    void onRead(QTcpSocket *s)
    {
        QByteArray &buf = m_buffers[s];
        buf += s->readAll();
        if (!buf.contains("\r\n\r\n"))
            return;
        // The request line reads METHOD TARGET VERSION; the second word is the target, and a line
        // without one records an empty target.
        const QList<QByteArray> line = buf.left(buf.indexOf("\r\n")).split(' ');
        const QString target = line.size() > 1 ? QString::fromLatin1(line.at(1)) : QString();
        m_buffers.remove(s);
        m_requests << target;
        // Only the part before ? picks the page and decides on holding, e.g. /find?q=a&x=1 looks
        // up /find.
        const QString path = target.section(u'?', 0, 0);
        if (m_held.contains(path))
            m_waiting.push_back({QPointer<QTcpSocket>(s), path});
        else
            answer(s, path);
    }
    void answer(QTcpSocket *s, const QString &path)
    {
        // Unknown paths get a 404 with an empty body; known ones get a 200 with the stored type
        // and the exact Content-Length.
        const auto it = m_pages.constFind(path);
        QByteArray reply;
        if (it == m_pages.constEnd()) {
            reply = "HTTP/1.0 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        } else {
            reply = "HTTP/1.0 200 OK\r\nContent-Type: " + it->first + "\r\nContent-Length: "
                    + QByteArray::number(it->second.size()) + "\r\nConnection: close\r\n\r\n" + it->second;
        }
        // The server closes the connection after the reply, as Connection: close announces, and
        // the socket deletes itself once it has disconnected.
        s->write(reply);
        s->disconnectFromHost();
        connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
    }

    QTcpServer m_server;
    // Path to the pair of content type and body.
    QHash<QString, std::pair<QByteArray, QByteArray>> m_pages;
    // Partial request bytes per socket, removed once the headers are complete.
    QHash<QTcpSocket *, QByteArray> m_buffers;
    QSet<QString> m_held;
    // Parked requests for held paths; each QPointer turns null if its socket is deleted meanwhile.
    std::vector<std::pair<QPointer<QTcpSocket>, QString>> m_waiting;
    // Every target in arrival order, duplicates kept.
    QStringList m_requests;
};

// Records each question, its kind and its buttons, and replies from a queue of prepared answers
// without showing anything; once the queue is empty it returns 0.
class AnsweringBox : public IMessageBox
{
public:
    std::deque<int> answers;
    QStringList texts;
    QList<int> kinds;
    QList<QList<QVariant>> buttons;
    int Execute(const QString &text, int kind, const QList<QVariant> &b) override
    {
        texts << text;
        kinds << kind;
        buttons << b;
        if (answers.empty())
            return 0;
        const int a = answers.front();
        answers.pop_front();
        return a;
    }
};

class FilmDBWindow : public ::testing::Test
{
protected:
    // Each test gets fresh settings and this fixture's box, so no question reaches a real dialog;
    // TearDown removes both so nothing keeps pointing at the destroyed fixture.
    void SetUp() override
    {
        SetSettings(std::make_unique<TSettings>());
        SetFrmMessageBox(&box);
        ASSERT_GT(server.Port(), 0);
        // /film holds one element per value the tests take: a title, a year with spaces round it,
        // a year with text before it, a genre and two lines split by a br.
        server.Page(QStringLiteral("/film"), QByteArrayLiteral(
            "<html><body><h1 id='t'>Die Brücke</h1><p id='y'> 1999 </p><p id='c'>ca. 1999</p>"
            "<p id='g'>Drama</p><p id='b'>Erste<br>Zweite</p></body></html>"));
        // Two frames of the same origin, the first holding a frame of its own, and a third frame
        // loaded through the host name localhost, which is another origin.
        server.Page(QStringLiteral("/frames"), QByteArrayLiteral(
            "<html><body><p id='m'>Haupt</p>"
            "<iframe src='/f1'></iframe><iframe src='/f2'></iframe>"
            "<iframe src='FOREIGN'></iframe></body></html>")
            .replace("FOREIGN", server.Url(QStringLiteral("/f3"), QStringLiteral("localhost")).toLatin1()));
        server.Page(QStringLiteral("/f1"), QByteArrayLiteral("<html><body><p id='x'>Eins</p>"
                                                             "<iframe src='/f1a'></iframe></body></html>"));
        server.Page(QStringLiteral("/f1a"), QByteArrayLiteral("<html><body><p id='x'>Innen</p></body></html>"));
        server.Page(QStringLiteral("/f2"), QByteArrayLiteral("<html><body><p id='x'>Zwei</p></body></html>"));
        // The foreign frame selects its own text; the window must not see it.
        server.Page(QStringLiteral("/f3"), QByteArrayLiteral(
            "<html><body><p id='x'>Fremd</p><script>var r = document.createRange();"
            " r.selectNodeContents(document.getElementById('x')); getSelection().addRange(r);"
            "</script></body></html>"));
        server.Page(QStringLiteral("/a"), QByteArrayLiteral("<html><body>A</body></html>"));
        server.Page(QStringLiteral("/b"), QByteArrayLiteral("<html><body>B</body></html>"));
        server.Page(QStringLiteral("/find"), QByteArrayLiteral("<html><body>Suche</body></html>"));
        server.Page(QStringLiteral("/slow"), QByteArrayLiteral("<html><body>Langsam</body></html>"));
        // A document that is not HTML, served with the SVG type so the browser shows it as an
        // image document.
        server.Page(QStringLiteral("/bild.svg"),
                    QByteArrayLiteral("<svg xmlns='http://www.w3.org/2000/svg' width='200' height='50'>"
                                      "<text x='10' y='30'>Text</text></svg>"),
                    "image/svg+xml");
        // A new film per test; makeWindow hands this same object to the window, so the tests can
        // read what was taken.
        movie = std::make_shared<TMovie>();
    }
    void TearDown() override
    {
        SetFrmMessageBox(nullptr);
        SetSettings(nullptr);
    }

    std::unique_ptr<TfrmFilmDB> makeWindow()
    {
        // The window is shown so that its browser and layout are live before a test drives it.
        auto dlg = std::make_unique<TfrmFilmDB>();
        dlg->Movie = movie;
        dlg->show();
        return dlg;
    }
    // Opens a page of the server and waits until it has loaded.
    static bool load(TfrmFilmDB &dlg, const QString &url)
    {
        // The spy exists before the address is opened, so a fast load cannot finish unseen; the
        // first argument of the first signal tells whether the page loaded.
        QSignalSpy done(dlg.WebBrowser, &TFilmDBBrowser::DownloadComplete);
        dlg.OpenAddress(url);
        return done.wait(15000) && done.first().first().toBool();
    }
    // Selects the contents of the element id in the document of the window
    // the expression names ("window", "window.frames[0]", ...).
    static void select(TfrmFilmDB &dlg, const QString &windowExpr, const QString &id)
    {
        // The range is made in the named window's own document and replaces only that window's
        // selection, so each frame keeps a selection of its own.
        const QVariant ok = dlg.WebBrowser->RunScript(QStringLiteral(
            "(function(){ var w = %1; var d = w.document; var r = d.createRange();"
            " r.selectNodeContents(d.getElementById('%2'));"
            " w.getSelection().removeAllRanges(); w.getSelection().addRange(r); return true; })()")
                                                          .arg(windowExpr, id));
        // A false or missing result means the script failed, for example because the element or
        // the frame does not exist.
        ASSERT_TRUE(ok.toBool()) << windowExpr.toStdString() << " " << id.toStdString();
    }
    static void selectNothing(TfrmFilmDB &dlg)
    {
        // Clears only the top window's selection; frames keep theirs.
        dlg.WebBrowser->RunScript(QStringLiteral("window.getSelection().removeAllRanges(); true"));
    }
    void take(TfrmFilmDB &dlg, const QString &field)
    {
        // The field is chosen by setting the box's text, then taken with the OK action as a user
        // would.
        dlg.cbFieldSelect->setEditText(field);
        dlg.ActionSelectValue->trigger();
    }

    PageServer server;
    AnsweringBox box;
    TMoviePtr movie;
};

// First of the window's tests: the web engine has not started in this
// process yet, so a browser made against the rule would end the process.
TEST_F(FilmDBWindow, AsRootWithTheSandboxOnTheWindowRefusesToOpenAndTheProgramGoesOn)
{
    // Only root meets the refusal, so other users skip the test.
    if (geteuid() != 0)
        GTEST_SKIP() << "only root meets the web engine's refusal";
    // Both variables are saved and cleared so the start check sees root with the sandbox on,
    // whatever the machine running the tests has set; they are put back after the block.
    const QByteArray sandbox = qgetenv("QTWEBENGINE_DISABLE_SANDBOX");
    const bool flagsSet = qEnvironmentVariableIsSet("QTWEBENGINE_CHROMIUM_FLAGS");
    const QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
    qunsetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    {
        movie->SetTitel(QStringLiteral("vorher"));
        // Execute must refuse at once, leave the window hidden and the film untouched, and report
        // exactly one error that names the variable that lets the browser start.
        TfrmFilmDB dlg;
        TMoviePtr target = movie;
        EXPECT_EQ(dlg.Execute(target), int(mrCancel));
        EXPECT_FALSE(dlg.isVisible());
        EXPECT_EQ(target.get(), movie.get());
        EXPECT_EQ(movie->Titel(), QStringLiteral("vorher"));
        ASSERT_EQ(box.texts.size(), 1);
        EXPECT_EQ(box.kinds.first(), int(MessageKind::Error));
        EXPECT_TRUE(box.texts.first().startsWith(QStringLiteral("Die Online-Filmdatenbank kann nicht geöffnet werden.")))
            << box.texts.first().toStdString();
        EXPECT_TRUE(box.texts.first().contains(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX=1")));
        // Navigating the browser that never started does nothing.
        dlg.OpenAddress(server.Url(QStringLiteral("/a")));
        dlg.ActionNavLastExecute();
        EXPECT_TRUE(dlg.GetSelectedText().isEmpty());
    }
    // The dialog was destroyed at the end of the block before the environment is restored.
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", sandbox);
    if (flagsSet)
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
}

TEST_F(FilmDBWindow, CreationFillsTheBoxesAndAddsPresetSites)
{
    auto dlg = makeWindow();
    // Window captions, button texts and the help context the window sets up.
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Online-Filmdatenbank"));
    EXPECT_EQ(dlg->property("HelpContext").toInt(), 4000);
    EXPECT_EQ(dlg->btn3->text(), QStringLiteral("Übernehmen"));
    EXPECT_EQ(dlg->btn2->text(), QStringLiteral("Abbrechen"));
    EXPECT_EQ(dlg->btn1->text(), QStringLiteral("Hilfe"));
    EXPECT_EQ(dlg->Label1->text(), QStringLiteral("Markierten Text übernehmen als:   "));
    EXPECT_EQ(dlg->ActionSelectValue->text(), QStringLiteral("OK"));

    // The field box offers exactly the shared field list, with Titel chosen.
    EXPECT_EQ(dlg->cbFieldSelect->currentText(), QStringLiteral("Titel"));
    QStringList fields;
    for (int i = 0; i < dlg->cbFieldSelect->count(); ++i)
        fields << dlg->cbFieldSelect->itemText(i);
    EXPECT_EQ(fields, FilmDBFieldNames());

    // With fresh settings, the preset sites are written into the settings and listed by name in
    // the same order.
    EXPECT_EQ(Settings()->SearchSites, FilmDBPresetSites());
    ASSERT_EQ(dlg->cbFilmDBName->count(), 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(dlg->cbFilmDBName->itemText(i), FilmDBSiteName(FilmDBPresetSites().at(i)));
    // No site is chosen at first, which is why the server sees no request.
    EXPECT_TRUE(dlg->cbFilmDBName->currentText().isEmpty());
    EXPECT_TRUE(server.Requests().isEmpty()) << "filling the site box opens nothing";
    EXPECT_EQ(dlg->GetSelectedText(), QString()) << "no page yet";
}

TEST_F(FilmDBWindow, SitesOfTheSettingsAreKeptAndShownInOrder)
{
    // Entries have the form name=address; an entry without = still gives a name.
    Settings()->SearchSites = {QStringLiteral("Zweite=http://b/"), QStringLiteral("Erste=http://a/"),
                               QStringLiteral("ohne Adresse")};
    auto dlg = makeWindow();
    // When the settings already hold sites, no presets are added to them.
    EXPECT_EQ(Settings()->SearchSites.size(), 3);
    ASSERT_EQ(dlg->cbFilmDBName->count(), 3);
    EXPECT_EQ(dlg->cbFilmDBName->itemText(0), QStringLiteral("Zweite"));
    EXPECT_EQ(dlg->cbFilmDBName->itemText(1), QStringLiteral("Erste"));
    EXPECT_EQ(dlg->cbFilmDBName->itemText(2), QStringLiteral("ohne Adresse"));
    // A name without an address and a name that is not listed open nothing.
    dlg->cbFilmDBName->setEditText(QStringLiteral("ohne Adresse"));
    dlg->cbFilmDBName->setEditText(QStringLiteral("Unbekannt"));
    // Neither edit opens a page, so no status message appears.
    EXPECT_TRUE(dlg->StatusBar->currentMessage().isEmpty());
}

TEST_F(FilmDBWindow, ChoosingASiteSearchesForTheFilmsTitle)
{
    // Two entries share the name Lokal; only the first address may ever be used.
    Settings()->SearchSites = {QStringLiteral("Start=") + server.Url(QStringLiteral("/a")),
                               QStringLiteral("Lokal=") + server.Url(QStringLiteral("/find?q=%s&x=1")),
                               QStringLiteral("Lokal=") + server.Url(QStringLiteral("/b"))};
    movie->SetTitel(QStringLiteral("Die Brücke & Co"));
    auto dlg = makeWindow();
    QSignalSpy done(dlg->WebBrowser, &TFilmDBBrowser::DownloadComplete);
    // Index 1 is the first Lokal entry; its %s takes the film's title.
    dlg->cbFilmDBName->setCurrentIndex(1);
    ASSERT_TRUE(done.wait(15000));
    // Worked example: spaces become +, ü becomes its UTF-8 bytes %C3%BC, and & becomes %26 so that
    // it cannot end the parameter.
    EXPECT_TRUE(server.Requested(QStringLiteral("/find?q=Die+Br%C3%BCcke+%26+Co&x=1"))) << server.Requests().join(u' ').toStdString();
    EXPECT_FALSE(server.Requested(QStringLiteral("/b"))) << "the first line with the name counts";
    // The address box shows the address readably; Enter there opens the same.
    EXPECT_EQ(dlg->cbURL->currentText(), server.Url(QStringLiteral("/find?q=Die+Brücke+%26+Co&x=1")));
    EXPECT_EQ(FilmDBLoadableUrl(dlg->cbURL->currentText()),
              QUrl(server.Url(QStringLiteral("/find?q=Die+Br%C3%BCcke+%26+Co&x=1"))));

    // Typing a listed name (in any case) opens it as well.
    done.clear();
    // Start is found by typing start.
    dlg->cbFilmDBName->setEditText(QStringLiteral("start"));
    ASSERT_TRUE(done.wait(15000));
    EXPECT_TRUE(server.Requested(QStringLiteral("/a")));
}

TEST_F(FilmDBWindow, EnterInTheAddressBoxOpensOnlyWebAddresses)
{
    auto dlg = makeWindow();
    QSignalSpy done(dlg->WebBrowser, &TFilmDBBrowser::DownloadComplete);
    dlg->cbURL->setEditText(server.Url(QStringLiteral("/b")));
    // Return in the box's line edit opens the typed address.
    QTest::keyClick(dlg->cbURL->lineEdit(), Qt::Key_Return);
    ASSERT_TRUE(done.wait(15000));
    EXPECT_TRUE(server.Requested(QStringLiteral("/b")));
    EXPECT_TRUE(dlg->isVisible()) << "Enter in the address box does not close the window";
    // The opened address goes to the top of the box's list.
    EXPECT_EQ(dlg->cbURL->findText(server.Url(QStringLiteral("/b"))), 0) << "kept in the box's list";

    // Schemes other than web addresses: each must be refused with the status text and leave the
    // browser on /b.
    for (const char *address : {"file:///etc/passwd", "javascript:alert(1)", "ftp://example.com/"}) {
        done.clear();
        dlg->cbURL->setEditText(QString::fromLatin1(address));
        QTest::keyClick(dlg->cbURL->lineEdit(), Qt::Key_Return);
        // A short wait is enough, since a refused address starts no load and so no signal should
        // come.
        EXPECT_FALSE(done.wait(300)) << address;
        EXPECT_EQ(dlg->StatusBar->currentMessage(), FilmDBRefusedText(QString::fromLatin1(address)));
        EXPECT_EQ(dlg->WebBrowser->Url(), QUrl(server.Url(QStringLiteral("/b"))));
    }
    // The browser itself refuses as well.
    dlg->WebBrowser->Navigate(QUrl(QStringLiteral("file:///etc/passwd")));
    // Navigate on the browser checks the scheme as well, so the check holds even when the window's
    // own entry is not used.
    EXPECT_TRUE(dlg->StatusBar->currentMessage().startsWith(QStringLiteral("Die Adresse")));
    EXPECT_FALSE(done.wait(300));
}

TEST_F(FilmDBWindow, SelectionOfThePageAndItsFrames)
{
    auto dlg = makeWindow();
    ASSERT_TRUE(load(*dlg, server.Url(QStringLiteral("/frames"))));
    // The request for /f3 shows that the foreign frame loaded and ran its own selection script
    // before the window is asked.
    ASSERT_TRUE(server.Requested(QStringLiteral("/f3"))) << "the foreign frame is there";
    // Nothing is selected yet in the readable documents.
    EXPECT_EQ(dlg->GetSelectedText(), QString());

    // Selects one element in the top window, the first frame, that frame's inner frame and the
    // second frame.
    select(*dlg, QStringLiteral("window"), QStringLiteral("m"));
    select(*dlg, QStringLiteral("window.frames[0]"), QStringLiteral("x"));
    select(*dlg, QStringLiteral("window.frames[0].frames[0]"), QStringLiteral("x"));
    select(*dlg, QStringLiteral("window.frames[1]"), QStringLiteral("x"));
    // The frame of another site cannot be read: it adds nothing.
    EXPECT_EQ(dlg->GetSelectedText(), QStringLiteral("HauptEinsInnenZwei"));

    // Selections are joined in document order, outer before inner, with no separator; clearing the
    // top window drops only Haupt.
    selectNothing(*dlg);
    EXPECT_EQ(dlg->GetSelectedText(), QStringLiteral("EinsInnenZwei"));
}

TEST_F(FilmDBWindow, ADocumentThatIsNotHtmlHasNoSelection)
{
    auto dlg = makeWindow();
    ASSERT_TRUE(load(*dlg, server.Url(QStringLiteral("/bild.svg"))));
    const QString selectAll = QStringLiteral(
        "window.getSelection().selectAllChildren(document.documentElement); window.getSelection().toString()");
    // The script proves that the SVG document does hold a selection, yet the window reports none
    // because the document is not HTML.
    ASSERT_EQ(dlg->WebBrowser->RunScript(selectAll).toString(), QStringLiteral("Text"));
    EXPECT_EQ(dlg->GetSelectedText(), QString());
}

TEST_F(FilmDBWindow, TakingValuesIntoTheFilm)
{
    auto dlg = makeWindow();
    ASSERT_TRUE(load(*dlg, server.Url(QStringLiteral("/film"))));

    // One selection is taken into three text fields, and the field name is matched ignoring case.
    select(*dlg, QStringLiteral("window"), QStringLiteral("t"));
    take(*dlg, QStringLiteral("Titel"));
    EXPECT_EQ(movie->Titel(), QStringLiteral("Die Brücke"));
    take(*dlg, QStringLiteral("MedienLabel"));
    EXPECT_EQ(movie->MedienLabel(), QStringLiteral("Die Brücke"));
    take(*dlg, QStringLiteral("alternativtitel"));
    EXPECT_EQ(movie->AlternativTitel(), QStringLiteral("Die Brücke"));

    select(*dlg, QStringLiteral("window"), QStringLiteral("y"));
    // GetCleanSelection trims the spaces round 1999, which makes it a whole number for Jahr.
    EXPECT_EQ(dlg->GetCleanSelection(), QStringLiteral("1999"));
    take(*dlg, QStringLiteral("Jahr"));
    EXPECT_EQ(movie->Jahr, 1999);
    select(*dlg, QStringLiteral("window"), QStringLiteral("c"));
    // ca. 1999 is no whole number, so Jahr must keep the 1980 set here.
    movie->Jahr = 1980;
    take(*dlg, QStringLiteral("Jahr"));
    EXPECT_EQ(movie->Jahr, 1980) << "no integer: unchanged";

    // Fields that are not taken stay, even with a selection.
    take(*dlg, QStringLiteral("CoverVorhanden"));
    // The selection still active changes none of these fields.
    take(*dlg, QStringLiteral("VerliehenSeit"));
    take(*dlg, QStringLiteral("Nummer"));
    EXPECT_TRUE(movie->CoverVorhanden().isEmpty());
    EXPECT_TRUE(movie->VerliehenSeit().isEmpty());
    EXPECT_EQ(movie->Nummer, 0);

    // Line breaks of the page stay inside the value.
    select(*dlg, QStringLiteral("window"), QStringLiteral("b"));
    // The br between the two words arrives as a line break.
    take(*dlg, QStringLiteral("Inhalt"));
    EXPECT_EQ(movie->Inhalt(), QStringLiteral("Erste\nZweite"));

    // Nothing selected empties a text field.
    selectNothing(*dlg);
    // An empty selection replaces the title with empty text, and no question is asked.
    take(*dlg, QStringLiteral("Titel"));
    EXPECT_TRUE(movie->Titel().isEmpty());
    EXPECT_TRUE(box.texts.isEmpty());
}

TEST_F(FilmDBWindow, ListFieldsAskWhetherToAdd)
{
    auto dlg = makeWindow();
    ASSERT_TRUE(load(*dlg, server.Url(QStringLiteral("/film"))));
    select(*dlg, QStringLiteral("window"), QStringLiteral("g"));

    movie->SetGenre(QStringLiteral("Action"));
    // Answer 1 is the first button, &Ja, which appends the selection after a comma and a space.
    box.answers = {1};
    take(*dlg, QStringLiteral("Genre"));
    EXPECT_EQ(movie->Genre(), QStringLiteral("Action, Drama"));
    ASSERT_EQ(box.texts.size(), 1);
    EXPECT_EQ(box.texts.first(), QStringLiteral("Genre hinzufügen?"));
    // The question has kind 3 and offers the two buttons listed.
    EXPECT_EQ(box.kinds.first(), 3);
    EXPECT_EQ(box.buttons.first(), (QList<QVariant>{QStringLiteral("&Ja"), QStringLiteral("&Nein")}));

    movie->SetGenre(QStringLiteral("Action"));
    // Answer 2, the second button &Nein, replaces the list with the selection.
    box.answers = {2};
    take(*dlg, QStringLiteral("Genre"));
    EXPECT_EQ(movie->Genre(), QStringLiteral("Drama"));

    movie->SetSprachen(QStringLiteral("Deutsch"));
    box.answers = {0}; // Escape replaces as well
    take(*dlg, QStringLiteral("Sprachen"));
    // Sprachen has its own question text.
    EXPECT_EQ(box.texts.last(), QStringLiteral("Sprache hinzufügen?"));
    EXPECT_EQ(movie->Sprachen(), QStringLiteral("Drama"));

    // An empty list field takes the value without a question.
    const qsizetype asked = box.texts.size();
    // An empty list field takes the value directly, so the number of questions must not grow.
    take(*dlg, QStringLiteral("Extras"));
    EXPECT_EQ(movie->Extras(), QStringLiteral("Drama"));
    EXPECT_EQ(box.texts.size(), asked);
}

TEST_F(FilmDBWindow, ExecuteHandsBackTheSameFilmWithTakenValuesAlsoAfterCancel)
{
    // Button 2 cancels and button 3 accepts; both runs must hand back the same film object holding
    // the taken title.
    for (const int button : {2, 3}) {
        SCOPED_TRACE(button);
        movie = std::make_shared<TMovie>();
        movie->SetTitel(QStringLiteral("vorher"));
        TMovie *const handedIn = movie.get();
        TfrmFilmDB dlg;
        bool took = false;
        // Execute runs its own modal loop, so the test's steps are queued to run inside it, and
        // load waits for the page within that loop.
        QTimer::singleShot(0, &dlg, [&] {
            took = load(dlg, server.Url(QStringLiteral("/film")));
            select(dlg, QStringLiteral("window"), QStringLiteral("t"));
            take(dlg, QStringLiteral("Titel"));
            (button == 2 ? dlg.btn2 : dlg.btn3)->click();
        });
        TMoviePtr target = movie;
        // Execute takes the pointer by reference; afterwards it must still point at the film
        // handed in.
        const int result = dlg.Execute(target);
        EXPECT_TRUE(took);
        EXPECT_EQ(result, button == 2 ? int(mrCancel) : int(mrOk));
        EXPECT_EQ(target.get(), handedIn);
        EXPECT_EQ(target->Titel(), QStringLiteral("Die Brücke"));
    }
}

TEST_F(FilmDBWindow, NavigationAndBusySign)
{
    auto dlg = makeWindow();
    // Nothing to go back or forward to: nothing happens.
    dlg->ActionNavLast->trigger();
    dlg->ActionNavNext->trigger();
    dlg->ActionNavRefresh->trigger();

    // Two loads give a history to step back and forth in.
    ASSERT_TRUE(load(*dlg, server.Url(QStringLiteral("/a"))));
    ASSERT_TRUE(load(*dlg, server.Url(QStringLiteral("/b"))));
    // Once a page has loaded, the busy sign is off and the status bar shows Fertig.
    EXPECT_FALSE(dlg->URLAnimation->Active());
    EXPECT_EQ(dlg->StatusBar->currentMessage(), QStringLiteral("Fertig"));

    QSignalSpy done(dlg->WebBrowser, &TFilmDBBrowser::DownloadComplete);
    dlg->ActionNavLast->trigger();
    ASSERT_TRUE(done.wait(15000));
    EXPECT_EQ(dlg->WebBrowser->Url(), QUrl(server.Url(QStringLiteral("/a"))));
    done.clear();
    dlg->ActionNavNext->trigger();
    ASSERT_TRUE(done.wait(15000));
    EXPECT_EQ(dlg->WebBrowser->Url(), QUrl(server.Url(QStringLiteral("/b"))));

    // A page that keeps the browser waiting runs the busy sign until stopped.
    server.Hold(QStringLiteral("/slow"));
    done.clear();
    // The server receives the request but holds the reply, so the load stays in progress.
    dlg->OpenAddress(server.Url(QStringLiteral("/slow")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.Requested(QStringLiteral("/slow")); }, 15000));
    EXPECT_TRUE(dlg->URLAnimation->Active());
    dlg->ActionNavStop->trigger();
    // Stopping may end the load at once and emit the signal during trigger; the count check covers
    // that case before waiting.
    ASSERT_TRUE(done.count() > 0 || done.wait(15000));
    EXPECT_FALSE(dlg->URLAnimation->Active());
    // Answers the parked request so that it does not stay open after the test.
    server.Release();
}

TEST_F(FilmDBWindow, BusySignSitsAtTheRightEndOfTheDock)
{
    auto dlg = makeWindow();
    // Two widths show that the sign follows the dock's right edge instead of staying at a fixed
    // place.
    for (const int width : {708, 900}) {
        dlg->resize(width, 523);
        // Lets the resize and the layout take effect before the geometry is read.
        QCoreApplication::processEvents();
        EXPECT_EQ(dlg->URLAnimation->geometry().left(), dlg->TBDock1->width() - 34 - 20);
        EXPECT_EQ(dlg->URLAnimation->size(), QSize(34, 24));
    }
}

TEST_F(FilmDBWindow, AddressBoxStaysInViewInANarrowWindow)
{
    auto dlg = makeWindow();
    dlg->show();
    // At each width the address box stays visible, and its right edge, mapped into the dock's
    // coordinates, stays left of the busy sign.
    for (const int width : {708, 520, 450}) {
        dlg->resize(width, 400);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        EXPECT_TRUE(dlg->cbURL->isVisible()) << width;
        const int right = dlg->cbURL->mapTo(dlg->TBDock1, QPoint(dlg->cbURL->width(), 0)).x();
        EXPECT_LE(right, dlg->URLAnimation->x()) << width;
    }
    // Back at the designed width, the address box has its full width of 300.
    dlg->resize(708, 523);
    QCoreApplication::processEvents();
    EXPECT_EQ(dlg->cbURL->width(), 300);
}

TEST_F(FilmDBWindow, PlacementIsRestoredAndStored)
{
    {
        TfrmFilmDB dlg;
        // Fresh settings carry a default placement, which the window takes over.
        EXPECT_EQ(dlg.size(), QSize(650, 550)) << "the settings' default placement";
    }
    {
        // With no settings object the window keeps its designed size; settings are put back for
        // the cases that follow.
        SetSettings(nullptr);
        TfrmFilmDB dlg;
        EXPECT_EQ(dlg.size(), QSize(708, 523)) << "without settings: the designed size";
        SetSettings(std::make_unique<TSettings>());
    }
    // State 0 ignores the stored size and uses the designed one.
    Settings()->FilmDBWindow = {0, 500, 400};
    {
        TfrmFilmDB dlg;
        EXPECT_EQ(dlg.size(), QSize(708, 523));
    }
    // State 1 restores the stored size, and closing with done stores the size of that moment,
    // 800x600, together with state 1.
    Settings()->FilmDBWindow = {1, 760, 540};
    {
        TfrmFilmDB dlg;
        EXPECT_EQ(dlg.size(), QSize(760, 540));
        dlg.show();
        dlg.resize(800, 600);
        dlg.done(mrCancel);
        EXPECT_EQ(Settings()->FilmDBWindow.State, 1);
        EXPECT_EQ(Settings()->FilmDBWindow.Width, 800);
        EXPECT_EQ(Settings()->FilmDBWindow.Height, 600);
    }
    // State 2 opens maximised; closing stores state 2 and leaves the stored width at 760 instead
    // of the maximised width.
    Settings()->FilmDBWindow = {2, 760, 540};
    {
        TfrmFilmDB dlg;
        EXPECT_TRUE(dlg.windowState() & Qt::WindowMaximized);
        dlg.show();
        dlg.done(mrOk);
        EXPECT_EQ(Settings()->FilmDBWindow.State, 2);
        EXPECT_EQ(Settings()->FilmDBWindow.Width, 760);
    }
    {
        TfrmFilmDB dlg;
        dlg.show();
        dlg.setWindowState(Qt::WindowMinimized);
        dlg.done(mrCancel);
        EXPECT_EQ(Settings()->FilmDBWindow.State, 2) << "a minimised window stores nothing";
    }
}

} // namespace

namespace {
// One situation of a process for TFilmDBBrowser::StartProblem: whether it runs as root, whether
// the sandbox variable is set, the flags variable's content if it is set, the command line, and
// whether the browser should start.
struct StartCase {
    const char *what;
    bool root;
    bool disableSandboxSet;
    std::optional<QString> chromiumFlags;
    QStringList arguments;
    bool starts;
};
// Names each case by its text in the test output.
void PrintTo(const StartCase &c, std::ostream *os) { *os << c.what; }
class FilmDBBrowserStart : public ::testing::TestWithParam<StartCase>
{
};
// With the sandbox variable set, root starts whatever the flags hold; --no-sandbox counts when it
// is in the flags, and on the command line only while the flags variable is unset, even an empty
// set value hides it; a switch that merely begins with --no-sandbox does not count.
const StartCase StartCases[] = {
    {"an ordinary user", false, false, std::nullopt, {"prog"}, true},
    {"root with the sandbox on", true, false, std::nullopt, {"prog"}, false},
    // The sandbox switched off by the environment, whatever it says.
    {"root with the variable set", true, true, std::nullopt, {"prog"}, true},
    {"root with the variable set and flags", true, true, QStringLiteral("--disable-gpu"), {"prog"}, true},
    // ... or by the switch among the web engine's switches.
    {"root with the switch in the flags", true, false, QStringLiteral("--disable-gpu --no-sandbox"), {"prog"}, true},
    {"root with the switch as argument", true, false, std::nullopt, {"prog", "film.qxc", "--no-sandbox"}, true},
    {"root with set flags, which hide the arguments", true, false, QStringLiteral("--disable-gpu"),
     {"prog", "--no-sandbox"}, false},
    {"root with empty flags", true, false, QString(), {"prog", "--no-sandbox"}, false},
    {"root with a switch that only begins alike", true, false, std::nullopt, {"prog", "--no-sandboxes"}, false},
};
}

TEST_P(FilmDBBrowserStart, TheWebViewStartsUnlessRootKeepsTheSandboxOn)
{
    const StartCase &c = GetParam();
    // StartProblem returns empty text when the browser may start and otherwise the reason, which
    // is printed when the expectation fails.
    const QString problem = TFilmDBBrowser::StartProblem(c.root, c.disableSandboxSet, c.chromiumFlags, c.arguments);
    EXPECT_EQ(problem.isEmpty(), c.starts) << problem.toStdString();
}

// Runs the test once per entry of StartCases, with names prefixed Processes.
INSTANTIATE_TEST_SUITE_P(Processes, FilmDBBrowserStart, ::testing::ValuesIn(StartCases));
