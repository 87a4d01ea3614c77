#include "kit/THelpWindow.h"

#include "core/AppDir.h"
#include "core/IMessageBox.h"
#include "kit/ScreenFit.h"

#include <QApplication>
#include <QEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHelpContentModel>
#include <QHelpContentWidget>
#include <QHelpEngine>
#include <QHelpIndexModel>
#include <QHelpIndexWidget>
#include <QHelpLink>
#include <QHelpSearchEngine>
#include <QHelpSearchQueryWidget>
#include <QHelpSearchResultWidget>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QSplitter>
#include <QStandardPaths>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace {

QPointer<THelpWindow> &currentWindow()
{
    static QPointer<THelpWindow> window;
    return window;
}

QString contextId(int context)
{
    return QStringLiteral("context-%1").arg(context);
}

} // namespace

THelpBrowser::THelpBrowser(QHelpEngine *engine, QWidget *parent)
    : QTextBrowser(parent), m_engine(engine)
{
    setOpenExternalLinks(true);
}

QVariant THelpBrowser::loadResource(int type, const QUrl &name)
{
    // Style sheets and pictures come with names relative to the page.
    const QUrl url = name.isRelative() ? source().resolved(name) : name;
    if (url.scheme() == QLatin1String("qthelp")) {
        QByteArray data = m_engine->fileData(url);
        if (type == QTextDocument::StyleSheetResource)
            data += '\n' + PaletteStyleSheet(palette()).toUtf8();
        return data;
    }
    return QTextBrowser::loadResource(type, name);
}

void THelpBrowser::changeEvent(QEvent *event)
{
    QTextBrowser::changeEvent(event);
    // The page's colours were chosen for the palette it was shown with.
    if (event->type() == QEvent::PaletteChange && source().isValid())
        reload();
}

namespace {

constexpr double ReadableContrast = 4.5;

// The relative luminance and contrast ratio of the web's accessibility
// guidelines (WCAG 2).
double luminance(const QColor &c)
{
    const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// a with the share t of b.
QColor mix(const QColor &a, const QColor &b, double t)
{
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t), float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t));
}

bool readsOn(const QColor &colour, std::initializer_list<QColor> backgrounds)
{
    return std::all_of(backgrounds.begin(), backgrounds.end(),
                       [&](const QColor &b) { return contrast(colour, b) >= ReadableContrast; });
}

// A text colour that reads on each background it stands on: the designed
// colour, else the palette's accent, else that accent turned towards the
// text colour as far as needed.
QColor readableText(const QColor &designed, const QColor &accent, const QColor &text,
                    std::initializer_list<QColor> backgrounds)
{
    if (readsOn(designed, backgrounds))
        return designed;
    for (int step = 0; step <= 10; ++step) {
        const QColor c = mix(accent, text, step / 10.0);
        if (readsOn(c, backgrounds))
            return c;
    }
    return text;
}

// A background on which the text colour reads: the designed one, else the
// page's background with as much of the designed tint as it allows.
QColor readableBackground(const QColor &designed, const QColor &text, const QColor &page)
{
    for (int step = 10; step >= 0; --step) {
        const QColor c = mix(page, designed, step / 10.0);
        if (contrast(text, c) >= ReadableContrast)
            return c;
    }
    return page;
}

} // namespace

QString THelpBrowser::PaletteStyleSheet(const QPalette &palette)
{
    const QColor page = palette.color(QPalette::Base);
    const QColor text = palette.color(QPalette::Text);
    const QColor accent = palette.color(QPalette::Link);
    const QColor tableHead = readableBackground(QColor(0xdd, 0xe6, 0xef), text, page);
    const QColor note = readableBackground(QColor(0xff, 0xf6, 0xd8), text, page);
    const QColor heading = readableText(QColor(0x1d, 0x4f, 0x7a), accent, text, {page});
    // Links stand in the text, in tables and in notes.
    const QColor link = readableText(accent, accent, text, {page, tableHead, note});
    return QStringLiteral("h1, h2, h3 { color: %1; }\na { color: %2; }\nth { background: %3; color: %4; }\n"
                          ".hinweis { background: %5; color: %4; }\n")
        .arg(heading.name(), link.name(), tableHead.name(), text.name(), note.name());
}

THelpWindow::THelpWindow(const QString &collectionFile, QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmHelp"));
    setWindowTitle(QStringLiteral("vividReelstacker - Hilfe"));
    setAttribute(Qt::WA_DeleteOnClose);
    // An open help window must not keep the program running once the main
    // window is closed.
    setAttribute(Qt::WA_QuitOnClose, false);

    // Without a collection file no engine is made: opening one would create
    // an empty collection in its place.
    if (!QFileInfo(collectionFile).isFile()) {
        m_error = QStringLiteral("Die Hilfedatei \"%1\" fehlt.").arg(QDir::toNativeSeparators(collectionFile));
        return;
    }
    m_engine = new QHelpEngine(collectionFile, this);
    if (!m_engine->setupData()) {
        m_error = m_engine->error();
        return;
    }
    if (m_engine->registeredDocumentations().isEmpty()
        || m_engine->documentsForIdentifier(contextId(StartContext)).isEmpty()) {
        m_error = QStringLiteral("Die Hilfedatei \"%1\" enthält keine Seiten.")
                      .arg(QDir::toNativeSeparators(collectionFile));
        return;
    }
    m_valid = true;

    auto *splitter = new QSplitter(Qt::Horizontal, this);
    Tabs = new QTabWidget(splitter);
    Tabs->setObjectName(QStringLiteral("pgcHelp"));
    Tabs->addTab(m_engine->contentWidget(), QStringLiteral("Inhalt"));

    auto *indexPage = new QWidget;
    auto *indexLayout = new QVBoxLayout(indexPage);
    indexLayout->setContentsMargins(4, 4, 4, 4);
    indexLayout->addWidget(new QLabel(QStringLiteral("Suchen nach:"), indexPage));
    IndexFilter = new QLineEdit(indexPage);
    IndexFilter->setObjectName(QStringLiteral("edtIndex"));
    indexLayout->addWidget(IndexFilter);
    indexLayout->addWidget(m_engine->indexWidget());
    Tabs->addTab(indexPage, QStringLiteral("Index"));

    auto *searchPage = new QWidget;
    auto *searchLayout = new QVBoxLayout(searchPage);
    searchLayout->setContentsMargins(4, 4, 4, 4);
    QHelpSearchEngine *search = m_engine->searchEngine();
    searchLayout->addWidget(search->queryWidget());
    searchLayout->addWidget(search->resultWidget(), 1);
    Tabs->addTab(searchPage, QStringLiteral("Suche"));

    Browser = new THelpBrowser(m_engine, splitter);
    Browser->setObjectName(QStringLiteral("Browser"));
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({260, 640});

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter);
    resize(920, 640);

    const auto open = [this](const QUrl &url) { Browser->setSource(url); };
    connect(m_engine->contentWidget(), &QHelpContentWidget::linkActivated, this, open);
    connect(m_engine->indexWidget(), &QHelpIndexWidget::documentActivated, this,
            [this](const QHelpLink &link, const QString &) { Browser->setSource(link.url); });
    connect(m_engine->indexWidget(), &QHelpIndexWidget::documentsActivated, this,
            [this](const QList<QHelpLink> &links, const QString &) {
                if (!links.isEmpty())
                    Browser->setSource(links.constFirst().url);
            });
    connect(IndexFilter, &QLineEdit::textChanged, m_engine->indexWidget(),
            [this](const QString &text) { m_engine->indexWidget()->filterIndices(text); });
    // The index is built in the background; a filter typed before holds.
    connect(m_engine->indexModel(), &QHelpIndexModel::indexCreated, this,
            [this] { m_engine->indexWidget()->filterIndices(IndexFilter->text()); });
    connect(IndexFilter, &QLineEdit::returnPressed, m_engine->indexWidget(), &QHelpIndexWidget::activateCurrentItem);
    connect(search->queryWidget(), &QHelpSearchQueryWidget::search, this, &THelpWindow::Search);
    connect(search->resultWidget(), &QHelpSearchResultWidget::requestShowLink, this, open);
    // The contents tree follows the page that is shown; it is built in the
    // background, so it may arrive after the first page.
    connect(Browser, &QTextBrowser::sourceChanged, this, [this] { SyncContents(); });
    connect(m_engine->contentModel(), &QHelpContentModel::contentsCreated, this, [this] {
        m_engine->contentWidget()->expandToDepth(0);
        SyncContents();
    });

    search->scheduleIndexDocumentation();
}

THelpWindow::~THelpWindow() = default;

void THelpWindow::SyncContents()
{
    QHelpContentWidget *tree = m_engine->contentWidget();
    const QModelIndex index = tree->indexOf(Browser->source());
    if (index.isValid())
        tree->setCurrentIndex(index);
}

void THelpWindow::Search()
{
    m_engine->searchEngine()->search(m_engine->searchEngine()->queryWidget()->searchInput());
}

QUrl THelpWindow::PageForContext(int context) const
{
    if (!m_valid)
        return {};
    const QList<QHelpLink> links = m_engine->documentsForIdentifier(contextId(context));
    return links.isEmpty() ? QUrl() : links.constFirst().url;
}

bool THelpWindow::ShowContext(int context)
{
    if (!m_valid)
        return false;
    QUrl page = PageForContext(context);
    if (page.isEmpty())
        page = PageForContext(StartContext);
    Browser->setSource(page);
    return true;
}

QString THelpWindow::PreparedCollection(const QString &shipped, bool shippedWritable, const QString &cacheDir)
{
    if (shippedWritable || cacheDir.isEmpty() || !QFileInfo(shipped).isFile())
        return shipped;
    const QString copy = QDir(cacheDir).filePath(QFileInfo(shipped).fileName());
    const QFileInfo shippedInfo(shipped);
    // The copy changes whenever it is opened, so it is matched with the
    // shipped collection it came from by a note of that file's path, size
    // and time; an update of the program brings a new one.
    const QString stampFile = QDir(cacheDir).filePath(QStringLiteral("source.txt"));
    const QByteArray stamp = (shippedInfo.absoluteFilePath() + QLatin1Char('\n') + QString::number(shippedInfo.size())
                              + QLatin1Char('\n') + shippedInfo.lastModified().toString(Qt::ISODateWithMs))
                                 .toUtf8();
    QFile stampIn(stampFile);
    const bool current = QFileInfo(copy).isFile() && stampIn.open(QIODevice::ReadOnly) && stampIn.readAll() == stamp;
    stampIn.close();
    if (!current) {
        // The search index of an older copy belongs to older pages.
        QDir(cacheDir).removeRecursively();
        if (!QDir().mkpath(cacheDir) || !QFile::copy(shipped, copy))
            return shipped;
        QFile::setPermissions(copy, QFile::permissions(copy) | QFileDevice::WriteOwner);
        // The copy points at the shipped pages by their full path, since the
        // pages are not copied along.
        QHelpEngineCore core(copy);
        core.setReadOnly(false);
        core.setupData();
        const QFileInfoList pages = QDir(shippedInfo.absolutePath()).entryInfoList({QStringLiteral("*.qch")}, QDir::Files);
        for (const QFileInfo &qch : pages) {
            const QString ns = QHelpEngineCore::namespaceName(qch.absoluteFilePath());
            if (core.registeredDocumentations().contains(ns)) {
                if (QFileInfo(core.documentationFileName(ns)).isFile())
                    continue;
                core.unregisterDocumentation(ns);
            }
            core.registerDocumentation(qch.absoluteFilePath());
        }
        QFile stampOut(stampFile);
        if (stampOut.open(QIODevice::WriteOnly))
            stampOut.write(stamp);
    }
    return copy;
}

QString THelpWindow::ProgramCollection()
{
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    return PreparedCollection(HelpCollectionFile(), AppIsPortable(),
                              cache.isEmpty() ? QString() : cache + QStringLiteral("/vividReelstacker/help"));
}

QString THelpWindow::NoHelpMessage(const QString &cause)
{
    return QStringLiteral("Die Hilfe kann nicht angezeigt werden.\n") + cause;
}

THelpWindow *THelpWindow::Current()
{
    return currentWindow();
}

bool THelpWindow::ShowHelp(int context, const QString &collectionFile)
{
    // A help window opened from a modal dialog must be usable while the
    // dialog runs, so it belongs to that dialog; it closes with it.
    QWidget *owner = QApplication::activeModalWidget();
    QPointer<THelpWindow> &window = currentWindow();
    if (window && window->parentWidget() != owner) {
        window->close();
        window = nullptr;
    }
    if (!window) {
        auto *w = new THelpWindow(collectionFile, owner);
        if (!w->IsValid()) {
            const QString text = NoHelpMessage(w->ErrorText());
            delete w;
            if (IMessageBox *box = frmMessageBox())
                box->Execute(text, MessageKind::Warning, {MessageCaption::Ok});
            else
                QMessageBox::warning(owner, QStringLiteral("Hilfe"), text);
            return false;
        }
        window = w;
        FitOntoScreen(w);
    }
    window->ShowContext(context);
    window->show();
    window->raise();
    window->activateWindow();
    return true;
}
