#pragma once
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class QWidget;
class TDownloader;
class TPascalScripter;
class TPageMemo;
class TScriptResults;
class TfrmPicktree;

// What download scripts can call besides the engine's own libraries: the page
// memo "memPage", 16 routines (GetPage, SetField, GetPicture, ShowResults and
// the others) and the field-number constants. The routines fetch through
// the window's downloader and write into its results, never into the film
// itself.
//
// Scripts come from the internet: nothing here reaches files or programs;
// pages and pictures are fetched by GET only and are never run.
class TScriptHost
{
public:
    // dialogOwner: the owner of the pick list and the input box.
    TScriptHost(TScriptResults &results, TDownloader &downloader, TPageMemo &page, QWidget *dialogOwner);
    ~TScriptHost();
    TScriptHost(const TScriptHost &) = delete;
    TScriptHost &operator=(const TScriptHost &) = delete;

    // Makes memPage, the routines and the constants known to engine.
    void RegisterRoutines(TPascalScripter &engine);

    // GetPage: the page with CR LF line breaks followed by one CR LF, or
    // empty when it did not arrive; the page memo shows it either way.
    // stopRequested: the run was stopped; the transfer is cancelled then.
    QString ScriptGetPage(const QString &url, const std::function<bool()> &stopRequested = {});
    // GetPicture: the picture becomes the cover of the result film when it
    // arrived and may be stored.
    void DownloadPicture(const QString &url, const std::function<bool()> &stopRequested = {});

    // Bytes the host keeps of the scripts' texts: pick list, result film,
    // page memo. The engine counts them against the run's memory budget.
    qint64 HeldBytes() const;

    // A script's text as a dialog shows it: cut to MaxDialogText characters,
    // since laying out a text of millions of characters takes gigabytes.
    static constexpr qsizetype MaxDialogText = 64 * 1024;
    static QString DialogText(const QString &text);

    TfrmPicktree &Picktree();
    // The input box; exchangeable so that a caller can answer without a
    // modal window. Answers true on OK with value replaced.
    std::function<bool(const QString &caption, const QString &prompt, QString &value)> InputQuery;

    // The field-number constants: name and field index.
    static const QList<QPair<QString, int>> &FieldConstants();

private:
    TScriptResults &m_results;
    TDownloader &m_downloader;
    TPageMemo &m_page;
    QPointer<QWidget> m_owner;
    std::unique_ptr<TfrmPicktree> m_picktree;
};
