#pragma once
#include <QPointer>
#include <QString>
#include <QTextBrowser>
#include <QUrl>
#include <QWidget>

class QHelpEngine;
class QLineEdit;
class QTabWidget;

// Shows the help pages from the program's help collection: contents, index
// and full-text search on the left, the page on the right. The pages carry
// the windows' help context numbers as identifiers ("context-<n>").
class THelpWindow : public QWidget
{
    Q_OBJECT
public:
    // collectionFile is opened as it is; see PreparedCollection for a
    // collection that lies in a folder the user may not write to.
    explicit THelpWindow(const QString &collectionFile, QWidget *parent = nullptr);
    ~THelpWindow() override;

    // False when the collection is missing or holds no pages; ErrorText says
    // why. Such a window has no controls and is not shown.
    bool IsValid() const { return m_valid; }
    QString ErrorText() const { return m_error; }

    // The context of the start page, shown for a context without a page.
    static constexpr int StartContext = 0;
    // The page of a help context; empty when the context has none.
    QUrl PageForContext(int context) const;
    // Shows the page of a context, or the start page when it has none.
    bool ShowContext(int context);
    QHelpEngine *Engine() const { return m_engine; }

    QTabWidget *Tabs = nullptr;
    QTextBrowser *Browser = nullptr;
    QLineEdit *IndexFilter = nullptr;

    // The search keeps its index beside the collection, and opening a
    // collection writes to it: a collection in a read-only folder is copied
    // to cacheDir first (again when the shipped one changed). Returns the
    // file to open, or the shipped one when no copy can be made.
    static QString PreparedCollection(const QString &shipped, bool shippedWritable, const QString &cacheDir);
    // The program's own collection prepared that way, with the user's cache
    // folder for the copy.
    static QString ProgramCollection();

    // What the help command of every window ends in: opens (or raises) the
    // help window at a context. When no help can be shown it says so in a
    // message box and returns false.
    static bool ShowHelp(int context, const QString &collectionFile);
    // The help window ShowHelp shows now, if any (for tests).
    static THelpWindow *Current();
    // The text ShowHelp shows when no help can be shown.
    static QString NoHelpMessage(const QString &cause);

private:
    void Search();
    void SyncContents();
    QHelpEngine *m_engine = nullptr;
    bool m_valid = false;
    QString m_error;
};

// A text browser that reads its pages from a help engine.
//
// The pages' style sheet gives headings, table heads and notes colours
// chosen for a light page. The browser adds rules to it that keep every text
// readable on the page of the palette it shows (contrast of at least 4.5:1):
// a designed colour stays where it reads, else the palette's own colours
// take its place. A new palette shows the page again.
class THelpBrowser : public QTextBrowser
{
    Q_OBJECT
public:
    THelpBrowser(QHelpEngine *engine, QWidget *parent);
    QVariant loadResource(int type, const QUrl &name) override;
    // The rules added to the pages' style sheet for a palette.
    static QString PaletteStyleSheet(const QPalette &palette);

protected:
    void changeEvent(QEvent *event) override;

private:
    QHelpEngine *m_engine;
};
