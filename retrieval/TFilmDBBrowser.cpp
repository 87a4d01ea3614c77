/*
 * Implements the film database browser in one of two forms, chosen at build time. With WebEngine
 * it wraps a web view whose page vetoes main-frame addresses that IsFilmDBLoadableScheme rejects,
 * and it relays load start, load end, address changes and hovered links as the widget's signals.
 * Without WebEngine, a plain text editor takes the view's place, Navigate hands addresses to the
 * desktop's browser, and the selection is read from the editor. RunScript waits in a local event
 * loop for the page's asynchronous answer, and SelectedText builds on it. StartProblem decides,
 * before any web view exists, whether the engine may start.
 */
#include "retrieval/TFilmDBBrowser.h"

#include "retrieval/FilmDBRules.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>
#include <unistd.h>
#include <memory>

#if REEL_HAVE_WEBENGINE
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>
#else
#include <QDesktopServices>
#include <QPlainTextEdit>
#include <QTextCursor>
#endif

#if REEL_HAVE_WEBENGINE

namespace {
// Web pages need OpenGL contexts shared across the application, which Qt
// only allows to be switched on before the application object exists; so it
// is done while the program loads, wherever this window is linked in.
const bool sharedContexts = [] {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    return true;
}();

// The selection of a window and of its frames, depth first. A window whose
// selection cannot be read (a frame of another site) adds nothing, nor do
// its frames.
const char SelectionScript[] = R"JS(
(function () {
  if (!(document.documentElement instanceof HTMLElement))
    return '';
  function collect(w) {
    var s;
    try {
      var sel = w.getSelection();
      s = sel ? sel.toString() : '';
    } catch (e) {
      return '';
    }
    var n = 0;
    try { n = w.frames.length; } catch (e) { n = 0; }
    for (var i = 0; i < n; ++i) {
      try { s += collect(w.frames[i]); } catch (e) {}
    }
    return s;
  }
  return collect(window);
})()
)JS";

// Vetoes only main-frame navigations to addresses the scheme rule rejects, and tells onRefused
// about them. Frame loads and accepted addresses are left to the base class.
class FilmDBPage : public QWebEnginePage
{
public:
    using QWebEnginePage::QWebEnginePage;
    // Set by the browser to call its refused(); while it is empty, a veto is silent.
    std::function<void(const QUrl &)> onRefused;

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override
    {
        if (isMainFrame && !IsFilmDBLoadableScheme(url)) {
            if (onRefused)
                onRefused(url);
            return false;
        }
        return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
    }
};

// Null when m_view is the note label shown for a StartProblem, so each action below does nothing
// in that case.
QWebEngineView *webView(QWidget *view) { return qobject_cast<QWebEngineView *>(view); }
}

TFilmDBBrowser::TFilmDBBrowser(QWidget *parent) : QWidget(parent)
{
    Q_UNUSED(sharedContexts);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    // Checked before any QWebEngineView is made, because making one starts the engine. In the
    // failing case the note stands in for the view and no signals are connected.
    const QString problem = StartProblem();
    if (!problem.isEmpty()) {
        auto *note = new QLabel(problem, this);
        note->setWordWrap(true);
        note->setAlignment(Qt::AlignCenter);
        m_view = note;
        lay->addWidget(note);
        return;
    }
    auto *view = new QWebEngineView(this);
    auto *page = new FilmDBPage(view);
    // The page is a child of the view, which is a child of this widget, so the captured this
    // outlives the callback.
    page->onRefused = [this](const QUrl &url) { refused(url); };
    view->setPage(page);
    m_view = view;
    lay->addWidget(view);
    setFocusProxy(view);

    connect(view, &QWebEngineView::loadStarted, this, [this] {
        // m_loading follows the view's load cycle and is what Loading() reports.
        m_loading = true;
        emit DownloadBegin();
    });
    connect(view, &QWebEngineView::loadFinished, this, [this](bool ok) {
        m_loading = false;
        emit DownloadComplete(ok);
        emit StatusTextChange(ok ? QStringLiteral("Fertig")
                                 : QStringLiteral("Die Seite konnte nicht geladen werden."));
    });
    // Redirects, history steps and followed links all reach UrlChanged, not only addresses passed
    // to Navigate.
    connect(view, &QWebEngineView::urlChanged, this, &TFilmDBBrowser::UrlChanged);
    connect(page, &QWebEnginePage::linkHovered, this,
            [this](const QString &url) { emit StatusTextChange(url); });
}

TFilmDBBrowser::~TFilmDBBrowser() = default;

bool TFilmDBBrowser::Embedded() { return true; }

void TFilmDBBrowser::Navigate(const QUrl &url)
{
    // Rejected here, before the status text would show the address and before load() is called.
    if (!IsFilmDBLoadableScheme(url)) {
        refused(url);
        return;
    }
    if (QWebEngineView *view = webView(m_view)) {
        emit StatusTextChange(url.toDisplayString());
        view->load(url);
    }
}

void TFilmDBBrowser::GoBack()
{
    if (QWebEngineView *view = webView(m_view))
        view->back();
}

void TFilmDBBrowser::GoForward()
{
    if (QWebEngineView *view = webView(m_view))
        view->forward();
}

void TFilmDBBrowser::Stop()
{
    if (QWebEngineView *view = webView(m_view))
        view->stop();
}

void TFilmDBBrowser::Refresh()
{
    if (QWebEngineView *view = webView(m_view))
        view->reload();
}

QUrl TFilmDBBrowser::Url() const
{
    const QWebEngineView *view = webView(m_view);
    return view ? view->url() : QUrl();
}

QVariant TFilmDBBrowser::RunScript(const QString &script, int timeoutMs)
{
    struct Answer {
        bool done = false;
        QVariant value;
    };
    QWebEngineView *view = webView(m_view);
    if (!view)
        return {};
    // Held by a shared pointer because the callback may run after this function has returned, and
    // it must still write to live storage.
    auto answer = std::make_shared<Answer>();
    QEventLoop loop;
    // Becomes null when loop is destroyed, so a late callback finds no loop to quit.
    QPointer<QEventLoop> waiting(&loop);
    // The answer may come after the wait gave up; it then goes nowhere.
    view->page()->runJavaScript(
        script, QWebEngineScript::ApplicationWorld, [answer, waiting](const QVariant &value) {
            answer->done = true;
            answer->value = value;
            if (waiting)
                waiting->quit();
        });
    // If the answer has already arrived, there is no wait. A quit sent before exec would not end
    // the wait, and the caller would sit out the whole timeout.
    if (!answer->done) {
        // The timer has loop as its context, so it cannot fire after this function returns. On
        // timeout, value stays an invalid QVariant.
        QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
        // No user input while waiting: a second click must not start a second
        // take inside the first.
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    return answer->value;
}

QString TFilmDBBrowser::SelectedText(int timeoutMs)
{
    const QVariant value = RunScript(QString::fromLatin1(SelectionScript), timeoutMs);
    // A result that is not a string, including the invalid value left by a timeout, gives an empty
    // string.
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

#else // no WebEngine

TFilmDBBrowser::TFilmDBBrowser(QWidget *parent) : QWidget(parent)
{
    auto *edit = new QPlainTextEdit(this);
    edit->setPlaceholderText(QStringLiteral(
        "Webseiten werden in dieser Ausgabe des Programms im Standardbrowser geöffnet. "
        "Kopieren Sie den gewünschten Text von dort hierher, markieren Sie ihn und übernehmen Sie ihn."));
    m_view = edit;
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(edit);
    setFocusProxy(edit);
}

TFilmDBBrowser::~TFilmDBBrowser() = default;

bool TFilmDBBrowser::Embedded() { return false; }

void TFilmDBBrowser::Navigate(const QUrl &url)
{
    if (!IsFilmDBLoadableScheme(url)) {
        refused(url);
        return;
    }
    // Emitted before opening, since no embedded page will report an address; Url() still returns
    // an empty QUrl in this build.
    emit UrlChanged(url);
    if (QDesktopServices::openUrl(url))
        emit StatusTextChange(QStringLiteral("Im Standardbrowser geöffnet: %1").arg(url.toDisplayString()));
    else
        emit StatusTextChange(QStringLiteral("Die Seite konnte nicht geöffnet werden."));
}

// Without an embedded view there is no history, no load to stop and no page to reload.
void TFilmDBBrowser::GoBack() {}
void TFilmDBBrowser::GoForward() {}
void TFilmDBBrowser::Stop() {}
void TFilmDBBrowser::Refresh() {}
QUrl TFilmDBBrowser::Url() const { return QUrl(); }

QVariant TFilmDBBrowser::RunScript(const QString &, int) { return QVariant(); }

QString TFilmDBBrowser::SelectedText(int)
{
    // In this build the constructor sets m_view to the QPlainTextEdit, so the cast holds.
    QString text = static_cast<QPlainTextEdit *>(m_view)->textCursor().selectedText();
    // QTextCursor::selectedText separates paragraphs with U+2029. Replacing it with line feeds
    // gives plain multi-line text.
    text.replace(QChar::ParagraphSeparator, u'\n');
    return text;
}

#endif

// Example: for root, with QTWEBENGINE_CHROMIUM_FLAGS set to "--disable-gpu" and "--no-sandbox"
// given only as a program argument, the message is still returned, because a set flags variable
// replaces the arguments entirely.
QString TFilmDBBrowser::StartProblem(bool root, bool disableSandboxSet, const std::optional<QString> &chromiumFlags,
                                     const QStringList &arguments)
{
    if (!root || disableSandboxSet)
        return {};
    // The flags are split on single spaces only, and a switch must match "--no-sandbox" exactly to
    // count.
    const QStringList switches = chromiumFlags ? chromiumFlags->split(QLatin1Char(' ')) : arguments;
    if (switches.contains(QLatin1String("--no-sandbox")))
        return {};
    return QStringLiteral("Die Webansicht startet für den Benutzer root nur ohne ihre Sandbox. Starten Sie das "
                          "Programm als gewöhnlicher Benutzer oder mit der Umgebungsvariablen "
                          "QTWEBENGINE_DISABLE_SANDBOX=1.");
}

QString TFilmDBBrowser::StartProblem()
{
#if REEL_HAVE_WEBENGINE
    // Either id being 0 counts, so a process whose real or effective user is root is treated as
    // root.
    const bool root = getuid() == 0 || geteuid() == 0;
    std::optional<QString> flags;
    if (qEnvironmentVariableIsSet("QTWEBENGINE_CHROMIUM_FLAGS"))
        flags = qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS");
    return StartProblem(root, qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"), flags,
                        QCoreApplication::arguments());
#else
    // Without WebEngine there is no engine to start, so there is never a problem.
    return {};
#endif
}

// Each refusal ends here, whether it comes from Navigate or from the page's veto. The wording
// comes from FilmDBRefusedText.
void TFilmDBBrowser::refused(const QUrl &url) { emit StatusTextChange(FilmDBRefusedText(url.toDisplayString())); }
