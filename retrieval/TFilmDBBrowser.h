#pragma once
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QWidget>

#include <optional>

// The browser of the film database window. With Qt WebEngine it is an
// embedded web view; a build without it shows a note instead and hands the
// addresses to the system's browser.
//
// Only http and https pages are loaded in the main frame; any other address
// is refused and reported through StatusTextChange.
//
// The web engine ends the whole program when it starts as root with its
// sandbox on, so a browser made while StartProblem names a problem shows no
// page and loads nothing; its window refuses to open.
class TFilmDBBrowser : public QWidget
{
    Q_OBJECT
public:
    explicit TFilmDBBrowser(QWidget *parent = nullptr);
    ~TFilmDBBrowser() override;

    // True when pages are shown inside the window.
    static bool Embedded();

    // Why the web view cannot start in this process, as a German sentence;
    // empty when it can.
    static QString StartProblem();
    // The rule behind it: the web engine refuses to start for root (user id
    // or effective user id 0) unless its sandbox is switched off, by the
    // environment variable QTWEBENGINE_DISABLE_SANDBOX (set to anything), or
    // by "--no-sandbox" among its switches: those of the environment variable
    // QTWEBENGINE_CHROMIUM_FLAGS when that is set (the program's arguments
    // then count for nothing), else the program's arguments.
    static QString StartProblem(bool root, bool disableSandboxSet, const std::optional<QString> &chromiumFlags,
                                const QStringList &arguments);

    void Navigate(const QUrl &url);
    void GoBack();
    void GoForward();
    void Stop();
    void Refresh();
    QUrl Url() const;
    bool Loading() const { return m_loading; }

    // The text selected in the page and in all its frames it may read, depth
    // first, joined without separator; empty for a document that is not HTML.
    // Waits for the page's answer at most timeoutMs, handling no user input
    // meanwhile.
    QString SelectedText(int timeoutMs = 5000);
    // Runs script in the page's main frame (in a world of its own, apart from
    // the page's scripts) and waits for its result at most timeoutMs.
    QVariant RunScript(const QString &script, int timeoutMs = 5000);

    // The widget that shows the page and takes the focus.
    QWidget *View() const { return m_view; }

signals:
    void DownloadBegin();
    void DownloadComplete(bool ok);
    void StatusTextChange(const QString &text);
    void UrlChanged(const QUrl &url);

private:
    void refused(const QUrl &url);

    QWidget *m_view = nullptr;
    bool m_loading = false;
};
