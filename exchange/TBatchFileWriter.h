#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// Writes many files (the pages of an export) so that each one replaces its
// old version only once it is complete, like QSaveFile, but with one sync to
// disk for the whole batch instead of one per file: syncing every page on its
// own made exporting a big catalogue take up to minutes.
//
// Write puts each file's bytes into a temporary file beside it; Commit syncs
// them all and then moves each onto its name. Files not committed are
// removed when the writer goes.
class TBatchFileWriter
{
public:
    TBatchFileWriter() = default;
    ~TBatchFileWriter();
    TBatchFileWriter(const TBatchFileWriter &) = delete;
    TBatchFileWriter &operator=(const TBatchFileWriter &) = delete;

    // Empty when the bytes are written, else the message "Die Datei "<name>"
    // kann nicht gespeichert werden: <cause>".
    QString Write(const QString &fileName, const QByteArray &bytes);
    // One message (as above) per file that could not be put in place; the
    // batch is empty afterwards.
    QStringList Commit();

private:
    void closeFolders();
    int folderHandle(const QByteArray &path);

    struct Pending {
        int folder; // the open folder the two names are in; -1: full names
        QByteArray temporary; // file-system names
        QByteArray target;
        QString shownName;
    };
    struct Folder {
        QByteArray path; // with its final separator; empty for the current folder
        int handle;
    };
    QList<Pending> m_pending;
    QList<Folder> m_folders;
};
