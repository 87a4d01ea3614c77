// The help commands of the catalogue program end in its help window: the
// main window's command at its own page, a dialog's "Hilfe" button at the
// dialog's page while the dialog runs, and a message when there is no help.
#include "MainWindowFixture.h"

#include "core/AppDir.h"
#include "exchange/TfrmLoan.h"
#include "kit/TCorelButton.h"
#include "kit/THelpWindow.h"
#include "window/TMainActions.h"
#include "window/dialogs/TfrmColumns.h"
#include "window/dialogs/TfrmOptions.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

namespace {

// The build's help collection in the program folder, where the program
// looks for it.
void shipHelp()
{
    // Copies both help files from the folder of the build's collection into AppDir()/help/ and
    // leaves files already there alone. An ASSERT here returns only from this function, so a
    // failed copy still lets the test go on.
    const QString target = AppDir() + "help/";
    QDir().mkpath(target);
    for (const QString &f : {QStringLiteral("vividReelstacker.qhc"), QStringLiteral("vividReelstacker.qch")})
        if (!QFileInfo::exists(target + f))
            ASSERT_TRUE(QFile::copy(QFileInfo(REEL_HELP_COLLECTION).path() + '/' + f, target + f));
}

class MainHelpTest : public MainWindowTest
{
protected:
    void TearDown() override
    {
        // Deleted here, not left to the closing's deferred delete: its index
        // thread must end before the application does.
        delete THelpWindow::Current();
        // Removing the help folder makes every test start without help files unless it calls
        // shipHelp again.
        QDir(AppDir() + "help").removeRecursively();
        MainWindowTest::TearDown();
    }
    void help() { w->Actions->Action(QStringLiteral("ActionProgramHelp"))->trigger(); }
};

} // namespace

// With no help files installed, the command shows exactly one message box that names the
// configured help file in native separators, and it creates no help window.
TEST_F(MainHelpTest, WithoutAHelpFileTheCommandSaysSo)
{
    TfrmMain *m = start();
    ASSERT_TRUE(m);
    EXPECT_TRUE(Settings()->HelpViewer.isEmpty());
    help();
    ASSERT_EQ(box.calls.size(), 1);
    EXPECT_TRUE(box.calls.first().text.startsWith("Die Hilfe kann nicht angezeigt werden."));
    EXPECT_TRUE(box.calls.first().text.contains(QDir::toNativeSeparators(Settings()->HelpFile)));
    EXPECT_EQ(THelpWindow::Current(), nullptr);
}

TEST_F(MainHelpTest, TheMainWindowsCommandOpensTheMainWindowsPage)
{
    shipHelp();
    TfrmMain *m = start();
    ASSERT_TRUE(m);
    help();
    EXPECT_TRUE(box.calls.isEmpty());
    THelpWindow *h = THelpWindow::Current();
    ASSERT_TRUE(h);
    EXPECT_TRUE(h->isVisible());
    // Context 1000 is the page the main window's command must open; the text check ties it to the
    // real page content and not only to a URL.
    EXPECT_EQ(h->Browser->source(), h->PageForContext(1000));
    EXPECT_TRUE(h->Browser->toPlainText().startsWith("Das Hauptfenster"));
}

// The whenModal callback runs while the loan dialog is executing, so it can see the help window
// with the dialog still up and parented to it.
TEST_F(MainHelpTest, ADialogsHelpButtonOpensItsPageWhileTheDialogRuns)
{
    shipHelp();
    TfrmMain *m = start();
    ASSERT_TRUE(m);
    QPointer<THelpWindow> shown;
    bool wasVisible = false;
    whenModal<TfrmLoan>([&](TfrmLoan *dlg) {
        dlg->btn1->click();
        shown = THelpWindow::Current();
        wasVisible = shown && shown->isVisible() && shown->parentWidget() == dlg;
        if (shown)
            EXPECT_EQ(shown->Browser->source(), shown->PageForContext(3000));
        dlg->reject();
    });
    w->Actions->Action(QStringLiteral("ActionProgramLoan"))->trigger();
    EXPECT_TRUE(wasVisible) << "the help window belongs to the running dialog";
    EXPECT_TRUE(box.calls.isEmpty());
    // The QPointer turns null once the help window is destroyed; QTRY_VERIFY keeps processing
    // events until that happens, because the window goes with the dialog that owned it.
    QTRY_VERIFY(!shown) ;
}

namespace {

// What pressing "Hilfe" in a running dialog showed.
struct HelpShown {
    // buttonShown requires btn1 to be visible and labelled "Hilfe". source, expected and text stay
    // empty when no help window appeared, so a test comparing only source with expected would pass
    // on empty values.
    bool buttonShown = false;
    QUrl source, expected;
    QString text;
};

// The handler is registered before open() runs, because the dialog runs modally inside open() and
// the handler has to act during that run. It records the help window's state before rejecting the
// dialog.
template<class T>
HelpShown pressHelpIn(const std::function<void()> &open, int context)
{
    HelpShown shown;
    whenModal<T>([&](T *dlg) {
        shown.buttonShown = dlg->btn1->isVisible() && dlg->btn1->text() == QStringLiteral("Hilfe");
        dlg->btn1->click();
        if (THelpWindow *h = THelpWindow::Current()) {
            shown.source = h->Browser->source();
            shown.expected = h->PageForContext(context);
            shown.text = h->Browser->toPlainText();
        }
        dlg->reject();
    });
    open();
    return shown;
}

} // namespace

TEST_F(MainHelpTest, TheOptionsDialogsHelpButtonOpensItsPage)
{
    shipHelp();
    ASSERT_TRUE(start());
    const HelpShown shown = pressHelpIn<TfrmOptions>(
        [this] { w->Actions->Action(QStringLiteral("ActionProgramConfig"))->trigger(); }, TfrmOptions::HelpContext);
    EXPECT_TRUE(shown.buttonShown);
    // Guards against the empty case: without a help window, source and expected would both be
    // empty and compare equal.
    EXPECT_FALSE(shown.expected.isEmpty());
    EXPECT_EQ(shown.source, shown.expected);
    EXPECT_TRUE(shown.text.startsWith("Einstellungen")) << shown.text.left(60).toStdString();
    EXPECT_TRUE(box.calls.isEmpty());
}

TEST_F(MainHelpTest, TheColumnEditorsHelpButtonOpensItsSection)
{
    shipHelp();
    ASSERT_TRUE(start());
    // The column editor is opened by a right click on grid cell (0, 0), which is the header row,
    // and not by a menu action.
    const HelpShown shown = pressHelpIn<TfrmColumns>([this] { w->asgListeRightClickCell(0, 0); },
                                                     TfrmColumns::HelpContext);
    EXPECT_TRUE(shown.buttonShown);
    EXPECT_EQ(shown.source, shown.expected);
    EXPECT_EQ(shown.source.fragment(), "spalten");
    EXPECT_TRUE(shown.text.contains("Spalteneditor"));
    EXPECT_TRUE(box.calls.isEmpty());
}
