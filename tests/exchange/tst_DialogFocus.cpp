#include "core/TMovieList.h"
#include "core/TSettings.h"
#include "exchange/TfrmExport.h"
#include "exchange/TfrmImport.h"
#include "exchange/TfrmLoan.h"
#include "exchange/TfrmPrint.h"
#include "kit/TCorelButton.h"

#include <QApplication>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

// The data-exchange windows open with their own first control focused, and
// Tab reaches the buttons only after all controls, in the order they stand;
// Escape closes them.
namespace {

struct Case {
    const char *name;
    std::function<std::unique_ptr<TBaseDlg>()> make;
    const char *firstFocus; // object name, empty: any control of the window
};

std::unique_ptr<TBaseDlg> print()
{
    auto w = std::make_unique<TfrmPrint>();
    w->FillTemplateList();
    return w;
}

std::unique_ptr<TBaseDlg> loan()
{
    static TMovieList movies;
    static QStringList borrowers{QStringLiteral("Anna")};
    auto w = std::make_unique<TfrmLoan>();
    w->CatalogMovies = &movies;
    w->Borrowers = &borrowers;
    w->FillBorrowers();
    return w;
}

// The focus-able widgets after from in the focus chain, up to the dialog.
QList<QWidget *> chainAfter(QWidget *from, QWidget *dialog)
{
    QList<QWidget *> out;
    for (QWidget *w = from->nextInFocusChain(); w && w != dialog; w = w->nextInFocusChain())
        if (w->focusPolicy() & Qt::TabFocus)
            out << w;
    return out;
}

} // namespace

TEST(DialogFocus, FirstControlFocusedAndButtonsLastInTheirOrder)
{
    SetSettings(std::make_unique<TSettings>());
    const Case cases[] = {
        {"Drucken", print, "LvScripts"},
        {"Verleih", loan, "edtNummer"},
        {"Import", [] { return std::unique_ptr<TBaseDlg>(new TfrmImport); }, ""},
        {"Export", [] { return std::unique_ptr<TBaseDlg>(new TfrmExport); }, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<TBaseDlg> w = c.make();
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        QWidget *focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        EXPECT_TRUE(w->ClientArea()->isAncestorOf(focus)) << focus->metaObject()->className();
        if (*c.firstFocus)
            EXPECT_EQ(focus->objectName(), QLatin1String(c.firstFocus));

        // The buttons close the chain, as they stand; it starts again with
        // the window's controls.
        EXPECT_EQ(chainAfter(w->btn3, w.get()), (QList<QWidget *>{w->btn2, w->btn1}));
        const QList<QWidget *> head = chainAfter(w.get(), w.get());
        ASSERT_FALSE(head.isEmpty());
        EXPECT_TRUE(w->ClientArea()->isAncestorOf(head.first()));
        EXPECT_EQ(head.indexOf(w->btn3), head.size() - 3);
        w->close();
    }
    SetSettings(nullptr);
}

// Escape closes each window through its cancel or close button, from any of
// its controls, the print window's preview included.
TEST(DialogFocus, EscapeClosesEveryWindowFromEachOfItsControls)
{
    SetSettings(std::make_unique<TSettings>());
    const Case cases[] = {
        {"Drucken", print, ""},
        {"Verleih", loan, ""},
        {"Import", [] { return std::unique_ptr<TBaseDlg>(new TfrmImport); }, ""},
        {"Export", [] { return std::unique_ptr<TBaseDlg>(new TfrmExport); }, ""},
    };
    for (const Case &c : cases) {
        std::unique_ptr<TBaseDlg> w = c.make();
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get())) << c.name;
        const QList<QWidget *> controls = chainAfter(w.get(), w.get());
        for (QWidget *control : controls) {
            if (!control->isVisibleTo(w.get()) || !control->isEnabled() || !w->ClientArea()->isAncestorOf(control))
                continue;
            SCOPED_TRACE(std::string(c.name) + " " + control->metaObject()->className() + " "
                         + control->objectName().toStdString());
            w->show();
            control->setFocus();
            QTest::keyClick(control, Qt::Key_Escape);
            QApplication::processEvents(); // the button closes its window from the event loop
            EXPECT_FALSE(w->isVisible());
        }
    }
    SetSettings(nullptr);
}
