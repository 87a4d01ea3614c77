// The help window on the help collection the build makes: every window's
// help context reaches a page, links between pages hold, contents, index and
// full-text search work, and a missing collection is reported.
#include "TestSupport.h"

#include "core/IMessageBox.h"
#include "kit/THelpWindow.h"

#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHelpContentModel>
#include <QHelpContentWidget>
#include <QHelpEngine>
#include <QHelpIndexModel>
#include <QHelpSearchEngine>
#include <QHelpSearchResult>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextDocument>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace TestSupport;

namespace {

const QString Collection = QStringLiteral(REEL_HELP_COLLECTION);

struct RecordingBox : IMessageBox {
    QStringList texts;
    int Execute(const QString &text, int, const QList<QVariant> &) override
    {
        texts << text;
        return 1;
    }
};

// Each window that has a "Hilfe" command, with its help context and a word
// its page must be about.
struct ContextCase {
    int context;
    const char *heading;
};
const ContextCase Contexts[] = {
    {1000, "Hauptfenster"}, {2000, "Drucken"}, {3000, "Verleih"},         {4000, "Online-Filmdatenbank"},
    {5000, "Skript"},       {6000, "Import"},  {7000, "Export"},          {8000, "Einstellungen"},
    {9000, "Dialoge"},      // the column editor's section of the page of smaller dialogs
    {10000, "Berichtsvorlagen"},
};

QString pageText(THelpWindow &w, const QUrl &url)
{
    return QString::fromUtf8(w.Engine()->fileData(url));
}

// Collections opened by a test write their search index beside them; the
// test works on its own copy so that the build's collection stays as built.
QString copyOfCollection(const QString &name)
{
    const QString dir = makeTempDir(name);
    for (const QString &f : {QStringLiteral("vividReelstacker.qhc"), QStringLiteral("vividReelstacker.qch")})
        EXPECT_TRUE(QFile::copy(QFileInfo(Collection).path() + '/' + f, dir + f)) << f.toStdString();
    return dir + "vividReelstacker.qhc";
}

} // namespace

TEST(THelpWindow, EveryWindowsHelpContextOpensItsOwnPage)
{
    THelpWindow w(copyOfCollection("contexts"));
    ASSERT_TRUE(w.IsValid()) << w.ErrorText().toStdString();
    QSet<QString> pages;
    for (const ContextCase &c : Contexts) {
        SCOPED_TRACE(c.context);
        const QUrl page = w.PageForContext(c.context);
        ASSERT_FALSE(page.isEmpty());
        const QString html = pageText(w, page);
        const QRegularExpression h1("<h1>([^<]*)</h1>");
        const auto m = h1.match(html);
        ASSERT_TRUE(m.hasMatch());
        EXPECT_TRUE(m.captured(1).contains(QString::fromUtf8(c.heading))) << m.captured(1).toStdString();
        pages.insert(page.toString());

        ASSERT_TRUE(w.ShowContext(c.context));
        EXPECT_EQ(w.Browser->source(), page);
        EXPECT_TRUE(w.Browser->toPlainText().contains(QString::fromUtf8(c.heading)));
        // Shown with the style sheet: the heading in the program's blue.
        const QTextBlock heading = w.Browser->document()->firstBlock();
        EXPECT_EQ(heading.charFormat().foreground().color().name(), "#1d4f7a");
    }
    EXPECT_EQ(pages.size(), int(std::size(Contexts))) << "no two windows share a page";

    // A context without a page of its own opens the start page.
    ASSERT_TRUE(w.ShowContext(4711));
    EXPECT_EQ(w.Browser->source(), w.PageForContext(THelpWindow::StartContext));
    EXPECT_TRUE(w.Browser->toPlainText().contains("Die Fenster"));
}

TEST(THelpWindow, EveryPageIsInTheCollectionAndEveryLinkReachesAPage)
{
    THelpWindow w(copyOfCollection("links"));
    ASSERT_TRUE(w.IsValid());
    const QString ns = w.Engine()->registeredDocumentations().constFirst();
    const QStringList sources = QDir(QStringLiteral(REEL_HELP_PAGES)).entryList({"*.html"}, QDir::Files);
    ASSERT_GE(sources.size(), 10);
    const QRegularExpression href("href=\"([^\"#:]+)(#[^\"]*)?\"");
    for (const QString &name : sources) {
        SCOPED_TRACE(name.toStdString());
        const QUrl url(QStringLiteral("qthelp://%1/doc/pages/%2").arg(ns, name));
        const QString html = pageText(w, url);
        ASSERT_FALSE(html.isEmpty()) << "page missing from the collection";
        EXPECT_TRUE(html.contains("<title>"));
        for (auto it = href.globalMatch(html); it.hasNext();) {
            const QString target = it.next().captured(1);
            EXPECT_FALSE(pageText(w, url.resolved(QUrl(target))).isEmpty()) << target.toStdString();
        }
    }
}

TEST(THelpWindow, ContentsIndexAndFullTextSearch)
{
    THelpWindow w(copyOfCollection("search"));
    ASSERT_TRUE(w.IsValid());
    // The window has the search index built in the background once it runs.
    QSignalSpy indexed(w.Engine()->searchEngine(), &QHelpSearchEngine::indexingFinished);
    EXPECT_EQ(w.Tabs->count(), 3);
    EXPECT_EQ(w.Tabs->tabText(0), "Inhalt");
    EXPECT_EQ(w.Tabs->tabText(1), "Index");
    EXPECT_EQ(w.Tabs->tabText(2), "Suche");

    QHelpContentModel *contents = w.Engine()->contentModel();
    QTRY_VERIFY_WITH_TIMEOUT(!contents->isCreatingContents() && contents->rowCount() > 0, 5000);
    const QModelIndex root = contents->index(0, 0);
    EXPECT_EQ(contents->data(root, Qt::DisplayRole).toString(), "vividReelstacker");
    EXPECT_GE(contents->rowCount(root), 12);

    // Typed while the index is still being built.
    w.IndexFilter->setText("Ausl");
    QHelpIndexModel *index = w.Engine()->indexModel();
    QTRY_VERIFY_WITH_TIMEOUT(!index->isCreatingIndex() && index->rowCount() > 0, 5000);
    ASSERT_GE(index->rowCount(), 1);
    EXPECT_EQ(index->data(index->index(0, 0), Qt::DisplayRole).toString(), "Ausleiher");
    EXPECT_EQ(index->rowCount(), 1);

    QHelpSearchEngine *search = w.Engine()->searchEngine();
    ASSERT_TRUE(indexed.count() > 0 || indexed.wait(15000));
    QSignalSpy searched(search, &QHelpSearchEngine::searchingFinished);
    search->search("Trennzeichen");
    ASSERT_TRUE(searched.wait(10000));
    ASSERT_GE(search->searchResultCount(), 1);
    QStringList found;
    for (const QHelpSearchResult &r : search->searchResults(0, search->searchResultCount()))
        found << r.url().fileName();
    EXPECT_TRUE(found.contains("import.html")) << found.join(',').toStdString();
    EXPECT_TRUE(found.contains("export.html")) << found.join(',').toStdString();
}

TEST(THelpWindow, AMissingCollectionIsReportedAndNoWindowOpens)
{
    RecordingBox box;
    SetFrmMessageBox(&box);
    const QString missing = makeTempDir("nohelp") + "vividReelstacker.qhc";
    EXPECT_FALSE(THelpWindow::ShowHelp(1000, missing));
    SetFrmMessageBox(nullptr);
    ASSERT_EQ(box.texts.size(), 1);
    EXPECT_TRUE(box.texts.first().startsWith("Die Hilfe kann nicht angezeigt werden."));
    EXPECT_TRUE(box.texts.first().contains(missing));
    EXPECT_EQ(THelpWindow::Current(), nullptr);
    EXPECT_FALSE(QFileInfo::exists(missing)) << "opening must not create an empty collection";
}

// A help window opened from a modal dialog must take input while the
// dialog runs, so it belongs to the dialog; from no dialog it stands alone.
TEST(THelpWindow, OpensBesideTheMainWindowAndUsableFromAModalDialog)
{
    const QString file = copyOfCollection("modal");
    ASSERT_TRUE(THelpWindow::ShowHelp(1000, file));
    QPointer<THelpWindow> first = THelpWindow::Current();
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->parentWidget(), nullptr);
    EXPECT_FALSE(first->testAttribute(Qt::WA_QuitOnClose)) << "closing the main window still ends the program";
    EXPECT_EQ(first->Browser->source(), first->PageForContext(1000));

    ASSERT_TRUE(THelpWindow::ShowHelp(3000, file));
    EXPECT_EQ(THelpWindow::Current(), first.data()) << "one help window, turned to the new page";
    EXPECT_EQ(first->Browser->source(), first->PageForContext(3000));

    QDialog dialog;
    bool shownInDialog = false;
    bool helpBlocked = true;
    QPointer<THelpWindow> inDialog;
    QTimer::singleShot(0, &dialog, [&] {
        shownInDialog = THelpWindow::ShowHelp(2000, file);
        inDialog = THelpWindow::Current();
        helpBlocked = inDialog && QApplication::activeModalWidget() == &dialog
                      && inDialog->parentWidget() != &dialog;
        dialog.accept();
    });
    dialog.exec();
    EXPECT_TRUE(shownInDialog);
    ASSERT_TRUE(inDialog);
    EXPECT_FALSE(helpBlocked);
    EXPECT_EQ(inDialog->parentWidget(), &dialog);
    EXPECT_EQ(inDialog->Browser->source(), inDialog->PageForContext(2000));
    QTRY_VERIFY(!first) ;
    inDialog->close();
}

TEST(THelpWindow, OpensWholeOnASmallScreen)
{
    // On a screen of 800 x 600 the help window, designed larger, fits.
    QScreen *small = smallScreen();
    if (!small)
        GTEST_SKIP() << "needs the two test screens";
    const QString file = copyOfCollection("small");
    QDialog dialog;
    dialog.move(small->geometry().topLeft() + QPoint(100, 100));
    QPointer<THelpWindow> help;
    QTimer::singleShot(0, &dialog, [&] {
        THelpWindow::ShowHelp(1000, file);
        help = THelpWindow::Current();
        QApplication::processEvents();
        dialog.accept();
    });
    dialog.exec();
    ASSERT_TRUE(help);
    EXPECT_EQ(help->screen(), small);
    EXPECT_TRUE(frameInside(help, small)) << frameAndArea(help, small);
    help->close();
}

TEST(THelpWindow, AReadOnlyCollectionIsOpenedFromACopy)
{
    const QString shipped = copyOfCollection("shipped");
    const QString cache = makeTempDir("cache") + "help";
    EXPECT_EQ(THelpWindow::PreparedCollection(shipped, true, cache), shipped) << "a writable one is used as it is";

    const QByteArray before = readFile(shipped);
    const QString copy = THelpWindow::PreparedCollection(shipped, false, cache);
    EXPECT_EQ(copy, cache + "/vividReelstacker.qhc");
    {
        THelpWindow w(copy);
        ASSERT_TRUE(w.IsValid()) << w.ErrorText().toStdString();
        EXPECT_TRUE(pageText(w, w.PageForContext(6000)).contains("<h1>Import</h1>"));
    }
    EXPECT_EQ(readFile(shipped), before) << "the shipped collection stays untouched";
    // Opening the copy changed it, yet it is kept with its search index.
    writeFile(cache + "/marker", "x");
    EXPECT_EQ(THelpWindow::PreparedCollection(shipped, false, cache), copy);
    EXPECT_TRUE(QFileInfo::exists(cache + "/marker")) << "the copy is made once";

    // An update brings another collection, even one with an older time.
    QFile f(shipped);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addYears(-1), QFileDevice::FileModificationTime));
    f.close();
    EXPECT_EQ(THelpWindow::PreparedCollection(shipped, false, cache), copy);
    EXPECT_FALSE(QFileInfo::exists(cache + "/marker")) << "copied afresh";
    THelpWindow again(copy);
    EXPECT_TRUE(again.IsValid()) << again.ErrorText().toStdString();
}
